#include "UAcercaDe.h"

#include "Constantes.h"
#include "Fonts.h"
#include "Shell.h"
#include "SkinControls.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QScreen>

// SUMELIA_WEB, SUMELIA_EMAIL and SUMELIA_COLABORAR are settings of the build.

TFAcercaDe *FAcercaDe = nullptr;

// The pictures live in a static library, whose resources must be pulled in.
static void InitAcercaDeResources() { Q_INIT_RESOURCE(AcercaDe); }

namespace {

const QColor ColorTitulo(102, 136, 170);

QLabel *Etiqueta(QWidget *parent, const QRect &place, const QFont &font) {
  auto *label = new QLabel(parent);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, ColorTitulo);
  label->setPalette(pal);
  return label;
}

QLabel *Dibujo(QWidget *parent, const QRect &place, const QString &resource) {
  auto *label = new QLabel(parent);
  label->setGeometry(place);
  // The icon is drawn at exactly the rectangle's size, so the picture fits any rectangle.
  label->setPixmap(QIcon(resource).pixmap(place.size()));
  return label;
}

} // namespace

TSkinLinkLabel::TSkinLinkLabel(QWidget *parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont font = LayoutFont(QStringLiteral("Arial"), 14, false);
  font.setUnderline(true);
  setFont(font);
}

void TSkinLinkLabel::SetCaption(const QString &value) {
  setText(value);
  adjustSize();
}

void TSkinLinkLabel::Click() { ShellOpen(FLink); }

void TSkinLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
  // A release outside the label does not open the link, so dragging off the label cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Click();
  QLabel::mouseReleaseEvent(event);
}

void TSkinLinkLabel::enterEvent(QEnterEvent *event) {
  // The palette is saved before it turns blue, so leaveEvent restores whatever colours the label
  // had.
  FNormal = palette();
  QPalette pal = FNormal;
  pal.setColor(QPalette::WindowText, Qt::blue);
  setPalette(pal);
  QLabel::enterEvent(event);
}

void TSkinLinkLabel::leaveEvent(QEvent *event) {
  setPalette(FNormal);
  QLabel::leaveEvent(event);
}

TFAcercaDe::TFAcercaDe(QWidget *parent) : QDialog(parent) {
  // Must run before the first Dibujo call, which loads ":/acercade/" resources.
  InitAcercaDeResources();
  setWindowTitle(QStringLiteral("Acerca de..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(612, 314);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(242, 241, 238));
  setPalette(pal);
  setAutoFillBackground(true);

  Imagen = Dibujo(this, QRect(0, 0, 164, 314), QStringLiteral(":/acercade/lateral.svg"));
  Titulo = Etiqueta(this, QRect(176, 0, 417, 65), LayoutFont(QStringLiteral("Verdana"), 49, true));
  Titulo->setText(QStringLiteral("Sumelia"));
  Version = Etiqueta(this, QRect(176, 64, 417, 25), LayoutFont(QStringLiteral("Arial"), 21, true));
  CopyRight = Etiqueta(this, QRect(176, 88, 417, 25), LayoutFont(QStringLiteral("Arial"), 15, true));

  Image2 = Dibujo(this, QRect(176, 168, 16, 16), QStringLiteral(":/acercade/web.svg"));
  bsSkinLinkLabel1 = new TSkinLinkLabel(this);
  // The label is only placed here; SetCaption sizes it to its text.
  bsSkinLinkLabel1->move(200, 167);
  bsSkinLinkLabel1->SetCaption(QStringLiteral(SUMELIA_WEB));
  bsSkinLinkLabel1->SetLink(QStringLiteral(SUMELIA_WEB));

  Image3 = Dibujo(this, QRect(384, 167, 16, 16), QStringLiteral(":/acercade/correo.svg"));
  bsSkinLinkLabel2 = new TSkinLinkLabel(this);
  bsSkinLinkLabel2->move(408, 167);
  bsSkinLinkLabel2->SetCaption(QStringLiteral(SUMELIA_EMAIL));
  // String literal joining makes the mail link "mailto:" followed by the build's address.
  bsSkinLinkLabel2->SetLink(QStringLiteral("mailto:" SUMELIA_EMAIL));

  Label2 = new QLabel(this);
  Label2->setGeometry(176, 200, 425, 65);
  Label2->setWordWrap(true);
  Label2->setText(QStringLiteral("Sumelia es gratuito. Si le resulta útil, puede colaborar con su desarrollo "
                                 "mediante una aportación voluntaria."));
  Label2->hide();

  ZOVButton1 = new TSkinSpeedButton(this);
  ZOVButton1->setGeometry(488, 264, 110, 41);
  ZOVButton1->setCursor(Qt::PointingHandCursor);
  ZOVButton1->SetPicture(QIcon(QStringLiteral(":/acercade/colaborar.svg")));
  ZOVButton1->setIconSize(QSize(100, 29));
  ZOVButton1->OnClick = [this](QObject *Sender) { ZOVButton1Click(Sender); };
  ZOVButton1->hide();

  FormCreate(this);
}

void TFAcercaDe::FormCreate(QObject * /*Sender*/) {
  Version->setText(QStringLiteral("Versión ") + VersionPrograma);
  CopyRight->setText(QStringLiteral("Copyright") + CopyrightPrograma);
}

void TFAcercaDe::ZOVButton1Click(QObject * /*Sender*/) { ShellOpen(QStringLiteral(SUMELIA_COLABORAR)); }

void TFAcercaDe::showEvent(QShowEvent *event) {
  // Centres only on the first show, so a later show keeps the position the user left it in. With
  // no primary screen, the dialog stays where it is.
  if (!FCentred) {
    FCentred = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}
