/*
 * Qt controls that add Delphi-style events and value properties. Each control runs its handler
 * both for the user's action and for assignments from code. Because Qt's clicked and activated
 * signals fire only on user action, the setters call the handlers themselves. The spin edit keeps
 * its number in FValue, apart from the text: typing updates FValue, and Show writes the text back
 * from it.
 */
#include "DialogControls.h"

#include "FormatSettings.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

// ---- TSkinCheckBox ---------------------------------------------------------

TSkinCheckBox::TSkinCheckBox(QWidget *parent) : QCheckBox(parent) {
  // clicked is not emitted by setChecked, so this runs only for the user's click.
  connect(this, &QCheckBox::clicked, this, [this] {
    if (OnClick)
      OnClick(this);
  });
}

void TSkinCheckBox::SetChecked(bool value) {
  // OnClick runs even when the state does not change.
  setChecked(value);
  if (OnClick)
    OnClick(this);
}

// ---- TSkinRadioGroup -------------------------------------------------------

TSkinRadioGroup::TSkinRadioGroup(QWidget *parent) : QGroupBox(parent), FGrid(new QGridLayout(this)) {
  FGrid->setContentsMargins(8, 4, 8, 4);
}

void TSkinRadioGroup::SetItems(const QStringList &items) {
  // The old buttons are deleted; the index goes back to -1 without running OnClick.
  qDeleteAll(FButtons);
  FButtons.clear();
  FItems = items;
  FItemIndex = -1;
  for (int i = 0; i < items.size(); ++i) {
    auto *button = new QRadioButton(items[i], this);
    // The group keeps the items exclusive itself, so that no item may be
    // checked at all.
    button->setAutoExclusive(false);
    connect(button, &QRadioButton::clicked, this, [this, i] { Chosen(i); });
    FButtons.append(button);
  }
  SetColumns(FColumns);
}

void TSkinRadioGroup::SetColumns(int value) {
  // At least one column, which keeps the row count from dividing by zero.
  FColumns = value < 1 ? 1 : value;
  for (QRadioButton *b : FButtons)
    FGrid->removeWidget(b);
  // Rows are rounded up: 5 items in 2 columns give 3 rows, items 0 to 2 in column 0 and items 3
  // and 4 in column 1. With no items the loop below never runs.
  const int rows = (int(FButtons.size()) + FColumns - 1) / FColumns;
  // Items fill the first column from the top, then the next.
  for (int i = 0; i < FButtons.size(); ++i)
    FGrid->addWidget(FButtons[i], i % rows, i / rows);
}

void TSkinRadioGroup::CheckOnly(int index) {
  for (int i = 0; i < FButtons.size(); ++i)
    FButtons[i]->setChecked(i == index);
}

void TSkinRadioGroup::SetItemIndex(int value) {
  // An index out of range is taken as -1, which unchecks every item.
  if (value < -1 || value >= FButtons.size())
    value = -1;
  if (value == FItemIndex)
    return;
  FItemIndex = value;
  CheckOnly(value);
  if (OnClick)
    OnClick(this);
}

void TSkinRadioGroup::Chosen(int index) {
  // A click on the checked item would uncheck it; it stays checked.
  CheckOnly(index);
  // A second click on the checked item runs nothing.
  if (index == FItemIndex)
    return;
  FItemIndex = index;
  if (OnClick)
    OnClick(this);
}

// ---- TSkinComboBox ---------------------------------------------------------

TSkinComboBox::TSkinComboBox(QWidget *parent) : QComboBox(parent) {
  setEditable(false);
  // activated fires only on the user's choice, never on setCurrentIndex, so SetItemIndex runs
  // OnChange itself.
  connect(this, &QComboBox::activated, this, [this] {
    if (OnChange)
      OnChange(this);
  });
}

QStringList TSkinComboBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i)
    items.append(itemText(i));
  return items;
}

void TSkinComboBox::SetItems(const QStringList &items) {
  clear();
  addItems(items);
  // addItems into an empty list makes the first entry current; this leaves none selected.
  setCurrentIndex(-1);
}

void TSkinComboBox::SetItemIndex(int value) {
  setCurrentIndex(value >= 0 && value < count() ? value : -1);
  if (OnChange)
    OnChange(this);
}

// ---- TSkinSpinEdit ---------------------------------------------------------

TSkinSpinEdit::TSkinSpinEdit(QWidget *parent) : QAbstractSpinBox(parent) {
  // textEdited fires only for typing, not for setText, so Show never feeds back into FValue.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { TextEdited(text); });
  Show();
}

void TSkinSpinEdit::SetValueType(TSpinValueType value) {
  FValueType = value;
  // Reapplies the value, so a switch to Integer rounds it at once.
  SetValue(FValue);
}

void TSkinSpinEdit::SetDecimals(int value) {
  FDecimals = value < 0 ? 0 : value;
  Show();
}

int TSkinSpinEdit::MaxLength() const { return lineEdit()->maxLength(); }

// Zero or a negative length restores the usual maximum of 32767.
void TSkinSpinEdit::SetMaxLength(int value) { lineEdit()->setMaxLength(value > 0 ? value : 32767); }

double TSkinSpinEdit::Limited(double value) const {
  // Equal limits mean no limits: with 0 and 0, any value is kept.
  if (FMinValue != FMaxValue) {
    if (value < FMinValue)
      value = FMinValue;
    if (value > FMaxValue)
      value = FMaxValue;
  }
  return value;
}

void TSkinSpinEdit::SetValue(double value) {
  // The integer kind rounds half to even, as the current rounding mode does.
  FValue = Limited(FValueType == TSpinValueType::Integer ? std::nearbyint(value) : value);
  Show();
}

QString TSkinSpinEdit::ValueText(double value) const {
  if (FValueType == TSpinValueType::Integer)
    return QString::number(qint64(std::nearbyint(value)));
  QString text = QString::number(value, 'f', FDecimals);
  // QString::number always writes '.', so 3.14159 with 2 decimals and a ',' separator shows
  // "3,14".
  return text.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

bool TSkinSpinEdit::ParseText(const QString &text, double &value) const {
  QString t = text.trimmed();
  if (FValueType == TSpinValueType::Float) {
    // When the separator is not '.', a typed '.' is refused, not read as a decimal point.
    if (t.contains(QLatin1Char('.')) && FormatSettings().DecimalSeparator != QLatin1Char('.'))
      return false;
    t.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
  }
  bool ok = false;
  // The integer kind parses whole numbers only, so "2,0" fails.
  const double v = FValueType == TSpinValueType::Integer ? double(t.toLongLong(&ok)) : t.toDouble(&ok);
  if (ok && std::isfinite(v))
    value = v;
  return ok && std::isfinite(v);
}

void TSkinSpinEdit::Show() { lineEdit()->setText(ValueText(FValue)); }

void TSkinSpinEdit::TextEdited(const QString &text) {
  double v;
  // The value is limited, but the text stays as typed until Show: typing 150 with a maximum of 100
  // keeps 100.
  if (ParseText(text, v))
    FValue = Limited(v);
}

QValidator::State TSkinSpinEdit::validate(QString &input, int &) const {
  const QChar separator = FormatSettings().DecimalSeparator;
  // decimals stays -1 until the separator is met, then counts the digits after it.
  int decimals = -1;
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    if (c.isDigit()) {
      if (decimals >= 0)
        ++decimals;
    } else if (c == QLatin1Char('-') && i == 0) {
      // A minus sign may only lead, and only when negative values are allowed or there are no
      // limits.
      if (FMinValue >= 0 && FMinValue != FMaxValue)
        return QValidator::Invalid;
    } else if (c == separator && decimals < 0 && FValueType == TSpinValueType::Float) {
      decimals = 0;
    } else {
      return QValidator::Invalid;
    }
  }
  // With 2 decimals, "1,234" is refused at its third decimal.
  if (decimals > FDecimals)
    return QValidator::Invalid;
  double v;
  // Text that does not parse yet, such as "-", is Intermediate, so the user can keep typing.
  return ParseText(input, v) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TSkinSpinEdit::fixup(QString &input) const { input = ValueText(FValue); }

QAbstractSpinBox::StepEnabled TSkinSpinEdit::stepEnabled() const {
  // Without limits, stepping is allowed both ways.
  if (FMinValue == FMaxValue)
    return StepUpEnabled | StepDownEnabled;
  StepEnabled enabled = StepNone;
  if (FValue < FMaxValue)
    enabled |= StepUpEnabled;
  if (FValue > FMinValue)
    enabled |= StepDownEnabled;
  return enabled;
}

void TSkinSpinEdit::stepBy(int steps) {
  double v = FValue + steps * FIncrement;
  // Keeps repeated steps of 0.1 on the decimals shown.
  if (FValueType == TSpinValueType::Float) {
    const double scale = std::pow(10.0, FDecimals);
    // For example, three steps of 0.1 from 0 give 0.30000000000000004, which rounds to 0.3;
    // SetValue then limits and rounds it.
    v = std::round(v * scale) / scale;
  }
  SetValue(v);
}

void TSkinSpinEdit::focusOutEvent(QFocusEvent *event) {
  QAbstractSpinBox::focusOutEvent(event);
  // Replaces half-typed or out-of-range text with the limited value.
  Show();
}
