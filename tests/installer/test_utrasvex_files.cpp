// Read-only state and deletion of files as the installer sees them.
#include "FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary directory, and QTemporaryDir removes it with everything made in
// it when the fixture is destroyed.
class FileUtils : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Writes the four bytes "data" first and sets the mode only after closing, so modes without an
  // owner write bit, such as 0444 or 0000, still get content; returns the full path.
  QString Make(const QString &name, mode_t mode) {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    return path;
  }

  // Keeps the permission and special bits (mask 07777) and returns 07777 when stat fails, a value
  // no test expects, so a vanished file fails the comparison.
  static mode_t Mode(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
  }

  QTemporaryDir dir;
};

TEST_F(FileUtils, ReadOnlyMeansNoWriteBitAtAll) {
  struct Case {
    mode_t mode;
    bool readOnly;
  };
  // Any write bit, for owner, group or others, makes a file writable: 0464 and 0446 are writable
  // through group or others alone, while 0000 and 0555 are read-only.
  const Case cases[] = {{0644, false}, {0444, true},  {0400, true},  {0200, false},
                        {0000, true},  {0464, false}, {0446, false}, {0555, true}};
  for (const Case &c : cases) {
    const QString path = Make(QString::number(c.mode, 8), c.mode);
    EXPECT_EQ(FileIsReadOnly(QFile::encodeName(path)), c.readOnly) << std::oct << c.mode;
  }
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/folder"));
  ::chmod(QFile::encodeName(dir.path() + "/folder").constData(), 0555);
  // A folder with no write bits, a missing path and an empty path all answer false.
  EXPECT_FALSE(FileIsReadOnly(QFile::encodeName(dir.path() + "/folder")));
  EXPECT_FALSE(FileIsReadOnly(QFile::encodeName(dir.path() + "/missing")));
  EXPECT_FALSE(FileIsReadOnly(QFile::encodeName(QString())));
}

TEST_F(FileUtils, DeleteRefusesReadOnlyFilesAndFolders) {
  const QString writable = Make("writable", 0644);
  const QString readOnly = Make("readonly", 0444);
  const QString link = dir.path() + "/link";
  // The link points at the read-only file, so the last checks show that deleting the link does not
  // depend on its target's state.
  ASSERT_EQ(::symlink(QFile::encodeName(readOnly).constData(), QFile::encodeName(link).constData()), 0);
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/folder"));

  EXPECT_TRUE(DeleteFile(QFile::encodeName(writable)));
  EXPECT_FALSE(QFile::exists(writable));
  EXPECT_FALSE(DeleteFile(QFile::encodeName(readOnly)));
  EXPECT_TRUE(QFile::exists(readOnly));
  // A folder is refused even though it is writable, and a missing or empty path also returns
  // false.
  EXPECT_FALSE(DeleteFile(QFile::encodeName(dir.path() + "/folder")));
  EXPECT_TRUE(QDir(dir.path() + "/folder").exists());
  EXPECT_FALSE(DeleteFile(QFile::encodeName(dir.path() + "/missing")));
  EXPECT_FALSE(DeleteFile(QFile::encodeName(QString())));
  // A link goes as itself; the file it names stays.
  EXPECT_TRUE(DeleteFile(QFile::encodeName(link)));
  EXPECT_FALSE(QFileInfo::exists(link));
  EXPECT_TRUE(QFile::exists(readOnly));
}

TEST_F(FileUtils, ReadOnlyStateThroughTheOpenFile) {
  const QString path = Make("f", 0640);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The descriptor was opened read-only, yet the file's mode still changes: 0640 loses every write
  // bit and becomes 0440.
  EXPECT_TRUE(SetHandleReadOnly(fd, true));
  EXPECT_EQ(Mode(path), 0440u);
  EXPECT_TRUE(FileIsReadOnly(QFile::encodeName(path)));
  EXPECT_TRUE(SetHandleReadOnly(fd, false));
  // Clearing the flag gives 0640 here, which is 0440 with the owner write bit 0200 added back.
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_TRUE(SetHandleReadOnly(fd, false)); // already writable: unchanged
  EXPECT_EQ(Mode(path), 0640u);
  ::close(fd);
  EXPECT_FALSE(SetHandleReadOnly(fd, true)); // closed
}

} // namespace
