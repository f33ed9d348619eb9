// The real message boxes of trasvex under an X server, answered with xdotool
// as a person would.
#include "helper_trasvex_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace trasvex_e2e;

namespace {

class TrasvexUnderX : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    // The fixture owns one server, which comes up before SetUp runs; every test stops at once if
    // it did not start.
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    process.setWorkingDirectory(temp.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server's variables are merged over the system environment, replacing any of the same
    // name.
    env.insert(server.Environment());
    // The shipped program reads no environment variable: the old test
    // switch must not turn its boxes off.
    env.insert(QStringLiteral("TRASVEX_TEST_BOXES"), QStringLiteral("stderr"));
    process.setProcessEnvironment(env);
  }
  void TearDown() override {
    if (process.state() != QProcess::NotRunning) {
      // A killed process needs no interaction, which matters when a modal box may still hold it.
      process.kill();
      process.waitForFinished(5000);
    }
  }

  void Start(const QStringList &arguments) {
    // Starts the shipped binary, not the one that writes its boxes to standard error.
    process.start(TrasvexBinary(), arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
  }

  // Still running a while later: a modal box or the window holds it.
  bool StillRunning() { return !process.waitForFinished(400); }

  bool EndsWithZero() {
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  }

  QTemporaryDir temp;
  TrasvexXServer server;
  QProcess process;
};

TEST_F(TrasvexUnderX, WrongTokenWarnsAndEndsWhenTheBoxIsClosed) {
  const QString archive = temp.path() + "/update.zip";
  WriteFile(archive, BuildZip({StoredEntry("a.txt", "a")}));
  // The lowercased token with an "x" appended can never be the right token.
  Start({QString::fromLatin1(LaunchToken()).toLower() + "x", archive});

  const QString box = server.WaitForWindow("^Trasvex$");
  ASSERT_FALSE(box.isEmpty()) << process.readAllStandardError().toStdString();
  // While the warning shows, no installation window exists; "^Instalaci" avoids the accented
  // letter in the pattern.
  EXPECT_TRUE(server.Windows("^Instalaci").isEmpty());
  EXPECT_TRUE(StillRunning());
  // Return closes the box, and the program must then end by itself with exit code 0.
  ASSERT_TRUE(server.Key(box, "Return"));
  EXPECT_TRUE(EndsWithZero());
  EXPECT_TRUE(QFile::exists(archive));
  EXPECT_FALSE(QFile::exists(temp.path() + "/a.txt"));
}

TEST_F(TrasvexUnderX, ErrorBoxLeavesTheWindowOpenUntilEscape) {
  ZipEntry bad = StoredEntry("b.bin", "b");
  bad.method = 12;
  const QString archive = temp.path() + "/update.zip";
  WriteFile(archive, BuildZip({StoredEntry("a.txt", "first"), bad}));
  Start({QString::fromLatin1(LaunchToken()), archive});

  const QString box = server.WaitForWindow("^Trasvex$");
  ASSERT_FALSE(box.isEmpty()) << process.readAllStandardError().toStdString();
  const QStringList windows = server.Windows("^Instalaci");
  // Exactly one installation window sits behind the error box.
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(server.Title(windows.first()), QString::fromUtf8("Instalación."));

  ASSERT_TRUE(server.Key(box, "Return"));
  // After the box closes, the window keeps the process alive and no second box appears.
  EXPECT_TRUE(StillRunning());
  EXPECT_TRUE(server.Windows("^Trasvex$").isEmpty()) << "the box came again";
  EXPECT_EQ(server.Windows("^Instalaci"), windows);
  EXPECT_EQ(ReadFile(temp.path() + "/a.txt"), "first");
  EXPECT_TRUE(QFile::exists(archive));

  // Escape on the installation window ends the run, and the archive is still kept.
  ASSERT_TRUE(server.Key(windows.first(), "Escape"));
  EXPECT_TRUE(EndsWithZero());
  EXPECT_TRUE(QFile::exists(archive));
}

// Without any key or click, the window must close by itself after a clean install.
TEST_F(TrasvexUnderX, SuccessfulRunClosesByItself) {
  const QString archive = temp.path() + "/update.zip";
  WriteFile(archive, BuildZip({FolderEntry("d/"), DeflatedEntry("d/x.txt", QByteArray(100000, 'x'))}));
  Start({QString::fromLatin1(LaunchToken()), archive});
  EXPECT_TRUE(EndsWithZero()) << process.readAllStandardError().toStdString();
  EXPECT_EQ(ReadFile(temp.path() + "/d/x.txt"), QByteArray(100000, 'x'));
  EXPECT_FALSE(QFile::exists(archive));
}

} // namespace
