// The peer of the start-up benchmark: a Qt Widgets window and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setFixedSize(560, 484);
  window.show();
  return app.exec();
}
