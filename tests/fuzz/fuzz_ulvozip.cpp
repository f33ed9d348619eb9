// libFuzzer target: the input as an archive, its directory read, and (when
// built with extraction) every entry unpacked into a private folder.
#include "UlvoZip.h"
#include "zovzlib.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#ifdef FUZZ_EXTRACT
const std::filesystem::path &Scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ulvozip-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void ClearScratch() {
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator(Scratch(), ec))
    std::filesystem::remove_all(e.path(), ec);
}
#endif

// The input read as zlib data: pieces, a restart, skips and the end.
void InflateAsZlib(const uint8_t *data, size_t size) {
  TMemoryStream source;
  source.WriteBuffer(data, static_cast<int64_t>(size));
  source.SetPosition(0);
  try {
    TZDecompressionStream z(&source);
    unsigned char piece[4096];
    int64_t total = 0;
    for (int64_t n; (n = z.Read(piece, sizeof piece)) > 0;)
      total += n;
    if (z.Position() != total)
      std::abort();
    z.Seek(0, soFromBeginning);
    z.Seek(total / 2, soFromCurrent);
    z.Seek(0, soFromEnd);
    if (z.Position() != total)
      std::abort();
  } catch (const std::exception &) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  InflateAsZlib(data, size);
  TUlvoZip zip;
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBuffer(data, static_cast<int64_t>(size));
  stream->SetPosition(0);
  zip.OpenArchiveStream(std::move(stream));
  if (!zip.IsZipFile())
    return 0;

  (void)zip.Comment();
  (void)zip.FileNames();
  TUlvoZipEntries &entries = zip.Entries();
  for (int i = 0; i < entries.Count(); ++i) {
    TUlvoZipEntriesEntry *entry = entries.EntryAt(i);
    TLocalFile record;
    entries.ReadLocalHeader(*zip.ArchiveStream(),
                            static_cast<int32_t>(entry->CentralRecord.RelativeOffsetOfLocalHeader), record,
                            false, entry->CentralRecord.CompressedSize);
  }

#ifdef FUZZ_EXTRACT
  // Entries go to names of our own: the stored names are not under test here.
  zip.SetOverwriteAction(oaOverwriteAll);
  int progress = 0;
  zip.OnDecompressFile = [&](QObject *, int32_t, int32_t) { ++progress; };
  for (int i = 0; i < entries.Count(); ++i) {
    try {
      entries.EntryAt(i)->SaveToPath(QByteArray::fromStdString(Scratch().string() + "/"),
                                     QByteArray::fromStdString("e" + std::to_string(i)));
    } catch (const std::exception &) {
      // Every failure of an entry is an exception with a message; that is the contract.
    }
  }
  ClearScratch();
#endif

  // A comment write goes to wherever the end record was found.
  try {
    zip.SetComment(QStringList{QStringLiteral("fuzz")});
    if (zip.Comment() != QStringList{QStringLiteral("fuzz")})
      std::abort();
  } catch (const std::exception &) {
  }
  return 0;
}
