#include "UnidadPrestamoFrances.h"

TPrestamoFrances *PrestamoFrances = nullptr;

TPrestamoFrances::TPrestamoFrances(QWidget *parent) : QDialog(parent) {}
