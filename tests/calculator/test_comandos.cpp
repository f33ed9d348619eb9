/*
 * Drives the main calculator window through its command handler Opciones and the tape and entry
 * objects, then checks tape lines, running value, operator mark and displays. Each test starts in
 * the fixture's work folder with a fresh TSumeliaFormulario at VAT rate 16 with the keyboard flag
 * on. Table tests call Nueva for each case so no state carries over. Pulsar turns a list of
 * strings into key calls and typed numbers, L builds the expected 22-column tape lines, and Texto
 * reads a display. The settings tests go through TIniFile on Sumelia.ini in the fixture's config
 * folder.
 */
#include "Application.h"
#include "CalculatorFixture.h"
#include "Constantes.h"
#include "FormatSettings.h"
#include "IniFiles.h"
#include "RichEdit.h"
#include "Shell.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "UAcercaDe.h"
#include "zov.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// Lets gtest print QString values as quoted text in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A number line of the main window's tape: the number in 22 columns, then the mark.
QString L(const QString &number, const char *mark) { return number.rightJustified(22) + QLatin1String(mark); }
// One space and 21 dashes fill 22 columns, like a number line; this is the rule written before a
// total.
const QString Separador = u' ' + QString(21, u'-');

class Comandos : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    UseWorkFolder();
    // An ASSERT inside UseWorkFolder only returns from that helper, so this check stops SetUp
    // before a window is built in the wrong folder.
    ASSERT_FALSE(HasFatalFailure());
    Nueva();
  }
  // A fresh main window on the current settings.
  void Nueva() {
    F.reset();
    TipoIVA = 16;
    TecladoActivo = true;
    F = std::make_unique<TSumeliaFormulario>();
  }
  void TearDown() override {
    F.reset();
    SetShellHook({});
    CalculatorFixture::TearDown();
  }

  // Types a number into the entry display, "," as decimal point.
  void Teclear(const QString &number) {
    // Every character other than ',' goes through digitValue, so only digits and commas belong in
    // the string.
    for (QChar c : number) {
      if (c == u',')
        F->Datos->PuntoDecimal();
      else
        F->Datos->AnadirDigito(c.digitValue());
    }
  }
  // Runs a script of keys: numbers are typed, the rest are key names.
  void Pulsar(const QStringList &keys) {
    for (const QString &k : keys) {
      // Key names are matched exactly first; anything else, such as "0,5", is typed as a number.
      if (k == "+")
        F->Cuenta->SumarDato();
      else if (k == "*")
        F->Cuenta->MultiplicarDato();
      else if (k == "IVA+")
        F->Opciones(F->BotonMasIVA);
      else if (k == "IVA-")
        F->Opciones(F->BotonMenosIVA);
      else if (k == "T")
        F->Opciones(F->OperadorTotal);
      else if (k == "=")
        F->Opciones(F->OperadorIgual);
      else if (k == "NIF")
        F->Opciones(F->BotonNIF);
      else
        Teclear(k);
    }
  }
  QString Texto(TZOVDigit *display) {
    // A display whose paint image is null counts as empty, whatever its Text holds.
    return display->PaintImage().isNull() ? QString() : display->Text().trimmed();
  }

  std::unique_ptr<TSumeliaFormulario> F;
};

TEST_F(Comandos, VatKeysWorkOnTheRunningResult) {
  // In the first case, 100 + then IVA+ writes the running 100 with =, the rate 16 with % and the
  // amount 16 with +, making 116; the empty strings are blank tape lines. Twice in a row, the
  // second 16 % applies to 116 and gives 18,56, so the total is 134,56. Removing VAT from 116
  // takes off 16 and leaves 100.
  const struct {
    const char *name;
    Extended rate;
    QStringList keys;
    QStringList lines;
    Extended valor;
    const char *operador;
    const char *result;
  } cases[] = {
      {"add VAT in a chain, then total",
       16,
       {"100", "+", "IVA+", "T"},
       {L("100", " +"), L("100", " ="), L("16", " %"), L("16", " +"), Separador, L("116", " T"), "", ""},
       116,
       " ",
       "116"},
      {"add VAT right after a total writes no equals line",
       16,
       {"100", "+", "T", "IVA+"},
       {L("100", " +"), Separador, L("100", " T"), "", "", L("16", " %"), L("16", " +")},
       116,
       "I",
       "116"},
      {"the total key after VAT on a total adds the entry anew",
       16,
       {"100", "+", "T", "IVA+", "T"},
       {L("100", " +"), Separador, L("100", " T"), "", "", L("16", " %"), L("16", " +"), L("100", " +")},
       100,
       "+",
       "100"},
      {"add VAT twice in a row",
       16,
       {"100", "+", "IVA+", "IVA+"},
       {L("100", " +"), L("100", " ="), L("16", " %"), L("16", " +"), L("116", " ="), L("16", " %"),
        L("18,56", " +")},
       134.56L,
       "I",
       "134,56"},
      {"remove VAT on 116",
       16,
       {"116", "+", "IVA-"},
       {L("116", " +"), L("116", " ="), L("-16", " %"), L("16", " -")},
       100,
       "I",
       "100"},
      {"rate 0 adds nothing",
       0,
       {"50", "+", "IVA+"},
       {L("50", " +"), L("50", " ="), L("0", " %"), L("0", " +")},
       50,
       "I",
       "50"},
      {"rate 0 removes nothing",
       0,
       {"50", "+", "IVA-"},
       {L("50", " +"), L("50", " ="), L("0", " %"), L("0", " -")},
       50,
       "I",
       "50"},
  };
  for (const auto &c : cases) {
    Nueva();
    TipoIVA = c.rate;
    Pulsar(c.keys);
    EXPECT_EQ(F->Cuenta->Items(), c.lines) << c.name;
    EXPECT_EQ(F->Cuenta->Valor(), c.valor) << c.name;
    EXPECT_EQ(F->Cuenta->Operador(), QLatin1String(c.operador)) << c.name;
    EXPECT_EQ(Texto(F->Operandos), QLatin1String(c.result)) << c.name;
  }
}

TEST_F(Comandos, VatKeysLeaveTheTypedNumberShownButEndItsEntry) {
  Pulsar({"100", "+", "7", "IVA+"});
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("7"));
  EXPECT_EQ(F->Datos->Valor(), 7);
  // The VAT key left 7 shown but ended the entry, so 8 starts a new number instead of making 78.
  Teclear("8");
  EXPECT_EQ(F->Datos->Valor(), 8);
}

TEST_F(Comandos, VatRemovalAtMinus100FailsAfterItsFirstLines) {
  TipoIVA = -100;
  Pulsar({"50", "+"});
  EXPECT_THROW(F->Opciones(F->BotonMenosIVA), EMathError);
  // The rate is written negated, as -16 is for rate 16, so -100 appears as 100 %. The error comes
  // before the amount line, and the value, operator and operand display keep their earlier state.
  EXPECT_EQ(F->Cuenta->Items(), QStringList({L("50", " +"), L("50", " ="), L("100", " %")}));
  EXPECT_EQ(F->Cuenta->Valor(), 50);
  EXPECT_EQ(F->Cuenta->Operador(), QStringLiteral("+"));
  EXPECT_EQ(Texto(F->Operandos), QStringLiteral("50"));
}

TEST_F(Comandos, OverflowInVatOrCurrencyRaisesAndKeepsTheValues) {
  // Nine tenths of the largest long double is still finite, so the failure can only come from the
  // VAT result.
  const Extended huge = LDBL_MAX * 0.9L;
  F->Cuenta->SetValor(huge);
  EXPECT_THROW(F->Opciones(F->BotonMasIVA), EOverflow);
  // The rate and the amount were written before the new total overflowed.
  EXPECT_EQ(F->Cuenta->Items().size(), 2);
  EXPECT_EQ(F->Cuenta->Valor(), huge);
  // After the failure, the operator and operand display show no VAT result.
  EXPECT_EQ(F->Cuenta->Operador(), QStringLiteral(" "));
  EXPECT_EQ(Texto(F->Operandos), QStringLiteral("TOTAL"));

  F->Datos->AsignarValor(huge);
  EXPECT_THROW(F->Opciones(F->BotonEurosPTS), EOverflow);
  // The currency key raises on the same huge entry and leaves the entry value as it was.
  EXPECT_EQ(F->Datos->Valor(), huge);
}

TEST_F(Comandos, NifLineAndItsCheckLetter) {
  const struct {
    const char *typed; // nullptr: the entry display still shows "DATO"
    const char *number;
    QChar letter;
  } cases[] = {
      {nullptr, "0", u'T'},
      {"0", "0", u'T'},
      {"22", "22", u'E'},
      {"23", "23", u'T'},
      {"24", "24", u'R'},
      {"14", "14", u'Z'},
      {"12345678", "12345678", u'Z'},
      {"12345678,9", "12345678", u'Z'},
      {"2147483647", "2147483647", u'M'},
  };
  for (const auto &c : cases) {
    Nueva();
    // The typed cases first put 5 + on the tape, so each NIF line must come after it without
    // touching the running state.
    if (c.typed) {
      Pulsar({"5", "+"});
      Teclear(QLatin1String(c.typed));
    }
    const QStringList before = F->Cuenta->Items();
    const Extended valor = F->Cuenta->Valor();
    const QString operador = F->Cuenta->Operador();
    const bool activo = F->Cuenta->OperadorActivo();
    const QString datos = Texto(F->Datos);
    const QString operandos = Texto(F->Operandos);
    F->Opciones(F->BotonNIF);
    // The number is right-justified to 22 columns, then followed by '-' and the letter: 22 gives
    // 20 spaces and "22-E". The typed 12345678,9 writes 12345678, with its fraction dropped.
    const QString line = QString(QLatin1String(c.number)).rightJustified(22) + u'-' + c.letter;
    EXPECT_EQ(F->Cuenta->Items(), before + QStringList({line, ""})) << c.number;
    EXPECT_EQ(F->Cuenta->Valor(), valor);
    EXPECT_EQ(F->Cuenta->Operador(), operador);
    EXPECT_EQ(F->Cuenta->OperadorActivo(), activo);
    EXPECT_EQ(Texto(F->Datos), datos);
    EXPECT_EQ(Texto(F->Operandos), operandos);
    // The entry has ended: the next digit starts a new number.
    Teclear("9");
    EXPECT_EQ(F->Datos->Valor(), 9) << c.number;
  }
}

TEST_F(Comandos, NifKeyLeavesTheFollowingTotalAsIfNotPressed) {
  Pulsar({"5", "+", "12345678", "NIF", "T"});
  // The total counts only the 5, because the NIF number never joined the sum. The NIF line and its
  // blank line come before the separator, and 14 spaces plus 8 digits fill the 22 columns.
  EXPECT_EQ(F->Cuenta->Items(), QStringList({L("5", " +"), QString(14, u' ') + "12345678-Z", "", Separador,
                                             L("5", " T"), "", ""}));
}

TEST_F(Comandos, NifOutsideTheDniRangeWritesNoLine) {
  // Below 0, or from 2147483648 up, no line is written; 2147483647 is the largest number the test
  // above accepts.
  for (Extended v : {-1.0L, -12345678.0L, 2147483648.0L, 1e30L}) {
    F->Datos->AsignarValor(v);
    F->Opciones(F->BotonNIF);
    EXPECT_TRUE(F->Cuenta->Items().isEmpty()) << static_cast<double>(v);
  }
}

TEST_F(Comandos, CurrencyThereAndBack) {
  Teclear("1");
  F->Opciones(F->BotonEurosPTS);
  EXPECT_EQ(F->Datos->Valor(), CambioEuroPeseta);
  // The entry 1 becomes the exchange rate, shown with the fixture's decimal comma.
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("166,386"));
  F->Opciones(F->BotonPTSEuros);
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("1"));
  // Conversions change only the entry display, never the tape or the running value.
  EXPECT_TRUE(F->Cuenta->Items().isEmpty());
  EXPECT_EQ(F->Cuenta->Valor(), 0);
  // The entry has ended.
  Teclear("2");
  EXPECT_EQ(F->Datos->Valor(), 2);
}

TEST_F(Comandos, PiFromItsExactBitsAndE) {
  F->Opciones(F->BotonValorPI);
  const Extended pi = F->Datos->Valor();
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &pi, sizeof(Extended));
  uint64_t significand = 0;
  uint16_t exponent = 0;
  // Reads the first 8 bytes as the 64-bit significand and the next 2 as sign and exponent, the
  // layout of an 80-bit x87 extended value on a little-endian machine.
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&exponent, bytes + 8, 2);
  EXPECT_EQ(significand, 0xC90FDAA22168C235ULL);
  EXPECT_EQ(exponent, 0x4000);
  // ldexp rebuilds the value from the significand alone, a second bit-exact check done through
  // arithmetic rather than memory.
  EXPECT_EQ(pi, std::ldexp(static_cast<Extended>(0xC90FDAA22168C235ULL), -62));
  EXPECT_TRUE(F->Cuenta->Items().isEmpty());

  F->Opciones(F->BotonValorE);
  EXPECT_EQ(F->Datos->Valor(), NumeroE);
  // NumeroE must be used as stored; it is not the value std::exp(1.0L) computes.
  EXPECT_NE(F->Datos->Valor(), std::exp(1.0L));
}

TEST_F(Comandos, FactorialOf17ShowsErrorAndTheAddKeyAddsTheValueBefore) {
  Teclear("17");
  F->Opciones(F->BotonFactorial);
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("ERROR"));
  // ERROR is only shown: the entry keeps 17, and the add key that follows writes 17 to the tape.
  EXPECT_EQ(F->Datos->Valor(), 17);
  F->Cuenta->SumarDato();
  EXPECT_EQ(F->Cuenta->Items(), QStringList({L("17", " +")}));
}

TEST_F(Comandos, FactorialOf5EndsTheEntry) {
  Teclear("5");
  F->Opciones(F->BotonFactorial);
  EXPECT_EQ(F->Datos->Valor(), 120);
  // 5 gives 120, and the next digit 3 starts a new number instead of extending 120.
  Teclear("3");
  EXPECT_EQ(F->Datos->Valor(), 3);
}

TEST_F(Comandos, EachFunctionKeyAppliesItsOwnFunction) {
  using Fn = Extended (*)(Extended);
  const struct {
    // A pointer to member, so each case names its key and the window built by Nueva supplies the
    // object.
    TSkinSpeedButton *TSumeliaFormulario::*key;
    Extended input;
    Fn expected;
  } cases[] = {
      {&TSumeliaFormulario::OperadorCambioSigno, 0.5L, [](Extended x) { return -x; }},
      {&TSumeliaFormulario::BotonInverso, 0.5L, [](Extended x) { return 1 / x; }},
      {&TSumeliaFormulario::BotonRaizCuadrada, 0.5L, Sqrt},
      {&TSumeliaFormulario::BotonSeno, 0.5L, Sin},
      {&TSumeliaFormulario::BotonCoseno, 0.5L, Cos},
      {&TSumeliaFormulario::BotonTangente, 0.5L, Tan},
      {&TSumeliaFormulario::BotonArcoSeno, 0.5L, ArcSin},
      {&TSumeliaFormulario::BotonArcoCoseno, 0.5L, ArcCos},
      {&TSumeliaFormulario::BotonArcoTangente, 0.5L, ArcTan},
      {&TSumeliaFormulario::BotonLogaritmoBase10, 0.5L, Log10},
      {&TSumeliaFormulario::BotonLogaritmoNatural, 0.5L, Ln},
      {&TSumeliaFormulario::BotonCotangente, 0.5L, Cotan},
      {&TSumeliaFormulario::BotonSenoHiperbolico, 0.5L, Sinh},
      {&TSumeliaFormulario::BotonCosenoHiperbolico, 0.5L, Cosh},
      {&TSumeliaFormulario::BotonTangenteHiperbolica, 0.5L, Tanh},
      {&TSumeliaFormulario::BotonArcoSenoHiperbolico, 0.5L, ArcSinh},
      {&TSumeliaFormulario::BotonArcoCosenoHiperbolico, 1.5L, ArcCosh},
      {&TSumeliaFormulario::BotonArcoTangenteHiperbolica, 0.5L, ArcTanh},
  };
  for (const auto &c : cases) {
    Nueva();
    // In radians the trigonometric keys take and give plain radians, so their results compare
    // directly with the library functions.
    F->Datos->SetConversionAngular(acRAD);
    // ArcCosh takes 1,5 because it has no real value below 1; every other case takes 0,5.
    F->Datos->AsignarValor(c.input);
    TSkinSpeedButton *key = (*F).*c.key;
    F->Opciones(key);
    EXPECT_EQ(F->Datos->Valor(), c.expected(c.input)) << key->Caption().toStdString();
    EXPECT_TRUE(F->Cuenta->Items().isEmpty());
    EXPECT_EQ(F->Cuenta->Valor(), 0);
  }
}

TEST_F(Comandos, ClearKeys) {
  Pulsar({"5", "+", "3", "*", "4"});
  // The decimal flag is set so the check below can show that clearing the operand resets it.
  F->Cuenta->SetDecimalActivo(true);
  // This drops only the typed 4: after 5 + and 3 *, the running value 15 and its three tape lines
  // stay.
  F->Opciones(F->BorrarOperando);
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("0"));
  EXPECT_EQ(Texto(F->Operandos), QStringLiteral("15"));
  EXPECT_EQ(F->Cuenta->Valor(), 15);
  EXPECT_FALSE(F->Cuenta->DecimalActivo());
  const QStringList lines = F->Cuenta->Items();
  EXPECT_EQ(lines.size(), 3);

  // Clearing the operation zeroes the running value and the operand display, but keeps the tape
  // and the pending * operator.
  F->Opciones(F->BorrarOperacion);
  EXPECT_EQ(F->Cuenta->Items(), lines);
  EXPECT_EQ(F->Cuenta->Valor(), 0);
  EXPECT_EQ(F->Cuenta->Operador(), QStringLiteral("*"));
  EXPECT_TRUE(F->Cuenta->OperadorActivo());
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("0"));
  EXPECT_EQ(Texto(F->Operandos), QStringLiteral("0"));

  // After both clears, the decimal key still starts a fraction: the decimal point and then 5 give
  // 0,5.
  F->Opciones(F->OperadorDecimal);
  Teclear("5");
  EXPECT_EQ(F->Datos->Valor(), 0.5L);
}

TEST_F(Comandos, ClearTapeDuringAChainGoesOnFromZero) {
  Pulsar({"5", "+", "3", "+"});
  // Clearing the tape also zeroes the running value, so 2 + T totals 2 rather than 10.
  F->Opciones(F->BorrarCuenta);
  EXPECT_TRUE(F->Cuenta->Items().isEmpty());
  EXPECT_EQ(Texto(F->Datos), QStringLiteral("0"));
  EXPECT_EQ(Texto(F->Operandos), QStringLiteral("0"));
  Pulsar({"2", "+", "T"});
  EXPECT_EQ(F->Cuenta->Items(), QStringList({L("2", " +"), Separador, L("2", " T"), "", ""}));
}

TEST_F(Comandos, TotalAndEqualsKeysAreTheSame) {
  for (const char *key : {"T", "="}) {
    Nueva();
    // Each number is applied with the key after it: 5 + gives 5, 3 * gives 15, and 2 * gives 30.
    // Switching from + to * writes the = line with 5.
    Pulsar({"5", "+", "3", "*", "2", "*", key});
    EXPECT_EQ(F->Cuenta->Items(), QStringList({L("5", " +"), L("5", " ="), L("3", " *"), L("2", " *"),
                                               Separador, L("30", " T"), "", ""}))
        << key;
    EXPECT_EQ(Texto(F->Datos), QStringLiteral("30"));
  }
}

// Empty text when the file cannot be opened, so a contains check then fails rather than aborting.
QString IniText(const TIniFile &ini) {
  QFile f(ini.FileName());
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(Comandos, AngleItemsWriteTheConversionKeysAndSetTheUnit) {
  const struct {
    TSkinCheckRadioBox *TSumeliaFormulario::*item;
    TAngularConversion unit;
    bool deg, rad, grad;
  } cases[] = {
      {&TSumeliaFormulario::CheckRAD, acRAD, false, true, false},
      {&TSumeliaFormulario::CheckGRAD, acGRAD, false, false, true},
      {&TSumeliaFormulario::CheckDEG, acDEG, true, false, false},
  };
  const TIniFile ini(QStringLiteral("Sumelia.ini"));
  // A bare name resolves into the fixture's config folder, not the work folder.
  EXPECT_TRUE(ini.FileName().startsWith(Config.path()));
  for (const auto &c : cases) {
    ((*F).*c.item)->SetChecked(true);
    // Each default is the opposite of the expected value, so a missing key fails the check.
    EXPECT_EQ(ini.ReadBool("Conversion", "DEG", !c.deg), c.deg);
    EXPECT_EQ(ini.ReadBool("Conversion", "RAD", !c.rad), c.rad);
    EXPECT_EQ(ini.ReadBool("Conversion", "GRAD", !c.grad), c.grad);
    EXPECT_EQ(F->CheckDEG->Checked(), c.deg);
    EXPECT_EQ(F->CheckRAD->Checked(), c.rad);
    EXPECT_EQ(F->CheckGRAD->Checked(), c.grad);
    EXPECT_EQ(F->Datos->ConversionAngular(), c.unit);
    // Only the entry display follows the chosen unit; the operand display stays in degrees.
    EXPECT_EQ(F->Operandos->ConversionAngular(), acDEG);
  }
  // A window started on these settings comes up in the unit last chosen.
  F->CheckGRAD->SetChecked(true);
  Nueva();
  EXPECT_TRUE(F->CheckGRAD->Checked());
  EXPECT_EQ(F->Datos->ConversionAngular(), acGRAD);
  EXPECT_TRUE(IniText(ini).contains(QStringLiteral("[Conversion]")));
}

TEST_F(Comandos, NextSineAfterTheRadianItemTakesRadians) {
  F->CheckRAD->SetChecked(true);
  F->Datos->AsignarValor(1);
  F->Opciones(F->BotonSeno);
  EXPECT_EQ(F->Datos->Valor(), Sin(1));
}

TEST_F(Comandos, ClickOnTheCheckedAngleItemWritesNothing) {
  F->CheckRAD->SetChecked(true);
  const TIniFile ini(QStringLiteral("Sumelia.ini"));
  // Removing the file means any write shows up as the file reappearing.
  ASSERT_TRUE(QFile::remove(ini.FileName()));
  F->CheckRAD->click();
  EXPECT_FALSE(QFile::exists(ini.FileName()));
  EXPECT_TRUE(F->CheckRAD->Checked());
  F->CheckDEG->click();
  EXPECT_TRUE(QFile::exists(ini.FileName()));
  EXPECT_TRUE(ini.ReadBool("Conversion", "DEG", false));
  EXPECT_FALSE(F->CheckRAD->Checked());
}

TEST_F(Comandos, SidePanelWidthsAndPages) {
  EXPECT_EQ(F->Width(), 560);
  const struct {
    TSkinSpeedButton *TSumeliaFormulario::*key;
    int width;
    const char *page;
  } steps[] = {
      {&TSumeliaFormulario::BotonTrigonometria, 735, "Trigonometria"},
      {&TSumeliaFormulario::BotonFinancieras, 735, "Financieras"},
      {&TSumeliaFormulario::BotonCerrarOpciones, 560, "Financieras"},
      {&TSumeliaFormulario::BotonTrigonometria, 735, "Trigonometria"},
      {&TSumeliaFormulario::BotonCerrarOpciones, 560, "Trigonometria"},
      {&TSumeliaFormulario::BotonFinancieras, 735, "Financieras"},
  };
  for (const auto &s : steps) {
    // Each key opens the panel at width 735 or closes it to 560. Closing keeps the last page
    // shown, and the next opening key picks its own page.
    F->Opciones((*F).*s.key);
    EXPECT_EQ(F->Width(), s.width) << s.page;
    EXPECT_EQ(F->Notebook->ActivePage(), QLatin1String(s.page));
  }
}

TEST_F(Comandos, SenderThatIsNoneOfTheCommandKeysDoesNothing) {
  Pulsar({"5", "+", "3"});
  QObject stranger;
  // A plain QObject, a digit key, a memory key, the entry display and nullptr are none of the
  // command keys. Each call must leave the tape, entry, width and keyboard flag alone.
  const QList<QObject *> senders = {&stranger, F->Numero7, F->BotonM1Sumar, F->Datos, nullptr};
  for (QObject *sender : senders) {
    F->Opciones(sender);
    EXPECT_EQ(F->Cuenta->Items(), QStringList({L("5", " +")}));
    EXPECT_EQ(F->Cuenta->Valor(), 5);
    EXPECT_EQ(F->Datos->Valor(), 3);
    EXPECT_TRUE(F->Datos->EntradaActiva());
    EXPECT_EQ(F->Width(), 560);
    EXPECT_TRUE(TecladoActivo);
  }
}

TEST_F(Comandos, CopyPutsTheShownResultOnTheClipboard) {
  QClipboard *clip = QGuiApplication::clipboard();
  clip->setText(QStringLiteral("antes"));
  F->Opciones(F->BotonCopiar);
  // Before any result the operand display shows TOTAL, and that text is what gets copied.
  EXPECT_EQ(clip->text(), QStringLiteral("TOTAL"));
  Pulsar({"1234", "+", "0,5", "+", "T"});
  F->Opciones(F->BotonCopiar);
  // 1234 + 0,5 + T totals 1234,5, which is copied with the decimal comma; the window's own
  // Clipboard edit holds the same text.
  EXPECT_EQ(clip->text(), QStringLiteral("1234,5"));
  EXPECT_EQ(F->Clipboard->toPlainText(), QStringLiteral("1234,5"));
  EXPECT_TRUE(TecladoActivo);
}

TEST_F(Comandos, CopyShowsTheDisplaysFormatWithThousands) {
  QFile ini(TIniFile(QStringLiteral("Sumelia.ini")).FileName());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // Format 0 with 2 decimals and thousand separators: with the fixture's Spanish separators,
  // 1234,5 is copied as 1.234,50. Nueva reads this file.
  ini.write("[Opciones]\r\nFormato=0\r\nDecimales=2\r\nSeparador Miles=1\r\n");
  ini.close();
  Nueva();
  Pulsar({"1234", "+", "0,5", "+", "T"});
  F->Opciones(F->BotonCopiar);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1.234,50"));
}

TEST_F(Comandos, HelpStartsTheViewerOnTheHelpFileWithTheKeyboardOff) {
  QList<QUrl> opened;
  bool keyboardDuring = true;
  SetShellHook([&](const QUrl &url) {
    opened << url;
    // Records the keyboard flag during the call: it must be off while the viewer opens and back on
    // afterwards.
    keyboardDuring = TecladoActivo;
  });
  F->Opciones(F->BotonAyuda);
  ASSERT_EQ(opened.size(), 1);
  // The help file is looked up in the current folder, which here is the work folder.
  EXPECT_EQ(opened[0],
            QUrl::fromLocalFile(QDir(Work.path()).absoluteFilePath(QStringLiteral("Sumelia.chm"))));
  EXPECT_FALSE(keyboardDuring);
  EXPECT_TRUE(TecladoActivo);
  EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(Comandos, AboutKeyShowsTheWindowModallyWithTheKeyboardOff) {
  TFAcercaDe about;
  // The global about window pointer is aimed at this local window for the test.
  FAcercaDe = &about;
  for (int round = 0; round < 2; ++round) {
    bool shown = false, modal = false, keyboardDuring = true;
    // Runs once the modal loop has started, records the window's state and rejects it so Opciones
    // can return. The round is done twice to show the window can be opened again.
    QTimer::singleShot(0, [&] {
      shown = about.isVisible();
      modal = about.isModal();
      keyboardDuring = TecladoActivo;
      about.reject();
    });
    F->Opciones(F->BotonAcercaDe);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(keyboardDuring);
    EXPECT_TRUE(TecladoActivo);
    EXPECT_FALSE(about.isVisible());
  }
  EXPECT_TRUE(F->Cuenta->Items().isEmpty());
  EXPECT_EQ(Texto(F->Operandos), QStringLiteral("TOTAL"));
  // Cleared before the local window is destroyed, so no later code sees the stale pointer.
  FAcercaDe = nullptr;
}

} // namespace
