// Writing entries of an open archive as files and folders.
#include "UlvoZip.h"
#include "ZipBuilder.h"
#include "zovzlib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A failure to open is reported with the path but does not stop the test. The caller then compares
// against an empty string.
std::string ReadAll(const QString &path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll().toStdString();
}

// True if any of the user, group or other write bits is set. The tests use it to see whether a
// read-only attribute reached the file.
bool Writable(const QString &path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0222) != 0;
}

// Each test gets a fresh temporary directory with an archive path and an "out/" target folder. The
// zip member outlives every Save call in the test.
class Extract : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    out = dir.path() + "/out/";
    ASSERT_TRUE(QDir().mkpath(out));
  }

  // Writes the archive and opens it.
  void Open(const ZipBuilder &builder) {
    const QString path = dir.path() + "/a.zip";
    ASSERT_TRUE(WriteBytes(path.toStdString(), builder.Build()));
    zip.OpenArchive(path);
    ASSERT_TRUE(zip.IsZipFile());
  }

  // EntryAt is taken from the live entry list, so Entry(i) is valid only while the archive opened
  // by Open stays open.
  TUlvoZipEntriesEntry &Entry(int i) { return *zip.Entries().EntryAt(i); }

  // Extracts entry i to out + its stored name.
  void Save(int i) { Entry(i).SaveToPath(QFile::encodeName(out) + Entry(i).CentralRecord.FileName); }

  // Runs one extraction and returns the exception's message, or "no exception" if it succeeded.
  // This lets tables of cases compare failures as strings.
  std::string Message(int i) {
    try {
      Save(i);
    } catch (const Exception &e) {
      return e.Message().toStdString();
    }
    return "no exception";
  }

  QTemporaryDir dir;
  QString out;
  TUlvoZip zip;
};

// Five entries cover stored, deflated, incompressible noise at level 9, and empty data with both
// methods. The test expects each to come back byte for byte.
TEST_F(Extract, StoredAndDeflatedEntriesComeOutWhole) {
  const std::string text(100000, 't');
  const std::string noise = Noise(150000, 1);
  ZipBuilder b;
  b.Add("stored.txt", "plain stored bytes");
  b.Add("deflated.txt", text, 8);
  b.Add("noise.bin", noise, 8).level = 9;
  b.Add("empty.txt", "");
  b.Add("emptydeflated.txt", "", 8);
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  for (int i = 0; i < 5; ++i)
    Save(i);
  EXPECT_EQ(ReadAll(out + "stored.txt"), "plain stored bytes");
  EXPECT_EQ(ReadAll(out + "deflated.txt"), text);
  EXPECT_EQ(ReadAll(out + "noise.bin"), noise);
  EXPECT_EQ(ReadAll(out + "empty.txt"), "");
  EXPECT_EQ(ReadAll(out + "emptydeflated.txt"), "");
}

TEST_F(Extract, InflateSourceHeaderFollowsTheLevelBits) {
  struct Case {
    uint16_t flags;
    unsigned char flg;
  };
  // Each case pairs the ZIP general-purpose flags with the second zlib header byte that
  // BuildInflateSource is expected to write. 0x0003 gives the same byte as 0x0002, so bit 0 has no
  // effect on it.
  const Case cases[] = {{0x0000, 0x9C}, {0x0002, 0xDA}, {0x0004, 0x5E}, {0x0006, 0x01}, {0x0003, 0xDA}};
  ZipBuilder b;
  for (const Case &c : cases)
    b.Add("e" + std::to_string(c.flags), "some text some text some text", 8).flags = c.flags;
  b.Add("stored", "stored data");
  b.Add("zero", "");
  Open(b);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TMemoryStream source;
    // For deflated entries the source is the two zlib header bytes followed by the raw deflate
    // data. No Adler-32 trailer is counted, so the length is 2 plus the raw size.
    const int64_t n = Entry(static_cast<int>(i)).BuildInflateSource(source);
    const std::string raw = RawDeflate("some text some text some text");
    ASSERT_EQ(n, static_cast<int64_t>(2 + raw.size()));
    ASSERT_EQ(source.Size(), n);
    EXPECT_EQ(source.Memory()[0], 0x78);
    EXPECT_EQ(source.Memory()[1], cases[i].flg);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(source.Memory()) + 2, raw.size()), raw);
  }
  TMemoryStream stored;
  // A stored entry's source is its data as is, with no header: 11 bytes for "stored data". An
  // empty entry gives 0.
  EXPECT_EQ(Entry(5).BuildInflateSource(stored), 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(stored.Memory()), 11), "stored data");
  TMemoryStream zero;
  EXPECT_EQ(Entry(6).BuildInflateSource(zero), 0);
}

TEST_F(Extract, MissingLocalHeaderGivesNoSourceAndAnEmptyFile) {
  ZipBuilder b;
  b.Add("first.txt", "first");
  ZipItem &moved = b.Add("moved.txt", std::string(5000, 'm'), 8);
  // Offset 3 lies inside the first local header, so no local signature is found there.
  moved.localOffset = 3; // inside the first header
  Open(b);
  TMemoryStream source;
  // With no local header the source is empty. Saving still creates the file, with zero bytes.
  EXPECT_EQ(Entry(1).BuildInflateSource(source), 0);
  zip.SetOverwriteAction(oaOverwriteAll);
  Save(1);
  EXPECT_TRUE(QFileInfo(out + "moved.txt").isFile());
  EXPECT_EQ(ReadAll(out + "moved.txt"), "");
}

// Encrypted entries (flag bit 0) and methods other than 0 and 8 are expected to fail with one
// message, after an empty file has already been made under the target name.
TEST_F(Extract, UnsupportedEntriesAreRefusedAfterTheFileIsMade) {
  ZipBuilder b;
  b.Add("secret.txt", "xxxx").flags = 0x0001;
  b.Add("secretdeflate.txt", "xxxx", 8).flags = 0x0001;
  b.Add("bzip2.bin", "xxxx", 12);
  b.Add("implode.bin", "xxxx", 6);
  b.Add("deflate64.bin", "xxxx", 9);
  b.Add("lzma.bin", "xxxx", 14);
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  for (int i = 0; i < zip.Entries().Count(); ++i) {
    const std::string name = zip.Entries().EntryAt(i)->CentralRecord.FileName.toStdString();
    SCOPED_TRACE(name);
    // The message ends with a space after the name, and the comparison includes it.
    EXPECT_EQ(Message(i), "Cannot process this file: " + name + " ");
    EXPECT_TRUE(QFileInfo(out + QString::fromStdString(name)).isFile());
    EXPECT_EQ(ReadAll(out + QString::fromStdString(name)), "");
  }
}

// The folder entries come before their files in the list. Saving them in order makes each file's
// folder exist by the time the file is written.
TEST_F(Extract, FoldersBeforeTheirFiles) {
  ZipBuilder b;
  b.Add("dir/", "").externalAttributes = 0x11; // read-only folder: not applied
  b.Add("dir/a.txt", "a");
  b.Add("dir/sub/", "").externalAttributes = 0x10;
  b.Add("dir/sub/b.txt", "b");
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  // The target folder's own parents are not there yet. Saving is expected to create them along
  // with the entry folders.
  out = dir.path() + "/new/deeper/"; // missing folders above the target folder
  for (int i = 0; i < 4; ++i)
    Save(i);
  EXPECT_TRUE(QFileInfo(out + "dir").isDir());
  // The folder's read-only attribute (0x11) is not applied, so files can still be written into it.
  EXPECT_TRUE(Writable(out + "dir"));
  EXPECT_EQ(ReadAll(out + "dir/a.txt"), "a");
  EXPECT_EQ(ReadAll(out + "dir/sub/b.txt"), "b");
}

TEST_F(Extract, FolderEntryMakesOneLevelInsideTheArchive) {
  ZipBuilder b;
  b.Add("x/y/", "").externalAttributes = 0x10;
  b.Add("x/y/c.txt", "c");
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  // Only the last level of a folder entry is created. "x/y/" cannot be made because "x" is
  // missing, and the next file in it then fails.
  Save(0); // "x" is listed nowhere, so "y" cannot be made
  EXPECT_FALSE(QFileInfo::exists(out + "x"));
  const std::string expected =
      "Cannot create file \"" + QFileInfo(out + "x/y/c.txt").absoluteFilePath().toStdString() + "\".";
  // Only the start of the message is compared. The failing path is the absolute form of out plus
  // the stored name.
  EXPECT_EQ(Message(1).substr(0, expected.size()), expected);
}

TEST_F(Extract, FileInMissingFolderCannotBeCreated) {
  ZipBuilder b;
  b.Add("nowhere/file.txt", "f");
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  const std::string message = Message(0);
  EXPECT_EQ(message.rfind("Cannot create file \"" + (out + "nowhere/file.txt").toStdString() + "\". ", 0), 0u)
      << message;
  EXPECT_FALSE(QFileInfo::exists(out + "nowhere"));
}

// ApplyAtributes is switched per case before each Save. A set read-only bit (0x01) is expected to
// remove write access whenever attributes are applied, even for an empty file. Hidden and system
// bits leave the file writable.
TEST_F(Extract, AttributesOfWrittenFiles) {
  struct Case {
    const char *name;
    uint32_t attributes;
    bool apply;
    bool readOnly;
  };
  const Case cases[] = {
      {"plain.txt", 0x20, true, false},   {"ro.txt", 0x21, true, true},
      {"ro0.txt", 0x01, true, true},      {"hidden.txt", 0x22, true, false},
      {"system.txt", 0x24, true, false},  {"ro-not-applied.txt", 0x21, false, false},
      {"ro-empty.txt", 0x21, true, true},
  };
  ZipBuilder b;
  for (const Case &c : cases)
    b.Add(c.name, std::string(c.name) == "ro-empty.txt" ? "" : "data").externalAttributes = c.attributes;
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].name);
    zip.SetApplyAtributes(cases[i].apply);
    Save(i);
    EXPECT_TRUE(QFileInfo(out + cases[i].name).isFile());
    EXPECT_EQ(Writable(out + cases[i].name), !cases[i].readOnly);
  }
}

// An existing file with mode 0444 is not replaced, even under oaOverwriteAll. The message starts
// with the path and the old bytes remain.
TEST_F(Extract, ReadOnlyFileInTheWayIsNotReplaced) {
  ZipBuilder b;
  b.Add("locked.txt", "new");
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  ASSERT_TRUE(WriteBytes((out + "locked.txt").toStdString(), "old"));
  ASSERT_EQ(::chmod(QFile::encodeName(out + "locked.txt").constData(), 0444), 0);
  const std::string message = Message(0);
  EXPECT_EQ(message.rfind("Cannot create file \"" + (out + "locked.txt").toStdString() + "\". ", 0), 0u)
      << message;
  EXPECT_EQ(ReadAll(out + "locked.txt"), "old");
}

// One row of the overwrite table. action is the setting before Save and answer is what the handler
// writes back. written and asked are the expected outcomes.
struct OverwriteCase {
  const char *what;
  TOverwriteAction action;
  bool handler;
  bool fileThere;
  TOverwriteAction answer; // the handler's answer
  bool written;
  bool asked;
};

TEST_F(Extract, OverwriteRule) {
  // The handler is asked only when the file exists and the setting is oaSkip or oaOverwrite.
  // Without a handler, oaSkip leaves even a missing file unwritten, while with a handler a missing
  // file is written without asking.
  const OverwriteCase cases[] = {
      {"skip, no handler, no file", oaSkip, false, false, oaSkip, false, false},
      {"skip, no handler, file", oaSkip, false, true, oaSkip, false, false},
      {"overwrite, no handler, file", oaOverwrite, false, true, oaSkip, true, false},
      {"overwrite, no handler, no file", oaOverwrite, false, false, oaSkip, true, false},
      {"skip all, handler, file", oaSkipAll, true, true, oaOverwrite, false, false},
      {"skip all, handler, no file", oaSkipAll, true, false, oaOverwrite, false, false},
      {"overwrite all, handler, file", oaOverwriteAll, true, true, oaSkip, true, false},
      {"skip, handler, no file: written unasked", oaSkip, true, false, oaSkip, true, false},
      {"skip, handler answers overwrite", oaSkip, true, true, oaOverwrite, true, true},
      {"overwrite, handler answers skip", oaOverwrite, true, true, oaSkip, false, true},
      {"overwrite, handler answers overwrite all", oaOverwrite, true, true, oaOverwriteAll, true, true},
      {"overwrite, handler answers skip all", oaOverwrite, true, true, oaSkipAll, false, true},
  };
  ZipBuilder b;
  b.Add("f.txt", "new");
  Open(b);
  for (const OverwriteCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a known state: the old file removed, recreated only when fileThere,
    // and the handler reset.
    QFile::remove(out + "f.txt");
    if (c.fileThere) {
      ASSERT_TRUE(WriteBytes((out + "f.txt").toStdString(), "old"));
    }
    int asked = 0;
    zip.OnOverwriteFile = nullptr;
    if (c.handler)
      zip.OnOverwriteFile = [&](QObject *sender, QByteArray &fileName, TOverwriteAction &action) {
        ++asked;
        EXPECT_EQ(sender, &zip);
        EXPECT_EQ(fileName, QFile::encodeName(out + "f.txt"));
        EXPECT_EQ(action, c.action);
        action = c.answer;
      };
    zip.SetOverwriteAction(c.action);
    Save(0);
    EXPECT_EQ(asked, c.asked ? 1 : 0);
    // Whatever the handler answers, the archive's OverwriteAction setting is left as it was.
    EXPECT_EQ(zip.OverwriteAction(), c.action);
    if (c.written) {
      EXPECT_EQ(ReadAll(out + "f.txt"), "new");
    } else if (c.fileThere) {
      EXPECT_EQ(ReadAll(out + "f.txt"), "old");
    } else {
      EXPECT_FALSE(QFileInfo::exists(out + "f.txt"));
    }
  }
}

TEST_F(Extract, HandlerAnswerHoldsForOneEntryOnly) {
  ZipBuilder b;
  b.Add("one.txt", "new1");
  b.Add("two.txt", "new2");
  Open(b);
  ASSERT_TRUE(WriteBytes((out + "one.txt").toStdString(), "old1"));
  ASSERT_TRUE(WriteBytes((out + "two.txt").toStdString(), "old2"));
  QStringList asked;
  zip.SetOverwriteAction(oaOverwrite);
  zip.OnOverwriteFile = [&](QObject *, QByteArray &fileName, TOverwriteAction &action) {
    asked << QFileInfo(QFile::decodeName(fileName)).fileName();
    // The first call answers oaSkipAll and later calls answer oaOverwrite. Both files are still
    // asked about, so the all-answer does not stick past its own entry.
    action = asked.size() == 1 ? oaSkipAll : oaOverwrite;
  };
  Save(0);
  Save(1);
  EXPECT_EQ(asked, QStringList({"one.txt", "two.txt"}));
  EXPECT_EQ(ReadAll(out + "one.txt"), "old1");
  EXPECT_EQ(ReadAll(out + "two.txt"), "new2");
}

TEST_F(Extract, HandlerMayChangeThePath) {
  ZipBuilder b;
  b.Add("f.txt", "new");
  Open(b);
  ASSERT_TRUE(WriteBytes((out + "f.txt").toStdString(), "old"));
  zip.SetOverwriteAction(oaOverwrite);
  // The handler gets the target path by reference. Replacing it sends the new data to that path
  // and leaves the existing file untouched.
  zip.OnOverwriteFile = [&](QObject *, QByteArray &fileName, TOverwriteAction &) {
    fileName = QFile::encodeName(out + "renamed.txt");
  };
  Save(0);
  EXPECT_EQ(ReadAll(out + "f.txt"), "old");
  EXPECT_EQ(ReadAll(out + "renamed.txt"), "new");
}

// The uncompressed size whose stored-block deflate source (zlib header
// included) has exactly the given length.
std::string ContentForSourceSize(size_t sourceSize) {
  // Starts from n equal to the target and shifts n by the difference each round. For example, if n
  // bytes give a source 12 bytes too long, the next try uses n - 12. This repeats until level-0
  // deflate plus the 2 header bytes hits the size exactly.
  size_t n = sourceSize;
  for (;;) {
    const std::string content = Noise(n, 5);
    const size_t got = RawDeflate(content, 0).size() + 2;
    if (got == sourceSize)
      return content;
    n = n + sourceSize - got;
  }
}

// Level 0 makes the inflate source size exactly predictable. The test expects one progress event
// for each started 65,536-byte block of that source.
TEST_F(Extract, ProgressEventsOnePerStartedBlockOfTheSource) {
  struct Case {
    size_t sourceSize;
    size_t events;
  };
  // The counts are the source size divided by 65,536, rounded up. 200,000 gives 3.05, so 4 events.
  // 65,536 gives 1, 65,537 gives 2 and 131,072 gives exactly 2.
  const Case cases[] = {{200000, 4}, {65536, 1}, {65537, 2}, {131072, 2}};
  ZipBuilder b;
  std::vector<std::string> contents;
  for (const Case &c : cases) {
    contents.push_back(ContentForSourceSize(c.sourceSize));
    b.Add("p" + std::to_string(c.sourceSize), contents.back(), 8).level = 0;
  }
  b.Add("stored", std::string(300000, 's'));
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  std::vector<std::pair<int32_t, int32_t>> events;
  zip.OnDecompressFile = [&](QObject *sender, int32_t current, int32_t total) {
    EXPECT_EQ(sender, &zip);
    events.emplace_back(current, total);
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].sourceSize);
    events.clear();
    TMemoryStream source;
    ASSERT_EQ(Entry(static_cast<int>(i)).BuildInflateSource(source),
              static_cast<int64_t>(cases[i].sourceSize));
    Save(static_cast<int>(i));
    const auto total = static_cast<int32_t>(contents[i].size());
    // Every event carries the entry's uncompressed size as its total. The current values start at
    // 0, rise strictly and stay below the total.
    ASSERT_EQ(events.size(), cases[i].events);
    EXPECT_EQ(events.front().first, 0);
    for (size_t k = 0; k < events.size(); ++k) {
      EXPECT_EQ(events[k].second, total);
      if (k > 0) {
        EXPECT_GT(events[k].first, events[k - 1].first);
      }
      EXPECT_LT(events[k].first, total);
    }
    EXPECT_EQ(zip.DecompressTotal(), total);
    EXPECT_EQ(ReadAll(out + QString::fromStdString("p" + std::to_string(cases[i].sourceSize))), contents[i]);
  }
  events.clear();
  // The stored entry is not inflated and is expected to raise no progress events.
  Save(static_cast<int>(std::size(cases)));
  EXPECT_TRUE(events.empty());
}

// Four faults: a stored entry claiming more bytes than it has, a deflated one claiming more than
// it inflates to, data that is not deflate at all, and a claim of 4,000,000,000 bytes.
TEST_F(Extract, ShortAndCorruptData) {
  ZipBuilder b;
  ZipItem &shortStored = b.Add("short.txt", "only ten b");
  shortStored.uncompressedSize = 100000;
  ZipItem &shortDeflated = b.Add("shortdeflated.txt", std::string(1000, 'd'), 8);
  shortDeflated.uncompressedSize = 2000; // inflates to fewer bytes than that
  ZipItem &corrupt = b.Add("corrupt.txt", std::string(1000, 'c'), 8);
  corrupt.data = std::string(50, '\xFF');
  ZipItem &bomb = b.Add("claim.txt", std::string(1000, 'b'), 8);
  bomb.uncompressedSize = 4000000000u; // more than deflate can make of the data
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  // The stored entry asks for 100,000 bytes where only 10 exist, which gives a read error after
  // the file is made.
  EXPECT_EQ(Message(0), "Stream read error");
  EXPECT_TRUE(QFileInfo(out + "short.txt").isFile());
  Save(1);
  // When the data inflates to less than the claimed size, the test expects an empty file rather
  // than a partial one.
  EXPECT_EQ(ReadAll(out + "shortdeflated.txt"), "");
  try {
    Save(2);
    ADD_FAILURE() << "no exception";
  } catch (const EZDecompressionError &e) {
    EXPECT_EQ(e.Message(), "data error");
    // -3 is zlib's Z_DATA_ERROR, passed through on the exception together with zlib's message.
    EXPECT_EQ(e.ErrorCode(), -3);
  }
  EXPECT_EQ(ReadAll(out + "corrupt.txt"), "");
  Save(3);
  EXPECT_TRUE(QFileInfo(out + "claim.txt").isFile());
  EXPECT_EQ(ReadAll(out + "claim.txt"), "");
}

TEST_F(Extract, CutArchiveStoredEntryIsReadError) {
  ZipBuilder b;
  b.Add("whole.txt", std::string(4000, 'w'));
  // Cut inside the data: no directory, so the scan finds the one entry.
  const std::string bytes = b.Build().substr(0, 30 + 9 + 100);
  const QString path = dir.path() + "/cut.zip";
  ASSERT_TRUE(WriteBytes(path.toStdString(), bytes));
  zip.OpenArchive(path);
  ASSERT_EQ(zip.Entries().Count(), 1);
  zip.SetOverwriteAction(oaOverwriteAll);
  // The cut leaves the 30-byte header, the 9-byte name and 100 of the 4,000 data bytes. Reading
  // the stored data runs out and gives a read error.
  EXPECT_EQ(Message(0), "Stream read error");
}

// The path's folder is the path less the stored name's levels; a link inside
// it that leads out is refused, one that stays inside is followed.
TEST_F(Extract, PathsStayBelowTheFolderTheStoredNameLeaves) {
  // "lnk" points outside the target folder and "in" points to "real" inside it. A file and a
  // folder entry go through each link.
  const QString outside = dir.path() + "/outside";
  ASSERT_TRUE(QDir().mkpath(outside));
  ASSERT_TRUE(QDir().mkpath(out + "real"));
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(out + "lnk").constData()), 0);
  ASSERT_EQ(::symlink("real", QFile::encodeName(out + "in").constData()), 0);
  ZipBuilder b;
  b.Add("lnk/evil.txt", "evil");
  b.Add("lnk/new/", "").externalAttributes = 0x10;
  b.Add("in/ok.txt", "ok");
  b.Add("in/sub/", "").externalAttributes = 0x10;
  Open(b);
  zip.SetOverwriteAction(oaOverwriteAll);
  const std::string leaves = "The path leads out of the target folder";
  for (int i : {0, 1}) {
    const std::string message = Message(i);
    EXPECT_NE(message.find(leaves), std::string::npos) << message;
  }
  Save(2);
  Save(3);
  // Neither refused entry left anything in the outside folder. The entries through "in" landed in
  // "real".
  EXPECT_TRUE(QDir(outside).isEmpty());
  EXPECT_EQ(ReadAll(out + "real/ok.txt"), "ok");
  EXPECT_TRUE(QFileInfo(out + "real/sub").isDir());
}

} // namespace
