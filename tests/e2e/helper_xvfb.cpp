/*
 * Starts a private Xvfb server, learns which display it chose, and drives windows on that display
 * through short-lived xdotool processes. The display is only usable when the constructor left
 * FError empty; every xdotool call then gets Environment(), which carries that display. The Wait
 * methods poll VisibleWindows every 150 ms until their deadline, and Keys, Type and Click first
 * focus the window or move the pointer onto it. WaitForFileBytes polls a file until its size holds
 * steady. The destructor asks the server to stop and kills it if it does not.
 */
#include "helper_xvfb.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Blocks the calling thread; the polling loops below rely only on QProcess's blocking waitFor
// calls, so no event loop has to run meanwhile.
void Pause(int ms) { QThread::msleep(ms); }

} // namespace

TXvfbSession::TXvfbSession() : FServer(std::make_unique<QProcess>()) {
  // Xvfb picks a free display itself and writes its number to our pipe.
  FServer->setProcessChannelMode(QProcess::SeparateChannels);
  // With -displayfd 1, Xvfb writes the display number it picked, followed by a newline, to file
  // descriptor 1, our standard output channel; -nolisten tcp leaves only local connections.
  FServer->start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
  // On failure FDisplay stays empty and the non-empty FError makes Ok() false.
  if (!FServer->waitForStarted(10000)) {
    FError = QStringLiteral("Xvfb did not start: ") + FServer->errorString();
    return;
  }
  QByteArray number;
  const QDeadlineTimer deadline(20000);
  // The number may arrive in pieces, say "1" and then "3\n", so output is collected in 200 ms
  // slices until a newline shows up, the 20 s deadline passes or the server exits.
  while (!number.contains('\n') && !deadline.hasExpired() && FServer->state() == QProcess::Running) {
    FServer->waitForReadyRead(200);
    number += FServer->readAllStandardOutput();
  }
  // "13\n" becomes "13" here and ":13" below.
  number = number.trimmed();
  // Empty means the server exited or stayed silent; its standard error is kept in the message.
  if (number.isEmpty()) {
    FError = QStringLiteral("Xvfb gave no display: ") + QString::fromUtf8(FServer->readAllStandardError());
    return;
  }
  FDisplay = QStringLiteral(":") + QString::fromLatin1(number);
}

TXvfbSession::~TXvfbSession() {
  // Terminate gets five seconds before kill is used.
  if (FServer->state() != QProcess::NotRunning) {
    FServer->terminate();
    if (!FServer->waitForFinished(5000)) {
      FServer->kill();
      FServer->waitForFinished(5000);
    }
  }
}

// Built afresh from the test process's environment on each call.
QProcessEnvironment TXvfbSession::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), FDisplay);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("XAUTHORITY"));
  // Qt's own widgets, not a desktop's native dialogs, whatever desktop the
  // test runs from.
  for (const char *name : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                           "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
    env.remove(QString::fromLatin1(name));
  return env;
}

// On timeout the process is killed, false comes back and *out is left untouched; on a normal
// finish *out is filled even when the exit code is nonzero.
bool TXvfbSession::XdoTool(const QStringList &args, QString *out, int timeoutMs) const {
  QProcess p;
  p.setProcessEnvironment(Environment());
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(2000);
    return false;
  }
  if (out)
    *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// XdoTool's result is ignored, so any failure, a search that matched nothing included, gives an
// empty list.
QStringList TXvfbSession::VisibleWindows(const QString &namePattern) const {
  QString ids;
  XdoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern},
          &ids);
  return ids.split(u'\n', Qt::SkipEmptyParts);
}

// The do-while makes at least one search even with a zero timeout.
QString TXvfbSession::WaitForWindow(const QString &namePattern, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  do {
    const QStringList ids = VisibleWindows(namePattern);
    if (!ids.isEmpty())
      return ids.first().trimmed();
    Pause(150);
  } while (!deadline.hasExpired());
  return QString();
}

// The pattern "." matches any window whose name has at least one character.
QString TXvfbSession::WaitForOtherWindow(const QString &except, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  do {
    for (const QString &id : VisibleWindows(QStringLiteral(".")))
      if (id.trimmed() != except)
        return id.trimmed();
    Pause(150);
  } while (!deadline.hasExpired());
  return QString();
}

// The ids come from trimmed output split on newlines, so an id returned earlier compares equal
// here without trimming.
bool TXvfbSession::WaitForWindowGone(const QString &window, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  do {
    if (!VisibleWindows(QStringLiteral(".")).contains(window))
      return true;
    Pause(150);
  } while (!deadline.hasExpired());
  return false;
}

bool TXvfbSession::Focus(const QString &window) const {
  // No window manager runs here, so focus is set directly, not activated.
  return XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

// Focus is set once; each key is then a separate xdotool call, and --clearmodifiers releases held
// modifiers for it.
bool TXvfbSession::Keys(const QString &window, const QStringList &keys) const {
  if (!Focus(window))
    return false;
  for (const QString &key : keys) {
    if (!XdoTool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}))
      return false;
    // One key at a time, so that the program handles them in order.
    Pause(60);
  }
  return true;
}

bool TXvfbSession::Type(const QString &window, const QString &text) const {
  if (!Focus(window))
    return false;
  return XdoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

// With --window, x and y are taken relative to that window.
bool TXvfbSession::Click(const QString &window, int x, int y) const {
  // No --sync: it would wait forever when the pointer is already there.
  if (!XdoTool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                QString::number(y)}))
    return false;
  // The click goes wherever the pointer is at that moment, so the move is given time to take
  // effect first.
  Pause(100);
  return XdoTool({QStringLiteral("click"), QStringLiteral("1")});
}

// Returns only when two checks 200 ms apart see the same size. lastSize starts at -1, so the first
// sighting never returns: sizes 100, 158, 158 return on the third check. An empty file returns an
// empty array, just as a timeout does, and a failed open simply leads to another check.
QByteArray WaitForFileBytes(const QString &path, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  qint64 lastSize = -1;
  do {
    const QFileInfo info(path);
    if (info.exists()) {
      if (info.size() == lastSize) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
          return f.readAll();
      }
      lastSize = info.size();
    }
    Pause(200);
  } while (!deadline.hasExpired());
  return QByteArray();
}
