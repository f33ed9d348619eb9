#include "UnidadInteresCompuesto.h"

TInteresCompuesto *InteresCompuesto = nullptr;

TInteresCompuesto::TInteresCompuesto(QWidget *parent) : QDialog(parent) {}
