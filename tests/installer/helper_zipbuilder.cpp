/*
 * Writes ZIP archives for the tests. Deflate and CRC-32 come from zlib, and fields are written as
 * little-endian 16- and 32-bit words. ZipBuilder::Build lays the items out in three runs: local
 * headers each followed by their data, then central headers, then the end record. Wherever an
 * optional fault is set, Build writes it in place of the computed value. RecordingStream fills
 * itself through the TMemoryStream base, then logs every later read and the lowest absolute seek
 * target.
 */
#include "ZipBuilder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace {

// Both wrappers share this one-shot deflate. A negative windowBits gives raw deflate and a
// positive one adds the zlib header and trailer. The output buffer is sized from deflateBound plus
// slack, so a single Z_FINISH call should end the stream. Any result other than Z_STREAM_END
// throws rather than returning partial data.
std::string Deflate(const std::string &data, int level, int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef *>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (rc != Z_STREAM_END)
    throw std::runtime_error("deflate");
  // The buffer was sized for the worst case, so it is cut back to the bytes deflate actually
  // wrote.
  out.resize(z.total_out);
  return out;
}

} // namespace

// A 32-bit xorshift state is seeded from the seed. Each output byte is the top 8 bits of the state
// after one step, so the same seed and size always give the same bytes.
std::string Noise(size_t size, unsigned seed) {
  std::string s(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char &c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// -15 and 15 pick the same 32 KiB window. The sign only decides whether the zlib header and
// Adler-32 trailer are written.
std::string RawDeflate(const std::string &data, int level) { return Deflate(data, level, -15); }
std::string ZlibCompress(const std::string &data, int level) { return Deflate(data, level, 15); }

// The CRC-32 starts from 0, as in ZIP headers, and is always taken over the uncompressed content.
uint32_t Crc32Of(const std::string &data) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef *>(data.data()), static_cast<uInt>(data.size())));
}

// Low byte first: ZIP stores every multi-byte field little-endian.
void Put16(std::string &out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string &out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A data fault is returned unchanged whatever the method. Only method 8 deflates; every other
// method, including ones like 12 or 14, stores the content bytes as they are.
std::string ZipItem::StoredData() const {
  if (data)
    return *data;
  return method == 8 ? RawDeflate(content, level) : content;
}

// The returned reference points into items, so it stays valid only until the next Add, which may
// reallocate the vector.
ZipItem &ZipBuilder::Add(const std::string &name, const std::string &content, uint16_t method) {
  ZipItem item;
  item.name = name;
  item.content = content;
  item.method = method;
  items.push_back(item);
  return items.back();
}

// Each item's stored bytes are computed once and kept in stored. The central pass then reports the
// same compressed size as the local header unless a fault overrides one of them.
std::string ZipBuilder::Build(ZipLayout *layout) const {
  ZipLayout l;
  std::string out = prefix;
  std::vector<std::string> stored;
  for (const ZipItem &item : items) {
    stored.push_back(item.StoredData());
    // The offset is recorded before the writeLocal check. An item without a local header therefore
    // still gets the position of whatever comes next, and its central record points there.
    l.localOffsets.push_back(static_cast<uint32_t>(out.size()));
    if (!item.writeLocal)
      continue;
    const std::string &d = stored.back();
    Put32(out, 0x04034B50);
    Put16(out, 20);
    Put16(out, item.flags);
    Put16(out, item.method);
    Put16(out, item.time);
    Put16(out, item.date);
    // The CRC is of content, not of the stored bytes, so a data fault keeps the true content CRC.
    Put32(out, item.crc.value_or(Crc32Of(item.content)));
    Put32(out, item.localCompressedSize.value_or(static_cast<uint32_t>(d.size())));
    Put32(out, item.localUncompressedSize.value_or(static_cast<uint32_t>(item.content.size())));
    Put16(out, static_cast<uint16_t>(item.name.size()));
    Put16(out, static_cast<uint16_t>(item.localExtra.size()));
    out += item.name;
    out += item.localExtra;
    out += d;
  }
  // This is set even when writeCentral is false. The layout then tells where a directory would
  // have begun, which scan tests compare against.
  l.centralOffset = static_cast<uint32_t>(out.size());
  if (writeCentral) {
    for (size_t i = 0; i < items.size(); ++i) {
      const ZipItem &item = items[i];
      Put32(out, 0x02014B50);
      // Version made by and version needed to extract, both 20.
      Put16(out, 20);
      Put16(out, 20);
      Put16(out, item.flags);
      Put16(out, item.method);
      Put16(out, item.time);
      Put16(out, item.centralDate.value_or(item.date));
      Put32(out, item.crc.value_or(Crc32Of(item.content)));
      Put32(out, item.compressedSize.value_or(static_cast<uint32_t>(stored[i].size())));
      Put32(out, item.uncompressedSize.value_or(static_cast<uint32_t>(item.content.size())));
      Put16(out, static_cast<uint16_t>(item.name.size()));
      Put16(out, static_cast<uint16_t>(item.centralExtra.size()));
      Put16(out, static_cast<uint16_t>(item.fileComment.size()));
      // Disk number start and internal attributes are always zero.
      Put16(out, 0);
      Put16(out, 0);
      Put32(out, item.externalAttributes);
      Put32(out, item.localOffset.value_or(l.localOffsets[i]));
      out += item.name;
      out += item.centralExtra;
      out += item.fileComment;
    }
  }
  // This is 0 when no central headers were written.
  l.centralSize = static_cast<uint32_t>(out.size()) - l.centralOffset;
  l.endRecordOffset = static_cast<uint32_t>(out.size());
  if (writeEndRecord) {
    // The one value fills both the this-disk and the total entry counts. More than 65,535 items
    // would be truncated by the cast.
    const uint16_t count = entryCount.value_or(static_cast<uint16_t>(items.size()));
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, l.centralSize);
    Put32(out, centralOffset.value_or(l.centralOffset));
    // The comment-length fault changes only the field; the real comment bytes are still appended.
    // For example, a length of 60000 stated over "short" points past the end of the file.
    Put16(out, commentLength.value_or(static_cast<uint16_t>(comment.size())));
    out += comment;
  }
  if (layout)
    *layout = l;
  return out;
}

// Success needs both a full fwrite and a clean fclose, because buffered data may fail to reach the
// file only at close.
bool WriteBytes(const std::string &path, const std::string &bytes) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f)
    return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The content goes in through the base class Write and Seek, so the setup is neither logged in
// reads nor counted in lowestTarget.
RecordingStream::RecordingStream(const std::string &bytes) {
  TMemoryStream::Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  TMemoryStream::Seek(0, soFromBeginning);
}

int64_t RecordingStream::Read(void *buffer, int64_t count) {
  // The position is taken before the read, so each ReadCall says where the read began.
  const int64_t position = TMemoryStream::Seek(0, soFromCurrent);
  const int64_t got = TMemoryStream::Read(buffer, count);
  reads.push_back({position, count, got});
  return got;
}

int64_t RecordingStream::Seek(int64_t offset, TSeekOrigin origin) {
  // Each origin is turned into an absolute target. A seek before offset 0 shows up as a negative
  // lowestTarget, even if the base stream clamps or refuses it.
  const int64_t base = origin == soFromBeginning ? 0
                       : origin == soFromCurrent ? TMemoryStream::Seek(0, soFromCurrent)
                                                 : Size();
  lowestTarget = std::min(lowestTarget, base + offset);
  return TMemoryStream::Seek(offset, origin);
}
