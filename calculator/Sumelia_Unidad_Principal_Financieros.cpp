// The launchers of the financial windows.
#include "Sumelia_Unidad_Principal.h"

#include "UnidadInteresCompuesto.h"
#include "UnidadInteresSimple.h"
#include "UnidadPrestamoFrances.h"

namespace {
// The keyboard map rests while the window is shown, whatever ends it.
void MostrarSinTeclado(QDialog *ventana) {
  TecladoActivo = false;
  struct Restaurar {
    ~Restaurar() { TecladoActivo = true; }
  } restaurar;
  ventana->exec();
}
} // namespace

void TSumeliaFormulario::BotonInteresSimpleClick(QObject * /*Sender*/) { MostrarSinTeclado(InteresSimple); }

void TSumeliaFormulario::BotonInteresCompuestoClick(QObject * /*Sender*/) {
  MostrarSinTeclado(InteresCompuesto);
}

void TSumeliaFormulario::SpeedButton26Click(QObject * /*Sender*/) { MostrarSinTeclado(PrestamoFrances); }

void TSumeliaFormulario::SpeedButton20Click(QObject * /*Sender*/) {}
