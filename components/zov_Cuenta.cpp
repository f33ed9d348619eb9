/*
 * Keeps a printed-tape record of a running calculation in a list widget. Each operation appends a
 * line with its operand and symbol, and a total adds a dashed separator, the value marked " T" and
 * two blank lines. The running result lives in FValor, the last symbol in FOperador, and
 * FOperadorActivo says whether a chain is open. When no chain is open, the next operation resets
 * FValor to zero. The ...Dato methods take their operand from the linked FXDato display and push
 * the running result to FXTotal.
 */
#include "NumberText.h"
#include "zov.h"

#include <QScrollBar>
#include <cmath>

TZOVCuenta::TZOVCuenta(QWidget *owner)
    : QListWidget(owner), FXDato(nullptr), FXTotal(nullptr), FCaracteresLinea(15), FDecimalActivo(false),
      FDecimales(3), FFormatoGeneral(true), FOperador(QStringLiteral(" ")), FOperadorActivo(false),
      FPosicionDecimal(1), FSeparadorMiles(false), FValor(0) {
  setCursor(Qt::ForbiddenCursor);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

TZOVCuenta::~TZOVCuenta() = default;

// Only the pointer is kept; Total, OperacionDato and Elevar later write values into the linked
// display.
void TZOVCuenta::SetXDato(TZOVLabelNumber *value) {
  if (value != FXDato)
    FXDato = value;
}

void TZOVCuenta::SetXTotal(TZOVLabelNumber *value) {
  if (value != FXTotal)
    FXTotal = value;
}

QStringList TZOVCuenta::Items() const {
  QStringList lines;
  lines.reserve(count());
  for (int i = 0; i < count(); ++i)
    lines << item(i)->text();
  return lines;
}

void TZOVCuenta::SetItems(const QStringList &lines) {
  clear();
  addItems(lines);
  if (count() > 0)
    scrollToItem(item(0), QAbstractItemView::PositionAtTop);
}

// indexAt works in viewport coordinates, so this is the row drawn under the top-left corner. It is
// 0 when the list is empty or no row lies under that point.
int TZOVCuenta::TopIndex() const {
  if (count() == 0)
    return 0;
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

void TZOVCuenta::MostrarUltima() {
  if (count() == 0)
    return;
  // The newest line is scrolled to the top of the view, so the tape seems to advance with each
  // line added.
  scrollToItem(item(count() - 1), QAbstractItemView::PositionAtTop);
}

void TZOVCuenta::AnadirLinea(const QString &texto) {
  addItem(texto);
  MostrarUltima();
}

void TZOVCuenta::AnadirNumero(const QString &marca, Extended valor) {
  AnadirLinea(FormatearNumero(valor) + marca);
}

void TZOVCuenta::AnadirLineasEnBlanco(int cantidad) {
  for (int i = 0; i < cantidad; ++i)
    addItem(QString());
  MostrarUltima();
}

void TZOVCuenta::AnadirSeparador() {
  // The separator is a space followed by FCaracteresLinea - 1 dashes, so with the default of 15 it
  // is 15 characters wide; with a width of 1 or less it is the space alone.
  QString linea = QStringLiteral(" ");
  if (FCaracteresLinea > 1)
    linea += QString(FCaracteresLinea - 1, QLatin1Char('-'));
  AnadirLinea(linea);
}

QString TZOVCuenta::FormatearNumero(Extended valor) const {
  // A value that is no finite number has no line of its own.
  if (std::isnan(valor))
    throw EInvalidOp();
  if (std::isinf(valor))
    throw EOverflow();
  // With the defaults (width 15, general format) the pattern is %15.18g. With FFormatoGeneral
  // false, 3 decimals and thousands separators on, it is %15.3n.
  QString patron = QLatin1Char('%') + QString::number(FCaracteresLinea) + QLatin1Char('.');
  if (FFormatoGeneral)
    patron += QStringLiteral("18g");
  else
    patron += QString::number(FDecimales) + (FSeparadorMiles ? QLatin1Char('n') : QLatin1Char('f'));
  return Format(patron, valor);
}

// Only the lines and the running value are cleared here; FOperador and FOperadorActivo keep their
// state.
void TZOVCuenta::Borrar() {
  clear();
  ReiniciarTotal();
}

void TZOVCuenta::ReiniciarTotal() {
  FValor = 0;
  FDecimalActivo = false;
}

// The tape shows valor, but both linked displays receive FValor. Clearing FOperadorActivo makes
// the next operation start a new chain from zero.
void TZOVCuenta::Total(Extended valor) {
  AnadirSeparador();
  AnadirNumero(QStringLiteral(" T"), valor);
  AnadirLineasEnBlanco(2);
  FOperadorActivo = false;
  FOperador = QStringLiteral(" ");
  if (FXDato)
    FXDato->AsignarValor(FValor);
  if (FXTotal)
    FXTotal->AsignarValor(FValor);
}

// With an open chain this closes it with the running value. Otherwise the value in the data
// display enters as the first addend.
void TZOVCuenta::Totalizar() {
  if (FOperadorActivo)
    Total(FValor);
  else
    SumarDato();
}

void TZOVCuenta::Operacion(Extended v, const QString &simbolo) {
  // A chain starts again from zero even when the operand is zero, because the reset runs before
  // the zero check below; a zero operand then changes nothing else and prints nothing.
  if (!FOperadorActivo)
    ReiniciarTotal();
  if (v == 0)
    return;
  const bool aditiva = simbolo == QLatin1String("+") || simbolo == QLatin1String("-");
  // An intermediate " =" line is printed when switching between the additive and the
  // multiplicative group, or after a square. Example: after 5 + the running value is 5; then 3 *
  // prints "5 =", computes 5 × 3 = 15 and prints "3 *".
  const bool igual = aditiva ? (FOperador == QLatin1String("*") || FOperador == QLatin1String("/") ||
                                FOperador == QLatin1String("2"))
                             : (FOperador == QLatin1String("+") || FOperador == QLatin1String("-") ||
                                FOperador == QLatin1String("2"));
  if (igual)
    AnadirNumero(QStringLiteral(" ="), FValor);
  Extended r;
  if (simbolo == QLatin1String("+"))
    r = Add(FValor, v);
  else if (simbolo == QLatin1String("-"))
    r = Subtract(FValor, v);
  else if (simbolo == QLatin1String("*"))
    r = Multiply(FValor, v);
  else
    r = Divide(FValor, v);
  // The operand line can only fail for a value that is no number; check it
  // before the state changes.
  const QString linea = FormatearNumero(v) + QLatin1Char(' ') + simbolo;
  // The state is written only after the arithmetic and the formatting have both succeeded, so an
  // exception from either leaves the value, the tape and the operator as they were (apart from the
  // reset above).
  FValor = r;
  AnadirLinea(linea);
  FOperador = simbolo;
  FOperadorActivo = true;
}

void TZOVCuenta::Sumar(Extended v) { Operacion(v, QStringLiteral("+")); }
void TZOVCuenta::Restar(Extended v) { Operacion(v, QStringLiteral("-")); }
void TZOVCuenta::Multiplicar(Extended v) { Operacion(v, QStringLiteral("*")); }
void TZOVCuenta::Dividir(Extended v) { Operacion(v, QStringLiteral("/")); }

// If there is no data display, only the total display is refreshed. Writing the operand back
// through AsignarValor ends the display's entry, so the next digit typed starts a new number.
void TZOVCuenta::OperacionDato(void (TZOVCuenta::*operacion)(Extended)) {
  if (FXDato) {
    const Extended v = FXDato->Valor();
    (this->*operacion)(v);
    FXDato->AsignarValor(v);
  }
  if (FXTotal)
    FXTotal->AsignarValor(FValor);
}

void TZOVCuenta::SumarDato() { OperacionDato(&TZOVCuenta::Sumar); }
void TZOVCuenta::RestarDato() { OperacionDato(&TZOVCuenta::Restar); }
void TZOVCuenta::MultiplicarDato() { OperacionDato(&TZOVCuenta::Multiplicar); }
void TZOVCuenta::DividirDato() { OperacionDato(&TZOVCuenta::Dividir); }

void TZOVCuenta::Elevar(Extended y, const QString &simbolo) {
  if (!FOperadorActivo)
    ReiniciarTotal();
  // On a freshly reset chain FValor is 0, so a power then does nothing.
  if (FValor == 0 || y == 0)
    return;
  bool igual;
  // "^" prints an intermediate " =" after any earlier operator, while repeated squares or cubes
  // print none. Every line is written as the exponent followed by " ^". Example: Cuadrado on a
  // running 4 gives 16 and the line "2 ^".
  if (simbolo == QLatin1String("^"))
    igual = FOperador != QLatin1String(" ");
  else
    igual = FOperador != simbolo && FOperador != QLatin1String(" ");
  if (igual)
    AnadirNumero(QStringLiteral(" ="), FValor);
  const Extended r = Power(FValor, y);
  const QString linea = FormatearNumero(y) + QStringLiteral(" ^");
  FValor = r;
  AnadirLinea(linea);
  FOperador = simbolo;
  FOperadorActivo = true;
  // Assigning the data display its own value only ends its entry state.
  if (FXDato)
    FXDato->AsignarValor(FXDato->Valor());
  if (FXTotal)
    FXTotal->AsignarValor(FValor);
}

void TZOVCuenta::Cuadrado() { Elevar(2, QStringLiteral("2")); }
void TZOVCuenta::Cubo() { Elevar(3, QStringLiteral("3")); }
void TZOVCuenta::Potencia(Extended y) { Elevar(y, QStringLiteral("^")); }
