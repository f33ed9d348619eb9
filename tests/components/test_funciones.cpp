/*
 * Checks TZOVLabelNumber's unary functions, Potencia and Factorial for values, "ERROR" display and
 * entry state. SetUp sets a comma decimal separator and a dot thousands separator in the shared
 * FormatSettings, calls Loaded and widens the label to 20 digits. Check opens an entry, writes the
 * value with SetValor, calls the function through a member pointer and then expects the entry
 * closed. The result is either "ERROR" with the value kept, or a value within a relative tolerance
 * whose text equals FormatearValor of it. The tables show every function, inverses included,
 * converting its argument from the chosen angular unit to radians; results are in radians.
 */
#include "FormatSettings.h"
#include "zov.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Funcion = void (TZOVLabelNumber::*)();

// Written with more digits than Extended can hold, so Pi is the closest value the type allows.
const Extended Pi = 3.141592653589793238462643383279502884L;
// Err is only a marker; NaN never compares equal, so Check and the other tests detect it with
// std::isnan.
constexpr Extended Err = std::numeric_limits<Extended>::quiet_NaN(); // "ERROR" expected

struct Case {
  const char *name;
  Funcion f;
  TAngularConversion unit;
  Extended valor;
  Extended expected; // Err: "ERROR" with the value kept
  // The bound is tol * max(1, |expected|), so below magnitude 1 it is absolute: expected 0.5 with
  // T allows 1e-17, and expected 11.55 with 1e-16 allows about 1.2e-15.
  Extended tol;      // relative
};

class Funciones : public ::testing::Test {
protected:
  // These settings are shared and written again before every test. The expected texts such as "0,"
  // depend on the comma.
  void SetUp() override {
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    d.Loaded();
    d.SetNumDigits(20);
  }
  // Trims the padding that alignment adds, leaving only the number or "ERROR".
  QString Shown() const { return d.Text().trimmed(); }

  void Check(const Case &c) {
    SCOPED_TRACE(testing::Message() << c.name << " unit " << int(c.unit) << " of " << (double)c.valor);
    d.SetConversionAngular(c.unit);
    d.AnadirDigito(1); // an entry in progress, ended by the function
    // SetValor changes the value without ending the entry, which the ASSERT confirms before the
    // function runs.
    d.SetValor(c.valor);
    ASSERT_TRUE(d.EntradaActiva());
    (d.*c.f)();
    EXPECT_FALSE(d.EntradaActiva());
    if (std::isnan(c.expected)) {
      EXPECT_EQ(Shown(), "ERROR");
      EXPECT_EQ(d.Valor(), c.valor);
    } else {
      const Extended err = std::fabs(d.Valor() - c.expected);
      EXPECT_LE(err, c.tol * std::max<Extended>(1, std::fabs(c.expected))) << (double)d.Valor();
      // The shown text must be exactly the formatter's rendering of the stored result, not only a
      // close number.
      EXPECT_EQ(Shown(), d.FormatearValor(d.Valor()));
    }
  }

  // The parent is declared before d so it already exists when d is built with its address.
  QWidget parent;
  TZOVLabelNumber d{&parent};
};

// Combined with the max(1, |expected|) scaling, this allows only about one unit of Extended's
// precision.
constexpr Extended T = 1e-17L; // "to the precision of the type"

} // namespace

TEST_F(Funciones, TrigonometricInThreeUnits) {
  const Case cases[] = {
      {"Seno", &TZOVLabelNumber::Seno, acDEG, 30, 0.5L, T},
      {"Seno", &TZOVLabelNumber::Seno, acRAD, Pi / 6, 0.5L, T},
      {"Seno", &TZOVLabelNumber::Seno, acGRAD, 100, 1, T},
      {"Seno", &TZOVLabelNumber::Seno, acGRAD, 50, std::sqrt(0.5L), T},
      {"Coseno", &TZOVLabelNumber::Coseno, acDEG, 60, 0.5L, T},
      {"Coseno", &TZOVLabelNumber::Coseno, acRAD, 1, 0.540302305868139717400936607442976603L, T},
      {"Coseno", &TZOVLabelNumber::Coseno, acGRAD, 200, -1, T},
      {"Tangente", &TZOVLabelNumber::Tangente, acDEG, 45, 1, T},
      {"Tangente", &TZOVLabelNumber::Tangente, acRAD, 1, 1.55740772465490223050697480745836017L, T},
      {"Tangente", &TZOVLabelNumber::Tangente, acGRAD, 50, 1, T},
      {"Cotangente", &TZOVLabelNumber::Cotangente, acDEG, 45, 1, T},
      {"Cotangente", &TZOVLabelNumber::Cotangente, acRAD, 1, 0.642092615934330703006419986594L, T},
      {"Cotangente", &TZOVLabelNumber::Cotangente, acGRAD, 50, 1, T},
      {"Cotangente", &TZOVLabelNumber::Cotangente, acDEG, 0, Err, 0},
      {"Cotangente", &TZOVLabelNumber::Cotangente, acRAD, 0, Err, 0},
      {"Cotangente", &TZOVLabelNumber::Cotangente, acGRAD, 0, Err, 0},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acDEG, 50, 1.06063271825159183635L, T},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acRAD, 50, Err, 0},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acGRAD, 50, 0.903339110766512847359L, T},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acRAD, 0.5L, Pi / 6, T},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acDEG, 0.5L, 0.00872675, 1e-6L},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acDEG, 57.29L, 1.5565925788, 1e-9L},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acDEG, 57.3L, Err, 0},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acGRAD, 63.6L, 1.5266671038, 1e-9L},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acGRAD, 63.7L, Err, 0},
      {"ArcoSeno", &TZOVLabelNumber::ArcoSeno, acRAD, -1.0001L, Err, 0},
      {"ArcoCoseno", &TZOVLabelNumber::ArcoCoseno, acRAD, -1, Pi, T},
      {"ArcoCoseno", &TZOVLabelNumber::ArcoCoseno, acRAD, 0.5L, Pi / 3, T},
      {"ArcoCoseno", &TZOVLabelNumber::ArcoCoseno, acDEG, -57.29L, 3.1273889056, 1e-9L},
      {"ArcoCoseno", &TZOVLabelNumber::ArcoCoseno, acDEG, -57.3L, Err, 0},
      {"ArcoCoseno", &TZOVLabelNumber::ArcoCoseno, acGRAD, 63.7L, Err, 0},
      {"ArcoCoseno", &TZOVLabelNumber::ArcoCoseno, acRAD, 1.5L, Err, 0},
      {"ArcoTangente", &TZOVLabelNumber::ArcoTangente, acRAD, 1, Pi / 4, T},
      {"ArcoTangente", &TZOVLabelNumber::ArcoTangente, acDEG, 180, 1.26262725567891168344L, T},
      {"ArcoTangente", &TZOVLabelNumber::ArcoTangente, acGRAD, 200, 1.26262725567891168344L, T},
      {"ArcoTangente", &TZOVLabelNumber::ArcoTangente, acRAD, 1e4000L, Pi / 2, T},
  };
  for (const Case &c : cases)
    Check(c);
}

TEST_F(Funciones, HyperbolicInThreeUnits) {
  const Case cases[] = {
      {"SenoHiperbolico", &TZOVLabelNumber::SenoHiperbolico, acRAD, 1, 1.17520119364380145688238185059560082L,
       T},
      {"SenoHiperbolico", &TZOVLabelNumber::SenoHiperbolico, acDEG, 1, 0.0174541786295951111831L, T},
      {"SenoHiperbolico", &TZOVLabelNumber::SenoHiperbolico, acGRAD, 200, 11.5487393572577483779L, 1e-16L},
      {"SenoHiperbolico", &TZOVLabelNumber::SenoHiperbolico, acRAD, 12000, Err, 0},
      {"SenoHiperbolico", &TZOVLabelNumber::SenoHiperbolico, acRAD, -12000, Err, 0},
      {"CosenoHiperbolico", &TZOVLabelNumber::CosenoHiperbolico, acRAD, 0, 1, T},
      {"CosenoHiperbolico", &TZOVLabelNumber::CosenoHiperbolico, acRAD, 1,
       1.54308063481524377847790562075706168L, T},
      {"CosenoHiperbolico", &TZOVLabelNumber::CosenoHiperbolico, acDEG, 180, 11.5919532755215206278L, 1e-16L},
      {"CosenoHiperbolico", &TZOVLabelNumber::CosenoHiperbolico, acGRAD, 200, 11.5919532755215206278L,
       1e-16L},
      {"CosenoHiperbolico", &TZOVLabelNumber::CosenoHiperbolico, acRAD, 12000, Err, 0},
      {"TangenteHiperbolica", &TZOVLabelNumber::TangenteHiperbolica, acRAD, 1,
       0.761594155955764888119458282604793496L, T},
      {"TangenteHiperbolica", &TZOVLabelNumber::TangenteHiperbolica, acRAD, 1e6L, 1, T},
      {"TangenteHiperbolica", &TZOVLabelNumber::TangenteHiperbolica, acDEG, 180, 0.996272076220749944265L, T},
      {"ArcoSenoHiperbolico", &TZOVLabelNumber::ArcoSenoHiperbolico, acRAD, 1,
       0.881373587019543025232609324979792309L, T},
      {"ArcoSenoHiperbolico", &TZOVLabelNumber::ArcoSenoHiperbolico, acGRAD, 200, 1.86229574331084821988L, T},
      {"ArcoSenoHiperbolico", &TZOVLabelNumber::ArcoSenoHiperbolico, acRAD, 1e4000L, 9211.03351915674268138L,
       T},
      {"ArcoCosenoHiperbolico", &TZOVLabelNumber::ArcoCosenoHiperbolico, acRAD, 10,
       2.99322284612638089791266771377162L, T},
      {"ArcoCosenoHiperbolico", &TZOVLabelNumber::ArcoCosenoHiperbolico, acDEG, 10, Err, 0},
      {"ArcoCosenoHiperbolico", &TZOVLabelNumber::ArcoCosenoHiperbolico, acGRAD, 10, Err, 0},
      {"ArcoCosenoHiperbolico", &TZOVLabelNumber::ArcoCosenoHiperbolico, acRAD, 1, 0, T},
      {"ArcoCosenoHiperbolico", &TZOVLabelNumber::ArcoCosenoHiperbolico, acDEG, 180, 1.81152627246085310702L,
       T},
      {"ArcoTangenteHiperbolica", &TZOVLabelNumber::ArcoTangenteHiperbolica, acRAD, 0.5L,
       0.549306144334054845697622618461262852L, T},
      {"ArcoTangenteHiperbolica", &TZOVLabelNumber::ArcoTangenteHiperbolica, acRAD, 1, Err, 0},
      {"ArcoTangenteHiperbolica", &TZOVLabelNumber::ArcoTangenteHiperbolica, acRAD, -1, Err, 0},
      {"ArcoTangenteHiperbolica", &TZOVLabelNumber::ArcoTangenteHiperbolica, acDEG, 57.2L, 3.5431222150,
       1e-9L},
      {"ArcoTangenteHiperbolica", &TZOVLabelNumber::ArcoTangenteHiperbolica, acDEG, 57.3L, Err, 0},
      {"ArcoTangenteHiperbolica", &TZOVLabelNumber::ArcoTangenteHiperbolica, acGRAD, -64, Err, 0},
  };
  for (const Case &c : cases)
    Check(c);
}

TEST_F(Funciones, ValueFunctions) {
  const Case cases[] = {
      {"CambiarSigno", &TZOVLabelNumber::CambiarSigno, acDEG, 5, -5, 0},
      {"CambiarSigno", &TZOVLabelNumber::CambiarSigno, acDEG, -2.5L, 2.5L, 0},
      {"Inversa", &TZOVLabelNumber::Inversa, acDEG, 4, 0.25L, 0},
      {"Inversa", &TZOVLabelNumber::Inversa, acDEG, -3, -1.0L / 3, T},
      {"Inversa", &TZOVLabelNumber::Inversa, acDEG, 0, Err, 0},
      {"Inversa", &TZOVLabelNumber::Inversa, acDEG, 1e-4940L, Err, 0},
      {"LogaritmoDecimal", &TZOVLabelNumber::LogaritmoDecimal, acDEG, 1000, 3, T},
      {"LogaritmoDecimal", &TZOVLabelNumber::LogaritmoDecimal, acDEG, 0, Err, 0},
      {"LogaritmoDecimal", &TZOVLabelNumber::LogaritmoDecimal, acDEG, -1, Err, 0},
      {"LogaritmoNeperiano", &TZOVLabelNumber::LogaritmoNeperiano, acRAD, 2,
       0.693147180559945309417232121458176568L, T},
      {"LogaritmoNeperiano", &TZOVLabelNumber::LogaritmoNeperiano, acGRAD, 0, Err, 0},
      {"LogaritmoNeperiano", &TZOVLabelNumber::LogaritmoNeperiano, acDEG, -5, Err, 0},
      {"RaizCuadrada", &TZOVLabelNumber::RaizCuadrada, acDEG, 16, 4, 0},
      {"RaizCuadrada", &TZOVLabelNumber::RaizCuadrada, acDEG, 2, 1.41421356237309504880168872420969808L, T},
      {"RaizCuadrada", &TZOVLabelNumber::RaizCuadrada, acDEG, -4, Err, 0},
  };
  for (const Case &c : cases)
    Check(c);
}

// Borrar leaves the value at 0, the pole for all four functions tested in the inner loop.
TEST_F(Funciones, ZeroValue) {
  // In every unit the functions with a pole at 0 show "ERROR", 0 kept.
  for (TAngularConversion unit : {acDEG, acRAD, acGRAD}) {
    for (Funcion f : {&TZOVLabelNumber::Inversa, &TZOVLabelNumber::LogaritmoDecimal,
                      &TZOVLabelNumber::LogaritmoNeperiano, &TZOVLabelNumber::Cotangente}) {
      d.SetConversionAngular(unit);
      d.Borrar();
      (d.*f)();
      EXPECT_EQ(Shown(), "ERROR") << int(unit);
      EXPECT_EQ(d.Valor(), 0);
    }
  }
  d.Borrar();
  d.RaizCuadrada();
  // The square root of 0, the sign change of 0 and the factorial of 0 all show plain numbers;
  // negating 0 still shows "0".
  EXPECT_EQ(Shown(), "0");
  d.CambiarSigno();
  EXPECT_EQ(Shown(), "0");
  d.Factorial();
  EXPECT_EQ(Shown(), "1");
}

// Degree conversion of 180 and 90 is inexact, so sin(180) is tiny but nonzero, and tan(90) and
// cot(180) are huge but finite. They are shown as numbers, not ERROR.
TEST_F(Funciones, ResultsNearThePoles) {
  d.SetConversionAngular(acDEG);
  d.AsignarValor(180);
  d.Seno();
  EXPECT_NE(d.Valor(), 0);
  EXPECT_LT(std::fabs(d.Valor()), 1e-15L);
  d.AsignarValor(90);
  d.Tangente();
  EXPECT_NE(Shown(), "ERROR");
  EXPECT_GT(std::fabs(d.Valor()), 1e15L);
  d.AsignarValor(180);
  d.Cotangente();
  EXPECT_NE(Shown(), "ERROR");
  EXPECT_GT(std::fabs(d.Valor()), 1e15L);
}

// A negative base with a fractional exponent, 0 raised to a negative power, and results past
// Extended's range (10^5000, -10^4999) show ERROR and keep the base. 0^0 and any base to the power
// 0 give 1. 10^-5000 underflows to 0 and is shown as 0.
TEST_F(Funciones, Potencia) {
  struct P {
    Extended base, exponent, expected, tol;
  } cases[] = {
      {1.05L, 10, 1.62889462677744140625L, T},
      {-2, 3, -8, 0},
      {-8, 0.5L, Err, 0},
      {0, -1, Err, 0},
      {7, 0, 1, 0},
      {-7, 0, 1, 0},
      {0, 0, 1, 0},
      {0, 2, 0, 0},
      {2, -2, 0.25L, 0},
      {10, 5000, Err, 0},
      {-10, 4999, Err, 0},
      {16, 0.25L, 2, T},
      {10, -5000, 0, 0},
  };
  for (const P &c : cases) {
    SCOPED_TRACE(testing::Message() << (double)c.base << "^" << (double)c.exponent);
    // AsignarValor is used here instead of an open entry; the EXPECT below still requires no entry
    // after Potencia.
    d.AsignarValor(c.base);
    d.Potencia(c.exponent);
    EXPECT_FALSE(d.EntradaActiva());
    if (std::isnan(c.expected)) {
      EXPECT_EQ(Shown(), "ERROR");
      EXPECT_EQ(d.Valor(), c.base);
    } else {
      EXPECT_LE(std::fabs(d.Valor() - c.expected), c.tol * std::max<Extended>(1, std::fabs(c.expected)));
      EXPECT_EQ(Shown(), d.FormatearValor(c.expected));
    }
  }
}

// Fractions are cut off (16.9 gives 16!), and values below 1 down to -9.2e18 give 1. 17 and larger
// values up to 9.2e18 show ERROR and keep the value.
TEST_F(Funciones, Factorial) {
  struct F {
    Extended valor;
    Extended expected; // Err: "ERROR"
  } cases[] = {
      {0, 1},
      {1, 1},
      {5, 120},
      {13, 6227020800.0L},
      {14, 87178291200.0L},
      {15, 1307674368000.0L},
      {16, 20922789888000.0L},
      {16.9L, 20922789888000.0L},
      {-0.5L, 1},
      {-5, 1},
      {-9.2e18L, 1},
      {17, Err},
      {1e18L, Err},
      {9.2e18L, Err},
  };
  for (const F &c : cases) {
    SCOPED_TRACE((double)c.valor);
    d.AsignarValor(c.valor);
    d.AnadirDigito(1);
    d.SetValor(c.valor);
    d.Factorial();
    EXPECT_FALSE(d.EntradaActiva());
    if (std::isnan(c.expected)) {
      EXPECT_EQ(Shown(), "ERROR");
      EXPECT_EQ(d.Valor(), c.valor);
    } else {
      EXPECT_EQ(d.Valor(), c.expected);
      EXPECT_EQ(Shown(), d.FormatearValor(c.expected));
    }
  }
}

TEST_F(Funciones, FactorialBeyond64BitsRaisesWithNothingChanged) {
  // 9223372036854775808 is 2^63, one past the largest signed 64-bit integer, and the negative case
  // is far below the smallest. These values make Factorial throw instead of showing ERROR.
  const Extended cases[] = {9223372036854775808.0L, 1e19L, -9223372036854775809.0L * 2, 1e4000L};
  for (Extended v : cases) {
    SCOPED_TRACE((double)v);
    d.AsignarValor(2);
    d.AnadirDigito(3);
    // The decimal point makes DecimalActivo true, so the test can check that the exception leaves
    // it set.
    d.PuntoDecimal();
    d.SetValor(v); // writing Valor keeps the entry state
    const QString text = d.Text();
    EXPECT_THROW(d.Factorial(), Exception);
    EXPECT_EQ(d.Valor(), v);
    EXPECT_EQ(d.Text(), text);
    EXPECT_TRUE(d.EntradaActiva());
    EXPECT_TRUE(d.DecimalActivo());
  }
}

TEST_F(Funciones, ErrorStaysUntilTextRewritten) {
  d.Borrar();
  d.Inversa();
  EXPECT_EQ(Shown(), "ERROR");
  // The square root gives 0, equal to the kept value, and the text is not rewritten, so ERROR
  // stays.
  d.RaizCuadrada(); // 0 again: equal to the kept value
  EXPECT_EQ(Shown(), "ERROR");
  EXPECT_EQ(d.Valor(), 0);
  // A new digit starts a fresh entry and replaces ERROR.
  d.AnadirDigito(7);
  EXPECT_EQ(Shown(), "7");
  EXPECT_TRUE(d.EntradaActiva());

  d.AsignarValor(-4);
  d.RaizCuadrada();
  EXPECT_EQ(Shown(), "ERROR");
  d.CambiarSigno(); // a different value rewrites the text
  EXPECT_EQ(Shown(), "4");
  d.AsignarValor(-1);
  d.LogaritmoDecimal();
  // The decimal point after an error starts an entry from 0, shown with the comma set in SetUp.
  d.PuntoDecimal();
  EXPECT_EQ(Shown(), "0,");
}

// No function of any value shows a text that is no number or "ERROR".
TEST_F(Funciones, ExtremeValuesNeverShowNanOrInf) {
  // Each value, in each unit, goes through all 18 functions and then through Potencia with extreme
  // exponents. Upper-casing the text catches "nan" or "inf" in any letter case. On ERROR the kept
  // input is itself finite, so Valor stays finite either way.
  const Funcion all[] = {
      &TZOVLabelNumber::CambiarSigno,
      &TZOVLabelNumber::Inversa,
      &TZOVLabelNumber::LogaritmoDecimal,
      &TZOVLabelNumber::LogaritmoNeperiano,
      &TZOVLabelNumber::RaizCuadrada,
      &TZOVLabelNumber::Seno,
      &TZOVLabelNumber::Coseno,
      &TZOVLabelNumber::Tangente,
      &TZOVLabelNumber::Cotangente,
      &TZOVLabelNumber::ArcoSeno,
      &TZOVLabelNumber::ArcoCoseno,
      &TZOVLabelNumber::ArcoTangente,
      &TZOVLabelNumber::SenoHiperbolico,
      &TZOVLabelNumber::CosenoHiperbolico,
      &TZOVLabelNumber::TangenteHiperbolica,
      &TZOVLabelNumber::ArcoSenoHiperbolico,
      &TZOVLabelNumber::ArcoCosenoHiperbolico,
      &TZOVLabelNumber::ArcoTangenteHiperbolica,
  };
  const Extended max = std::numeric_limits<Extended>::max();
  const Extended values[] = {0,
                             -0.0L,
                             max,
                             -max,
                             std::numeric_limits<Extended>::denorm_min(),
                             -std::numeric_limits<Extended>::denorm_min(),
                             1e4000L,
                             -1e4000L,
                             1,
                             -1,
                             1e-4000L};
  for (TAngularConversion unit : {acDEG, acRAD, acGRAD})
    for (Extended v : values)
      for (Funcion f : all) {
        d.SetConversionAngular(unit);
        d.AsignarValor(v);
        (d.*f)();
        const QString s = Shown().toUpper();
        EXPECT_TRUE(std::isfinite(d.Valor()));
        EXPECT_FALSE(s.contains("NAN") || s.contains("INF")) << s.toStdString();
        for (Extended y : {max, -max, 0.5L, 1e4000L, -1e4000L, 0.0L}) {
          // The value is reassigned before each power, so every exponent applies to v and not to
          // the previous result.
          d.AsignarValor(v);
          d.Potencia(y);
          const QString p = Shown().toUpper();
          EXPECT_TRUE(std::isfinite(d.Valor()));
          EXPECT_FALSE(p.contains("NAN") || p.contains("INF")) << p.toStdString();
        }
      }
}
