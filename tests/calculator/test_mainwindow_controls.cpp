// The skinned controls the main window is built from: the radio item's
// group rule, the notebook's pages by caption, the speed button's click, the
// tool bar's layout.
#include "Application.h"
#include "Exceptions.h"
#include "SkinControls.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

// Tests the skinned controls through their public calls and simulated mouse input: radio items
// that uncheck one another by group index and parent, a notebook switched by page caption, a speed
// button whose handler runs or whose exception reaches the application's error box hook, and a
// tool bar that lays its visible buttons side by side. Widgets live on the stack or in a fixture,
// and every test that installs an error box hook clears it again before checking what it
// collected. PrintTo lets gtest print QString values in failure messages as quoted text.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Three items in group 1 on Page, one group 2 item on Page and one group 1 item on OtherPage, so
// the tests can show that unchecking reaches only the same group under the same parent; every item
// but Elsewhere records its sender in Clicks.
class RadioItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      Items[i] = new TSkinCheckRadioBox(&Page);
      Items[i]->SetGroupIndex(1);
      // Items are stacked 20 pixels apart and 17 high, so a mouse click at (6, 8) lands on one
      // item only.
      Items[i]->setGeometry(0, 20 * i, 100, 17);
      Items[i]->OnClick = [this](QObject *s) { Clicks << s; };
    }
    Other = new TSkinCheckRadioBox(&Page); // another group on the same page
    Other->SetGroupIndex(2);
    Other->OnClick = [this](QObject *s) { Clicks << s; };
    Elsewhere = new TSkinCheckRadioBox(&OtherPage); // group 1 under another parent
    Elsewhere->SetGroupIndex(1);
    // Page is shown before the tests send mouse clicks to its items.
    Page.show();
  }
  // The order here (the three items, Other, Elsewhere) is the order of every expected list below.
  QList<bool> States() const {
    return {Items[0]->Checked(), Items[1]->Checked(), Items[2]->Checked(), Other->Checked(),
            Elsewhere->Checked()};
  }

  QWidget Page, OtherPage;
  TSkinCheckRadioBox *Items[3] = {};
  TSkinCheckRadioBox *Other = nullptr;
  TSkinCheckRadioBox *Elsewhere = nullptr;
  QList<QObject *> Clicks;
};

TEST_F(RadioItemTest, CheckedFromCodeUnchecksItsGroupAndRunsOnlyItsOwnClick) {
  Other->SetChecked(true);
  Elsewhere->SetChecked(true);
  // Checking Other fires its click too, so Clicks is cleared to count only the group 1 checks.
  Clicks.clear();
  Items[0]->SetChecked(true);
  Items[2]->SetChecked(true);
  // Checking Items[2] unchecked Items[0], while Other (group 2) and Elsewhere (another parent)
  // stayed checked.
  EXPECT_EQ(States(), QList<bool>({false, false, true, true, true}));
  EXPECT_EQ(Clicks, QList<QObject *>({Items[0], Items[2]}));
  // Again on the checked item: its click runs again.
  Items[2]->SetChecked(true);
  EXPECT_EQ(Clicks.size(), 3);
  // Unchecking runs nothing and checks nothing else.
  Items[2]->SetChecked(false);
  EXPECT_EQ(States(), QList<bool>({false, false, false, true, true}));
  EXPECT_EQ(Clicks.size(), 3);
}

TEST_F(RadioItemTest, AClickChecksAnUncheckedItemAndDoesNothingOnTheCheckedOne) {
  Items[1]->SetChecked(true);
  Clicks.clear();
  QTest::mouseClick(Items[0], Qt::LeftButton, {}, QPoint(6, 8)); // on the indicator
  EXPECT_EQ(States(), QList<bool>({true, false, false, false, false}));
  EXPECT_EQ(Clicks, QList<QObject *>({Items[0]}));
  // A second mouse click and click() on the checked item leave it checked and add no click, unlike
  // SetChecked(true) from code.
  QTest::mouseClick(Items[0], Qt::LeftButton, {}, QPoint(6, 8)); // on the indicator
  Items[0]->click();
  EXPECT_TRUE(Items[0]->Checked());
  EXPECT_EQ(Clicks.size(), 1);
}

TEST_F(RadioItemTest, AFailingClickFromTheMouseEndsInTheErrorBox) {
  QStringList boxes;
  // The hook collects the box text instead of showing a modal box; it is cleared at once so later
  // tests get the default.
  Application()->SetErrorBoxHook([&](const QString &, const QString &text) { boxes << text; });
  Items[1]->OnClick = [](QObject *) { throw EInOutError("Unable to write to x"); };
  Items[1]->click();
  Application()->SetErrorBoxHook({});
  // The box text is the exception's message with a closing period added.
  EXPECT_EQ(boxes, QStringList({"Unable to write to x."}));
  // From code the failure goes to the caller.
  EXPECT_THROW(Items[1]->SetChecked(true), EInOutError);
}

TEST(SkinNotebook, ChoosesItsPageByCaption) {
  TSkinNotebook notebook;
  QWidget *trig = notebook.AddPage("Trigonometria");
  QWidget *fin = notebook.AddPage("Financieras");
  EXPECT_EQ(notebook.ActivePage(), "Trigonometria");
  notebook.SetActivePage("Financieras");
  EXPECT_EQ(notebook.ActivePage(), "Financieras");
  EXPECT_EQ(notebook.currentWidget(), fin);
  // A caption that differs only in case, and an empty caption, leave the current page as it was.
  notebook.SetActivePage("financieras"); // no page has this caption
  notebook.SetActivePage("");
  EXPECT_EQ(notebook.currentWidget(), fin);
  notebook.SetActivePage("Trigonometria");
  EXPECT_EQ(notebook.currentWidget(), trig);
}

TEST(SkinSpeedButton, AClickRunsOnClickWithTheButtonAndAFailureEndsInTheErrorBox) {
  QWidget window;
  TSkinSpeedButton button(&window);
  QList<QObject *> senders;
  button.OnClick = [&](QObject *s) { senders << s; };
  window.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  button.Click();
  EXPECT_EQ(senders, QList<QObject *>({&button, &button}));
  // A disabled button ignores both Click() and the mouse, so the count stays at 2.
  button.SetEnabled(false);
  button.Click();
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(senders.size(), 2);

  QStringList boxes;
  Application()->SetErrorBoxHook([&](const QString &, const QString &text) { boxes << text; });
  button.SetEnabled(true);
  button.OnClick = [](QObject *) { throw EOverflow(); };
  button.Click();
  Application()->SetErrorBoxHook({});
  // EOverflow thrown without a message still gives its own text in the box.
  EXPECT_EQ(boxes, QStringList({"Floating point overflow."}));
}

TEST(SkinToolBar, AHiddenButtonTakesNoPlace) {
  TSkinToolBar bar;
  bar.resize(315, 33);
  bar.SetButtonWidth(30);
  TSkinSpeedButton *buttons[4];
  for (auto *&b : buttons) {
    b = new TSkinSpeedButton;
    bar.AddButton(b);
  }
  buttons[1]->setVisible(false);
  // Buttons are 30 wide from x = 2, and the hidden buttons[1] is skipped: buttons[2] sits at 32
  // and buttons[3] at 62; shown again, it pushes buttons[3] to 2 + 3 × 30 = 92.
  EXPECT_EQ(buttons[0]->x(), 2);
  EXPECT_EQ(buttons[2]->x(), 32);
  EXPECT_EQ(buttons[3]->x(), 62);
  buttons[1]->setVisible(true);
  EXPECT_EQ(buttons[1]->x(), 32);
  EXPECT_EQ(buttons[3]->x(), 92);
}

} // namespace
