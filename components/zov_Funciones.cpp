/*
 * Scientific functions for the number display: each computes from the shown value FValor and shows
 * the result through SetValor. Aplicar wraps the computation. Any exception, including SetValor's
 * refusal of a value that is not a finite number, shows SError and leaves FValor unchanged. In
 * every case the entry state is reset, so the next digit starts a new number. The trigonometric
 * and hyperbolic functions take their argument through Angulo, which converts from the selected
 * angle unit to radians.
 */
#include "zov.h"

Extended TZOVLabelNumber::Angulo() const {
  // Any unit other than radians or grads is treated as degrees; for example, 180 degrees becomes
  // π.
  switch (FConversionAngular) {
  case acRAD:
    return FValor;
  case acGRAD:
    return GradToRad(FValor);
  case acDEG:
  default:
    return DegToRad(FValor);
  }
}

void TZOVLabelNumber::Aplicar(const std::function<Extended()> &calculo) {
  try {
    SetValor(calculo());
  } catch (...) {
    SetText(SError);
  }
  ReiniciarEntrada();
}

void TZOVLabelNumber::CambiarSigno() {
  Aplicar([this] { return FValor * -1; });
}

void TZOVLabelNumber::Potencia(Extended y) {
  Aplicar([this, y] { return Power(FValor, y); });
}

// Values up to 16 are computed in a 64-bit integer, and any n of 1 or less, negatives included,
// gives 1. Above 16, ERROR is shown while FValor keeps its old value.
void TZOVLabelNumber::Factorial() {
  // A failure of Trunc passes to the caller with nothing changed.
  const int64_t n = Trunc(FValor);
  if (n > 16) {
    SetText(SError);
  } else {
    int64_t r = 1;
    for (int64_t i = 2; i <= n; ++i)
      r *= i;
    SetValor(static_cast<Extended>(r));
  }
  ReiniciarEntrada();
}

void TZOVLabelNumber::Inversa() {
  Aplicar([this] { return Divide(1, FValor); });
}

void TZOVLabelNumber::LogaritmoDecimal() {
  Aplicar([this] { return Log10(FValor); });
}

void TZOVLabelNumber::LogaritmoNeperiano() {
  Aplicar([this] { return Ln(FValor); });
}

void TZOVLabelNumber::RaizCuadrada() {
  Aplicar([this] { return Sqrt(FValor); });
}

void TZOVLabelNumber::Seno() {
  Aplicar([this] { return Sin(Angulo()); });
}

void TZOVLabelNumber::Coseno() {
  Aplicar([this] { return Cos(Angulo()); });
}

void TZOVLabelNumber::Tangente() {
  Aplicar([this] { return Tan(Angulo()); });
}

void TZOVLabelNumber::Cotangente() {
  Aplicar([this] { return Cotan(Angulo()); });
}

void TZOVLabelNumber::ArcoSeno() {
  Aplicar([this] { return ArcSin(Angulo()); });
}

void TZOVLabelNumber::ArcoCoseno() {
  Aplicar([this] { return ArcCos(Angulo()); });
}

void TZOVLabelNumber::ArcoTangente() {
  Aplicar([this] { return ArcTan(Angulo()); });
}

void TZOVLabelNumber::SenoHiperbolico() {
  Aplicar([this] { return Sinh(Angulo()); });
}

void TZOVLabelNumber::CosenoHiperbolico() {
  Aplicar([this] { return Cosh(Angulo()); });
}

void TZOVLabelNumber::TangenteHiperbolica() {
  Aplicar([this] { return Tanh(Angulo()); });
}

void TZOVLabelNumber::ArcoSenoHiperbolico() {
  Aplicar([this] { return ArcSinh(Angulo()); });
}

void TZOVLabelNumber::ArcoCosenoHiperbolico() {
  Aplicar([this] { return ArcCosh(Angulo()); });
}

void TZOVLabelNumber::ArcoTangenteHiperbolica() {
  Aplicar([this] { return ArcTanh(Angulo()); });
}
