#pragma once
// Number text: float to text, one-value Format, text to number.

#include "Extended.h"

#include <QString>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// Float to text with a precision (significant digits, at most 18) and a
// count of digits: in ffGeneral the minimum number of exponent digits, in
// ffFixed and ffNumber the decimals. Uses FormatSettings() separators.
QString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);

// FloatToStrF(value, ffGeneral, 15, 0).
QString FloatToStr(Extended value);

// Format of one value: "%[width][.precision](g|f|n|e)" for an Extended,
// "%[width]d" for an integer, with literal text around it ("%%" for a "%").
// g: precision significant digits (15 when omitted), at least three exponent
// digits; f and n: precision decimals (2 when omitted); e: precision
// significant digits (15 when omitted). The field widens and never cuts.
// An invalid pattern raises EConvertError.
QString Format(const QString &pattern, Extended value);
QString Format(const QString &pattern, int64_t value);
// Plain int and double arguments would be ambiguous between the two above.
QString Format(const QString &pattern, int value);
QString Format(const QString &pattern, double value);

// Text to float with FormatSettings().DecimalSeparator: blanks around,
// optional sign, digits with at most one decimal separator, optional
// exponent (E or e, optional sign, digits). Raises EConvertError naming the
// text, also for a value beyond the extended range; an underflow gives the
// rounded value or 0. TryStrToFloat leaves value unchanged on failure.
Extended StrToFloat(const QString &text);
bool TryStrToFloat(const QString &text, Extended &value);

// Text to a 32-bit integer (blanks around, optional sign, decimal digits);
// EConvertError naming the text, also outside the 32-bit range.
int StrToInt(const QString &text);
bool TryStrToInt(const QString &text, int &value);

QString IntToStr(int64_t value);
