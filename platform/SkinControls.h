#pragma once
// The skinned controls of the main window: speed button, radio item,
// notebook, panel, label and tool bar, plus the open and save dialogs. Each
// keeps the behaviour the windows rely on and nothing more.

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <functional>

using TNotifyEvent = std::function<void(QObject *Sender)>;

// A button with a caption or a picture; a click runs OnClick with the button
// as the sender. An exception from OnClick ends in the error box.
class TSkinSpeedButton : public QToolButton {
  Q_OBJECT
public:
  explicit TSkinSpeedButton(QWidget *parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString &value) { setText(value); }
  QString Hint() const { return toolTip(); }
  void SetHint(const QString &value) { setToolTip(value); }
  // The control's own flag: not explicitly hidden.
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool value) { setVisible(value); }
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool value) { setEnabled(value); }
  void SetPicture(const QIcon &picture);
  // As a user's click: OnClick runs when the button is enabled.
  void Click();

  TNotifyEvent OnClick;
};

// A radio-style check box of a numbered group. Setting it to checked, from
// code or by a click, unchecks the other items of its group under the same
// parent without running theirs, then runs its OnClick, even when it was
// checked already. Setting it to unchecked runs nothing. A click on the
// checked item does nothing.
class TSkinCheckRadioBox : public QRadioButton {
  Q_OBJECT
public:
  explicit TSkinCheckRadioBox(QWidget *parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString &value) { setText(value); }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value) { FGroupIndex = value; }
  bool Checked() const { return isChecked(); }
  void SetChecked(bool value);
  bool Visible() const { return !isHidden(); }

  TNotifyEvent OnClick;

protected:
  void nextCheckState() override;

private:
  int FGroupIndex = 0;
};

// Pages on top of each other, one shown; a page is chosen by its caption.
class TSkinNotebook : public QStackedWidget {
  Q_OBJECT
public:
  explicit TSkinNotebook(QWidget *parent = nullptr);

  // Appends a page and returns it, for its controls to be placed on.
  QWidget *AddPage(const QString &caption);
  QStringList Pages() const { return FCaptions; }
  QString ActivePage() const;
  // A caption that matches no page changes nothing.
  void SetActivePage(const QString &caption);

private:
  QStringList FCaptions;
};

class TSkinPanel : public QFrame {
  Q_OBJECT
public:
  explicit TSkinPanel(QWidget *parent = nullptr);
  bool Visible() const { return !isHidden(); }
};

// A caption, optionally framed and centred.
class TSkinStdLabel : public QLabel {
  Q_OBJECT
public:
  explicit TSkinStdLabel(QWidget *parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString &value) { setText(value); }
  void SetFramed(bool value);
  bool Visible() const { return !isHidden(); }
};

// A flat bar that lays out its buttons from left to right; a hidden button
// takes no place.
class TSkinToolBar : public QFrame {
  Q_OBJECT
public:
  explicit TSkinToolBar(QWidget *parent = nullptr);
  void AddButton(TSkinSpeedButton *button);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int value);

private:
  void Arrange();
  bool eventFilter(QObject *watched, QEvent *event) override;

  QList<TSkinSpeedButton *> FButtons;
  int FButtonWidth = 28;
};

// The open and save dialogs: Execute shows the dialog modally in the folder
// of FileName offering its name, and on OK stores the full name chosen (with
// DefaultExt appended to a name typed without an extension) and returns
// true. The filter is "description|pattern".
class TFileDialog {
public:
  enum TKind { fdOpen, fdSave };
  explicit TFileDialog(TKind kind) : FKind(kind) {}

  TKind Kind() const { return FKind; }
  QString DefaultExt;
  QString FileName;
  QString Filter;
  QString Title;
  bool Execute(QWidget *owner);

  // Tests answer the dialog themselves: the hook gets the dialog and returns
  // whether OK was pressed (having set FileName).
  using TExecuteHook = std::function<bool(TFileDialog &Dialog)>;
  static void SetExecuteHook(TExecuteHook hook);

private:
  TKind FKind;
};
