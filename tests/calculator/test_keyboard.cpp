// The keyboard map of the main window, driven by key events sent to the
// application as the X11 platform delivers them.
#include "Application.h"
#include "CalculatorFixture.h"
#include "FormatSettings.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "UnidadInteresSimple.h"
#include "zov.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cfloat>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets gtest print a QString in an assertion's failure output as quoted text.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Display text with its padding trimmed, for comparison with the number as shown.
QString Shown(const TZOVLabelNumber *display) { return display->Text().trimmed(); }
// Builds a tape number line: Line("12", " +") is twenty spaces, then "12", then " +".
QString Line(const QString &number, const QString &mark) { return number.rightJustified(22) + mark; }
// A separator line: one space and 21 dashes, 22 columns like a number line.
const QString Separator = " " + QString(21, '-');

// What X11 gives for each key of a Spanish keyboard: the Qt key without and
// with Shift, the modifiers and the X key code.
struct TKey {
  // key is sent with Shift up and shiftedKey with Shift held.
  int key, shiftedKey;
  quint32 scan;
  // When true, Keys adds KeypadModifier to the event.
  bool keypad;
};

// Fills k for a token and returns false for an unknown one, which makes Keys fail the test. The
// token forms are single digits, "KP" plus a digit, "F" plus a number, and the named keys.
bool Lookup(const QString &token, TKey &k) {
  // Shifted Qt key of each top-row digit, indexed by the digit: Shift with 7 gives Qt::Key_Slash.
  static const int digitShifted[] = {
      Qt::Key_Equal,   Qt::Key_Exclam,    Qt::Key_QuoteDbl, Qt::Key_periodcentered, Qt::Key_Dollar,
      Qt::Key_Percent, Qt::Key_Ampersand, Qt::Key_Slash,    Qt::Key_ParenLeft,      Qt::Key_ParenRight};
  bool number = false;
  const int n = token.toInt(&number);
  // Only a one-character number counts as a digit. For example, "3" gives Key_3, the shifted
  // Key_periodcentered and key code 12, while "0" gives code 19.
  if (number && token.size() == 1) {
    k = {Qt::Key_0 + n, digitShifted[n], quint32(n == 0 ? 19 : 9 + n), false};
    return true;
  }
  // A keypad digit sends the same key with or without Shift; its key code comes from the table,
  // indexed by the digit.
  if (token.startsWith("KP") && token.size() == 3 && token[2].isDigit()) {
    const int d = token[2].digitValue();
    const quint32 scans[] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
    k = {Qt::Key_0 + d, Qt::Key_0 + d, scans[d], true};
    return true;
  }
  // "F" alone or followed by a non-number yields 0 here and falls through. F1 to F10 get codes 67
  // to 76, F11 gets 95 and F12 gets 96.
  if (token.startsWith('F') && token.size() > 1 && token.mid(1).toInt() > 0) {
    const int f = token.mid(1).toInt();
    const quint32 scan = f <= 10 ? 66 + f : 95 + (f - 11);
    k = {Qt::Key_F1 + f - 1, Qt::Key_F1 + f - 1, scan, false};
    return true;
  }
  // The punctuation keys carry no scan code here: without an X11 keyboard
  // map the Qt key decides, as on the offscreen platform.
  static const QMap<QString, TKey> named = {
      {"KP+", {Qt::Key_Plus, Qt::Key_Plus, 86, true}},
      {"KP-", {Qt::Key_Minus, Qt::Key_Minus, 82, true}},
      {"KP*", {Qt::Key_Asterisk, Qt::Key_Asterisk, 63, true}},
      {"KP/", {Qt::Key_Slash, Qt::Key_Slash, 106, true}},
      {"KP.", {Qt::Key_Period, Qt::Key_Period, 91, true}},
      {"Enter", {Qt::Key_Return, Qt::Key_Return, 36, false}},
      {"BS", {Qt::Key_Backspace, Qt::Key_Backspace, 22, false}},
      {"Del", {Qt::Key_Delete, Qt::Key_Delete, 119, false}},
      {"Plus", {Qt::Key_Plus, Qt::Key_Plus, 0, false}},
      {"Minus", {Qt::Key_Minus, Qt::Key_Minus, 0, false}},
      {"Comma", {Qt::Key_Comma, Qt::Key_Comma, 0, false}},
      {"Period", {Qt::Key_Period, Qt::Key_Period, 0, false}},
      {"A", {Qt::Key_A, Qt::Key_A, 38, false}},
  };
  if (!named.contains(token))
    return false;
  k = named.value(token);
  return true;
}

// Fixture with one main window, shown so that it has a QWindow to receive the events.
class KeyboardTest : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    W = std::make_unique<TSumeliaFormulario>();
    W->show();
    ASSERT_NE(W->windowHandle(), nullptr);
  }
  void TearDown() override {
    W.reset();
    CalculatorFixture::TearDown();
  }

  // Builds a key event with the given X key code, no native virtual key and no native modifiers.
  // It is delivered synchronously, so its effect is visible as soon as Send returns.
  void Send(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint32 scan,
            bool repeat, const QString &text = {}) {
    QKeyEvent event(type, key, mods, scan, 0, 0, text, repeat);
    QCoreApplication::sendEvent(window, &event);
  }

  // Space-separated keys: "S" holds Shift down, "s" lets it go, "S*" is a
  // repeated Shift key-down, "Alt1" is 1 with Alt; the rest are pressed and
  // released.
  void Keys(const QString &sequence, QWindow *window = nullptr) {
    if (!window)
      window = W->windowHandle();
    for (const QString &token : sequence.split(' ', Qt::SkipEmptyParts)) {
      // The modifiers come from the Shift state before this token, so every key sent while Shift
      // is held carries ShiftModifier.
      const Qt::KeyboardModifiers shift = FShift ? Qt::ShiftModifier : Qt::NoModifier;
      // Shift down records the held state. With "S*" the key-down is marked as an autorepeat.
      if (token == "S" || token == "S*") {
        FShift = true;
        Send(window, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, token == "S*");
        continue;
      }
      if (token == "s") {
        FShift = false;
        Send(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 50, false);
        continue;
      }
      const bool alt = token.startsWith("Alt");
      TKey k{};
      // The Alt prefix is cut before the lookup, so "Alt1" looks up "1". A failed ASSERT returns
      // from Keys, and the rest of the sequence is not sent.
      ASSERT_TRUE(Lookup(alt ? token.mid(3) : token, k)) << token.toStdString();
      Qt::KeyboardModifiers mods = shift;
      if (k.keypad)
        mods |= Qt::KeypadModifier;
      if (alt)
        mods |= Qt::AltModifier;
      // With Shift held the shifted key is sent, as X reports it: "S 7" sends Key_Slash with
      // ShiftModifier.
      const int key = FShift ? k.shiftedKey : k.key;
      Send(window, QEvent::KeyPress, key, mods, k.scan, false);
      Send(window, QEvent::KeyRelease, key, mods, k.scan, false);
    }
  }

  std::unique_ptr<TSumeliaFormulario> W;

private:
  // The fixture's own record of a held Shift. It is separate from the program's ShiftPulsado.
  bool FShift = false;
};

// A key sequence, then the entry and result displays after it, then the whole tape.
struct SequenceCase {
  const char *keys;
  const char *datos;
  const char *operandos;
  QStringList tape;
};

// Worked cases. "8 Plus 2 S 7 s" sends Shift with 7, the divide key, so 8/2 = 4. "2 0 0 KP+ 1 5
// F9" takes 15% of 200 = 30. "1 0 0 KP+ F12" adds 16 to give 116, and Shift with F12 takes 116
// back to 100.
TEST_F(KeyboardTest, KeySequences) {
  const SequenceCase cases[] = {
      {"1 2 KP+ 3 KP+ Enter",
       "15",
       "15",
       {Line("12", " +"), Line("3", " +"), Separator, Line("15", " T"), "", ""}},
      {"4 Enter", "4", "4", {Line("4", " +")}},
      {"KP4 KP2 KP- KP1 KP* KP2 KP/ KP3",
       "3",
       "-21",
       {Line("42", " -"), Line("-42", " ="), Line("1", " *"), Line("2", " /")}},
      {"8 Plus 2 S 7 s", "2", "4", {Line("8", " +"), Line("8", " ="), Line("2", " /")}},
      {"8 Plus 2 S s 7", "2", "4", {Line("8", " +"), Line("8", " ="), Line("2", " /")}},
      {"S S 7 s", "7", "TOTAL", {}},
      {"S 1 s 1", "1", "TOTAL", {}},
      {"6 KP+ S 0 s", "6", "6", {Line("6", " +"), Separator, Line("6", " T"), "", ""}},
      {"6 KP+ 3 S Plus s", "3", "18", {Line("6", " +"), Line("6", " ="), Line("3", " *")}},
      {"9 Plus 4 Minus", "4", "5", {Line("9", " +"), Line("4", " -")}},
      {"1 Comma 5", "1,5", "TOTAL", {}},
      {"2 Period 5", "2,5", "TOTAL", {}},
      {"3 KP. 2 5", "3,25", "TOTAL", {}},
      {"1 2 BS", "0", "TOTAL", {}},
      {"5 KP+ 2 Del", "0", "0", {Line("5", " +")}},
      {"2 0 0 KP+ 1 5 F9", "15", "30", {Line("200", " +"), Line("200", " ="), Line("15", " %")}},
      {"2 0 0 KP+ 1 5 S 5 s", "15", "30", {Line("200", " +"), Line("200", " ="), Line("15", " %")}},
      {"1 0 0 KP+ F12",
       "100",
       "116",
       {Line("100", " +"), Line("100", " ="), Line("16", " %"), Line("16", " +")}},
      {"1 1 6 KP+ S F12 s",
       "116",
       "100",
       {Line("116", " +"), Line("116", " ="), Line("-16", " %"), Line("16", " -")}},
      {"1 F11", "166,386", "TOTAL", {}},
      {"1 F11 S F11 s", "1", "TOTAL", {}},
      {"2 3 F8", "23", "TOTAL", {QString(20, ' ') + "23-T", ""}},
      {"F6 F7 7", "7", "TOTAL", {}},
      {"S KP5 s 0", "0", "TOTAL", {}},   // the pad after a prefix does nothing, and spends it
      {"S F6 s 0", "0", "TOTAL", {}},    // so does a key without a shifted command
      {"S A s 7", "7", "TOTAL", {}},     // and a key without any command
      {"Alt1 Alt2 3", "3", "TOTAL", {}}, // key-downs with Alt are system keys
      {"5 KP+ S F10 s 0",
       "5",
       "5",
       {Line("5", " +"), Separator, Line("5", " T"), "", ""}}, // F10 keeps the prefix
      {"S* S* 7", "7", "TOTAL", {}},       // a held Shift's repeats set and clear the prefix in turn
      {"S* S* S* 7", "DATO", "TOTAL", {}}, // ...and the odd one divides: a zero entry is ignored
  };
  // Each case builds a fresh window, so displays and tape do not carry over from the previous
  // case.
  for (const SequenceCase &c : cases) {
    SCOPED_TRACE(c.keys);
    W = std::make_unique<TSumeliaFormulario>();
    W->show();
    Keys(c.keys);
    // A last Shift release, so FShift never carries into the next case; ShiftPulsado must end at
    // 0.
    Keys("s");
    EXPECT_EQ(Shown(W->Datos), c.datos);
    EXPECT_EQ(Shown(W->Operandos), c.operandos);
    EXPECT_EQ(W->Cuenta->Items(), c.tape);
    EXPECT_EQ(ShiftPulsado, 0);
  }
  // Checked once, after all the cases; the join lists the text of each box.
  EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('|').toStdString();
}

// For each key: BS clears, 4 is added twice to make 8, and the entry goes on to 41. Shift with the
// key then subtracts 41, leaving 8 − 41 = −33.
TEST_F(KeyboardTest, MemoriesFromTheFunctionKeys) {
  const char *keys[] = {"F1", "F2", "F3", "F4", "F5"};
  TZOVLabelNumber *memories[] = {W->M1, W->M2, W->M3, W->M4, W->M5};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(keys[n]);
    Keys(QString("BS 4 %1 %1 1 S %1 s").arg(keys[n]));
    EXPECT_EQ(memories[n]->Valor(), 4 + 4 - 41);
    for (int other = 0; other < 5; ++other) {
      if (other != n) {
        EXPECT_EQ(memories[other]->Valor(), 0);
      }
    }
    // Resets this memory so that, for the next key, every other memory is expected at 0.
    memories[n]->AsignarValor(0);
  }
  // The entry goes on after the add: 12, F1, 3 gives 123.
  Keys("BS 1 2 F1 3");
  EXPECT_EQ(W->M1->Valor(), 12);
  EXPECT_EQ(Shown(W->Datos), "123");
}

// The keyboard and the M2 subtract button must agree. 7 added twice gives 14, and Shift with F2 on
// 3 gives 11. The button, with M2 back at 14 and the entry still 3, gives 11 as well.
TEST_F(KeyboardTest, ShiftF2IsTheSubtractKeyOfMemoryTwo) {
  Keys("7 F2 F2");
  Keys("BS 3 S F2 s");
  const Extended byKeyboard = W->M2->Valor();
  W->M2->AsignarValor(14);
  W->OpcionesMemoria(W->BotonM2Restar);
  EXPECT_EQ(byKeyboard, 11);
  EXPECT_EQ(W->M2->Valor(), byKeyboard);
}

// Messages other than a key-down, and key-down codes without a command, leave handled false. The
// entry stays at 5, so no '7' was typed.
TEST_F(KeyboardTest, OtherCodesAndMessagesDoNothing) {
  Keys("5");
  const unsigned messages[] = {WM_KEYUP, WM_SYSKEYDOWN, 0};
  for (unsigned m : messages) {
    TMsg msg;
    msg.message = m;
    msg.wParam = '7';
    bool handled = false;
    W->AppMessage(msg, handled);
    EXPECT_FALSE(handled);
  }
  for (quintptr code : {quintptr(VK_SEPARATOR), quintptr(VK_F6), quintptr(VK_F7), quintptr(VK_F10),
                        quintptr(0), quintptr(VK_ESCAPE), quintptr(255)}) {
    TMsg msg;
    msg.message = WM_KEYDOWN;
    msg.wParam = code;
    bool handled = false;
    W->AppMessage(msg, handled);
    EXPECT_FALSE(handled);
  }
  EXPECT_EQ(Shown(W->Datos), "5");
  EXPECT_EQ(W->Cuenta->count(), 0);
  EXPECT_EQ(ShiftPulsado, 0);
}

// With the keyboard off, the Shift pressed earlier stays pending through every later key. No key
// reaches the entry or the tape.
TEST_F(KeyboardTest, WhileTheKeyboardIsOffNothingChangesThePrefixIncluded) {
  Keys("S s");
  ASSERT_EQ(ShiftPulsado, 1);
  TecladoActivo = false;
  Keys("1 2 KP+ S s Enter F1");
  EXPECT_EQ(ShiftPulsado, 1);
  EXPECT_EQ(Shown(W->Datos), "DATO");
  EXPECT_EQ(W->Cuenta->count(), 0);
  TecladoActivo = true;
  Keys("9 KP+ 7"); // the prefix is spent on 9, which has no shifted command
  EXPECT_EQ(Shown(W->Datos), "7");
  EXPECT_EQ(W->Cuenta->count(), 0);
}

// A prefix pending before a modal window opens must survive the window. Keys typed into the window
// must not reach the calculator.
TEST_F(KeyboardTest, AModalWindowKeepsItsKeysFromTheCalculatorAndTheCalculatorKeepsItsPrefix) {
  TInteresSimple simple;
  InteresSimple = &simple;
  Keys("4 S s"); // a prefix pending before the window opens
  bool typedIntoDialog = false;
  QTimer::singleShot(0, [&] {
    QWindow *dialog = simple.windowHandle();
    if (dialog) {
      // Sent to the dialog's own window while it is shown modally.
      Keys("1 2 KP+ Enter F1 S 7 s", dialog);
      typedIntoDialog = true;
    }
    // reject() ends the modal loop even without a window handle; typedIntoDialog then fails the
    // assert below.
    simple.reject();
  });
  W->BotonInteresSimple->Click(); // shown modally, as by the mouse
  // Cleared before the local window goes out of scope.
  InteresSimple = nullptr;
  ASSERT_TRUE(typedIntoDialog);
  EXPECT_TRUE(TecladoActivo);
  EXPECT_EQ(Shown(W->Datos), "4");
  EXPECT_EQ(W->M1->Valor(), 0);
  EXPECT_EQ(W->Cuenta->count(), 0);
  EXPECT_EQ(ShiftPulsado, 1);
  Keys("0"); // Shift with 0: the total, which adds 4 with nothing pending
  EXPECT_EQ(W->Cuenta->Items(), QStringList({Line("4", " +")}));
}

// The event goes to the main window, not the edit. The edit's text and the entry display together
// show that the key both acted and was passed on.
TEST_F(KeyboardTest, AHandledKeyStillReachesTheFocusedControl) {
  auto *edit = new QLineEdit(W.get());
  edit->setGeometry(0, 0, 50, 20);
  edit->show();
  W->activateWindow();
  // Focus is given only after the window is active, so the key lands on the edit.
  ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
  edit->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, 14, '5', 0, "5");
  QCoreApplication::sendEvent(W->windowHandle(), &press);
  EXPECT_EQ(edit->text(), "5");
  EXPECT_EQ(Shown(W->Datos), "5");
}

// LDBL_MAX is first added to the result. Shift with Plus, the multiply key, then multiplies it by
// LDBL_MAX again, which overflows.
TEST_F(KeyboardTest, AFailingShiftedCommandShowsTheErrorBoxAndSpendsThePrefix) {
  W->Datos->AsignarValor(LDBL_MAX);
  Keys("KP+");
  W->Datos->AsignarValor(LDBL_MAX);
  Keys("S Plus s"); // the product overflows
  EXPECT_EQ(ErrorBoxes.size(), 1);
  EXPECT_EQ(ShiftPulsado, 0);
  Keys("5"); // a digit again, not the percent key
  EXPECT_EQ(Shown(W->Datos), "5");
}

} // namespace
