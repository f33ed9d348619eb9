// Renders the calculator's windows in each look of the options dialog's skin
// list: per look the main window (side panel open, a tape long enough to
// scroll), the options dialog on each of its tabs, the simple-interest
// window and an error box, then one sheet with all of them side by side;
// and the skin list opened over its tab, with the pointer's entry highlighted.
#include "Application.h"
#include "DialogControls.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "UAcercaDe.h"
#include "UnidadInteresCompuesto.h"
#include "UnidadInteresSimple.h"
#include "UnidadPrestamoFrances.h"
#include "UnidadPropiedades.h"
#include "zov.h"

#include <QAbstractItemView>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QThread>
#include <cstdio>

namespace {

QImage Shot(QWidget *w) {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  return w->grab().toImage();
}

QImage Sheet(const QList<QImage> &images, const QString &title) {
  int width = 0, height = 0;
  for (const QImage &i : images) {
    width += i.width() + 12;
    height = std::max(height, i.height());
  }
  QImage sheet(width + 12, height + 40, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.drawText(12, 22, title);
  int x = 12;
  for (const QImage &i : images) {
    p.drawImage(x, 32, i);
    x += i.width() + 12;
  }
  return sheet;
}

// The dialog with its open skin list drawn over it where it shows on screen.
QImage WithPopup(QWidget *window, QWidget *popup) {
  const QImage back = Shot(window), front = Shot(popup);
  const QPoint offset = popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
  const QRect all = QRect(QPoint(0, 0), back.size()) | QRect(offset, front.size());
  QImage image(all.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.drawImage(-all.topLeft(), back);
  p.drawImage(offset - all.topLeft(), front);
  return image;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc < 2) {
    fprintf(stderr, "usage: skin_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Sumelia"));
  const QDir out(QString::fromLocal8Bit(argv[1]));

  new TSumeliaFormulario;
  FAcercaDe = new TFAcercaDe;
  Propiedades = new TPropiedades;
  InteresCompuesto = new TInteresCompuesto;
  InteresSimple = new TInteresSimple;
  PrestamoFrances = new TPrestamoFrances;

  TSumeliaFormulario *main = SumeliaFormulario;
  QStringList tape;
  for (int i = 1; i <= 40; ++i)
    tape << QStringLiteral("%1 +").arg(QString::number(i * 12.5, 'f', 2), 20);
  main->Cuenta->SetItems(tape);
  main->Datos->SetValor(1234.5L);
  main->Opciones(main->BotonTrigonometria);
  main->show();

  const QStringList looks = EntradasSkin();
  for (int look = 0; look < looks.size(); ++look) {
    Propiedades->SelSkin->SetItemIndex(look);
    const QString name = QStringLiteral("%1-%2").arg(look).arg(looks[look].section(QLatin1Char(' '), 0, 0));
    QList<QImage> images;
    images << Shot(main);

    Propiedades->Formato->SetItemIndex(1);
    Propiedades->show();
    for (int tab = 0; tab < Propiedades->PageControl1->PageCount(); ++tab) {
      Propiedades->PageControl1->SetTabIndex(tab);
      const QImage image = Shot(Propiedades);
      image.save(out.filePath(QStringLiteral("%1-options-%2.png").arg(name).arg(tab)));
      images << image;
    }
    TSkinComboBox *list = Propiedades->SelSkin;
    list->showPopup();
    QAbstractItemView *view = list->view();
    view->setCurrentIndex(view->model()->index((look + 1) % looks.size(), 0));
    const QImage open = WithPopup(Propiedades, view->window());
    open.save(out.filePath(name + QStringLiteral("-skinlist.png")));
    images << open;
    list->hidePopup();
    Propiedades->hide();

    InteresSimple->show();
    images << Shot(InteresSimple);
    InteresSimple->hide();

    QMessageBox box(QMessageBox::Critical, app.Title(), QStringLiteral("Floating point division by zero."),
                    QMessageBox::Ok);
    box.show();
    images << Shot(&box);
    box.hide();

    images[0].save(out.filePath(name + QStringLiteral("-main.png")));
    images[images.size() - 2].save(out.filePath(name + QStringLiteral("-interest.png")));
    images.back().save(out.filePath(name + QStringLiteral("-message.png")));
    Sheet(images, looks[look]).save(out.filePath(name + QStringLiteral("-sheet.png")));
  }
  return 0;
}
