#include "UAcercaDe.h"

TFAcercaDe *FAcercaDe = nullptr;

TFAcercaDe::TFAcercaDe(QWidget *parent) : QDialog(parent) {}
