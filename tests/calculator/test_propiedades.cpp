// The options dialog: its creation from the settings file, "Aplicar", its
// handlers, and the main window's options button around it.
#include "Application.h"
#include "CalculatorFixture.h"
#include "DialogControls.h"
#include "FormatSettings.h"
#include "SkinControls.h"
#include "SkinData.h"
#include "Sumelia_Unidad_Principal.h"
#include "UnidadPropiedades.h"
#include "zov.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets googletest print a QString as quoted text in failure messages, so a failing EXPECT_EQ on
// two QStrings shows both texts.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A display pads its number, so comparisons use the trimmed text; a display holding 7 in a
// two-decimal format compares as "7,00".
QString Shown(const TZOVLabelNumber *display) { return display->Text().trimmed(); }
// Builds a tape line as the tape holds it: the number right-justified in 22 characters, then the
// operator mark. Line("1234,5", " +") is 16 spaces, "1234,5" and " +".
QString Line(const QString &number, const QString &mark) { return number.rightJustified(22) + mark; }

class PropiedadesTest : public CalculatorFixture {
protected:
  // Keeps the application's style sheet from before any window loads a skin, so the cases with no
  // skin can compare against it.
  void SetUp() override {
    CalculatorFixture::SetUp();
    FPlainSheet = qApp->styleSheet();
  }
  void TearDown() override {
    // The skin is cleared before the windows go, so the application style sheet does not carry
    // this test's skin into the next one.
    if (Main)
      Main->SD->ClearSkin();
    // Propiedades is cleared before the dialog it points at is destroyed. The dialog then goes
    // before the main window.
    Propiedades = nullptr;
    Dialog.reset();
    Main.reset();
    CalculatorFixture::TearDown();
    // Any text gathered in ErrorBoxes during the test fails it, with the texts joined by "|".
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join("|").toStdString();
  }

  // The file's keys in the order they stand, as "Section/Key=value".
  QStringList IniKeys() const {
    QStringList keys;
    QString section;
    // Blank lines and lines with neither a bracket nor '=' are dropped. A key that stands before
    // any section header comes out as "/Key=value".
    for (const QString &raw : QString::fromUtf8(ReadIni()).split('\n')) {
      const QString line = raw.trimmed();
      // A header "[Tipo de IVA]" gives the section "Tipo de IVA", because mid drops the first and
      // the last character.
      if (line.startsWith('['))
        section = line.mid(1, line.size() - 2);
      else if (line.contains('='))
        keys << section + "/" + line;
    }
    return keys;
  }

  // The windows as the program start makes the first three that matter.
  void Start() {
    // Propiedades is the pointer the rest of the program shares for the dialog. It is set here and
    // cleared in TearDown before the dialog is destroyed.
    Main = std::make_unique<TSumeliaFormulario>();
    Dialog = std::make_unique<TPropiedades>();
    Propiedades = Dialog.get();
  }

  // Presses the options button; `inside` runs while the dialog is shown
  // modally and must close it.
  void Open(const std::function<void()> &inside) {
    bool ran = false;
    // The button shows the dialog modally and returns only once it closes. So the checks and
    // `inside` are queued with a zero timer and run from inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      ran = true;
      EXPECT_TRUE(Dialog->isVisible());
      EXPECT_TRUE(Dialog->isModal());
      // TecladoActivo is false while the dialog is open and must be true again once it has closed
      // (checked below).
      EXPECT_FALSE(TecladoActivo);
      // Centred on the screen.
      const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
      // Allows up to 8 pixels, summed over x and y, between the frame's centre and the centre of
      // the screen's available area.
      EXPECT_LE((Dialog->frameGeometry().center() - centre).manhattanLength(), 8);
      inside();
    });
    // A test whose `inside` forgets to close fails instead of hanging.
    QTimer guard;
    // After 10 seconds the guard closes the dialog itself, so the modal loop returns and the rest
    // of the test still runs and reports.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "the dialog stayed open";
      Dialog->close();
    });
    guard.start(10000);
    // Blocks here until the dialog closes.
    Main->BotonPropiedadesClick(Main->BotonPropiedades);
    // If ran is false, the dialog never reached its modal loop and `inside` never ran.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(TecladoActivo);
  }

  void Press(TSkinSpeedButton *key) { Main->OpcionesOperadores(key); }
  void Type(const QString &digits) {
    TSkinSpeedButton *const keys[] = {Main->CeroSimple, Main->Numero1, Main->Numero2, Main->Numero3,
                                      Main->Numero4,    Main->Numero5, Main->Numero6, Main->Numero7,
                                      Main->Numero8,    Main->Numero9};
    // A comma presses the decimal-point key through Opciones. Every other character is taken as a
    // digit and indexes keys, so "1234,5" presses 1, 2, 3, 4, the decimal key and 5.
    for (QChar c : digits)
      if (c == ',')
        Main->Opciones(Main->OperadorDecimal);
      else
        Press(keys[c.digitValue()]);
  }
  // The order matters: AplicarWritesTheKeysInOrderAndTheDisplaysFollowAtOnce matches its expected
  // texts to these positions.
  QList<TZOVLabelNumber *> Displays() const {
    return {Main->Datos, Main->Operandos, Main->M1, Main->M2, Main->M3, Main->M4, Main->M5};
  }
  // Returns the position of a stored skin name, or -1 when the name is not among the stored skins.
  static int StoredIndex(const char *name) { return int(TSkinData::StoredSkinNames().indexOf(name)); }

  std::unique_ptr<TSumeliaFormulario> Main;
  std::unique_ptr<TPropiedades> Dialog;
  QString FPlainSheet;
};

TEST_F(PropiedadesTest, WindowAndControlsAsLaidOut) {
  Start();
  TPropiedades *d = Dialog.get();
  EXPECT_EQ(d->windowTitle(), "Propiedades");
  EXPECT_EQ(d->size(), QSize(319, 335));
  // Equal minimum and maximum sizes keep the dialog fixed at 319 by 335.
  EXPECT_EQ(d->minimumSize(), d->maximumSize());
  EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(d->Aplicar->geometry(), QRect(208, 296, 97, 25));
  EXPECT_EQ(d->PageControl1->geometry(), QRect(8, 8, 297, 281));

  const QStringList tabs = {"Formato", "I.V.A.", "Impresión", "Skins"};
  const QWidget *sheets[] = {d->PropFormato, d->PropIVA, d->TabSheet1, d->TabSkins};
  const QWidget *panels[] = {d->bsSkinPanel1, d->bsSkinPanel2, d->bsSkinPanel3, d->bsSkinPanel4};
  // Asserted first, so that the loop's four indexes exist.
  ASSERT_EQ(d->PageControl1->PageCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d->PageControl1->tabText(i), tabs[i]);
    EXPECT_EQ(d->PageControl1->widget(i), sheets[i]);
    EXPECT_EQ(panels[i]->parentWidget(), sheets[i]);
  }

  struct Caption {
    QString shown;
    QString expected;
    const QWidget *page;
    const QWidget *widget;
  };
  // Each entry pairs the caption shown with the one expected, and names a container that must hold
  // the widget. The titles keep their leading and trailing spaces.
  const Caption captions[] = {
      {d->Aplicar->text(), "Aplicar", d, d->Aplicar},
      {d->Formato->title(), "  Tipo de número al operar.", d->bsSkinPanel1, d->Formato},
      {d->OpcionesFormato->title(), "  Opciones de Formato  ", d->bsSkinPanel1, d->OpcionesFormato},
      {d->EtiquetaDecimales->text(), "Decimales", d->OpcionesFormato, d->EtiquetaDecimales},
      {d->SeparadorMiles->text(), "Separador de Miles", d->OpcionesFormato, d->SeparadorMiles},
      {d->TipoDeIva->title(), "  Tipo de IVA, %  ", d->bsSkinPanel2, d->TipoDeIva},
      {d->GroupBox1->title(), "  Cabecera en impresión.  ", d->bsSkinPanel3, d->GroupBox1},
      {d->IncluirCabecera->text(), "Incluir Cabecera.", d->GroupBox1, d->IncluirCabecera},
      {d->Label1->text(), "Líneas a escribir (máx. 23 caracteres línea).", d->GroupBox1, d->Label1},
      {d->bsSkinGroupBox1->title(), "   Seleccionar Skin.", d->bsSkinPanel4, d->bsSkinGroupBox1},
  };
  for (const Caption &c : captions) {
    EXPECT_EQ(c.shown, c.expected);
    EXPECT_TRUE(c.page->isAncestorOf(c.widget)) << c.expected.toStdString();
  }
  EXPECT_EQ(d->Formato->Items(), QStringList({"General", "Fijo"}));
  EXPECT_EQ(d->Formato->Columns(), 2);
  EXPECT_TRUE(d->Formato->font().bold());
  EXPECT_EQ(d->SelSkin->Items(),
            QStringList({"Sin Skin...", "Vista", "Metal", "Aqua", "Sirius", "Optima", "Smart", "Bionix"}));
  EXPECT_EQ(d->SelSkin->DropDownCount(), 8);
  EXPECT_FALSE(d->SelSkin->isEditable());
  for (QLineEdit *line : {d->L1, d->L2, d->L3, d->L4}) {
    EXPECT_EQ(line->maxLength(), 23);
    EXPECT_TRUE(d->GroupBox1->isAncestorOf(line));
  }
  EXPECT_TRUE(d->OpcionesFormato->isAncestorOf(d->Decimales));
  EXPECT_TRUE(d->TipoDeIva->isAncestorOf(d->IVA));
  EXPECT_TRUE(d->bsSkinGroupBox1->isAncestorOf(d->SelSkin));

  struct Spin {
    TSkinSpinEdit *edit;
    TSpinValueType kind;
    double min, max, step;
    int decimals, maxLength;
  };
  // Decimales takes whole numbers from 0 to 9 in one character. IVA takes 0 to 25 in steps of 0.1
  // with one decimal, so its widest text, "25,0", is four characters.
  const Spin spins[] = {{d->Decimales, TSpinValueType::Integer, 0, 9, 1, 0, 1},
                        {d->IVA, TSpinValueType::Float, 0, 25, 0.1, 1, 4}};
  for (const Spin &s : spins) {
    EXPECT_EQ(s.edit->ValueType(), s.kind);
    EXPECT_EQ(s.edit->MinValue(), s.min);
    EXPECT_EQ(s.edit->MaxValue(), s.max);
    EXPECT_EQ(s.edit->Increment(), s.step);
    EXPECT_EQ(s.edit->Decimals(), s.decimals);
    EXPECT_EQ(s.edit->MaxLength(), s.maxLength);
  }
}

TEST_F(PropiedadesTest, FirstStartWithoutSettingsFile) {
  Start();
  TPropiedades *d = Dialog.get();
  // With no file the format is General (index 0), which disables the format options. The header
  // lines stay disabled because Incluir Cabecera is unchecked, while its check box and label are
  // not.
  EXPECT_EQ(d->Formato->ItemIndex(), 0);
  for (QWidget *w : std::initializer_list<QWidget *>{d->OpcionesFormato, d->Decimales, d->EtiquetaDecimales,
                                                     d->SeparadorMiles, d->L1, d->L2, d->L3, d->L4})
    EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
  EXPECT_TRUE(d->IncluirCabecera->isEnabled());
  EXPECT_TRUE(d->Label1->isEnabled());
  EXPECT_EQ(d->Decimales->Value(), 3);
  EXPECT_EQ(d->Decimales->Text(), "3");
  EXPECT_FALSE(d->SeparadorMiles->Checked());
  EXPECT_EQ(d->IVA->Value(), 16);
  // IVA shows one decimal with a comma, so 16 reads "16,0".
  EXPECT_EQ(d->IVA->Text(), "16,0");
  EXPECT_FALSE(d->IncluirCabecera->Checked());
  for (QLineEdit *line : {d->L1, d->L2, d->L3, d->L4})
    EXPECT_EQ(line->text(), "");
  // Entry 1, "Vista", is the skin selected when there is no file.
  EXPECT_EQ(d->SelSkin->ItemIndex(), 1);
  EXPECT_EQ(d->SelSkin->currentText(), "Vista");
  EXPECT_EQ(d->PageControl1->TabIndex(), 0);

  // "Vista" on every window: the application's own look.
  const int vista = StoredIndex("CSS_Ampix");
  ASSERT_GE(vista, 0);
  EXPECT_EQ(Main->SD->LoadedSkin(), vista);
  EXPECT_EQ(qApp->styleSheet(), TSkinData::ReadStoredSkin(vista).StyleSheet);

  // The dialog only reads: the file holds what the main window wrote.
  EXPECT_EQ(IniKeys(), QStringList({"Conversion/DEG=1", "Conversion/RAD=0", "Conversion/GRAD=0"}));
}

TEST_F(PropiedadesTest, StoredSettingsShownInTheControls) {
  struct Case {
    const char *ini;
    int formato;
    int decimales;
    bool separador;
    bool cabecera;
    double iva;
    int entrada;      // SelSkin's index
    const char *skin; // stored skin then loaded, or nullptr for none
  };
  // In the file, Formato=0 selects "Fijo" (index 1); any other value, or no key, selects "General"
  // (index 0). Out-of-range Decimales and IVA are limited to 0..9 and 0..25: 15 becomes 9, -4
  // becomes 0 and 30 becomes 25. IVA reads a comma decimal, so 7,5 gives 7.5. A Skin/Tipo outside
  // 0..7 leaves no entry (-1). Both -1 and 0 load no skin.
  const Case cases[] = {
      {"[Opciones]\nFormato=0\n", 1, 3, false, false, 16, 1, "CSS_Ampix"},
      {"[Opciones]\nFormato=2\nDecimales=15\nSeparador Miles=1\n", 0, 9, true, false, 16, 1, "CSS_Ampix"},
      {"[Opciones]\nFormato=0\nDecimales=-4\n", 1, 0, false, false, 16, 1, "CSS_Ampix"},
      {"[Tipo de IVA]\nIVA=30\n", 0, 3, false, false, 25, 1, "CSS_Ampix"},
      {"[Tipo de IVA]\nIVA=7,5\n[Imprimir]\nIncluir Cabecera=1\n", 0, 3, false, true, 7.5, 1, "CSS_Ampix"},
      {"[Skin]\nTipo=9\n", 0, 3, false, false, 16, -1, nullptr},
      {"[Skin]\nTipo=-1\n", 0, 3, false, false, 16, -1, nullptr},
      {"[Skin]\nTipo=0\n", 0, 3, false, false, 16, 0, nullptr},
      {"[Skin]\nTipo=4\n", 0, 3, false, false, 16, 4, "CSS_Exclusive"},
      {"[Skin]\nTipo=7\n", 0, 3, false, false, 16, 7, "CSS_MediaZone"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    Start();
    TPropiedades *d = Dialog.get();
    // Only "Fijo" enables the format options.
    const bool fijo = c.formato == 1;
    EXPECT_EQ(d->Formato->ItemIndex(), c.formato);
    EXPECT_EQ(d->OpcionesFormato->isEnabled(), fijo);
    EXPECT_EQ(d->Decimales->isEnabled(), fijo);
    EXPECT_EQ(d->EtiquetaDecimales->isEnabled(), fijo);
    EXPECT_EQ(d->SeparadorMiles->isEnabled(), fijo);
    EXPECT_EQ(d->Decimales->Value(), c.decimales);
    EXPECT_EQ(d->Decimales->Text(), QString::number(c.decimales));
    EXPECT_EQ(d->SeparadorMiles->Checked(), c.separador);
    EXPECT_EQ(d->IncluirCabecera->Checked(), c.cabecera);
    for (QLineEdit *line : {d->L1, d->L2, d->L3, d->L4})
      EXPECT_EQ(line->isEnabled(), c.cabecera);
    EXPECT_DOUBLE_EQ(d->IVA->Value(), c.iva);
    EXPECT_EQ(d->SelSkin->ItemIndex(), c.entrada);
    // No skin means LoadedSkin is -1 and the style sheet is back to the one saved in SetUp.
    EXPECT_EQ(Main->SD->LoadedSkin(), c.skin ? StoredIndex(c.skin) : -1);
    if (!c.skin) {
      EXPECT_EQ(qApp->styleSheet(), FPlainSheet);
    }
    EXPECT_EQ(d->PageControl1->TabIndex(), 0);
    // The main window takes the stored values as they are.
    EXPECT_EQ(Main->Cuenta->Decimales(), QByteArray(c.ini).contains("Decimales=15")   ? 15
                                         : QByteArray(c.ini).contains("Decimales=-4") ? -4
                                                                                      : 3);
    // Each case needs a fresh main window, dialog and settings, so the fixture is torn down and
    // set up again. The framework's own TearDown still runs after the last case.
    TearDown();
    SetUp();
  }
}

TEST_F(PropiedadesTest, HeaderLinesReadIntoTheEdits) {
  // L3 is empty in the file and reads back as an empty edit. The accented text comes through
  // intact.
  WriteIni("[Imprimir]\nIncluir Cabecera=1\nL1=Farmacia Núñez\nL2=C/ Mayor, 3\nL3=\nL4=Tel. 912 345 678\n");
  Start();
  TPropiedades *d = Dialog.get();
  EXPECT_EQ(d->L1->text(), "Farmacia Núñez");
  EXPECT_EQ(d->L2->text(), "C/ Mayor, 3");
  EXPECT_EQ(d->L3->text(), "");
  EXPECT_EQ(d->L4->text(), "Tel. 912 345 678");
  // The edits are enabled because the file holds Incluir Cabecera=1.
  for (QLineEdit *line : {d->L1, d->L2, d->L3, d->L4})
    EXPECT_TRUE(line->isEnabled());
}

TEST_F(PropiedadesTest, ClicksKeepTheEnabledStates) {
  Start();
  TPropiedades *d = Dialog.get();
  // Shown so that the mouse clicks reach the radio buttons and the check box.
  d->show();
  d->PageControl1->SetTabIndex(0);
  QRadioButton *fijo = d->Formato->Button(1);
  QRadioButton *general = d->Formato->Button(0);
  // A click at x 6, at mid height, lands on the indicator at the button's left edge.
  QTest::mouseClick(fijo, Qt::LeftButton, {}, QPoint(6, fijo->height() / 2));
  EXPECT_EQ(d->Formato->ItemIndex(), 1);
  for (QWidget *w : std::initializer_list<QWidget *>{d->OpcionesFormato, d->Decimales, d->EtiquetaDecimales,
                                                     d->SeparadorMiles})
    EXPECT_TRUE(w->isEnabled());
  QTest::mouseClick(general, Qt::LeftButton, {}, QPoint(6, general->height() / 2));
  for (QWidget *w : std::initializer_list<QWidget *>{d->OpcionesFormato, d->Decimales, d->EtiquetaDecimales,
                                                     d->SeparadorMiles})
    EXPECT_FALSE(w->isEnabled());

  // Page 2, "Impresión", holds the header check box, and it must be the visible page to take a
  // click.
  d->PageControl1->SetTabIndex(2);
  QTest::mouseClick(d->IncluirCabecera, Qt::LeftButton, {}, QPoint(6, d->IncluirCabecera->height() / 2));
  EXPECT_TRUE(d->IncluirCabecera->Checked());
  for (QLineEdit *line : {d->L1, d->L2, d->L3, d->L4})
    EXPECT_TRUE(line->isEnabled());
  EXPECT_TRUE(d->Label1->isEnabled());
  // Setting the check box in code runs its handler too, as the SkinCheckBox test shows, so the
  // edits follow without a click. Label1 stays enabled in both states.
  d->IncluirCabecera->SetChecked(false);
  for (QLineEdit *line : {d->L1, d->L2, d->L3, d->L4})
    EXPECT_FALSE(line->isEnabled());
  EXPECT_TRUE(d->Label1->isEnabled());
  d->hide();
}

TEST_F(PropiedadesTest, EachEntrySelectsItsStoredSkin) {
  Start();
  // stored[entry] is the stored skin each entry loads. Entry 0, "Sin Skin...", loads none.
  const char *stored[] = {nullptr,         "CSS_Ampix",       "CSS_SmoothGreen", "CSS_SmoothRed",
                          "CSS_Exclusive", "CSS_ExclusiveXP", "CSS_Longhorn",    "CSS_MediaZone"};
  // The order jumps between entries and visits 0 twice, so changes are checked both from another
  // skin and from no skin.
  for (int entry : {3, 0, 2, 7, 1, 6, 5, 4, 0}) {
    Dialog->SelSkin->SetItemIndex(entry);
    const int expected = stored[entry] ? StoredIndex(stored[entry]) : -1;
    ASSERT_TRUE(entry == 0 || expected >= 0) << stored[entry];
    EXPECT_EQ(Main->SD->LoadedSkin(), expected) << entry;
    EXPECT_EQ(qApp->styleSheet(),
              expected >= 0 ? TSkinData::ReadStoredSkin(expected).StyleSheet : FPlainSheet)
        << entry;
    // SkinAlmacenado gives the entry's stored skin name, and an empty QString for entry 0.
    EXPECT_EQ(SkinAlmacenado(entry), stored[entry] ? QString(stored[entry]) : QString()) << entry;
  }
  // No entry selected: nothing changes.
  Dialog->SelSkin->SetItemIndex(2);
  // Index -1 leaves CSS_SmoothGreen, the skin of entry 2, loaded.
  Dialog->SelSkin->SetItemIndex(-1);
  EXPECT_EQ(Main->SD->LoadedSkin(), StoredIndex("CSS_SmoothGreen"));
}

TEST_F(PropiedadesTest, AplicarWritesTheKeysInOrderAndTheDisplaysFollowAtOnce) {
  Start();
  TPropiedades *d = Dialog.get();
  // Builds a state with an operand, a tape line, two memories and an entry: 1234,5 goes onto the
  // tape with +, M1 and M3 get values, and 7 is left in the entry.
  Type("1234,5");
  Press(Main->OperadorSuma);
  Main->M1->SetValor(1000000);
  Main->M3->SetValor(-0.126L);
  Type("7");
  const QStringList tapeBefore = Main->Cuenta->Items();
  ASSERT_EQ(tapeBefore, QStringList({Line("1234,5", " +")}));
  // The values are kept so the checks after Aplicar can show that only the formatting changed, not
  // the numbers.
  QList<Extended> values;
  for (TZOVLabelNumber *display : Displays())
    values << display->Valor();

  Open([&] {
    d->Formato->SetItemIndex(1);
    d->Decimales->SetValue(2);
    d->SeparadorMiles->SetChecked(true);
    d->IVA->SetValue(21);
    d->IncluirCabecera->SetChecked(true);
    d->L1->setText("Línea uno");
    d->L4->setText("cuatro");
    d->SelSkin->SetItemIndex(2);
    QTest::mouseClick(d->Aplicar, Qt::LeftButton);
  });

  // The Conversion keys the main window wrote stay first, and the dialog's keys follow section by
  // section. "Fijo" is written as Formato=0, and the empty header lines are still written.
  EXPECT_EQ(IniKeys(),
            QStringList({"Conversion/DEG=1", "Conversion/RAD=0", "Conversion/GRAD=0", "Opciones/Formato=0",
                         "Opciones/Decimales=2", "Opciones/Separador Miles=1", "Tipo de IVA/IVA=21",
                         "Imprimir/Incluir Cabecera=1", "Imprimir/L1=Línea uno",
                         "Imprimir/L2=", "Imprimir/L3=", "Imprimir/L4=cuatro", "Skin/Tipo=2"}));
  EXPECT_FALSE(Main->Cuenta->FormatoGeneral());
  EXPECT_EQ(Main->Cuenta->Decimales(), 2);
  EXPECT_TRUE(Main->Cuenta->SeparadorMiles());
  EXPECT_EQ(TipoIVA, 21);

  // In the order of Displays(): the entry 7, the operand 1234,5, M1, M2, M3 (-0.126 rounded to two
  // decimals), M4 and M5. All show two decimals and dot thousands separators.
  const QStringList shown = {"7,00", "1.234,50", "1.000.000,00", "0,00", "-0,13", "0,00", "0,00"};
  for (int i = 0; i < Displays().size(); ++i) {
    TZOVLabelNumber *display = Displays()[i];
    EXPECT_EQ(Shown(display), shown[i]) << i;
    EXPECT_EQ(display->Valor(), values[i]) << i;
    EXPECT_FALSE(display->FormatoGeneral());
    EXPECT_EQ(display->Decimales(), 2);
    EXPECT_TRUE(display->SeparadorMiles());
    EXPECT_EQ(display->NumDigits(), 20);
  }

  // The tape keeps its lines; the next one comes in the new format.
  Press(Main->OperadorSuma);
  // The earlier line keeps its old "1234,5", and the 7 is written with the new two decimals. The
  // total 1234,5 + 7 = 1241,5 shows as "1.241,50".
  EXPECT_EQ(Main->Cuenta->Items(), QStringList({Line("1234,5", " +"), Line("7,00", " +")}));
  EXPECT_EQ(Shown(Main->Operandos), "1.241,50");
}

TEST_F(PropiedadesTest, ClosingWithoutAplicarKeepsFormatAndFileButNotTheControls) {
  // Formato=1 means General, with 4 decimals, and the angle unit is RAD.
  WriteIni("[Conversion]\nDEG=0\nRAD=1\nGRAD=0\n[Opciones]\nFormato=1\nDecimales=4\n");
  Start();
  TPropiedades *d = Dialog.get();
  ASSERT_TRUE(Main->CheckRAD->Checked());
  // Before anything is entered, the displays show the words DATO and TOTAL.
  EXPECT_EQ(Shown(Main->Datos), "DATO");
  EXPECT_EQ(Shown(Main->Operandos), "TOTAL");
  Type("3,25");
  // The file is kept to show that closing without Aplicar leaves it unchanged, byte for byte.
  const QByteArray fileBefore = ReadIni();

  Open([&] {
    d->Formato->SetItemIndex(1);
    d->Decimales->SetValue(6);
    d->SeparadorMiles->SetChecked(true);
    d->IVA->SetValue(4);
    d->L2->setText("sin guardar");
    d->SelSkin->SetItemIndex(2);
    d->close();
  });

  EXPECT_EQ(ReadIni(), fileBefore);
  // Cuenta stays General with the file's 4 decimals, and TipoIVA stays 16 even though the IVA
  // control was set to 4.
  EXPECT_TRUE(Main->Cuenta->FormatoGeneral());
  EXPECT_EQ(Main->Cuenta->Decimales(), 4);
  EXPECT_FALSE(Main->Cuenta->SeparadorMiles());
  EXPECT_EQ(TipoIVA, 16);
  // "DATO" and "TOTAL" give way to the values, in the format of the file.
  EXPECT_EQ(Shown(Main->Datos), "3,25");
  EXPECT_EQ(Shown(Main->Operandos), "0");
  // The entry goes on where it was.
  EXPECT_TRUE(Main->Datos->EntradaActiva());
  EXPECT_TRUE(Main->Datos->DecimalActivo());
  Type("7");
  // The new 7 lands after the 5, since the decimal point is still active: 3,25 becomes 3,257.
  EXPECT_EQ(Main->Datos->Valor(), 3.257L);
  // The angle unit is not touched.
  EXPECT_TRUE(Main->CheckRAD->Checked());
  EXPECT_FALSE(Main->CheckDEG->Checked());
  EXPECT_EQ(Main->Datos->ConversionAngular(), acRAD);
  // The skin chosen stays for the run.
  EXPECT_EQ(Main->SD->LoadedSkin(), StoredIndex("CSS_SmoothGreen"));

  // The next opening shows the controls as they were left.
  Open([&] {
    // The dialog is not rebuilt between openings, so the unapplied values are still in its
    // controls.
    EXPECT_EQ(d->Formato->ItemIndex(), 1);
    EXPECT_TRUE(d->Decimales->isEnabled());
    EXPECT_EQ(d->Decimales->Value(), 6);
    EXPECT_TRUE(d->SeparadorMiles->Checked());
    EXPECT_EQ(d->IVA->Value(), 4);
    EXPECT_EQ(d->L2->text(), "sin guardar");
    EXPECT_EQ(d->SelSkin->ItemIndex(), 2);
    d->close();
  });
  EXPECT_EQ(ReadIni(), fileBefore);
  EXPECT_EQ(Main->Datos->ConversionAngular(), acRAD);
}

TEST_F(PropiedadesTest, StoredValuesOutsideTheRangesAreWrittenLimited) {
  // Every value is outside the controls' ranges: 15 decimals, 40 % IVA and skin 9.
  WriteIni("[Opciones]\nFormato=0\nDecimales=15\n[Tipo de IVA]\nIVA=40\n[Skin]\nTipo=9\n");
  Start();
  // Cuenta takes 15 as read, before the dialog is opened.
  EXPECT_EQ(Main->Cuenta->Decimales(), 15);
  Open([&] {
    // Escape does not close the dialog; "Aplicar" does.
    QTest::keyClick(Dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(Dialog->isVisible());
    // AplicarClick closes the dialog, as Open requires. It is called directly, with the button as
    // the sender.
    Dialog->AplicarClick(Dialog->Aplicar);
  });
  const QStringList keys = IniKeys();
  // Aplicar writes what the controls hold, so 15 becomes 9, 40 becomes 25 and skin 9 becomes -1,
  // no entry.
  EXPECT_TRUE(keys.contains("Opciones/Decimales=9"));
  EXPECT_TRUE(keys.contains("Tipo de IVA/IVA=25"));
  EXPECT_TRUE(keys.contains("Skin/Tipo=-1"));
  EXPECT_EQ(Main->Cuenta->Decimales(), 9);
  EXPECT_EQ(TipoIVA, 25);
  EXPECT_EQ(Main->SD->LoadedSkin(), -1);
}

} // namespace
