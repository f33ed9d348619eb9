#include "Extended.h"

#include <cmath>

// Failures are decided from the operands and the result, never from the
// floating-point status flags, which the optimizer may move.

namespace {

constexpr Extended kPi = 3.141592653589793238462643383279502884L;

[[noreturn]] void RaiseInvalid() { throw EInvalidOp(); }
[[noreturn]] void RaiseZeroDivide() { throw EZeroDivide(); }
[[noreturn]] void RaiseOverflow() { throw EOverflow(); }

void CheckOperand(Extended x) {
  if (std::isnan(x))
    RaiseInvalid();
}

// The result of a function of finite operands: NaN is an invalid operation,
// an infinity an overflow.
Extended Checked(Extended r, bool operandsFinite) {
  if (std::isnan(r))
    RaiseInvalid();
  if (std::isinf(r) && operandsFinite)
    RaiseOverflow();
  return r;
}

// The result r of an operation on a and b; with traps masked, computing r
// first changes nothing.
Extended CheckedBinary(Extended a, Extended b, Extended r) {
  CheckOperand(a);
  CheckOperand(b);
  return Checked(r, std::isfinite(a) && std::isfinite(b));
}

// A function that is defined for every finite operand.
Extended Evaluate(long double (*function)(long double), Extended x) {
  CheckOperand(x);
  return Checked(function(x), std::isfinite(x));
}

void CheckUnitRange(Extended x) {
  CheckOperand(x);
  if (x < -1 || x > 1)
    RaiseInvalid();
}

// The logarithm of 0 is a pole.
void CheckLogarithmDomain(Extended x) {
  CheckOperand(x);
  if (x < 0)
    RaiseInvalid();
  if (x == 0)
    RaiseZeroDivide();
}

bool IsWhole(Extended x) { return std::isfinite(x) && std::truncl(x) == x; }

} // namespace

Extended Add(Extended a, Extended b) { return CheckedBinary(a, b, a + b); }

Extended Subtract(Extended a, Extended b) { return CheckedBinary(a, b, a - b); }

Extended Multiply(Extended a, Extended b) { return CheckedBinary(a, b, a * b); }

Extended Divide(Extended a, Extended b) {
  CheckOperand(a);
  CheckOperand(b);
  if (b == 0) {
    if (a == 0)
      RaiseInvalid();
    RaiseZeroDivide();
  }
  return CheckedBinary(a, b, a / b);
}

Extended Sin(Extended x) { return Evaluate(sinl, x); }

Extended Cos(Extended x) { return Evaluate(cosl, x); }

Extended Tan(Extended x) { return Evaluate(tanl, x); }

Extended Cotan(Extended x) { return Divide(1.0L, Tan(x)); }

Extended ArcSin(Extended x) {
  CheckUnitRange(x);
  return asinl(x);
}

Extended ArcCos(Extended x) {
  CheckUnitRange(x);
  return acosl(x);
}

Extended ArcTan(Extended x) { return Evaluate(atanl, x); }

Extended Sinh(Extended x) { return Evaluate(sinhl, x); }

Extended Cosh(Extended x) { return Evaluate(coshl, x); }

Extended Tanh(Extended x) { return Evaluate(tanhl, x); }

Extended ArcSinh(Extended x) { return Evaluate(asinhl, x); }

Extended ArcCosh(Extended x) {
  CheckOperand(x);
  if (x < 1)
    RaiseInvalid();
  return acoshl(x);
}

Extended ArcTanh(Extended x) {
  CheckUnitRange(x);
  if (x == 1 || x == -1)
    RaiseZeroDivide();
  return atanhl(x);
}

Extended Ln(Extended x) {
  CheckLogarithmDomain(x);
  return logl(x);
}

Extended Log10(Extended x) {
  CheckLogarithmDomain(x);
  return log10l(x);
}

Extended Sqrt(Extended x) {
  CheckOperand(x);
  if (x < 0)
    RaiseInvalid();
  return sqrtl(x);
}

Extended Power(Extended base, Extended exponent) {
  CheckOperand(base);
  CheckOperand(exponent);
  if (exponent == 0)
    return 1;
  if (base == 0) {
    if (exponent < 0)
      RaiseZeroDivide();
    return 0;
  }
  // A negative base has a real power only for a whole exponent.
  if (base < 0 && !IsWhole(exponent))
    RaiseInvalid();
  return CheckedBinary(base, exponent, powl(base, exponent));
}

// pi/180 and pi/200 are below 1, so the conversions cannot overflow.
Extended DegToRad(Extended degrees) {
  CheckOperand(degrees);
  return degrees * (kPi / 180.0L);
}

Extended GradToRad(Extended grads) {
  CheckOperand(grads);
  return grads * (kPi / 200.0L);
}

int64_t Trunc(Extended x) {
  CheckOperand(x);
  // A magnitude of 2^63 or more fails on either side, as the integer
  // conversion of the numeric display expects.
  constexpr Extended kLimit = 9223372036854775808.0L;
  if (!(x < kLimit && x > -kLimit))
    throw EIntOverflow();
  return static_cast<int64_t>(x);
}
