#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
ShellHook &Hook() {
  static ShellHook hook;
  return hook;
}
} // namespace

QUrl ShellTarget(const QString &target) {
  const QUrl url(target, QUrl::StrictMode);
  // One letter before the colon would be a drive, not a scheme.
  if (url.isValid() && url.scheme().size() > 1)
    return url;
  return QUrl::fromLocalFile(QFileInfo(QDir::current(), target).absoluteFilePath());
}

void SetShellHook(ShellHook hook) { Hook() = std::move(hook); }

void ShellOpen(const QString &target) {
  const QUrl url = ShellTarget(target);
  if (Hook()) {
    Hook()(url);
    return;
  }
  // Qt hands the address to xdg-open (or the desktop portal) as a detached
  // process: nothing here waits for it or reads its result.
  QDesktopServices::openUrl(url);
}
