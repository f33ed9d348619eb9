// Times the loan window's Calcular (payment, report and its first paint) for
// growing month counts, against two peers measured in the same run: the same
// lines set into the report at once, and the arithmetic alone.
#include "Application.h"
#include "Extended.h"
#include "FormatSettings.h"
#include "NumberText.h"
#include "NumericEdit.h"
#include "RichEdit.h"
#include "UnidadPrestamoFrances.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs work the given number of times and times each run together with the events it posted, so a
// paint queued by the run is counted in it. Returns the middle of the sorted times: with runs = 7
// that is times[3], the fourth fastest. runs must be at least 1, since the result is read from the
// vector.
double MedianMs(int runs, const std::function<void()> &work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The report's arithmetic without any text, in the window's order.
Extended Arithmetic(Extended P, Extended A, int n) {
  // Monthly rate from the yearly percent: A = 3.5 gives 3.5 / 1200, about 0.0029167.
  const Extended i = Divide(A, Multiply(12, 100));
  const Extended base = Add(1, i);
  // a is the present-value factor (1 - base^-n) / i, so q = P / a is the monthly payment. s is the
  // future-value factor, and P / s grown by base^(k-1) is month k's share of principal.
  const Extended a = Divide(Subtract(1, Power(base, -n)), i);
  const Extended s = Divide(Subtract(Power(base, n), 1), i);
  const Extended q = Divide(P, a);
  Extended T = 0;
  // Each term is the payment less that month's principal, which is the month's interest. T ends as
  // the total interest.
  for (int k = 1; k <= n; ++k)
    T = Add(T, Subtract(q, Multiply(Power(base, k - 1), Divide(P, s))));
  return T;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  // With a decimal comma, the "3,5" typed below reads as 3.5.
  FormatSettings().DecimalSeparator = QLatin1Char(',');
  FormatSettings().ThousandSeparator = QLatin1Char('.');

  TPrestamoFrances window;
  window.show();
  QCoreApplication::processEvents();
  window.C->SetText("150000");
  window.IA->SetText("3,5");

  const int runs = 7;
  const int yearsList[] = {10, 25, 50, 100, 200, 400, 1000};
  double at100 = 0;
  std::printf("%6s %7s %12s %12s %10s %12s %12s\n", "years", "months", "Calcular ms", "us/month", "vs 100 y",
              "SetLines ms", "math ms");
  for (int years : yearsList) {
    window.NA->SetText(QString::number(years));
    // Each year count is timed through the window's own button handler, at years * 12 months.
    const double calc = MedianMs(runs, [&] { window.BotonCalcularClick(window.BotonCalcular); });
    // Taken once from the last Calcular, so every SetLines run sets the same text.
    const QStringList lines = window.Informe->Lines();
    const double setLines = MedianMs(runs, [&] {
      window.Informe->Clear();
      window.Informe->SetLines(lines);
    });
    // The volatile store keeps the compiler from dropping Arithmetic's result, and with it the
    // work.
    volatile Extended sink = 0;
    const double math = MedianMs(runs, [&] { sink = Arithmetic(150000, 3.5L, years * 12); });
    (void)sink;
    // The 100-year row (1,200 months) is the reference. Earlier rows print a blank ratio; the
    // 200-year row prints calc / at100.
    if (years == 100)
      at100 = calc;
    const int months = years * 12;
    std::printf("%6d %7d %12.2f %12.2f %10s %12.2f %12.2f\n", years, months, calc, calc * 1000 / months,
                years >= 100 ? QByteArray::number(calc / at100, 'f', 2).constData() : "", setLines, math);
  }
  std::printf("1,200 months: %.2f ms (goal: under 100 ms) %s\n", at100, at100 < 100 ? "met" : "NOT MET");
  // Exits with 1 when the 1,200-month Calcular took 100 ms or more.
  return at100 < 100 ? 0 : 1;
}
