// The real sumelia under Xvfb: keys typed with xdotool make a tape, which is
// saved and opened again through the real file dialogs.
#include "EjemploCinta.h"
#include "helper_xvfb.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Centres of tool-bar buttons in the main window's client area (the bar at
// 224, 8, buttons 38 pixels wide, 33 high).
const QPoint BotonAbrir(224 + 19, 8 + 16);
const QPoint BotonGuardar(224 + 38 + 19, 8 + 16);
const QPoint BotonImprimir(224 + 2 * 38 + 19, 8 + 16);
const QPoint BotonBorrar(224 + 3 * 38 + 19, 8 + 16);

class SumeliaReal : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(X.Ok()) << X.Error().toStdString();
    ASSERT_TRUE(Config.isValid() && Work.isValid());
    QProcessEnvironment env = X.Environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config.path());
    env.insert(QStringLiteral("HOME"), Work.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    Program.setProcessEnvironment(env);
    Program.setWorkingDirectory(Work.path());
    Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Program.start(QStringLiteral(BINARY_DIR "/calculator/sumelia"), {});
    ASSERT_TRUE(Program.waitForStarted(10000)) << Program.errorString().toStdString();
    Main = X.WaitForWindow(QStringLiteral("^Sumelia$"));
    ASSERT_FALSE(Main.isEmpty()) << "the main window did not appear";
  }
  void TearDown() override {
    if (Program.state() != QProcess::NotRunning) {
      Program.terminate();
      if (!Program.waitForFinished(10000)) {
        Program.kill();
        Program.waitForFinished(5000);
      }
    }
  }

  QString Path(const QString &name) const { return QDir(Work.path()).absoluteFilePath(name); }

  // Clicks a tool-bar button, waits for the file dialog, types the name and
  // presses Enter, then waits for the dialog to close.
  bool ThroughDialog(const QPoint &button, const QString &name) {
    if (!X.Click(Main, button.x(), button.y())) {
      ADD_FAILURE() << "the click on the tool bar failed";
      return false;
    }
    const QString dialog = X.WaitForOtherWindow(Main);
    if (dialog.isEmpty()) {
      ADD_FAILURE() << "no file dialog appeared";
      return false;
    }
    // The name field has the focus and holds the offered name.
    if (!X.Keys(dialog, {QStringLiteral("ctrl+a")}) || !X.Type(dialog, name) ||
        !X.Keys(dialog, {QStringLiteral("Return")}) || !X.WaitForWindowGone(dialog)) {
      ADD_FAILURE() << "typing the name " << name.toStdString() << " into the dialog failed";
      return false;
    }
    return true;
  }

  TXvfbSession X;
  QTemporaryDir Config, Work;
  QProcess Program;
  QString Main;
};

TEST_F(SumeliaReal, TypedTapeSavedThroughTheDialogAndOpenedAgain) {
  // Shift then the plus key multiplies; the numeric pad's + adds, its *
  // multiplies, Enter totals.
  ASSERT_TRUE(X.Keys(Main, {"5", "KP_Add", "3", "Shift_L", "equal", "2", "KP_Multiply", "Return"}));
  ASSERT_TRUE(ThroughDialog(BotonGuardar, QStringLiteral("cinta")));
  const QByteArray saved = WaitForFileBytes(Path("cinta.SUME"));
  EXPECT_EQ(saved, Ejemplo);
  EXPECT_EQ(saved.size(), 158);

  // The tape is cleared, then opened again by its name without extension. The "." and Enter typed into
  // the dialogs never reached the calculator: the next 1 and add start a
  // new chain below the loaded lines.
  ASSERT_TRUE(X.Click(Main, BotonBorrar.x(), BotonBorrar.y()));
  ASSERT_TRUE(ThroughDialog(BotonAbrir, QStringLiteral("cinta")));
  ASSERT_TRUE(ThroughDialog(BotonGuardar, QStringLiteral("otra.SUME")));
  EXPECT_EQ(WaitForFileBytes(Path("otra.SUME")), Ejemplo);
  ASSERT_TRUE(X.Keys(Main, {"1", "KP_Add"}));
  ASSERT_TRUE(ThroughDialog(BotonGuardar, QStringLiteral("mas")));
  EXPECT_EQ(WaitForFileBytes(Path("mas.SUME")), Ejemplo + "                     1 +\r\n");
  EXPECT_EQ(Program.state(), QProcess::Running);
}

TEST_F(SumeliaReal, PrintWithoutPrinterShowsTheErrorBoxAndTheKeysWorkAfterwards) {
  ASSERT_TRUE(X.Keys(Main, {"5", "KP_Add", "Return"}));
  ASSERT_TRUE(X.Click(Main, BotonImprimir.x(), BotonImprimir.y()));
  const QString box = X.WaitForOtherWindow(Main);
  ASSERT_FALSE(box.isEmpty()) << "no error box appeared";
  QString caption;
  ASSERT_TRUE(X.XdoTool({QStringLiteral("getwindowname"), box}, &caption));
  EXPECT_EQ(caption, QStringLiteral("Sumelia"));
  const QByteArray tape = "                     5 +\r\n"
                          " ---------------------\r\n"
                          "                     5 T\r\n"
                          "\r\n"
                          "\r\n";
  EXPECT_EQ(WaitForFileBytes(Path("Imprime.SUMP")), tape);
  ASSERT_TRUE(X.Keys(box, {QStringLiteral("Escape")}));
  ASSERT_TRUE(X.WaitForWindowGone(box));
  ASSERT_TRUE(X.Keys(Main, {"7", "KP_Add"}));
  ASSERT_TRUE(ThroughDialog(BotonGuardar, QStringLiteral("despues")));
  EXPECT_EQ(WaitForFileBytes(Path("despues.SUME")), tape + "                     7 +\r\n");
}

} // namespace
