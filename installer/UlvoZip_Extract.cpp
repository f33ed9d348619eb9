// Extraction of one entry of the open archive to a path.
#include "FileUtils.h"
#include "UlvoZip.h"
#include "zovzlib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

// Shown as text: bytes that are not UTF-8 become replacement characters.
QString StoredName(const TUlvoZipEntriesEntry *entry) {
  return QString::fromUtf8(entry->CentralRecord.FileName);
}

// Where the levels that the stored name names begin in the path, counted at
// "/" only: the path's folder ends there.
qsizetype StoredLevelsStart(const QByteArray &path, const QByteArray &storedName) {
  int levels = 0;
  for (const QByteArray &part : storedName.split('/'))
    if (!part.isEmpty())
      ++levels;
  qsizetype end = path.size();
  for (int i = 0; i < levels; ++i) {
    if (end <= 0)
      return 0;
    while (end > 1 && path[end - 1] == '/')
      --end;
    end = path.lastIndexOf('/', end - 1) + 1;
  }
  return end;
}

// The header that turns the raw deflate data of a ZIP entry into zlib data:
// deflate with a 32 KB window, the level from general purpose bits 1-2.
void ZlibHeader(uint16_t flags, unsigned char header[2]) {
  static const int levels[4] = {2, 3, 1, 0};
  const int cmf = 0x78;
  int flg = levels[(flags >> 1) & 3] << 6;
  if (const int rest = (cmf * 256 + flg) % 31)
    flg += 31 - rest;
  header[0] = static_cast<unsigned char>(cmf);
  header[1] = static_cast<unsigned char>(flg);
}

// The inflate source read in place: the zlib header, if any, followed by the
// entry's data as it lies in the archive, so that no copy of the data is held
// in memory. Reads see exactly the bytes a memory copy would hold.
class TInflateSource : public TStream {
public:
  TInflateSource(TStream &archive, const unsigned char *prefix, int prefixSize, int64_t dataStart,
                 int64_t dataSize)
      : FArchive(archive), FPrefixSize(prefixSize), FDataStart(dataStart), FDataSize(dataSize) {
    std::memcpy(FPrefix, prefix, static_cast<size_t>(prefixSize));
  }

  int64_t Read(void *buffer, int64_t count) override {
    auto *out = static_cast<unsigned char *>(buffer);
    int64_t done = 0;
    while (done < count && FPosition < FPrefixSize)
      out[done++] = FPrefix[FPosition++];
    const int64_t want = std::min(count - done, Size() - FPosition);
    if (want > 0) {
      const int64_t at = FDataStart + FPosition - FPrefixSize;
      if (FArchive.Seek(at, soFromBeginning) != at)
        return done;
      const int64_t got = std::max<int64_t>(FArchive.Read(out + done, want), 0);
      done += got;
      FPosition += got;
    }
    return done;
  }
  int64_t Write(const void *, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    const int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? FPosition : Size();
    if (base + offset < 0)
      return -1;
    FPosition = base + offset;
    return FPosition;
  }
  int64_t Size() override { return FPrefixSize + FDataSize; }

private:
  TStream &FArchive;
  unsigned char FPrefix[2] = {};
  int FPrefixSize;
  int64_t FDataStart;
  int64_t FDataSize;
  int64_t FPosition = 0;
};

// The entry's inflate source, or none when its local header is missing. The
// data is never taken longer than the archive still holds.
std::unique_ptr<TStream> InflateSource(TUlvoZipEntriesEntry &entry) {
  const TCentralDirectoryFile &record = entry.CentralRecord;
  TStream *archive = entry.Collection()->Owner()->ArchiveStream();
  const auto offset = static_cast<int32_t>(record.RelativeOffsetOfLocalHeader);
  // The header read with the directory serves; entries of the scan have none.
  TLocalFile local;
  const TLocalFileHeader *header = &entry.LocalRecord;
  if (entry.LocalRecord.LocalFileHeaderSignature != LocalFileHeaderSignature) {
    if (archive == nullptr || !entry.Collection()->ReadLocalHeader(*archive, offset, local, true))
      return nullptr;
    header = &local;
  }
  if (archive == nullptr)
    return nullptr;
  unsigned char zlibHeader[2];
  int zlibHeaderSize = 0;
  if (record.CompressionMethod == 8) {
    ZlibHeader(record.GeneralPurposeBitFlag, zlibHeader);
    zlibHeaderSize = 2;
  }
  const int64_t start = int64_t(offset) + 30 + header->FilenameLength + header->ExtraFieldLength;
  const int64_t size = std::clamp<int64_t>(archive->Size() - start, 0, record.CompressedSize);
  return std::make_unique<TInflateSource>(*archive, zlibHeader, zlibHeaderSize, start, size);
}

} // namespace

void TUlvoZipEntriesEntry::SaveToPath(const QByteArray &Path) {
  const qsizetype folderEnd = StoredLevelsStart(Path, CentralRecord.FileName);
  FCollection->ExtractEntry(this, Path.left(folderEnd), Path.mid(folderEnd));
}

void TUlvoZipEntriesEntry::SaveToPath(const QByteArray &Folder, const QByteArray &Name) {
  FCollection->ExtractEntry(this, Folder, Name);
}

int64_t TUlvoZipEntriesEntry::BuildInflateSource(TMemoryStream &Source) {
  const std::unique_ptr<TStream> source = InflateSource(*this);
  if (!source)
    return 0;
  const int64_t size = source->Size();
  const int64_t start = Source.Position();
  Source.SetSize(start + size);
  const int64_t got = source->Read(Source.Memory() + start, size);
  Source.SetSize(start + got);
  Source.SetPosition(start + got);
  return got;
}

void TUlvoZip::RelayDecompressProgress(TStream *Sender) {
  if (OnDecompressFile)
    OnDecompressFile(this, static_cast<int32_t>(Sender->Position()), static_cast<int32_t>(FDecompressTotal));
}

void TUlvoZipEntries::ExtractEntry(TUlvoZipEntriesEntry *Entry, const QByteArray &Folder,
                                   const QByteArray &Name) {
  TTargetFolder folder(Folder);
  TOverwriteAction action = FOwner->OverwriteAction();
  QByteArray name = Name;
  if (action != oaOverwriteAll && action != oaSkipAll && FOwner->OnOverwriteFile) {
    if (folder.IsFile(name)) {
      QByteArray path = folder.PathOf(name);
      FOwner->OnOverwriteFile(FOwner, path, action);
      // A new path from the handler still lies in the folder.
      if (path != folder.PathOf(name)) {
        const bool inside = Folder.isEmpty() ? !path.startsWith('/') : path.startsWith(Folder);
        if (!inside)
          throw EInOutError(FileErrorMessage(true, DisplayPath(path),
                                             QStringLiteral("The path leads out of the target folder")));
        name = path.mid(Folder.size());
      }
    } else {
      action = oaOverwrite;
    }
  }
  if (action == oaOverwrite || action == oaOverwriteAll)
    WriteEntryFile(Entry, folder, name);
}

void TUlvoZipEntries::WriteEntryFile(TUlvoZipEntriesEntry *Entry, TTargetFolder &Folder,
                                     const QByteArray &Name) {
  if (Entry->FolderEntry) {
    Folder.MakeFolder(Name);
    return;
  }
  TFileStream file(Folder.CreateFile(Name, FOwner->ArchiveIdentity()), DisplayPath(Folder.PathOf(Name)));
  WriteEntryData(Entry, file);
  // Set through the open file: the same as setting it after closing, with
  // no second look-up of the path.
  if (FOwner->ApplyAtributes())
    SetHandleReadOnly(file.Handle(), (Entry->CentralRecord.ExternalFileAttributes & 0x01) != 0);
}

void TUlvoZipEntries::WriteEntryData(TUlvoZipEntriesEntry *Entry, TFileStream &Stream) {
  const TCentralDirectoryFile &record = Entry->CentralRecord;
  if ((record.CompressionMethod != 0 && record.CompressionMethod != 8) || Entry->Encrypted)
    throw Exception(QStringLiteral("Cannot process this file: ") + StoredName(Entry) + QLatin1Char(' '));

  const std::unique_ptr<TStream> source = InflateSource(*Entry);
  if (!source || source->Size() == 0)
    return;
  FOwner->FDecompressTotal = record.UncompressedSize;
  const int64_t size = record.UncompressedSize;

  if (record.CompressionMethod == 0) {
    Stream.CopyFrom(*source, size);
    return;
  }

  // Deflate expands its input at most 1032 times: a larger claim can never
  // come out whole, so it is written as nothing without reserving its size.
  constexpr int64_t kMaxDeflateRatio = 1032;
  if (size > (source->Size() + 1) * kMaxDeflateRatio)
    return;

  TZDecompressionStream inflater(source.get());
  inflater.OnChunkRead = [this](TCustomZStream *sender) { FOwner->RelayDecompressProgress(sender); };
  std::unique_ptr<unsigned char[]> buffer;
  try {
    buffer.reset(new unsigned char[static_cast<size_t>(size > 0 ? size : 1)]);
  } catch (const std::bad_alloc &) {
    throw Exception(QStringLiteral("Out of memory"));
  }
  if (inflater.Read(buffer.get(), size) != size)
    return;
  // In pieces: the system copies a small piece faster than one large one.
  constexpr int64_t piece = 65536;
  for (int64_t done = 0; done < size; done += piece)
    Stream.WriteBuffer(buffer.get() + done, std::min(piece, size - done));
}
