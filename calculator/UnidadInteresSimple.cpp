#include "UnidadInteresSimple.h"

TInteresSimple *InteresSimple = nullptr;

TInteresSimple::TInteresSimple(QWidget *parent) : QDialog(parent) {}
