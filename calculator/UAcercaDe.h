#pragma once
// About window of Sumelia.

#include <QDialog>
#include <QLabel>

class TSkinSpeedButton;

// A label that shows an address underlined and opens its link target through
// the desktop's open action when clicked; blue while the mouse is over it.
class TSkinLinkLabel : public QLabel {
public:
  explicit TSkinLinkLabel(QWidget *parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString &value);
  QString Link() const { return FLink; }
  void SetLink(const QString &value) { FLink = value; }
  // As a user's click.
  void Click();

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

private:
  QString FLink;
  QPalette FNormal;
};

class TFAcercaDe : public QDialog {
public:
  explicit TFAcercaDe(QWidget *parent = nullptr);

  void FormCreate(QObject *Sender);
  void ZOVButton1Click(QObject *Sender);

  QLabel *Imagen = nullptr;
  QLabel *Titulo = nullptr;
  QLabel *Version = nullptr;
  QLabel *CopyRight = nullptr;
  QLabel *Image2 = nullptr;
  TSkinLinkLabel *bsSkinLinkLabel1 = nullptr;
  QLabel *Image3 = nullptr;
  TSkinLinkLabel *bsSkinLinkLabel2 = nullptr;
  QLabel *Label2 = nullptr;
  TSkinSpeedButton *ZOVButton1 = nullptr;

protected:
  void showEvent(QShowEvent *event) override;

private:
  bool FCentred = false;
};

extern TFAcercaDe *FAcercaDe;
