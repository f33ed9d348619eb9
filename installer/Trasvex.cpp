#include "Application.h"

#include <QWidget>

int main(int argc, char *argv[]) {
  if (!DisplayAvailable("trasvex"))
    return 0;
  TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Trasvex"));
  QWidget window;
  window.setWindowTitle(app.Title());
  window.show();
  app.exec();
  return 0;
}
