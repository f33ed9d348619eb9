/*
 * File helpers for writing unpacked files: read-only checks and changes based on the write bits,
 * deletion that refuses folders and read-only files, checks on stored names, and the identity of
 * open files. TTargetFolder holds an O_PATH handle to the target folder and opens every name with
 * openat2 confined beneath it, with magic links refused. The EXDEV error this gives for a path
 * leading out is reported as such. CreateFile makes a new file or empties an existing one, unless
 * that file is the archive itself (matched by device and inode) or is read-only. MakeFolder
 * creates the target folder when it is first needed.
 */
#include "FileUtils.h"

#include "Exceptions.h"
#include "Streams.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A file with none of the three write bits counts as read-only.
constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// stat follows links. An empty name, a missing file or anything that is not a regular file gives
// false.
bool StatFile(const QByteArray &fileName, struct stat &st) {
  if (fileName.isEmpty())
    return false;
  return ::stat(fileName.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QByteArray WithoutTrailingSlashes(QByteArray path) {
  // A lone "/" is kept, so "///" becomes "/".
  while (path.size() > 1 && path.endsWith('/'))
    path.chop(1);
  return path;
}

// Makes the folder and every missing folder above it.
void MakePath(const QByteArray &folder) {
  // Each prefix that ends before a slash is made in turn, and errors such as EEXIST are ignored.
  // The search starts at 1, so a leading "/" makes no empty name. Example: "a/b/c" makes "a", then
  // "a/b", then "a/b/c".
  for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1))
    ::mkdir(folder.left(slash).constData(), 0777);
  ::mkdir(folder.constData(), 0777);
}

// The process's umask, read without changing it.
mode_t CurrentUmask() {
  if (FILE *status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found)
      return static_cast<mode_t>(mask);
  }
  // The fallback briefly sets the umask to 022 and then restores the value it returned.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

} // namespace

bool FileIsReadOnly(const QByteArray &fileName) {
  struct stat st;
  return StatFile(fileName, st) && (st.st_mode & AnyWrite) == 0;
}

bool SetHandleReadOnly(int handle, bool readOnly) {
  struct stat st;
  if (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  return SetHandleReadOnly(handle, readOnly, st.st_mode);
}

bool SetHandleReadOnly(int handle, bool readOnly, mode_t mode) {
  // Clearing read-only adds only the owner's write bit, so 0444 becomes 0644. fchmod is skipped
  // when the permission bits would not change.
  const mode_t wanted = readOnly ? (mode & ~AnyWrite) : (mode | S_IWUSR);
  return (wanted & 07777) == (mode & 07777) || ::fchmod(handle, wanted & 07777) == 0;
}

bool DeleteFile(const QByteArray &fileName) {
  struct stat st;
  // lstat does not follow a link, so a link is judged as itself.
  if (fileName.isEmpty() || ::lstat(fileName.constData(), &st) != 0 || S_ISDIR(st.st_mode))
    return false;
  // A link is removed as itself; only a regular file carries the read-only state.
  if (S_ISREG(st.st_mode) && (st.st_mode & AnyWrite) == 0)
    return false;
  return ::unlink(fileName.constData()) == 0;
}

// Components are split at '/', '\\' and NUL. Example: "a/../b" gives true, while "a..b" and "..."
// give false.
bool HasParentComponent(const QByteArray &storedName) {
  const qsizetype end = storedName.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i <= end; ++i) {
    if (i == end || storedName[i] == '/' || storedName[i] == '\\' || storedName[i] == '\0') {
      if (i - start == 2 && storedName[start] == '.' && storedName[start + 1] == '.')
        return true;
      start = i + 1;
    }
  }
  return false;
}

QString DisplayPath(const QByteArray &path) {
  // The text is cut at the first NUL byte.
  const qsizetype nul = path.indexOf('\0');
  return QString::fromUtf8(nul < 0 ? path : path.left(nul));
}

TFileIdentity IdentityOf(int handle) {
  struct stat st;
  // A negative handle or a failed fstat gives an empty identity.
  if (handle < 0 || ::fstat(handle, &st) != 0)
    return {};
  return {st.st_dev, st.st_ino, true};
}

// ---------------------------------------------------------------------------

namespace {

QString ReasonOf(int error) {
  // EXDEV is what openat2 returns when RESOLVE_BENEATH stops a path from leaving the folder.
  if (error == EXDEV)
    return QStringLiteral("The path leads out of the target folder");
  return SystemReason(error);
}

} // namespace

TTargetFolder::TTargetFolder(const QByteArray &folder)
    : FFolder(folder), FNewFileMode(0666 & ~CurrentUmask()) {
  FHandle = ::open(folder.isEmpty() ? "." : folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

TTargetFolder::~TTargetFolder() {
  if (FHandle >= 0)
    ::close(FHandle);
}

int TTargetFolder::Open(const QByteArray &name, int flags, mode_t mode) const {
  flags |= O_CLOEXEC;
  // openat2 rejects a nonzero mode without O_CREAT, so the mode is cleared in that case.
  if (!(flags & O_CREAT))
    mode = 0;
  if (FHandle < 0) {
    errno = ENOENT;
    return -1;
  }
  // The name is read from the folder, as the folder's path followed by it
  // would be: leading separators add nothing.
  qsizetype skip = 0;
  while (skip < name.size() && name[skip] == '/')
    ++skip;
  // An empty name, or one made only of slashes, opens the target folder itself.
  const QByteArray relative = skip == name.size() ? QByteArray(".") : name.mid(skip);
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.mode = mode;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd;
  do
    fd = ::syscall(SYS_openat2, FHandle, relative.constData(), &how, sizeof how);
  while (fd < 0 && (errno == EINTR || errno == EAGAIN));
  return static_cast<int>(fd);
}

QByteArray TTargetFolder::NameOf(const QByteArray &path) const {
  // The path must start with the folder path. With no folder set, any path not starting with '/'
  // counts as inside. Example: folder "/t/" and path "/t/a" give "a".
  const bool inside = FFolder.isEmpty() ? !path.startsWith('/') : path.startsWith(FFolder);
  if (!inside)
    throw EInOutError(FileErrorMessage(true, DisplayPath(path), ReasonOf(EXDEV)));
  return path.mid(FFolder.size());
}

void TTargetFolder::RaiseCannotCreate(const QByteArray &name, const QString &reason) const {
  throw EInOutError(FileErrorMessage(true, DisplayPath(PathOf(name)), reason));
}

int TTargetFolder::CreateFile(const QByteArray &name, const TFileIdentity &busy, mode_t &mode) const {
  // O_EXCL ensures that a new file is told apart from an existing one; for a new file the mode is
  // reported as a regular file with FNewFileMode.
  int fd = Open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
  if (fd >= 0) {
    mode = S_IFREG | FNewFileMode;
    return fd;
  }
  if (errno != EEXIST)
    RaiseCannotCreate(name, ReasonOf(errno));
  // The file is there: it is emptied only once it is known not to be the
  // archive itself, by whatever name or link it is reached.
  fd = Open(name, O_WRONLY | O_CREAT | O_NOCTTY, 0666);
  if (fd < 0)
    RaiseCannotCreate(name, ReasonOf(errno));
  struct stat st;
  int error = 0;
  QString reason;
  if (::fstat(fd, &st) != 0)
    error = errno;
  else if (TFileIdentity{st.st_dev, st.st_ino, true} == busy)
    reason = QStringLiteral("The file is in use: it is the archive being unpacked");
  // Windows refuses to replace a read-only file, whoever asks.
  else if (S_ISREG(st.st_mode) && (st.st_mode & AnyWrite) == 0)
    error = EACCES;
  else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
    error = errno;
  if (error != 0 || !reason.isEmpty()) {
    ::close(fd);
    RaiseCannotCreate(name, reason.isEmpty() ? ReasonOf(error) : reason);
  }
  // For an existing file, the caller receives the file's actual mode.
  mode = st.st_mode;
  return fd;
}

void TTargetFolder::MakeFolder(const QByteArray &name) {
  // Example: "a/b/" opens "a" beneath the folder and makes "b" there. mkdirat errors, such as an
  // existing folder, are ignored, and a missing parent is skipped silently, but a parent that
  // leads out of the folder raises an error.
  const QByteArray path = WithoutTrailingSlashes(name);
  // Missing folders above the target folder are made; inside it a folder
  // entry makes its own level only, as the archive lists each level.
  if (FHandle < 0) {
    if (!FFolder.isEmpty())
      MakePath(WithoutTrailingSlashes(FFolder));
    FHandle = ::open(FFolder.isEmpty() ? "." : FFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (FHandle < 0)
      return;
  }
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray base = path.mid(slash + 1);
  if (base.isEmpty() || base == ".")
    return;
  int parent = FHandle;
  if (slash > 0) {
    parent = Open(path.left(slash), O_PATH | O_DIRECTORY, 0);
    if (parent < 0) {
      if (errno == EXDEV)
        RaiseCannotCreate(name, ReasonOf(errno));
      return;
    }
  }
  ::mkdirat(parent, base.constData(), 0777);
  if (parent != FHandle)
    ::close(parent);
}

bool TTargetFolder::IsFile(const QByteArray &name) const {
  // Returns false when the name cannot be opened beneath the folder or is not a regular file.
  const int fd = Open(name, O_PATH, 0);
  if (fd < 0)
    return false;
  struct stat st;
  const bool file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return file;
}
