/*
 * Tests for converting text to numbers, with decimal and thousands separators read from the shared
 * FormatSettings. StrToFloatTest saves those settings, sets ',' as decimal and '.' as thousands,
 * and restores them after each test. ExpectConverts and ExpectRefused run each text through both
 * TryStrToFloat and StrToFloat and check that they agree, including the exact EConvertError
 * message and an untouched output on refusal. Other tests cover StrToInt, the separators
 * FormatSettingsFromLocale gives per locale name, and which of LC_ALL, LC_NUMERIC and LANG
 * LoadFormatSettingsFromLocale uses.
 */
#include "FormatSettings.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

class StrToFloatTest : public ::testing::Test {
protected:
  void SetUp() override {
    // FormatSettings() can be assigned to, so it gives the shared settings. Copying them here and
    // assigning them back in TearDown keeps one test's separators from reaching the next.
    FSaved = FormatSettings();
    SetSeparators(',', '.');
  }
  void TearDown() override { FormatSettings() = FSaved; }
  static void SetSeparators(char decimal, char thousands) {
    FormatSettings().DecimalSeparator = QLatin1Char(decimal);
    FormatSettings().ThousandSeparator = QLatin1Char(thousands);
  }

private:
  TFormatSettings FSaved;
};

struct FloatTextCase {
  const char *text;
  Extended expected;
};

void ExpectConverts(const FloatTextCase *begin, const FloatTextCase *end) {
  for (const FloatTextCase *c = begin; c != end; ++c) {
    const QString text = QString::fromUtf8(c->text);
    // No case expects -1, so a TryStrToFloat that returns true without writing its output is
    // caught.
    Extended tried = -1;
    EXPECT_TRUE(TryStrToFloat(text, tried)) << c->text;
    EXPECT_EQ(tried, c->expected) << c->text;
    // The try block records the text and message of an unexpected exception without stopping the
    // loop.
    try {
      EXPECT_EQ(StrToFloat(text), c->expected) << c->text;
    } catch (const Exception &e) {
      ADD_FAILURE() << c->text << ": " << e.what();
    }
  }
}

void ExpectRefused(const char *const *begin, const char *const *end) {
  for (const char *const *c = begin; c != end; ++c) {
    const QString text = QString::fromUtf8(*c);
    // The value 42 is a sentinel, because a refused text must leave the output as it was.
    Extended tried = 42;
    EXPECT_FALSE(TryStrToFloat(text, tried)) << *c;
    EXPECT_EQ(tried, 42) << "left unchanged: " << *c;
    try {
      StrToFloat(text);
      // Reaching this line means nothing was thrown. Any exception other than EConvertError leaves
      // the helper and fails the test.
      ADD_FAILURE() << "no failure for '" << *c << "'";
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(text)) << *c;
    }
  }
}

} // namespace

TEST_F(StrToFloatTest, AcceptedTexts) {
  // With ',' as the decimal separator, "1,5E+2" reads as 1.5 × 10^2 = 150. ",5" and "5," accept an
  // empty side. Outer blanks, including tab and CR LF, are trimmed.
  const FloatTextCase cases[] = {
      {"0", 0},
      {"16", 16},
      {"1,5", 1.5L},
      {" 1,5 ", 1.5L},
      {"\t7\r\n", 7},
      {"-2,5", -2.5L},
      {"+3", 3},
      {",5", 0.5L},
      {"5,", 5},
      {"0001", 1},
      {"1E3", 1000},
      {"1e-3", 0.001L},
      {"1,5E+2", 150},
      {"-0,25e1", -2.5L},
      {"-0", 0},
      // Correctly rounded to the extended type, not to a double.
      {"0,1", 0.1L},
      {"12345678901234567890", 12345678901234567890.0L},
      {"1,18973149535723176502e4932", LDBL_MAX},
      {"1e-4940", 1e-4940L},
      // Underflow gives the rounded value or 0.
      {"1e-5000", 0},
      {"-1e-99999999999999999999", 0},
      {"0e999999", 0},
  };
  ExpectConverts(std::begin(cases), std::end(cases));
  // 0.1 has no exact binary form, so the value rounded straight to Extended is expected to differ
  // from a double's 0.1 widened.
  EXPECT_NE(StrToFloat("0,1"), static_cast<Extended>(0.1));
  // -0 compares equal to 0 above, so its sign is checked on its own.
  EXPECT_TRUE(std::signbit(StrToFloat("-0")));
}

TEST_F(StrToFloatTest, RefusedTexts) {
  // With '.' as thousands, "1.5", "1.000,5" and "1 000" are refused, since no group separator is
  // accepted. Infinity and nan words, hex, percent, underscores and out-of-range exponents are
  // refused too.
  const char *const cases[] = {
      "",
      "   ",
      "1.5",
      "1,2,3",
      "1.000,5",
      "abc",
      "1e",
      "1e+",
      "E5",
      "e",
      "inf",
      "-inf",
      "nan",
      "INF",
      "-",
      "+",
      ",",
      "-,",
      "--1",
      "+-1",
      "1 000",
      "1,5 x",
      "1,5e 3",
      "1e5,5",
      "0x10",
      "1_0",
      "5%",
      // Beyond the extended range.
      "1e4933",
      "-1e5000",
      "1,2e99999999999999999999",
      // Only ASCII digits count.
      "\u0661",
      "\uFF11",
  };
  ExpectRefused(std::begin(cases), std::end(cases));
}

TEST_F(StrToFloatTest, ReadsTheRegionalDecimalSeparator) {
  // With the separators swapped, "1,5" and "1,000.5" become texts with a thousands separator and
  // are refused.
  SetSeparators('.', ',');
  const FloatTextCase accepted[] = {{"1.5", 1.5L}, {"-0.25", -0.25L}, {"7", 7}};
  ExpectConverts(std::begin(accepted), std::end(accepted));
  const char *const refused[] = {"1,5", "1,000.5", "1.5.0"};
  ExpectRefused(std::begin(refused), std::end(refused));
}

// A double written with 15 digits reads back as the same double.
TEST_F(StrToFloatTest, RoundTripOfFifteenDigitDoubles) {
  const double values[] = {16, 16.5, 0.1, 7.3, 21, -3.75, 1e-5, 123456789012345.0, 0.000123456789012345};
  for (const char separator : {',', '.'}) {
    SetSeparators(separator, separator == ',' ? '.' : ',');
    for (const double v : values) {
      // FloatToStr writes with the separator set just above, so each value is read back under both
      // conventions.
      const QString text = FloatToStr(v);
      EXPECT_EQ(static_cast<double>(StrToFloat(text)), v) << text.toStdString();
    }
  }
}

TEST(StrToInt, Conversions) {
  struct IntCase {
    const char *text;
    std::optional<int> expected;
  };
  // The limits are those of a 32-bit int: 2147483647 and -2147483648 pass, and one beyond either
  // fails. Outer blanks and '+' are allowed, while inner blanks, decimals, exponents, "0x" and '$'
  // are refused.
  const IntCase cases[] = {
      {"0", 0},
      {"42", 42},
      {" -17 ", -17},
      {"+5", 5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"2,5", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"abc", std::nullopt},
      {"0x1F", std::nullopt},
      {"$1F", std::nullopt},
      {"- 1", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const IntCase &c : cases) {
    const QString text = QString::fromUtf8(c.text);
    int tried = 99;
    EXPECT_EQ(TryStrToInt(text, tried), c.expected.has_value()) << c.text;
    if (c.expected) {
      EXPECT_EQ(tried, *c.expected) << c.text;
      EXPECT_EQ(StrToInt(text), *c.expected) << c.text;
      continue;
    }
    EXPECT_EQ(tried, 99) << "left unchanged: " << c.text;
    try {
      StrToInt(text);
      ADD_FAILURE() << "no failure for '" << c.text << "'";
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text)) << c.text;
    }
  }
}

TEST(FormatSettingsFromLocale, SeparatorsOfLocaleNames) {
  struct LocaleCase {
    const char *name;
    char16_t decimal;
    char16_t thousands;
  };
  // An empty name, C, POSIX, their UTF-8 forms and an unknown locale all give ',' and '.'. For
  // es_ES, a ".UTF-8" or "@euro" suffix does not change the result.
  const LocaleCase cases[] = {
      {"", ',', '.'},
      {"C", ',', '.'},
      {"POSIX", ',', '.'},
      {"C.UTF-8", ',', '.'},
      {"C.utf8", ',', '.'},
      {"es_ES.UTF-8", ',', '.'},
      {"es_ES@euro", ',', '.'},
      {"es_ES", ',', '.'},
      {"de_DE.UTF-8", ',', '.'},
      {"en_US.UTF-8", '.', ','},
      {"en_GB", '.', ','},
      {"fr_FR.UTF-8", ',', u'\u202F'},
      {"de_CH.UTF-8", '.', u'\u2019'},
      {"xx_YY.UTF-8", ',', '.'},
  };
  for (const LocaleCase &c : cases) {
    const TFormatSettings settings = FormatSettingsFromLocale(QString::fromUtf8(c.name));
    EXPECT_EQ(settings.DecimalSeparator, QChar(c.decimal)) << c.name;
    EXPECT_EQ(settings.ThousandSeparator, QChar(c.thousands)) << c.name;
  }
}

namespace {

// Sets the three locale variables for one test and restores them after it.
class LocaleEnvironment : public ::testing::Test {
protected:
  void SetUp() override {
    FSavedSettings = FormatSettings();
    for (const char *name : kNames) {
      // A null getenv result is kept as nullopt, so TearDown unsets that variable instead of
      // setting it to an empty string.
      const char *value = std::getenv(name);
      FSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (FSaved[i])
        setenv(kNames[i], FSaved[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
    FormatSettings() = FSavedSettings;
  }
  // The three names are listed from highest to lowest precedence, as the cases below expect.
  static constexpr const char *kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

private:
  std::vector<std::optional<std::string>> FSaved;
  TFormatSettings FSavedSettings;
};

} // namespace

TEST_F(LocaleEnvironment, FirstSetVariableDecides) {
  struct EnvCase {
    const char *lcAll, *lcNumeric, *lang;
    char decimal;
  };
  // An empty variable counts as unset. With LC_ALL empty, LC_NUMERIC en_US decides and gives '.',
  // and with all three empty the default ',' applies. "C" or "POSIX" in a higher variable wins
  // over en_US below it.
  const EnvCase cases[] = {
      {nullptr, nullptr, nullptr, ','},        {"", "", "", ','},
      {nullptr, nullptr, "en_US.UTF-8", '.'},  {nullptr, "en_US.UTF-8", "es_ES.UTF-8", '.'},
      {nullptr, "C", "en_US.UTF-8", ','},      {"es_ES.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ','},
      {"", "en_US.UTF-8", "es_ES.UTF-8", '.'}, {"POSIX", nullptr, "en_US.UTF-8", ','},
  };
  for (const EnvCase &c : cases) {
    const char *values[] = {c.lcAll, c.lcNumeric, c.lang};
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (values[i])
        setenv(kNames[i], values[i], 1);
      else
        unsetenv(kNames[i]);
    }
    // This call writes the shared FormatSettings, which TearDown restores.
    LoadFormatSettingsFromLocale();
    EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(c.decimal))
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}
