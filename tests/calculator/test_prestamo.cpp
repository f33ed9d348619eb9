// The loan window: payment, the report line by line and column by column,
// the checks of its inputs, and the printed report.
#include "Application.h"
#include "CalculatorFixture.h"
#include "FormatSettings.h"
#include "NumericEdit.h"
#include "RichEdit.h"
#include "SkinData.h"
#include "UnidadInteresSimple.h"
#include "UnidadPrestamoFrances.h"
#include "zov.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Tests the loan window by filling its capital, interest and years edits, running the calculate
// handler, and comparing the payment field and the report lines against a worked example of 10000
// at 5 % over one year. Most tests first compute that example and then check that bad, zero or
// overflowing input leaves payment and report as they were, with Messages and ErrorBoxes from the
// fixture telling which path the failure took. A scroll bar test compares grabbed images across
// the plain look and every stored skin. Print tests render the report to PDF and read it back with
// pdftotext and pdfinfo. PrintTo prints QString values quoted in failure messages.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// 62 is the width of every heading, dash and month line of the report.
const QString Dashes(62, QLatin1Char('-'));

// The example of a capital of 10000 at 5 % over one year; months 3 to 10 and
// 12 are checked by their columns only.
const QStringList ExampleHead = {
    "CALCULO DE PRÉSTAMOS.",
    Dashes,
    "Capital:       10.000,00",
    "Interés anual: 5,00 %",
    "Años:          1",
    " ",
    "Cuota Mensual: 856,07",
    Dashes,
    " ",
    "Periodo    Amortización         Intereses    Capital Pendiente",
    "-------    ------------         ---------    -----------------",
};
// Month 1: interest 10000 × 0,05 / 12 = 41,67, capital pending 10000 − 814,41 = 9.185,59.
const QString ExampleMonth1 = "   1             814,41             41,67             9.185,59";
const QString ExampleMonth2 = "   2             817,80             38,27             8.367,79";
const QString ExampleMonth11 = "  11             848,99              7,09               852,52";
// The twelve months' interest, close to 12 × 856,07 − 10000.
const QString ExampleTotal = "Intereses pagados:                 272,90";

// A month line: number in columns 2-4, amounts ending in columns 23, 41, 62.
const QRegularExpression
    MonthLine("^ [ \\d]{2}\\d {4}[ \\d.,-]{14}\\d {4}[ \\d.,-]{13}\\d {6}[ \\d.,-]{14}\\d$");

class PrestamoTest : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    // Stops SetUp when the base setup failed fatally, so no window is built.
    ASSERT_FALSE(HasFatalFailure());
    Window = std::make_unique<TPrestamoFrances>();
  }
  void Calculate(const QString &capital, const QString &interest, const QString &years) {
    Window->C->SetText(capital);
    Window->IA->SetText(interest);
    Window->NA->SetText(years);
    // Calls the handler directly rather than clicking, as the tests that need the error box path
    // do.
    Window->BotonCalcularClick(Window->BotonCalcular);
  }
  QStringList Report() const { return Window->Informe->Lines(); }
  QString Payment() const { return Window->CuotaMensual->Text().trimmed(); }

  std::unique_ptr<TPrestamoFrances> Window;
};

// Layout: 11 heading lines (0 to 10), months 1 to 12 at 11 to 22, dashes at 23 and the total at
// 24, 25 lines in all.
void ExpectExampleReport(const QStringList &report) {
  ASSERT_EQ(report.size(), 25);
  for (int i = 0; i < ExampleHead.size(); ++i)
    EXPECT_EQ(report[i], ExampleHead[i]) << "line " << i + 1;
  EXPECT_EQ(report[11], ExampleMonth1);
  EXPECT_EQ(report[12], ExampleMonth2);
  EXPECT_EQ(report[21], ExampleMonth11);
  for (int k = 1; k <= 12; ++k) {
    const QString &line = report[10 + k];
    EXPECT_TRUE(MonthLine.match(line).hasMatch()) << line.toStdString();
    // Columns 2 to 4 hold the month number, right aligned.
    EXPECT_EQ(line.mid(1, 3).trimmed(), QString::number(k));
  }
  // the last month leaves nothing outstanding, to the cent
  EXPECT_TRUE(report[22].endsWith("   0,00")) << report[22].toStdString();
  EXPECT_EQ(report[23], Dashes);
  EXPECT_EQ(report[24], ExampleTotal);
}

TEST_F(PrestamoTest, StartsEmptyWithAZeroPayment) {
  EXPECT_EQ(Payment(), "0,00");
  EXPECT_EQ(Window->CuotaMensual->NumDigits(), 10);
  EXPECT_TRUE(Report().isEmpty());
  EXPECT_EQ(Window->windowTitle(), "Prestamos.");
  EXPECT_EQ(Window->NA->ValueType(), vtInteger);
}

TEST_F(PrestamoTest, ExampleReportLineByLine) {
  Calculate("10000", "5", "1");
  EXPECT_EQ(Payment(), "856,07");
  EXPECT_TRUE(Messages.isEmpty());
  ExpectExampleReport(Report());
  // every heading, dash and month line is 62 wide; the total ends in column 41
  for (int i = 9; i < 24; ++i)
    EXPECT_EQ(Report()[i].size(), 62) << "line " << i + 1;
  EXPECT_EQ(Report()[24].size(), 41);
}

TEST_F(PrestamoTest, CalculatingAgainReplacesTheReport) {
  Calculate("10000", "5", "1");
  Calculate("10000", "5", "1");
  ExpectExampleReport(Report());

  Calculate("10000", "5", "2");
  // Two years give 24 month lines between the 11 heading lines and the 2 closing ones.
  EXPECT_EQ(Report().size(), 11 + 24 + 2);
  EXPECT_EQ(Report()[4], "Años:          2");
}

TEST_F(PrestamoTest, YearsThatAreNoWholeNumberOrBeyondTheBoundShowTheirMessageAndChangeNothing) {
  // Each message is held by reference to the program's own message strings.
  const struct {
    QString years;
    const QString &message;
  } cases[] = {
      {"2,5", MensajeFormatoNumeros},      {"2.5", MensajeFormatoNumeros},
      {"", MensajeFormatoNumeros},         {"x", MensajeFormatoNumeros},
      {"1.000", MensajeFormatoNumeros},    {"1e3", MensajeFormatoNumeros},
      {"1001", MensajeAnosMaximos},        {"-1001", MensajeAnosMaximos},
      {" +5000 ", MensajeAnosMaximos},     {"2147483648", MensajeAnosMaximos},
      {"99999999999", MensajeAnosMaximos}, {"-99999999999999999999999", MensajeAnosMaximos},
  };
  // The example is computed first, so each case must leave it unchanged.
  Calculate("10000", "5", "1");
  for (const auto &c : cases) {
    Messages.clear();
    Calculate("20000", "6", c.years);
    ASSERT_EQ(Messages.size(), 1) << c.years.toStdString();
    EXPECT_EQ(Messages[0], c.message) << c.years.toStdString();
    EXPECT_EQ(Payment(), "856,07");
    ExpectExampleReport(Report());
    // Points typed in the years edit become commas, as in the test on points and commas.
    EXPECT_FALSE(Window->NA->Text().contains('.')) << c.years.toStdString();
  }
  // the bound is checked with the conversions, before the zero tests
  Messages.clear();
  // A zero capital alone would end silently, yet 1001 years still shows the bound message.
  Calculate("0", "6", "1001");
  EXPECT_EQ(Messages, QStringList{MensajeAnosMaximos});
  // the bounds themselves are accepted
  for (const QString years : {"1000", "-1000"}) {
    Messages.clear();
    Calculate("20000", "6", years);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Report()[4], "Años:          " + years);
  }
  // The last bound tried, -1000, gives a negative payment and no month lines, only 13 lines.
  EXPECT_EQ(Report().size(), 13);
  Calculate("20000", "6", "1000");
  // 1000 years give 12000 month lines.
  EXPECT_EQ(Report().size(), 11 + 12000 + 2);
}

// What the user sees: both messages come in the same plain box under the
// program's title, and the bound's names it.
TEST_F(PrestamoTest, TheBoundMessageIsAPlainBoxLikeTheFormatMessage) {
  struct TCaja {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QMessageBox::StandardButtons buttons;
  };
  // Clears the message hook so the real box opens; a zero-delay timer, run from inside the box's
  // modal loop, records its title, text, icon and buttons and presses OK, and the hook is restored
  // afterwards.
  const auto caja = [this](const QString &years) {
    TCaja seen;
    SetMostrarMensajeHook({});
    QTimer::singleShot(0, [&seen] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
      }
    });
    Calculate("20000", "6", years);
    SetMostrarMensajeHook([this](const QString &text) { Messages << text; });
    return seen;
  };
  const TCaja formato = caja("2,5");
  const TCaja limite = caja("1001");
  EXPECT_EQ(limite.text,
            QStringLiteral("Número de años fuera de límites.\n\nEscriba un número entero de años "
                           "entre -1000 y 1000."));
  EXPECT_TRUE(formato.text.startsWith("Error en el formato de números.")) << formato.text.toStdString();
  EXPECT_EQ(limite.title, Application()->Title());
  EXPECT_EQ(limite.title, formato.title);
  EXPECT_EQ(limite.icon, QMessageBox::NoIcon);
  EXPECT_EQ(limite.icon, formato.icon);
  EXPECT_EQ(limite.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(limite.buttons, formato.buttons);
  // Both inputs failed, so the window never got a report.
  EXPECT_TRUE(Report().isEmpty());
}

// Whether a vertical bar shows no thumb: its groove, between the arrow
// buttons, is the bare groove that the same look paints beside a short
// thumb at either end of a bar of the same place and state.
bool ShowsNoThumb(QScrollBar *bar) {
  // The copy has the bar's parent, geometry and enabled state, with range 0 to 10000 and page step
  // 1, so its thumb is small and sits at the top for 0 and at the bottom for 10000.
  const auto paint = [bar](int value) {
    QScrollBar other(Qt::Vertical, bar->parentWidget());
    other.setGeometry(bar->geometry());
    other.setEnabled(bar->isEnabled());
    other.setRange(0, 10000);
    other.setPageStep(1);
    other.setValue(value);
    other.show();
    return other.grab().toImage();
  };
  const QImage seen = bar->grab().toImage();
  const QImage thumbAtTop = paint(0), thumbAtBottom = paint(10000);
  // Rows within the bar's width plus 2 pixels of either end are taken as arrow buttons and
  // skipped.
  const int arrow = bar->width() + 2;
  for (int y = arrow; y < seen.height() - arrow; ++y) {
    // The upper half is compared with the bar whose thumb is at the bottom, where that half is
    // bare groove, and the lower half the other way round.
    const QImage &bare = y < seen.height() / 2 ? thumbAtBottom : thumbAtTop;
    for (int x = 0; x < seen.width(); ++x)
      if (seen.pixel(x, y) != bare.pixel(x, y))
        return false;
  }
  return true;
}

TEST_F(PrestamoTest, TheReportBarShowsAThumbOnlyWhileThereIsSomethingToScroll) {
  // The skin folder is saved here and restored at the end, so later tests see the folder they had.
  const QString folder = TSkinData::SkinFolder();
  TSkinData::SetSkinFolder(QStringLiteral(SOURCE_DIR "/calculator/skins"));
  TSkinData looks;
  Window->show();
  QScrollBar *bar = Window->bsSkinScrollBar1;
  // the plain look, then every stored skin
  for (int look = -1; look < TSkinData::StoredSkinNames().size(); ++look) {
    const std::string name = look < 0 ? "plain" : TSkinData::StoredSkinNames().at(look).toStdString();
    if (look >= 0)
      looks.AssignStoredSkin(look);
    Window->Informe->Clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isEnabled()) << name;
    EXPECT_EQ(bar->minimum(), bar->maximum()) << name;
    EXPECT_TRUE(ShowsNoThumb(bar)) << name << ": empty report";

    Calculate("10000", "5", "2");
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isEnabled()) << name;
    EXPECT_GT(bar->maximum(), bar->minimum()) << name;
    EXPECT_FALSE(ShowsNoThumb(bar)) << name << ": a long report shows the thumb";

    // -1 year gives a 13-line report that fits without scrolling.
    Calculate("10000", "5", "-1");
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isEnabled()) << name;
    EXPECT_TRUE(ShowsNoThumb(bar)) << name << ": a report that fits";
  }
  looks.ClearSkin();
  TSkinData::SetSkinFolder(folder);
}

TEST_F(PrestamoTest, UnreadableCapitalOrInterestShowsTheMessage) {
  Calculate("10000", "5", "1");
  for (const auto &[capital, interest] :
       std::initializer_list<std::pair<QString, QString>>{{"abc", "5"}, {"1.000.000", "5"}, {"10000", ""}}) {
    Messages.clear();
    Calculate(capital, interest, "1");
    EXPECT_EQ(Messages.size(), 1) << capital.toStdString() << " " << interest.toStdString();
    ExpectExampleReport(Report());
  }
}

TEST_F(PrestamoTest, ZeroInputsEndSilently) {
  Calculate("10000", "5", "1");
  // A zero capital, interest or years, also written "0,0" or "0.0", ends without a message and
  // keeps the previous report.
  for (const auto &[capital, interest, years] :
       std::initializer_list<std::tuple<QString, QString, QString>>{{"0", "5", "1"},
                                                                    {"10000", "0", "1"},
                                                                    {"10000", "0,0", "1"},
                                                                    {"10000", "5", "0"},
                                                                    {"0.0", "5", "1"}}) {
    Calculate(capital, interest, years);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Payment(), "856,07");
    ExpectExampleReport(Report());
  }
}

TEST_F(PrestamoTest, NegativeYearsGiveANegativePaymentAndNoMonthLines) {
  Calculate("10000", "5", "-1");
  EXPECT_LT(Window->CuotaMensual->Valor(), 0);
  EXPECT_TRUE(Payment().startsWith('-')) << Payment().toStdString();
  const QStringList report = Report();
  ASSERT_EQ(report.size(), 13);
  EXPECT_EQ(report[4], "Años:          -1");
  EXPECT_EQ(report[6], "Cuota Mensual: " + Payment());
  EXPECT_EQ(report[11], Dashes);
  EXPECT_EQ(report[12], "Intereses pagados:                   0,00");
}

TEST_F(PrestamoTest, PointsBecomeCommasAndAThousandsPointReadsAsADecimal) {
  // "1.000" becomes "1,000", which reads as 1, hence a capital of 1,00.
  Calculate("1.000", "1.5", "1");
  EXPECT_EQ(Window->C->Text(), "1,000");
  EXPECT_EQ(Window->IA->Text(), "1,5");
  EXPECT_EQ(Report()[2], "Capital:       1,00");
  EXPECT_EQ(Report()[3], "Interés anual: 1,50 %");
}

TEST_F(PrestamoTest, AWideAmountWidensOnlyItsLine) {
  // 1e15 is printed with thousand points; month lines grow past 62 while the headings and dashes
  // keep their width.
  Calculate("1e15", "5", "1");
  const QStringList report = Report();
  ASSERT_EQ(report.size(), 25);
  EXPECT_EQ(report[2], "Capital:       1.000.000.000.000.000,00");
  EXPECT_GT(report[11].size(), 62);
  EXPECT_EQ(report[9].size(), 62);
  EXPECT_EQ(report[10].size(), 62);
  EXPECT_EQ(report[23], Dashes);
}

TEST_F(PrestamoTest, APowerThatOverflowsReachesTheErrorBoxAndLeavesTheWindow) {
  Calculate("10000", "5", "1");
  Window->show();
  Window->C->SetText("10000");
  // 1000000 % over 1000 years overflows; through the mouse click the exception reaches the error
  // box and the window keeps the example.
  Window->IA->SetText("1000000");
  Window->NA->SetText("1000");
  QTest::mouseClick(Window->BotonCalcular, Qt::LeftButton);
  EXPECT_EQ(ErrorBoxes.size(), 1);
  EXPECT_EQ(Payment(), "856,07");
  ExpectExampleReport(Report());
}

QString RunTool(const QString &tool, const QStringList &arguments) {
  QProcess process;
  process.start(tool, arguments);
  // An empty string on a timeout of 30 seconds or a non-zero exit code, so callers compare against
  // text.
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

class PrestamoPrintTest : public PrestamoTest {
protected:
  void SetUp() override {
    PrestamoTest::SetUp();
    // The print tests are skipped where pdftotext cannot be found.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
      GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(Folder.isValid());
  }
  QTemporaryDir Folder;
};

TEST_F(PrestamoPrintTest, PrintedReportReadsBackAsTheReport) {
  Calculate("10000", "5", "1");
  const QString pdf = Folder.filePath("informe.pdf");
  Window->Informe->PrintToPdf("Informe Prestamo.", pdf);
  const QString text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  // One page in a fixed-pitch font: the columns come back as printed.
  QStringList read = text.split('\n');
  // Drops the empty lines and form feed that pdftotext leaves after the page.
  while (!read.isEmpty() && (read.last().isEmpty() || read.last() == "\f"))
    read.removeLast();
  QStringList expected;
  // Trailing blanks are removed on both sides so only visible text is compared.
  const QRegularExpression trailingBlanks("\\s+$");
  for (QString line : Report())
    expected << line.remove(trailingBlanks);
  for (QString &line : read)
    line.remove(trailingBlanks);
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("Informe Prestamo.")) << "document title";
}

TEST_F(PrestamoPrintTest, PrintingBeforeAnyCalculationGivesAnEmptyDocument) {
  const QString pdf = Folder.filePath("vacio.pdf");
  Window->Informe->PrintToPdf("Informe Prestamo.", pdf);
  // An unfilled report prints a document with no text but still with its title.
  EXPECT_EQ(RunTool("pdftotext", {pdf, "-"}).trimmed(), QString());
  EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("Informe Prestamo."));
}

TEST_F(PrestamoTest, PrintingWithoutAPrinterEndsInTheErrorBox) {
  // Skipped where a default printer exists, since the click would then print to it.
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "a default printer exists here";
  Calculate("10000", "5", "1");
  Window->show();
  QTest::mouseClick(Window->BotonImprimir, Qt::LeftButton);
  ASSERT_EQ(ErrorBoxes.size(), 1);
  EXPECT_FALSE(ErrorBoxes[0].isEmpty());
  ExpectExampleReport(Report());
}

} // namespace
