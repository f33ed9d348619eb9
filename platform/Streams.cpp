/*
 * Implements byte streams over virtual Read, Write and Seek. The base class builds Size, the
 * throwing ReadBuffer and WriteBuffer, and CopyFrom on those three. TFileStream works on a POSIX
 * file descriptor it owns, and TMemoryStream works on a vector with its own position. Read and
 * Write report short counts instead of failing; the buffer variants and the constructors raise
 * EInOutError.
 */
#include "Streams.h"

#include "Exceptions.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// The current position is restored after measuring.
int64_t TStream::Size() {
  const int64_t position = Seek(0, soFromCurrent);
  const int64_t size = Seek(0, soFromEnd);
  Seek(position, soFromBeginning);
  return size;
}

// TFileStream and TMemoryStream override this with versions that can resize.
void TStream::SetSize(int64_t) { throw EInOutError(QStringLiteral("Stream size cannot be changed")); }

// A count of 0 never calls Read. A short read throws after the bytes already read have been
// consumed.
void TStream::ReadBuffer(void *buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count)
    throw EInOutError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void *buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count)
    throw EInOutError(QStringLiteral("Stream write error"));
}

// The buffer holds min(count, 61440) bytes. Example: 100000 bytes are copied as 61440 then 38560.
// A negative count copies nothing and returns 0. A failure throws after earlier chunks have been
// written.
int64_t TStream::CopyFrom(TStream &source, int64_t count) {
  constexpr int64_t chunk = 61440;
  std::vector<unsigned char> buffer(static_cast<size_t>(std::clamp<int64_t>(count, 0, chunk)));
  int64_t left = count;
  while (left > 0) {
    const int64_t n = std::min(left, chunk);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return std::max<int64_t>(count, 0);
}

int64_t TReadOnlyView::Seek(int64_t offset, TSeekOrigin origin) {
  // A target before 0 returns -1 and leaves the position as it was; a target past the end is
  // allowed.
  const int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? FPosition : Size();
  if (base + offset < 0)
    return -1;
  FPosition = base + offset;
  return FPosition;
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

namespace {

// An empty name stays empty in messages.
QString FullPath(const QString &fileName) {
  return fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath();
}

} // namespace

QString FileErrorMessage(bool create, const QString &fileName, const QString &reason) {
  const QString what = create ? QStringLiteral("Cannot create file") : QStringLiteral("Cannot open file");
  return QStringLiteral("%1 \"%2\". %3").arg(what, FullPath(fileName), reason);
}

TFileStream::TFileStream(const QString &fileName, uint32_t mode) : TFileStream(fileName.toUtf8(), mode) {}

// The stream takes ownership: the destructor closes the handle.
TFileStream::TFileStream(int handle, const QString &fileName) : FFileName(fileName), FHandle(handle) {}

TFileStream::TFileStream(const QByteArray &path, uint32_t mode) : FFileName(QString::fromUtf8(path)) {
  // fmCreate needs all of its bits set. Otherwise the low two bits choose the access, where 3
  // falls back to read-only, and the share bits play no part.
  const bool create = (mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create)
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  else if ((mode & 3) == fmOpenWrite)
    flags |= O_WRONLY;
  else if ((mode & 3) == fmOpenReadWrite)
    flags |= O_RDWR;
  else
    flags |= O_RDONLY;

  int error = 0;
  // An empty path is reported as ENOENT without calling open.
  if (path.isEmpty()) {
    error = ENOENT;
  } else {
    // An open cut short by a signal is retried; the umask trims 0666 for new files.
    do
      FHandle = ::open(path.constData(), flags, 0666);
    while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0) {
      error = errno;
    } else {
      // A folder opens for reading on Linux; it is no file stream.
      struct stat st;
      if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        error = EISDIR;
      }
    }
  }
  // No stream exists after this throw, so no handle is left open.
  if (FHandle < 0)
    throw EInOutError(FileErrorMessage(create, FFileName, SystemReason(error)));
}

TFileStream::~TFileStream() {
  if (FHandle >= 0)
    ::close(FHandle);
}

namespace {

// Moves count bytes in system calls of at most 1 GiB, retrying interrupted
// ones; stops at the end of the file or at an error.
template <class Call> int64_t Transfer(int64_t count, Call call) {
  // Example: 3 GiB moves in three calls of 1 GiB. A count below the one asked for means end of
  // file or an error, and errno is not kept.
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = call(done, static_cast<size_t>(std::min<int64_t>(count - done, 1 << 30)));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += n;
  }
  return done;
}

} // namespace

int64_t TFileStream::Read(void *buffer, int64_t count) {
  auto *out = static_cast<unsigned char *>(buffer);
  return Transfer(count, [&](int64_t done, size_t want) { return ::read(FHandle, out + done, want); });
}

// pread leaves the descriptor's offset untouched, so this does not disturb Read or Write.
int64_t TFileStream::ReadAt(int64_t position, void *buffer, int64_t count) const {
  auto *out = static_cast<unsigned char *>(buffer);
  return Transfer(
      count, [&](int64_t done, size_t want) { return ::pread(FHandle, out + done, want, position + done); });
}

int64_t TFileStream::Write(const void *buffer, int64_t count) {
  const auto *in = static_cast<const unsigned char *>(buffer);
  return Transfer(count, [&](int64_t done, size_t want) { return ::write(FHandle, in + done, want); });
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  // lseek returns -1 on failure.
  const int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(FHandle, offset, whence);
}

// Asks the file system instead of seeking, so the position does not move; returns -1 when fstat
// fails.
int64_t TFileStream::Size() {
  struct stat st;
  if (::fstat(FHandle, &st) != 0)
    return -1;
  return st.st_size;
}

void TFileStream::SetSize(int64_t newSize) {
  // A negative size is reported as EINVAL without calling ftruncate. The position does not move.
  if (newSize < 0 || ::ftruncate(FHandle, newSize) != 0)
    throw EInOutError(QStringLiteral("Cannot change the size of \"%1\". %2")
                          .arg(FullPath(FFileName), SystemReason(newSize < 0 ? EINVAL : errno)));
}

// After a Seek past the end, reads return 0.
int64_t TMemoryStream::Read(void *buffer, int64_t count) {
  const int64_t size = Size();
  if (count <= 0 || FPosition >= size)
    return 0;
  const int64_t n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void *buffer, int64_t count) {
  if (count <= 0)
    return 0;
  // Guards FPosition + count against overflow; such a write moves nothing.
  if (count > std::numeric_limits<int64_t>::max() - FPosition)
    return 0;
  const int64_t end = FPosition + count;
  // Writing past the end grows the buffer and zero-fills the gap. Example: size 4, position 10,
  // write 2 gives size 12 with bytes 4 to 9 zero.
  if (end > Size())
    FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? FPosition : Size();
  // Both underflow below 0 and overflow past the int64 range return -1 and keep the position.
  if ((offset < 0 && base + offset < 0) ||
      (offset > 0 && offset > std::numeric_limits<int64_t>::max() - base))
    return -1;
  FPosition = base + offset;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0)
    throw EInOutError(QStringLiteral("Stream size cannot be negative"));
  // Example: position 10, new size 6: the position becomes 6.
  FData.resize(static_cast<size_t>(newSize));
  FPosition = std::min(FPosition, newSize);
}

void TMemoryStream::Clear() {
  // Clearing alone keeps the capacity; shrink_to_fit asks for the memory to be released.
  FData.clear();
  FData.shrink_to_fit();
  FPosition = 0;
}
