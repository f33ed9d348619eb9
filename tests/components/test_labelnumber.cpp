/*
 * Tests TZOVLabelNumber, a numeric display, through its public calls: FormatearValor under the
 * decimal and thousands marks of FormatSettings(), typed entry with AnadirDigito and PuntoDecimal,
 * width limits, and how Borrar, AsignarValor and SetValor end or continue an entry. It also covers
 * TextoAValor parsing and values or conversions that must throw without changing the display. Each
 * test builds displays through the fixture's Make, which loads them as they are loaded in use.
 * Shown compares their text without padding.
 */
#include "FormatSettings.h"
#include "zov.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class LabelNumber : public ::testing::Test {
protected:
  // Several tests change the shared settings, so resetting them in both SetUp and TearDown makes
  // every test start and end with ',' for decimals and '.' for thousands, which all expected
  // strings assume.
  void SetUp() override {
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
  }
  void TearDown() override {
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
  }
  // A loaded display with the given cells, as the windows make them.
  TZOVLabelNumber &Make(int cells = 20, bool general = true, int decimales = 3, bool miles = false) {
    // Loaded runs before the setters because, as ConstructorAndLoaded expects, Loaded changes a
    // cell count set before it (5 became 10).
    auto d = std::make_unique<TZOVLabelNumber>(&parent);
    d->Loaded();
    d->SetNumDigits(cells);
    d->SetFormatoGeneral(general);
    d->SetDecimales(decimales);
    d->SetSeparadorMiles(miles);
    // The returned reference stays valid after later push_back calls: only the unique_ptr moves,
    // not the display it owns.
    displays.push_back(std::move(d));
    return *displays.back();
  }
  // A shown display pads its text with spaces up to the cell count (10 cells give nine spaces then
  // "0"), so comparisons trim them.
  static QString Shown(const TZOVLabelNumber &d) { return d.Text().trimmed(); }

  // Declared before displays, so it is destroyed after every display made with it as parent.
  QWidget parent;
  std::vector<std::unique_ptr<TZOVLabelNumber>> displays;
};

} // namespace

TEST_F(LabelNumber, ConstructorAndLoaded) {
  TZOVLabelNumber d(&parent);
  // Before Loaded the display holds the constructor's sample text and 8 cells.
  EXPECT_EQ(d.Text(), QString("9AF+-:.,"));
  EXPECT_EQ(d.NumDigits(), 8);
  EXPECT_EQ(d.Decimales(), 3);
  EXPECT_TRUE(d.FormatoGeneral());
  EXPECT_FALSE(d.SeparadorMiles());
  EXPECT_FALSE(d.PopupMenu());
  EXPECT_EQ(d.ConversionAngular(), acDEG);
  EXPECT_EQ(d.Valor(), 0);
  EXPECT_FALSE(d.EntradaActiva());
  EXPECT_FALSE(d.DecimalActivo());
  EXPECT_EQ(d.PosicionDecimal(), 1);
  d.SetNumDigits(5);
  d.SetAlignment(taCenter);
  d.Loaded();
  // Loaded turned the 5 cells into 10, replaced taCenter with right alignment and wrote the padded
  // text of 0.
  EXPECT_EQ(d.NumDigits(), 10);
  EXPECT_EQ(d.Alignment(), taRightJustify);
  EXPECT_EQ(d.Text(), QString(9, ' ') + "0");
}

// Each case gets a fresh display, so no format leaks between cases; for example 1234.6 with 0
// fixed decimals rounds to "1235", and 1e20 shows "1E20" in general format but "1E020" in fixed.
TEST_F(LabelNumber, FormatearValorExamples) {
  struct Case {
    Extended v;
    int cells;
    bool general;
    int decimales;
    bool miles;
    QString expected;
  } cases[] = {
      {0, 20, true, 3, false, "0"},
      {0, 20, false, 3, false, "0,000"},
      {0, 20, false, 2, true, "0,00"},
      {-0.0L, 20, true, 3, false, "0"},
      {-0.0L, 20, false, 2, false, "0,00"},
      {1234.5L, 20, true, 3, false, "1234,5"},
      {1234.5L, 20, false, 3, false, "1234,500"},
      {1234.5L, 20, false, 2, true, "1.234,50"},
      {-2.5L, 20, true, 3, false, "-2,5"},
      {1.0L / 3, 20, true, 3, false, "0," + QString(18, '3')},
      {1e20L, 20, true, 3, false, "1E20"},
      {1e-5L, 20, true, 3, false, "1E-5"},
      {1.5e6L, 20, false, 2, true, "1.500.000,00"},
      {1234.6L, 20, false, 0, false, "1235"},
      {1e20L, 20, false, 3, false, "1E020"},
      // 10 cells give 10 significant digits: places beyond them print as 0
      {123456789.123L, 10, false, 3, false, "123456789,100"},
      {1.0L / 3, 10, true, 3, false, "0," + QString(10, '3')},
      // 23 characters with 20 cells are cut to 20; 15 with 10 cells stay
      {1.0L / 3000, 20, true, 3, false, "0,000" + QString(15, '3')},
      {1.0L / 3000, 10, true, 3, false, "0,000" + QString(10, '3')},
      {-1.0L / 3000, 20, true, 3, false, "-0,000" + QString(14, '3')},
  };
  for (const Case &c : cases) {
    TZOVLabelNumber &d = Make(c.cells, c.general, c.decimales, c.miles);
    EXPECT_EQ(d.FormatearValor(c.v), c.expected) << (double)c.v << " cells " << c.cells;
  }
}

TEST_F(LabelNumber, ThousandsSeparatorFollowsSettings) {
  // Swapped marks before Make: 1234.5 with 2 fixed decimals and grouping becomes "1,234.50".
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ',';
  TZOVLabelNumber &d = Make(20, false, 2, true);
  EXPECT_EQ(d.FormatearValor(1234.5L), "1,234.50");
}

TEST_F(LabelNumber, GeneralEntryWithDecimals) {
  TZOVLabelNumber &d = Make();
  struct Step {
    int digit; // -1: decimal point
    QString text;
    Extended valor;
  } steps[] = {
      {1, "1", 1},       {2, "12", 12},        {3, "123", 123},
      {-1, "123,", 123}, {5, "123,5", 123.5L}, {0, "123,50", 123.5L},
  };
  // A 0 typed after "123,5" appears in the text while Valor stays 123.5.
  for (const Step &s : steps) {
    if (s.digit < 0)
      d.PuntoDecimal();
    else
      d.AnadirDigito(s.digit);
    EXPECT_EQ(Shown(d), s.text);
    EXPECT_EQ(d.Valor(), s.valor) << s.text.toStdString();
    EXPECT_TRUE(d.EntradaActiva());
  }
  EXPECT_TRUE(d.DecimalActivo());
  // A second point in the same entry does nothing.
  d.PuntoDecimal();
  EXPECT_EQ(Shown(d), "123,50");
}

TEST_F(LabelNumber, FixedEntryWithDecimals) {
  TZOVLabelNumber &d = Make(20, false, 3);
  // In fixed format a point typed at idle shows 0 with all 3 decimals; each digit then fills the
  // next place and PosicionDecimal, starting at 1, rises by one.
  d.PuntoDecimal();
  EXPECT_EQ(Shown(d), "0,000");
  struct Step {
    int digit;
    QString text;
    Extended valor;
    int posicion;
  } steps[] = {
      {5, "0,500", 0.5L, 2}, {2, "0,520", 0.52L, 3}, {7, "0,527", 0.527L, 4}, {9, "0,527", 0.527L, 5}};
  // The fourth digit, 9, lies past the 3 decimals: text and value stay at 0,527 while the position
  // still rises to 5.
  for (const Step &s : steps) {
    d.AnadirDigito(s.digit);
    EXPECT_EQ(Shown(d), s.text);
    // Compared with a tolerance, since 0.52 and 0.527 are not exact in binary.
    EXPECT_NEAR((double)d.Valor(), (double)s.valor, 1e-7) << s.text.toStdString();
    EXPECT_EQ(d.PosicionDecimal(), s.posicion);
  }
}

TEST_F(LabelNumber, NumberFormatEntryGroupsDigits) {
  TZOVLabelNumber &d = Make(20, false, 2, true);
  // With grouping on, the text regroups after each digit and keeps the 2 fixed decimals.
  for (int digit : {1, 2, 3, 4, 5})
    d.AnadirDigito(digit);
  EXPECT_EQ(Shown(d), "12.345,00");
  d.PuntoDecimal();
  // The first digit after the point fills the first decimal place, giving 12.345,70.
  d.AnadirDigito(7);
  EXPECT_EQ(Shown(d), "12.345,70");
}

TEST_F(LabelNumber, ZeroDigitAtIdleStartsEntry) {
  TZOVLabelNumber &d = Make();
  // The next digit replaces this zero instead of giving "07".
  d.AnadirDigito(0);
  EXPECT_EQ(Shown(d), "0");
  EXPECT_TRUE(d.EntradaActiva());
  d.AnadirDigito(7);
  EXPECT_EQ(Shown(d), "7");
  EXPECT_EQ(d.Valor(), 7);
}

TEST_F(LabelNumber, WidthLimits) {
  struct Case {
    int cells;
    bool general;
    int accepted; // digits accepted of a long run of 1s
    QString text;
  } cases[] = {
      {10, true, 8, "11111111"},
      {20, true, 18, QString(18, '1')},
      {10, false, 5, "11111,000"}, // fixed, 3 decimals: refused at 9 characters
      {4, true, 2, "11"},
  };
  for (const Case &c : cases) {
    TZOVLabelNumber &d = Make(c.cells, c.general);
    // 25 digits exceed every limit. In general format 10 cells take 8 digits, 20 take 18 and 4
    // take 2. Fixed format with 3 decimals at 10 cells stops at five integer digits.
    for (int i = 0; i < 25; ++i)
      d.AnadirDigito(1);
    EXPECT_EQ(Shown(d), c.text) << c.cells;
  }
  // The decimal separator counts as one character.
  TZOVLabelNumber &d = Make(10, true);
  for (int digit : {1, 2, 3})
    d.AnadirDigito(digit);
  d.PuntoDecimal();
  for (int i = 0; i < 10; ++i)
    d.AnadirDigito(4);
  // 3 digits, the comma and 4 decimals make 8 characters, the same limit as 8 digits at 10 cells.
  EXPECT_EQ(Shown(d), "123,4444");
}

TEST_F(LabelNumber, NegativeValueAllowsOneMoreCharacter) {
  TZOVLabelNumber &d = Make(10, true);
  d.AnadirDigito(1);
  d.SetValor(-1); // a caller writing Valor in the middle of an entry
  // The entry continues from -1, taking seven zeros: 9 characters, one more than a positive entry
  // reaches at 10 cells.
  for (int i = 0; i < 20; ++i)
    d.AnadirDigito(0);
  // "-1" then digits until the text holds 9 characters.
  EXPECT_EQ(Shown(d), "-10000000");
}

TEST_F(LabelNumber, BorrarAndAsignarValorOverError) {
  TZOVLabelNumber &d = Make();
  d.AsignarValor(5);
  d.SetText(SError);
  // The value is still 5, so the error text stays; only Borrar replaces it.
  d.AsignarValor(5);
  EXPECT_EQ(Shown(d), "ERROR");
  d.Borrar();
  EXPECT_EQ(Shown(d), "0");
  EXPECT_EQ(d.Valor(), 0);
  EXPECT_FALSE(d.EntradaActiva());

  // Borrar over a typed "0," forms the text of 0 again.
  d.PuntoDecimal();
  // In general format a point typed at idle shows "0,".
  EXPECT_EQ(Shown(d), "0,");
  d.Borrar();
  EXPECT_EQ(Shown(d), "0");
  EXPECT_FALSE(d.DecimalActivo());
}

TEST_F(LabelNumber, AsignarValorEndsEntry) {
  TZOVLabelNumber &d = Make();
  d.AnadirDigito(1);
  d.PuntoDecimal();
  d.AnadirDigito(5);
  d.AnadirDigito(0);
  d.AsignarValor(1.5L); // equal value: the typed text stays, the entry ends
  EXPECT_EQ(Shown(d), "1,50");
  EXPECT_FALSE(d.EntradaActiva());
  // A different value rewrites the text in the display's format.
  d.AsignarValor(42);
  EXPECT_EQ(Shown(d), "42");
  // A digit after AsignarValor starts a new entry that replaces "42".
  d.AnadirDigito(3);
  EXPECT_EQ(Shown(d), "3");
  EXPECT_EQ(d.Valor(), 3);
}

TEST_F(LabelNumber, SetValorNegativeZeroOnZeroChangesNothing) {
  TZOVLabelNumber &d = Make();
  d.SetText("dato");
  const QString before = d.Text();
  // -0 equals the stored 0, so neither the text nor the sign of Valor changes.
  d.SetValor(-0.0L);
  EXPECT_EQ(d.Text(), before);
  EXPECT_FALSE(std::signbit(d.Valor()));
  d.SetValor(0.25L);
  EXPECT_EQ(Shown(d), "0,25");
}

TEST_F(LabelNumber, FormatPropertiesDoNotReformText) {
  TZOVLabelNumber &d = Make();
  d.AsignarValor(2.5L);
  // None of these setters rewrites the shown "2,5"; only the next AsignarValor applies 5 fixed
  // decimals, and grouping adds nothing below 1000.
  d.SetDecimales(5);
  d.SetFormatoGeneral(false);
  d.SetSeparadorMiles(true);
  d.SetConversionAngular(acGRAD);
  EXPECT_EQ(Shown(d), "2,5");
  d.AsignarValor(3);
  EXPECT_EQ(Shown(d), "3,00000");
}

TEST_F(LabelNumber, TextoAValor) {
  TZOVLabelNumber &d = Make();
  struct Case {
    QString s;
    Extended v;
  } cases[] = {{"", 0}, {",5", 0.5L}, {"  12,25 ", 12.25L}, {"-1.234,5", 1234.5L}, {"1E5", 15}, {"abc", 0}};
  // Expected readings: spaces around the number are ignored, "-1.234,5" gives a positive 1234.5,
  // "1E5" gives 15 and "abc" gives 0, while a second decimal separator throws EConvertError.
  for (const Case &c : cases)
    EXPECT_EQ(d.TextoAValor(c.s), c.v) << c.s.toStdString();
  EXPECT_THROW(d.TextoAValor("1,2,3"), EConvertError);
}

TEST_F(LabelNumber, ConversionFailureLeavesDigitUntaken) {
  TZOVLabelNumber &d = Make();
  d.AnadirDigito(4);
  d.PuntoDecimal();
  // With '.' as the separator, the typed "4," can no longer be converted when the next digit
  // arrives.
  FormatSettings().DecimalSeparator = '.';
  const QString text = d.Text();
  EXPECT_THROW(d.AnadirDigito(5), EConvertError);
  // The throw leaves the text, value, entry flags and decimal position as they were.
  EXPECT_EQ(d.Text(), text);
  EXPECT_EQ(d.Valor(), 4);
  EXPECT_TRUE(d.EntradaActiva());
  EXPECT_TRUE(d.DecimalActivo());
  EXPECT_EQ(d.PosicionDecimal(), 1);
}

TEST_F(LabelNumber, HiddenDisplayKeepsTextAsWritten) {
  TZOVLabelNumber &d = Make();
  d.hide();
  // While hidden, AsignarValor stores the bare "7"; Paint after show pads it to 20 cells.
  d.AsignarValor(7);
  EXPECT_EQ(d.Text(), QString("7"));
  d.show();
  d.Paint();
  EXPECT_EQ(d.Text(), QString(19, ' ') + "7");
}

TEST_F(LabelNumber, NonFiniteValuesAreRefused) {
  TZOVLabelNumber &d = Make();
  d.AsignarValor(3);
  const QString text = d.Text();
  const Extended bad[] = {std::numeric_limits<Extended>::quiet_NaN(),
                          std::numeric_limits<Extended>::infinity(),
                          -std::numeric_limits<Extended>::infinity()};
  // NaN and both infinities are each refused by both setters with EMathError, and the value 3 and
  // its text are kept.
  for (Extended v : bad) {
    EXPECT_THROW(d.SetValor(v), EMathError);
    EXPECT_THROW(d.AsignarValor(v), EMathError);
    EXPECT_EQ(d.Valor(), 3);
    EXPECT_EQ(d.Text(), text);
  }
}
