// The options button of the main window.
#include "Sumelia_Unidad_Principal.h"

void TSumeliaFormulario::BotonPropiedadesClick(QObject * /*Sender*/) {}
