#pragma once
// End-to-end tests: a private Xvfb display, the program under test started on
// it, and xdotool to type and click as a person would.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class TXvfbSession {
public:
  // Starts Xvfb on a free display; Error() tells why when it failed.
  TXvfbSession();
  ~TXvfbSession();
  TXvfbSession(const TXvfbSession &) = delete;
  TXvfbSession &operator=(const TXvfbSession &) = delete;

  bool Ok() const { return FError.isEmpty(); }
  QString Error() const { return FError; }
  QString Display() const { return FDisplay; }

  // The environment of a program on this display: the test's own, with
  // DISPLAY set and Qt on X11.
  QProcessEnvironment Environment() const;

  // Runs xdotool; the standard output, trimmed, in *out. False when it
  // fails or takes longer than the timeout.
  bool XdoTool(const QStringList &args, QString *out = nullptr, int timeoutMs = 15000) const;

  // The id of the first visible window whose name matches the regular
  // expression, waiting up to the timeout; empty when none came.
  QString WaitForWindow(const QString &namePattern, int timeoutMs = 20000) const;
  // The first visible window other than the given one, waiting up to the
  // timeout; empty when none came.
  QString WaitForOtherWindow(const QString &except, int timeoutMs = 20000) const;
  // Waits until the window is no longer visible.
  bool WaitForWindowGone(const QString &window, int timeoutMs = 20000) const;

  // Gives the window the keyboard focus, then presses keys (xdotool key
  // names) one after the other, or types a text.
  bool Keys(const QString &window, const QStringList &keys) const;
  bool Type(const QString &window, const QString &text) const;
  // A left click at a point of the window's client area.
  bool Click(const QString &window, int x, int y) const;

private:
  QStringList VisibleWindows(const QString &namePattern) const;
  bool Focus(const QString &window) const;

  std::unique_ptr<QProcess> FServer;
  QString FDisplay;
  QString FError;
};

// Waits until the file exists and its size has stayed the same for a moment;
// gives its bytes, or an empty array after the timeout.
QByteArray WaitForFileBytes(const QString &path, int timeoutMs = 20000);
