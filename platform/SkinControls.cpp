/*
 * Wraps Qt widgets so that the windows get caption, visibility and click members, and wraps
 * QFileDialog as an open or save dialog. A click on a speed button reaches OnClick through the
 * clicked signal and HandleExceptions. A radio item ignores Qt's own exclusivity: SetChecked
 * unchecks the direct siblings that share its FGroupIndex. The tool bar places its buttons by hand
 * and places them again when one is shown or hidden. One process-wide hook can replace every file
 * dialog.
 */
#include "SkinControls.h"

#include "Application.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

TSkinSpeedButton::TSkinSpeedButton(QWidget *parent) : QToolButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Qt emits clicked only for an enabled button; with no OnClick set, a click does nothing.
  connect(this, &QToolButton::clicked, this, [this] {
    if (OnClick)
      HandleExceptions([this] { OnClick(this); });
  });
}

void TSkinSpeedButton::SetPicture(const QIcon &picture) {
  setIcon(picture);
  setIconSize(QSize(16, 16));
  // Once a picture is set, the caption text is no longer shown.
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// click() emits clicked, so OnClick runs through the handler set up in the constructor.
void TSkinSpeedButton::Click() {
  if (isEnabled())
    click();
}

TSkinCheckRadioBox::TSkinCheckRadioBox(QWidget *parent) : QRadioButton(parent) {
  // Qt's grouping by parent is turned off; SetChecked does the grouping by FGroupIndex instead.
  setAutoExclusive(false);
  setCursor(Qt::PointingHandCursor);
}

void TSkinCheckRadioBox::SetChecked(bool value) {
  if (!value) {
    setChecked(false);
    return;
  }
  // Only direct children of the same parent are searched, so an item without a parent unchecks
  // nothing.
  if (QWidget *owner = parentWidget()) {
    const auto items = owner->findChildren<TSkinCheckRadioBox *>(Qt::FindDirectChildrenOnly);
    for (TSkinCheckRadioBox *item : items)
      if (item != this && item->FGroupIndex == FGroupIndex && item->isChecked())
        item->setChecked(false);
  }
  setChecked(true);
  // No HandleExceptions here: an exception from OnClick reaches a caller in code, while a click
  // goes through the wrapper in nextCheckState.
  if (OnClick)
    OnClick(this);
}

// Qt calls this on a click; returning early keeps a checked item checked.
void TSkinCheckRadioBox::nextCheckState() {
  if (isChecked())
    return;
  HandleExceptions([this] { SetChecked(true); });
}

TSkinNotebook::TSkinNotebook(QWidget *parent) : QStackedWidget(parent) {}

// A page's index in FCaptions matches its stack index while pages are added only here; with
// duplicate captions, SetActivePage finds the first.
QWidget *TSkinNotebook::AddPage(const QString &caption) {
  auto *page = new QWidget(this);
  page->setObjectName(caption);
  addWidget(page);
  FCaptions << caption;
  return page;
}

QString TSkinNotebook::ActivePage() const {
  const int index = currentIndex();
  // An empty notebook has index -1 and gives an empty caption.
  return index >= 0 && index < FCaptions.size() ? FCaptions[index] : QString();
}

void TSkinNotebook::SetActivePage(const QString &caption) {
  const qsizetype index = FCaptions.indexOf(caption);
  if (index >= 0)
    setCurrentIndex(static_cast<int>(index));
}

TSkinPanel::TSkinPanel(QWidget *parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

TSkinStdLabel::TSkinStdLabel(QWidget *parent) : QLabel(parent) {}

void TSkinStdLabel::SetFramed(bool value) {
  setFrameShape(value ? QFrame::Panel : QFrame::NoFrame);
  // The sunken shadow shows only while the panel frame is on.
  setFrameShadow(QFrame::Sunken);
  setAlignment(value ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

TSkinToolBar::TSkinToolBar(QWidget *parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

void TSkinToolBar::AddButton(TSkinSpeedButton *button) {
  button->setParent(this);
  button->setAutoRaise(true);
  button->installEventFilter(this);
  FButtons << button;
  Arrange();
}

void TSkinToolBar::SetButtonWidth(int value) {
  FButtonWidth = value;
  Arrange();
}

// Buttons sit 2 pixels in from the top, bottom and left. Example: width 28, three buttons with the
// second hidden: the first goes to x=2 and the third to x=30.
void TSkinToolBar::Arrange() {
  int x = 2;
  for (TSkinSpeedButton *b : FButtons) {
    if (b->isHidden())
      continue;
    b->setGeometry(x, 2, FButtonWidth, height() - 4);
    x += FButtonWidth;
  }
}

bool TSkinToolBar::eventFilter(QObject *watched, QEvent *event) {
  // Qt sends these when a child is shown or hidden explicitly; the event is passed on, not
  // consumed.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
    Arrange();
  return QFrame::eventFilter(watched, event);
}

namespace {
TFileDialog::TExecuteHook &ExecuteHook() {
  static TFileDialog::TExecuteHook hook;
  return hook;
}

// "description|pattern|..." as Qt's "description (pattern);;...".
QString QtFilter(const QString &filter) {
  // Example: "Text|*.txt;*.log|All|*" becomes "Text (*.txt *.log);;All (*)". A trailing element
  // without a pattern is dropped.
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    entries << parts[i] + QStringLiteral(" (") +
                   QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
  return entries.join(QStringLiteral(";;"));
}
} // namespace

void TFileDialog::SetExecuteHook(TExecuteHook hook) { ExecuteHook() = std::move(hook); }

bool TFileDialog::Execute(QWidget *owner) {
  // The hook replaces the dialog entirely, including setting FileName.
  if (ExecuteHook())
    return ExecuteHook()(*this);
  QFileDialog dialog(owner, Title);
  dialog.setAcceptMode(FKind == fdOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // AnyFile lets an open dialog accept a name that does not exist yet, and a save dialog does not
  // ask before overwriting.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // The same dialog on every desktop, so that it answers the keyboard alike.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilter(QtFilter(Filter));
  dialog.setDefaultSuffix(DefaultExt);
  // A relative FileName starts the dialog in the current folder, offering only its name part.
  const QFileInfo current(FileName);
  if (current.isAbsolute())
    dialog.setDirectory(current.absolutePath());
  else
    dialog.setDirectory(QDir::currentPath());
  dialog.selectFile(current.fileName());
  // On cancel, FileName keeps its old value.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  FileName = dialog.selectedFiles().constFirst();
  return true;
}
