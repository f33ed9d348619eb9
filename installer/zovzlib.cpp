/*
 * Maps zlib result codes to messages and exceptions, and inflates zlib data that it reads in
 * blocks of BufferSize from a source stream it does not own. Read refills its input only when zlib
 * has used all of it, and fires OnChunkRead for each block. At the end of the data it hands back
 * unused input. Seek can only restart, or inflate and discard output.
 */
#include "zovzlib.h"

#include <algorithm>

QString ZLibErrorMessage(int code) {
  static const char *const messages[] = {
      "need dictionary",      // Z_NEED_DICT
      "stream end",           // Z_STREAM_END
      "ok",                   // Z_OK
      "file error",           // Z_ERRNO
      "stream error",         // Z_STREAM_ERROR
      "data error",           // Z_DATA_ERROR
      "insufficient memory",  // Z_MEM_ERROR
      "buffer error",         // Z_BUF_ERROR
      "incompatible version", // Z_VERSION_ERROR
  };
  // Codes run from Z_NEED_DICT (2) down to Z_VERSION_ERROR (-6), so 2 - code indexes the table in
  // order; Z_DATA_ERROR (-3) gives index 5, "data error". Any other code gives an empty string.
  const int index = 2 - code;
  if (index < 0 || index >= int(std::size(messages)))
    return QString();
  return QString::fromLatin1(messages[index]);
}

EZDecompressionError::EZDecompressionError(int code) : EZLibError(ZLibErrorMessage(code), code) {}

namespace {

[[noreturn]] void InvalidOperation() {
  throw EZDecompressionError(QStringLiteral("Invalid ZStream operation!"));
}

// Only negative codes fail; Z_STREAM_END and Z_NEED_DICT are returned for the caller to act on.
int Check(int code) {
  if (code < 0)
    throw EZDecompressionError(code);
  return code;
}

} // namespace

TCustomZStream::TCustomZStream(TStream *source) : FStrm(source), FStrmPos(source->Position()) {}

void TCustomZStream::NotifyChunkRead() {
  if (OnChunkRead)
    OnChunkRead(this);
}

TZDecompressionStream::TZDecompressionStream(TStream *source) : TCustomZStream(source) {
  FZRec.next_in = FBuffer;
  FZRec.avail_in = 0;
  Check(inflateInit(&FZRec));
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZRec); }

int64_t TZDecompressionStream::Read(void *buffer, int64_t count) {
  if (count <= 0)
    return 0;
  auto *const out = static_cast<Bytef *>(buffer);
  FZRec.next_out = out;
  auto produced = [&] { return static_cast<int64_t>(FZRec.next_out - out); };

  // Another user of the source may have moved it.
  if (FStrm->Position() != FStrmPos)
    FStrm->Seek(FStrmPos, soFromBeginning);

  int result = Z_OK;
  while (produced() < count && result != Z_STREAM_END) {
    if (FZRec.avail_in == 0) {
      // The remembered position moves past each block before OnChunkRead fires, so the handler
      // runs before any of the block is inflated.
      const int64_t got = FStrm->Read(FBuffer, BufferSize);
      if (got > 0) {
        FZRec.next_in = FBuffer;
        FZRec.avail_in = static_cast<uInt>(got);
        FStrmPos = FStrm->Position();
        NotifyChunkRead();
      }
    }
    // avail_out is a 32-bit count, so each pass asks for at most 1 GiB; a 3 GiB read takes three
    // passes.
    FZRec.avail_out = static_cast<uInt>(std::min<int64_t>(count - produced(), 1 << 30));
    const int code = inflate(&FZRec, Z_NO_FLUSH);
    // Without input zlib may still hold output that a full buffer could not
    // take before; once that is out, it answers that it needs input.
    if (FZRec.avail_in == 0 && code == Z_BUF_ERROR)
      return produced();
    result = Check(code);
    if (result == Z_STREAM_END)
      FEnded = true;
    // No dictionary is ever supplied, and zlib gives the same answer again
    // on every call: stop rather than loop.
    if (result == Z_NEED_DICT)
      throw EZDecompressionError(result);
  }

  // zlib may stop partway through a block: if 100 of 65536 bytes read are unused, the source moves
  // back 100 bytes and that input is dropped.
  if (result == Z_STREAM_END && FZRec.avail_in > 0) {
    // Leave the source right after the zlib data.
    FStrmPos -= FZRec.avail_in;
    FStrm->Seek(FStrmPos, soFromBeginning);
    FZRec.avail_in = 0;
  }
  return produced();
}

int64_t TZDecompressionStream::Write(const void *, int64_t) { InvalidOperation(); }

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  const auto position = [&] { return static_cast<int64_t>(FZRec.total_out); };
  unsigned char scratch[8192];

  // Restarting resets zlib and the end flag, empties the input buffer and rewinds the source to
  // offset 0.
  if (offset == 0 && origin == soFromBeginning) {
    Check(inflateReset(&FZRec));
    FEnded = false;
    FZRec.next_in = FBuffer;
    FZRec.avail_in = 0;
    FStrm->Seek(0, soFromBeginning);
    FStrmPos = 0;
  } else if ((offset >= 0 && origin == soFromCurrent) || (origin == soFromBeginning && offset > position())) {
    int64_t left = origin == soFromCurrent ? offset : offset - position();
    while (left > 0) {
      const int64_t piece = std::min<int64_t>(left, sizeof scratch);
      ReadBuffer(scratch, piece);
      left -= piece;
    }
  } else if (offset == 0 && origin == soFromEnd) {
    while (Read(scratch, sizeof scratch) != 0) {
    }
  } else {
    InvalidOperation();
  }
  return position();
}
