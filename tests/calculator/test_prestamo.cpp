// The loan window: payment, the report line by line and column by column,
// the checks of its inputs, and the printed report.
#include "Application.h"
#include "CalculatorFixture.h"
#include "FormatSettings.h"
#include "NumericEdit.h"
#include "RichEdit.h"
#include "UnidadInteresSimple.h"
#include "UnidadPrestamoFrances.h"
#include "zov.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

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
const QString ExampleMonth1 = "   1             814,41             41,67             9.185,59";
const QString ExampleMonth2 = "   2             817,80             38,27             8.367,79";
const QString ExampleMonth11 = "  11             848,99              7,09               852,52";
const QString ExampleTotal = "Intereses pagados:                 272,90";

// A month line: number in columns 2-4, amounts ending in columns 23, 41, 62.
const QRegularExpression
    MonthLine("^ [ \\d]{2}\\d {4}[ \\d.,-]{14}\\d {4}[ \\d.,-]{13}\\d {6}[ \\d.,-]{14}\\d$");

class PrestamoTest : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    Window = std::make_unique<TPrestamoFrances>();
  }
  void Calculate(const QString &capital, const QString &interest, const QString &years) {
    Window->C->SetText(capital);
    Window->IA->SetText(interest);
    Window->NA->SetText(years);
    Window->BotonCalcularClick(Window->BotonCalcular);
  }
  QStringList Report() const { return Window->Informe->Lines(); }
  QString Payment() const { return Window->CuotaMensual->Text().trimmed(); }

  std::unique_ptr<TPrestamoFrances> Window;
};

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
  EXPECT_EQ(Report().size(), 11 + 24 + 2);
  EXPECT_EQ(Report()[4], "Años:          2");
}

TEST_F(PrestamoTest, UnreadableOrNonWholeYearsShowTheMessageAndChangeNothing) {
  const QString texts[] = {"2,5",        "2.5",         "",    "x",    "1.000",
                           "2147483648", "99999999999", "1e3", "1001", "-1001"};
  Calculate("10000", "5", "1");
  for (const QString &years : texts) {
    Messages.clear();
    Calculate("20000", "6", years);
    ASSERT_EQ(Messages.size(), 1) << years.toStdString();
    EXPECT_EQ(Messages[0], MensajeFormatoNumeros);
    EXPECT_EQ(Payment(), "856,07");
    ExpectExampleReport(Report());
    EXPECT_FALSE(Window->NA->Text().contains('.')) << years.toStdString();
  }
  // the largest bound is still accepted
  Messages.clear();
  Calculate("20000", "6", "1000");
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Report().size(), 11 + 12000 + 2);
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
  Calculate("1.000", "1.5", "1");
  EXPECT_EQ(Window->C->Text(), "1,000");
  EXPECT_EQ(Window->IA->Text(), "1,5");
  EXPECT_EQ(Report()[2], "Capital:       1,00");
  EXPECT_EQ(Report()[3], "Interés anual: 1,50 %");
}

TEST_F(PrestamoTest, AWideAmountWidensOnlyItsLine) {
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
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

class PrestamoPrintTest : public PrestamoTest {
protected:
  void SetUp() override {
    PrestamoTest::SetUp();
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
  while (!read.isEmpty() && (read.last().isEmpty() || read.last() == "\f"))
    read.removeLast();
  QStringList expected;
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
  EXPECT_EQ(RunTool("pdftotext", {pdf, "-"}).trimmed(), QString());
  EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("Informe Prestamo."));
}

TEST_F(PrestamoTest, PrintingWithoutAPrinterEndsInTheErrorBox) {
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
