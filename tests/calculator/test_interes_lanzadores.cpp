// The main window's launchers of the financial windows: each window is shown
// modally, and keys typed meanwhile do not reach the calculator.
#include "Application.h"
#include "CalculatorFixture.h"
#include "FormatSettings.h"
#include "NumericEdit.h"
#include "SkinControls.h"
#include "Sumelia_Unidad_Principal.h"
#include "UnidadInteresCompuesto.h"
#include "UnidadInteresSimple.h"
#include "UnidadPrestamoFrances.h"
#include "zov.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets gtest print a QString in an assertion's failure output as quoted text.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Fixture that builds the main window and the three financial windows. The program's shared
// pointers are set to these objects here and cleared in TearDown before the objects go.
class LanzadoresTest : public CalculatorFixture {
protected:
  void SetUp() override {
    CalculatorFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    Main = std::make_unique<TSumeliaFormulario>();
    SumeliaFormulario = Main.get();
    Compuesto = std::make_unique<TInteresCompuesto>();
    InteresCompuesto = Compuesto.get();
    Simple = std::make_unique<TInteresSimple>();
    InteresSimple = Simple.get();
    Prestamo = std::make_unique<TPrestamoFrances>();
    PrestamoFrances = Prestamo.get();
    Main->show();
    // Lets the newly shown main window settle before any test clicks a launcher.
    QCoreApplication::processEvents();
  }
  // Clears the shared pointers first, so nothing reaches a window while it is being destroyed. The
  // main window is freed last.
  void TearDown() override {
    PrestamoFrances = nullptr;
    InteresSimple = nullptr;
    InteresCompuesto = nullptr;
    Prestamo.reset();
    Simple.reset();
    Compuesto.reset();
    Main.reset();
    SumeliaFormulario = nullptr;
    CalculatorFixture::TearDown();
  }

  std::unique_ptr<TSumeliaFormulario> Main;
  std::unique_ptr<TInteresCompuesto> Compuesto;
  std::unique_ptr<TInteresSimple> Simple;
  std::unique_ptr<TPrestamoFrances> Prestamo;
};

// Each launch is modal, so Click() returns only once the window closes. The timer callback runs
// inside that modal loop, records the state and closes the window.
TEST_F(LanzadoresTest, EachWindowIsModalAndTheKeyboardMapRestsMeanwhile) {
  struct Case {
    TSkinSpeedButton *button;
    QDialog *window;
  };
  const Case cases[] = {
      {Main->BotonInteresSimple, Simple.get()},
      {Main->BotonInteresCompuesto, Compuesto.get()},
      {Main->SpeedButton26, Prestamo.get()},
  };
  for (const Case &c : cases) {
    bool shownModally = false;
    bool keyboardDuring = true;
    QString entryDuring;
    // With the window as context, the callback runs on the first pass of the modal loop, while the
    // window is up.
    QTimer::singleShot(0, c.window, [&] {
      shownModally = c.window->isVisible() && c.window->isModal();
      keyboardDuring = TecladoActivo;
      // A 7 typed into the window must leave the main entry at "DATO".
      QTest::keyClick(c.window->windowHandle(), Qt::Key_7);
      entryDuring = Main->Datos->Text().trimmed();
      // done(0) ends the modal loop so that Click() can return.
      c.window->done(0);
    });
    c.button->Click();
    const std::string label = c.window->windowTitle().toStdString();
    EXPECT_TRUE(shownModally) << label;
    EXPECT_FALSE(keyboardDuring) << label;
    EXPECT_EQ(entryDuring, "DATO") << label;
    // Once the window is closed, the keyboard map is on again.
    EXPECT_TRUE(TecladoActivo) << label;
    EXPECT_FALSE(c.window->isVisible()) << label;
  }
  // the same key reaches the entry display once the windows are closed
  QTest::keyClick(Main->windowHandle(), Qt::Key_7);
  EXPECT_EQ(Main->Datos->Text().trimmed(), "7");
}

// The window object lives across both launches, so the second showing finds what the first left.
// 1000 at 2,5% over 4 periods gives 1.100,00, and the typed "2.5" is kept as "2,5".
TEST_F(LanzadoresTest, AWindowShownAgainKeepsItsInputsAndResults) {
  QTimer::singleShot(0, Simple.get(), [this] {
    Simple->CI->SetText("1000");
    Simple->IP->SetText("2.5");
    Simple->NP->SetText("4");
    Simple->BotonCalcularClick(Simple->BotonCalcular);
    Simple->done(0);
  });
  Main->BotonInteresSimple->Click();
  QString inputDuringSecond;
  QString resultDuringSecond;
  QTimer::singleShot(0, Simple.get(), [&] {
    inputDuringSecond = Simple->IP->Text();
    resultDuringSecond = Simple->CF->Text().trimmed();
    Simple->done(0);
  });
  Main->BotonInteresSimple->Click();
  EXPECT_EQ(inputDuringSecond, "2,5");
  EXPECT_EQ(resultDuringSecond, "1.100,00");
}

} // namespace
