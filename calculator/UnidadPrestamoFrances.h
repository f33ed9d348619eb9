#pragma once
// Loan window of Sumelia: the monthly payment of a French-method loan and its
// amortization report.

#include <QDialog>

class QGroupBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class TNumericEdit;
class TRichEdit;
class TZOVLabelNumber;

// The years accepted, either sign: 12,000 months keep the report a few
// hundred kilobytes that fill and scroll at once, and far inside 32 bits.
constexpr int AnosMaximos = 1000;

// The message for a whole number of years beyond that bound.
extern const QString MensajeAnosMaximos;

class TPrestamoFrances : public QDialog {
public:
  explicit TPrestamoFrances(QWidget *parent = nullptr);

  void FormCreate(QObject *Sender);
  void BotonCalcularClick(QObject *Sender);
  void BotonImprimirClick(QObject *Sender);

  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label3;
  TNumericEdit *C;
  TNumericEdit *IA;
  TNumericEdit *NA;
  QPushButton *BotonCalcular;
  QPushButton *BotonImprimir;
  QGroupBox *GroupBox1;
  TZOVLabelNumber *CuotaMensual;
  QFrame *bsSkinPanel1;
  TRichEdit *Informe;
  QScrollBar *bsSkinScrollBar1;
};

extern TPrestamoFrances *PrestamoFrances;
