// The platform streams that the archive reader stands on.
#include "Exceptions.h"
#include "Streams.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Trace: six bytes written leave position and size at 6, so Seek(-2, soFromEnd) lands on 4. A Read
// asking for 8 then returns only the 2 bytes left, "ef", and a second Read at the end returns 0
// rather than raising.
TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  EXPECT_EQ(m.Position(), 6);
  EXPECT_EQ(m.Size(), 6);
  EXPECT_EQ(m.Seek(-2, soFromEnd), 4);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(m.Read(buf, 8), 0);
  // A seek before the start is refused and leaves the position.
  EXPECT_EQ(m.Seek(-7, soFromEnd), -1);
  EXPECT_EQ(m.Position(), 6);
  // Writing past the end fills the gap with zeros.
  m.SetPosition(8);
  m.WriteBuffer("z", 1);
  // Writing one byte at position 8 gives size 8 + 1 = 9. Bytes 6 and 7 are the gap, so index 6
  // must be zero and index 8 holds 'z'.
  ASSERT_EQ(m.Size(), 9);
  EXPECT_EQ(m.Memory()[6], 0);
  EXPECT_EQ(m.Memory()[8], 'z');
  // Shrinking to 3 pulls the position back from 9 to the new end, and the first three bytes are
  // kept.
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(m.Memory()), 3), "abc");
}

// Unlike Read, ReadBuffer does not return a short count. Asking for 3 bytes at position 1, where
// only 2 remain, raises EInOutError with this fixed message.
TEST(MemoryStream, ShortReadBufferRaises) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(1);
  char buf[4];
  try {
    m.ReadBuffer(buf, 3);
    FAIL() << "no exception";
  } catch (const EInOutError &e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  m.SetPosition(0);
  m.ReadBuffer(buf, 0); // nothing asked, nothing raised
}

// The lone 'e' in the last source byte checks that the copy stops exactly at the end. Copying
// 149990 bytes from position 10 puts source byte 149999 at destination index 149989.
TEST(StreamCopy, CopiesExactlyCountAndRaisesWhenShort) {
  TMemoryStream src, dst;
  std::string data(150000, 'q');
  data[149999] = 'e';
  src.WriteBuffer(data.data(), data.size());
  src.SetPosition(10);
  EXPECT_EQ(dst.CopyFrom(src, 149990), 149990);
  EXPECT_EQ(dst.Size(), 149990);
  EXPECT_EQ(dst.Memory()[149989], 'e');
  src.SetPosition(0);
  // A count of zero copies nothing, returns 0 and leaves the source position where it was.
  EXPECT_EQ(dst.CopyFrom(src, 0), 0);
  EXPECT_EQ(src.Position(), 0);
  // From position 149000 only 1000 bytes remain, fewer than the 2000 asked for, so the copy raises
  // instead of copying less.
  src.SetPosition(149000);
  EXPECT_THROW(dst.CopyFrom(src, 2000), EInOutError);
}

// Each test gets its own temporary folder, which is removed together with the fixture; Path joins
// a UTF-8 name onto that folder.
class FileStreamTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString Path(const char *name) { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(FileStreamTest, CreateWriteReopenRead) {
  // A non-ASCII name checks that the path reaches the file system intact.
  const QString path = Path("ñandú.bin");
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("hello world", 11);
    EXPECT_EQ(f.Size(), 11);
    // SetSize truncates the file on disk, so after the inner block closes the writer, the reopened
    // file holds only "hello".
    f.SetSize(5);
    EXPECT_EQ(f.Size(), 5);
  }
  TFileStream r(path, fmOpenRead | fmShareDenyNone);
  EXPECT_EQ(r.Size(), 5);
  char buf[16] = {};
  EXPECT_EQ(r.Read(buf, 16), 5);
  EXPECT_EQ(std::string(buf, 5), "hello");
  EXPECT_EQ(r.Seek(1, soFromBeginning), 1);
  EXPECT_EQ(r.Read(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "el");
  // Writing to a stream opened for reading moves nothing.
  EXPECT_THROW(r.WriteBuffer("x", 1), EInOutError);
}

// Every case names something that cannot be opened in the given mode: a missing file, a folder
// opened for reading or for writing, and a file created in a folder that does not exist. Each
// message must start with the case's prefix and contain the full path.
TEST_F(FileStreamTest, OpenFailuresNameTheFile) {
  struct Case {
    const char *name;
    uint32_t mode;
    const char *start;
  };
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const Case cases[] = {
      {"missing.zip", fmOpenRead, "Cannot open file \""},
      {"sub", fmOpenRead, "Cannot open file \""},
      {"sub", fmOpenReadWrite, "Cannot open file \""},
      {"nodir/new.txt", fmCreate, "Cannot create file \""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    try {
      TFileStream f(Path(c.name), c.mode);
      ADD_FAILURE() << "opened";
    } catch (const EInOutError &e) {
      EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.start))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(Path(c.name))) << e.Message().toStdString();
    }
  }
}

} // namespace
