// Key events as virtual-key codes on the Spanish and the US layout, and the
// application-wide filter that hands each key-down over once.
#include "Keyboard.h"

#include <QKeyEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMap>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// X key codes and the keysyms of their two levels, as the X server's keyboard
// map gives them for each layout (only the keys the tests touch).
const QMap<quint32, TKeyLevels> SpanishLevels = {
    {20, {0x27, 0x3f}}, // apostrophe, question
    {21, {0xa1, 0xbf}}, // exclamdown, questiondown
    {35, {0x2b, 0x2a}}, // plus, asterisk
    {59, {0x2c, 0x3b}}, // comma, semicolon
    {60, {0x2e, 0x3a}}, // period, colon
    {61, {0x2d, 0x5f}}, // minus, underscore
    {94, {0x3c, 0x3e}}, // less, greater
    {38, {0x61, 0x41}}, // a, A
};
// Keys 20, 21, 35 and 61 carry different symbols here than in SpanishLevels, so the same physical
// key must give a different virtual-key code on each layout. Key 94 is absent, and any missing key
// looks up as an empty TKeyLevels.
const QMap<quint32, TKeyLevels> UsLevels = {
    {20, {0x2d, 0x5f}}, // minus, underscore
    {21, {0x3d, 0x2b}}, // equal, plus
    {35, {0x5d, 0x7d}}, // bracketright, braceright
    {59, {0x2c, 0x3c}}, // comma, less
    {60, {0x2e, 0x3e}}, // period, greater
    {61, {0x2f, 0x3f}}, // slash, question
    {38, {0x61, 0x41}}, // a, A
};

// Wraps a keyboard map as the lookup that VirtualKeyCode takes. The map is copied into the lambda,
// and a key code not in it yields a default-constructed TKeyLevels, as QMap::value returns for
// missing keys.
TKeyLevelsLookup Layout(const QMap<quint32, TKeyLevels> &map) {
  return [map](quint32 keycode) { return map.value(keycode); };
}

struct KeyCase {
  const char *what;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode;
  quint32 keysym; // the symbol after Shift, as X11 reports it
  // This is the expected virtual-key code, 0 where the key should have none.
  int expected;
};

void Check(const KeyCase *cases, size_t count, const TKeyLevelsLookup &levels) {
  for (size_t i = 0; i < count; ++i) {
    const KeyCase &c = cases[i];
    // The scan code and keysym go in as the event's native scan code and native virtual key, with
    // native modifiers 0. That is where VirtualKeyCode can read them.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, c.keysym, 0);
    EXPECT_EQ(VirtualKeyCode(event, levels), c.expected) << c.what;
  }
}

const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Pad = Qt::KeypadModifier;

// On the Spanish layout a shifted digit still gives the unshifted digit's code: Shift+7 types '/'
// on key 16 and yields '7'. The plus, comma, full-stop and minus keys give their OEM codes on both
// levels, while the apostrophe key, the less key and even a letter give 0.
TEST(VirtualKeyCode, SpanishLayout) {
  static const KeyCase cases[] = {
      {"1", Qt::Key_1, None, 10, '1', '1'},
      {"Shift+1 (!)", Qt::Key_Exclam, Shift, 10, '!', '1'},
      {"Shift+2 (\")", Qt::Key_QuoteDbl, Shift, 11, '"', '2'},
      {"Shift+5 (%)", Qt::Key_Percent, Shift, 14, '%', '5'},
      {"7", Qt::Key_7, None, 16, '7', '7'},
      {"Shift+7 (/)", Qt::Key_Slash, Shift, 16, '/', '7'},
      {"Shift+0 (=)", Qt::Key_Equal, Shift, 19, '=', '0'},
      {"0", Qt::Key_0, None, 19, '0', '0'},
      {"plus", Qt::Key_Plus, None, 35, 0x2b, VK_OEM_PLUS},
      {"Shift+plus (*)", Qt::Key_Asterisk, Shift, 35, 0x2a, VK_OEM_PLUS},
      {"comma", Qt::Key_Comma, None, 59, 0x2c, VK_OEM_COMMA},
      {"Shift+comma (;)", Qt::Key_Semicolon, Shift, 59, 0x3b, VK_OEM_COMMA},
      {"full stop", Qt::Key_Period, None, 60, 0x2e, VK_OEM_PERIOD},
      {"Shift+full stop (:)", Qt::Key_Colon, Shift, 60, 0x3a, VK_OEM_PERIOD},
      {"minus", Qt::Key_Minus, None, 61, 0x2d, VK_OEM_MINUS},
      {"Shift+minus (_)", Qt::Key_Underscore, Shift, 61, 0x5f, VK_OEM_MINUS},
      {"apostrophe key", Qt::Key_Apostrophe, None, 20, 0x27, 0},
      {"less key", Qt::Key_Less, None, 94, 0x3c, 0},
      {"letter a", Qt::Key_A, None, 38, 'a', 0},
  };
  Check(cases, std::size(cases), Layout(SpanishLevels));
}

// On the US layout the OEM code follows the key's first-level symbol rather than the Qt key. Key
// 21 types '=' or '+' and both give VK_OEM_PLUS, while the slash key, whose first level is slash,
// gives 0.
TEST(VirtualKeyCode, UsLayout) {
  static const KeyCase cases[] = {
      {"1", Qt::Key_1, None, 10, '1', '1'},
      {"Shift+1 (!)", Qt::Key_Exclam, Shift, 10, '!', '1'},
      {"Shift+7 (&)", Qt::Key_Ampersand, Shift, 16, '&', '7'},
      {"Shift+8 (*)", Qt::Key_Asterisk, Shift, 17, '*', '8'},
      {"Shift+0 ())", Qt::Key_ParenRight, Shift, 19, ')', '0'},
      {"equal key", Qt::Key_Equal, None, 21, 0x3d, VK_OEM_PLUS},
      {"Shift+equal key (+)", Qt::Key_Plus, Shift, 21, 0x2b, VK_OEM_PLUS},
      {"minus", Qt::Key_Minus, None, 20, 0x2d, VK_OEM_MINUS},
      {"Shift+minus (_)", Qt::Key_Underscore, Shift, 20, 0x5f, VK_OEM_MINUS},
      {"comma", Qt::Key_Comma, None, 59, 0x2c, VK_OEM_COMMA},
      {"Shift+comma (<)", Qt::Key_Less, Shift, 59, 0x3c, VK_OEM_COMMA},
      {"full stop", Qt::Key_Period, None, 60, 0x2e, VK_OEM_PERIOD},
      {"Shift+full stop (>)", Qt::Key_Greater, Shift, 60, 0x3e, VK_OEM_PERIOD},
      {"slash key", Qt::Key_Slash, None, 61, 0x2f, 0},
      {"bracket key", Qt::Key_BracketRight, None, 35, 0x5d, 0},
  };
  Check(cases, std::size(cases), Layout(UsLevels));
}

// Keypad and named keys do not depend on the layout, since the same table must pass with both
// maps. A keypad key gives the code of what it currently does, so pad 1 without NumLock arrives as
// Qt::Key_End and yields VK_END, not a numpad digit.
TEST(VirtualKeyCode, NumericPadAndNamedKeysOnEveryLayout) {
  static const KeyCase cases[] = {
      {"pad 0", Qt::Key_0, Pad, 90, 0xffb0, VK_NUMPAD0},
      {"pad 7", Qt::Key_7, Pad, 79, 0xffb7, VK_NUMPAD0 + 7},
      {"pad 9", Qt::Key_9, Pad, 81, 0xffb9, VK_NUMPAD9},
      {"pad *", Qt::Key_Asterisk, Pad, 63, 0xffaa, VK_MULTIPLY},
      {"pad +", Qt::Key_Plus, Pad, 86, 0xffab, VK_ADD},
      {"pad -", Qt::Key_Minus, Pad, 82, 0xffad, VK_SUBTRACT},
      {"pad decimal point", Qt::Key_Period, Pad, 91, 0xffae, VK_DECIMAL},
      {"pad decimal comma", Qt::Key_Comma, Pad, 91, 0xffac, VK_DECIMAL},
      {"pad /", Qt::Key_Slash, Pad, 106, 0xffaf, VK_DIVIDE},
      {"pad Enter", Qt::Key_Enter, Pad, 104, 0xff8d, VK_RETURN},
      {"pad 1 without NumLock", Qt::Key_End, Pad, 87, 0xff9c, VK_END},
      {"pad decimal without NumLock", Qt::Key_Delete, Pad, 91, 0xff9f, VK_DELETE},
      {"Shift+pad 4", Qt::Key_Left, Pad | Shift, 83, 0xff96, VK_LEFT},
      {"Backspace", Qt::Key_Backspace, None, 22, 0xff08, VK_BACK},
      {"Enter", Qt::Key_Return, None, 36, 0xff0d, VK_RETURN},
      {"left Shift", Qt::Key_Shift, Shift, 50, 0xffe1, VK_SHIFT},
      {"right Shift", Qt::Key_Shift, Shift, 62, 0xffe2, VK_SHIFT},
      {"Delete", Qt::Key_Delete, None, 119, 0xffff, VK_DELETE},
      {"F1", Qt::Key_F1, None, 67, 0xffbe, VK_F1},
      {"Shift+F5", Qt::Key_F5, Shift, 71, 0xffc2, VK_F5},
      {"F10", Qt::Key_F10, None, 76, 0xffc7, VK_F10},
      {"F12", Qt::Key_F12, None, 96, 0xffc9, VK_F12},
  };
  Check(cases, std::size(cases), Layout(SpanishLevels));
  Check(cases, std::size(cases), Layout(UsLevels));
}

// With scan code and keysym both 0 the layout cannot be consulted, so the answer comes from the Qt
// key and the keypad modifier alone. Slash still maps to 0.
TEST(VirtualKeyCode, WithoutScanCodeTheQtKeyDecides) {
  static const KeyCase cases[] = {
      {"7", Qt::Key_7, None, 0, 0, '7'},
      {"0", Qt::Key_0, None, 0, 0, '0'},
      {"plus", Qt::Key_Plus, None, 0, 0, VK_OEM_PLUS},
      {"comma", Qt::Key_Comma, None, 0, 0, VK_OEM_COMMA},
      {"minus", Qt::Key_Minus, None, 0, 0, VK_OEM_MINUS},
      {"full stop", Qt::Key_Period, None, 0, 0, VK_OEM_PERIOD},
      {"pad 5", Qt::Key_5, Pad, 0, 0, VK_NUMPAD0 + 5},
      {"pad +", Qt::Key_Plus, Pad, 0, 0, VK_ADD},
      {"F9", Qt::Key_F9, None, 0, 0, VK_F9},
      {"slash", Qt::Key_Slash, None, 0, 0, 0},
  };
  Check(cases, std::size(cases), Layout(SpanishLevels));
  // A scan code the keyboard map knows nothing about falls back too.
  Check(cases, std::size(cases), [](quint32) { return TKeyLevels{}; });
}

// Per the table, holding Alt or pressing F10 makes a system key-down, while Shift or Control alone
// leave a plain WM_KEYDOWN. The message's hwnd is always the object passed in.
TEST(KeyDownMessage, AltAndF10AreSystemKeys) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    unsigned message;
  };
  const Case cases[] = {
      {Qt::Key_1, Qt::NoModifier, WM_KEYDOWN},      {Qt::Key_1, Qt::AltModifier, WM_SYSKEYDOWN},
      {Qt::Key_F10, Qt::NoModifier, WM_SYSKEYDOWN}, {Qt::Key_Alt, Qt::AltModifier, WM_SYSKEYDOWN},
      {Qt::Key_F11, Qt::ShiftModifier, WM_KEYDOWN}, {Qt::Key_1, Qt::ControlModifier, WM_KEYDOWN},
  };
  QObject receiver;
  for (const Case &c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    const TMsg msg = KeyDownMessage(&receiver, event);
    EXPECT_EQ(msg.message, c.message) << c.key;
    EXPECT_EQ(msg.hwnd, &receiver);
  }
}

// Fixture with an active window holding a focused line edit, plus an application-wide handler that
// records every message it is given.
class KeyFilterTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto *layout = new QVBoxLayout(&Window);
    Edit = new QLineEdit(&Window);
    layout->addWidget(Edit);
    Window.show();
    Window.activateWindow();
    // The tests expect typed keys to end up in the line edit, so the window must be active and the
    // edit focused before any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Edit->setFocus();
    SetApplicationOnMessage([this](TMsg &msg, bool &handled) {
      Seen << msg;
      handled = true; // ignored: the key goes on to the control
    });
  }
  // Clears the handler, which captures this, so it cannot outlive the fixture.
  void TearDown() override { SetApplicationOnMessage(nullptr); }

  void Send(QObject *receiver, QEvent::Type type, int key, const QString &text = {}, bool repeat = false,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent delivers synchronously, so Seen and the edit's text can be checked right after
    // each call.
    QKeyEvent event(type, key, modifiers, text, repeat);
    QCoreApplication::sendEvent(receiver, &event);
  }

  QWidget Window;
  QLineEdit *Edit = nullptr;
  QList<TMsg> Seen;
};

TEST_F(KeyFilterTest, EachKeyDownOnceAndStillReachingTheFocusedControl) {
  QWindow *window = Window.windowHandle();
  ASSERT_NE(window, nullptr);
  // The event goes to the QWindow rather than the widget, as the platform would deliver it. The
  // following release adds nothing to Seen.
  Send(window, QEvent::KeyPress, Qt::Key_5, "5");
  Send(window, QEvent::KeyRelease, Qt::Key_5, "5");
  ASSERT_EQ(Seen.size(), 1);
  EXPECT_EQ(Seen[0].message, WM_KEYDOWN);
  // wParam holds the virtual-key code, which for '5' is the character itself.
  EXPECT_EQ(Seen[0].wParam, quintptr('5'));
  EXPECT_EQ(Edit->text(), "5");

  // A key the line edit ignores travels on to its parents: still once.
  Send(window, QEvent::KeyPress, Qt::Key_F5);
  ASSERT_EQ(Seen.size(), 2);
  EXPECT_EQ(Seen[1].wParam, quintptr(VK_F5));

  // Repeats of a held key are key-downs of their own.
  Send(window, QEvent::KeyPress, Qt::Key_Shift, {}, true, Qt::ShiftModifier);
  // Two auto-repeat presses add two entries, taking Seen from 2 to 4.
  Send(window, QEvent::KeyPress, Qt::Key_Shift, {}, true, Qt::ShiftModifier);
  EXPECT_EQ(Seen.size(), 4);
}

TEST_F(KeyFilterTest, EventsSentStraightToAWidgetAndRemovedHandlersSeeNothing) {
  // Sent straight to the line edit, the key skips the handler yet is still typed. After the
  // handler is removed, window-level keys are still typed, giving "78".
  Send(Edit, QEvent::KeyPress, Qt::Key_7, "7");
  EXPECT_TRUE(Seen.isEmpty());
  EXPECT_EQ(Edit->text(), "7");
  SetApplicationOnMessage(nullptr);
  Send(Window.windowHandle(), QEvent::KeyPress, Qt::Key_8, "8");
  EXPECT_TRUE(Seen.isEmpty());
  EXPECT_EQ(Edit->text(), "78");
}

TEST_F(KeyFilterTest, AHandlerReplacedFromInsideItselfTakesTheNextKey) {
  int second = 0;
  // The first handler installs a second one while it runs. The key that triggered the swap is not
  // handed to the newcomer, so second counts only the next key.
  SetApplicationOnMessage(
      [&](TMsg &, bool &) { SetApplicationOnMessage([&](TMsg &, bool &) { ++second; }); });
  Send(Window.windowHandle(), QEvent::KeyPress, Qt::Key_1, "1");
  EXPECT_EQ(second, 0);
  Send(Window.windowHandle(), QEvent::KeyPress, Qt::Key_2, "2");
  EXPECT_EQ(second, 1);
}

TEST_F(KeyFilterTest, KeysOfMessageBoxesAndFileDialogsStayThere) {
  // A key that closes the error box (or types into a file dialog) belongs to
  // that window's own loop and never reaches the calculator.
  QMessageBox box(QMessageBox::Critical, "Sumelia", "Stream read error.", QMessageBox::Ok);
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Each modal is shown and its own window receives a key. None of these may reach the handler.
  for (QWidget *modal : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&dialog)}) {
    modal->show();
    ASSERT_NE(modal->windowHandle(), nullptr);
    Send(modal->windowHandle(), QEvent::KeyPress, Qt::Key_5, "5");
    modal->hide();
  }
  EXPECT_TRUE(Seen.isEmpty());
  // Other windows still deliver.
  Send(Window.windowHandle(), QEvent::KeyPress, Qt::Key_5, "5");
  // With the modals hidden, keys sent to the main window reach the handler again.
  EXPECT_EQ(Seen.size(), 1);
}

} // namespace
