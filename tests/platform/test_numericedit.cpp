// The numeric edit: what typing leaves in it, its calculator's arithmetic and
// what the calculator writes back.
#include "FormatSettings.h"
#include "NumericEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class NumericEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ThousandSeparator = QLatin1Char('.');
  }
};

struct CalcCase {
  QStringList keys;
  QString shown;
};

class CalculatorKeys : public NumericEditTest, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(CalculatorKeys, ShowsWhatAPocketCalculatorShows) {
  TDropDownCalculator calculator;
  calculator.Engine().Start(0);
  for (const QString &key : GetParam().keys)
    calculator.Press(key);
  EXPECT_EQ(calculator.Engine().DisplayText(), GetParam().shown) << GetParam().keys.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorKeys,
    ::testing::Values(CalcCase{{"1", "2", "+", "3", "="}, "15"}, CalcCase{{"1", "0", "/", "4", "="}, "2,5"},
                      CalcCase{{"9", "-", "1", "2", "="}, "-3"},
                      // an operation finishes the pending one and shows its result
                      CalcCase{{"2", "*", "3", "+"}, "6"}, CalcCase{{"2", "*", "3", "+", "4", "="}, "10"},
                      // a second operation key only replaces the first
                      CalcCase{{"8", "+", "-", "3", "="}, "5"}, CalcCase{{"0", "0", "7"}, "7"},
                      CalcCase{{"1", ",", "5", ",", "2"}, "1,52"}, CalcCase{{",", "5"}, "0,5"},
                      CalcCase{{"1", "2", "<-"}, "1"}, CalcCase{{"1", "<-"}, "0"},
                      CalcCase{{"5", "+/-"}, "-5"}, CalcCase{{"5", "+/-", "+/-"}, "5"},
                      CalcCase{{"5", "/", "0", "="}, "ERROR"},
                      // after a failure only C starts again
                      CalcCase{{"5", "/", "0", "=", "7", "+", "1", "="}, "ERROR"},
                      CalcCase{{"5", "/", "0", "=", "C", "7"}, "7"},
                      CalcCase{{"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "4", "5", "6",
                                "7", "8", "9", "5"},
                               "123456789123456789"}));

TEST_F(NumericEditTest, StartsAtZeroAndTypingKeepsANumberOfItsKind) {
  struct Case {
    TValueType type;
    QString typed;
    QString left;
  };
  const Case cases[] = {
      {vtFloat, "a1.5x", "1.5"},   {vtFloat, "1,2.3", "1,23"}, {vtFloat, "-3", "-3"},    {vtFloat, "3-", "3"},
      {vtFloat, "1.000", "1.000"}, {vtInteger, "2,5", "25"},   {vtInteger, "-7e", "-7"},
  };
  for (const Case &c : cases) {
    TNumericEdit edit;
    edit.SetValueType(c.type);
    EXPECT_EQ(edit.Text(), "0");
    edit.Editor()->clear();
    QTest::keyClicks(edit.Editor(), c.typed);
    EXPECT_EQ(edit.Text(), c.left) << c.typed.toStdString();
  }
}

TEST_F(NumericEditTest, TypingIntoAnEditThatGetsTheFocusReplacesItsNumber) {
  TNumericEdit edit;
  edit.show();
  QApplication::setActiveWindow(&edit);
  edit.Editor()->setFocus(Qt::ActiveWindowFocusReason);
  QCoreApplication::processEvents();
  QTest::keyClicks(edit.Editor(), "25");
  EXPECT_EQ(edit.Text(), "25");
}

TEST_F(NumericEditTest, TheEditKeepsItsOwnFontUnderAStyleSheet) {
  qApp->setStyleSheet("QLineEdit { border: 1px solid #4080c0; }");
  QFont font;
  font.setPixelSize(13);
  font.setBold(true);
  TNumericEdit edit;
  edit.setFont(font);
  edit.show();
  QCoreApplication::processEvents();
  const QFont shown = edit.Editor()->font();
  qApp->setStyleSheet(QString());
  EXPECT_TRUE(shown.bold());
  EXPECT_EQ(shown.pixelSize(), 13);
}

TEST_F(NumericEditTest, CalculatorStartsFromTheEditAndWritesItsResultBack) {
  struct Case {
    TValueType type;
    QString before;
    QStringList keys;
    QString after;
  };
  const Case cases[] = {
      {vtFloat, "2.5", {"*", "4", "OK"}, "10"},
      {vtFloat, "2,5", {"*", "4", "OK"}, "10"},
      {vtFloat, "1", {"/", "4", "OK"}, "0,25"},
      // typing replaces the number the calculator started from
      {vtFloat, "9", {"3", "OK"}, "3"},
      {vtInteger, "7", {"/", "2", "OK"}, "3"},
      {vtInteger, "7", {"+/-", "/", "2", "OK"}, "-3"},
      {vtFloat, "abc", {"+", "1", "OK"}, "1"},
  };
  for (const Case &c : cases) {
    TNumericEdit edit;
    edit.SetValueType(c.type);
    edit.SetText(c.before);
    edit.show();
    edit.DropDown();
    ASSERT_TRUE(edit.Calculator()->isVisible());
    for (const QString &key : c.keys)
      edit.Calculator()->Press(key);
    EXPECT_EQ(edit.Text(), c.after) << c.before.toStdString() << " " << c.keys.join(' ').toStdString();
    EXPECT_FALSE(edit.Calculator()->isVisible());
  }
}

TEST_F(NumericEditTest, AFailedOrCancelledCalculationLeavesTheEdit) {
  TNumericEdit edit;
  edit.SetText("8");
  edit.show();
  edit.DropDown();
  for (const char *key : {"/", "0", "OK"})
    edit.Calculator()->Press(key);
  EXPECT_EQ(edit.Text(), "8");
  EXPECT_TRUE(edit.Calculator()->isVisible());
  EXPECT_EQ(edit.Calculator()->Engine().DisplayText(), "ERROR");

  edit.Calculator()->Press("C");
  edit.Calculator()->Press("5");
  QTest::keyClick(edit.Calculator(), Qt::Key_Escape);
  EXPECT_FALSE(edit.Calculator()->isVisible());
  EXPECT_EQ(edit.Text(), "8");
}

TEST_F(NumericEditTest, IntegerResultBeyond64BitsIsAFailureNotAWrite) {
  TNumericEdit edit;
  edit.SetValueType(vtInteger);
  edit.SetText("999999999999");
  edit.show();
  edit.DropDown();
  for (const char *key : {"*", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "OK"})
    edit.Calculator()->Press(key);
  EXPECT_EQ(edit.Text(), "999999999999");
  EXPECT_EQ(edit.Calculator()->Engine().DisplayText(), "ERROR");
}

TEST_F(NumericEditTest, KeyboardDrivesTheCalculator) {
  TNumericEdit edit;
  edit.SetText("0");
  edit.show();
  edit.Editor()->setFocus();
  QTest::keyClick(edit.Editor(), Qt::Key_F4);
  ASSERT_TRUE(edit.Calculator()->isVisible());
  QTest::keyClicks(edit.Calculator(), "12.5*2");
  QTest::keyClick(edit.Calculator(), Qt::Key_Return);
  EXPECT_EQ(edit.Text(), "25");
  EXPECT_FALSE(edit.Calculator()->isVisible());

  QTest::mouseClick(edit.CalculatorButton(), Qt::LeftButton);
  EXPECT_TRUE(edit.Calculator()->isVisible());
  EXPECT_EQ(edit.Calculator()->Engine().DisplayText(), "25");
}

} // namespace
