#pragma once
// The numeric edit with its drop-down calculator: a line edit that starts at
// "0" and takes only the characters of a number of its kind, and a button
// that opens a small four-function calculator whose result it writes back.

#include "Extended.h"

#include <QFrame>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

enum TValueType { vtInteger, vtFloat };

// The calculator's arithmetic, apart from its buttons: an entry being typed,
// a running value and one pending operation, as on a pocket calculator.
class TCalculatorEngine {
public:
  void Clear();
  void Start(Extended value);
  void Digit(int d);
  void Point();
  void Backspace();
  void ChangeSign();
  // '+', '-', '*' or '/': finishes the pending operation first.
  void Operation(char op);
  void Equals();
  // Shows the failure; only Clear or Start leave it.
  void Fail();

  bool Error() const { return FError; }
  // The number shown: the entry as typed, or the last result.
  Extended Value() const;
  QString DisplayText() const;

private:
  // The typed entry becomes the running value, through the pending operation.
  void TakeEntry();
  void Apply();

  QString FEntry;       // digits as typed, with "." as the point; empty when no entry
  Extended FResult = 0; // the running value
  char FPending = 0;    // the operation waiting for its second operand
  bool FError = false;
};

class TDropDownCalculator : public QFrame {
public:
  explicit TDropDownCalculator(QWidget *parent = nullptr);

  TCalculatorEngine &Engine() { return FEngine; }
  // Feeds one key of the calculator's face ("0".."9", ",", "+", "-", "*",
  // "/", "=", "C", "<-", "+/-", "OK"), as a click on it would.
  void Press(const QString &key);
  void Refresh();

  // Runs when "OK" or Enter accepts a result that is no error.
  std::function<void(Extended value)> OnAccept;

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  TCalculatorEngine FEngine;
  QLabel *FDisplay;
};

class TNumericEdit : public QWidget {
public:
  explicit TNumericEdit(QWidget *parent = nullptr);

  QString Text() const;
  void SetText(const QString &text);

  TValueType ValueType() const { return FValueType; }
  void SetValueType(TValueType type);

  QLineEdit *Editor() const { return FEditor; }
  QToolButton *CalculatorButton() const { return FButton; }
  // Made at its first use: the windows hold many edits whose calculator is
  // seldom opened.
  TDropDownCalculator *Calculator();

  // Opens the calculator below the edit, starting from the edit's number.
  void DropDown();
  // The text the calculator writes for a result: an integer edit takes the
  // integer part.
  QString ResultText(Extended value) const;

  // Reads the edit's text with "," or "." as the decimal mark; 0 when it is
  // no number.
  static Extended ReadLoosely(const QString &text);

protected:
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ApplyValidator();

  TValueType FValueType = vtFloat;
  QLineEdit *FEditor;
  QToolButton *FButton;
  TDropDownCalculator *FCalculator = nullptr;
};
