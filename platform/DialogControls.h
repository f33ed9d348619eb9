#pragma once
// The skinned controls of the calculator's dialogs, with the behaviours the
// dialogs rely on when their state is set from code.

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QTabWidget>
#include <functional>

class QGridLayout;
class QRadioButton;

// A check box that runs OnClick on every assignment of Checked, changed or
// not, as well as when the user clicks it.
class TSkinCheckBox : public QCheckBox {
public:
  explicit TSkinCheckBox(QWidget *parent = nullptr);

  bool Checked() const { return isChecked(); }
  void SetChecked(bool value);

  std::function<void(QObject *Sender)> OnClick;
};

// A framed group of radio items laid out in columns. Assigning ItemIndex
// runs OnClick only when the index changes; so does the user's choice.
class TSkinRadioGroup : public QGroupBox {
public:
  explicit TSkinRadioGroup(QWidget *parent = nullptr);

  QStringList Items() const { return FItems; }
  void SetItems(const QStringList &items);
  int Columns() const { return FColumns; }
  void SetColumns(int value);

  // -1 when no item is checked.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);

  QRadioButton *Button(int index) const { return FButtons.value(index); }

  std::function<void(QObject *Sender)> OnClick;

private:
  void CheckOnly(int index);
  void Chosen(int index);

  QStringList FItems;
  QList<QRadioButton *> FButtons;
  QGridLayout *FGrid;
  int FColumns = 1;
  int FItemIndex = -1;
};

// A fixed list without typing. Assigning ItemIndex runs OnChange on every
// assignment, also when it does not change; an index outside the list
// selects no entry. The user's choice of an entry runs OnChange too.
class TSkinComboBox : public QComboBox {
public:
  explicit TSkinComboBox(QWidget *parent = nullptr);

  QStringList Items() const;
  // Replaces the list; no entry is selected afterwards and nothing runs.
  void SetItems(const QStringList &items);

  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int value);

  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int value) { setMaxVisibleItems(value); }

  std::function<void(QObject *Sender)> OnChange;
};

enum class TSpinValueType { Integer, Float };

// A spin edit over a number. Assigning Value limits it to MinValue..MaxValue
// (when the two differ) and shows it in fixed notation with Decimals
// decimals (the integer kind rounds to an integer); typed text uses the
// regional decimal separator.
class TSkinSpinEdit : public QAbstractSpinBox {
public:
  explicit TSkinSpinEdit(QWidget *parent = nullptr);

  TSpinValueType ValueType() const { return FValueType; }
  void SetValueType(TSpinValueType value);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double value) { FMinValue = value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double value) { FMaxValue = value; }
  double Increment() const { return FIncrement; }
  void SetIncrement(double value) { FIncrement = value; }
  int Decimals() const { return FDecimals; }
  void SetDecimals(int value);
  int MaxLength() const;
  void SetMaxLength(int value);

  double Value() const { return FValue; }
  void SetValue(double value);

  QString Text() const { return text(); }

  void stepBy(int steps) override;
  QValidator::State validate(QString &input, int &pos) const override;
  void fixup(QString &input) const override;

protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  double Limited(double value) const;
  QString ValueText(double value) const;
  bool ParseText(const QString &text, double &value) const;
  void TextEdited(const QString &text);
  void Show();

  TSpinValueType FValueType = TSpinValueType::Integer;
  double FMinValue = 0;
  double FMaxValue = 100;
  double FIncrement = 1;
  int FDecimals = 0;
  double FValue = 0;
};

// A page control whose selected page is its TabIndex.
class TSkinPageControl : public QTabWidget {
public:
  explicit TSkinPageControl(QWidget *parent = nullptr) : QTabWidget(parent) {}

  int TabIndex() const { return currentIndex(); }
  void SetTabIndex(int value) { setCurrentIndex(value); }
  int PageCount() const { return count(); }
};
