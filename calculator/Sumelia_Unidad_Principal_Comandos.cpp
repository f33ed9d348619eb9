// The command keys of the main window, tape files, printing, clipboard and help.
#include "Constantes.h"
#include "IniFiles.h"
#include "RichEdit.h"
#include "Shell.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "UAcercaDe.h"
#include "zov.h"

#include <cstring>

namespace {

// Settings file that PaginaImpresion reads and UnidadAngular writes, opened by its bare name.
const QString FicheroOpciones = QStringLiteral("Sumelia.ini");
// Work file for a print. The tape is saved to it and loaded back into Editor, and the same name
// goes to Editor->Print.
const QString TrabajoImpresion = QStringLiteral("Imprime.SUMP");
// Twenty-three letters picked by the number's remainder modulo 23 in LineaNIF. For example,
// 12345678 % 23 = 14 picks the fifteenth letter, Z.
const QString LetrasNIF = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

// The extended value nearest to pi, from its exact bits.
Extended ValorPi() {
  // Builds the value byte by byte. The 64-bit significand fills the first eight bytes and the
  // sign-and-exponent word the next two, each in the machine's own byte order. Any bytes past the
  // tenth stay zero. The assert stops a build where Extended is smaller than ten bytes.
  static_assert(sizeof(Extended) >= 10);
  const uint64_t significand = 0xC90FDAA22168C235ULL;
  const uint16_t signExponent = 0x4000;
  Extended value = 0;
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  std::memcpy(&value, bytes, sizeof(Extended));
  return value;
}

// The keyboard map rests while a modal window, a dialog, a print or the help
// start runs, and works again however the branch ends.
class TTecladoEnPausa {
public:
  TTecladoEnPausa() { TecladoActivo = false; }
  ~TTecladoEnPausa() { TecladoActivo = true; }
  // Copying is deleted, so each pause has exactly one object that restores the flag.
  TTecladoEnPausa(const TTecladoEnPausa &) = delete;
  TTecladoEnPausa &operator=(const TTecladoEnPausa &) = delete;
};

// Strips every character with code 32 or below from both ends, control characters included. A text
// made only of those gives an empty string, because first meets last.
QString SinBlancos(const QString &text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first).unicode() <= 32)
    ++first;
  while (last > first && text.at(last - 1).unicode() <= 32)
    --last;
  return text.mid(first, last - first);
}

} // namespace

// Finds the key by comparing Sender with each field in turn; a sender that matches none does
// nothing. Keypad keys, tool bar buttons, side panel keys and the angle boxes all come through
// here.
void TSumeliaFormulario::Opciones(QObject *Sender) {
  if (Sender == BorrarOperando) {
    Datos->Borrar();
    // Clearing the entry also turns the tape's decimal state off.
    Cuenta->SetDecimalActivo(false);
  } else if (Sender == OperadorDecimal) {
    Datos->PuntoDecimal();
  } else if (Sender == BorrarOperacion) {
    Cuenta->ReiniciarTotal();
    Operandos->Borrar();
    Datos->Borrar();
  } else if (Sender == OperadorTotal || Sender == OperadorIgual) {
    Cuenta->Totalizar();
  } else if (Sender == BotonMasIVA) {
    AnadirIVA();
  } else if (Sender == BotonMenosIVA) {
    QuitarIVA();
  } else if (Sender == BotonFactorial) {
    Datos->Factorial();
    // The result is written back through AsignarValor, as the IVA and NIF keys also do with the
    // entry.
    Datos->AsignarValor(Datos->Valor());
  } else if (Sender == BotonPTSEuros) {
    // Peseta to euro divides by the fixed rate; the next key multiplies by it.
    Datos->AsignarValor(Divide(Datos->Valor(), CambioEuroPeseta));
  } else if (Sender == BotonEurosPTS) {
    Datos->AsignarValor(Multiply(Datos->Valor(), CambioEuroPeseta));
  } else if (Sender == BotonNIF) {
    LineaNIF();
  } else if (Sender == BotonValorPI) {
    Datos->AsignarValor(ValorPi());
  } else if (Sender == BotonValorE) {
    Datos->AsignarValor(NumeroE);
  } else if (Sender == OperadorCambioSigno) {
    Datos->CambiarSigno();
  } else if (Sender == BotonInverso) {
    Datos->Inversa();
  } else if (Sender == BotonRaizCuadrada) {
    Datos->RaizCuadrada();
  } else if (Sender == BotonSeno) {
    Datos->Seno();
  } else if (Sender == BotonCoseno) {
    Datos->Coseno();
  } else if (Sender == BotonTangente) {
    Datos->Tangente();
  } else if (Sender == BotonArcoSeno) {
    Datos->ArcoSeno();
  } else if (Sender == BotonArcoCoseno) {
    Datos->ArcoCoseno();
  } else if (Sender == BotonArcoTangente) {
    Datos->ArcoTangente();
  } else if (Sender == BotonLogaritmoBase10) {
    Datos->LogaritmoDecimal();
  } else if (Sender == BotonLogaritmoNatural) {
    Datos->LogaritmoNeperiano();
  } else if (Sender == BotonCotangente) {
    Datos->Cotangente();
  } else if (Sender == BotonSenoHiperbolico) {
    Datos->SenoHiperbolico();
  } else if (Sender == BotonCosenoHiperbolico) {
    Datos->CosenoHiperbolico();
  } else if (Sender == BotonTangenteHiperbolica) {
    Datos->TangenteHiperbolica();
  } else if (Sender == BotonArcoSenoHiperbolico) {
    Datos->ArcoSenoHiperbolico();
  } else if (Sender == BotonArcoCosenoHiperbolico) {
    Datos->ArcoCosenoHiperbolico();
  } else if (Sender == BotonArcoTangenteHiperbolica) {
    Datos->ArcoTangenteHiperbolica();
  } else if (Sender == BotonAbrirCuenta) {
    TTecladoEnPausa pausa;
    // On cancel the tape and its encoding stay as they were. On success, the encoding the loader
    // found is kept for a later save.
    if (DialogoAbrir->Execute(this)) {
      TTextEncoding codificacion = TTextEncoding::teUTF8;
      const QStringList lineas = LoadLinesFromFile(DialogoAbrir->FileName, &codificacion);
      Cuenta->SetItems(lineas);
      FCodificacionCuenta = codificacion;
    }
  } else if (Sender == GuardarCuenta) {
    TTecladoEnPausa pausa;
    // Saves in the encoding the tape came in, or UTF-8 for a new or cleared tape.
    if (DialogoGuardar->Execute(this))
      SaveLinesToFile(DialogoGuardar->FileName, Cuenta->Items(), FCodificacionCuenta);
  } else if (Sender == ImprimirCuenta) {
    TTecladoEnPausa pausa;
    // PaginaImpresion must run first: it writes the work file and fills Editor, which Print then
    // sends.
    PaginaImpresion();
    Editor->Print(TrabajoImpresion);
  } else if (Sender == BorrarCuenta) {
    Cuenta->Borrar();
    // A cleared tape counts as new, so later saves write UTF-8.
    FCodificacionCuenta = TTextEncoding::teUTF8;
    Datos->Borrar();
    Operandos->Borrar();
  } else if (Sender == BotonCopiar) {
    // Copies the operand display's text, with its blanks trimmed, through the hidden Clipboard
    // editor.
    Clipboard->setPlainText(SinBlancos(Operandos->Text()));
    Clipboard->CopyAllToClipboard();
  } else if (Sender == BotonAcercaDe) {
    TTecladoEnPausa pausa;
    // If no About window exists, the key only pauses and restores the keyboard.
    if (FAcercaDe)
      FAcercaDe->exec();
  } else if (Sender == BotonAyuda) {
    TTecladoEnPausa pausa;
    ShellOpen(QStringLiteral("Sumelia.chm"));
  } else if (Sender == BotonTrigonometria) {
    // A width of 735 opens the side panel on the chosen page; 560 in BotonCerrarOpciones hides it
    // again.
    SetWidth(735);
    Notebook->SetActivePage(QStringLiteral("Trigonometria"));
  } else if (Sender == BotonFinancieras) {
    SetWidth(735);
    Notebook->SetActivePage(QStringLiteral("Financieras"));
  } else if (Sender == BotonCerrarOpciones) {
    SetWidth(560);
  } else if (Sender == CheckDEG) {
    UnidadAngular(CheckDEG);
  } else if (Sender == CheckRAD) {
    UnidadAngular(CheckRAD);
  } else if (Sender == CheckGRAD) {
    UnidadAngular(CheckGRAD);
  }
}

void TSumeliaFormulario::AnadirIVA() {
  // With TipoIVA 16 and a total of 100, the tape gets " %" 16 and " +" 16, the total becomes 116
  // and the operator "I". If an operation is open, an " =" line with the current value closes it
  // first.
  const Extended v = Cuenta->Valor();
  if (Cuenta->Operador() != QStringLiteral(" "))
    Cuenta->AnadirNumero(QStringLiteral(" ="), v);
  Cuenta->AnadirNumero(QStringLiteral(" %"), TipoIVA);
  const Extended tanto = Divide(TipoIVA, 100);
  Cuenta->AnadirNumero(QStringLiteral(" +"), Multiply(tanto, v));
  Cuenta->SetValor(Multiply(Add(tanto, 1), v));
  Cuenta->SetOperador(QStringLiteral("I"));
  Datos->AsignarValor(Datos->Valor());
  Operandos->AsignarValor(Cuenta->Valor());
}

void TSumeliaFormulario::QuitarIVA() {
  const Extended v = Cuenta->Valor();
  if (Cuenta->Operador() != QStringLiteral(" "))
    Cuenta->AnadirNumero(QStringLiteral(" ="), v);
  // The percent line shows the rate negated. With 16 and 116, the factor is 1.16, the net is 100,
  // the " -" line shows 16 and the total becomes 100.
  Cuenta->AnadirNumero(QStringLiteral(" %"), -TipoIVA);
  const Extended factor = Add(Divide(TipoIVA, 100), 1);
  const Extended sinIVA = Divide(v, factor);
  Cuenta->AnadirNumero(QStringLiteral(" -"), Subtract(v, sinIVA));
  Cuenta->SetValor(sinIVA);
  Cuenta->SetOperador(QStringLiteral("I"));
  Datos->AsignarValor(Datos->Valor());
  Operandos->AsignarValor(Cuenta->Valor());
}

void TSumeliaFormulario::LineaNIF() {
  const Extended v = Datos->Valor();
  // Letters exist for the DNI numbers, 0 to the largest 32-bit integer;
  // anything else writes no line.
  if (v > -1 && v < 2147483648.0L) {
    // Trunc drops the fraction, so -0.5 and 0.9 both give 0; the upper bound keeps the cast inside
    // int.
    const int n = static_cast<int>(Trunc(v));
    // The number is padded on the left to the tape's line width, then "-" and the letter are
    // appended, so the line is two characters wider than that width. A number wider than the line
    // is not cut.
    const QString linea =
        QString::number(n).rightJustified(Cuenta->CaracteresLinea(), u' ') + u'-' + LetrasNIF.at(n % 23);
    Cuenta->AnadirLinea(linea);
    Cuenta->AnadirLineasEnBlanco(1);
  }
  // Runs whether or not a line was written.
  Datos->AsignarValor(Datos->Valor());
  Operandos->AsignarValor(Operandos->Valor());
}

void TSumeliaFormulario::PaginaImpresion() {
  // Saving in the tape's encoding and loading the file back gives Editor the tape exactly as a
  // save would write it.
  SaveLinesToFile(TrabajoImpresion, Cuenta->Items(), FCodificacionCuenta);
  Editor->LoadFromFile(TrabajoImpresion);
  const TIniFile ini(FicheroOpciones);
  const QString seccion = QStringLiteral("Imprimir");
  if (ini.ReadBool(seccion, QStringLiteral("Incluir Cabecera"), false)) {
    // Each insert goes to the top, so the header is built bottom-up. The page reads: blank, L1 to
    // L4, a rule of 23 dashes, blank, then the tape. Every added line starts with a space and ends
    // in a carriage return.
    Editor->InsertLine(0, QStringLiteral(" \r"));
    Editor->InsertLine(0, u' ' + QString(23, u'-') + u'\r');
    // The keys go in reverse so that L1 ends up on top; a missing key gives an empty line.
    for (const char *clave : {"L4", "L3", "L2", "L1"})
      Editor->InsertLine(0, u' ' + ini.ReadString(seccion, QString::fromLatin1(clave), QString()) + u'\r');
  }
  // This top blank line is added whether or not the header is included.
  Editor->InsertLine(0, QStringLiteral(" \r"));
}

void TSumeliaFormulario::UnidadAngular(TSkinCheckRadioBox *Item) {
  {
    // The settings object lives only inside this block.
    TIniFile ini(FicheroOpciones);
    const QString seccion = QStringLiteral("Conversion");
    // Only the clicked box's key can be true, and only if that box is checked; unchecking writes
    // all three keys as false.
    ini.WriteBool(seccion, QStringLiteral("DEG"), Item == CheckDEG && Item->Checked());
    ini.WriteBool(seccion, QStringLiteral("RAD"), Item == CheckRAD && Item->Checked());
    ini.WriteBool(seccion, QStringLiteral("GRAD"), Item == CheckGRAD && Item->Checked());
  }
  // An unchecked box leaves the display's angle unit as it was.
  if (Item->Checked())
    Datos->SetConversionAngular(Item == CheckDEG ? acDEG : Item == CheckRAD ? acRAD : acGRAD);
}
