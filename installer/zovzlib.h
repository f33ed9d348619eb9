#pragma once
// A read-only stream that inflates zlib-format data from another stream.

#include "Exceptions.h"
#include "Streams.h"

#include <cstdint>
#include <functional>
#include <zlib.h>

class EZLibError : public Exception {
public:
  EZLibError(const QString &message, int32_t errorCode) : Exception(message), FErrorCode(errorCode) {}
  int32_t ErrorCode() const { return FErrorCode; }

private:
  int32_t FErrorCode;
};

class EZDecompressionError : public EZLibError {
public:
  // The message is the text for zlib's result code.
  explicit EZDecompressionError(int code);
  // A refused operation: the message given, code 0.
  explicit EZDecompressionError(const QString &message) : EZLibError(message, 0) {}
};

// The text of a zlib result code.
QString ZLibErrorMessage(int code);

class TCustomZStream;
using TZNotifyEvent = std::function<void(TCustomZStream *Sender)>;

class TCustomZStream : public TStream {
public:
  TCustomZStream(const TCustomZStream &) = delete;
  TCustomZStream &operator=(const TCustomZStream &) = delete;

  // Fired when a block of input has been read from the source, before any
  // of it is inflated.
  TZNotifyEvent OnChunkRead;

protected:
  // The source is not owned; its current position is remembered.
  explicit TCustomZStream(TStream *source);
  virtual void NotifyChunkRead();

  static constexpr int BufferSize = 65536;

  TStream *FStrm;
  int64_t FStrmPos;
  z_stream FZRec{};
  unsigned char FBuffer[BufferSize];
};

class TZDecompressionStream : public TCustomZStream {
public:
  explicit TZDecompressionStream(TStream *source);
  ~TZDecompressionStream() override;

  // Inflates up to count bytes; returns how many came out.
  int64_t Read(void *buffer, int64_t count) override;
  // Always refused.
  int64_t Write(const void *buffer, int64_t count) override;

  // Neither computes nor compares the Adler-32 of the data: for data whose
  // trailer is never reached, the check only costs time.
  void SkipCheckValue() { inflateValidate(&FZRec, 0); }
  // True once zlib has reported the end of the data, trailer included.
  bool StreamEnded() const { return FEnded; }

  // Restart (0 from the beginning), skip forward, or skip to the end;
  // returns the number of bytes inflated since the start.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
  bool FEnded = false;
};
