// The real trasvex program on archives made by Debian's zip and by the test.
#include "helper_trasvex_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace trasvex_e2e;

namespace {

// The text that every warning box in LaunchTokenAndArguments is expected to carry.
const QString Warning = QStringLiteral("Trasvex: Esta utilidad debe ser abierta desde Diarven 7.");

class TrasvexProgram : public ::testing::Test {
protected:
  // Archives are written into target, a folder below root, and their entries are expected to land
  // beside them.
  void SetUp() override {
    ASSERT_TRUE(QFileInfo(TrasvexTestBinary()).isExecutable()) << TrasvexTestBinary().toStdString();
    ASSERT_TRUE(temp.isValid());
    root = temp.path();
    target = root + "/target";
    ASSERT_TRUE(QDir().mkpath(target));
  }

  // Writing under an existing name replaces that archive.
  QString Archive(const std::vector<ZipEntry> &entries, const QString &name = "update.zip") {
    const QString path = target + "/" + name;
    WriteFile(path, BuildZip(entries));
    return path;
  }

  // Runs with the right token; the archive path as given.
  RunResult Install(const QString &archivePath, const QString &workingFolder = QString()) {
    // The working folder is root unless given, so a relative archive path is resolved from root.
    return RunTrasvex({QString::fromLatin1(LaunchToken()), archivePath},
                      workingFolder.isEmpty() ? root : workingFolder);
  }

  // A source tree with folders (one empty), an empty file, texts, binary
  // data and a name with accents.
  void MakeSourceTree(const QString &src) {
    ASSERT_TRUE(QDir().mkpath(src + "/docs/notas"));
    // A folder with no files in it and an accented name; the tree comparison checks that both come
    // back.
    ASSERT_TRUE(QDir().mkpath(src + "/vacía"));
    ASSERT_TRUE(QDir().mkpath(src + "/bin"));
    QByteArray text;
    // About 4000 lines of repetitive text, a large entry that compresses well.
    for (int i = 0; i < 4000; ++i)
      text += "Línea " + QByteArray::number(i) + " del registro de cambios.\n";
    WriteFile(src + "/LEEME.txt", "Actualización de Diarven.\n");
    WriteFile(src + "/docs/cambios.txt", text);
    WriteFile(src + "/docs/notas/vacío.txt", QByteArray());
    WriteFile(src + "/bin/datos.bin", PseudoRandom(300000, 7));
    WriteFile(src + "/bin/ceros.bin", QByteArray(200000, '\0'));
  }

  QTemporaryDir temp;
  QString root;
  QString target;
};

TEST_F(TrasvexProgram, InstallsArchiveOfDebianZipAndDeletesIt) {
  const QString src = root + "/src";
  MakeSourceTree(src);
  QString output;
  // zip runs inside src with ".", so the stored names are relative to the tree's top.
  ASSERT_TRUE(RunTool("zip", {"-r", "-q", target + "/update.zip", "."}, src, &output))
      << output.toStdString();
  // unzip -Z1 lists one stored name per line; the check makes sure zip wrote separate folder
  // entries such as "docs/notas/".
  ASSERT_TRUE(RunTool("unzip", {"-Z1", target + "/update.zip"}, src, &output));
  ASSERT_TRUE(output.contains("docs/notas/\n")) << "zip made no folder entries: " << output.toStdString();

  const RunResult run = Install(target + "/update.zip");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errorBoxes.isEmpty()) << run.standardError.toStdString();
  // A successful install deletes the archive, so the two trees can match exactly.
  EXPECT_FALSE(QFile::exists(target + "/update.zip"));
  EXPECT_EQ(ReadTree(target), ReadTree(src));
}

TEST_F(TrasvexProgram, InstallsStoredAndDeflatedEntriesWithAttributes) {
  // Random bytes followed by a long run of one letter, compressed at level 9; the other entries
  // use levels 1 and 6 and the stored method.
  const QByteArray big = PseudoRandom(150000, 3) + QByteArray(250000, 'a');
  const QString archive = Archive({
      FolderEntry("sub/"),
      StoredEntry("sub/stored.txt", "stored bytes\n"),
      DeflatedEntry("sub/max.bin", big, 9),
      DeflatedEntry("fast.txt", QByteArray(70000, 'x'), 1),
      DeflatedEntry("normal.txt", "hola hola hola hola\n", 6),
      StoredEntry("readonly.txt", "no tocar\n", 0x21),
      StoredEntry("empty.txt", QByteArray()),
      StoredEntry("back\\slash.txt", "a folder on Windows\n"),
  });
  // The folder "back" is made beforehand; the expectation below has the backslash name land as
  // back/slash.txt.
  ASSERT_TRUE(QDir().mkpath(target + "/back"));

  const RunResult run = Install(archive);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errorBoxes.isEmpty()) << run.standardError.toStdString();
  EXPECT_FALSE(QFile::exists(archive));

  // Folders appear with FolderMarker as their content; the deleted archive is absent.
  const std::map<QString, QByteArray> expected = {
      {"sub", FolderMarker},
      {"sub/stored.txt", "stored bytes\n"},
      {"sub/max.bin", big},
      {"fast.txt", QByteArray(70000, 'x')},
      {"normal.txt", "hola hola hola hola\n"},
      {"readonly.txt", "no tocar\n"},
      {"empty.txt", QByteArray()},
      {"back", FolderMarker},
      {"back/slash.txt", "a folder on Windows\n"},
  };
  EXPECT_EQ(ReadTree(target), expected);
  // The entry stored with attribute 0x21 must come out without any write permission, while an
  // ordinary entry keeps the owner's write permission.
  EXPECT_FALSE(QFileInfo(target + "/readonly.txt").permissions() &
               (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
  EXPECT_TRUE(QFileInfo(target + "/normal.txt").permissions() & QFile::WriteOwner);
}

// Method 12 is unsupported, so the run stops at the second entry: a.txt is written, b.bin is left
// empty, c.txt never appears and the archive stays. The exit code is still 0, and the message ends
// with a blank.
TEST_F(TrasvexProgram, FailureShowsOneErrorBoxAndKeepsArchiveAndEarlierFiles) {
  ZipEntry method12 = StoredEntry("b.bin", "bzip2 data");
  method12.method = 12;
  const QString archive =
      Archive({StoredEntry("a.txt", "first\n"), method12, StoredEntry("c.txt", "third\n")});

  const RunResult run = Install(archive);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errorBoxes, QStringList{"Trasvex: Cannot process this file: b.bin "});
  EXPECT_TRUE(QFile::exists(archive));
  EXPECT_EQ(ReadFile(target + "/a.txt"), "first\n");
  EXPECT_EQ(ReadFile(target + "/b.bin"), QByteArray()); // created, then refused
  EXPECT_FALSE(QFile::exists(target + "/c.txt"));
}

TEST_F(TrasvexProgram, CorruptDeflateDataIsZlibDataError) {
  ZipEntry broken = DeflatedEntry("broken.txt", QByteArray(5000, 'q'));
  // The stored compressed bytes are replaced by 40 bytes of 0xFF, which inflate must reject.
  broken.data = QByteArray(40, '\xFF'); // not a valid deflate block
  const QString archive = Archive({broken});

  const RunResult run = Install(archive);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.errorBoxes, QStringList{"Trasvex: data error."});
  EXPECT_TRUE(QFile::exists(archive));
}

struct HostileCase {
  const char *name;
  bool refused; // the ".." rule stops the run at this entry
};

// Each case gets a fresh outer folder with the archive two levels deep, so a name that climbs one
// or two levels would land inside outer, where the check can see it.
TEST_F(TrasvexProgram, HostileNamesStayInsideTheArchiveFolder) {
  const HostileCase cases[] = {
      {"../x", true}, {"a/../../x", true}, {"..\\x", true}, {"..", true},     {"a/..", true},
      {"/x", false},  {"\\x", false},      {"C:/x", false}, {"C:\\x", false}, {"//x", false},
  };
  for (const HostileCase &c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir outer;
    ASSERT_TRUE(outer.isValid());
    const QString folder = outer.path() + "/deep/inside";
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFile(folder + "/update.zip",
              BuildZip({FolderEntry("a/"), StoredEntry(c.name, "payload"), StoredEntry("after.txt", "ok")}));

    const RunResult run = Install(folder + "/update.zip");
    ASSERT_TRUE(run.finished);
    // Nothing at all beside or above the archive's folder.
    std::map<QString, QByteArray> outside = ReadTree(outer.path());
    // Removes deep, deep/inside and everything below it; whatever is left lies beside or above the
    // archive's folder.
    for (auto it = outside.begin(); it != outside.end();)
      it = it->first == "deep" || it->first == "deep/inside" || it->first.startsWith("deep/inside/")
               ? outside.erase(it)
               : std::next(it);
    // gtest evaluates the streamed message only on failure, so begin() is dereferenced only when
    // the map holds something.
    EXPECT_TRUE(outside.empty()) << outside.begin()->first.toStdString();
    EXPECT_FALSE(QFile::exists("/x"));
    // Cases not refused get only the containment checks above, whatever the program did with them.
    if (c.refused) {
      EXPECT_EQ(run.errorBoxes, QStringList{QString("Trasvex: Cannot process this file: %1 ").arg(c.name)});
      EXPECT_TRUE(QFile::exists(folder + "/update.zip"));
      EXPECT_FALSE(QFile::exists(folder + "/after.txt"));
    }
  }
}

// A leading slash must not reach the file system root; the entry is expected below the archive's
// folder.
TEST_F(TrasvexProgram, RootedNameLandsBelowTheFolder) {
  const QString archive = Archive({StoredEntry("/rooted.txt", "r")});
  const RunResult run = Install(archive);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.errorBoxes.isEmpty()) << run.standardError.toStdString();
  EXPECT_EQ(ReadFile(target + "/rooted.txt"), "r");
}

TEST_F(TrasvexProgram, LaunchTokenAndArguments) {
  const QString archive = Archive({StoredEntry("a.txt", "a")});
  const QString token = QString::fromLatin1(LaunchToken());
  struct Case {
    const char *what;
    QStringList arguments;
    bool warning;
  };
  const Case cases[] = {
      {"no arguments", {}, true},
      {"token in other case", {token.toLower() == token ? token.toUpper() : token.toLower(), archive}, true},
      {"token with a blank", {token + " ", archive}, true},
      {"empty token", {QString(), archive}, true},
      {"right token, no archive argument", {token}, false},
      {"right token, empty archive argument", {token, QString()}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A 20 s limit on each run.
    const RunResult run = RunTrasvex(c.arguments, root, 20000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.warningBoxes, c.warning ? QStringList{Warning} : QStringList{});
    EXPECT_TRUE(run.errorBoxes.isEmpty());
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_FALSE(QFile::exists(target + "/a.txt"));
  }
}

TEST_F(TrasvexProgram, ArchivePathForms) {
  // Blanks only: nothing there; the window closes at the first tick.
  RunResult run = Install("   ");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errorBoxes.isEmpty() && run.warningBoxes.isEmpty()) << run.standardError.toStdString();

  // A leading blank: the trimmed path is found and its folder is the target.
  QString archive = Archive({StoredEntry("lead.txt", "lead")});
  // The leading blank is trimmed away: the archive is installed and deleted, and no file named " "
  // appears in root.
  run = Install(" " + archive);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(ReadFile(target + "/lead.txt"), "lead");
  EXPECT_FALSE(QFile::exists(archive));
  EXPECT_FALSE(QFileInfo::exists(root + "/ "));

  // No folder part: the entries go to the current folder.
  archive = Archive({StoredEntry("here.txt", "here")}, "plain.zip");
  // A bare name resolves against the working folder, which here is target.
  run = Install("plain.zip", target);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(ReadFile(target + "/here.txt"), "here");
  EXPECT_FALSE(QFile::exists(archive));

  // A folder of that name is no archive: nothing happens.
  ASSERT_TRUE(QDir().mkpath(target + "/folder.zip"));
  // Only checks that the folder survives; no other outcome is asserted.
  run = Install(target + "/folder.zip");
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(QFileInfo(target + "/folder.zip").isDir());
}

// Input that is no archive and an archive with no entries are both deleted without any box.
TEST_F(TrasvexProgram, FilesWithoutEntriesAreDeletedSilently) {
  const struct {
    const char *what;
    QByteArray bytes;
  } cases[] = {
      {"no ZIP at all", "this is only text, not an archive\n"},
      {"empty archive", BuildZip({})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = target + "/update.zip";
    WriteFile(path, c.bytes);
    const RunResult run = Install(path);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.errorBoxes.isEmpty()) << run.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST_F(TrasvexProgram, ReadOnlyArchiveIsInstalledAndKept) {
  const QString archive = Archive({StoredEntry("a.txt", "a"), DeflatedEntry("b.txt", QByteArray(1000, 'b'))});
  // Makes the archive read-only; its entries are still installed, but the archive itself remains
  // afterwards.
  ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0444), 0);
  const RunResult run = Install(archive);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.errorBoxes.isEmpty()) << run.standardError.toStdString();
  EXPECT_EQ(ReadFile(target + "/a.txt"), "a");
  EXPECT_EQ(ReadFile(target + "/b.txt"), QByteArray(1000, 'b'));
  EXPECT_TRUE(QFile::exists(archive));
}

} // namespace
