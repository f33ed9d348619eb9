#include "UnidadInteresCompuesto.h"

#include "NumberText.h"
#include "NumericEdit.h"
#include "UnidadInteresSimple.h"
#include "zov.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TInteresCompuesto *InteresCompuesto = nullptr;

TInteresCompuesto::TInteresCompuesto(QWidget *parent) : QDialog(parent) {
  PrepararVentana(this, QStringLiteral("Interés Compuesto"), 402, 215);
  Label1 = CrearEtiqueta(this, QStringLiteral("Capital Inicial:"), 8, 32, 137, 25);
  Label2 = CrearEtiqueta(this, QStringLiteral("Interés periodo:"), 8, 64, 137, 25);
  Label3 = CrearEtiqueta(this, QStringLiteral("Número periodos:"), 8, 96, 137, 25);
  CI = CrearEdicion(this, false, 152, 32, 121, 20);
  IP = CrearEdicion(this, false, 152, 64, 121, 20);
  NP = CrearEdicion(this, true, 152, 96, 121, 20);
  BotonCalcular = new QPushButton(QStringLiteral("Calcular"), this);
  BotonCalcular->setGeometry(296, 96, 73, 25);
  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Panel1->setGeometry(16, 136, 369, 2);
  Label4 = CrearEtiqueta(this, QStringLiteral("Capital Final:"), 32, 160, 113, 25);
  GroupBox1 = new QFrame(this);
  GroupBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  GroupBox1->setGeometry(152, 152, 217, 41);
  CF = CrearVisor(GroupBox1, 8, 8, 201, 25);
  setTabOrder(CI, IP);
  setTabOrder(IP, NP);
  setTabOrder(NP, BotonCalcular);

  connect(BotonCalcular, &QPushButton::clicked, this, [this] { BotonCalcularClick(BotonCalcular); });
  FormCreate(this);
}

void TInteresCompuesto::FormCreate(QObject * /*Sender*/) { CF->SetNumDigits(18); }

void TInteresCompuesto::BotonCalcularClick(QObject * /*Sender*/) {
  if (!PrepararEntradas({CI, NP, IP}, {CI, IP, NP}))
    return;
  const Extended C = StrToFloat(CI->Text());
  const Extended N = StrToFloat(NP->Text());
  const Extended R = Divide(StrToFloat(IP->Text()), 100);
  // An "ERROR" left by an earlier click would read as a failure of this
  // power whenever the power gives back its base; show the kept value first.
  if (CF->Text().trimmed() == SError)
    CF->SetText(CF->FormatearValor(CF->Valor()));
  CF->AsignarValor(Add(R, 1));
  CF->Potencia(static_cast<Extended>(Trunc(N)));
  if (CF->Text().trimmed() == SError)
    return;
  CF->AsignarValor(Multiply(CF->Valor(), C));
}
