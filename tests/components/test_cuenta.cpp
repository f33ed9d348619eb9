/*
 * Unit tests for the TZOVCuenta tape, linked to two TZOVLabelNumber displays: datos, where numbers
 * are typed, and operandos, which shows the running result. SetUp fixes the decimal and thousands
 * separators globally, gives both displays 20 digits and sets the tape to 22 columns. Run turns a
 * space-separated script of numbers and key names into calls on the tape. The tests check the
 * lines written, the running value, the pending operator, display refreshes, number formatting,
 * rollback on arithmetic errors, non-finite input and scrolling to the newest line.
 */
#include "FormatSettings.h"
#include "zov.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A number line of the tape: the number right-aligned in `width` columns,
// then its mark.
QString N(const QString &number, const QString &mark, int width = 22) {
  // rightJustified does not cut by default, so a number longer than the width keeps all its
  // characters.
  return number.rightJustified(width, ' ') + mark;
}
// A space and width-1 dashes. The default width gives 22 characters.
QString Separador(int width = 22) { return " " + QString(width - 1, '-'); }

class Cuenta : public ::testing::Test {
public:
  void SetUp() override {
    // Fixed here so every expected text uses a comma for decimals and a dot for thousands.
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    for (TZOVLabelNumber *d : {&datos, &operandos}) {
      d->Loaded();
      d->SetNumDigits(20);
    }
    // Links the entry and result displays. Operations that read an entry rely on this link (see
    // OperationsWithoutDisplays).
    cuenta.SetXDato(&datos);
    cuenta.SetXTotal(&operandos);
    cuenta.SetCaracteresLinea(22);
  }

  // Types a number into the entry display as the keys would.
  void Teclear(const QString &keys) {
    // A comma presses the decimal point. Every other character is passed as a digit.
    for (QChar c : keys)
      if (c == ',')
        datos.PuntoDecimal();
      else
        datos.AnadirDigito(c.digitValue());
  }

  // Runs a sequence of keys: a number typed, then an operation.
  void Run(const QString &script) {
    // Each token is either a key name or a number to type. "^" raises the running result to the
    // number currently in datos, so "3 ^" types 3 and then uses it as the exponent.
    for (const QString &step : script.split(' ', Qt::SkipEmptyParts)) {
      if (step == "+")
        cuenta.SumarDato();
      else if (step == "-")
        cuenta.RestarDato();
      else if (step == "*")
        cuenta.MultiplicarDato();
      else if (step == "/")
        cuenta.DividirDato();
      else if (step == "T")
        cuenta.Totalizar();
      else if (step == "x2")
        cuenta.Cuadrado();
      else if (step == "x3")
        cuenta.Cubo();
      else if (step == "^")
        cuenta.Potencia(datos.Valor());
      else if (step == "C")
        cuenta.Borrar();
      else
        Teclear(step);
    }
  }

  // Drops the padding a display adds, so a test compares only the number.
  static QString Shown(const TZOVLabelNumber &d) { return d.Text().trimmed(); }

  // Declared first, so it is built before the three child widgets and destroyed after them.
  QWidget parent;
  TZOVLabelNumber datos{&parent};
  TZOVLabelNumber operandos{&parent};
  TZOVCuenta cuenta{&parent};
};

// Marks printed after a number, each with its leading space. Elev marks a power.
const QString Mas = " +", Menos = " -", Por = " *", Entre = " /", Igual = " =", Elev = " ^", Tot = " T";

} // namespace

TEST_F(Cuenta, ConstructorValues) {
  TZOVCuenta t(&parent);
  EXPECT_EQ(t.XDato(), nullptr);
  EXPECT_EQ(t.XTotal(), nullptr);
  // A tape built without the fixture has 15 columns, not the 22 set in SetUp.
  EXPECT_EQ(t.CaracteresLinea(), 15);
  EXPECT_FALSE(t.DecimalActivo());
  EXPECT_EQ(t.Decimales(), 3);
  EXPECT_TRUE(t.FormatoGeneral());
  EXPECT_EQ(t.Operador(), " ");
  EXPECT_FALSE(t.OperadorActivo());
  EXPECT_EQ(t.PosicionDecimal(), 1);
  EXPECT_FALSE(t.SeparadorMiles());
  EXPECT_EQ(t.Valor(), 0);
  EXPECT_EQ(t.count(), 0);
  EXPECT_FALSE(t.isSortingEnabled());
  EXPECT_EQ(t.cursor().shape(), Qt::ForbiddenCursor);
}

TEST_F(Cuenta, Sequences) {
  // One scripted run and the state expected after it. Operador is " " when no chain is pending.
  struct Case {
    const char *keys;
    QStringList lines;
    Extended valor;
    QString operador;
    bool activo;
  } cases[] = {
      // the two worked examples
      {"5 + 3 * 2 * T",
       {N("5", Mas), N("5", Igual), N("3", Por), N("2", Por), Separador(), N("30", Tot), "", ""},
       30,
       " ",
       false},
      {"7 T 3 - 0 * x2 T",
       {N("7", Mas), N("3", Menos), N("4", Igual), N("2", Elev), Separador(), N("16", Tot), "", ""},
       16,
       " ",
       false},
      // a chain starts from zero
      {"5 *", {N("5", Por)}, 0, "*", true},
      {"5 * T", {N("5", Por), Separador(), N("0", Tot), "", ""}, 0, " ", false},
      {"5 -", {N("5", Menos)}, -5, "-", true},
      {"5 + 0 * T", {N("5", Mas), Separador(), N("5", Tot), "", ""}, 5, " ", false},
      {"8 + 2 /", {N("8", Mas), N("8", Igual), N("2", Entre)}, 4, "/", true},
      {"8 + 2 / 1 +", {N("8", Mas), N("8", Igual), N("2", Entre), N("4", Igual), N("1", Mas)}, 5, "+", true},
      // the total key
      {"9 T", {N("9", Mas)}, 9, "+", true},
      {"9 T T", {N("9", Mas), Separador(), N("9", Tot), "", ""}, 9, " ", false},
      {"9 T T T", {N("9", Mas), Separador(), N("9", Tot), "", "", N("9", Mas)}, 9, "+", true},
      {"0 T", {}, 0, " ", false},
      {"T", {}, 0, " ", false},
      // zero operands after a total
      {"4 + T 0 +", {N("4", Mas), Separador(), N("4", Tot), "", ""}, 0, " ", false},
      {"4 + T 0 /", {N("4", Mas), Separador(), N("4", Tot), "", ""}, 0, " ", false},
      // powers
      {"x2 x3", {}, 0, " ", false},
      {"4 + T x2", {N("4", Mas), Separador(), N("4", Tot), "", ""}, 0, " ", false},
      {"2 + x2 1 + T",
       {N("2", Mas), N("2", Igual), N("2", Elev), N("4", Igual), N("1", Mas), Separador(), N("5", Tot), "",
        ""},
       5,
       " ",
       false},
      {"2 + x3 1 + T",
       {N("2", Mas), N("2", Igual), N("3", Elev), N("1", Mas), Separador(), N("9", Tot), "", ""},
       9,
       " ",
       false},
      {"3 + x2 x2", {N("3", Mas), N("3", Igual), N("2", Elev), N("2", Elev)}, 81, "2", true},
      {"3 + x3 x3", {N("3", Mas), N("3", Igual), N("3", Elev), N("3", Elev)}, 19683, "3", true},
      {"3 + x2 x3", {N("3", Mas), N("3", Igual), N("2", Elev), N("9", Igual), N("3", Elev)}, 729, "3", true},
      {"2 + 3 ^ 2 ^", {N("2", Mas), N("2", Igual), N("3", Elev), N("8", Igual), N("2", Elev)}, 64, "^", true},
      {"2 + 0 ^", {N("2", Mas)}, 2, "+", true},
      {"2 + x2 3 *", {N("2", Mas), N("2", Igual), N("2", Elev), N("4", Igual), N("3", Por)}, 12, "*", true},
      {"2 + x3 3 *", {N("2", Mas), N("2", Igual), N("3", Elev), N("3", Por)}, 24, "*", true},
      {"2 + 3 ^ 3 *", {N("2", Mas), N("2", Igual), N("3", Elev), N("3", Por)}, 24, "*", true},
      {"2 + 3 ^ 3 +", {N("2", Mas), N("2", Igual), N("3", Elev), N("3", Mas)}, 11, "+", true},
      // clearing the tape in the middle of a chain
      {"5 + 3 * C 2 +", {N("0", Igual), N("2", Mas)}, 2, "+", true},
      // decimals typed
      {"1,5 + 2,25 +", {N("1,5", Mas), N("2,25", Mas)}, 3.75L, "+", true},
  };
  // Second worked example: 7 T adds 7, 3 - leaves 4, 0 * is ignored, x2 writes 4 = and 2 ^ for 16,
  // and T closes with the separator, 16 T and two blank lines. A chain starts from zero, so 5 *
  // gives 0 and 5 - gives -5. The first T with an entry adds it; the next one totals.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    // Resets the tape, the pending operator and the entry, so no case depends on the one before
    // it.
    cuenta.Borrar();
    cuenta.SetOperador(" ");
    cuenta.SetOperadorActivo(false);
    datos.Borrar();
    Run(c.keys);
    EXPECT_EQ(cuenta.Items(), c.lines);
    EXPECT_EQ(cuenta.Valor(), c.valor);
    EXPECT_EQ(cuenta.Operador(), c.operador);
    EXPECT_EQ(cuenta.OperadorActivo(), c.activo);
  }
}

TEST_F(Cuenta, DisplaysAfterEachStep) {
  Run("5 +");
  EXPECT_EQ(Shown(operandos), "5");
  EXPECT_EQ(Shown(datos), "5");
  EXPECT_FALSE(datos.EntradaActiva());
  Run("3 *");
  EXPECT_EQ(Shown(operandos), "15");
  Run("0 *"); // ignored, but both displays refreshed
  EXPECT_EQ(Shown(operandos), "15");
  EXPECT_FALSE(datos.EntradaActiva());
  Run("x2");
  EXPECT_EQ(Shown(operandos), "225");
  // After a power, the entry display shows 0.
  EXPECT_EQ(Shown(datos), "0");
  Run("T");
  EXPECT_EQ(Shown(operandos), "225");
  // The total is also copied into the entry display and its value.
  EXPECT_EQ(Shown(datos), "225");
  EXPECT_EQ(datos.Valor(), 225);
  // A zero operand after the total clears the running result and shows it.
  Run("0 +");
  EXPECT_EQ(cuenta.Valor(), 0);
  EXPECT_EQ(Shown(operandos), "0");
}

TEST_F(Cuenta, PowersAtStartRefreshNoDisplay) {
  // A marker text, which the display shows in upper case. Any refresh of the result display would
  // replace it.
  operandos.SetText("dato");
  datos.AnadirDigito(4);
  for (auto op : {&TZOVCuenta::Cuadrado, &TZOVCuenta::Cubo}) {
    (cuenta.*op)();
    EXPECT_EQ(Shown(operandos), "DATO");
    EXPECT_TRUE(datos.EntradaActiva());
    EXPECT_EQ(cuenta.count(), 0);
  }
  // With no chain pending, squares, cubes and powers write nothing and leave the typed entry
  // active.
  cuenta.Potencia(2);
  EXPECT_EQ(Shown(operandos), "DATO");
  EXPECT_TRUE(datos.EntradaActiva());
  // A running result of a finished calculation is cleared all the same.
  cuenta.SetValor(7);
  cuenta.Cuadrado();
  EXPECT_EQ(cuenta.Valor(), 0);
}

TEST_F(Cuenta, SeparatorWidth) {
  struct Case {
    int width;
    QString line;
  } cases[] = {
      {15, " " + QString(14, '-')}, {22, " " + QString(21, '-')}, {2, " -"}, {1, " "}, {0, " "}, {-5, " "}};
  // Widths below 2 still give one space and no dashes.
  for (const Case &c : cases) {
    cuenta.Borrar();
    cuenta.SetCaracteresLinea(c.width);
    cuenta.AnadirSeparador();
    EXPECT_EQ(cuenta.Items(), QStringList{c.line}) << c.width;
  }
}

TEST_F(Cuenta, FormatearNumero) {
  struct Case {
    bool general;
    bool miles;
    int decimales;
    int width;
    Extended v;
    QString text;
  } cases[] = {
      {true, false, 3, 22, 30, "30"},
      {true, false, 3, 22, -2.5L, "-2,5"},
      {true, false, 3, 22, 1.0L / 3, "0," + QString(18, '3')},
      {true, false, 3, 22, 1e20L, "1E020"},
      {true, false, 3, 22, 5e-5L, "5E-005"},
      {true, false, 3, 22, 1e18L, "1E018"},
      {true, false, 3, 22, 123456789012345678.0L, "123456789012345678"},
      {true, false, 3, 22, 0, "0"},
      {true, false, 3, 22, -0.0L, "0"},
      {true, false, 3, 22, -1.0L / 3000, "-0,000" + QString(18, '3')},
      {false, false, 3, 22, 0, "0,000"},
      {false, false, 3, 22, -0.0L, "0,000"},
      {false, false, 0, 22, 1234.6L, "1235"},
      {false, false, 2, 22, 7, "7,00"},
      {false, false, 3, 22, 1e20L, "1E020"},
      {false, false, 6, 22, 1e20L, "1E20"},
      {false, true, 2, 22, 1.5e6L, "1.500.000,00"},
      {false, true, 3, 22, -1234567.25L, "-1.234.567,250"},
      {false, true, 0, 22, 999, "999"},
      {true, false, 3, 15, 30, "30"},
      {true, false, 3, 3, 123456, "123456"},
  };
  for (const Case &c : cases) {
    cuenta.SetFormatoGeneral(c.general);
    cuenta.SetSeparadorMiles(c.miles);
    cuenta.SetDecimales(c.decimales);
    cuenta.SetCaracteresLinea(c.width);
    // General format shows up to 18 significant digits. A value needing more switches to exponent
    // form, so 1e18 prints as 1E018 while 123456789012345678 prints whole. Fixed format rounds to
    // the set decimals (1234.6 with 0 gives 1235). Minus zero prints as zero. Text wider than the
    // width is never cut.
    EXPECT_EQ(cuenta.FormatearNumero(c.v), c.text.rightJustified(c.width, ' ')) << (double)c.v;
  }
}

TEST_F(Cuenta, LongNumberIsPrintedWhole) {
  cuenta.Sumar(-1.0L / 3000);
  const QString line = "-0,000" + QString(18, '3') + Mas;
  EXPECT_EQ(cuenta.Items(), QStringList{line});
  // 24 number characters plus the two-character mark make a 26-character line, wider than the 22
  // columns.
  EXPECT_EQ(line.size(), 26);
}

TEST_F(Cuenta, FormatChangesAffectLaterLinesOnly) {
  cuenta.Sumar(2);
  cuenta.SetFormatoGeneral(false);
  cuenta.SetDecimales(2);
  cuenta.Sumar(3);
  cuenta.SetSeparadorMiles(true);
  cuenta.Sumar(1000);
  // Lines already on the tape keep the format they were written with.
  EXPECT_EQ(cuenta.Items(), (QStringList{N("2", Mas), N("3,00", Mas), N("1.000,00", Mas)}));
}

TEST_F(Cuenta, LineOperations) {
  cuenta.AnadirLinea("              12345678-Z");
  // Zero or a negative count adds no blank line. A count of one adds exactly one.
  cuenta.AnadirLineasEnBlanco(0);
  cuenta.AnadirLineasEnBlanco(-3);
  cuenta.AnadirLineasEnBlanco(1);
  cuenta.AnadirNumero(" %", 16);
  // Total(12) writes a separator, the 12 T line and two blank lines.
  cuenta.Total(12);
  EXPECT_EQ(cuenta.Items(),
            (QStringList{"              12345678-Z", "", N("16", " %"), Separador(), N("12", Tot), "", ""}));
  // Total shows the running result on both displays, not its argument.
  EXPECT_EQ(cuenta.Valor(), 0);
  EXPECT_EQ(Shown(operandos), "0");
  EXPECT_EQ(cuenta.Operador(), " ");
}

TEST_F(Cuenta, DirectWritesChangeNothingElse) {
  Run("5 +");
  const QStringList lines = cuenta.Items();
  const QString shown = operandos.Text();
  // Setters change state only. They write no line and leave the result display as it was.
  cuenta.SetValor(99);
  cuenta.SetOperador("%");
  cuenta.SetDecimalActivo(true);
  EXPECT_EQ(cuenta.Items(), lines);
  EXPECT_EQ(operandos.Text(), shown);
  // After a percentage no basic operation writes an equals line.
  Run("2 *");
  EXPECT_EQ(cuenta.Items(), (QStringList{N("5", Mas), N("2", Por)}));
  // The running result 99 set directly times 2 gives 198.
  EXPECT_EQ(cuenta.Valor(), 198);
  // ReiniciarTotal clears the value and the decimal flag but keeps the pending operator active.
  cuenta.ReiniciarTotal();
  EXPECT_EQ(cuenta.Valor(), 0);
  EXPECT_FALSE(cuenta.DecimalActivo());
  EXPECT_EQ(cuenta.Operador(), "*");
  EXPECT_TRUE(cuenta.OperadorActivo());
}

TEST_F(Cuenta, OperationsWithoutDisplays) {
  TZOVCuenta t(&parent);
  // With no entry display linked, operations that read an entry write nothing.
  t.SumarDato();
  t.Totalizar();
  EXPECT_EQ(t.count(), 0);
  t.Sumar(3);
  t.Cuadrado();
  t.Totalizar();
  // Sumar(3), then a square, then a total: 3 +, 3 =, 2 ^, the separator, 9 T and two blank lines
  // make 7 lines, with value 9.
  EXPECT_EQ(t.Items().size(), 7);
  EXPECT_EQ(t.Valor(), 9);

  // Only the result display linked: the operations still run, nothing reads an entry.
  TZOVCuenta u(&parent);
  u.SetXTotal(&operandos);
  u.SumarDato();
  EXPECT_EQ(u.count(), 0);
  u.Sumar(4);
  u.Cubo();
  EXPECT_EQ(Shown(operandos), "64");
}

TEST_F(Cuenta, ArithmeticFailuresLeaveStateUnchanged) {
  // Finite in Extended, yet 1e4900 squared or multiplied by itself overflows.
  const Extended big = 1e4900L;
  struct Case {
    const char *name;
    std::function<void(Cuenta &)> setup;
    std::function<void(TZOVCuenta &)> op;
    QStringList lines; // lines on the tape after the failure
  } cases[] = {
      {"negative to a half",
       [](Cuenta &f) { f.Run("5 -"); },
       [](TZOVCuenta &t) { t.Potencia(0.5L); },
       {N("5", Menos), N("-5", Igual)}},
      {"product overflow",
       [&](Cuenta &f) { f.cuenta.Sumar(big); },
       [&](TZOVCuenta &t) { t.Multiplicar(big); },
       {N("1E4900", Mas), N("1E4900", Igual)}},
      {"sum overflow",
       [&](Cuenta &f) { f.cuenta.Sumar(std::numeric_limits<Extended>::max()); },
       [](TZOVCuenta &t) { t.Sumar(std::numeric_limits<Extended>::max()); },
       {N("1,18973149535723177E4932", Mas)}},
      {"quotient overflow",
       [&](Cuenta &f) { f.cuenta.Sumar(big); },
       [](TZOVCuenta &t) { t.Dividir(1e-4900L); },
       {N("1E4900", Mas), N("1E4900", Igual)}},
      {"square overflow",
       [&](Cuenta &f) { f.cuenta.Restar(1e3000L); },
       [](TZOVCuenta &t) { t.Cuadrado(); },
       {N("1E3000", Menos), N("-1E3000", Igual)}},
      {"cube overflow",
       [&](Cuenta &f) { f.cuenta.Sumar(1e2000L); },
       [](TZOVCuenta &t) { t.Cubo(); },
       {N("1E2000", Mas), N("1E2000", Igual)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cuenta.Borrar();
    cuenta.SetOperador(" ");
    cuenta.SetOperadorActivo(false);
    c.setup(*this);
    // The value and operator as they stood before the failing call.
    const Extended valor = cuenta.Valor();
    const QString operador = cuenta.Operador();
    EXPECT_THROW(c.op(cuenta), EMathError);
    // An equals line written before the result is computed stays on the tape. The failing operand
    // line is never written, and the sum case adds no line at all.
    EXPECT_EQ(cuenta.Items(), c.lines);
    EXPECT_EQ(cuenta.Valor(), valor);
    EXPECT_EQ(cuenta.Operador(), operador);
    EXPECT_TRUE(cuenta.OperadorActivo());
  }
}

TEST_F(Cuenta, FailingDatoOperationRefreshesNoDisplay) {
  cuenta.Sumar(1e4900L);
  operandos.SetText("dato");
  Teclear("1");
  // Puts a large value into the entry while it is still active, so multiplying the 1e4900 total by
  // it overflows.
  datos.SetValor(1e100L);
  // The throw comes before any refresh: the entry stays active and the marker text stays on the
  // result display.
  EXPECT_THROW(cuenta.MultiplicarDato(), EOverflow);
  EXPECT_TRUE(datos.EntradaActiva());
  EXPECT_EQ(Shown(operandos), "DATO");
}

TEST_F(Cuenta, NonFiniteValuesAreRefused) {
  // NaN and infinity are both refused by Sumar, Potencia and AnadirNumero. The running value stays
  // 2 and no line shows them.
  const Extended bad[] = {std::numeric_limits<Extended>::quiet_NaN(),
                          std::numeric_limits<Extended>::infinity()};
  for (Extended v : bad) {
    cuenta.Borrar();
    cuenta.Sumar(2);
    EXPECT_THROW(cuenta.Sumar(v), EMathError);
    EXPECT_THROW(cuenta.Potencia(v), EMathError);
    EXPECT_THROW(cuenta.AnadirNumero(Mas, v), EMathError);
    EXPECT_EQ(cuenta.Valor(), 2);
    for (const QString &line : cuenta.Items())
      EXPECT_FALSE(line.toUpper().contains("NAN") || line.toUpper().contains("INF")) << line.toStdString();
  }
}

TEST_F(Cuenta, ItemsReplacedAndNewestLineInView) {
  QWidget window;
  window.resize(300, 200);
  TZOVCuenta t(&window);
  t.setGeometry(0, 0, 209, 120);
  window.show();
  // Shows the window and handles pending events so the list has a real viewport before scroll
  // positions are measured.
  QApplication::processEvents();
  QStringList loaded;
  for (int i = 0; i < 40; ++i)
    loaded << QString::number(i);
  t.SetItems(loaded);
  QApplication::processEvents();
  EXPECT_EQ(t.Items(), loaded);
  // Replacing the items does not scroll. The view stays at the first line.
  EXPECT_EQ(t.TopIndex(), 0);

  // No line appended, yet the tape scrolls to its end.
  t.AnadirLineasEnBlanco(0);
  QApplication::processEvents();
  EXPECT_GT(t.TopIndex(), 0);
  const QRect last = t.visualItemRect(t.item(t.count() - 1));
  EXPECT_TRUE(t.viewport()->rect().contains(last)) << last.y();

  // Each sum adds one line, and the newest line must already be in view right after the call.
  for (int i = 0; i < 30; ++i) {
    t.Sumar(i + 1);
    const QRect r = t.visualItemRect(t.item(t.count() - 1));
    EXPECT_TRUE(t.viewport()->rect().contains(r)) << i;
  }
  // The 40 loaded lines plus 30 sums make 70. The first loaded line is kept.
  EXPECT_EQ(t.Items().size(), 70);
  EXPECT_EQ(t.Items().first(), "0");
}
