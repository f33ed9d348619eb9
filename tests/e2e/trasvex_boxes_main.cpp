// The installer built for the end-to-end tests: every message box is one
// line on standard error instead of a window waiting for a click, and after
// an error box the window closes as the user would close it.
#include "UTrasvex.h"

#include <QMetaObject>
#include <QWidget>
#include <cstdio>

int main(int argc, char *argv[]) {
  TBoxSinks sinks;
  sinks.Warning = [](const QString &caption, const QString &text) {
    fprintf(stderr, "warning box: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
  };
  sinks.Error = [](QWidget *window, const QString &caption, const QString &text) {
    fprintf(stderr, "error box: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
  };
  return TrasvexMain(argc, argv, sinks);
}
