// The command keys of the main window, tape files, printing, clipboard and help.
#include "Sumelia_Unidad_Principal.h"

void TSumeliaFormulario::Opciones(QObject * /*Sender*/) {}
