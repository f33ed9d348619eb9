#pragma once
// Byte streams: the abstract stream, a file stream and a memory stream.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
public:
  virtual ~TStream() = default;

  // Reads or writes up to count bytes; returns how many were moved.
  virtual int64_t Read(void *buffer, int64_t count) = 0;
  virtual int64_t Write(const void *buffer, int64_t count) = 0;
  // Returns the position afterwards.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t position) { Seek(position, soFromBeginning); }
  // Seeks to the end and back again.
  virtual int64_t Size();
  // Streams of a fixed size refuse this.
  virtual void SetSize(int64_t newSize);

  // Raise "Stream read error" / "Stream write error" when fewer bytes move.
  void ReadBuffer(void *buffer, int64_t count);
  void WriteBuffer(const void *buffer, int64_t count);
  // Copies exactly count bytes from source's position to this stream.
  int64_t CopyFrom(TStream &source, int64_t count);
};

// A read-only view of a fixed size with a position of its own: reading is
// left to the view, seeking is ordinary. Writes move nothing.
class TReadOnlyView : public TStream {
public:
  int64_t Write(const void *, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

protected:
  int64_t FPosition = 0;
};

// Open modes and share modes; the share mode is accepted and ignored.
enum : uint32_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

// "Cannot create file" or "Cannot open file", the full path and the reason.
QString FileErrorMessage(bool create, const QString &fileName, const QString &reason);
// The system's text for an errno value.
QString SystemReason(int error);

class TFileStream : public TStream {
public:
  // fmCreate creates or empties the file for reading and writing; otherwise
  // the low bits choose fmOpenRead, fmOpenWrite or fmOpenReadWrite.
  // Raises EInOutError naming the file and the system's reason.
  TFileStream(const QString &fileName, uint32_t mode);
  // The path as the file system's bytes, which need not be UTF-8.
  TFileStream(const QByteArray &path, uint32_t mode);
  // Takes over a handle already open; fileName is what messages show.
  TFileStream(int handle, const QString &fileName);
  ~TFileStream() override;
  TFileStream(const TFileStream &) = delete;
  TFileStream &operator=(const TFileStream &) = delete;

  int64_t Read(void *buffer, int64_t count) override;
  int64_t Write(const void *buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;
  void SetSize(int64_t newSize) override;

  // Reads up to count bytes at a position without moving the stream: safe
  // from several threads at once.
  int64_t ReadAt(int64_t position, void *buffer, int64_t count) const;

  const QString &FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

private:
  QString FFileName;
  int FHandle = -1;
};

class TMemoryStream : public TStream {
public:
  int64_t Read(void *buffer, int64_t count) override;
  int64_t Write(const void *buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  // Bytes added are zero; a position past the new end moves to the end.
  void SetSize(int64_t newSize) override;
  void Clear();

  unsigned char *Memory() { return FData.data(); }
  const unsigned char *Memory() const { return FData.data(); }

private:
  std::vector<unsigned char> FData;
  int64_t FPosition = 0;
};
