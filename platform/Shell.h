#pragma once
// The desktop's "open" action: documents, web and mail addresses and the help
// viewer are handed to the desktop and never waited for.

#include <QString>
#include <QUrl>
#include <functional>

// The address an open action hands to the desktop: a text with a scheme
// (https:, mailto:) as it stands, anything else as a local file, made
// absolute against the current folder.
QUrl ShellTarget(const QString &target);

// Starts the desktop's open action on the target. The outcome is not
// reported: a target nothing can open just does nothing.
void ShellOpen(const QString &target);

// Tests take the address instead of the desktop.
using ShellHook = std::function<void(const QUrl &url)>;
void SetShellHook(ShellHook hook);
