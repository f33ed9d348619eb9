/*
 * Implements the numeric edit: a line edit limited by a validator to the characters of an integer
 * or decimal number, a square button beside it, and a popup calculator created on first use.
 * Opening the popup reads the edit's text loosely and seeds the engine through Start. Clicks and
 * keys both go through Press, which drives TCalculatorEngine and then refreshes the display label.
 * OK or Enter runs Equals, hands the value to OnAccept, which writes ResultText back into the
 * edit, and closes the popup unless the engine has failed by then.
 */
#include "NumericEdit.h"

#include "FormatSettings.h"
#include "NumberText.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// More digits than the extended type keeps would only look exact.
constexpr int MaxEntryDigits = 18;
} // namespace

// --- TCalculatorEngine ---

void TCalculatorEngine::Clear() {
  FEntry.clear();
  FResult = 0;
  FPending = 0;
  FError = false;
}

void TCalculatorEngine::Start(Extended value) {
  Clear();
  FResult = value;
}

// Only digits count toward the limit, so a sign or point never uses it up; a lone "0" or "-0" is
// replaced, so typing 5 gives "5" or "-5" rather than "05".
void TCalculatorEngine::Digit(int d) {
  if (FError || d < 0 || d > 9)
    return;
  int digits = 0;
  for (QChar c : FEntry)
    digits += c.isDigit() ? 1 : 0;
  if (digits >= MaxEntryDigits)
    return;
  if (FEntry == QLatin1String("0"))
    FEntry.clear();
  else if (FEntry == QLatin1String("-0"))
    FEntry = QStringLiteral("-");
  FEntry += QChar('0' + d);
}

// A leading zero is supplied, so "" becomes "0." and "-" becomes "-0."; a second point is ignored.
void TCalculatorEngine::Point() {
  if (FError || FEntry.contains(QLatin1Char('.')))
    return;
  if (FEntry.isEmpty() || FEntry == QLatin1String("-"))
    FEntry += QLatin1Char('0');
  FEntry += QLatin1Char('.');
}

void TCalculatorEngine::Backspace() {
  if (FError || FEntry.isEmpty())
    return;
  FEntry.chop(1);
  // The entry never becomes empty here, because an empty entry would make the display fall back to
  // the running result; "-5" loses "5", leaves "-", and turns into "0".
  if (FEntry.isEmpty() || FEntry == QLatin1String("-"))
    FEntry = QStringLiteral("0");
}

void TCalculatorEngine::ChangeSign() {
  if (FError)
    return;
  // With no entry being typed, as just after an operation, Start or Equals, the sign change acts
  // on the shown result.
  if (FEntry.isEmpty())
    FResult = -FResult;
  else if (FEntry.startsWith(QLatin1Char('-')))
    FEntry.remove(0, 1);
  else
    FEntry.prepend(QLatin1Char('-'));
}

void TCalculatorEngine::Operation(char op) {
  if (FError)
    return;
  // Chaining works as on a pocket calculator: for 2 + 3 *, the pending + is applied here, giving
  // 5, and * then waits. Pressing two operators in a row only swaps the pending one, because
  // TakeEntry ignores an empty entry.
  TakeEntry();
  if (!FError)
    FPending = op;
}

void TCalculatorEngine::Equals() {
  if (FError)
    return;
  TakeEntry();
  // Dropping the pending operation means the next typed entry replaces the result instead of
  // combining with it.
  FPending = 0;
}

void TCalculatorEngine::TakeEntry() {
  if (FEntry.isEmpty())
    return;
  if (FPending)
    Apply();
  else
    FResult = Value();
  FEntry.clear();
}

Extended TCalculatorEngine::Value() const {
  if (FError || FEntry.isEmpty())
    return FResult;
  QString text = FEntry;
  text.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
  // An entry may end in its point, such as "3.", and the point is removed so that StrToFloat reads
  // "3".
  if (text.endsWith(FormatSettings().DecimalSeparator))
    text.chop(1);
  return StrToFloat(text);
}

QString TCalculatorEngine::DisplayText() const {
  if (FError)
    return QStringLiteral("ERROR");
  if (FEntry.isEmpty())
    return FloatToStr(FResult);
  // The entry is shown exactly as typed, trailing point included, with the locale separator in
  // place of ".".
  QString text = FEntry;
  text.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
  return text;
}

void TCalculatorEngine::Apply() {
  const Extended operand = Value();
  // Any EMathError from the operation puts the engine into its error state, so ERROR shows until
  // Clear or Start; an unknown pending character leaves the result unchanged.
  try {
    switch (FPending) {
    case '+':
      FResult = Add(FResult, operand);
      break;
    case '-':
      FResult = Subtract(FResult, operand);
      break;
    case '*':
      FResult = Multiply(FResult, operand);
      break;
    case '/':
      FResult = Divide(FResult, operand);
      break;
    }
  } catch (const EMathError &) {
    Fail();
  }
}

void TCalculatorEngine::Fail() {
  // Fail is also called from TNumericEdit when the accepted value cannot be written.
  FEntry.clear();
  FPending = 0;
  FError = true;
}

// --- TDropDownCalculator ---

TDropDownCalculator::TDropDownCalculator(QWidget *parent) : QFrame(parent, Qt::Popup) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);

  FDisplay = new QLabel(this);
  FDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FDisplay->setMinimumHeight(22);
  layout->addWidget(FDisplay);

  struct Key {
    const char *key;
    QString caption;
  };
  // The decimal key shows the locale separator as its caption, but its key stays ",", which Press
  // maps to Point.
  const QString point(FormatSettings().DecimalSeparator);
  const Key keys[5][4] = {
      {{"C", QStringLiteral("C")},
       {"<-", QStringLiteral("←")},
       {"+/-", QStringLiteral("±")},
       {"/", QStringLiteral("÷")}},
      {{"7", QStringLiteral("7")},
       {"8", QStringLiteral("8")},
       {"9", QStringLiteral("9")},
       {"*", QStringLiteral("×")}},
      {{"4", QStringLiteral("4")},
       {"5", QStringLiteral("5")},
       {"6", QStringLiteral("6")},
       {"-", QStringLiteral("−")}},
      {{"1", QStringLiteral("1")},
       {"2", QStringLiteral("2")},
       {"3", QStringLiteral("3")},
       {"+", QStringLiteral("+")}},
      {{"0", QStringLiteral("0")}, {",", point}, {"=", QStringLiteral("=")}, {"OK", QStringLiteral("OK")}},
  };
  auto *grid = new QGridLayout;
  grid->setSpacing(2);
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 4; ++column) {
      auto *button = new QToolButton(this);
      button->setText(keys[row][column].caption);
      button->setFixedSize(30, 24);
      // The frame keeps the focus, so Enter and the digit keys reach it.
      button->setFocusPolicy(Qt::NoFocus);
      const QString key = QString::fromLatin1(keys[row][column].key);
      // Each lambda captures its own copy of the key string.
      connect(button, &QToolButton::clicked, this, [this, key] { Press(key); });
      grid->addWidget(button, row, column);
    }
  layout->addLayout(grid);
  setFocusPolicy(Qt::StrongFocus);
  Refresh();
}

void TDropDownCalculator::Press(const QString &key) {
  if (key.size() == 1 && key[0].isDigit())
    FEngine.Digit(key[0].digitValue());
  else if (key == QLatin1String(","))
    FEngine.Point();
  else if (key == QLatin1String("+") || key == QLatin1String("-") || key == QLatin1String("*") ||
           key == QLatin1String("/"))
    FEngine.Operation(key[0].toLatin1());
  else if (key == QLatin1String("="))
    FEngine.Equals();
  else if (key == QLatin1String("C"))
    FEngine.Clear();
  else if (key == QLatin1String("<-"))
    FEngine.Backspace();
  else if (key == QLatin1String("+/-"))
    FEngine.ChangeSign();
  else if (key == QLatin1String("OK")) {
    // Failure is checked twice: Equals may fail in Apply, and OnAccept may call Fail. In either
    // case the popup stays open, and the Refresh below shows ERROR.
    FEngine.Equals();
    if (!FEngine.Error()) {
      if (OnAccept)
        OnAccept(FEngine.Value());
      if (!FEngine.Error())
        close();
    }
  }
  Refresh();
}

void TDropDownCalculator::Refresh() { FDisplay->setText(FEngine.DisplayText()); }

void TDropDownCalculator::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  QString press;
  // Comma and period both give the point whatever the locale; an operator key passes on the
  // character it typed.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    press = QString(QChar('0' + (key - Qt::Key_0)));
  else if (key == Qt::Key_Comma || key == Qt::Key_Period)
    press = QStringLiteral(",");
  else if (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Asterisk || key == Qt::Key_Slash)
    press = event->text().left(1);
  else if (key == Qt::Key_Equal)
    press = QStringLiteral("=");
  else if (key == Qt::Key_Return || key == Qt::Key_Enter)
    press = QStringLiteral("OK");
  else if (key == Qt::Key_Backspace)
    press = QStringLiteral("<-");
  else if (key == Qt::Key_Delete)
    press = QStringLiteral("C");
  if (press.isEmpty()) {
    QFrame::keyPressEvent(event); // Escape closes the popup
    return;
  }
  Press(press);
}

// --- TNumericEdit ---

TNumericEdit::TNumericEdit(QWidget *parent) : QWidget(parent) {
  FEditor = new QLineEdit(QStringLiteral("0"), this);
  FButton = new QToolButton(this);
  FButton->setArrowType(Qt::DownArrow);
  FButton->setFocusPolicy(Qt::NoFocus);
  connect(FButton, &QToolButton::clicked, this, [this] { DropDown(); });
  FEditor->installEventFilter(this);
  // Focus given to the widget goes to the line edit.
  setFocusProxy(FEditor);
  ApplyValidator();
  resize(121, 20);
}

TDropDownCalculator *TNumericEdit::Calculator() {
  if (!FCalculator) {
    FCalculator = new TDropDownCalculator(this);
    FCalculator->OnAccept = [this](Extended value) {
      try {
        SetText(ResultText(value));
      } catch (const Exception &) {
        // An integer result beyond 64 bits: the calculator shows the failure
        // and stays open.
        FCalculator->Engine().Fail();
      }
    };
  }
  return FCalculator;
}

QString TNumericEdit::Text() const { return FEditor->text(); }

void TNumericEdit::SetText(const QString &text) { FEditor->setText(text); }

void TNumericEdit::SetValueType(TValueType type) {
  FValueType = type;
  ApplyValidator();
}

void TNumericEdit::ApplyValidator() {
  // Typing is limited to what can become a number of the edit's kind; either
  // mark counts as the decimal point, as both are read as one.
  const QString pattern =
      FValueType == vtInteger ? QStringLiteral("[+-]?[0-9]*") : QStringLiteral("[+-]?[0-9]*([.,][0-9]*)?");
  // The old validator is deleted before the new one is set, so switching the type does not pile up
  // validators owned by the editor. Partial input such as "", "-" or "1." stays acceptable while
  // the user types.
  delete FEditor->validator();
  FEditor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), FEditor));
}

void TNumericEdit::DropDown() {
  TDropDownCalculator *calculator = Calculator();
  // Start clears any entry or error left from an earlier opening. The popup is a top-level window,
  // so it is placed in global coordinates at the edit's bottom-left corner.
  calculator->Engine().Start(ReadLoosely(Text()));
  calculator->Refresh();
  calculator->adjustSize();
  calculator->move(mapToGlobal(QPoint(0, height())));
  calculator->show();
  calculator->setFocus();
}

QString TNumericEdit::ResultText(Extended value) const {
  if (FValueType == vtInteger)
    return IntToStr(Trunc(value));
  return FloatToStr(value);
}

Extended TNumericEdit::ReadLoosely(const QString &text) {
  QString t = text.trimmed();
  // Both marks become the locale separator, so "1.5" and "1,5" read alike, while "1,000.5" then
  // holds two separators, fails, and gives 0.
  t.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
  t.replace(QLatin1Char(','), FormatSettings().DecimalSeparator);
  Extended value = 0;
  return TryStrToFloat(t, value) ? value : 0;
}

void TNumericEdit::changeEvent(QEvent *event) {
  // A style sheet stops fonts from reaching the line edit by inheritance,
  // and the edit's font is its own, not the skin's.
  if (event->type() == QEvent::FontChange)
    FEditor->setFont(font());
  QWidget::changeEvent(event);
}

void TNumericEdit::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The button is a square the height of the widget; at 121 by 20, the editor is 101 wide and the
  // button sits at x 101.
  const int side = height();
  FEditor->setGeometry(0, 0, width() - side, side);
  FButton->setGeometry(width() - side, 0, side, side);
}

bool TNumericEdit::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FEditor && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
    // Typing then replaces the number instead of extending the initial 0.
    QTimer::singleShot(0, FEditor, &QLineEdit::selectAll);
  }
  if (watched == FEditor && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
      DropDown();
      // F4 or Alt+Down opens the calculator, and returning true stops the line edit from also
      // handling the key.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
