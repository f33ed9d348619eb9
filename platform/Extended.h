#pragma once
// The 80-bit extended type and the mathematical functions the system uses.
// Every function raises EInvalidOp, EZeroDivide or EOverflow where the
// operation meets one; underflow and inexact results raise nothing.

#include "Exceptions.h"

#include <cfloat>
#include <cstdint>

using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Extended must be the x87 80-bit type");

// Checked arithmetic: a + b, a - b, a * b, a / b.
Extended Add(Extended a, Extended b);
Extended Subtract(Extended a, Extended b);
Extended Multiply(Extended a, Extended b);
Extended Divide(Extended a, Extended b);

Extended Sin(Extended x);
Extended Cos(Extended x);
Extended Tan(Extended x);
Extended Cotan(Extended x);
Extended ArcSin(Extended x);
Extended ArcCos(Extended x);
Extended ArcTan(Extended x);
Extended Sinh(Extended x);
Extended Cosh(Extended x);
Extended Tanh(Extended x);
Extended ArcSinh(Extended x);
Extended ArcCosh(Extended x);
Extended ArcTanh(Extended x);
Extended Ln(Extended x);
Extended Log10(Extended x);
Extended Sqrt(Extended x);
Extended Power(Extended base, Extended exponent);
Extended DegToRad(Extended degrees);
Extended GradToRad(Extended grads);

// Integer part toward zero; EIntOverflow (or EInvalidOp for NaN) beyond 64 bits.
int64_t Trunc(Extended x);
