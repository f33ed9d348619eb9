#include "UnidadPropiedades.h"

TPropiedades *Propiedades = nullptr;

TPropiedades::TPropiedades(QWidget *parent) : QDialog(parent) {}
