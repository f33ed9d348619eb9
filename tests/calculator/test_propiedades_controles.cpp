// The dialog controls' behaviours that the options dialog relies on.
#include "DialogControls.h"
#include "FormatSettings.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// OnClick runs on every SetChecked, even one that leaves the state as it was: assigning false,
// true, true gives three calls.
TEST(SkinCheckBox, EveryAssignmentAndEveryClickRunsOnClick) {
  TSkinCheckBox box;
  QList<bool> seen;
  box.OnClick = [&](QObject *sender) {
    EXPECT_EQ(sender, &box);
    seen << box.Checked();
  };
  box.SetChecked(false);
  box.SetChecked(true);
  box.SetChecked(true);
  EXPECT_EQ(seen, QList<bool>({false, true, true}));

  box.resize(100, 20);
  box.show();
  // A click at x 6 lands on the indicator. It toggles true to false and runs OnClick a fourth
  // time.
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 10));
  EXPECT_EQ(seen, QList<bool>({false, true, true, false}));
  EXPECT_FALSE(box.Checked());
}

TEST(SkinRadioGroup, OnClickRunsOnlyWhenTheIndexChanges) {
  TSkinRadioGroup group;
  group.SetItems({"General", "Fijo"});
  group.SetColumns(2);
  int clicks = 0;
  group.OnClick = [&](QObject *sender) {
    EXPECT_EQ(sender, &group);
    ++clicks;
  };
  // A new group has no item checked.
  EXPECT_EQ(group.ItemIndex(), -1);

  struct Step {
    int assign;
    int index;
    int clicks;
  };
  // Each step assigns an index, then expects the resulting index and the running total of OnClick
  // calls. Repeating an index runs nothing, and -1 unchecks both buttons and counts. 5 is out of
  // range and leaves -1 without a call, because the index is already -1. Going back to 0 counts
  // again.
  const Step steps[] = {{0, 0, 1}, {0, 0, 1}, {1, 1, 2}, {1, 1, 2}, {-1, -1, 3}, {5, -1, 3}, {0, 0, 4}};
  for (const Step &s : steps) {
    group.SetItemIndex(s.assign);
    EXPECT_EQ(group.ItemIndex(), s.index) << s.assign;
    EXPECT_EQ(clicks, s.clicks) << s.assign;
    EXPECT_EQ(group.Button(0)->isChecked(), s.index == 0) << s.assign;
    EXPECT_EQ(group.Button(1)->isChecked(), s.index == 1) << s.assign;
  }
}

TEST(SkinRadioGroup, UserClicks) {
  TSkinRadioGroup group;
  group.SetItems({"General", "Fijo"});
  group.SetColumns(2);
  group.SetItemIndex(0);
  group.resize(273, 57);
  group.show();
  int clicks = 0;
  group.OnClick = [&](QObject *) { ++clicks; };

  // The checked item stays checked and runs nothing.
  QTest::mouseClick(group.Button(0), Qt::LeftButton, {}, QPoint(6, group.Button(0)->height() / 2));
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_TRUE(group.Button(0)->isChecked());
  EXPECT_EQ(clicks, 0);

  QTest::mouseClick(group.Button(1), Qt::LeftButton, {}, QPoint(6, group.Button(1)->height() / 2));
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_FALSE(group.Button(0)->isChecked());
  EXPECT_TRUE(group.Button(1)->isChecked());
  EXPECT_EQ(clicks, 1);
  // Two columns: the items stand side by side.
  EXPECT_GT(group.Button(1)->x(), group.Button(0)->x());
  EXPECT_EQ(group.Button(1)->y(), group.Button(0)->y());
}

TEST(SkinComboBox, EveryAssignmentRunsOnChange) {
  TSkinComboBox combo;
  QList<int> seen;
  combo.OnChange = [&](QObject *sender) {
    EXPECT_EQ(sender, &combo);
    seen << combo.ItemIndex();
  };
  // SetItems alone selects nothing and runs no OnChange.
  combo.SetItems({"Sin Skin...", "Vista", "Metal"});
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(combo.Items(), QStringList({"Sin Skin...", "Vista", "Metal"}));

  // Every assignment runs OnChange, including a repeated 1. 3 and 9 are past the three items and
  // become -1, and -1 still runs it.
  for (int index : {1, 1, 0, 3, -1, 2, 9})
    combo.SetItemIndex(index);
  EXPECT_EQ(seen, QList<int>({1, 1, 0, -1, -1, 2, -1}));
  // With no entry chosen, the current text is empty.
  EXPECT_EQ(combo.currentText(), QString());
}

class SkinSpinEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    // FormatSettings is shared state. It is saved here, given the comma decimal and dot thousands
    // separator the expected texts use, and restored in TearDown.
    Saved = FormatSettings();
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ThousandSeparator = QLatin1Char('.');
  }
  void TearDown() override { FormatSettings() = Saved; }

  // These are the same settings the dialog's Decimales and IVA controls have.
  static void MakeDecimales(TSkinSpinEdit &e) {
    e.SetValueType(TSpinValueType::Integer);
    e.SetMinValue(0);
    e.SetMaxValue(9);
    e.SetMaxLength(1);
  }
  static void MakeIVA(TSkinSpinEdit &e) {
    e.SetValueType(TSpinValueType::Float);
    e.SetDecimals(1);
    e.SetMinValue(0);
    e.SetMaxValue(25);
    e.SetIncrement(0.1);
    e.SetMaxLength(4);
  }
  TFormatSettings Saved;
};

TEST_F(SkinSpinEditTest, AssignedValueIsLimitedAndShown) {
  struct Case {
    bool iva;
    double assigned;
    double value;
    const char *text;
  };
  // Whole values are rounded half to even: 2.5 gives 2 and 3.5 gives 4. The float edit keeps 16.24
  // as its value but shows one decimal, "16,2". Values beyond a limit take that limit.
  const Case cases[] = {
      {false, 3, 3, "3"},   {false, 15, 9, "9"},     {false, -2, 0, "0"},          {false, 2.5, 2, "2"},
      {false, 3.5, 4, "4"}, {false, 8.7, 9, "9"},    {true, 16, 16, "16,0"},       {true, 30, 25, "25,0"},
      {true, -1, 0, "0,0"}, {true, 7.5, 7.5, "7,5"}, {true, 16.24, 16.24, "16,2"}, {true, 25, 25, "25,0"},
  };
  for (const Case &c : cases) {
    TSkinSpinEdit edit;
    c.iva ? MakeIVA(edit) : MakeDecimales(edit);
    edit.SetValue(c.assigned);
    EXPECT_EQ(edit.Value(), c.value) << c.assigned;
    EXPECT_EQ(edit.Text(), QString::fromLatin1(c.text)) << c.assigned;
  }
}

TEST_F(SkinSpinEditTest, EqualLimitsLimitNothing) {
  TSkinSpinEdit edit;
  edit.SetValueType(TSpinValueType::Integer);
  edit.SetMinValue(0);
  edit.SetMaxValue(0);
  // With minimum and maximum both 0 no limit applies, so 1234 and -7 stand.
  edit.SetValue(1234);
  EXPECT_EQ(edit.Value(), 1234);
  edit.SetValue(-7);
  EXPECT_EQ(edit.Value(), -7);
  EXPECT_EQ(edit.Text(), "-7");
}

TEST_F(SkinSpinEditTest, TypedTextSetsTheLimitedValue) {
  struct Case {
    bool iva;
    const char *typed;
    const char *shown; // what the edit holds after typing
    double value;
  };
  // Typing is filtered as it goes. A length of one keeps only the "1" of "12", and a letter is
  // dropped. "21,75" stops at four characters, "21,7". A dot is not taken, so "2.5" leaves "25".
  // "30" stays in the text while the value is limited to 25.
  const Case cases[] = {
      {false, "7", "7", 7},      {false, "12", "1", 1},  {false, "a5", "5", 5},
      {true, "2,5", "2,5", 2.5}, {true, "30", "30", 25}, {true, "21,75", "21,7", 21.7},
      {true, "2.5", "25", 25},   {true, "19", "19", 19},
  };
  for (const Case &c : cases) {
    TSkinSpinEdit edit;
    c.iva ? MakeIVA(edit) : MakeDecimales(edit);
    edit.SetValue(0);
    edit.show();
    QLineEdit *line = edit.findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    // Selecting everything first lets the typed text replace the "0" or "0,0" that SetValue(0)
    // left.
    line->selectAll();
    QTest::keyClicks(line, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.Text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_DOUBLE_EQ(edit.Value(), c.value) << c.typed;
  }
}

TEST_F(SkinSpinEditTest, StepsStayOnTheShownDecimalsAndInRange) {
  TSkinSpinEdit edit;
  MakeIVA(edit);
  edit.SetValue(16);
  // Ten steps of 0.1 from 16 must land exactly on 17.0, with no drift from adding 0.1 ten times.
  for (int i = 0; i < 10; ++i)
    edit.stepBy(1);
  EXPECT_EQ(edit.Value(), 17.0);
  EXPECT_EQ(edit.Text(), "17,0");
  // 24.95 plus 0.1 would be 25.05 and is limited to 25; from 25 a step up stays at 25. 0.05 minus
  // 0.1 would fall below 0 and is limited to 0.
  edit.SetValue(24.95);
  edit.stepBy(1);
  EXPECT_EQ(edit.Value(), 25);
  edit.stepBy(1);
  EXPECT_EQ(edit.Value(), 25);
  edit.SetValue(0.05);
  edit.stepBy(-1);
  EXPECT_EQ(edit.Value(), 0);
}

} // namespace
