#include "FormatSettings.h"
#include "NumberText.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

// Readable failure output.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Every test runs under the Spanish separators unless it sets others.
class NumberTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    FSaved = FormatSettings();
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ThousandSeparator = QLatin1Char('.');
  }
  void TearDown() override { FormatSettings() = FSaved; }

private:
  TFormatSettings FSaved;
};

struct FloatCase {
  Extended value;
  TFloatFormat format;
  int precision;
  int digits;
  const char *expected;
};

void ExpectFloatCases(const FloatCase *begin, const FloatCase *end) {
  for (const FloatCase *c = begin; c != end; ++c)
    EXPECT_EQ(FloatToStrF(c->value, c->format, c->precision, c->digits), QString::fromUtf8(c->expected))
        << "row " << (c - begin) << " value " << static_cast<double>(c->value);
}

const QString kThirdWith18Digits = QStringLiteral("0,") + QString(18, QLatin1Char('3'));

} // namespace

// The numeric display's formats: precision = cells limited to 2..18, digits =
// decimals (0 for general).
TEST_F(NumberTextTest, DisplayExamples) {
  const FloatCase cases[] = {
      {0, ffGeneral, 18, 0, "0"},
      {0, ffFixed, 18, 3, "0,000"},
      {0, ffNumber, 18, 2, "0,00"},
      {1234.5L, ffGeneral, 18, 0, "1234,5"},
      {1234.5L, ffFixed, 18, 3, "1234,500"},
      {1234.5L, ffNumber, 18, 2, "1.234,50"},
      {-2.5L, ffGeneral, 18, 0, "-2,5"},
      {1e20L, ffGeneral, 18, 0, "1E20"},
      {1e20L, ffGeneral, 10, 0, "1E20"},
      // 10 cells: ten significant digits.
      {1.0L / 3, ffGeneral, 10, 0, "0,3333333333"},
      {2.0L / 3, ffGeneral, 10, 0, "0,6666666667"},
      {123, ffGeneral, 18, 0, "123"},
      {123.5L, ffGeneral, 18, 0, "123,5"},
      {1.5L, ffGeneral, 18, 0, "1,5"},
      // Plain from 10^-4 up to below 10^precision.
      {0.0001L, ffGeneral, 18, 0, "0,0001"},
      {0.00012L, ffGeneral, 18, 0, "0,00012"},
      {0.00005L, ffGeneral, 18, 0, "5E-5"},
      {-0.000012345L, ffGeneral, 18, 0, "-1,2345E-5"},
      {999999999999999999.0L, ffGeneral, 18, 0, "999999999999999999"},
      {1e18L, ffGeneral, 18, 0, "1E18"},
      {1e19L, ffGeneral, 18, 0, "1E19"},
      {1234567890.0L, ffGeneral, 10, 0, "1234567890"},
      {12345678901.0L, ffGeneral, 10, 0, "1,23456789E10"},
      {9999999999.6L, ffGeneral, 10, 0, "1E10"},
      {99999999999.0L, ffGeneral, 10, 0, "1E11"},
      // Rounded to p digits, trailing zeros dropped.
      {1.25e-10L, ffGeneral, 18, 0, "1,25E-10"},
      {123456789012345678901.0L, ffGeneral, 18, 0, "1,23456789012345679E20"},
      {1e-4000L, ffGeneral, 18, 0, "1E-4000"},
      {LDBL_MAX, ffGeneral, 18, 0, "1,18973149535723177E4932"},
      // Fixed: decimals, but no more than p significant digits.
      {123456789.123456L, ffFixed, 10, 3, "123456789,100"},
      {123456789.123456L, ffNumber, 10, 3, "123.456.789,100"},
      {0.0006L, ffFixed, 18, 3, "0,001"},
      {0.0004L, ffFixed, 18, 3, "0,000"},
      {-0.0004L, ffFixed, 18, 3, "0,000"},
      {-0.0004L, ffNumber, 18, 2, "0,00"},
      {-1.5L, ffFixed, 18, 3, "-1,500"},
      {2.4L, ffFixed, 18, 0, "2"},
      {999.6L, ffFixed, 3, 0, "1E3"},
      {0.999999L, ffFixed, 18, 2, "1,00"},
      {1.0L / 3, ffFixed, 18, 18, "0,333333333333333333"},
      {1.0L / 3, ffFixed, 5, 9, "0,333330000"},
      {0.000123L, ffFixed, 2, 18, "0,000120000000000000"},
      // Number: groups of three counted from the decimal separator.
      {1500000, ffNumber, 18, 2, "1.500.000,00"},
      {-1500000, ffNumber, 18, 2, "-1.500.000,00"},
      {100, ffNumber, 18, 2, "100,00"},
      {1000, ffNumber, 18, 0, "1.000"},
      {123456, ffNumber, 18, 1, "123.456,0"},
      {999999999999999999.0L, ffNumber, 18, 0, "999.999.999.999.999.999"},
      // At or beyond 10^p: general, exponent padded to digits when digits <= 4.
      {1e20L, ffFixed, 18, 3, "1E020"},
      {1e20L, ffNumber, 18, 2, "1E20"},
      {1e20L, ffNumber, 18, 4, "1E0020"},
      {1e20L, ffNumber, 18, 5, "1E20"},
      {1e20L, ffFixed, 18, 0, "1E20"},
      {-2.5e25L, ffFixed, 18, 3, "-2,5E025"},
      {12345678901.0L, ffNumber, 10, 3, "1,23456789E010"},
      {1e10L, ffFixed, 10, 3, "1E010"},
      {9999999999.4L, ffFixed, 10, 3, "9999999999,000"},
      {1234567890.6L, ffNumber, 10, 2, "1.234.567.891,00"},
      // Precision is limited to 2..18.
      {1.0L / 3, ffGeneral, 25, 0, "0,333333333333333333"},
      {1.0L / 3, ffGeneral, 1, 0, "0,33"},
      {1.0L / 3, ffGeneral, 0, 0, "0,33"},
      // Exponent form: all precision digits, signed exponent.
      {1234.6L, ffExponent, 4, 2, "1,235E+03"},
      {-0.00012L, ffExponent, 3, 3, "-1,20E-004"},
      {0, ffExponent, 3, 1, "0,00E+0"},
  };
  ExpectFloatCases(std::begin(cases), std::end(cases));
  EXPECT_EQ(FloatToStrF(1.0L / 3, ffGeneral, 18, 0), kThirdWith18Digits);
}

TEST_F(NumberTextTest, ZeroAndNonFiniteValues) {
  const FloatCase cases[] = {
      {-0.0L, ffGeneral, 18, 0, "0"},      {-0.0L, ffFixed, 18, 3, "0,000"},
      {-0.0L, ffNumber, 18, 2, "0,00"},    {-0.0L, ffExponent, 4, 2, "0,000E+00"},
      {-1e-30L, ffFixed, 18, 3, "0,000"},  {INFINITY, ffGeneral, 18, 0, "INF"},
      {-INFINITY, ffFixed, 18, 3, "-INF"}, {NAN, ffNumber, 18, 2, "NAN"},
  };
  ExpectFloatCases(std::begin(cases), std::end(cases));
}

TEST_F(NumberTextTest, DigitsComeFromTheExtendedValueNotADouble) {
  // Not a double: the nearest one is 123456789012345680.
  EXPECT_EQ(FloatToStrF(123456789012345678.0L, ffGeneral, 18, 0), "123456789012345678");
  // 0.1 + 2^-60: a double would print 0,1.
  const Extended close = 0.1L + std::ldexp(1.0L, -57);
  EXPECT_EQ(FloatToStrF(close, ffGeneral, 18, 0), "0,100000000000000007");
  EXPECT_EQ(FloatToStrF(1e-310L, ffGeneral, 18, 0), "1E-310");
}

TEST_F(NumberTextTest, FollowsTheRegionalSeparators) {
  FormatSettings().DecimalSeparator = QLatin1Char('.');
  FormatSettings().ThousandSeparator = QLatin1Char(',');
  EXPECT_EQ(FloatToStrF(1500000.25L, ffNumber, 18, 2), "1,500,000.25");
  EXPECT_EQ(FloatToStrF(-2.5L, ffGeneral, 18, 0), "-2.5");
  EXPECT_EQ(Format("%15.2n", 10000.0L), "      10,000.00");
  FormatSettings().ThousandSeparator = QChar(0x202F);
  EXPECT_EQ(FloatToStrF(1234567.0L, ffNumber, 18, 0), QString::fromUtf8("1\u202F234\u202F567"));
  EXPECT_EQ(FloatToStrF(1234567.0L, ffFixed, 18, 0), "1234567");
}

struct FormatCase {
  const char *pattern;
  Extended value;
  const char *expected;
};

// The tape's patterns and the loan report's, right-aligned, never cut.
TEST_F(NumberTextTest, FormatOfAnExtended) {
  const FormatCase cases[] = {
      {"%22.18g", 30, "                    30"},
      {"%22.18g", -2.5L, "                  -2,5"},
      {"%22.18g", 1e20L, "                 1E020"},
      {"%22.18g", 5e-5L, "                5E-005"},
      {"%22.18g", 1e18L, "                 1E018"},
      {"%22.18g", 999999999999999999.0L, "    999999999999999999"},
      {"%22.18g", 0, "                     0"},
      {"%22.18g", -0.0L, "                     0"},
      {"%22.18g", -0.000123456789012345678L, "-0,000123456789012345678"},
      {"%22.18g", 1.5e-300L, "              1,5E-300"},
      {"%15.18g", 1e4000L, "         1E4000"},
      {"%22.3n", 1500000, "         1.500.000,000"},
      {"%22.2n", 1500000, "          1.500.000,00"},
      {"%22.3f", 1500000, "           1500000,000"},
      {"%22.3f", 0, "                 0,000"},
      {"%22.3f", -0.0L, "                 0,000"},
      {"%22.0f", 2.4L, "                     2"},
      {"%22.0n", 1234.4L, "                 1.234"},
      {"%22.3f", 1e20L, "                 1E020"},
      {"%22.5f", 1e20L, "                  1E20"},
      {"%22.9n", 123456789012345678901.0L, "1,23456789012345679E20"},
      {"%22.18f", 1.0L / 3, "  0,333333333333333333"},
      {"%22.18f", 12.0L / 7, "  1,714285714285714290"},
      {"%15.2n", 10000, "      10.000,00"},
      {"%15.2n", 9185.59L, "       9.185,59"},
      {"%14.2n", 272.9L, "        272,90"},
      {"%2.2n", 5, "5,00"},
      {"%2.2n", 12345.678L, "12.345,68"},
      {"%5.2n", -1, "-1,00"},
      {"%3.2n", -0.001L, "0,00"},
      {"%15.2n", -1e-12L, "           0,00"},
      // Omitted width or precision.
      {"%g", 1.0L / 3, "0,333333333333333"},
      {"%g", 1e15L, "1E015"},
      {"%g", 1e14L, "100000000000000"},
      {"%.3g", 1234.5L, "1,23E003"},
      {"%f", 2.5L, "2,50"},
      {"%n", 1234.5L, "1.234,50"},
      {"%8n", 1234.5L, "1.234,50"},
      {"%9n", 1234.5L, " 1.234,50"},
      {"%.0f", 0.4L, "0"},
      {"%e", 1234.5L, "1,23450000000000E+003"},
      {"%11.3e", -1234.5L, " -1,23E+003"},
      // Literal text around the conversion.
      {"Total: %8.2f %%", 3.14159L, "Total:     3,14 %"},
      {"%G", 2.5L, "2,5"},
  };
  for (const FormatCase &c : cases)
    EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << c.pattern << " " << static_cast<double>(c.value);
}

TEST_F(NumberTextTest, FormatOfAnInteger) {
  struct IntCase {
    const char *pattern;
    int64_t value;
    const char *expected;
  };
  const IntCase cases[] = {
      {"%3d", 1, "  1"},
      {"%3d", 12, " 12"},
      {"%3d", 999, "999"},
      {"%3d", 1234, "1234"},
      {"%3d", -5, " -5"},
      {"%d", 0, "0"},
      {"%d", INT64_MIN, "-9223372036854775808"},
      {" %3d    ", 7, "   7    "},
  };
  for (const IntCase &c : cases)
    EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected)) << c.pattern;
  // Plain int and double arguments choose the matching overload.
  EXPECT_EQ(Format("%3d", 5), "  5");
  EXPECT_EQ(Format("%6.2f", 2.5), "  2,50");
}

TEST_F(NumberTextTest, InvalidPatternsRaise) {
  const char *floatPatterns[] = {"", "no conversion", "%", "%22.", "%22.3", "%d", "%s", "%x", "%3.2f %3.2f"};
  for (const char *pattern : floatPatterns)
    EXPECT_THROW(Format(QString::fromUtf8(pattern), 1.0L), EConvertError) << pattern;
  const char *intPatterns[] = {"%f", "%g", "%3.2d", "%n", "%d%d", "plain"};
  for (const char *pattern : intPatterns)
    EXPECT_THROW(Format(QString::fromUtf8(pattern), int64_t(1)), EConvertError) << pattern;
  try {
    Format("%q", 1.0L);
    FAIL() << "no exception";
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message(), "Format '%q' invalid or incompatible with argument");
  }
}

TEST_F(NumberTextTest, FloatToStrAndIntToStr) {
  EXPECT_EQ(FloatToStr(16), "16");
  EXPECT_EQ(FloatToStr(16.5L), "16,5");
  EXPECT_EQ(FloatToStr(0.1L), "0,1");
  EXPECT_EQ(FloatToStr(1.0L / 3), "0,333333333333333");
  EXPECT_EQ(FloatToStr(1e15L), "1E15");
  EXPECT_EQ(FloatToStr(123456789012345.0L), "123456789012345");
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
}

// The loan report of capital 10000, 5 % a year, one year, as the report's
// formulas compute it.
TEST_F(NumberTextTest, LoanReportExample) {
  const Extended P = 10000, A = 5;
  const int n = 12;
  const Extended i = A / (static_cast<Extended>(12) * 100);
  const Extended a = (1 - std::pow(1 + i, static_cast<Extended>(-n))) / i;
  const Extended s = (std::pow(1 + i, static_cast<Extended>(n)) - 1) / i;
  const Extended q = P / a;
  EXPECT_EQ(FloatToStrF(q, ffNumber, 10, 2), "856,07");
  EXPECT_EQ(Format("%15.2n", P).trimmed(), "10.000,00");
  EXPECT_EQ(Format("%2.2n", A) + " %", "5,00 %");
  Extended O = P, T = 0;
  QStringList lines;
  for (int k = 1; k <= n; ++k) {
    const Extended m = std::pow(1 + i, static_cast<Extended>(k - 1)) * (P / s);
    const Extended r = q - m;
    O -= m;
    T += r;
    lines << Format(" %3d", k) + Format("    %15.2n", m) + Format("    %14.2n", r) +
                 Format("      %15.2n", O);
  }
  EXPECT_EQ(lines[0], "   1             814,41             41,67             9.185,59");
  EXPECT_EQ(lines[1], "   2             817,80             38,27             8.367,79");
  EXPECT_EQ(lines[10], "  11             848,99              7,09               852,52");
  for (const QString &line : lines)
    EXPECT_EQ(line.size(), 62) << line.toStdString();
  EXPECT_EQ("Intereses pagados:         " + Format("%14.2n", T), "Intereses pagados:                 272,90");
  // The last outstanding capital is a residue near zero and prints unsigned.
  EXPECT_LT(std::fabs(O), 1e-9L);
  EXPECT_TRUE(lines[11].endsWith("           0,00")) << lines[11].toStdString();
}

// Where the user's locale gives the C library a comma, conversions still read
// and write the same texts.
TEST_F(NumberTextTest, IndependentOfTheCLibraryLocale) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  for (const char *name : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
      comma = true;
      break;
    }
  if (!comma) {
    std::setlocale(LC_NUMERIC, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  const QString general = FloatToStrF(1234.5L, ffGeneral, 18, 0);
  const QString fixed = Format("%22.3f", 1.0L / 3);
  const QString scientific = Format("%22.18g", 5e-5L);
  const Extended parsed = StrToFloat("1,25");
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(general, "1234,5");
  EXPECT_EQ(fixed, "                 0,333");
  EXPECT_EQ(scientific, "                5E-005");
  EXPECT_EQ(parsed, 1.25L);
}
