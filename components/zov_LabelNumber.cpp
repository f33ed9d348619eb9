/*
 * Shows a number on the segmented display and builds it from keyed digits. FValor holds the
 * number, and SetValor stores and shows its formatted text. AnadirDigito and PuntoDecimal keep the
 * entry state: FEntradaActiva while a number is being keyed, FDecimalActivo after the decimal
 * mark, and FPosicionDecimal as the next decimal place. ReiniciarEntrada clears that state, so the
 * next key starts a new number. In general format, decimal digits are appended to the shown text,
 * with a comma as the mark, and read back through TextoAValor.
 */
#include "NumberText.h"
#include "zov.h"

#include <cmath>

const QString SError = QStringLiteral("ERROR");

TZOVLabelNumber::TZOVLabelNumber(QWidget *owner)
    : TZOVDigit(owner), FDecimales(3), FFormatoGeneral(true), FPopupMenu(false), FSeparadorMiles(false),
      FValor(0), FConversionAngular(acDEG), FDecimalActivo(false), FEntradaActiva(false),
      FPosicionDecimal(1) {}

TZOVLabelNumber::~TZOVLabelNumber() = default;

void TZOVLabelNumber::Loaded() {
  TZOVDigit::Loaded();
  SetNumDigits(10);
  SetAlignment(taRightJustify);
  SetText(FormatearValor(FValor));
}

void TZOVLabelNumber::Paint() {
  if (Visible())
    PaintDigits();
}

void TZOVLabelNumber::SetValor(Extended v) {
  // An equal value returns here, before the finite check, and does not refresh the text.
  if (v == FValor)
    return;
  // A value that is no finite number is refused as an invalid operation, so
  // no display ever holds or shows one.
  if (std::isnan(v))
    throw EInvalidOp();
  if (std::isinf(v))
    throw EOverflow();
  FValor = v;
  SetText(FormatearValor(v));
}

QString TZOVLabelNumber::FormatearValor(Extended v) const {
  // The precision follows the cell count within 2 to 18, so 10 cells give 10 significant digits.
  const int p = qBound(2, NumDigits(), 18);
  QString s;
  if (FFormatoGeneral)
    s = FloatToStrF(v, ffGeneral, p, 0);
  else if (FSeparadorMiles)
    s = FloatToStrF(v, ffNumber, p, FDecimales);
  else
    s = FloatToStrF(v, ffFixed, p, FDecimales);
  if (s.size() > NumDigits())
    s = s.left(20);
  return s;
}

// Only digits and commas are kept, behind a leading "0"; for example, "-12,5" becomes "012,5".
Extended TZOVLabelNumber::TextoAValor(const QString &s) const {
  QString r = QStringLiteral("0");
  for (QChar c : s)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
      r += c;
  return StrToFloat(r);
}

void TZOVLabelNumber::AnadirDigito(int d) {
  if (!FEntradaActiva)
    Borrar();
  const qsizetype L = Text().trimmed().size();
  const int N = NumDigits();
  // In general format two cells stay free, or one for a negative value; in fixed format one stays
  // free, or none. Example: with 10 cells, a positive general-format entry stops at 8 characters.
  if (FFormatoGeneral) {
    if (FValor < 0 ? L >= N - 1 : L >= N - 2)
      return;
  } else {
    if (FValor < 0 ? L >= N : L >= N - 1)
      return;
  }
  if (!FDecimalActivo) {
    // Example: an integer part of 12 followed by the digit 3 gives 123.
    SetValor(FValor * 10 + d);
  } else {
    if (FFormatoGeneral) {
      // The typed text is shown as keyed, so trailing zeros such as "1,50" stay visible after the
      // value is read back.
      const QString s = Text().trimmed() + QChar(QLatin1Char('0' + d));
      SetValor(TextoAValor(s));
      SetText(s);
    } else if (FPosicionDecimal <= FDecimales) {
      const float potencia = std::pow(10.0f, static_cast<float>(FPosicionDecimal));
      SetValor(FValor + d / static_cast<Extended>(potencia));
    }
    ++FPosicionDecimal;
  }
  FEntradaActiva = true;
}

void TZOVLabelNumber::PuntoDecimal() {
  // A second decimal mark in the same number is ignored.
  if (FDecimalActivo)
    return;
  if (!FEntradaActiva)
    Borrar();
  if (FFormatoGeneral)
    SetText(Text().trimmed() + QLatin1Char(','));
  FDecimalActivo = true;
  FEntradaActiva = true;
}

void TZOVLabelNumber::Borrar() {
  // Setting 1 first makes the later 0 differ from the stored value, so the text is redrawn even
  // when the value was already 0.
  SetValor(1);
  SetValor(0);
  ReiniciarEntrada();
}

void TZOVLabelNumber::AsignarValor(Extended v) {
  SetValor(v);
  ReiniciarEntrada();
}

void TZOVLabelNumber::ReiniciarEntrada() {
  FDecimalActivo = false;
  FPosicionDecimal = 1;
  FEntradaActiva = false;
}
