#include "FileUtils.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

bool StatFile(const QString &fileName, struct stat &st) {
  if (fileName.isEmpty())
    return false;
  return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool FileIsReadOnly(const QString &fileName) {
  struct stat st;
  return StatFile(fileName, st) && (st.st_mode & AnyWrite) == 0;
}

bool SetHandleReadOnly(int handle, bool readOnly) {
  struct stat st;
  if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  const mode_t mode = readOnly ? (st.st_mode & ~AnyWrite) : (st.st_mode | S_IWUSR);
  return mode == st.st_mode || ::fchmod(handle, mode & 07777) == 0;
}

bool DeleteFile(const QString &fileName) {
  struct stat st;
  if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0 || S_ISDIR(st.st_mode))
    return false;
  // A link is removed as itself; only a regular file carries the read-only state.
  if (S_ISREG(st.st_mode) && (st.st_mode & AnyWrite) == 0)
    return false;
  return ::unlink(QFile::encodeName(fileName).constData()) == 0;
}
