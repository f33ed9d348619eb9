// The options button of the main window.
#include "Sumelia_Unidad_Principal.h"

#include "Constantes.h"
#include "IniFiles.h"
#include "UnidadPropiedades.h"
#include "zov.h"

void TSumeliaFormulario::BotonPropiedadesClick(QObject * /*Sender*/) {
  TecladoActivo = false;
  // The keyboard map comes back however the dialog or the re-read ends.
  struct TTecladoDeVuelta {
    ~TTecladoDeVuelta() { TecladoActivo = true; }
  } tecladoDeVuelta;

  Propiedades->exec();

  TIniFile ini(QStringLiteral("Sumelia.ini"));
  Cuenta->SetFormatoGeneral(ini.ReadBool(QStringLiteral("Opciones"), QStringLiteral("Formato"), true));
  Cuenta->SetDecimales(ini.ReadInteger(QStringLiteral("Opciones"), QStringLiteral("Decimales"), 3));
  Cuenta->SetSeparadorMiles(
      ini.ReadBool(QStringLiteral("Opciones"), QStringLiteral("Separador Miles"), false));
  TipoIVA = ini.ReadFloat(QStringLiteral("Tipo de IVA"), QStringLiteral("IVA"), 16.0);

  for (TZOVLabelNumber *display : {Datos, Operandos, M1, M2, M3, M4, M5}) {
    display->SetDecimales(Cuenta->Decimales());
    display->SetFormatoGeneral(Cuenta->FormatoGeneral());
    display->SetNumDigits(NumeroDigitos);
    display->SetSeparadorMiles(Cuenta->SeparadorMiles());
    // The value stays as it is; only its text is formed again.
    display->SetText(display->FormatearValor(display->Valor()));
  }
}
