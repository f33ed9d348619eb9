#include "UnidadInteresCompuesto.h"

#include "NumberText.h"
#include "NumericEdit.h"
#include "UnidadInteresSimple.h"
#include "zov.h"

#include <QPushButton>

TInteresCompuesto *InteresCompuesto = nullptr;

TInteresCompuesto::TInteresCompuesto(QWidget *parent)
    : TVentanaInteres(
          QStringLiteral("Interés Compuesto"),
          {402, 215, 121, QRect(296, 96, 73, 25), QRect(16, 136, 369, 2), QRect(152, 152, 217, 41)}, parent) {
  connect(BotonCalcular, &QPushButton::clicked, this, [this] { BotonCalcularClick(BotonCalcular); });
  FormCreate(this);
}

void TInteresCompuesto::FormCreate(QObject * /*Sender*/) { CF->SetNumDigits(18); }

void TInteresCompuesto::BotonCalcularClick(QObject * /*Sender*/) {
  Extended C, N, R;
  if (!LeerEntradas(C, N, R))
    return;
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
