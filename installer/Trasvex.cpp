#include "Application.h"
#include "UTrasvex.h"

#include <QByteArray>
#include <QFile>
#include <QMetaObject>
#include <cstdio>
#include <malloc.h>

int main(int argc, char *argv[]) {
  if (!DisplayAvailable("trasvex"))
    return 0;
  // Taken before the application object removes the arguments it knows.
  const QByteArray token = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  const bool hasToken = argc > 1;
  const QString archive = argc > 2 ? QFile::decodeName(argv[2]) : QString();

  // Each entry is held whole in memory; keep freed blocks for the next one
  // instead of handing them back and faulting fresh pages in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);

  TApplication app(argc, argv);
  PrepareApplication();

  // For the end-to-end tests only: TRASVEX_TEST_BOXES=stderr prints every
  // message box as one line on standard error instead of waiting for a
  // click, and after an error box closes the window as the user would.
  const bool boxesToStderr = qgetenv("TRASVEX_TEST_BOXES") == "stderr";
  if (boxesToStderr)
    SetWarningBoxHook([](const QString &caption, const QString &text) {
      fprintf(stderr, "warning box: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    });

  if (!LaunchTokenMatches(hasToken ? token.constData() : nullptr)) {
    ShowLaunchWarning();
    return 0;
  }
  if (archive.isEmpty())
    return 0;

  TFTrasvex window(archive);
  if (boxesToStderr)
    app.SetErrorBoxHook([&window](const QString &caption, const QString &text) {
      fprintf(stderr, "error box: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
      QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
    });
  window.show();
  app.exec();
  return 0;
}
