/*
 * Shared building blocks of the financial windows, plus the simple interest window. Messages go
 * either to a settable hook or to a modal box. PrepararEntradas normalises, parses and zero-checks
 * the edits, and the Crear* helpers give every window the same look. TVentanaInteres lays out the
 * common controls from a TMedidas, and LeerEntradas turns their texts into numbers. TInteresSimple
 * adds an interest display; its constructor wires the button and then calls FormCreate.
 */
#include "UnidadInteresSimple.h"

#include "Application.h"
#include "Fonts.h"
#include "NumberText.h"
#include "NumericEdit.h"
#include "zov.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

TInteresSimple *InteresSimple = nullptr;

// After MostrarMensaje's replacements, the "\r\n\r" becomes two line breaks, so the hint stands
// after a blank line.
const QString MensajeFormatoNumeros =
    QStringLiteral("Error en el formato de números.\r\n\rCompruebe que se ha escrito correctamente, escriba "
                   "unicamente caracteres numéricos más el caracter punto decimal si es necesario, "
                   "generalmente suele ser el caracter <coma>.");

namespace {
// Empty until SetMostrarMensajeHook is called; while it is set, every message goes to it and no
// box opens.
TMostrarMensajeHook MensajeHook;
} // namespace

void SetMostrarMensajeHook(TMostrarMensajeHook hook) { MensajeHook = std::move(hook); }

void MostrarMensaje(const QString &texto) {
  if (MensajeHook) {
    MensajeHook(texto);
    return;
  }
  // A line break is CR LF or a lone CR, as the text was written for.
  QString mostrado = texto;
  // CR LF must be replaced before a lone CR: "a\r\nb" becomes "a\nb", whereas the other order
  // would give "a\n\nb", an extra blank line.
  mostrado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  mostrado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Without an Application() the title is empty; the box is modal and its parent is the active
  // window, if there is one.
  QMessageBox box(QMessageBox::NoIcon, Application() ? Application()->Title() : QString(), mostrado,
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

// Works in stages and stops at the first one that fails. All inputs are rewritten first, so the
// later parses and the caller's own StrToFloat reads see the rewritten text.
bool PrepararEntradas(const QList<TNumericEdit *> &orden, const QList<TNumericEdit *> &ordenCeros,
                      const std::function<bool()> &extra) {
  for (TNumericEdit *edicion : orden)
    edicion->SetText(ReemplazarTexto(QStringLiteral("."), edicion->Text(), QStringLiteral(",")));
  Extended valor = 0;
  for (TNumericEdit *edicion : orden)
    if (!TryStrToFloat(edicion->Text(), valor)) {
      MostrarMensaje(MensajeFormatoNumeros);
      return false;
    }
  // `extra` runs only once every input has parsed, so it may read them as numbers; an empty
  // function counts as passing.
  if (extra && !extra()) {
    MostrarMensaje(MensajeFormatoNumeros);
    return false;
  }
  // A zero ends the click with no message, leaving the displays as they were.
  for (TNumericEdit *edicion : ordenCeros)
    if (StrToFloat(edicion->Text()) == 0)
      return false;
  return true;
}

// The size is fixed before the move so that the centring uses the final rect. For example, a
// 382×248 window has rect centre (190, 123); on a 1920×1040 available area at the origin it moves
// to (769, 396).
void PrepararVentana(QDialog *ventana, const QString &titulo, int ancho, int alto) {
  ventana->setWindowTitle(titulo);
  ventana->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
  ventana->setFixedSize(ancho, alto);
  if (const QScreen *pantalla = QGuiApplication::primaryScreen())
    ventana->move(pantalla->availableGeometry().center() - ventana->rect().center());
}

QLabel *CrearEtiqueta(QWidget *padre, const QString &texto, int x, int y, int w, int h) {
  auto *etiqueta = new QLabel(texto, padre);
  etiqueta->setGeometry(x, y, w, h);
  etiqueta->setFont(LayoutFont(QStringLiteral("MS Sans Serif"), 13, true));
  etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return etiqueta;
}

TNumericEdit *CrearEdicion(QWidget *padre, bool entero, int x, int y, int w, int h) {
  auto *edicion = new TNumericEdit(padre);
  edicion->setGeometry(x, y, w, h);
  edicion->SetValueType(entero ? vtInteger : vtFloat);
  edicion->setFont(LayoutFont(QStringLiteral("Arial"), 13, true));
  return edicion;
}

// Each result display shows fixed-point values with 2 decimals and thousands separators; Loaded
// runs last, once every property is set.
TZOVLabelNumber *CrearVisor(QWidget *padre, int x, int y, int w, int h) {
  auto *visor = new TZOVLabelNumber(padre);
  visor->setGeometry(x, y, w, h);
  visor->SetAlignment(taRightJustify);
  visor->SetBorder(true);
  visor->SetColor(QColor(166, 202, 240)); // sky blue
  visor->SetFontColor(Qt::black);
  visor->SetSegmentWidth(2);
  visor->SetTopSpace(3);
  visor->SetLeftSpace(3);
  visor->SetInterSpace(3);
  visor->SetFormatoGeneral(false);
  visor->SetDecimales(2);
  visor->SetSeparadorMiles(true);
  visor->Loaded();
  return visor;
}

// The TMedidas supply the window size, the edit width and the rectangles of the button, the
// separator and the result group, which are the only parts that differ between the two windows.
TVentanaInteres::TVentanaInteres(const QString &titulo, const TMedidas &medidas, QWidget *parent)
    : QDialog(parent) {
  PrepararVentana(this, titulo, medidas.Ancho, medidas.Alto);
  Label1 = CrearEtiqueta(this, QStringLiteral("Capital Inicial:"), 8, 32, 137, 25);
  Label2 = CrearEtiqueta(this, QStringLiteral("Interés periodo:"), 8, 64, 137, 25);
  Label3 = CrearEtiqueta(this, QStringLiteral("Número periodos:"), 8, 96, 137, 25);
  CI = CrearEdicion(this, false, 152, 32, medidas.AnchoEdicion, 20);
  IP = CrearEdicion(this, false, 152, 64, medidas.AnchoEdicion, 20);
  NP = CrearEdicion(this, true, 152, 96, medidas.AnchoEdicion, 20);
  BotonCalcular = new QPushButton(QStringLiteral("Calcular"), this);
  BotonCalcular->setGeometry(medidas.Boton);
  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Panel1->setGeometry(medidas.Panel);
  Label4 = CrearEtiqueta(this, QStringLiteral("Capital Final:"), 32, 160, 113, 25);
  GroupBox1 = new QFrame(this);
  GroupBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  GroupBox1->setGeometry(medidas.Grupo);
  CF = CrearVisor(GroupBox1, 8, 8, 201, 25);
  setTabOrder(CI, IP);
  setTabOrder(IP, NP);
  setTabOrder(NP, BotonCalcular);
}

// Parses in the order capital, periods, rate, but tests for zero in the order capital, rate,
// periods. The rate is read as a percentage: 5 gives R = 0.05.
bool TVentanaInteres::LeerEntradas(Extended &C, Extended &N, Extended &R) {
  if (!PrepararEntradas({CI, NP, IP}, {CI, IP, NP}))
    return false;
  C = StrToFloat(CI->Text());
  N = StrToFloat(NP->Text());
  R = Divide(StrToFloat(IP->Text()), 100);
  return true;
}

TInteresSimple::TInteresSimple(QWidget *parent)
    : TVentanaInteres(
          QStringLiteral("Interés Simple"),
          {382, 248, 145, QRect(304, 96, 65, 25), QRect(8, 136, 361, 2), QRect(152, 152, 217, 73)}, parent) {
  Label5 = CrearEtiqueta(this, QStringLiteral("Intereses:"), 32, 192, 113, 25);
  I = CrearVisor(GroupBox1, 8, 40, 201, 25);
  connect(BotonCalcular, &QPushButton::clicked, this, [this] { BotonCalcularClick(BotonCalcular); });
  FormCreate(this);
}

void TInteresSimple::FormCreate(QObject * /*Sender*/) {
  I->SetNumDigits(18);
  CF->SetNumDigits(18);
}

void TInteresSimple::BotonCalcularClick(QObject * /*Sender*/) {
  Extended C, N, R;
  if (!LeerEntradas(C, N, R))
    return;
  // CF = C·(1 + N·R) and I = C·N·R. For example, C = 1000, a 5 % rate and N = 3 give CF = 1150 and
  // I = 150.
  CF->AsignarValor(Multiply(Add(Multiply(N, R), 1), C));
  I->AsignarValor(Multiply(Multiply(C, N), R));
}
