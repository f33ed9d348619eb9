#pragma once
// Builds ZIP archives byte by byte for the tests: local headers, central
// headers and the end record, each field open to a deliberate fault.

#include "Streams.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// Raw deflate data (no zlib header or trailer), as ZIP stores it.
std::string RawDeflate(const std::string &data, int level = 6);
// zlib-format data: header, deflate data and Adler-32 trailer.
std::string ZlibCompress(const std::string &data, int level = 6);
uint32_t Crc32Of(const std::string &data);
// Bytes that deflate cannot shrink, the same for the same seed.
std::string Noise(size_t size, unsigned seed);

void Put16(std::string &out, uint16_t v);
void Put32(std::string &out, uint32_t v);

// 12:34:56 on 15 March 2021 in MS-DOS form.
constexpr uint16_t DefaultDosTime = (12 << 11) | (34 << 5) | (56 / 2);
constexpr uint16_t DefaultDosDate = ((2021 - 1980) << 9) | (3 << 5) | 15;

struct ZipItem {
  std::string name;
  std::string content; // uncompressed bytes
  uint16_t method = 0; // 8 deflates content; any other method stores it as is
  int level = 6;       // deflate level for method 8
  uint16_t flags = 0;
  uint16_t time = DefaultDosTime;
  uint16_t date = DefaultDosDate;
  uint32_t externalAttributes = 0x20;
  std::string localExtra, centralExtra, fileComment;

  // Deliberate faults; unset means the true value.
  std::optional<std::string> data;        // the stored bytes in place of the compressed content
  std::optional<uint32_t> crc;            // both headers
  std::optional<uint32_t> compressedSize; // central header
  std::optional<uint32_t> uncompressedSize;
  std::optional<uint32_t> localCompressedSize; // local header only
  std::optional<uint32_t> localUncompressedSize;
  std::optional<uint32_t> localOffset; // central header's offset of the local header
  std::optional<uint16_t> centralDate; // central header only
  bool writeLocal = true;              // false: no local header or data at all

  std::string StoredData() const;
};

struct ZipLayout {
  std::vector<uint32_t> localOffsets; // where each local header begins
  uint32_t centralOffset = 0;
  uint32_t centralSize = 0;
  uint32_t endRecordOffset = 0;
};

struct ZipBuilder {
  std::vector<ZipItem> items;
  std::string prefix;  // bytes before the first local header
  std::string comment; // archive comment
  bool writeCentral = true;
  bool writeEndRecord = true;
  std::optional<uint16_t> entryCount; // the end record's entry counts
  std::optional<uint32_t> centralOffset;
  std::optional<uint16_t> commentLength;

  ZipItem &Add(const std::string &name, const std::string &content, uint16_t method = 0);
  std::string Build(ZipLayout *layout = nullptr) const;
};

// Writes bytes to a file; false on failure.
bool WriteBytes(const std::string &path, const std::string &bytes);

// A memory stream that records every read and the lowest position asked for.
class RecordingStream : public TMemoryStream {
public:
  explicit RecordingStream(const std::string &bytes);
  int64_t Read(void *buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  struct ReadCall {
    int64_t position, count, got;
  };
  std::vector<ReadCall> reads;
  int64_t lowestTarget = std::numeric_limits<int64_t>::max();
};
