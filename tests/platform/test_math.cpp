/*
 * Checks the Extended math functions against tables of inputs at and around the edges of their
 * domains. Each call either returns a value or throws one of four exception types. OutcomeOf turns
 * that into an Outcome so a table row can name the expected failure, and ExpectClose compares
 * values with a relative tolerance. The angle and message tests also format results with
 * FloatToStrF, with FormatSettings reset to its defaults for the duration.
 */
#include "Extended.h"
#include "FormatSettings.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Value means the call returned; each other member names the exception class that was thrown.
enum class Outcome { Value, Invalid, ZeroDivide, Overflow, IntOverflow };

// Names are compared with EXPECT_STREQ so a mismatch prints the exception class rather than an
// enum number.
const char *OutcomeName(Outcome o) {
  switch (o) {
  case Outcome::Value:
    return "value";
  case Outcome::Invalid:
    return "EInvalidOp";
  case Outcome::ZeroDivide:
    return "EZeroDivide";
  case Outcome::Overflow:
    return "EOverflow";
  case Outcome::IntOverflow:
    return "EIntOverflow";
  }
  return "?";
}

// Runs f and tells which failure it raised, if any.
template <typename F> Outcome OutcomeOf(F f) {
  // Exceptions of any other type are not caught here and propagate out of the test.
  try {
    f();
    return Outcome::Value;
  } catch (const EInvalidOp &) {
    return Outcome::Invalid;
  } catch (const EZeroDivide &) {
    return Outcome::ZeroDivide;
  } catch (const EOverflow &) {
    return Outcome::Overflow;
  } catch (const EIntOverflow &) {
    return Outcome::IntOverflow;
  }
}

const Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
const Extended kInf = std::numeric_limits<Extended>::infinity();
// This is the largest finite value. Doubling it overflows, and Ln and ArcCosh of it give the
// largest results the tables expect.
const Extended kMax = LDBL_MAX;
// This is the smallest positive subnormal. Power(2, -16445) is expected to equal it exactly.
const Extended kDenormMin = std::numeric_limits<Extended>::denorm_min();
const Extended kPi = 3.141592653589793238462643383279502884L;
// These are the nearest values above and below 1, for the domain edges of ArcSin, ArcCos, ArcCosh
// and ArcTanh.
const Extended kAboveOne = std::nextafter(1.0L, 2.0L);
const Extended kBelowOne = std::nextafter(1.0L, 0.0L);

// Within a few units in the last place of the 64-bit significand.
void ExpectClose(Extended actual, Extended expected, const std::string &what) {
  // For an expected 3 the tolerance is 3 * 2e-18 = 6e-18. For subnormal expectations such as
  // kDenormMin the product underflows to 0, so those results must match exactly. An expected 0
  // instead allows 1e-30.
  const Extended tolerance = expected == 0 ? 1e-30L : std::fabs(expected) * 2e-18L;
  EXPECT_LE(std::fabs(actual - expected), tolerance)
      << what << ": got " << FloatToStrF(actual, ffGeneral, 18, 0).toStdString();
}

struct UnaryCase {
  const char *name;
  Extended (*function)(Extended);
  Extended x;
  Outcome outcome;
  Extended expected; // for Outcome::Value; NaN: any finite value
};

} // namespace

// The Sinh and Cosh rows bracket the range edge: 11357 still gives a finite value near 9.58e4931,
// while 11358 overflows in either sign.
TEST(ExtendedMath, FunctionsAtTheEdgesOfTheirDomains) {
  const UnaryCase cases[] = {
      {"Sin", Sin, 0, Outcome::Value, 0},
      {"Sin", Sin, 1, Outcome::Value, 0.8414709848078965066525023L},
      {"Sin", Sin, 1e22L, Outcome::Value, -0.8522008497671888017727059L},
      {"Sin", Sin, kMax, Outcome::Value, kNaN},
      {"Sin", Sin, kInf, Outcome::Invalid, 0},
      {"Sin", Sin, kNaN, Outcome::Invalid, 0},
      {"Cos", Cos, 1, Outcome::Value, 0.5403023058681397174009366L},
      {"Cos", Cos, -kInf, Outcome::Invalid, 0},
      {"Tan", Tan, 1, Outcome::Value, 1.557407724654902230506975L},
      {"Tan", Tan, 10, Outcome::Value, 0.6483608274590866712591249L},
      {"Tan", Tan, kPi / 2, Outcome::Value, kNaN},
      {"Tan", Tan, kInf, Outcome::Invalid, 0},
      {"Cotan", Cotan, 1, Outcome::Value, 0.64209261593433070300642L},
      {"Cotan", Cotan, 0, Outcome::ZeroDivide, 0},
      {"Cotan", Cotan, -0.0L, Outcome::ZeroDivide, 0},
      {"Cotan", Cotan, kPi, Outcome::Value, kNaN},
      {"Cotan", Cotan, kDenormMin, Outcome::Overflow, 0},
      {"ArcSin", ArcSin, 0.5L, Outcome::Value, 0.5235987755982988730771072L},
      {"ArcSin", ArcSin, 1, Outcome::Value, 1.570796326794896619231322L},
      {"ArcSin", ArcSin, -1, Outcome::Value, -1.570796326794896619231322L},
      {"ArcSin", ArcSin, kAboveOne, Outcome::Invalid, 0},
      {"ArcSin", ArcSin, -kAboveOne, Outcome::Invalid, 0},
      {"ArcSin", ArcSin, 50, Outcome::Invalid, 0},
      {"ArcCos", ArcCos, 0.5L, Outcome::Value, 1.047197551196597746154214L},
      {"ArcCos", ArcCos, -1, Outcome::Value, kPi},
      {"ArcCos", ArcCos, 1, Outcome::Value, 0},
      {"ArcCos", ArcCos, -kAboveOne, Outcome::Invalid, 0},
      {"ArcTan", ArcTan, 1, Outcome::Value, 0.7853981633974483096156608L},
      {"ArcTan", ArcTan, 1e4000L, Outcome::Value, 1.570796326794896619231322L},
      {"ArcTan", ArcTan, kNaN, Outcome::Invalid, 0},
      {"Sinh", Sinh, 1, Outcome::Value, 1.175201193643801456882382L},
      {"Sinh", Sinh, 11357, Outcome::Value, 9.580782467129712829928367e+4931L},
      {"Sinh", Sinh, 11358, Outcome::Overflow, 0},
      {"Sinh", Sinh, -11358, Outcome::Overflow, 0},
      {"Sinh", Sinh, 1e-4940L, Outcome::Value, 1e-4940L},
      {"Cosh", Cosh, 1, Outcome::Value, 1.543080634815243778477906L},
      {"Cosh", Cosh, -11357, Outcome::Value, 9.580782467129712829928367e+4931L},
      {"Cosh", Cosh, -11358, Outcome::Overflow, 0},
      {"Tanh", Tanh, 1, Outcome::Value, 0.7615941559557648881194583L},
      {"Tanh", Tanh, 1e4000L, Outcome::Value, 1},
      {"Tanh", Tanh, -1e4000L, Outcome::Value, -1},
      {"ArcSinh", ArcSinh, 1, Outcome::Value, 0.8813735870195430252326093L},
      {"ArcSinh", ArcSinh, 1e4000L, Outcome::Value, 9211.033519156742681381383L},
      {"ArcSinh", ArcSinh, -1e4000L, Outcome::Value, -9211.033519156742681381383L},
      {"ArcCosh", ArcCosh, 10, Outcome::Value, 2.993222846126380897912668L},
      {"ArcCosh", ArcCosh, 1, Outcome::Value, 0},
      {"ArcCosh", ArcCosh, kBelowOne, Outcome::Invalid, 0},
      {"ArcCosh", ArcCosh, -10, Outcome::Invalid, 0},
      {"ArcCosh", ArcCosh, kMax, Outcome::Value, 11357.21655347470389480129L},
      {"ArcTanh", ArcTanh, 0.5L, Outcome::Value, 0.5493061443340548456976226L},
      {"ArcTanh", ArcTanh, 1, Outcome::ZeroDivide, 0},
      {"ArcTanh", ArcTanh, -1, Outcome::ZeroDivide, 0},
      {"ArcTanh", ArcTanh, kBelowOne, Outcome::Value, kNaN},
      {"ArcTanh", ArcTanh, kAboveOne, Outcome::Invalid, 0},
      {"ArcTanh", ArcTanh, -1.5L, Outcome::Invalid, 0},
      {"Ln", Ln, 2, Outcome::Value, 0.6931471805599453094172321L},
      {"Ln", Ln, 1, Outcome::Value, 0},
      {"Ln", Ln, kMax, Outcome::Value, 11356.52340629414394949188L},
      {"Ln", Ln, kDenormMin, Outcome::Value, kNaN},
      {"Ln", Ln, 0, Outcome::ZeroDivide, 0},
      {"Ln", Ln, -0.0L, Outcome::ZeroDivide, 0},
      {"Ln", Ln, -1, Outcome::Invalid, 0},
      {"Ln", Ln, -kDenormMin, Outcome::Invalid, 0},
      {"Log10", Log10, 2, Outcome::Value, 0.3010299956639811952137389L},
      {"Log10", Log10, 1000, Outcome::Value, 3},
      {"Log10", Log10, 0, Outcome::ZeroDivide, 0},
      {"Log10", Log10, -1, Outcome::Invalid, 0},
      {"Sqrt", Sqrt, 2, Outcome::Value, 1.414213562373095048801689L},
      {"Sqrt", Sqrt, 0, Outcome::Value, 0},
      {"Sqrt", Sqrt, -0.0L, Outcome::Value, 0},
      {"Sqrt", Sqrt, kMax, Outcome::Value, kNaN},
      {"Sqrt", Sqrt, -4, Outcome::Invalid, 0},
      {"Sqrt", Sqrt, -kDenormMin, Outcome::Invalid, 0},
      {"DegToRad", DegToRad, 180, Outcome::Value, kPi},
      {"DegToRad", DegToRad, kMax, Outcome::Value, kNaN},
      {"DegToRad", DegToRad, kNaN, Outcome::Invalid, 0},
      {"GradToRad", GradToRad, 200, Outcome::Value, kPi},
      {"GradToRad", GradToRad, -kMax, Outcome::Value, kNaN},
  };
  // A row first needs the same Outcome. Only when both actual and expected are Value is the result
  // checked, first for being finite, then for closeness unless the row expects NaN. So Sin(kMax)
  // and Tan(kPi / 2) need only come back finite.
  for (const UnaryCase &c : cases) {
    const std::string what =
        std::string(c.name) + "(" + FloatToStrF(c.x, ffGeneral, 18, 0).toStdString() + ")";
    Extended result = 0;
    // The result is written inside the lambda, so it keeps 0 when the call throws.
    const Outcome outcome = OutcomeOf([&] { result = c.function(c.x); });
    EXPECT_STREQ(OutcomeName(outcome), OutcomeName(c.outcome)) << what;
    if (outcome != Outcome::Value || c.outcome != Outcome::Value)
      continue;
    EXPECT_TRUE(std::isfinite(result)) << what;
    if (!std::isnan(c.expected))
      ExpectClose(result, c.expected, what);
  }
}

struct BinaryCase {
  const char *name;
  Extended (*function)(Extended, Extended);
  Extended a, b;
  Outcome outcome;
  Extended expected;
};

// Per the Power rows, a negative base is accepted only with an integral exponent, and 0 to a
// negative power is a division by zero. Any base to the power 0 or -0 gives 1, and 2 to the 16383
// fits while 2 to the 16384 overflows.
TEST(ExtendedMath, ArithmeticAndPower) {
  // Underflow is not a failure: 1e-4000 squared and kDenormMin times 0.25 return 0 as a value,
  // while exceeding the range raises EOverflow.
  const BinaryCase cases[] = {
      {"Add", Add, 1, 2, Outcome::Value, 3},
      {"Add", Add, kMax, kMax, Outcome::Overflow, 0},
      {"Add", Add, kDenormMin, kDenormMin, Outcome::Value, 2 * kDenormMin},
      {"Add", Add, kInf, -kInf, Outcome::Invalid, 0},
      {"Add", Add, kNaN, 1, Outcome::Invalid, 0},
      {"Subtract", Subtract, 1, 3, Outcome::Value, -2},
      {"Subtract", Subtract, -kMax, kMax, Outcome::Overflow, 0},
      {"Subtract", Subtract, 1, kNaN, Outcome::Invalid, 0},
      {"Multiply", Multiply, 1.5L, -4, Outcome::Value, -6},
      {"Multiply", Multiply, 1e4000L, 1e4000L, Outcome::Overflow, 0},
      {"Multiply", Multiply, -1e4000L, 1e4000L, Outcome::Overflow, 0},
      {"Multiply", Multiply, 1e-4000L, 1e-4000L, Outcome::Value, 0},
      {"Multiply", Multiply, kDenormMin, 0.25L, Outcome::Value, 0},
      {"Multiply", Multiply, 0, kInf, Outcome::Invalid, 0},
      {"Divide", Divide, 1, 3, Outcome::Value, 0.3333333333333333333333333L},
      {"Divide", Divide, 1, 0, Outcome::ZeroDivide, 0},
      {"Divide", Divide, -1, -0.0L, Outcome::ZeroDivide, 0},
      {"Divide", Divide, 0, 0, Outcome::Invalid, 0},
      {"Divide", Divide, 1e4000L, 1e-4000L, Outcome::Overflow, 0},
      {"Divide", Divide, 1e-4000L, 1e4000L, Outcome::Value, 0},
      {"Divide", Divide, kInf, kInf, Outcome::Invalid, 0},
      {"Power", Power, 1.05L, 10, Outcome::Value, 1.62889462677744140625L},
      {"Power", Power, 2, 0.5L, Outcome::Value, 1.414213562373095048801689L},
      {"Power", Power, -2, 3, Outcome::Value, -8},
      {"Power", Power, -2, 2, Outcome::Value, 4},
      {"Power", Power, -2, -1, Outcome::Value, -0.5L},
      {"Power", Power, -1, 1e30L, Outcome::Value, 1},
      {"Power", Power, -8, 0.5L, Outcome::Invalid, 0},
      {"Power", Power, -8, 1.0L / 3, Outcome::Invalid, 0},
      {"Power", Power, 0, -1, Outcome::ZeroDivide, 0},
      {"Power", Power, 0, -0.5L, Outcome::ZeroDivide, 0},
      {"Power", Power, 0, 2, Outcome::Value, 0},
      {"Power", Power, 0, 0.5L, Outcome::Value, 0},
      {"Power", Power, 0, 0, Outcome::Value, 1},
      {"Power", Power, -5, 0, Outcome::Value, 1},
      {"Power", Power, kMax, 0, Outcome::Value, 1},
      {"Power", Power, 7.5L, -0.0L, Outcome::Value, 1},
      {"Power", Power, 2, 16383, Outcome::Value, std::ldexp(1.0L, 16383)},
      {"Power", Power, 2, 16384, Outcome::Overflow, 0},
      {"Power", Power, 10, 5000, Outcome::Overflow, 0},
      {"Power", Power, -10, 5001, Outcome::Overflow, 0},
      {"Power", Power, 10, -5000, Outcome::Value, 0},
      {"Power", Power, 2, -16445, Outcome::Value, kDenormMin},
      {"Power", Power, kNaN, 2, Outcome::Invalid, 0},
      {"Power", Power, 2, kNaN, Outcome::Invalid, 0},
  };
  // Unlike the unary table there is no NaN escape, so every Value row is compared with
  // ExpectClose.
  for (const BinaryCase &c : cases) {
    const std::string what = std::string(c.name) + "(" + FloatToStrF(c.a, ffGeneral, 18, 0).toStdString() +
                             ", " + FloatToStrF(c.b, ffGeneral, 18, 0).toStdString() + ")";
    Extended result = 0;
    const Outcome outcome = OutcomeOf([&] { result = c.function(c.a, c.b); });
    EXPECT_STREQ(OutcomeName(outcome), OutcomeName(c.outcome)) << what;
    if (outcome == Outcome::Value && c.outcome == Outcome::Value)
      ExpectClose(result, c.expected, what);
  }
}

// Per the table, Trunc rounds toward zero into int64_t. A value outside the open interval from
// -2^63 to 2^63, or an infinite one, raises EIntOverflow, and NaN raises EInvalidOp.
TEST(ExtendedMath, Trunc) {
  struct TruncCase {
    Extended x;
    Outcome outcome;
    int64_t expected;
  };
  // This is 2 to the 63rd, one above INT64_MAX. The rows expect two63 - 1 to give INT64_MAX and
  // the next value toward 0 from -two63 to give INT64_MIN + 1, while -two63 itself overflows.
  const Extended two63 = 9223372036854775808.0L;
  const TruncCase cases[] = {
      {2.9L, Outcome::Value, 2},
      {-2.9L, Outcome::Value, -2},
      {-0.5L, Outcome::Value, 0},
      {16.9L, Outcome::Value, 16},
      {9.2e18L, Outcome::Value, 9200000000000000000},
      {two63 - 1, Outcome::Value, INT64_MAX},
      {std::nextafter(-two63, 0.0L), Outcome::Value, INT64_MIN + 1},
      {-two63, Outcome::IntOverflow, 0},
      {two63, Outcome::IntOverflow, 0},
      {1e19L, Outcome::IntOverflow, 0},
      {-1e19L, Outcome::IntOverflow, 0},
      {kInf, Outcome::IntOverflow, 0},
      {-kInf, Outcome::IntOverflow, 0},
      {kNaN, Outcome::Invalid, 0},
  };
  for (const TruncCase &c : cases) {
    int64_t result = 0;
    const Outcome outcome = OutcomeOf([&] { result = Trunc(c.x); });
    const std::string what = "Trunc(" + FloatToStrF(c.x, ffGeneral, 18, 0).toStdString() + ")";
    EXPECT_STREQ(OutcomeName(outcome), OutcomeName(c.outcome)) << what;
    // The result is checked whenever a value came back. A row that expected an exception has
    // already failed the STREQ above in that case.
    if (outcome == Outcome::Value) {
      EXPECT_EQ(result, c.expected) << what;
    }
  }
}

// Angles converted from degrees and grads as the displays show them, with
// 18 significant digits.
TEST(ExtendedMath, ConvertedAnglesToThePrecisionOfTheType) {
  // The expected strings use a decimal comma, which these checks take from default-constructed
  // settings. The current settings are saved and restored afterwards.
  const TFormatSettings saved = FormatSettings();
  FormatSettings() = TFormatSettings();
  struct AngleCase {
    const char *what;
    Extended value;
    const char *shown;
  };
  // Values are shown to 18 significant digits, so any error left by the degree or grad conversion
  // must vanish at that precision; for example, sin 30 deg shows as 0,5.
  const AngleCase cases[] = {
      {"sin 30 deg", Sin(DegToRad(30)), "0,5"},
      {"cos 60 deg", Cos(DegToRad(60)), "0,5"},
      {"sin 100 grad", Sin(GradToRad(100)), "1"},
      {"tan 45 deg", Tan(DegToRad(45)), "1"},
      {"arcsin of 50 deg", ArcSin(DegToRad(50)), "1,06063271825159184"},
      {"arcsin of 50 grad", ArcSin(GradToRad(50)), "0,903339110766512847"},
      {"cosh 1 rad", Cosh(1), "1,54308063481524378"},
  };
  for (const AngleCase &c : cases)
    EXPECT_EQ(FloatToStrF(c.value, ffGeneral, 18, 0).toStdString(), c.shown) << c.what;
  // Only EXPECT checks run between saving and restoring, so a failing row still reaches this
  // restore.
  FormatSettings() = saved;
  // Near the poles the converted argument is never exact: large, finite values.
  EXPECT_GT(std::fabs(Tan(DegToRad(90))), 1e18L);
  EXPECT_GT(std::fabs(Cotan(DegToRad(180))), 1e18L);
  EXPECT_GT(std::fabs(Tan(GradToRad(100))), 1e18L);
  const Extended sin180 = Sin(DegToRad(180));
  EXPECT_NE(sin180, 0);
  EXPECT_LT(std::fabs(sin180), 1e-18L);
}

// The exceptions carry their standard messages.
TEST(ExtendedMath, FailureMessages) {
  struct MessageCase {
    std::function<void()> action;
    const char *message;
  };
  // Each action must throw. All four exceptions are caught as the common Exception base and
  // compared by message text.
  const MessageCase cases[] = {
      {[] { Sqrt(-1); }, "Invalid floating point operation"},
      {[] { Divide(1, 0); }, "Floating point division by zero"},
      {[] { Multiply(kMax, 2); }, "Floating point overflow"},
      {[] { Trunc(1e19L); }, "Integer overflow"},
  };
  for (const MessageCase &c : cases) {
    try {
      c.action();
      // Reached only when the action returned normally.
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const Exception &e) {
      EXPECT_EQ(e.Message().toStdString(), c.message);
    }
  }
}
