// The simple and compound interest windows: input rewriting and checks, the
// results and the failures, driven through their Calcular buttons.
#include "Application.h"
#include "CalculatorFixture.h"
#include "FormatSettings.h"
#include "NumericEdit.h"
#include "UnidadInteresCompuesto.h"
#include "UnidadInteresSimple.h"
#include "zov.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a QString in an assertion's failure output as quoted text.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
#include <memory>

namespace {

// Display text with its padding trimmed, so checks compare only the number as shown, such as
// "1.200,00".
QString Shown(const TZOVLabelNumber *display) { return display->Text().trimmed(); }

// Fixture with one simple and one compound interest window, so that every case checks both windows
// against the same inputs.
class InteresTest : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    // Stops SetUp if the base fixture already failed fatally, before either window is built.
    ASSERT_FALSE(HasFatalFailure());
    Simple = std::make_unique<TInteresSimple>();
    Compuesto = std::make_unique<TInteresCompuesto>();
  }
  // Writes the same capital, rate and period count into both windows. The text is set raw, so any
  // rewriting of points or spaces is left to the Calcular handler.
  void Fill(const QString &ci, const QString &ip, const QString &np) {
    Simple->CI->SetText(ci);
    Simple->IP->SetText(ip);
    Simple->NP->SetText(np);
    Compuesto->CI->SetText(ci);
    Compuesto->IP->SetText(ip);
    Compuesto->NP->SetText(np);
  }
  // Calls each window's handler directly with its own button as sender. No event loop and no
  // visible window are needed, and any message lands in Messages.
  void CalculateBoth() {
    Simple->BotonCalcularClick(Simple->BotonCalcular);
    Compuesto->BotonCalcularClick(Compuesto->BotonCalcular);
  }

  std::unique_ptr<TInteresSimple> Simple;
  std::unique_ptr<TInteresCompuesto> Compuesto;
};

TEST_F(InteresTest, StartWithZeroInputsAndEmptyResults) {
  for (TNumericEdit *edit : {Simple->CI, Simple->IP, Simple->NP, Compuesto->CI, Compuesto->IP, Compuesto->NP})
    EXPECT_EQ(edit->Text(), "0");
  EXPECT_EQ(Simple->NP->ValueType(), vtInteger);
  EXPECT_EQ(Simple->CI->ValueType(), vtFloat);
  for (TZOVLabelNumber *display : {Simple->CF, Simple->I, Compuesto->CF}) {
    EXPECT_EQ(Shown(display), "0,00");
    EXPECT_EQ(display->NumDigits(), 18);
  }
  EXPECT_EQ(Simple->windowTitle(), "Interés Simple");
  EXPECT_EQ(Compuesto->windowTitle(), "Interés Compuesto");
}

// One row per input: the three inputs as typed, then the three displays expected after Calcular.
struct ResultCase {
  QString ci, ip, np;
  QString simpleFinal, simpleInterest, compoundFinal;
};

class InteresResults : public InteresTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(InteresResults, ShowFinalCapitalAndInterest) {
  const ResultCase &c = GetParam();
  Fill(c.ci, c.ip, c.np);
  CalculateBoth();
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Shown(Simple->CF), c.simpleFinal);
  EXPECT_EQ(Shown(Simple->I), c.simpleInterest);
  EXPECT_EQ(Shown(Compuesto->CF), c.compoundFinal);
}

// Worked numbers: 1000 at 5% over 4 periods gives 1000·(1+0,05·4) = 1.200 simple and 1000·1,05^4 ≈
// 1.215,51 compound. With 2,5 periods the simple side gives 1000·(1+0,05·2,5) = 1.125, while the
// compound side uses 2 periods: 1000·1,05² = 1.102,50. In the last row "1.000" reads as 1, and
// 100% over one period doubles it to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, InteresResults,
    ::testing::Values(ResultCase{"1000", "5", "4", "1.200,00", "200,00", "1.215,51"},
                      // a point typed as the decimal mark counts as the comma
                      ResultCase{"1000", "1.5", "4", "1.060,00", "60,00", "1.061,36"},
                      ResultCase{"1000", "1,5", "4", "1.060,00", "60,00", "1.061,36"},
                      // simple interest takes fractional periods whole, compound truncates
                      ResultCase{"1000", "5", "2,5", "1.125,00", "125,00", "1.102,50"},
                      ResultCase{"1000", "5", "-2,5", "875,00", "-125,00", "907,03"},
                      ResultCase{"-1000", "5", "4", "-1.200,00", "-200,00", "-1.215,51"},
                      ResultCase{" 2000 ", "-10", "3", "1.400,00", "-600,00", "1.458,00"},
                      // 1.000 becomes 1,000: one
                      ResultCase{"1.000", "100", "1", "2,00", "1,00", "2,00"}));

// The rewrite is checked even where the number stays unreadable: "x.1" still becomes "x,1". This
// shows the points are replaced before the text is checked.
TEST_F(InteresTest, PointsBecomeCommasInEveryInputBeforeAnyCheck) {
  Fill("1.5", "2.5", "x.1");
  CalculateBoth();
  for (TNumericEdit *edit : {Simple->CI, Compuesto->CI})
    EXPECT_EQ(edit->Text(), "1,5");
  for (TNumericEdit *edit : {Simple->IP, Compuesto->IP})
    EXPECT_EQ(edit->Text(), "2,5");
  for (TNumericEdit *edit : {Simple->NP, Compuesto->NP})
    EXPECT_EQ(edit->Text(), "x,1");
}

// Before each bad input, a good calculation is run. The test then shows that each window gives the
// message once and that the earlier results stay.
TEST_F(InteresTest, UnreadableInputShowsTheMessageAndKeepsTheResults) {
  const QString expected =
      QStringLiteral("Error en el formato de números.\r\n\rCompruebe que se ha escrito correctamente, "
                     "escriba unicamente caracteres numéricos más el caracter punto decimal si es "
                     "necesario, generalmente suele ser el caracter <coma>.");
  // Pins the message's length, including its "\r\n\r" run, so that any edit of the literal fails
  // here first.
  ASSERT_EQ(expected.size(), 206);
  struct Case {
    QString ci, ip, np;
  };
  // The bad forms are an empty field, letters, a doubled or trailing comma, and a lone sign. There
  // is also "1.000.000", whose two points become two commas.
  const Case cases[] = {
      {"", "5", "4"},        {"1000", "", "4"},       {"1000", "5", ""},       {"abc", "5", "4"},
      {"1000", "5x", "4"},   {"1000", "5", "cuatro"}, {"1.000.000", "5", "4"}, {"1,,5", "5", "4"},
      {"1000", "5", "4,0,"}, {"1000", "-", "4"},
  };
  for (const Case &c : cases) {
    Fill("1000", "5", "4");
    CalculateBoth();
    // Clears the list after the good calculation, so only the two messages of the bad one are
    // counted.
    Messages.clear();
    Fill(c.ci, c.ip, c.np);
    CalculateBoth();
    // Label naming the inputs in the output of each failing assertion.
    const std::string label = (c.ci + "|" + c.ip + "|" + c.np).toStdString();
    ASSERT_EQ(Messages.size(), 2) << label;
    EXPECT_EQ(Messages[0], expected) << label;
    EXPECT_EQ(Messages[1], expected) << label;
    EXPECT_EQ(Shown(Simple->CF), "1.200,00") << label;
    EXPECT_EQ(Shown(Simple->I), "200,00") << label;
    EXPECT_EQ(Shown(Compuesto->CF), "1.215,51") << label;
  }
}

// A zero in any of the three inputs makes Calcular return without a message and without touching
// the displays. The zeros cover sign, spacing, point and exponent forms.
TEST_F(InteresTest, AZeroInputEndsSilently) {
  const QString zeros[] = {"0", "0,0", "0.0", "-0", " 0 ", "0e5"};
  for (int position = 0; position < 3; ++position)
    for (const QString &zero : zeros) {
      Fill("1000", "5", "4");
      CalculateBoth();
      // Puts the zero at one position and other non-zero values (3000, 10, 2) elsewhere. Those
      // values would give different results, so any change in the displays would show that the
      // zero was not caught.
      Fill(position == 0 ? zero : "3000", position == 1 ? zero : "10", position == 2 ? zero : "2");
      CalculateBoth();
      const std::string label = std::to_string(position) + " " + zero.toStdString();
      EXPECT_TRUE(Messages.isEmpty()) << label;
      EXPECT_EQ(Shown(Simple->CF), "1.200,00") << label;
      EXPECT_EQ(Shown(Simple->I), "200,00") << label;
      EXPECT_EQ(Shown(Compuesto->CF), "1.215,51") << label;
    }
}

// Only the compound window is used here. Raising 1,05 to the millionth power overflows, and the
// display shows "ERROR" without a message or an error box.
TEST_F(InteresTest, CompoundPowerThatOverflowsShowsErrorAndALaterGoodOneShowsItsResult) {
  Fill("1000", "5", "1000000");
  Compuesto->BotonCalcularClick(Compuesto->BotonCalcular);
  EXPECT_EQ(Shown(Compuesto->CF), "ERROR");
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(ErrorBoxes.isEmpty());

  // the same base to the power 1 gives back the kept value
  Compuesto->NP->SetText("1");
  Compuesto->BotonCalcularClick(Compuesto->BotonCalcular);
  EXPECT_EQ(Shown(Compuesto->CF), "1.050,00");

  // An overflow followed by a good count shows the display recovers: 1000·1,05² = 1.102,50.
  Compuesto->NP->SetText("1000000");
  Compuesto->BotonCalcularClick(Compuesto->BotonCalcular);
  Compuesto->NP->SetText("2");
  Compuesto->BotonCalcularClick(Compuesto->BotonCalcular);
  EXPECT_EQ(Shown(Compuesto->CF), "1.102,50");
}

// Here both windows are shown and clicked through QTest. A fault then goes through the button's
// event path to the error box, rather than escaping into the test.
TEST_F(InteresTest, ArithmeticFaultsReachTheErrorBoxThroughTheButton) {
  Fill("1000", "5", "4");
  CalculateBoth();
  Simple->show();
  Compuesto->show();

  // the final capital fits, the interest's product C x N does not
  Simple->CI->SetText("1e3000");
  Simple->IP->SetText("1e-2998");
  // 1e3000 times 1e2000 is 1e5000, while the tiny rate keeps the final capital finite.
  Simple->NP->SetText("1e2000");
  QTest::mouseClick(Simple->BotonCalcular, Qt::LeftButton);
  ASSERT_EQ(ErrorBoxes.size(), 1);
  // The final capital changed while the interest display kept 200,00, so the fault came after the
  // final capital was shown.
  EXPECT_NE(Shown(Simple->CF), "1.200,00");
  EXPECT_EQ(Shown(Simple->I), "200,00");

  // a period count beyond 64 bits cannot be truncated
  Compuesto->NP->SetText("1e20");
  QTest::mouseClick(Compuesto->BotonCalcular, Qt::LeftButton);
  // The second box comes from the compound window. Messages stays empty, since every input was
  // readable.
  ASSERT_EQ(ErrorBoxes.size(), 2);
  EXPECT_TRUE(Messages.isEmpty());
}

} // namespace
