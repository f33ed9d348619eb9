// The ZIP archive component: opening, the end record search, the central
// directory, the local headers, the scan, the comment and the name list.
#include "UlvoZip.h"
#include "ZipBuilder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The records are packed: their fields go to the checks as copies, never as references.
template <class T> T Copy(T v) { return v; }

// The whole archive is copied into memory and rewound. OpenArchiveStream takes ownership of the
// stream.
std::unique_ptr<TMemoryStream> MemoryOf(const std::string &bytes) {
  auto m = std::make_unique<TMemoryStream>();
  m->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  m->SetPosition(0);
  return m;
}

void OpenBytes(TUlvoZip &zip, const std::string &bytes) { zip.OpenArchiveStream(MemoryOf(bytes)); }

// The stored names are joined with commas in directory order, so a whole entry list compares as
// one string.
std::string Names(TUlvoZip &zip) {
  std::string s;
  for (int i = 0; i < zip.Entries().Count(); ++i)
    s += (i ? "," : "") + zip.Entries().EntryAt(i)->CentralRecord.FileName.toStdString();
  return s;
}

// An archive of one stored entry, padded to the given total size.
std::string SizedArchive(size_t total, size_t commentLength) {
  ZipBuilder b;
  b.comment = std::string(commentLength, 'c');
  // The fixed overhead is a 30-byte local header, the 5-byte name, a 46-byte central header, the
  // name again and the 22-byte end record. For total 900 and a 250-byte comment that leaves 542
  // content bytes, and the end record sits at 628.
  const size_t fixed = 30 + 5 + 46 + 5 + 22 + commentLength;
  b.Add("a.txt", std::string(total - fixed, 'x'));
  std::string bytes = b.Build();
  EXPECT_EQ(bytes.size(), total);
  return bytes;
}

TEST(UlvoZipDirectory, WhetherAFileIsTakenAsAnArchive) {
  ZipBuilder three;
  three.Add("one.txt", "1");
  three.Add("two.txt", std::string(500, '2'), 8);
  three.Add("sub/", "").externalAttributes = 0x10;
  ZipLayout threeLayout;
  const std::string threeBytes = three.Build(&threeLayout);

  ZipBuilder dateZero;
  dateZero.Add("a", "a");
  dateZero.Add("b", "b").centralDate = 0;

  ZipBuilder truncated;
  for (const char *n : {"f1", "f2", "f3", "f4", "f5"})
    truncated.Add(n, std::string(100, n[1]));
  ZipLayout truncatedLayout;
  std::string truncatedBytes = truncated.Build(&truncatedLayout);
  // The file is cut 50 bytes into the 100 data bytes of the fourth entry. That is its header (30),
  // its 2-byte name, then 50 bytes.
  truncatedBytes.resize(truncatedLayout.localOffsets[3] + 30 + 2 + 50);

  std::string twentyOne(21, 'z');
  // Every byte is "P", so each possible start of a signature matches its first byte but nothing
  // after it.
  std::string noSignature(100, 'P'); // every candidate a "P" with nothing after it

  ZipBuilder empty;
  // endRecordPos -1 skips the position checks. This covers cases where the end record was not
  // found and the entry list came from the scan, which also sets BadEntriesFound.
  const struct Case {
    const char *what;
    std::string bytes;
    bool isZip;
    std::string names;
    bool bad;
    int64_t endRecordPos; // -1: not looked at
  } cases[] = {
      {"21 bytes", twentyOne, false, "", false, -1},
      {"no signature", noSignature, false, "", false, -1},
      {"empty archive", empty.Build(), true, "", false, 0},
      {"three entries", threeBytes, true, "one.txt,two.txt,sub/", false, threeLayout.endRecordOffset},
      {"date word 0", dateZero.Build(), false, "", false, -1},
      {"cut in the fourth entry", truncatedBytes, true, "f1,f2,f3,f4", true, -1},
      {"300-byte comment in 900 bytes", SizedArchive(900, 300), true, "a.txt", true, -1},
      {"250-byte comment in 900 bytes", SizedArchive(900, 250), true, "a.txt", false, 900 - 250 - 22},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TUlvoZip zip;
    OpenBytes(zip, c.bytes);
    EXPECT_EQ(zip.IsZipFile(), c.isZip);
    // IsZipFile, Active and ArchiveStream are expected to agree. A rejected input leaves no stream
    // held.
    EXPECT_EQ(zip.Active(), c.isZip);
    EXPECT_EQ(zip.ArchiveStream() != nullptr, c.isZip);
    EXPECT_EQ(Names(zip), c.names);
    EXPECT_EQ(zip.BadEntriesFound(), c.bad);
    if (c.endRecordPos >= 0) {
      EXPECT_EQ(zip.EndRecordPos(), c.endRecordPos);
      // The comment always begins right after the 22-byte fixed part of the end record.
      EXPECT_EQ(zip.CommentPos(), c.endRecordPos + 22);
    }
  }
}

TEST(UlvoZipDirectory, EndRecordSearchWindows) {
  // The comment length decides which window finds the end record; a miss
  // leaves the directory to the scan, which marks BadEntriesFound.
  const struct Case {
    // Each case is a file size and comment length, and whether the end record search finds the
    // record. The three windows and their limits are read off these cases.
    size_t total, comment;
    bool found;
  } cases[] = {
      {600, 256, true},    {600, 257, false},    // window 1 only: file under 1,024 bytes
      {2000, 257, true},   {2000, 1280, true},   // window 2
      {2000, 1281, false}, {60000, 1281, false}, // window 3 needs 65,536 bytes
      {70000, 1281, true}, {70000, 65535, true}, // window 3
      {1023, 300, false},  {1024, 300, true},    // window 2 starts at 1,024 bytes
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " bytes, comment " << c.comment);
    TUlvoZip zip;
    OpenBytes(zip, SizedArchive(c.total, c.comment));
    ASSERT_TRUE(zip.IsZipFile());
    EXPECT_EQ(zip.BadEntriesFound(), !c.found);
    if (c.found) {
      EXPECT_EQ(zip.EndRecordPos(), int64_t(c.total - c.comment - 22));
      EXPECT_EQ(zip.Comment().join("").toStdString(), std::string(c.comment, 'c'));
    } else {
      EXPECT_TRUE(zip.Comment().isEmpty()); // the scan's end record has no comment
    }
  }
}

// A 100-byte stream with no signature makes the backward search run to its floor. No seek or read
// may go below offset 0.
TEST(UlvoZipDirectory, SearchStopsAtOffsetZero) {
  TUlvoZip zip;
  RecordingStream probe(std::string(100, 'x'));
  EXPECT_FALSE(zip.Entries().LocateEndRecord(probe));
  EXPECT_GE(probe.lowestTarget, 0);
  for (const auto &r : probe.reads)
    EXPECT_GE(r.position, 0);
  // The search went down to offset 0 itself.
  bool readAtZero = false;
  // The last candidate read must start at 0 and get at least a 4-byte signature, so the search
  // does not stop one step early.
  for (const auto &r : probe.reads)
    readAtZero = readAtZero || (r.position == 0 && r.got >= 4);
  EXPECT_TRUE(readAtZero);
}

TEST(UlvoZipDirectory, CentralRecordsDecoded) {
  ZipBuilder b;
  auto &plain = b.Add("plain.txt", "abc");
  plain.fileComment = "file comment";
  // The 9-byte extra field plus the 9-byte name and 12-byte comment give the expected record size
  // of 46 + 9 + 9 + 12 = 76.
  plain.centralExtra = std::string("\x55\x54\x05\x00\x01\x02\x03\x04\x05", 9);
  b.Add("deflated.txt", std::string(1000, 'd'), 8).flags = 2;
  b.Add("secret.bin", "s").flags = 1;
  b.Add("folder/", "").externalAttributes = 0x10;
  ZipLayout layout;
  TUlvoZip zip;
  OpenBytes(zip, b.Build(&layout));
  ASSERT_EQ(zip.Entries().Count(), 4);
  const TUlvoZipEntriesEntry *e0 = zip.Entries().EntryAt(0);
  EXPECT_EQ(e0->CentralRecord.FileComment, "file comment");
  EXPECT_EQ(e0->CentralRecord.ExtraField.size(), 9);
  EXPECT_EQ(Copy(e0->CentralRecord.Crc32), Crc32Of("abc"));
  EXPECT_EQ(e0->CentralRecordSize(), 46 + 9 + 9 + 12);
  EXPECT_EQ(Copy(e0->LocalRecord.LocalFileHeaderSignature), LocalFileHeaderSignature);
  EXPECT_EQ(e0->LocalRecord.FileName, "plain.txt");
  // Opening reads the local header but not its data, so CompressedData stays empty.
  EXPECT_TRUE(e0->LocalRecord.CompressedData.isEmpty()); // header only

  const QDateTime stamp(QDate(2021, 3, 15), QTime(12, 34, 56));
  // EntryDate is the day count from 30 December 1899 plus the time as a fraction of a day.
  // 12:34:56 adds 45,296 / 86,400 of a day.
  const double expected =
      QDate(1899, 12, 30).daysTo(stamp.date()) + stamp.time().msecsSinceStartOfDay() / 86400000.0;
  EXPECT_DOUBLE_EQ(e0->EntryDate, expected);

  const TUlvoZipEntriesEntry *e1 = zip.Entries().EntryAt(1);
  EXPECT_EQ(Copy(e1->CentralRecord.CompressionMethod), 8);
  EXPECT_EQ(Copy(e1->CentralRecord.UncompressedSize), 1000u);
  EXPECT_EQ(Copy(e1->CentralRecord.RelativeOffsetOfLocalHeader), layout.localOffsets[1]);
  EXPECT_EQ(e1->EntryCompression, ctMaximum);
  EXPECT_FALSE(e1->Encrypted);
  EXPECT_TRUE(zip.Entries().EntryAt(2)->Encrypted);
  EXPECT_FALSE(zip.Entries().EntryAt(2)->FolderEntry);
  EXPECT_TRUE(zip.Entries().EntryAt(3)->FolderEntry);

  // An index past the end raises EListError naming the index. A negative index raises the same
  // error.
  try {
    zip.Entries().EntryAt(4);
    ADD_FAILURE() << "index 4 accepted";
  } catch (const EListError &e) {
    EXPECT_TRUE(e.Message().contains("4"));
  }
  EXPECT_THROW(zip.Entries().EntryAt(-1), EListError);
}

// The kind follows flag bits 1 and 2 for methods 8 and 9. Bit 0 is ignored, since 7 and 6 give the
// same kind. Any other method is ctUnknown whatever its flags.
TEST(UlvoZipDirectory, CompressionKinds) {
  const struct {
    uint16_t method, flags;
    TZipCompressionType kind;
  } cases[] = {
      {8, 0, ctNormal},    {8, 2, ctMaximum}, {8, 4, ctFast},     {8, 6, ctSuperFast}, {9, 6, ctSuperFast},
      {9, 7, ctSuperFast}, {0, 6, ctUnknown}, {12, 6, ctUnknown}, {14, 0, ctUnknown},
  };
  ZipBuilder b;
  for (const auto &c : cases) {
    // Method 9 is set after Add, so its content is stored uncompressed while the header still says
    // 9.
    auto &item = b.Add("x", "data", c.method == 8 ? 8 : 0);
    item.method = c.method;
    item.flags = c.flags;
  }
  TUlvoZip zip;
  OpenBytes(zip, b.Build());
  ASSERT_EQ(zip.Entries().Count(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(zip.Entries().EntryAt(int(i))->EntryCompression, cases[i].kind);
  }
}

TEST(UlvoZipDirectory, DateStampValidity) {
  // These helpers pack the DOS fields without range checks, so out-of-range values such as month
  // 13 or hour 24 reach the reader as written. The seconds field is in 2-second units, so 29 means
  // 58 seconds and 30 means 60.
  auto date = [](int y, int m, int d) { return uint16_t(((y - 1980) << 9) | (m << 5) | d); };
  auto time = [](int h, int m, int s2) { return uint16_t((h << 11) | (m << 5) | s2); };
  const struct {
    const char *what;
    uint16_t date, time;
    bool valid;
  } cases[] = {
      {"ordinary", date(2021, 3, 15), time(12, 34, 28), true},
      {"date word 0", 0, time(0, 0, 0), false},
      {"month 13", date(2021, 13, 1), 0, false},
      {"day 0", date(2021, 1, 0), 0, false},
      {"31 April", date(2021, 4, 31), 0, false},
      {"29 February 2020", date(2020, 2, 29), 0, true},
      {"29 February 2021", date(2021, 2, 29), 0, false},
      {"29 February 2100", date(2100, 2, 29), 0, false},
      {"last second", date(2107, 12, 31), time(23, 59, 29), true},
      {"hour 24", date(2021, 1, 1), time(24, 0, 0), false},
      {"minute 60", date(2021, 1, 1), time(0, 60, 0), false},
      {"seconds 60", date(2021, 1, 1), time(0, 0, 30), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (bool scanned : {false, true}) {
      ZipBuilder b;
      b.Add("first", "1");
      auto &item = b.Add("second", "2");
      item.date = c.date;
      item.time = c.time;
      // Each date is checked twice: once through the central directory, and once through the scan
      // with neither directory nor end record written.
      b.writeCentral = b.writeEndRecord = !scanned;
      TUlvoZip zip;
      OpenBytes(zip, b.Build());
      // The central directory fails whole; the scan keeps what it read before.
      EXPECT_EQ(zip.Entries().Count(), c.valid ? 2 : scanned ? 1 : 0) << (scanned ? "scan" : "central");
      EXPECT_EQ(zip.IsZipFile(), c.valid || scanned);
    }
  }
}

// The callback is expected to run twice per entry, with the same current index and total in each
// pass.
TEST(UlvoZipDirectory, OnZipOpenFiresTwicePerEntry) {
  ZipBuilder b;
  for (int i = 0; i < 3; ++i)
    b.Add("e" + std::to_string(i), "x");
  TUlvoZip zip;
  std::vector<std::pair<int, int>> calls;
  zip.OnZipOpen = [&](QObject *sender, int32_t current, int32_t total) {
    EXPECT_EQ(sender, &zip);
    calls.emplace_back(current, total);
  };
  OpenBytes(zip, b.Build());
  const std::vector<std::pair<int, int>> expected = {{0, 3}, {1, 3}, {2, 3}, {0, 3}, {1, 3}, {2, 3}};
  EXPECT_EQ(calls, expected);
}

TEST(UlvoZipDirectory, LocalHeaders) {
  // Bit 3: the local sizes are zero and the data is taken from right after
  // the local extra field with the central directory's compressed size.
  ZipBuilder b;
  auto &bit3 = b.Add("d.txt", std::string(3000, 'q'), 8);
  bit3.flags = 8;
  bit3.localCompressedSize = 0;
  bit3.localUncompressedSize = 0;
  bit3.crc = 0;
  bit3.localExtra = "EXTRA";
  // Offset 3 lands inside the first header. 0x80000010 is negative once taken as a signed 32-bit
  // offset. In both cases the test expects the local record left zeroed and BadEntriesFound set.
  b.Add("moved.txt", "m").localOffset = 3; // no local header there
  b.Add("negative.txt", "n").localOffset = 0x80000010u;
  ZipLayout layout;
  const std::string bytes = b.Build(&layout);
  TUlvoZip zip;
  OpenBytes(zip, bytes);
  ASSERT_EQ(zip.Entries().Count(), 3);
  EXPECT_TRUE(zip.BadEntriesFound());
  TUlvoZipEntries &entries = zip.Entries();
  const TUlvoZipEntriesEntry *e0 = entries.EntryAt(0);
  EXPECT_EQ(e0->LocalRecord.ExtraField, "EXTRA");
  EXPECT_EQ(Copy(e0->LocalRecord.CompressedSize), 0u);
  for (int i : {1, 2}) {
    const TLocalFile &r = entries.EntryAt(i)->LocalRecord;
    EXPECT_EQ(Copy(r.LocalFileHeaderSignature), 0u);
    EXPECT_EQ(Copy(r.FilenameLength), 0);
    EXPECT_TRUE(r.FileName.isEmpty());
  }

  TLocalFile record;
  // With bit 3 set, the data is read from right after the local extra field, using the central
  // compressed size passed in, not the zero in the local header.
  ASSERT_TRUE(
      entries.ReadLocalHeader(*zip.ArchiveStream(), 0, record, false, e0->CentralRecord.CompressedSize));
  EXPECT_EQ(record.CompressedData.toStdString(), RawDeflate(std::string(3000, 'q')));
  // A stated size past the end of the file gives the bytes that are there.
  ASSERT_TRUE(entries.ReadLocalHeader(*zip.ArchiveStream(), 0, record, false, 0xFFFFFFFFu));
  // The request for 0xFFFFFFFF bytes is cut to what follows the 30-byte header, the 5-byte name
  // "d.txt" and the 5-byte extra field, up to the end of the file.
  EXPECT_EQ(record.CompressedData.size(), int64_t(bytes.size()) - (30 + 5 + 5));
  // A header that would start 2 bytes before the end cannot be read. The call returns false and
  // the record's signature reads 0.
  EXPECT_FALSE(entries.ReadLocalHeader(*zip.ArchiveStream(), int32_t(bytes.size()) - 2, record, false, 10));
  EXPECT_EQ(Copy(record.LocalFileHeaderSignature), 0u);
}

TEST(UlvoZipDirectory, ScanBuildsCentralHeadersAndEndRecord) {
  ZipBuilder b;
  b.Add("dir/", "");
  auto &file = b.Add("dir/f.txt", std::string(700, 'f'), 8);
  file.flags = 4;
  file.localExtra = "xy";
  b.writeCentral = false;
  b.writeEndRecord = false;
  // The input has no prefix, so the first local header sits at offset 0.
  b.prefix = ""; // the scan starts at 0
  ZipLayout layout;
  // The trailing "tail" bytes hold no local signature, so the scan finds nothing more after the
  // second entry.
  const std::string bytes = b.Build(&layout) + "tail";
  TUlvoZip zip;
  OpenBytes(zip, bytes);
  ASSERT_TRUE(zip.IsZipFile());
  ASSERT_EQ(zip.Entries().Count(), 2);
  EXPECT_TRUE(zip.BadEntriesFound());

  const TUlvoZipEntriesEntry *folder = zip.Entries().EntryAt(0);
  EXPECT_TRUE(folder->FolderEntry);
  EXPECT_EQ(Copy(folder->CentralRecord.ExternalFileAttributes), 0x10u);
  const TUlvoZipEntriesEntry *f = zip.Entries().EntryAt(1);
  const TCentralDirectoryFile &c = f->CentralRecord;
  EXPECT_FALSE(f->FolderEntry);
  EXPECT_EQ(Copy(c.CentralFileHeaderSignature), CentralFileHeaderSignature);
  EXPECT_EQ(Copy(c.VersionMadeBy), 20);
  EXPECT_EQ(Copy(c.VersionNeededToExtract), 20);
  EXPECT_EQ(Copy(c.GeneralPurposeBitFlag), 4);
  EXPECT_EQ(Copy(c.CompressionMethod), 8);
  EXPECT_EQ(Copy(c.LastModFileDate), DefaultDosDate);
  EXPECT_EQ(Copy(c.LastModFileTime), DefaultDosTime);
  EXPECT_EQ(Copy(c.Crc32), Crc32Of(std::string(700, 'f')));
  EXPECT_EQ(Copy(c.CompressedSize), RawDeflate(std::string(700, 'f')).size());
  EXPECT_EQ(Copy(c.UncompressedSize), 700u);
  EXPECT_EQ(Copy(c.ExtraFieldLength), 2);
  EXPECT_EQ(c.ExtraField, "xy");
  EXPECT_EQ(Copy(c.FileCommentLength), 0);
  EXPECT_EQ(Copy(c.ExternalFileAttributes), 0x20u);
  EXPECT_EQ(Copy(c.RelativeOffsetOfLocalHeader), layout.localOffsets[1]);
  EXPECT_EQ(f->EntryCompression, ctFast);
  EXPECT_EQ(Copy(f->LocalRecord.LocalFileHeaderSignature), 0u); // not read by the scan

  const TEndOfCentralDir &end = zip.EndRecord();
  EXPECT_EQ(Copy(end.EndOfCentralDirSignature), EndOfCentralDirSignature);
  EXPECT_EQ(Copy(end.TotalNumberOfEntriesInTheCentralDirOnThisDisk), 2);
  // The rebuilt directory is two 46-byte headers with names of 4 and 9 bytes, plus the 2-byte
  // extra field taken over from the local header: 107 bytes.
  EXPECT_EQ(Copy(end.SizeOfTheCentralDirectory), uint32_t(46 + 4 + 46 + 9 + 2));
  // Four bytes past the place where no header was found.
  EXPECT_EQ(Copy(end.OffsetOfStartOfCentralDirectory), layout.centralOffset + 4);
  EXPECT_EQ(Copy(end.ZipfileCommentLength), 0);
}

TEST(UlvoZipDirectory, ScanOfATruncatedArchiveEndsAtTheEndOfTheFile) {
  ZipBuilder b;
  b.Add("a", std::string(100, 'a'));
  b.Add("b", std::string(100, 'b'));
  ZipLayout layout;
  std::string bytes = b.Build(&layout);
  // The cut keeps 40 bytes of the second entry: its 30-byte header, the 1-byte name and 9 of its
  // 100 data bytes.
  bytes.resize(layout.localOffsets[1] + 40);
  TUlvoZip zip;
  OpenBytes(zip, bytes);
  EXPECT_EQ(Names(zip), "a,b");
  // When the scan runs off the end of the file, the built end record puts the directory at the
  // file size.
  EXPECT_EQ(Copy(zip.EndRecord().OffsetOfStartOfCentralDirectory), bytes.size());
}

// The bound of twice the file size rules out each of the 300 entries holding its own copy of the
// 120,000 bytes of name and extra field in the shared header.
TEST(UlvoZipDirectory, HostileNumbersStayInsideTheFile) {
  // Many central records that all point at one local header with long names.
  ZipBuilder shared;
  auto &big = shared.Add(std::string(60000, 'n'), "");
  big.localExtra = std::string(60000, 'e');
  for (int i = 1; i < 300; ++i) {
    auto &copy = shared.Add("c", "");
    copy.writeLocal = false;
    copy.localOffset = 0;
  }
  const std::string sharedBytes = shared.Build();

  // No items with a claimed count of 65,535 are expected to give no archive at all, rather than a
  // long list of empty entries.
  ZipBuilder countOnly; // an end record that claims 65,535 entries
  countOnly.entryCount = 65535;
  ZipBuilder offsetPast;
  offsetPast.Add("a", "a");
  offsetPast.centralOffset = 0xFFFFFFF0u;
  // The first local header claims 0xFFFFFFFF compressed bytes. The scan is expected to keep that
  // one entry and not find the second.
  ZipBuilder hugeSize; // scan: a compressed size far past the end
  hugeSize.Add("a", "abc").localCompressedSize = 0xFFFFFFFFu;
  hugeSize.Add("b", "b");
  hugeSize.writeCentral = hugeSize.writeEndRecord = false;

  const struct {
    const char *what;
    std::string bytes;
    bool isZip;
    int count;
  } cases[] = {
      {"shared local header", sharedBytes, true, 300},
      {"65,535 entries claimed", countOnly.Build(), false, 0},
      {"directory offset past the end", offsetPast.Build(), false, 0},
      {"scan with a size past the end", hugeSize.Build(), true, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TUlvoZip zip;
    OpenBytes(zip, c.bytes);
    EXPECT_EQ(zip.IsZipFile(), c.isZip);
    EXPECT_EQ(zip.Entries().Count(), c.count);
    int64_t kept = 0;
    for (int i = 0; i < zip.Entries().Count(); ++i) {
      const TUlvoZipEntriesEntry *e = zip.Entries().EntryAt(i);
      kept += e->LocalRecord.FileName.size() + e->LocalRecord.ExtraField.size() +
              e->CentralRecord.FileName.size();
    }
    EXPECT_LE(kept, 2 * int64_t(c.bytes.size()));
  }
}

// The stated length of 60000 runs past the file. The comment read is the 5 bytes that are actually
// there.
TEST(UlvoZipDirectory, CommentLengthPastTheEnd) {
  ZipBuilder b;
  b.Add("a", "a");
  b.comment = "short";
  b.commentLength = 60000;
  TUlvoZip zip;
  OpenBytes(zip, b.Build());
  ASSERT_TRUE(zip.IsZipFile());
  EXPECT_EQ(zip.Comment(), QStringList{"short"});
}

// A drive prefix and the slash after it are dropped, and each "/" becomes "\". "//" gives one
// backslash but "///" gives two. "d:" is kept in the listed name when no slash follows.
TEST(UlvoZipDirectory, FileNamesAreNormalised) {
  const struct {
    const char *stored, *listed;
  } cases[] = {
      {"C:/tmp//a/b.txt", "tmp\\a\\b.txt"}, {"plain.txt", "plain.txt"}, {"dir/sub/", "dir\\sub\\"},
      {"x:\\y\\z.txt", "y\\z.txt"},         {"a///b", "a\\\\b"},        {"d:name", "d:name"},
  };
  ZipBuilder b;
  for (const auto &c : cases)
    b.Add(c.stored, "");
  TUlvoZip zip;
  OpenBytes(zip, b.Build());
  const QStringList &names = zip.FileNames();
  ASSERT_EQ(names.size(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(names[int(i)].toStdString(), cases[i].listed) << cases[i].stored;
  EXPECT_EQ(NormalizedEntryFolder("C:/tmp//a/b.txt"), "tmp\\a\\");
  EXPECT_EQ(NormalizedEntryName("C:/tmp//a/b.txt"), "b.txt");
  EXPECT_EQ(NormalizedEntryFolder("d:name"), "d:");
  EXPECT_EQ(NormalizedEntryName("d:name"), "name");
  // FileNames returns the same list object on each call. Closing the archive empties it.
  EXPECT_EQ(&zip.FileNames(), &names);
  zip.CloseArchive();
  EXPECT_TRUE(zip.FileNames().isEmpty());
}

TEST(UlvoZipComponent, Defaults) {
  TUlvoZip zip;
  EXPECT_EQ(zip.FileName(), "");
  EXPECT_FALSE(zip.IsZipFile());
  EXPECT_EQ(zip.SaveMethod(), FastSave);
  EXPECT_TRUE(zip.StoreRelativePath());
  EXPECT_TRUE(zip.StoreFolders());
  EXPECT_EQ(zip.CompressionType(), ctMaximum);
  EXPECT_FALSE(zip.UseTempFiles());
  EXPECT_EQ(zip.OverwriteAction(), oaSkip);
  EXPECT_EQ(zip.ComponentVersion(), "2.0");
  EXPECT_FALSE(zip.ReadOnly());
  EXPECT_TRUE(zip.ApplyAtributes());
  EXPECT_FALSE(zip.Active());
  EXPECT_EQ(zip.Entries().Count(), 0);
  EXPECT_EQ(zip.DecompressTotal(), 0);
  EXPECT_FALSE(zip.BadEntriesFound());
  // Setting ctUnknown is stored as ctNormal. Setting the version or IsZipFile is ignored.
  zip.SetCompressionType(ctUnknown);
  EXPECT_EQ(zip.CompressionType(), ctNormal);
  zip.SetComponentVersion("9.9");
  zip.SetIsZipFile(true);
  EXPECT_EQ(zip.ComponentVersion(), "2.0");
  EXPECT_FALSE(zip.IsZipFile());
}

class UlvoZipFile : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString Write(const char *name, const std::string &bytes) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(WriteBytes(path.toStdString(), bytes));
    return path;
  }
  static std::string Read(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  }
  // Two entries, one stored and one deflated, with an optional archive comment. Several tests use
  // the comment to place the end record.
  static std::string TwoEntries(const std::string &comment = "") {
    ZipBuilder b;
    b.Add("a.txt", "alpha");
    b.Add("b.txt", std::string(2000, 'b'), 8);
    b.comment = comment;
    return b.Build();
  }
};

TEST_F(UlvoZipFile, OpenAndCloseSignalChanges) {
  const QString zipPath = Write("good.zip", TwoEntries());
  const QString junkPath = Write("junk.zip", std::string(5000, 'j'));
  TUlvoZip zip;
  std::vector<int> changes;
  zip.OnZipChange = [&](QObject *sender, int type) {
    EXPECT_EQ(sender, &zip);
    changes.push_back(type);
  };

  zip.OpenArchive(zipPath);
  // Opening reports change type 0 and then 1. Opening a second file first reports the close of the
  // first as another 0, and the junk file still gets its 1.
  EXPECT_EQ(changes, (std::vector<int>{0, 1}));
  EXPECT_TRUE(zip.IsZipFile());
  EXPECT_FALSE(zip.ReadOnly());
  EXPECT_EQ(zip.FileName(), zipPath);
  EXPECT_EQ(Names(zip), "a.txt,b.txt");

  changes.clear();
  zip.OpenArchive(junkPath);
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 1}));
  EXPECT_FALSE(zip.IsZipFile());
  EXPECT_EQ(zip.ArchiveStream(), nullptr);
  EXPECT_EQ(zip.Entries().Count(), 0);
  EXPECT_EQ(zip.FileName(), junkPath);

  changes.clear();
  zip.CloseArchive();
  EXPECT_EQ(changes, (std::vector<int>{0}));

  changes.clear();
  const QString missing = dir.filePath("missing.zip");
  try {
    zip.OpenArchive(missing);
    ADD_FAILURE() << "opened a missing file";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "File \"" + missing + "\" not found!");
  }
  // When the file is missing, only the close is reported and the stored FileName stays at the last
  // file opened.
  EXPECT_EQ(changes, (std::vector<int>{0}));
  EXPECT_EQ(zip.FileName(), junkPath); // kept when opening raises
}

TEST_F(UlvoZipFile, AFolderIsFoundButCannotBeOpened) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.zip"));
  TUlvoZip zip;
  try {
    zip.OpenArchive(dir.filePath("folder.zip"));
    ADD_FAILURE() << "opened a folder";
  } catch (const EInOutError &e) {
    EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + dir.filePath("folder.zip") + "\". "))
        << e.Message().toStdString();
  }
  EXPECT_FALSE(zip.IsZipFile());
}

TEST_F(UlvoZipFile, ReadOnlyFileOpensForReading) {
  const std::string bytes = TwoEntries("old");
  const QString path = Write("ro.zip", bytes);
  ASSERT_EQ(::chmod(path.toUtf8().constData(), 0444), 0);
  TUlvoZip zip;
  zip.OpenArchive(path);
  EXPECT_TRUE(zip.IsZipFile());
  EXPECT_TRUE(zip.ReadOnly());
  // A read-only archive opens for reading. The comment write raises EInOutError and the comment
  // read before stays, as do the file's bytes.
  EXPECT_THROW(zip.SetComment(QStringList{"new"}), EInOutError);
  EXPECT_EQ(zip.Comment(), QStringList{"old"});
  zip.CloseArchive();
  EXPECT_FALSE(zip.ReadOnly());
  EXPECT_EQ(Read(path), bytes);
}

TEST_F(UlvoZipFile, ActiveOpensAndClosesFileName) {
  const QString path = Write("active.zip", TwoEntries());
  TUlvoZip zip;
  zip.SetActive(true); // no FileName: nothing
  EXPECT_FALSE(zip.Active());
  zip.SetFileName(path);
  EXPECT_FALSE(zip.Active()); // storing the name opens nothing
  zip.SetActive(true);
  EXPECT_TRUE(zip.Active());
  EXPECT_EQ(zip.Entries().Count(), 2);
  zip.SetActive(false);
  EXPECT_FALSE(zip.Active());
  EXPECT_EQ(zip.Entries().Count(), 0);
}

TEST_F(UlvoZipFile, CommentWrittenAndReadBack) {
  const std::string original = TwoEntries("first line\r\nsecond line");
  const QString path = Write("c.zip", original);
  // The comment "first line\r\nsecond line" is 23 bytes, so the end record starts 22 + 23 bytes
  // before the end of the file.
  const size_t endRecord = original.size() - 23 - 22;
  {
    TUlvoZip zip;
    zip.OpenArchive(path);
    EXPECT_EQ(zip.Comment(), (QStringList{"first line", "second line"}));
    EXPECT_EQ(&zip.Comment(), &zip.Comment());
    zip.SetComment(QStringList{"uno", "dos"});
    // Each line is written followed by "\r\n": "uno" and "dos" become 10 bytes.
    EXPECT_EQ(Copy(zip.EndRecord().ZipfileCommentLength), 10);
  }
  std::string now = Read(path);
  // A shorter comment does not shrink the file. The old comment's tail stays behind the new one,
  // past its stated length.
  ASSERT_EQ(now.size(), original.size()); // not shortened
  EXPECT_EQ(now.substr(endRecord + 22, 10), "uno\r\ndos\r\n");
  // Only the comment-length field, the last 2 of the end record's 22 bytes, changed before the
  // comment.
  EXPECT_EQ(now.substr(0, endRecord + 20), original.substr(0, endRecord + 20));
  {
    TUlvoZip zip;
    zip.OpenArchive(path);
    // The old comment's tail lies behind the new one, past its length.
    EXPECT_EQ(zip.Comment(), (QStringList{"uno", "dos"}));
    EXPECT_EQ(Names(zip), "a.txt,b.txt");
    zip.SetComment(QStringList{});
  }
  // An empty comment cuts the file right after the 22-byte end record.
  EXPECT_EQ(Read(path).size(), endRecord + 22); // cut after the end record
  TUlvoZip zip;
  zip.OpenArchive(path);
  EXPECT_TRUE(zip.Comment().isEmpty());
  EXPECT_EQ(Names(zip), "a.txt,b.txt");
}

// "\r", "\n" and "\r\n" each end a line. A break at the very end adds no empty last line, and
// "\n\r" counts as two breaks.
TEST_F(UlvoZipFile, CommentLineBreaks) {
  const struct {
    const char *stored;
    QStringList lines;
  } cases[] = {
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    TUlvoZip zip;
    OpenBytes(zip, TwoEntries(c.stored));
    EXPECT_EQ(zip.Comment(), c.lines);
  }
}

TEST_F(UlvoZipFile, CommentWritesThatWouldCorruptAreRefused) {
  ZipBuilder scanned;
  scanned.Add("a", "a");
  scanned.writeCentral = scanned.writeEndRecord = false;
  const std::string scannedBytes = scanned.Build();
  const QString scannedPath = Write("scanned.zip", scannedBytes);
  const std::string sound = TwoEntries();
  const QString soundPath = Write("sound.zip", sound);
  const struct {
    const char *what;
    QString path;
    QStringList comment;
    std::string bytes;
  } cases[] = {
      {"no end record in the file", scannedPath, {"x"}, scannedBytes},
      {"longer than 65,535 bytes", soundPath, {QString(65534, 'x')}, sound},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TUlvoZip zip;
    zip.OpenArchive(c.path);
    ASSERT_TRUE(zip.IsZipFile());
    EXPECT_THROW(zip.SetComment(c.comment), Exception);
    zip.CloseArchive();
    // A refused write leaves the file exactly as it was.
    EXPECT_EQ(Read(c.path), c.bytes);
  }
  // Without an open archive the list is only cleared.
  TUlvoZip closed;
  closed.SetComment(QStringList{"x"});
  EXPECT_TRUE(closed.Comment().isEmpty());
}

} // namespace
