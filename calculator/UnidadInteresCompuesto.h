#pragma once
// Compound interest window of Sumelia.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TNumericEdit;
class TZOVLabelNumber;

class TInteresCompuesto : public QDialog {
public:
  explicit TInteresCompuesto(QWidget *parent = nullptr);

  void FormCreate(QObject *Sender);
  void BotonCalcularClick(QObject *Sender);

  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label3;
  TNumericEdit *CI;
  TNumericEdit *IP;
  TNumericEdit *NP;
  QPushButton *BotonCalcular;
  QFrame *Panel1;
  QLabel *Label4;
  QFrame *GroupBox1;
  TZOVLabelNumber *CF;
};

extern TInteresCompuesto *InteresCompuesto;
