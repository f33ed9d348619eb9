/*
 * Builds the calculator's main window in code: the tape, seven digit displays, a tool bar, five
 * memory rows, the keypad and a side notebook with trigonometric and financial keys. After that it
 * loads the stored options from the ini file and formats the displays to match the tape. Many keys
 * share one handler, which tells them apart by comparing the sender pointer. The keyboard reaches
 * the same actions through an application-wide message hook that looks key codes up in two tables;
 * a Shift key-down picks the second table for the next key only. The constructor sets the global
 * window pointer before Layout, and Layout must run before FormCreate, which reads the widgets
 * Layout made.
 */
#include "Sumelia_Unidad_Principal.h"

#include "Application.h"
#include "Constantes.h"
#include "Fonts.h"
#include "IniFiles.h"
#include "RichEdit.h"
#include "SkinControls.h"
#include "SkinData.h"
#include "zov.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>

// VAT percent. FormCreate replaces it with the ini's "Tipo de IVA" / "IVA" value, keeping 16 when
// the key is absent.
Extended TipoIVA = 16;
// While false, AppMessage returns at once for every message.
bool TecladoActivo = true;
// Becomes 1 on a Shift key-down. The next key-down is looked up in MapaShift and puts it back to
// 0.
int ShiftPulsado = 0;

// Set as construction starts; the destructor clears it only if it still points at that window.
TSumeliaFormulario *SumeliaFormulario = nullptr;

namespace {

const QString kIniName = QStringLiteral("Sumelia.ini");
// Only the width ever changes. 726 reaches past the side panel (x 557, 145 wide); FormCreate's 560
// leaves the panel almost entirely outside the window.
constexpr int kClientHeight = 484;

// The tape's lines stand at a fixed pitch whatever the font's own height.
class TAlturaLinea : public QStyledItemDelegate {
public:
  // Keeps the width the base delegate asks for and forces the height. With 15, every tape line is
  // 15 px tall whatever the Courier New 12 font reports.
  TAlturaLinea(int height, QObject *parent) : QStyledItemDelegate(parent), FHeight(height) {}
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FHeight);
  }

private:
  int FHeight;
};

} // namespace

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this free function. It registers the
// :/sumelia pictures that Layout loads, so it runs before Layout.
static void InitSumeliaResources() { Q_INIT_RESOURCE(Sumelia); }

TSumeliaFormulario::TSumeliaFormulario(QWidget *parent) : QWidget(parent) {
  // The reference is valid while the window is created, as its handlers
  // and the windows created after it rely on.
  SumeliaFormulario = this;
  InitSumeliaResources();
  Layout();
  FormCreate(this);
}

// The file dialogs have no parent, so they are deleted here. The hook is cleared only by the
// window that is the registered one, so no callback is left pointing at a destroyed window.
TSumeliaFormulario::~TSumeliaFormulario() {
  delete DialogoAbrir;
  delete DialogoGuardar;
  if (SumeliaFormulario == this) {
    SetApplicationOnMessage(nullptr);
    SumeliaFormulario = nullptr;
  }
}

void TSumeliaFormulario::SetWidth(int value) { setFixedSize(value, kClientHeight); }

// Centres the window once, on its first show that comes from the program. Spontaneous shows from
// the window system, such as a restore, do not move it. frameGeometry includes the title bar, so
// the whole frame is centred.
void TSumeliaFormulario::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (FCentred || event->spontaneous())
    return;
  FCentred = true;
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

void TSumeliaFormulario::Layout() {
  setWindowTitle(QStringLiteral("Sumelia"));
  // There is no maximize hint, and the size is fixed below.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  const QFont fuenteVentana = LayoutFont(QStringLiteral("MS Sans Serif"), 10);
  setFont(fuenteVentana);
  setFixedSize(726, kClientHeight);

  // These adapt member handlers to TNotifyEvent so a button can be given one. Each receives the
  // clicked button as its sender.
  const auto opciones = [this](QObject *s) { Opciones(s); };
  const auto operadores = [this](QObject *s) { OpcionesOperadores(s); };
  const auto memoria = [this](QObject *s) { OpcionesMemoria(s); };

  // Makes a speed button on owner, which is the window itself or a notebook page.
  const auto boton = [](QWidget *owner, int left, int top, int w, int h, const QString &caption,
                        const QString &hint, const QFont &font, TNotifyEvent onClick) {
    auto *b = new TSkinSpeedButton(owner);
    b->setGeometry(left, top, w, h);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->setFont(font);
    b->OnClick = std::move(onClick);
    return b;
  };

  // Pictures of the image list, in its order, and the hidden button's own.
  for (const char *name :
       {"abrir", "guardar", "imprimir", "borrar", "copiar", "propiedades", "acercade", "ayuda", "cerrar"})
    IList16 << QIcon(QStringLiteral(":/sumelia/images/%1.svg").arg(QLatin1String(name)));

  // Displays first: the tape links to two of them.
  const auto display = [this](int left, int top, int w, int h, const QColor &back, const QColor &segments,
                              int segment, int topSpace, int leftSpace, int interSpace) {
    auto *d = new TZOVLabelNumber(this);
    d->setGeometry(left, top, w, h);
    d->SetAlignment(taRightJustify);
    d->SetBorder(true);
    d->SetColor(back);
    d->SetFontColor(segments);
    d->SetSegmentWidth(segment);
    d->SetTopSpace(topSpace);
    d->SetLeftSpace(leftSpace);
    d->SetInterSpace(interSpace);
    // Starting values only. FormCreate's formato sets 20 digits and the tape's decimals and
    // grouping.
    d->SetNumDigits(10);
    d->SetDecimales(3);
    d->SetFormatoGeneral(true);
    d->SetSeparadorMiles(false);
    return d;
  };
  const QColor skyBlue(166, 202, 240), navy(0, 0, 128), memoryBack(62, 62, 62), silver(192, 192, 192);
  Datos = display(223, 245, 313, 33, skyBlue, QColor(69, 69, 69), 2, 5, 5, 4);
  Operandos = display(223, 284, 313, 44, navy, Qt::white, 2, 5, 5, 4);
  // The memory displays stack upwards at a 25 px pitch: M1 at top 182, up to M5 at 82, level with
  // the rows of keys below.
  M5 = display(227, 82, 224, 25, memoryBack, silver, 2, 3, 3, 2);
  M4 = display(227, 107, 224, 25, memoryBack, silver, 2, 3, 3, 2);
  M3 = display(227, 132, 224, 25, memoryBack, silver, 2, 3, 3, 2);
  M2 = display(227, 157, 224, 25, memoryBack, silver, 2, 3, 3, 2);
  M1 = display(227, 182, 224, 25, memoryBack, silver, 2, 3, 3, 2);

  Cuenta = new TZOVCuenta(this);
  Cuenta->setObjectName(QStringLiteral("cuenta"));
  Cuenta->setGeometry(8, 8, 209, 320);
  Cuenta->setFont(LayoutFont(QStringLiteral("Courier New"), 12));
  // Parented to the tape, so it is deleted along with it.
  Cuenta->setItemDelegate(new TAlturaLinea(15, Cuenta));
  // The tape takes focus by click only, not by Tab.
  Cuenta->setFocusPolicy(Qt::ClickFocus);
  Cuenta->SetXDato(Datos);
  Cuenta->SetXTotal(Operandos);
  Cuenta->SetOperador(QStringLiteral(" "));

  // Tool bar.
  bsSkinToolBar1 = new TSkinToolBar(this);
  bsSkinToolBar1->setGeometry(224, 8, 315, 33);
  bsSkinToolBar1->SetButtonWidth(38);
  // A picture index of -1 takes the punteado icon, which is not in IList16.
  const auto herramienta = [&](int picture, const QString &hint, TNotifyEvent onClick) {
    auto *b = new TSkinSpeedButton(bsSkinToolBar1);
    b->SetPicture(picture >= 0 ? IList16[picture] : QIcon(QStringLiteral(":/sumelia/images/puntear.svg")));
    b->SetHint(hint);
    b->OnClick = std::move(onClick);
    bsSkinToolBar1->AddButton(b);
    return b;
  };
  BotonAbrirCuenta = herramienta(0, QStringLiteral("Carga una cuenta desde disco."), opciones);
  GuardarCuenta = herramienta(1, QStringLiteral("Guarda la cuenta en disco."), opciones);
  ImprimirCuenta = herramienta(2, QStringLiteral("Imprime la cuenta."), opciones);
  BorrarCuenta = herramienta(3, QStringLiteral("Borra toda la cuenta."), opciones);
  BotonCopiar = herramienta(4, QStringLiteral("Copiar el RESULTADO\nen el Portapapeles."), opciones);
  BotonPropiedades =
      herramienta(5, QStringLiteral("Propiedades"), [this](QObject *s) { BotonPropiedadesClick(s); });
  BotonPuntear =
      herramienta(-1, QStringLiteral("Puntea la cuenta."), [this](QObject *s) { BotonPuntearClick(s); });
  // Hidden and disabled; its handler BotonPuntearClick has an empty body.
  BotonPuntear->setVisible(false);
  BotonPuntear->setEnabled(false);
  BotonAcercaDe = herramienta(6, QStringLiteral("Acerca de ..."), opciones);
  BotonAyuda = herramienta(7, QStringLiteral("Ayuda"), opciones);

  // Memory area.
  const auto etiqueta = [this](int left, int top, int w, int h, const QString &caption, const QFont &font,
                               bool framed) {
    auto *l = new TSkinStdLabel(this);
    l->setGeometry(left, top, w, h);
    l->SetCaption(caption);
    l->setFont(font);
    l->SetFramed(framed);
    return l;
  };
  EtiquetaMemorias = etiqueta(223, 57, 316, 21, QStringLiteral("Memorias"), fuenteVentana, true);
  const QFont numeroMemoria = LayoutFont(QStringLiteral("Arial"), 11, true);
  Label6 = etiqueta(219, 86, 8, 17, QStringLiteral("5"), numeroMemoria, false);
  Label5 = etiqueta(219, 111, 8, 17, QStringLiteral("4"), numeroMemoria, false);
  Label4 = etiqueta(219, 136, 8, 17, QStringLiteral("3"), numeroMemoria, false);
  Label3 = etiqueta(219, 161, 8, 17, QStringLiteral("2"), numeroMemoria, false);
  Label2 = etiqueta(219, 186, 8, 17, QStringLiteral("1"), numeroMemoria, false);

  const QFont tecla12 = LayoutFont(QStringLiteral("Arial"), 12, true),
              tecla13 = LayoutFont(QStringLiteral("Arial"), 13, true);
  // The rows hold the addresses of the member pointers so the loop below can store the new buttons
  // in them. The hints differ slightly between rows, so each row carries its own.
  struct TFilaMemoria {
    int top;
    TSkinSpeedButton **sumar, **restar, **leer, **borrar;
    const char *hintSumar, *hintRestar, *hintBorrar;
  };
  const TFilaMemoria filas[] = {
      {84, &BotonM5Sumar, &BotonM5Restar, &BotonM5Leer, &BotonM5Borrar, "Suma dato a memoria. [F5]",
       "Resta dato de memoria. [Shift+F5]", "Borra memoria."},
      {109, &BotonM4Sumar, &BotonM4Restar, &BotonM4Leer, &BotonM4Borrar, "Suma dato a memoria.[F4]",
       "Resta dato de memoria. [Shift+F4]", "Borra memoria"},
      {134, &BotonM3Sumar, &BotonM3Restar, &BotonM3Leer, &BotonM3Borrar, "Suma dato a memoria.[F3]",
       "Resta dato de memoria. [Shift+F3]", "Borra memoria"},
      {159, &BotonM2Sumar, &BotonM2Restar, &BotonM2Leer, &BotonM2Borrar, "Suma dato a memoria. [F2]",
       "resta dato de memoria. [Shift+F2]", "Borra memoria."},
      {184, &BotonM1Sumar, &BotonM1Restar, &BotonM1Leer, &BotonM1Borrar, "Suma dato a memoria. [F1]",
       "Resta dato de memoria. [Shift+F1]", "Borra memoria."},
  };
  // Columns at x 451, 473, 495 and 517 (a 22 px step) give the +, -, R and C keys. All four go to
  // OpcionesMemoria, which finds the row from the sender.
  for (const TFilaMemoria &f : filas) {
    *f.sumar = boton(this, 451, f.top, 20, 20, QStringLiteral("+"), QString::fromUtf8(f.hintSumar), tecla12,
                     memoria);
    *f.restar = boton(this, 473, f.top, 20, 20, QStringLiteral("-"), QString::fromUtf8(f.hintRestar), tecla13,
                      memoria);
    *f.leer = boton(this, 495, f.top, 20, 20, QStringLiteral("R"), QStringLiteral("Lee memoria."), tecla12,
                    memoria);
    *f.borrar = boton(this, 517, f.top, 20, 20, QStringLiteral("C"), QString::fromUtf8(f.hintBorrar), tecla12,
                      memoria);
  }

  EtiquetaDatoResultado =
      etiqueta(223, 218, 316, 21, QStringLiteral("Dato y Resultado"), fuenteVentana, true);

  // Keypad: digits, zeros, operations, powers and percent.
  const QFont digito = LayoutFont(QStringLiteral("Arial"), 15, true);
  // Digit and zero keys go to OpcionesOperadores. Their rows sit at a 36 px pitch: top 334, 370,
  // 406 and 442.
  Numero7 = boton(this, 80, 334, 33, 33, QStringLiteral("7"), QString(), digito, operadores);
  Numero8 = boton(this, 116, 334, 33, 33, QStringLiteral("8"), QString(), digito, operadores);
  Numero9 = boton(this, 152, 334, 33, 33, QStringLiteral("9"), QString(), digito, operadores);
  Numero4 = boton(this, 80, 370, 33, 33, QStringLiteral("4"), QString(), digito, operadores);
  Numero5 = boton(this, 116, 370, 33, 33, QStringLiteral("5"), QString(), digito, operadores);
  Numero6 = boton(this, 152, 370, 33, 33, QStringLiteral("6"), QString(), digito, operadores);
  Numero1 = boton(this, 80, 406, 33, 33, QStringLiteral("1"), QString(), digito, operadores);
  Numero2 = boton(this, 116, 406, 33, 33, QStringLiteral("2"), QString(), digito, operadores);
  Numero3 = boton(this, 152, 406, 33, 33, QStringLiteral("3"), QString(), digito, operadores);
  CeroSimple = boton(this, 44, 442, 69, 33, QStringLiteral("0"), QString(), digito, operadores);
  CeroDoble = boton(this, 116, 442, 33, 33, QStringLiteral("00"), QString(), digito, operadores);
  TripleCero = boton(this, 152, 442, 33, 33, QStringLiteral("000"), QString(), digito, operadores);
  OperadorMultiplicacion =
      boton(this, 8, 334, 33, 33, QStringLiteral("*"), QStringLiteral("Multiplicación [*]"),
            LayoutFont(QStringLiteral("Arial"), 21, false), operadores);
  OperadorDivision = boton(this, 8, 442, 33, 33, QStringLiteral("÷"), QStringLiteral("Division [/]"),
                           LayoutFont(QStringLiteral("Arial"), 21, false), operadores);
  OperadorResta = boton(this, 188, 334, 49, 33, QStringLiteral("-"), QStringLiteral("Resta [-]"),
                        LayoutFont(QStringLiteral("Arial"), 27, false), operadores);
  OperadorSuma = boton(this, 188, 370, 49, 105, QStringLiteral("+"), QStringLiteral("Suma [+]"),
                       LayoutFont(QStringLiteral("Arial"), 27, false), operadores);
  const QFont potencia = LayoutFont(QStringLiteral("Arial"), 13, true);
  OperadorAlCuadrado = boton(this, 240, 370, 41, 33, QStringLiteral("X^2"),
                             QStringLiteral("Elevar al Cuadrado"), potencia, operadores);
  BotonElevarAlCubo = boton(this, 284, 370, 41, 33, QStringLiteral("X^3"), QStringLiteral("Elevar al cubo."),
                            potencia, operadores);
  BotonElevarAN = boton(this, 240, 406, 41, 33, QStringLiteral("X^Y"),
                        QStringLiteral("Eleva el número X al número Y"), potencia, operadores);
  OperadorPorcentage =
      boton(this, 328, 406, 85, 33, QStringLiteral("%"), QStringLiteral("Calculo de porcentages. [F9]"),
            LayoutFont(QStringLiteral("Arial"), 15, true), operadores);

  // Keypad: command keys.
  const QFont comando = LayoutFont(QStringLiteral("Arial"), 13, true);
  // The command keys go to the Opciones handler and are told apart by sender.
  OperadorIgual = boton(this, 8, 370, 33, 69, QStringLiteral("="), QStringLiteral("Igual [=]"),
                        LayoutFont(QStringLiteral("Arial"), 21, false), opciones);
  BorrarOperando = boton(this, 44, 334, 33, 33, QStringLiteral("CE"), QStringLiteral("Borrar Dato [<--]"),
                         comando, opciones);
  OperadorCambioSigno = boton(this, 44, 370, 33, 33, QStringLiteral("+-"), QStringLiteral("Cambio de Signo"),
                              comando, opciones);
  OperadorDecimal = boton(this, 44, 406, 33, 33, QStringLiteral("."), QStringLiteral("Punto decimal [.] [,]"),
                          LayoutFont(QStringLiteral("Arial"), 15, true), opciones);
  OperadorTotal = boton(this, 240, 334, 85, 33, QStringLiteral("Total"), QStringLiteral("TOTAL [Intro]"),
                        comando, opciones);
  BorrarOperacion = boton(this, 240, 442, 41, 33, QStringLiteral("C"),
                          QStringLiteral("Borra la última operación [Supr.]"), comando, opciones);
  BotonInverso = boton(this, 284, 406, 41, 33, QStringLiteral("1/X"), QStringLiteral("Inversa de un Número"),
                       comando, opciones);
  // The glyphs of the symbol captions (square root, pi) come from DejaVu.
  const QFont simbolo = LayoutFont(QStringLiteral("DejaVu Sans"), 15, true);
  // The caption is set in FormCreate, as are ±, X² and X³, which replace "+-", "X^2" and "X^3".
  BotonRaizCuadrada =
      boton(this, 284, 442, 41, 33, QString(), QStringLiteral("Raiz Cuadrada"), simbolo, opciones);
  BotonMasIVA = boton(this, 328, 334, 85, 33, QStringLiteral("+ IVA"),
                      QStringLiteral("Calcula el IVA de una cantidad. [F12]"), comando, opciones);
  BotonMenosIVA = boton(this, 328, 370, 85, 33, QStringLiteral("- IVA"),
                        QStringLiteral("Descompone el IVA de una cantidad. [Shift+F12]"), comando, opciones);
  BotonNIF = boton(this, 328, 442, 41, 33, QStringLiteral("NIF"),
                   QStringLiteral("Calcula la letra del NIF. [F8]"), comando, opciones);
  BotonValorPI =
      boton(this, 372, 442, 41, 33, QStringLiteral("π"), QStringLiteral("Valor de PI"), simbolo, opciones);
  BotonLogaritmoBase10 = boton(this, 416, 334, 41, 33, QStringLiteral("Log"),
                               QStringLiteral("Logaritmo base 10"), comando, opciones);
  BotonLogaritmoNatural = boton(this, 416, 370, 41, 33, QStringLiteral("Ln"),
                                QStringLiteral("Logaritmo Natural"), comando, opciones);
  BotonFactorial = boton(this, 416, 406, 41, 33, QStringLiteral("n!"),
                         QStringLiteral("Factorial de un número"), comando, opciones);
  BotonValorE =
      boton(this, 416, 442, 41, 33, QStringLiteral("e"), QStringLiteral("Valor de e."), comando, opciones);
  BotonTrigonometria = boton(this, 460, 334, 78, 33, QStringLiteral("TRIG"),
                             QStringLiteral("Funciones Trigonometricas."), comando, opciones);
  BotonFinancieras = boton(this, 460, 370, 78, 33, QStringLiteral("FIN"),
                           QStringLiteral("Funciones Financieras."), comando, opciones);
  BotonEurosPTS = boton(this, 460, 406, 78, 33, QStringLiteral("€ > Pts"),
                        QStringLiteral("Cambio de moneda Euros -> Pesetas. [F11]"), comando, opciones);
  BotonPTSEuros = boton(this, 460, 442, 78, 33, QStringLiteral("Pts > €"),
                        QStringLiteral("Cambio de moneda Pesetas -> Euros. [Shift+F11]"), comando, opciones);

  // Side panel.
  BotonCerrarOpciones = boton(this, 677, 8, 25, 25, QString(), QStringLiteral("Cerrar menú de opciones."),
                              fuenteVentana, opciones);
  // Index 8 is the ninth picture of the list above.
  BotonCerrarOpciones->SetPicture(IList16[8]);
  Notebook = new TSkinNotebook(this);
  Notebook->setGeometry(557, 39, 145, 436);
  PaginaTrigonometria = Notebook->AddPage(QStringLiteral("Trigonometria"));
  PaginaFinancieras = Notebook->AddPage(QStringLiteral("Financieras"));

  // Each key is stored through its member pointer. The captions have no accents; some hints have
  // them.
  struct TFuncion {
    TSkinSpeedButton **key;
    int top;
    const char *caption, *hint;
  };
  const TFuncion funciones[] = {
      {&BotonSeno, 8, "Seno", "Seno"},
      {&BotonCoseno, 32, "Coseno", "Coseno"},
      {&BotonTangente, 56, "Tangente", "Tangente"},
      {&BotonCotangente, 80, "Cotangente", "Cotangente"},
      {&BotonArcoSeno, 104, "Arco Seno", "Arco Seno"},
      {&BotonArcoCoseno, 128, "Arco Coseno", "Arco Coseno"},
      {&BotonArcoTangente, 152, "Arco Tangente", "Arco Tangente"},
      {&BotonSenoHiperbolico, 176, "Seno Hiperbolico", "Seno Hiperbólico"},
      {&BotonCosenoHiperbolico, 200, "Coseno Hiperbolico", "Coseno Hiperbólico"},
      {&BotonTangenteHiperbolica, 224, "Tangente Hiperbolica", "Tangente Hiperbólica"},
      {&BotonArcoSenoHiperbolico, 248, "Arco Sen Hiperbolico", "Arco Seno Hiperbolico"},
      {&BotonArcoCosenoHiperbolico, 271, "Arco Cos Hiperbolico", "Arco Coseno Hiperbólico"},
      {&BotonArcoTangenteHiperbolica, 296, "Arco Tag Hiperbolica", "Arco Tangente Hiperbólica"},
  };
  for (const TFuncion &f : funciones)
    *f.key = boton(PaginaTrigonometria, 8, f.top, 129, 22, QString::fromUtf8(f.caption),
                   QString::fromUtf8(f.hint), fuenteVentana, opciones);

  // The three angle boxes share GroupIndex 1 and all use the Opciones handler.
  const auto unidad = [&](int top, int w, const QString &caption) {
    auto *c = new TSkinCheckRadioBox(PaginaTrigonometria);
    c->setGeometry(8, top, w, 17);
    c->SetCaption(caption);
    c->SetGroupIndex(1);
    c->OnClick = opciones;
    return c;
  };
  CheckDEG = unidad(344, 121, QStringLiteral("Sexagesimal (DEG)"));
  CheckRAD = unidad(367, 113, QStringLiteral("Radian (RAD)"));
  CheckGRAD = unidad(390, 121, QStringLiteral("Centesimal (GRAD)"));

  BotonInteresSimple = boton(PaginaFinancieras, 8, 8, 129, 25, QStringLiteral("Interés Simple"),
                             QStringLiteral("Calculo del Interés Simple"), fuenteVentana,
                             [this](QObject *s) { BotonInteresSimpleClick(s); });
  BotonInteresCompuesto = boton(PaginaFinancieras, 8, 40, 129, 25, QStringLiteral("Interés Compuesto"),
                                QStringLiteral("Calculo del Interés Compuesto"), fuenteVentana,
                                [this](QObject *s) { BotonInteresCompuestoClick(s); });
  SpeedButton26 = boton(PaginaFinancieras, 8, 72, 129, 25, QStringLiteral("Préstamo Francés"), QString(),
                        fuenteVentana, [this](QObject *s) { SpeedButton26Click(s); });
  SpeedButton1 = boton(PaginaFinancieras, 8, 104, 129, 22, QStringLiteral("Muestreo Aleatorio Simple"),
                       QString(), fuenteVentana, [this](QObject *s) { SpeedButton20Click(s); });
  // Shown as nothing; the key is hidden and its handler is SpeedButton20Click.
  SpeedButton1->setVisible(false);

  // Hidden helpers of printing and copying.
  Editor = new TRichEdit(this);
  Editor->setFont(LayoutFont(QStringLiteral("Courier New"), 15));
  // A white page with black text, set whatever the skin's palette is.
  QPalette page = Editor->palette();
  page.setColor(QPalette::Base, Qt::white);
  page.setColor(QPalette::Text, Qt::black);
  Editor->setPalette(page);
  Editor->setVisible(false);
  Clipboard = new TRichEdit(this);
  Clipboard->setPlainText(QStringLiteral("Clipboard"));
  Clipboard->setVisible(false);

  const QString filtro = QStringLiteral("Archivos cuenta de Sumelia|*.SUME");
  // One loop builds both dialogs, picking the mode by which member pointer it is filling. Both
  // share the extension, the default name and the filter.
  for (TFileDialog **d : {&DialogoAbrir, &DialogoGuardar}) {
    *d = new TFileDialog(d == &DialogoAbrir ? TFileDialog::fdOpen : TFileDialog::fdSave);
    (*d)->DefaultExt = QStringLiteral("SUME");
    (*d)->FileName = QStringLiteral("Cuenta");
    (*d)->Filter = filtro;
  }

  SD = new TSkinData(this);

  // The stored properties are in place: the displays finish loading.
  for (TZOVLabelNumber *d : {Datos, Operandos, M1, M2, M3, M4, M5})
    d->Loaded();
}

void TSumeliaFormulario::FormCreate(QObject * /*Sender*/) {
  // The hook is registered before anything is read, so the keyboard works from here on.
  SetApplicationOnMessage([this](TMsg &Msg, bool &Handled) { AppMessage(Msg, Handled); });

  TIniFile ini(kIniName);
  // A tape line holds 22 characters.
  Cuenta->SetCaracteresLinea(22);
  Cuenta->SetFormatoGeneral(ini.ReadBool(QStringLiteral("Opciones"), QStringLiteral("Formato"), true));
  Cuenta->SetDecimales(ini.ReadInteger(QStringLiteral("Opciones"), QStringLiteral("Decimales"), 3));
  Cuenta->SetSeparadorMiles(
      ini.ReadBool(QStringLiteral("Opciones"), QStringLiteral("Separador Miles"), false));
  TipoIVA = ini.ReadFloat(QStringLiteral("Tipo de IVA"), QStringLiteral("IVA"), 16);

  // Each item set to checked writes the three keys before the next is read.
  // A failed write shows the error box and the start goes on.
  const struct {
    TSkinCheckRadioBox *item;
    const char *key;
    bool def;
  } unidades[] = {{CheckDEG, "DEG", true}, {CheckRAD, "RAD", false}, {CheckGRAD, "GRAD", false}};
  for (const auto &u : unidades) {
    const bool checked = ini.ReadBool(QStringLiteral("Conversion"), QLatin1String(u.key), u.def);
    HandleExceptions([&] { u.item->SetChecked(checked); });
  }
  // Stays acDEG when no box is checked. Otherwise the first checked box in DEG, RAD, GRAD order
  // wins.
  TAngularConversion unidad = acDEG;
  if (CheckDEG->Checked())
    unidad = acDEG;
  else if (CheckRAD->Checked())
    unidad = acRAD;
  else if (CheckGRAD->Checked())
    unidad = acGRAD;

  SetWidth(560);

  OperadorCambioSigno->SetCaption(QStringLiteral("±"));
  BotonRaizCuadrada->SetCaption(QStringLiteral("√"));
  OperadorAlCuadrado->SetCaption(QStringLiteral("X²"));
  BotonElevarAlCubo->SetCaption(QStringLiteral("X³"));

  // Copies the tape's decimals, general format and thousands grouping to a display, and sets
  // NumeroDigitos (20) digit cells.
  const auto formato = [this](TZOVLabelNumber *d) {
    d->SetDecimales(Cuenta->Decimales());
    d->SetFormatoGeneral(Cuenta->FormatoGeneral());
    d->SetNumDigits(NumeroDigitos);
    d->SetSeparadorMiles(Cuenta->SeparadorMiles());
  };
  formato(Datos);
  Datos->SetText(QStringLiteral("DATO"));
  Datos->SetConversionAngular(unidad);
  formato(Operandos);
  Operandos->SetText(QStringLiteral("TOTAL"));
  for (TZOVLabelNumber *m : {M1, M2, M3, M4, M5}) {
    formato(m);
    // Every memory ends at 0, reached from 1, so the last SetValor always changes the value.
    m->SetValor(1);
    m->SetValor(0);
  }
}

namespace {

// One command of a key map.
struct TTecla {
  // Compared with the message's wParam.
  int Codigo;
  // A plain function pointer; the captureless lambdas in the maps convert to it.
  void (*Comando)(TSumeliaFormulario &f);
};

// No digits here: AppMessage handles the top-row and keypad digits before any lookup. Comma and
// period both enter the decimal point.
const TTecla MapaNormal[] = {
    {VK_BACK, [](TSumeliaFormulario &f) { f.Opciones(f.BorrarOperando); }},
    {VK_RETURN, [](TSumeliaFormulario &f) { f.Cuenta->Totalizar(); }},
    {VK_DELETE, [](TSumeliaFormulario &f) { f.Opciones(f.BorrarOperacion); }},
    {VK_MULTIPLY, [](TSumeliaFormulario &f) { f.Cuenta->MultiplicarDato(); }},
    {VK_ADD, [](TSumeliaFormulario &f) { f.Cuenta->SumarDato(); }},
    {VK_SUBTRACT, [](TSumeliaFormulario &f) { f.Cuenta->RestarDato(); }},
    {VK_DECIMAL, [](TSumeliaFormulario &f) { f.Datos->PuntoDecimal(); }},
    {VK_DIVIDE, [](TSumeliaFormulario &f) { f.Cuenta->DividirDato(); }},
    {VK_F1, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM1Sumar); }},
    {VK_F2, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM2Sumar); }},
    {VK_F3, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM3Sumar); }},
    {VK_F4, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM4Sumar); }},
    {VK_F5, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM5Sumar); }},
    {VK_F8, [](TSumeliaFormulario &f) { f.Opciones(f.BotonNIF); }},
    {VK_F9, [](TSumeliaFormulario &f) { f.OpcionesOperadores(f.OperadorPorcentage); }},
    {VK_F11, [](TSumeliaFormulario &f) { f.Opciones(f.BotonEurosPTS); }},
    {VK_F12, [](TSumeliaFormulario &f) { f.Opciones(f.BotonMasIVA); }},
    {VK_OEM_PLUS, [](TSumeliaFormulario &f) { f.Cuenta->SumarDato(); }},
    {VK_OEM_COMMA, [](TSumeliaFormulario &f) { f.Datos->PuntoDecimal(); }},
    {VK_OEM_MINUS, [](TSumeliaFormulario &f) { f.Cuenta->RestarDato(); }},
    {VK_OEM_PERIOD, [](TSumeliaFormulario &f) { f.Datos->PuntoDecimal(); }},
};

// The map of the one key-down after a Shift prefix.
const TTecla MapaShift[] = {
    {'0', [](TSumeliaFormulario &f) { f.Cuenta->Totalizar(); }},
    {'5', [](TSumeliaFormulario &f) { f.OpcionesOperadores(f.OperadorPorcentage); }},
    {'7', [](TSumeliaFormulario &f) { f.Cuenta->DividirDato(); }},
    {VK_F1, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM1Restar); }},
    {VK_F2, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM2Restar); }},
    {VK_F3, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM3Restar); }},
    {VK_F4, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM4Restar); }},
    {VK_F5, [](TSumeliaFormulario &f) { f.OpcionesMemoria(f.BotonM5Restar); }},
    {VK_F11, [](TSumeliaFormulario &f) { f.Opciones(f.BotonPTSEuros); }},
    {VK_F12, [](TSumeliaFormulario &f) { f.Opciones(f.BotonMenosIVA); }},
    {VK_OEM_PLUS, [](TSumeliaFormulario &f) { f.Cuenta->MultiplicarDato(); }},
};

// Runs the first entry whose code matches; if none matches, nothing happens.
template <size_t N> void Ejecutar(const TTecla (&mapa)[N], int codigo, TSumeliaFormulario &f) {
  for (const TTecla &t : mapa)
    if (t.Codigo == codigo) {
      t.Comando(f);
      return;
    }
}

} // namespace

// Only key-downs are handled, and Handled is never set. Example: Shift sets the prefix, and the
// next '5' runs percent and clears it. Shift pressed twice looks Shift up in MapaShift, finds
// nothing and clears the prefix.
void TSumeliaFormulario::AppMessage(TMsg &Msg, bool & /*Handled*/) {
  if (!TecladoActivo || Msg.message != WM_KEYDOWN)
    return;
  const int k = static_cast<int>(Msg.wParam);

  if (ShiftPulsado == 0) {
    if (k == VK_SHIFT)
      ShiftPulsado = 1;
    else if (k >= '0' && k <= '9')
      Datos->AnadirDigito(k - '0');
    else if (k >= VK_NUMPAD0 && k <= VK_NUMPAD9)
      Datos->AnadirDigito(k - VK_NUMPAD0);
    else
      Ejecutar(MapaNormal, k, *this);
    return;
  }

  // The prefix is spent by this key-down, also when its command fails.
  struct TPrefijo {
    // Runs at scope end, even if the command throws.
    ~TPrefijo() { ShiftPulsado = 0; }
  } prefijo;
  Ejecutar(MapaShift, k, *this);
}

// Digit keys 1 to 9 are found by position, adding d + 1. Zero keys add their count: TripleCero
// appends 0 three times.
void TSumeliaFormulario::OpcionesOperadores(QObject *Sender) {
  TSkinSpeedButton *const digitos[] = {Numero1, Numero2, Numero3, Numero4, Numero5,
                                       Numero6, Numero7, Numero8, Numero9};
  for (int d = 0; d < 9; ++d)
    if (Sender == digitos[d]) {
      Datos->AnadirDigito(d + 1);
      return;
    }
  const struct {
    TSkinSpeedButton *key;
    int count;
  } ceros[] = {{CeroSimple, 1}, {CeroDoble, 2}, {TripleCero, 3}};
  for (const auto &c : ceros)
    if (Sender == c.key) {
      for (int i = 0; i < c.count; ++i)
        Datos->AnadirDigito(0);
      return;
    }
  if (Sender == OperadorSuma) {
    Cuenta->SumarDato();
  } else if (Sender == OperadorResta) {
    Cuenta->RestarDato();
  } else if (Sender == OperadorMultiplicacion) {
    Cuenta->MultiplicarDato();
  } else if (Sender == OperadorDivision) {
    Cuenta->DividirDato();
  } else if (Sender == OperadorAlCuadrado) {
    Cuenta->Cuadrado();
  } else if (Sender == BotonElevarAlCubo) {
    Cuenta->Cubo();
  } else if (Sender == BotonElevarAN) {
    // The entry is used as the exponent. Both displays are then refreshed with their current
    // values.
    Cuenta->Potencia(Datos->Valor());
    Datos->AsignarValor(Datos->Valor());
    Operandos->AsignarValor(Cuenta->Valor());
  } else if (Sender == OperadorPorcentage) {
    // A pending operator is first closed with a " =" line. A total of 200 with an entry of 15 then
    // records " %" 15, becomes 200 * 15 / 100 = 30, and the operator becomes "%".
    if (Cuenta->Operador() != QLatin1String(" "))
      Cuenta->AnadirNumero(QStringLiteral(" ="), Cuenta->Valor());
    const Extended p = Datos->Valor();
    Cuenta->AnadirNumero(QStringLiteral(" %"), p);
    Cuenta->SetValor(Divide(Multiply(Cuenta->Valor(), p), 100));
    Cuenta->SetOperador(QStringLiteral("%"));
    Datos->AsignarValor(Datos->Valor());
    Operandos->AsignarValor(Cuenta->Valor());
  }
}

void TSumeliaFormulario::OpcionesMemoria(QObject *Sender) {
  const struct {
    TZOVLabelNumber *memoria;
    TSkinSpeedButton *sumar, *restar, *leer, *borrar;
  } memorias[] = {
      {M1, BotonM1Sumar, BotonM1Restar, BotonM1Leer, BotonM1Borrar},
      {M2, BotonM2Sumar, BotonM2Restar, BotonM2Leer, BotonM2Borrar},
      {M3, BotonM3Sumar, BotonM3Restar, BotonM3Leer, BotonM3Borrar},
      {M4, BotonM4Sumar, BotonM4Restar, BotonM4Leer, BotonM4Borrar},
      {M5, BotonM5Sumar, BotonM5Restar, BotonM5Leer, BotonM5Borrar},
  };
  // Finds the row whose button is the sender; continue moves to the next row, and the first match
  // returns. For example, M1 at 3 with an entry of 2 gives 5 on +, and -1 on -. R copies the
  // memory into the entry. An unknown sender does nothing.
  for (const auto &m : memorias) {
    if (Sender == m.sumar) {
      m.memoria->AsignarValor(Add(m.memoria->Valor(), Datos->Valor()));
    } else if (Sender == m.restar) {
      m.memoria->AsignarValor(Subtract(m.memoria->Valor(), Datos->Valor()));
    } else if (Sender == m.leer) {
      Datos->AsignarValor(m.memoria->Valor());
    } else if (Sender == m.borrar) {
      m.memoria->AsignarValor(0);
    } else {
      continue;
    }
    return;
  }
}

// This handler and the three below have empty bodies, so any event wired to them does nothing.
void TSumeliaFormulario::BotonPuntearClick(QObject * /*Sender*/) {}

void TSumeliaFormulario::Sonidos(QObject * /*Sender*/) {}

void TSumeliaFormulario::Grupo(QObject * /*Sender*/) {}

void TSumeliaFormulario::Unidades(QObject * /*Sender*/) {}
