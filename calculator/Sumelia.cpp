#include "Application.h"

#include <QWidget>

int main(int argc, char *argv[]) {
  if (!DisplayAvailable("sumelia"))
    return 1;
  TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Sumelia"));
  QWidget window;
  window.setWindowTitle(app.Title());
  window.show();
  return app.exec();
}
