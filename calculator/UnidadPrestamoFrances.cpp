#include "UnidadPrestamoFrances.h"

#include "Fonts.h"
#include "NumberText.h"
#include "NumericEdit.h"
#include "RichEdit.h"
#include "UnidadInteresSimple.h"
#include "zov.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>

TPrestamoFrances *PrestamoFrances = nullptr;

const QString MensajeAnosMaximos =
    QStringLiteral("Número de años fuera de límites.\r\n\rEscriba un número entero de años entre -%1 y %1.")
        .arg(AnosMaximos);

namespace {

const QString Guiones(62, QLatin1Char('-'));

// A sign and decimal digits, of any size, between characters up to the
// blank, as the integer conversion reads them.
bool EsEntero(const QString &texto) {
  qsizetype i = 0, fin = texto.size();
  while (i < fin && texto.at(i).unicode() <= u' ')
    ++i;
  while (fin > i && texto.at(fin - 1).unicode() <= u' ')
    --fin;
  if (i < fin && (texto.at(i) == u'+' || texto.at(i) == u'-'))
    ++i;
  if (i == fin)
    return false;
  for (; i < fin; ++i)
    if (texto.at(i) < u'0' || texto.at(i) > u'9')
      return false;
  return true;
}

// A bar with nothing to scroll paints no thumb; left to itself a style
// paints one over the whole groove, or where the default range puts it.
class TBarraInforme : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

protected:
  void paintEvent(QPaintEvent *event) override {
    if (minimum() != maximum()) {
      QScrollBar::paintEvent(event);
      return;
    }
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.subControls.setFlag(QStyle::SC_ScrollBarSlider, false);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
  }
};

} // namespace

TPrestamoFrances::TPrestamoFrances(QWidget *parent) : QDialog(parent) {
  PrepararVentana(this, QStringLiteral("Prestamos."), 590, 523);
  Label1 = CrearEtiqueta(this, QStringLiteral("Capital:"), 8, 16, 105, 25);
  Label2 = CrearEtiqueta(this, QStringLiteral("Interés anual:"), 8, 48, 105, 25);
  Label3 = CrearEtiqueta(this, QStringLiteral("Nº de años:"), 8, 80, 105, 25);
  C = CrearEdicion(this, false, 120, 16, 121, 20);
  IA = CrearEdicion(this, false, 120, 48, 121, 20);
  NA = CrearEdicion(this, true, 120, 80, 121, 20);
  BotonCalcular = new QPushButton(QStringLiteral("Calcular"), this);
  BotonCalcular->setGeometry(496, 16, 75, 25);
  BotonImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  BotonImprimir->setGeometry(496, 56, 75, 25);
  GroupBox1 = new QGroupBox(QStringLiteral(" Cuota Mensual  "), this);
  GroupBox1->setGeometry(264, 16, 217, 73);
  GroupBox1->setFont(LayoutFont(QStringLiteral("Arial"), 12, true));
  CuotaMensual = CrearVisor(GroupBox1, 8, 32, 201, 32);

  bsSkinPanel1 = new QFrame(this);
  bsSkinPanel1->setFrameStyle(QFrame::Box | QFrame::Plain);
  bsSkinPanel1->setGeometry(0, 120, 590, 403);
  Informe = new TRichEdit(bsSkinPanel1);
  Informe->setGeometry(1, 1, 569, 401);
  Informe->setFont(LayoutFont(QStringLiteral("Courier New"), 15, false));
  Informe->setFrameStyle(QFrame::NoFrame);
  // The report scrolls by the bar beside it, as the layout places it.
  Informe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bsSkinScrollBar1 = new TBarraInforme(Qt::Vertical, bsSkinPanel1);
  bsSkinScrollBar1->setGeometry(570, 1, 19, 401);
  bsSkinScrollBar1->setEnabled(false);
  // Nothing to scroll until the report outgrows the edit.
  bsSkinScrollBar1->setRange(0, 0);
  QScrollBar *propia = Informe->verticalScrollBar();
  connect(propia, &QScrollBar::rangeChanged, bsSkinScrollBar1, [this, propia](int minimo, int maximo) {
    bsSkinScrollBar1->setRange(minimo, maximo);
    bsSkinScrollBar1->setPageStep(propia->pageStep());
    bsSkinScrollBar1->setEnabled(maximo > minimo);
  });
  connect(propia, &QScrollBar::valueChanged, bsSkinScrollBar1, &QScrollBar::setValue);
  connect(bsSkinScrollBar1, &QScrollBar::valueChanged, propia, &QScrollBar::setValue);

  setTabOrder(C, IA);
  setTabOrder(IA, NA);
  setTabOrder(NA, BotonCalcular);
  setTabOrder(BotonCalcular, BotonImprimir);
  setTabOrder(BotonImprimir, Informe);

  connect(BotonCalcular, &QPushButton::clicked, this, [this] { BotonCalcularClick(BotonCalcular); });
  connect(BotonImprimir, &QPushButton::clicked, this, [this] { BotonImprimirClick(BotonImprimir); });
  FormCreate(this);
}

void TPrestamoFrances::FormCreate(QObject * /*Sender*/) { CuotaMensual->AsignarValor(0); }

void TPrestamoFrances::BotonCalcularClick(QObject * /*Sender*/) {
  // A whole number beyond the bound is no format error: it gets a message
  // of its own, and the click ends as after the format message.
  bool fueraDeLimites = false;
  const auto anosValidos = [this, &fueraDeLimites] {
    if (!EsEntero(NA->Text()))
      return false;
    int anos = 0;
    if (!TryStrToInt(NA->Text(), anos) || anos < -AnosMaximos || anos > AnosMaximos) {
      fueraDeLimites = true;
      MostrarMensaje(MensajeAnosMaximos);
    }
    return true;
  };
  if (!PrepararEntradas({C, IA, NA}, {C, IA, NA}, anosValidos) || fueraDeLimites)
    return;
  const Extended P = StrToFloat(C->Text());
  const Extended A = StrToFloat(IA->Text());
  const int Y = StrToInt(NA->Text());
  const int n = Y * 12;
  const Extended i = Divide(A, Multiply(12, 100));
  const Extended base = Add(1, i);
  const Extended a = Divide(Subtract(1, Power(base, -n)), i);
  const Extended s = Divide(Subtract(Power(base, n), 1), i);
  const Extended q = Divide(P, a);
  CuotaMensual->AsignarValor(q);

  // The lines are set in one step: appending them one by one costs ten
  // times as much on long reports.
  QStringList lineas;
  lineas.reserve(n > 0 ? n + 13 : 13);
  lineas << QStringLiteral("CALCULO DE PRÉSTAMOS.") << Guiones
         << QStringLiteral("Capital:       ") + Format(QStringLiteral("%15.2n"), P).trimmed()
         << QStringLiteral("Interés anual: ") + Format(QStringLiteral("%2.2n"), A) + QStringLiteral(" %")
         << QStringLiteral("Años:          ") + IntToStr(Y) << QStringLiteral(" ")
         << QStringLiteral("Cuota Mensual: ") + CuotaMensual->Text().trimmed() << Guiones
         << QStringLiteral(" ")
         << QStringLiteral("Periodo    Amortización         Intereses    Capital Pendiente")
         << QStringLiteral("-------    ------------         ---------    -----------------");
  Extended O = P;
  Extended T = 0;
  try {
    for (int k = 1; k <= n; ++k) {
      const Extended m = Multiply(Power(base, k - 1), Divide(P, s));
      const Extended r = Subtract(q, m);
      O = Subtract(O, m);
      T = Add(T, r);
      lineas << QStringLiteral(" ") + Format(QStringLiteral("%3d"), k) + QStringLiteral("    ") +
                    Format(QStringLiteral("%15.2n"), m) + QStringLiteral("    ") +
                    Format(QStringLiteral("%14.2n"), r) + QStringLiteral("      ") +
                    Format(QStringLiteral("%15.2n"), O);
    }
  } catch (...) {
    // A fault in the months leaves the report as far as it got.
    Informe->SetLines(lineas);
    throw;
  }
  lineas << Guiones << QStringLiteral("Intereses pagados:         ") + Format(QStringLiteral("%14.2n"), T);
  Informe->SetLines(lineas);
}

void TPrestamoFrances::BotonImprimirClick(QObject * /*Sender*/) {
  Informe->Print(QStringLiteral("Informe Prestamo."));
}
