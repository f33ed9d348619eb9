// The main window: its start-up from the settings file, the keypad and the
// memory keys driven through their handlers with the keys as senders.
#include "Application.h"
#include "CalculatorFixture.h"
#include "Exceptions.h"
#include "FormatSettings.h"
#include "IniFiles.h"
#include "RichEdit.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "zov.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cfloat>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets gtest print a QString in an assertion's failure output as quoted text.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Display text with its padding trimmed, for comparison with the number as shown.
QString Shown(const TZOVLabelNumber *display) { return display->Text().trimmed(); }

// A tape number line: the number right-aligned in 22 columns, then the mark.
QString Line(const QString &number, const QString &mark) { return number.rightJustified(22) + mark; }
// A separator line: one space and 21 dashes, 22 columns like a number line.
const QString Separator = " " + QString(21, '-');

// Fixture that builds the main window only when Start is called, so a test can write the settings
// file first. Keys are driven through OpcionesOperadores with the key as sender.
class MainWindowTest : public CalculatorFixture {
protected:
  // The window is freed before the base TearDown runs.
  void TearDown() override {
    W.reset();
    CalculatorFixture::TearDown();
  }

  void Start() { W = std::make_unique<TSumeliaFormulario>(); }

  void Press(TSkinSpeedButton *key) { W->OpcionesOperadores(key); }
  void Type(const QString &digits) {
    // Type takes only digits: each character's value indexes this table, with CeroSimple at 0.
    TSkinSpeedButton *const keys[] = {W->CeroSimple, W->Numero1, W->Numero2, W->Numero3, W->Numero4,
                                      W->Numero5,    W->Numero6, W->Numero7, W->Numero8, W->Numero9};
    for (QChar c : digits)
      Press(keys[c.digitValue()]);
  }
  // Totals by calling Totalizar on the tape directly.
  void Total() { W->Cuenta->Totalizar(); }

  std::unique_ptr<TSumeliaFormulario> W;
};

// With no settings file written, the start uses the defaults and writes the Conversion section
// with only DEG on.
TEST_F(MainWindowTest, FirstStartWithoutSettingsFile) {
  Start();
  // Building the window sets the shared SumeliaFormulario pointer to it.
  EXPECT_EQ(SumeliaFormulario, W.get());
  EXPECT_EQ(W->Width(), 560);
  EXPECT_EQ(W->height(), 484);
  EXPECT_EQ(W->windowTitle(), "Sumelia");
  EXPECT_EQ(W->Cuenta->CaracteresLinea(), 22);
  EXPECT_TRUE(W->Cuenta->FormatoGeneral());
  EXPECT_EQ(W->Cuenta->Decimales(), 3);
  EXPECT_FALSE(W->Cuenta->SeparadorMiles());
  EXPECT_EQ(TipoIVA, 16);
  EXPECT_TRUE(W->CheckDEG->Checked());
  EXPECT_FALSE(W->CheckRAD->Checked());
  EXPECT_FALSE(W->CheckGRAD->Checked());
  EXPECT_EQ(W->Datos->ConversionAngular(), acDEG);
  EXPECT_EQ(Shown(W->Datos), "DATO");
  EXPECT_EQ(Shown(W->Operandos), "TOTAL");
  for (TZOVLabelNumber *d : {W->Datos, W->Operandos, W->M1, W->M2, W->M3, W->M4, W->M5}) {
    EXPECT_EQ(d->NumDigits(), 20);
    EXPECT_EQ(d->Alignment(), taRightJustify);
  }
  for (TZOVLabelNumber *m : {W->M1, W->M2, W->M3, W->M4, W->M5})
    EXPECT_EQ(Shown(m), "0");
  EXPECT_EQ(W->Cuenta->count(), 0);
  EXPECT_EQ(W->Cuenta->XDato(), W->Datos);
  EXPECT_EQ(W->Cuenta->XTotal(), W->Operandos);
  // The exact file contents after a first start.
  EXPECT_EQ(ReadIni(), "[Conversion]\nDEG=1\nRAD=0\nGRAD=0\n");
  EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(MainWindowTest, CaptionsSetAtStartUp) {
  Start();
  EXPECT_EQ(W->OperadorCambioSigno->Caption(), "±");
  EXPECT_EQ(W->BotonRaizCuadrada->Caption(), "√");
  EXPECT_EQ(W->OperadorAlCuadrado->Caption(), "X²");
  EXPECT_EQ(W->BotonElevarAlCubo->Caption(), "X³");
  EXPECT_EQ(W->BotonValorPI->Caption(), "π");
  EXPECT_EQ(W->Notebook->Pages(), QStringList({"Trigonometria", "Financieras"}));
  EXPECT_FALSE(W->BotonPuntear->Visible());
  EXPECT_FALSE(W->BotonPuntear->Enabled());
  EXPECT_FALSE(W->SpeedButton1->Visible());
  EXPECT_FALSE(W->Editor->isVisibleTo(W.get()));
  EXPECT_FALSE(W->Clipboard->isVisibleTo(W.get()));
  EXPECT_EQ(W->Clipboard->toPlainText(), "Clipboard");
}

// The window is shown so that the items have on-screen rectangles.
TEST_F(MainWindowTest, TapeLinesStandFifteenPixelsApart) {
  Start();
  W->show();
  W->Cuenta->AnadirLinea("uno");
  W->Cuenta->AnadirLinea("dos");
  const QRect first = W->Cuenta->visualItemRect(W->Cuenta->item(0));
  const QRect second = W->Cuenta->visualItemRect(W->Cuenta->item(1));
  EXPECT_EQ(first.height(), 15);
  EXPECT_EQ(second.top() - first.top(), 15);
}

struct AngleCase {
  const char *name;
  QByteArray stored;
  bool deg, rad, grad;
  TAngularConversion unit;
  QByteArray after; // empty: the file stays as it was
};

// Worked cases. With RAD and GRAD both on, RAD wins and GRAD is written back as 0. With all off,
// no box is checked, the unit is DEG and the file is left alone. RAD alone with DEG absent is
// rewritten to DEG, keeping the file's key order. A file without the section gets it appended.
TEST_F(MainWindowTest, AngleUnitFromTheSettingsAndWhatTheFileHoldsAfterwards) {
  const AngleCase cases[] = {
      {"rad and grad true", "[Conversion]\nDEG=0\nRAD=1\nGRAD=1\n", false, true, false, acRAD,
       "[Conversion]\nDEG=0\nRAD=1\nGRAD=0\n"},
      {"all false", "[Conversion]\nDEG=0\nRAD=0\nGRAD=0\n", false, false, false, acDEG, ""},
      {"rad true, deg missing", "[Conversion]\nRAD=1\n", true, false, false, acDEG,
       "[Conversion]\nRAD=0\nDEG=1\nGRAD=0\n"},
      {"grad only", "[Conversion]\nDEG=0\nRAD=0\nGRAD=1\n", false, false, true, acGRAD,
       "[Conversion]\nDEG=0\nRAD=0\nGRAD=1\n"},
      {"no conversion section", "[Opciones]\nFormato=1\n", true, false, false, acDEG,
       "[Opciones]\nFormato=1\n[Conversion]\nDEG=1\nRAD=0\nGRAD=0\n"},
  };
  for (const AngleCase &c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(c.stored);
    Start();
    EXPECT_EQ(W->CheckDEG->Checked(), c.deg);
    EXPECT_EQ(W->CheckRAD->Checked(), c.rad);
    EXPECT_EQ(W->CheckGRAD->Checked(), c.grad);
    EXPECT_EQ(W->Datos->ConversionAngular(), c.unit);
    // An empty after means the start must leave the file byte for byte as stored.
    EXPECT_EQ(ReadIni(), c.after.isEmpty() ? c.stored : c.after);
    // Freed before the next case, so each start reads the file afresh.
    W.reset();
  }
}

struct FormatCase {
  const char *name;
  QByteArray stored;
  bool general;
  int decimals;
  bool thousands;
  Extended vat;
  const char *memory; // what each memory display shows
};

// Formato values other than 0, such as "2" or "yes", keep the general format. Formato=0 switches
// to fixed with the given Decimales, and lowercase names still match. IVA is read with the comma
// as decimal mark, so "21.5" leaves 16, and -100 is kept as written.
TEST_F(MainWindowTest, NumberFormatAndVatFromTheSettings) {
  const FormatCase cases[] = {
      {"Formato 2", "[Opciones]\nFormato=2\n", true, 3, false, 16, "0"},
      {"Formato yes", "[Opciones]\nFormato=yes\n", true, 3, false, 16, "0"},
      {"fixed, two decimals", "[Opciones]\nFormato=0\nDecimales=2\n", false, 2, false, 16, "0,00"},
      {"fixed, thousands", "[Opciones]\nFormato=0\nSeparador Miles=1\nDecimales=1\n", false, 1, true, 16,
       "0,0"},
      {"decimals out of range", "[opciones]\nformato=0\ndecimales=15\n", false, 15, false, 16,
       "0,000000000000000"},
      {"vat in the regional form", "[Tipo de IVA]\nIVA=21,5\n", true, 3, false, 21.5L, "0"},
      {"vat the locale cannot read", "[Tipo de IVA]\nIVA=21.5\n", true, 3, false, 16, "0"},
      {"vat out of range", "[Tipo de IVA]\nIVA=-100\n", true, 3, false, -100, "0"},
  };
  for (const FormatCase &c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(c.stored);
    Start();
    EXPECT_EQ(W->Cuenta->FormatoGeneral(), c.general);
    EXPECT_EQ(W->Cuenta->Decimales(), c.decimals);
    EXPECT_EQ(W->Cuenta->SeparadorMiles(), c.thousands);
    EXPECT_EQ(TipoIVA, c.vat);
    // Each display is checked for the same format as the tape.
    for (TZOVLabelNumber *d : {W->Datos, W->Operandos, W->M1, W->M2, W->M3, W->M4, W->M5}) {
      EXPECT_EQ(d->FormatoGeneral(), c.general);
      EXPECT_EQ(d->Decimales(), c.decimals);
      EXPECT_EQ(d->SeparadorMiles(), c.thousands);
    }
    // Whatever the format, the entry and result displays still show their start-up words.
    EXPECT_EQ(Shown(W->Datos), "DATO");
    EXPECT_EQ(Shown(W->Operandos), "TOTAL");
    for (TZOVLabelNumber *m : {W->M1, W->M2, W->M3, W->M4, W->M5})
      EXPECT_EQ(Shown(m), c.memory);
    W.reset();
  }
}

// The bad files are binary bytes with NULs, 100000 repeated bytes, numbers out of range, and keys
// outside any section. Each gives the defaults and raises no error box.
TEST_F(MainWindowTest, BadSettingsFilesStartWithTheDefaults) {
  const QByteArray files[] = {
      QByteArray("\x00\x01\xff\xfe\x7f[[[]]]==\n\n\x00=\x00\n", 20),
      QByteArray(100000, '\xAA'),
      QByteArray("[Opciones]\nFormato=99999999999999999999\nDecimales=-99999999999999999999\n"
                 "[Tipo de IVA]\nIVA=1E99999\n"),
      QByteArray("Formato=0\nDecimales=2\n"),
  };
  for (const QByteArray &bytes : files) {
    WriteIni(bytes);
    Start();
    EXPECT_TRUE(W->Cuenta->FormatoGeneral());
    EXPECT_EQ(W->Cuenta->Decimales(), 3);
    EXPECT_FALSE(W->Cuenta->SeparadorMiles());
    EXPECT_EQ(TipoIVA, 16);
    EXPECT_TRUE(W->CheckDEG->Checked());
    EXPECT_EQ(Shown(W->M1), "0");
    W.reset();
  }
  EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(MainWindowTest, AnUnreadableSettingsFileStartsWithDefaultsAndTheFailedWriteShowsTheErrorBox) {
  // A folder in the file's place can be neither read nor written.
  ASSERT_TRUE(QDir(Config.path()).mkdir("Sumelia.ini"));
  Start();
  EXPECT_TRUE(W->Cuenta->FormatoGeneral());
  EXPECT_EQ(TipoIVA, 16);
  // Exactly one box, and its text names the file.
  ASSERT_EQ(ErrorBoxes.size(), 1);
  EXPECT_TRUE(ErrorBoxes[0].contains("Sumelia.ini")) << ErrorBoxes[0].toStdString();
  // The start went on and the calculator works.
  EXPECT_EQ(W->Width(), 560);
  EXPECT_EQ(Shown(W->Datos), "DATO");
  EXPECT_EQ(W->Datos->ConversionAngular(), acDEG);
  // The calculator still adds after the failed write.
  Type("12");
  Press(W->OperadorSuma);
  EXPECT_EQ(Shown(W->Operandos), "12");
}

// A plain file stands where the folder path must continue, so nothing can be created beneath
// XDG_CONFIG_HOME.
TEST_F(MainWindowTest, ASettingsFolderThatCannotBeWrittenShowsTheErrorBoxOnEachWrite) {
  QFile blocker(Config.path() + "/fichero");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("XDG_CONFIG_HOME", (Config.path() + "/fichero/config").toUtf8());
  Start();
  // The start's write of the settings raises one box.
  EXPECT_EQ(ErrorBoxes.size(), 1);
  // A click on another angle unit writes again: one more box, no crash.
  W->CheckRAD->click();
  EXPECT_EQ(ErrorBoxes.size(), 2);
  Type("5");
  EXPECT_EQ(Shown(W->Datos), "5");
}

// Each case clears the entry first. "5t" gives 5000, while a double or triple zero on an empty
// entry leaves 0.
TEST_F(MainWindowTest, DigitAndZeroKeys) {
  Start();
  struct Case {
    const char *keys; // digits; z = "00", t = "000"
    const char *shown;
  };
  const Case cases[] = {
      {"123456789", "123456789"}, {"5t", "5000"}, {"t", "0"}, {"z", "0"}, {"7z1", "7001"}, {"0", "0"},
  };
  for (const Case &c : cases) {
    W->Datos->Borrar();
    for (const char *k = c.keys; *k; ++k) {
      if (*k == 'z')
        Press(W->CeroDoble);
      else if (*k == 't')
        Press(W->TripleCero);
      else
        Type(QString(QChar(*k)));
    }
    EXPECT_EQ(Shown(W->Datos), c.shown) << c.keys;
  }
}

// Each operator mark applies to the number before it. 12 − 3 = 9 is written with " =" before the
// product, then 9·2/4 = 4,5.
TEST_F(MainWindowTest, TheFourOperationsGoToTheTape) {
  Start();
  Type("12");
  Press(W->OperadorSuma);
  Type("3");
  Press(W->OperadorResta);
  Type("2");
  Press(W->OperadorMultiplicacion);
  Type("4");
  Press(W->OperadorDivision);
  EXPECT_EQ(W->Cuenta->Items(), QStringList({Line("12", " +"), Line("3", " -"), Line("9", " ="),
                                             Line("2", " *"), Line("4", " /")}));
  EXPECT_EQ(Shown(W->Operandos), "4,5");
}

// 15% of the running 200 is 30. The tape writes 200 with " =" and then the 15 % line; the total
// adds the separator, the total line and two blank lines.
TEST_F(MainWindowTest, PercentOfTheRunningResult) {
  Start();
  Type("200");
  Press(W->OperadorSuma);
  Type("15");
  Press(W->OperadorPorcentage);
  EXPECT_EQ(Shown(W->Operandos), "30");
  EXPECT_EQ(W->Cuenta->Operador(), "%");
  Total();
  EXPECT_EQ(W->Cuenta->Items(), QStringList({Line("200", " +"), Line("200", " ="), Line("15", " %"),
                                             Separator, Line("30", " T"), "", ""}));
}

// With no running result, only the % line is written and the value stays 0.
TEST_F(MainWindowTest, PercentAtTheStartWritesOnlyItsLine) {
  Start();
  Type("15");
  Press(W->OperadorPorcentage);
  EXPECT_EQ(W->Cuenta->Items(), QStringList({Line("15", " %")}));
  EXPECT_EQ(W->Cuenta->Valor(), 0);
}

// After a total of 80, 50% shows 40, and the next add starts from 7.
TEST_F(MainWindowTest, PercentAfterATotalShowsThePercentageAndTheNextAddStartsAfresh) {
  Start();
  Type("80");
  Press(W->OperadorSuma);
  Total();
  Type("50");
  Press(W->OperadorPorcentage);
  EXPECT_EQ(Shown(W->Operandos), "40");
  EXPECT_EQ(W->Cuenta->Items().last(), Line("50", " %"));
  Type("7");
  Press(W->OperadorSuma);
  EXPECT_EQ(W->Cuenta->Valor(), 7);
}

// A cleared entry counts as 0, so the percentage and the result are both 0.
TEST_F(MainWindowTest, PercentOfZeroWritesBothLinesAndZeroesTheResult) {
  Start();
  Type("9");
  Press(W->OperadorSuma);
  W->Datos->Borrar();
  Press(W->OperadorPorcentage);
  EXPECT_EQ(W->Cuenta->Items(), QStringList({Line("9", " +"), Line("9", " ="), Line("0", " %")}));
  EXPECT_EQ(W->Cuenta->Valor(), 0);
  EXPECT_EQ(Shown(W->Operandos), "0");
}

// After a total of 6, squaring and cubing write nothing and leave 6; a power of 2 writes nothing
// and shows 0.
TEST_F(MainWindowTest, PowersAfterATotal) {
  Start();
  Type("6");
  Press(W->OperadorSuma);
  Total();
  const QStringList tape = W->Cuenta->Items();
  Press(W->OperadorAlCuadrado);
  Press(W->BotonElevarAlCubo);
  EXPECT_EQ(W->Cuenta->Items(), tape);
  EXPECT_EQ(Shown(W->Operandos), "6");
  Type("2");
  Press(W->BotonElevarAN);
  EXPECT_EQ(W->Cuenta->Items(), tape);
  EXPECT_EQ(Shown(W->Operandos), "0");
}

// 3 raised to 4 gives 81, and the ^ line ends the entry.
TEST_F(MainWindowTest, PowerOfTheRunningResultEndsTheEntry) {
  Start();
  Type("3");
  Press(W->OperadorSuma);
  Type("4");
  Press(W->BotonElevarAN);
  EXPECT_EQ(Shown(W->Operandos), "81");
  EXPECT_EQ(W->Cuenta->Items().last(), Line("4", " ^"));
  Type("5"); // a new number, not 45
  EXPECT_EQ(Shown(W->Datos), "5");
}

// For each memory, 10+n is added twice and then 1 is subtracted, giving 2(10+n)−1, such as 19 for
// M1. Recall copies it to the entry and clear sets it to 0. None of this touches the tape or the
// result display.
TEST_F(MainWindowTest, MemoryKeysOfEachMemory) {
  Start();
  struct Row {
    TZOVLabelNumber *memory;
    TSkinSpeedButton *add, *subtract, *recall, *clear;
  };
  const Row rows[] = {
      {W->M1, W->BotonM1Sumar, W->BotonM1Restar, W->BotonM1Leer, W->BotonM1Borrar},
      {W->M2, W->BotonM2Sumar, W->BotonM2Restar, W->BotonM2Leer, W->BotonM2Borrar},
      {W->M3, W->BotonM3Sumar, W->BotonM3Restar, W->BotonM3Leer, W->BotonM3Borrar},
      {W->M4, W->BotonM4Sumar, W->BotonM4Restar, W->BotonM4Leer, W->BotonM4Borrar},
      {W->M5, W->BotonM5Sumar, W->BotonM5Restar, W->BotonM5Leer, W->BotonM5Borrar},
  };
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n + 1);
    const Row &r = rows[n];
    W->Datos->AsignarValor(10 + n);
    W->OpcionesMemoria(r.add);
    W->OpcionesMemoria(r.add);
    W->Datos->AsignarValor(1);
    W->OpcionesMemoria(r.subtract);
    EXPECT_EQ(r.memory->Valor(), 2 * (10 + n) - 1);
    for (const Row &other : rows) {
      if (&other != &r) {
        EXPECT_EQ(other.memory->Valor(), 0);
      }
    }
    W->Datos->AsignarValor(0);
    W->OpcionesMemoria(r.recall);
    EXPECT_EQ(W->Datos->Valor(), 2 * (10 + n) - 1);
    W->OpcionesMemoria(r.clear);
    EXPECT_EQ(r.memory->Valor(), 0);
    EXPECT_EQ(Shown(r.memory), "0");
  }
  EXPECT_EQ(W->Cuenta->count(), 0);
  EXPECT_EQ(Shown(W->Operandos), "TOTAL");
}

// 12 goes to M1, and the entry goes on to 123.
TEST_F(MainWindowTest, AddingToAMemoryKeepsTheEntryGoing) {
  Start();
  Type("12");
  W->OpcionesMemoria(W->BotonM1Sumar);
  Type("3");
  EXPECT_EQ(W->M1->Valor(), 12);
  EXPECT_EQ(Shown(W->Datos), "123");
}

// At start-up, recalling M1's 0 leaves "DATO". After 4 is typed, recalling M2's 0 ends that entry,
// so 5 starts a new number.
TEST_F(MainWindowTest, RecallOfZeroAtStartUpKeepsDatoAndEndsTheEntry) {
  Start();
  W->OpcionesMemoria(W->BotonM1Leer);
  EXPECT_EQ(Shown(W->Datos), "DATO");
  Type("4");
  W->OpcionesMemoria(W->BotonM2Leer); // 0 again: the entry of 4 ends
  Type("5");
  EXPECT_EQ(Shown(W->Datos), "5");
  W->OpcionesMemoria(W->BotonM3Borrar);
  EXPECT_EQ(Shown(W->M3), "0");
}

// Each handler ignores senders that are not its own keys, including nullptr and a display.
TEST_F(MainWindowTest, SendersThatAreNoneOfTheHandlersKeysDoNothing) {
  Start();
  Type("7");
  W->OpcionesOperadores(W->BotonM1Sumar);
  W->OpcionesOperadores(W->BotonNIF);
  W->OpcionesOperadores(nullptr);
  W->OpcionesMemoria(W->Numero1);
  W->OpcionesMemoria(W->M1);
  W->OpcionesMemoria(nullptr);
  EXPECT_EQ(Shown(W->Datos), "7");
  EXPECT_EQ(W->M1->Valor(), 0);
  EXPECT_EQ(W->Cuenta->count(), 0);
}

// One add of LDBL_MAX fits. A second add, called directly, throws EOverflow, and M4 keeps
// LDBL_MAX.
TEST_F(MainWindowTest, AMemoryOverflowReachesTheErrorBoxAndKeepsTheMemory) {
  Start();
  W->Datos->AsignarValor(LDBL_MAX);
  W->OpcionesMemoria(W->BotonM4Sumar);
  EXPECT_THROW(W->OpcionesMemoria(W->BotonM4Sumar), EOverflow);
  EXPECT_EQ(W->M4->Valor(), LDBL_MAX);
  // Through a click the failure ends in the error box.
  W->BotonM4Sumar->Click();
  ASSERT_EQ(ErrorBoxes.size(), 1);
  EXPECT_EQ(W->M4->Valor(), LDBL_MAX);
}

// Clicks go through each button's wiring, not the handlers. Opening the side panel widens the
// window to 735, and closing it returns the width to 560.
TEST_F(MainWindowTest, EveryKeyIsWiredToItsHandler) {
  Start();
  // A click on a digit key types it; a click on a memory key acts on it.
  W->Numero8->Click();
  W->CeroDoble->Click();
  EXPECT_EQ(Shown(W->Datos), "800");
  W->BotonM5Sumar->Click();
  EXPECT_EQ(W->M5->Valor(), 800);
  W->OperadorSuma->Click();
  EXPECT_EQ(Shown(W->Operandos), "800");
  // Opciones behind the command keys: the side panel keys change the width.
  W->BotonTrigonometria->Click();
  EXPECT_EQ(W->Width(), 735);
  EXPECT_EQ(W->Notebook->ActivePage(), "Trigonometria");
  W->BotonFinancieras->Click();
  EXPECT_EQ(W->Notebook->ActivePage(), "Financieras");
  W->BotonCerrarOpciones->Click();
  EXPECT_EQ(W->Width(), 560);
  // The angle-unit items reach Opciones, which writes the settings.
  W->CheckGRAD->click();
  EXPECT_EQ(W->Datos->ConversionAngular(), acGRAD);
  // The fallback values true and false mean these pass only if the keys were written with DEG off
  // and GRAD on.
  EXPECT_FALSE(TIniFile("Sumelia.ini").ReadBool("Conversion", "DEG", true));
  EXPECT_TRUE(TIniFile("Sumelia.ini").ReadBool("Conversion", "GRAD", false));
}

} // namespace
