// The launchers of the financial windows.
#include "Sumelia_Unidad_Principal.h"

void TSumeliaFormulario::BotonInteresSimpleClick(QObject * /*Sender*/) {}

void TSumeliaFormulario::BotonInteresCompuestoClick(QObject * /*Sender*/) {}

void TSumeliaFormulario::SpeedButton26Click(QObject * /*Sender*/) {}

void TSumeliaFormulario::SpeedButton20Click(QObject * /*Sender*/) {}
