/*
 * Tests the main calculator form's save, open and print buttons against real files in a temporary
 * work folder. Before the form is created, the file-dialog hook is replaced so each dialog takes
 * the next name from Answers and logs its kind, the name it offered and the keyboard state. The
 * tests check byte-exact tape files against Ejemplo, round trips across encodings and line breaks,
 * one error box per failure with the tape left intact, and the printed page with or without the
 * header read from Sumelia.ini. Expected lines and bytes come from EjemploCinta.h and the helpers
 * below.
 */
#include "Application.h"
#include "CalculatorFixture.h"
#include "EjemploCinta.h"
#include "FormatSettings.h"
#include "IniFiles.h"
#include "RichEdit.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "zov.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Gives googletest a quoted, readable form for QString values in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A file that cannot be opened yields a marker text rather than an empty array, so a missing file
// can never pass as the 0-byte file that some tests expect.
QByteArray Bytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// WriteOnly truncates an existing file. A failed ASSERT here returns only from this helper, not
// from the calling test.
void Write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The lines the tape should hold after opening Ejemplo. Tests compare Cuenta->Items() against it.
const QStringList LineasEjemplo = SplitTextLines(Ejemplo);

// The page of a print: the work file written and the text left in Editor,
// whatever the printer then does.
QStringList Pagina(TSumeliaFormulario &f) {
  f.ImprimirCuenta->Click();
  return f.Editor->Lines();
}

class CintaEnDisco : public CalculatorFixture {
protected:
  // Stops before the hook is installed when the fixture's work folder could not be set up.
  void SetUp() override {
    CalculatorFixture::SetUp();
    UseWorkFolder();
    ASSERT_FALSE(HasFatalFailure());
    // The dialogs answer with the names the test queues; an empty name cancels.
    TFileDialog::SetExecuteHook([this](TFileDialog &d) {
      // Records the dialog's kind, the name it offers before the hook overwrites it, and whether
      // the calculator keyboard was active while it was open.
      Dialogs << d.Kind();
      Offered << d.FileName;
      KeyboardInDialog << TecladoActivo;
      // Every dialog, save or open, must carry this filter and default extension.
      EXPECT_EQ(d.Filter, QStringLiteral("Archivos cuenta de Sumelia|*.SUME"));
      EXPECT_EQ(d.DefaultExt, QStringLiteral("SUME"));
      // Once the queue runs out, further dialogs behave as cancelled.
      const QString name = Answers.isEmpty() ? QString() : Answers.takeFirst();
      if (name.isEmpty())
        return false;
      // Answers are file names relative to the work folder, so every file the form writes or reads
      // stays inside it.
      d.FileName = QDir(Work.path()).absoluteFilePath(name);
      return true;
    });
    F = std::make_unique<TSumeliaFormulario>();
  }
  // Tears down in the reverse order of SetUp: the form first, then the hook, then the fixture.
  void TearDown() override {
    F.reset();
    TFileDialog::SetExecuteHook({});
    CalculatorFixture::TearDown();
  }

  QString Path(const QString &name) const { return QDir(Work.path()).absoluteFilePath(name); }
  // The keys of the first worked example, 5 +, 3 *, 2 *, then total. They leave the tape as the
  // eight lines of Ejemplo, ending with 30 T and two blank lines.
  void Ejemplo1() {
    F->Datos->AnadirDigito(5);
    F->Cuenta->SumarDato();
    F->Datos->AnadirDigito(3);
    F->Cuenta->MultiplicarDato();
    F->Datos->AnadirDigito(2);
    F->Cuenta->MultiplicarDato();
    F->Opciones(F->OperadorTotal);
  }
  // The answer is queued before the click, so the dialog the click opens takes it. An empty name
  // makes that dialog cancel.
  void Guardar(const QString &name) {
    Answers << name;
    F->GuardarCuenta->Click();
  }
  void Abrir(const QString &name) {
    Answers << name;
    F->BotonAbrirCuenta->Click();
  }
  // Replaces the whole settings file with one [Imprimir] section, at the path TIniFile resolves
  // for Sumelia.ini.
  void Cabecera(const QByteArray &section) {
    Write(TIniFile(QStringLiteral("Sumelia.ini")).FileName(), "[Imprimir]\r\n" + section);
  }

  std::unique_ptr<TSumeliaFormulario> F;
  // Answers is consumed front first by the hook. Offered holds each dialog's proposed name in call
  // order.
  QStringList Answers, Offered;
  // One entry per dialog shown, in order. Tests compare the whole list, so an extra dialog fails
  // them.
  QList<TFileDialog::TKind> Dialogs;
  // False while a dialog is open. Tests check TecladoActivo afterwards to see that the keyboard
  // came back.
  QList<bool> KeyboardInDialog;
};

TEST_F(CintaEnDisco, TheFirstWorkedExampleSavesAs158Bytes) {
  Ejemplo1();
  Guardar(QStringLiteral("ejemplo.SUME"));
  EXPECT_EQ(Bytes(Path("ejemplo.SUME")), Ejemplo);
  // The size follows from the layout: four 24-column number lines at 26 bytes with CR LF make 104,
  // the 22-column separator adds 24, the 30 T line adds 26, and the two empty lines add 4, for
  // 158.
  EXPECT_EQ(Ejemplo.size(), 158);
  EXPECT_EQ(Dialogs, QList<TFileDialog::TKind>({TFileDialog::fdSave}));
  // The keyboard is off during the dialog and active again once it closes.
  EXPECT_EQ(KeyboardInDialog, QList<bool>({false}));
  EXPECT_TRUE(TecladoActivo);
  EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(CintaEnDisco, SavedTapeOpensAgainAndSavesToTheSameBytes) {
  Ejemplo1();
  Guardar(QStringLiteral("a.SUME"));
  // Clears the tape first, so the Items checked below can only have come from the file.
  F->Opciones(F->BorrarCuenta);
  Abrir(QStringLiteral("a.SUME"));
  EXPECT_EQ(F->Cuenta->Items(), LineasEjemplo);
  Guardar(QStringLiteral("b.SUME"));
  EXPECT_EQ(Bytes(Path("b.SUME")), Ejemplo);
  EXPECT_EQ(Dialogs,
            QList<TFileDialog::TKind>({TFileDialog::fdSave, TFileDialog::fdOpen, TFileDialog::fdSave}));
  EXPECT_EQ(KeyboardInDialog, QList<bool>({false, false, false}));
}

TEST_F(CintaEnDisco, EachDialogOffersCuentaFirstThenItsLastName) {
  Guardar(QStringLiteral("uno.SUME"));
  Abrir(QStringLiteral("uno.SUME"));
  Guardar(QStringLiteral("dos.SUME"));
  Abrir(QString());
  Abrir(QString());
  // Each dialog kind remembers its own last name. The second open is offered uno, not the dos just
  // saved, and a cancelled open keeps offering uno.
  EXPECT_EQ(Offered, QStringList({"Cuenta", "Cuenta", Path("uno.SUME"), Path("uno.SUME"), Path("uno.SUME")}));
}

TEST_F(CintaEnDisco, OpenReadsEveryKindOfLineBreak) {
  const struct {
    const char *name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"lf only", QByteArray(Ejemplo).replace("\r\n", "\n"), LineasEjemplo},
      {"cr only", QByteArray(Ejemplo).replace("\r\n", "\r"), LineasEjemplo},
      {"last line without break",
       "                     5 +\r\n                     5 =",
       {"                     5 +", "                     5 ="}},
      {"any content",
       "hola\r\n\r\nmundo sin ancho fijo de veinticuatro\r\n",
       {"hola", "", "mundo sin ancho fijo de veinticuatro"}},
      {"0 bytes", "", {}},
  };
  for (const auto &c : cases) {
    // Seeds a line that each case must replace. A 0-byte file therefore has to give an empty tape,
    // not keep "old".
    F->Cuenta->SetItems({"old"});
    Write(Path("f.SUME"), c.bytes);
    Abrir(QStringLiteral("f.SUME"));
    EXPECT_EQ(F->Cuenta->Items(), c.lines) << c.name;
  }
  EXPECT_TRUE(ErrorBoxes.isEmpty());
}

// Files written by other programs and on Windows: each opens as its lines
// and saves (and prints to the work file) as the same bytes, but for line
// ends, which become CR LF.
TEST_F(CintaEnDisco, OpenedFilesSaveAndPrintAsTheirOwnBytes) {
  const QString nbsp(QChar(0xA0));
  const struct {
    const char *name;
    QByteArray bytes;
    QStringList lines;
    QByteArray saved; // empty: the same bytes
  } cases[] = {
      {"utf-8",
       "A\xc3\xb1o 2024: 5 \xe2\x82\xac\r\n\xf0\x9f\x98\x80\r\n",
       {QStringLiteral("Año 2024: 5 €"), QString::fromUcs4(U"\U0001F600")},
       {}},
      {"windows-1252",
       "A\xf1o\r\n\x80 5,00\r\n1\xa0"
       "000\r\n",
       {QStringLiteral("Año"), QStringLiteral("€ 5,00"), "1" + nbsp + "000"},
       {}},
      {"windows-1252, the five undefined bytes",
       "\x81\x8d\x8f\x90\x9d\r\n",
       {QString::fromUcs4(U"\u0081\u008d\u008f\u0090\u009d")},
       {}},
      {"invalid utf-8: overlong, surrogate, beyond U+10FFFF, cut short",
       "\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xc3\r\n",
       {QString::fromUcs4(U"\u00c0\u00af \u00ed\u00a0\u20ac \u00f4\u0090\u20ac\u20ac \u00c3")},
       {}},
      {"utf-8 byte order mark kept",
       "\xef\xbb\xbf"
       "5 +\r\n",
       {QChar(0xFEFF) + QStringLiteral("5 +")},
       {}},
      {"paragraph and line separators inside a line",
       "a\xe2\x80\xa9"
       "b\xe2\x80\xa8"
       "c\r\n",
       {QString::fromUcs4(U"a\u2029b\u2028c")},
       {}},
      {"nul bytes",
       QByteArray("1\0 2\r\n\0\r\n", 9),
       {QString::fromUcs4(U"1\0 2", 4), QString(QChar(0))},
       {}},
      {"mixed line ends", "1\r2\n3\r\n\r\n4", {"1", "2", "3", "", "4"}, "1\r\n2\r\n3\r\n\r\n4\r\n"},
      {"windows-1252, lone line feeds", "A\xf1o\nB\xf1o", {"Año", "Bño"}, "A\xf1o\r\nB\xf1o\r\n"},
  };
  for (const auto &c : cases) {
    // Checks the save and the print file against the file's own bytes unless a case lists the CR
    // LF form it expects.
    const QByteArray saved = c.saved.isEmpty() ? c.bytes : c.saved;
    Write(Path("f.SUME"), c.bytes);
    Abrir(QStringLiteral("f.SUME"));
    EXPECT_EQ(F->Cuenta->Items(), c.lines) << c.name;
    Guardar(QStringLiteral("g.SUME"));
    EXPECT_EQ(Bytes(Path("g.SUME")), saved) << c.name;
    // The page is one blank line, " ", then the tape lines. The work file gets the same bytes as a
    // save.
    EXPECT_EQ(Pagina(*F), QStringList{" "} + c.lines) << c.name;
    EXPECT_EQ(Bytes(Path("Imprime.SUMP")), saved) << c.name;
    // and the saved file opens as the same lines again
    Abrir(QStringLiteral("g.SUME"));
    EXPECT_EQ(F->Cuenta->Items(), c.lines) << c.name;
  }
  // A print may fail on a machine without a printer. Any other error box fails the test.
  for (const QString &box : ErrorBoxes)
    EXPECT_TRUE(box.contains(QStringLiteral("printer"))) << box.toStdString();
}

// Lines added to a tape from a Windows-1252 file are written in it too, as
// long as the code page holds them; a cleared tape is a new one, in UTF-8.
TEST_F(CintaEnDisco, AddedLinesFollowTheEncodingOfTheOpenedFile) {
  // Fixed format with no decimals and a thousands separator, so four typed ones print as 1, the
  // separator, then 111.
  F->Cuenta->SetFormatoGeneral(false);
  F->Cuenta->SetDecimales(0);
  F->Cuenta->SetSeparadorMiles(true);
  const auto sumar = [this](int digits) {
    for (int i = 0; i < digits; ++i)
      F->Datos->AnadirDigito(1);
    F->Cuenta->SumarDato();
    F->Datos->Borrar();
  };
  const QByteArray ano1252 = "A\xf1o\r\n";
  const QByteArray anoUtf8 = "A\xc3\xb1o\r\n";
  // 17 spaces plus 1, the separator and 111 fill 22 columns when the separator is one character.
  // Its byte count depends on the encoding.
  const QByteArray suma1252 = QByteArray(17, ' ') + "1\xa0"
                                                    "111 +\r\n";
  const QByteArray sumaUtf8 = QByteArray(17, ' ') + "1\xc2\xa0"
                                                    "111 +\r\n";

  // a no-break space as the thousands separator: Windows-1252 has it
  FormatSettings().ThousandSeparator = QChar(0xA0);
  Write(Path("w.SUME"), ano1252);
  Abrir(QStringLiteral("w.SUME"));
  sumar(4);
  Guardar(QStringLiteral("a.SUME"));
  EXPECT_EQ(Bytes(Path("a.SUME")), ano1252 + suma1252);
  F->ImprimirCuenta->Click();
  EXPECT_EQ(Bytes(Path("Imprime.SUMP")), ano1252 + suma1252);

  // a narrow no-break space (some locales' separator) is not in the code
  // page: the whole file becomes UTF-8 rather than lose it
  FormatSettings().ThousandSeparator = QChar(0x202F);
  sumar(4);
  Guardar(QStringLiteral("b.SUME"));
  // Both the earlier line and the first sum are written again in UTF-8, not just the new line.
  EXPECT_EQ(Bytes(Path("b.SUME")), anoUtf8 + sumaUtf8 + QByteArray(17, ' ') +
                                       "1\xe2\x80\xaf"
                                       "111 +\r\n");
  Abrir(QStringLiteral("b.SUME"));
  EXPECT_EQ(F->Cuenta->Items().first(), QStringLiteral("Año"));

  // cleared after opening a Windows-1252 file: a new tape in UTF-8
  FormatSettings().ThousandSeparator = QChar(0xA0);
  // Reopens the Windows-1252 file and then clears it, so the tape no longer follows that file's
  // encoding.
  Abrir(QStringLiteral("w.SUME"));
  F->Opciones(F->BorrarCuenta);
  sumar(4);
  Guardar(QStringLiteral("c.SUME"));
  EXPECT_EQ(Bytes(Path("c.SUME")), sumaUtf8);

  // and a tape never opened from a file is UTF-8
  F->Opciones(F->BorrarCuenta);
  sumar(4);
  Guardar(QStringLiteral("d.SUME"));
  EXPECT_EQ(Bytes(Path("d.SUME")), sumaUtf8);
  for (const QString &box : ErrorBoxes)
    EXPECT_TRUE(box.contains(QStringLiteral("printer"))) << box.toStdString();
}

TEST_F(CintaEnDisco, OpenInTheMiddleOfAChainChangesOnlyTheLines) {
  F->Datos->AnadirDigito(7);
  F->Cuenta->SumarDato();
  F->Datos->AnadirDigito(2);
  Write(Path("f.SUME"), "x\r\n");
  Abrir(QStringLiteral("f.SUME"));
  EXPECT_EQ(F->Cuenta->Items(), QStringList({"x"}));
  // Opening replaces only the lines. The running value 7, the active + operator and the typed 2
  // all survive.
  EXPECT_EQ(F->Cuenta->Valor(), 7);
  EXPECT_EQ(F->Cuenta->Operador(), QStringLiteral("+"));
  EXPECT_TRUE(F->Cuenta->OperadorActivo());
  EXPECT_EQ(F->Datos->Valor(), 2);
  // The chain carries on as if no file had been opened: 7 + 2 gives 9, and one new line is written
  // below the loaded x.
  F->Cuenta->SumarDato();
  EXPECT_EQ(F->Cuenta->Items(), QStringList({"x", QStringLiteral("2").rightJustified(22) + " +"}));
  EXPECT_EQ(F->Cuenta->Valor(), 9);
}

TEST_F(CintaEnDisco, EmptyTapeSavesAs0BytesAndSavingReplacesAnOldFile) {
  Write(Path("old.SUME"), QByteArray(500, 'x'));
  Guardar(QStringLiteral("old.SUME"));
  // An empty tape truncates the 500-byte file to 0 bytes rather than deleting it.
  EXPECT_EQ(Bytes(Path("old.SUME")), QByteArray());
  EXPECT_TRUE(QFile::exists(Path("old.SUME")));
}

TEST_F(CintaEnDisco, CancelledDialogsChangeNothing) {
  Ejemplo1();
  Abrir(QString());
  Guardar(QString());
  EXPECT_EQ(F->Cuenta->Items(), LineasEjemplo);
  // Neither cancel writes anything, not even the print work file.
  EXPECT_EQ(QDir(Work.path()).entryList(QDir::Files), QStringList());
  EXPECT_TRUE(TecladoActivo);
  EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(CintaEnDisco, FailuresShowTheErrorBoxOnceAndKeepTheTape) {
  // A folder with a tape name makes both opening it and saving over it fail.
  ASSERT_TRUE(QDir(Work.path()).mkdir(QStringLiteral("carpeta.SUME")));
  const struct {
    const char *name;
    bool open;
    const char *file;
  } cases[] = {
      {"open a missing file", true, "falta.SUME"},
      {"open a folder", true, "carpeta.SUME"},
      {"save into a missing folder", false, "no/hay.SUME"},
      {"save over a folder", false, "carpeta.SUME"},
  };
  for (const auto &c : cases) {
    // Each case starts with no error boxes and the example tape, so both checks below see only
    // that case's effect.
    ErrorBoxes.clear();
    F->Cuenta->SetItems(LineasEjemplo);
    if (c.open)
      Abrir(QLatin1String(c.file));
    else
      Guardar(QLatin1String(c.file));
    // Fatal check, so ErrorBoxes[0] below is only read when exactly one box appeared.
    ASSERT_EQ(ErrorBoxes.size(), 1) << c.name;
    EXPECT_TRUE(ErrorBoxes[0].contains(QLatin1String(c.file)))
        << c.name << ": " << ErrorBoxes[0].toStdString();
    EXPECT_EQ(F->Cuenta->Items(), LineasEjemplo) << c.name;
    EXPECT_TRUE(TecladoActivo) << c.name;
  }
  // The keys work afterwards.
  F->Datos->AnadirDigito(4);
  F->Cuenta->SumarDato();
  EXPECT_EQ(F->Cuenta->Items().last(), QStringLiteral("4").rightJustified(22) + " +");
}

TEST_F(CintaEnDisco, PrintPageWithAndWithoutHeader) {
  // The header's closing rule: a space and 23 dashes, one column wider than the tape's 22-column
  // separator.
  const QString dashes = u' ' + QString(23, u'-');
  const struct {
    const char *name;
    QByteArray settings; // nullptr-like empty: no settings file
    QStringList top;
  } cases[] = {
      {"no settings file", {}, {" "}},
      {"header off", "Incluir Cabecera=0\r\nL1=Uno\r\n", {" "}},
      {"header on",
       "Incluir Cabecera=1\r\nL1=Empresa S.L.\r\nL2=Calle Mayor 1\r\nL3=28001 Madrid\r\nL4=Caja 2\r\n",
       {" ", " Empresa S.L.", " Calle Mayor 1", " 28001 Madrid", " Caja 2", dashes, " "}},
      {"header on, lines empty", "Incluir Cabecera=1\r\n", {" ", " ", " ", " ", " ", dashes, " "}},
      {"header lines are not cut",
       "Incluir Cabecera=1\r\nL2=una cabecera mucho mas larga que veintitres\r\n",
       {" ", " ", " una cabecera mucho mas larga que veintitres", " ", " ", dashes, " "}},
  };
  Ejemplo1();
  for (const auto &c : cases) {
    // Removes the settings left by the previous case. The first case then runs with no settings
    // file at all.
    QFile::remove(TIniFile(QStringLiteral("Sumelia.ini")).FileName());
    if (!c.settings.isEmpty())
      Cabecera(c.settings);
    // With the header on, the page has a blank line, four header lines each prefixed by a space
    // (empty ones become " "), the rule, and another blank line before the tape. With the header
    // off, only the first blank line appears.
    EXPECT_EQ(Pagina(*F), c.top + LineasEjemplo) << c.name;
    // The header appears only on the page in Editor. The work file always holds the tape bytes
    // alone.
    EXPECT_EQ(Bytes(Path("Imprime.SUMP")), Ejemplo) << c.name;
    EXPECT_TRUE(TecladoActivo);
  }
  EXPECT_EQ(F->Cuenta->Items(), LineasEjemplo);
}

TEST_F(CintaEnDisco, PrintOfAnEmptyTape) {
  EXPECT_EQ(Pagina(*F), QStringList({" "}));
  // An empty tape still prints a one-line page and writes a 0-byte work file.
  EXPECT_EQ(Bytes(Path("Imprime.SUMP")), QByteArray());
  Cabecera("Incluir Cabecera=1\r\nL1=A\r\n");
  // The header is printed even when the tape has no lines.
  EXPECT_EQ(Pagina(*F), QStringList({" ", " A", " ", " ", " ", u' ' + QString(23, u'-'), " "}));
}

TEST_F(CintaEnDisco, PrintWithoutDefaultPrinterShowsTheErrorAndKeepsTheWorkFile) {
  // Runs only where there is no default printer. Otherwise the click would really print.
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "this machine has a default printer; printing on it is not a test";
  Ejemplo1();
  F->ImprimirCuenta->Click();
  ASSERT_EQ(ErrorBoxes.size(), 1);
  EXPECT_EQ(ErrorBoxes[0], QStringLiteral("There is no default printer currently selected."));
  EXPECT_EQ(Bytes(Path("Imprime.SUMP")), Ejemplo);
  EXPECT_TRUE(TecladoActivo);
  EXPECT_EQ(F->Cuenta->Items(), LineasEjemplo);
}

TEST_F(CintaEnDisco, PrintFailsWhenTheWorkFileCannotBeWritten) {
  // A folder at the work file's path makes writing it fail.
  ASSERT_TRUE(QDir(Work.path()).mkdir(QStringLiteral("Imprime.SUMP")));
  Ejemplo1();
  F->Editor->SetLines({"anterior"});
  F->ImprimirCuenta->Click();
  ASSERT_EQ(ErrorBoxes.size(), 1);
  EXPECT_TRUE(ErrorBoxes[0].contains(QStringLiteral("Imprime.SUMP")));
  // The failed print leaves the earlier Editor text in place, not a new page.
  EXPECT_EQ(F->Editor->Lines(), QStringList({"anterior"}));
  EXPECT_TRUE(TecladoActivo);
}

TEST_F(CintaEnDisco, PrintedPageReadsBackFromPdfInOrder) {
  Cabecera("Incluir Cabecera=1\r\nL1=Empresa\r\nL2=Calle\r\nL3=Ciudad\r\nL4=Caja\r\n");
  Ejemplo1();
  Pagina(*F);
  const QString pdf = Path("pagina.pdf");
  // Renders the work file through the editor into a PDF in the work folder. It needs the pdftotext
  // tool on the path.
  F->Editor->PrintToPdf(QStringLiteral("Imprime.SUMP"), pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // Waits up to 30 000 ms for pdftotext to finish.
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QStringList seen;
  // Lines are trimmed and blank ones dropped, so the check covers only the order and content of
  // the text, not its indentation.
  for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    if (!line.trimmed().isEmpty())
      seen << line.trimmed();
  // Header lines come first, then the 23-dash rule, then the tape. The tape's separator shows 21
  // dashes because trimming removes its leading space.
  EXPECT_EQ(seen, QStringList({"Empresa", "Calle", "Ciudad", "Caja", QString(23, u'-'), "5 +", "5 =", "3 *",
                               "2 *", QString(21, u'-'), "30 T"}));
}

} // namespace
