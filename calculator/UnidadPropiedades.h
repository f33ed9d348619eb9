#pragma once
// Options dialog of Sumelia: number format, VAT rate, print header and skin.

#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSkinCheckBox;
class TSkinComboBox;
class TSkinPageControl;
class TSkinRadioGroup;
class TSkinSpinEdit;

class TPropiedades : public QDialog {
public:
  // Lays out the dialog, then runs FormCreate.
  explicit TPropiedades(QWidget *parent = nullptr);

  // Handlers.
  void FormCreate(QObject *Sender);
  void AplicarClick(QObject *Sender);
  void FormatoClick(QObject *Sender);
  void IncluirCabeceraClick(QObject *Sender);
  void SelSkinChange(QObject *Sender);

  QPushButton *Aplicar = nullptr;
  TSkinPageControl *PageControl1 = nullptr;
  QWidget *PropFormato = nullptr;
  QWidget *PropIVA = nullptr;
  QWidget *TabSheet1 = nullptr;
  QWidget *TabSkins = nullptr;
  QFrame *bsSkinPanel1 = nullptr;
  QFrame *bsSkinPanel2 = nullptr;
  QFrame *bsSkinPanel3 = nullptr;
  QFrame *bsSkinPanel4 = nullptr;

  // Page "Formato".
  TSkinRadioGroup *Formato = nullptr;
  QGroupBox *OpcionesFormato = nullptr;
  TSkinSpinEdit *Decimales = nullptr;
  QLabel *EtiquetaDecimales = nullptr;
  TSkinCheckBox *SeparadorMiles = nullptr;

  // Page "I.V.A.".
  QGroupBox *TipoDeIva = nullptr;
  TSkinSpinEdit *IVA = nullptr;

  // Page "Impresión".
  QGroupBox *GroupBox1 = nullptr;
  TSkinCheckBox *IncluirCabecera = nullptr;
  QLabel *Label1 = nullptr;
  QLineEdit *L1 = nullptr;
  QLineEdit *L2 = nullptr;
  QLineEdit *L3 = nullptr;
  QLineEdit *L4 = nullptr;

  // Page "Skins".
  QGroupBox *bsSkinGroupBox1 = nullptr;
  TSkinComboBox *SelSkin = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Layout();
};

extern TPropiedades *Propiedades;

// The entries of the skin list, and the stored skin of the main window that
// each entry from 1 on selects (entry 0 clears the skin).
QStringList EntradasSkin();
QString SkinAlmacenado(int entrada);

// Makes the stored skins of the program's resources readable; the dialog
// does it itself, code that uses the skin data before it calls it first.
void RegistrarSkins();
