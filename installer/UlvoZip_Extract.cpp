// Extraction of one entry of the open archive to a path.
#include "FileUtils.h"
#include "UlvoZip.h"
#include "UlvoZip_Inflate.h"
#include "zovzlib.h"

#include <algorithm>
#include <memory>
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

// The entry's inflate source, or none when its local header is missing.
std::unique_ptr<TStream> InflateSource(TUlvoZipEntriesEntry &entry) {
  TSourceRange range;
  if (!EntrySourceRange(entry, range))
    return nullptr;
  return std::make_unique<TInflateSource>(*entry.Collection()->Owner()->ArchiveStream(), range);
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

void TUlvoZip::RelayDecompressProgress(TStream *Sender) { FireDecompressFile(Sender->Position()); }

void TUlvoZip::FireDecompressFile(int64_t Current) {
  if (OnDecompressFile)
    OnDecompressFile(this, static_cast<int32_t>(Current), static_cast<int32_t>(FDecompressTotal));
}

void TUlvoZipEntries::ExtractEntry(TUlvoZipEntriesEntry *Entry, const QByteArray &Folder,
                                   const QByteArray &Name) {
  // The installer writes every entry in one folder: its handle serves them all.
  if (!FOwner->FTargetFolder || FOwner->FTargetFolder->Folder() != Folder)
    FOwner->FTargetFolder = std::make_unique<TTargetFolder>(Folder);
  TTargetFolder &folder = *FOwner->FTargetFolder;
  TOverwriteAction action = FOwner->OverwriteAction();
  QByteArray name = Name;
  if (action != oaOverwriteAll && action != oaSkipAll && FOwner->OnOverwriteFile) {
    if (folder.IsFile(name)) {
      QByteArray path = folder.PathOf(name);
      FOwner->OnOverwriteFile(FOwner, path, action);
      // A new path from the handler still lies in the folder.
      if (path != folder.PathOf(name))
        name = folder.NameOf(path);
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
  mode_t mode = 0;
  TFileStream file(Folder.CreateFile(Name, FOwner->ArchiveIdentity(), mode),
                   DisplayPath(Folder.PathOf(Name)));
  WriteEntryData(Entry, file);
  // Set through the open file: the same as setting it after closing, with
  // no second look-up of the path. A file that is not regular keeps its mode.
  if (FOwner->ApplyAtributes() && S_ISREG(mode))
    SetHandleReadOnly(file.Handle(), (Entry->CentralRecord.ExternalFileAttributes & 0x01) != 0, mode);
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

  if (!CanComeOutWhole(size, source->Size()))
    return;

  TInflated inflated;
  if (std::unique_ptr<TInflateAheadResult> ahead = InflatedAhead(Entry)) {
    // The events the inflating raised, in their order, then its failure.
    for (const int64_t position : ahead->Positions)
      FOwner->FireDecompressFile(position);
    if (ahead->Failure)
      std::rethrow_exception(ahead->Failure);
    inflated = std::move(ahead->Inflated);
  } else {
    inflated = InflateEntry(*source, size, true,
                            [this](TCustomZStream *sender) { FOwner->RelayDecompressProgress(sender); });
  }
  if (inflated.Produced != size)
    return;
  // In pieces: the system copies a small piece faster than one large one.
  constexpr int64_t piece = 65536;
  for (int64_t done = 0; done < size; done += piece)
    Stream.WriteBuffer(inflated.Data.get() + done, std::min(piece, size - done));
}

std::unique_ptr<TInflateAheadResult> TUlvoZipEntries::InflatedAhead(TUlvoZipEntriesEntry *Entry) {
  if (FOwner->FInflateWorkers <= 0)
    return nullptr;
  if (!FOwner->FInflateAhead) {
    const auto *archive = dynamic_cast<const TFileStream *>(FOwner->ArchiveStream());
    if (archive == nullptr)
      return nullptr;
    // Room for a few entries at once: the peak stays within twice the
    // largest entry and a few tens of MiB.
    constexpr int64_t budget = 16 << 20;
    FOwner->FInflateAhead = std::make_unique<TInflateAhead>(*this, *archive, FOwner->FInflateWorkers, budget);
  }
  return FOwner->FInflateAhead->Take(Entry);
}
