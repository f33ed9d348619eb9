// Program start of Sumelia: the application, its six windows, the message loop.
#include "Application.h"
#include "Sumelia_Unidad_Principal.h"
#include "UAcercaDe.h"
#include "UnidadInteresCompuesto.h"
#include "UnidadInteresSimple.h"
#include "UnidadPrestamoFrances.h"
#include "UnidadPropiedades.h"

#include <memory>

int main(int argc, char *argv[]) {
  if (!DisplayAvailable("sumelia"))
    return 1;
  TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Sumelia"));

  // Created in this order, each window finding the ones before it; the
  // first is the main window. All live until the program ends.
  std::unique_ptr<TSumeliaFormulario> principal;
  std::unique_ptr<TFAcercaDe> acercaDe;
  std::unique_ptr<TPropiedades> propiedades;
  std::unique_ptr<TInteresCompuesto> interesCompuesto;
  std::unique_ptr<TInteresSimple> interesSimple;
  std::unique_ptr<TPrestamoFrances> prestamoFrances;
  HandleExceptions([&] {
    principal = std::make_unique<TSumeliaFormulario>();
    SumeliaFormulario = principal.get();
    acercaDe = std::make_unique<TFAcercaDe>();
    FAcercaDe = acercaDe.get();
    propiedades = std::make_unique<TPropiedades>();
    Propiedades = propiedades.get();
    interesCompuesto = std::make_unique<TInteresCompuesto>();
    InteresCompuesto = interesCompuesto.get();
    interesSimple = std::make_unique<TInteresSimple>();
    InteresSimple = interesSimple.get();
    prestamoFrances = std::make_unique<TPrestamoFrances>();
    PrestamoFrances = prestamoFrances.get();
  });
  if (!prestamoFrances)
    return 1; // the error box has told why
  SumeliaFormulario->show();
  const int result = app.exec();

  // Freed in the reverse order of creation.
  PrestamoFrances = nullptr;
  prestamoFrances.reset();
  InteresSimple = nullptr;
  interesSimple.reset();
  InteresCompuesto = nullptr;
  interesCompuesto.reset();
  Propiedades = nullptr;
  propiedades.reset();
  FAcercaDe = nullptr;
  acercaDe.reset();
  principal.reset();
  return result;
}
