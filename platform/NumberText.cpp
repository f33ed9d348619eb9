/*
 * Converts between Extended values and text in the regional decimal form. Output first rounds
 * through the C library's %e or %f printing, run under a thread-local C locale, into a TDecimal
 * digit string and exponent. GeneralText, FixedText or ExponentFormText then lay those digits out
 * with the FormatSettings separators. Format parses a one-conversion pattern and hands the value
 * to FloatToStrF or IntToStr. Input trims blanks, rewrites the regional separator to '.', checks
 * the shape and only then calls strtold under the C locale.
 */
#include "NumberText.h"

#include "FormatSettings.h"

#include <QByteArray>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// The application sets the user's locale for the C library; conversions
// here always run in the C locale so that the point is ".".
class TCLocaleScope {
public:
  // uselocale switches only the calling thread and returns that thread's previous locale, which
  // the destructor restores, so conversions leave other threads and the caller's locale untouched.
  TCLocaleScope() : FPrevious(uselocale(CLocale())) {}
  ~TCLocaleScope() { uselocale(FPrevious); }
  TCLocaleScope(const TCLocaleScope &) = delete;
  TCLocaleScope &operator=(const TCLocaleScope &) = delete;

private:
  static locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
  }
  locale_t FPrevious;
};

// A decimal value 0.d1d2...dn x 10^Exponent; no digits means zero.
struct TDecimal {
  bool Negative = false;
  QByteArray Digits;
  int Exponent = 0;
  bool IsZero() const { return Digits.isEmpty(); }
};

// Reads the C library's "%e" or "%f" text into a TDecimal, dropping leading
// and trailing zeros.
TDecimal ParseCText(const char *text) {
  // For example, "-1.2300e+02" gives the digits "12300" with the point after one digit and
  // exponent 1+2=3; once trailing zeros are dropped the result is Negative, "123" and 3, that is
  // -0.123 x 10^3.
  TDecimal result;
  const char *p = text;
  if (*p == '-') {
    result.Negative = true;
    ++p;
  }
  QByteArray digits;
  int pointPosition = -1;
  for (; *p && *p != 'e'; ++p) {
    if (*p == '.')
      pointPosition = digits.size();
    else
      digits.append(*p);
  }
  if (pointPosition < 0)
    pointPosition = digits.size();
  int exponent = pointPosition;
  if (*p == 'e')
    exponent += std::atoi(p + 1);
  int leading = 0;
  while (leading < digits.size() && digits.at(leading) == '0')
    ++leading;
  digits.remove(0, leading);
  // Each leading zero removed shifts the exponent down by one: "0.0500" has point position 1,
  // drops two zeros and ends as "5" with exponent -1.
  exponent -= leading;
  while (!digits.isEmpty() && digits.endsWith('0'))
    digits.chop(1);
  result.Digits = digits;
  result.Exponent = digits.isEmpty() ? 0 : exponent;
  return result;
}

// value rounded to significant digits (1 to 18).
TDecimal RoundSignificant(Extended value, int significant) {
  char buffer[64];
  TCLocaleScope scope;
  // %e with significant-1 decimals prints exactly significant digits, one of them before the
  // point.
  std::snprintf(buffer, sizeof buffer, "%.*Le", significant - 1, value);
  return ParseCText(buffer);
}

// value rounded to a number of decimals.
TDecimal RoundDecimals(Extended value, int decimals) {
  // Only called for values below 10^18.
  char buffer[128];
  TCLocaleScope scope;
  std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
  return ParseCText(buffer);
}

QChar DigitAt(const TDecimal &d, int index) {
  // Positions outside the stored digits read as '0', which restores the leading and trailing zeros
  // that ParseCText dropped.
  return index >= 0 && index < d.Digits.size() ? QLatin1Char(d.Digits.at(index)) : QLatin1Char('0');
}

// A negative value that rounds to zero prints no sign.
QString Sign(const TDecimal &d) { return d.Negative && !d.IsZero() ? QStringLiteral("-") : QString(); }

// For example, exponent -5 with 3 minimum digits and plusSign gives "E-005"; 12 with 0 minimum
// digits and no plusSign gives "E12".
QString ExponentText(int exponent, int minDigits, bool plusSign) {
  QString text = QString::number(std::abs(exponent));
  if (text.size() < minDigits)
    text.prepend(QString(minDigits - text.size(), QLatin1Char('0')));
  if (exponent < 0)
    text.prepend(QLatin1Char('-'));
  else if (plusSign)
    text.prepend(QLatin1Char('+'));
  return QLatin1Char('E') + text;
}

QString NonFinite(Extended value) {
  if (std::isnan(value))
    return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The shortest form of d: plain for 10^-4 <= |v| < 10^precision, else
// scientific with at least expDigits exponent digits.
QString GeneralText(const TDecimal &d, int precision, int expDigits) {
  if (d.IsZero())
    return QStringLiteral("0");
  const QChar separator = FormatSettings().DecimalSeparator;
  const int e = d.Exponent;
  const int n = d.Digits.size();
  QString text = Sign(d);
  // In plain form, "123" with exponent 5 pads to 12300, and "15" with exponent -2 gives "0", the
  // separator, "00" and "15", that is 0,0015.
  if (e >= -3 && e <= precision) {
    if (e >= 1) {
      for (int i = 0; i < e; ++i)
        text += DigitAt(d, i);
      if (n > e) {
        text += separator;
        text += QString::fromLatin1(d.Digits.mid(e));
      }
    } else {
      text += QLatin1Char('0');
      text += separator;
      text += QString(-e, QLatin1Char('0'));
      text += QString::fromLatin1(d.Digits);
    }
    return text;
  }
  // The scientific form puts one digit before the separator, so the printed exponent is Exponent -
  // 1: "15" with exponent -4 becomes 1,5E-5.
  text += DigitAt(d, 0);
  if (n > 1) {
    text += separator;
    text += QString::fromLatin1(d.Digits.mid(1));
  }
  return text + ExponentText(e - 1, expDigits, false);
}

QString FixedText(const TDecimal &d, int decimals, bool grouped) {
  const TFormatSettings &settings = FormatSettings();
  QString integer;
  for (int i = 0; i < d.Exponent; ++i)
    integer += DigitAt(d, i);
  if (integer.isEmpty())
    integer = QStringLiteral("0");
  if (grouped)
    for (int i = integer.size() - 3; i > 0; i -= 3)
      integer.insert(i, settings.ThousandSeparator);
  QString text = Sign(d) + integer;
  if (decimals > 0) {
    text += settings.DecimalSeparator;
    for (int i = 0; i < decimals; ++i)
      text += DigitAt(d, d.Exponent + i);
  }
  return text;
}

QString ExponentFormText(Extended value, int precision, int expDigits) {
  const TDecimal d = RoundSignificant(value, precision);
  QString text = Sign(d);
  text += DigitAt(d, 0);
  text += FormatSettings().DecimalSeparator;
  // The mantissa always has precision digits: 1500 at precision 3 with 2 exponent digits gives
  // 1,50E+03, and zero uses exponent 0.
  for (int i = 1; i < precision; ++i)
    text += DigitAt(d, i);
  return text + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, expDigits, true);
}

QString FormatError(const QString &pattern) {
  return QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern);
}

// One conversion "%[width][.precision]letter" with literal text around it.
struct TFormatSpec {
  QString Before, After;
  int Width = 0;
  int Precision = -1;
  QChar Conversion;
};

TFormatSpec ParseFormat(const QString &pattern) {
  TFormatSpec spec;
  bool found = false;
  QString *out = &spec.Before;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    if (c != QLatin1Char('%')) {
      *out += c;
      continue;
    }
    if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('%')) {
      *out += c;
      ++i;
      continue;
    }
    // A second conversion is rejected, as are a pattern with none and one that ends right after
    // the % and its numbers.
    if (found)
      throw EConvertError(FormatError(pattern));
    found = true;
    ++i;
    auto number = [&](int &target) {
      bool any = false;
      int n = 0;
      while (i < pattern.size() && pattern.at(i).isDigit() && pattern.at(i).unicode() < 128) {
        // The cap of 100000 keeps a long run of digits from overflowing int.
        n = std::min(n * 10 + (pattern.at(i).unicode() - '0'), 100000);
        ++i;
        any = true;
      }
      if (any)
        target = n;
      return any;
    };
    number(spec.Width);
    if (i < pattern.size() && pattern.at(i) == QLatin1Char('.')) {
      ++i;
      spec.Precision = 0;
      number(spec.Precision);
    }
    if (i >= pattern.size())
      throw EConvertError(FormatError(pattern));
    // The letter is lowercased but not checked here; each Format overload decides which letters it
    // accepts.
    spec.Conversion = pattern.at(i).toLower();
    out = &spec.After;
  }
  if (!found)
    throw EConvertError(FormatError(pattern));
  return spec;
}

QString Assemble(const TFormatSpec &spec, const QString &text) {
  // rightJustified pads on the left up to Width and never truncates a longer text.
  return spec.Before + text.rightJustified(spec.Width, QLatin1Char(' ')) + spec.After;
}

bool IsBlank(QChar c) { return c.unicode() <= ' '; }

QString Trimmed(const QString &text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && IsBlank(text.at(begin)))
    ++begin;
  while (end > begin && IsBlank(text.at(end - 1)))
    --end;
  return text.mid(begin, end - begin);
}

bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

} // namespace

QString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
  if (!std::isfinite(value))
    return NonFinite(value);
  precision = std::clamp(precision, 2, 18);
  switch (format) {
  case ffGeneral:
    return GeneralText(RoundSignificant(value, precision), precision, std::clamp(digits, 0, 4));
  case ffExponent:
    return ExponentFormText(value, precision, std::clamp(digits, 0, 4));
  case ffFixed:
  case ffNumber: {
    digits = std::clamp(digits, 0, 18);
    const TDecimal significant = RoundSignificant(value, precision);
    // The fixed forms fall back to the general form when the integer part needs more digits than
    // precision; for example, 1E20 at precision 15 prints as 1E20.
    if (significant.Exponent > precision)
      return GeneralText(significant, precision, digits <= 4 ? digits : 0);
    // Never more than precision significant digits: places beyond them are 0.
    const TDecimal d =
        significant.Exponent + digits >= precision ? significant : RoundDecimals(value, digits);
    return FixedText(d, digits, format == ffNumber);
  }
  }
  return QString();
}

QString FloatToStr(Extended value) { return FloatToStrF(value, ffGeneral, 15, 0); }

QString Format(const QString &pattern, Extended value) {
  const TFormatSpec spec = ParseFormat(pattern);
  const char conversion = static_cast<char>(spec.Conversion.unicode());
  switch (conversion) {
  // g and e print at least three exponent digits, while f and n round to 18 significant digits
  // with 2 decimals unless the pattern gives a precision.
  case 'g':
    return Assemble(spec, FloatToStrF(value, ffGeneral, spec.Precision < 0 ? 15 : spec.Precision, 3));
  case 'e':
    return Assemble(spec, FloatToStrF(value, ffExponent, spec.Precision < 0 ? 15 : spec.Precision, 3));
  case 'f':
  case 'n':
    return Assemble(spec, FloatToStrF(value, conversion == 'f' ? ffFixed : ffNumber, 18,
                                      spec.Precision < 0 ? 2 : spec.Precision));
  default:
    throw EConvertError(FormatError(pattern));
  }
}

QString Format(const QString &pattern, double value) { return Format(pattern, static_cast<Extended>(value)); }

QString Format(const QString &pattern, int64_t value) {
  const TFormatSpec spec = ParseFormat(pattern);
  // Integers accept only %d, and a precision is refused.
  if (spec.Conversion != QLatin1Char('d') || spec.Precision >= 0)
    throw EConvertError(FormatError(pattern));
  return Assemble(spec, IntToStr(value));
}

QString Format(const QString &pattern, int value) { return Format(pattern, static_cast<int64_t>(value)); }

bool TryStrToFloat(const QString &text, Extended &value) {
  const QString s = Trimmed(text);
  const QChar separator = FormatSettings().DecimalSeparator;
  QByteArray c;
  qsizetype i = 0;
  if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
    c += static_cast<char>(s.at(i++).unicode());
  int mantissaDigits = 0;
  bool point = false;
  // The loop collects an optional sign, digits and one regional separator into C text that uses
  // '.'; thousands separators are not accepted.
  for (; i < s.size(); ++i) {
    const QChar ch = s.at(i);
    if (IsAsciiDigit(ch)) {
      c += static_cast<char>(ch.unicode());
      ++mantissaDigits;
    } else if (ch == separator && !point) {
      c += '.';
      point = true;
    } else {
      break;
    }
  }
  // At least one mantissa digit is needed: a lone separator such as "," fails, while "1," and ",5"
  // pass.
  if (mantissaDigits == 0)
    return false;
  if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
    c += 'e';
    ++i;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
      c += static_cast<char>(s.at(i++).unicode());
    int exponentDigits = 0;
    for (; i < s.size() && IsAsciiDigit(s.at(i)); ++i) {
      c += static_cast<char>(s.at(i).unicode());
      ++exponentDigits;
    }
    if (exponentDigits == 0)
      return false;
  }
  if (i != s.size())
    return false;
  Extended result;
  {
    TCLocaleScope scope;
    result = std::strtold(c.constData(), nullptr);
  }
  // Beyond the extended range: no valid value. Underflow gives the rounded
  // value or 0.
  if (!std::isfinite(result))
    return false;
  value = result;
  return true;
}

Extended StrToFloat(const QString &text) {
  Extended value = 0;
  if (!TryStrToFloat(text, value))
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return value;
}

bool TryStrToInt(const QString &text, int &value) {
  const QString s = Trimmed(text);
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
    negative = s.at(i++) == QLatin1Char('-');
  if (i == s.size())
    return false;
  int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    if (!IsAsciiDigit(s.at(i)))
      return false;
    magnitude = magnitude * 10 + (s.at(i).unicode() - '0');
    // Accumulation stops past 2^31 so the int64 cannot overflow; 2^31 itself is let through only
    // so that -2147483648 can be formed, and the range check below rejects +2147483648.
    if (magnitude > int64_t(1) << 31)
      return false;
  }
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN)
    return false;
  value = static_cast<int>(result);
  return true;
}

int StrToInt(const QString &text) {
  int value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

QString IntToStr(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }
