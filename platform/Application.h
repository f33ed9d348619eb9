#pragma once
// The application object of both programs: its title and the standard
// error box that every exception leaving an event handler ends in.

#include <QApplication>
#include <QString>
#include <functional>

class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  QString Title() const { return FTitle; }
  void SetTitle(const QString &title);

  // Shows the standard error box for an exception's message.
  void ShowException(const QString &message);

  // Tests replace the modal box with their own sink.
  using ErrorBoxHook = std::function<void(const QString &caption, const QString &text)>;
  void SetErrorBoxHook(ErrorBoxHook hook) { FErrorBoxHook = std::move(hook); }

private:
  QString FTitle;
  ErrorBoxHook FErrorBoxHook;
};

// The running application object, or nullptr.
TApplication *Application();

// The text of the error box: the message with a full stop added unless its
// last character is "." or of lower code.
QString ErrorBoxText(const QString &message);

// Runs fn and turns an exception into the error box, as the message loop
// would; for code that runs outside an event handler (program start).
void HandleExceptions(const std::function<void()> &fn);

// False, after one line on standard error, when no display can be reached
// (no X11 or Wayland display and no QT_QPA_PLATFORM chosen).
bool DisplayAvailable(const char *program);
