// Extraction of one entry of the open archive to a path.
#include "FileUtils.h"
#include "UlvoZip.h"
#include "zovzlib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

QString StoredName(const TUlvoZipEntriesEntry *entry) {
  return QString::fromUtf8(entry->CentralRecord.FileName);
}

// The number of levels the stored name itself names, counted at "/" only.
int StoredLevels(const QByteArray &storedName) {
  int levels = 0;
  for (const QByteArray &part : storedName.split('/'))
    if (!part.isEmpty())
      ++levels;
  return levels;
}

QString WithoutTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

// The folder that the stored name is unpacked below: the path less the levels
// that the stored name names.
QString TargetFolderOf(const QString &path, int levels) {
  QString folder = WithoutTrailingSlashes(path);
  for (int i = 0; i < levels; ++i) {
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
      return QString();
    folder = WithoutTrailingSlashes(folder.left(slash + 1));
  }
  return folder;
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

} // namespace

void TUlvoZipEntriesEntry::SaveToPath(const QString &Path) { FCollection->ExtractEntry(this, Path); }

int64_t TUlvoZipEntriesEntry::BuildInflateSource(TMemoryStream &Source) {
  int64_t written = 0;
  if (CentralRecord.CompressionMethod == 8) {
    unsigned char header[2];
    ZlibHeader(CentralRecord.GeneralPurposeBitFlag, header);
    written += Source.Write(header, 2);
  }
  TStream *archive = FCollection->Owner()->ArchiveStream();
  TLocalFile local;
  if (archive == nullptr ||
      !FCollection->ReadLocalHeader(*archive, static_cast<int32_t>(CentralRecord.RelativeOffsetOfLocalHeader),
                                    local, false, CentralRecord.CompressedSize))
    return 0;
  if (CentralRecord.CompressedSize != 0 && !local.CompressedData.isEmpty())
    written += Source.Write(local.CompressedData.constData(), local.CompressedData.size());
  return written;
}

void TUlvoZip::RelayDecompressProgress(TStream *Sender) {
  if (OnDecompressFile)
    OnDecompressFile(this, static_cast<int32_t>(Sender->Position()), static_cast<int32_t>(FDecompressTotal));
}

void TUlvoZipEntries::ExtractEntry(TUlvoZipEntriesEntry *Entry, const QString &Path) {
  TOverwriteAction action = FOwner->OverwriteAction();
  QString path = Path;
  if (action != oaOverwriteAll && action != oaSkipAll && FOwner->OnOverwriteFile) {
    if (QFileInfo(path).isFile())
      FOwner->OnOverwriteFile(FOwner, path, action);
    else
      action = oaOverwrite;
  }
  if (action == oaOverwrite || action == oaOverwriteAll)
    WriteEntryFile(Entry, path);
}

void TUlvoZipEntries::WriteEntryFile(TUlvoZipEntriesEntry *Entry, const QString &Path) {
  if (Entry->FolderEntry) {
    // Missing folders above the target folder are made; inside the archive a
    // folder entry makes its own level only, as the archive lists each level.
    const QString folder = WithoutTrailingSlashes(Path);
    const QString base = TargetFolderOf(folder, StoredLevels(Entry->CentralRecord.FileName));
    if (!base.isEmpty())
      QDir().mkpath(base);
    ::mkdir(QFile::encodeName(folder).constData(), 0777);
    return;
  }

  // Windows refuses to replace a read-only file, whoever asks.
  if (FileIsReadOnly(Path))
    throw EInOutError(
        QStringLiteral("Cannot create file \"%1\". %2")
            .arg(QFileInfo(Path).absoluteFilePath(), QString::fromLocal8Bit(std::strerror(EACCES))));
  {
    TFileStream file(Path, fmCreate | fmShareExclusive);
    WriteEntryData(Entry, file);
  }
  if (FOwner->ApplyAtributes())
    SetFileReadOnly(Path, (Entry->CentralRecord.ExternalFileAttributes & 0x01) != 0);
}

void TUlvoZipEntries::WriteEntryData(TUlvoZipEntriesEntry *Entry, TFileStream &Stream) {
  const TCentralDirectoryFile &record = Entry->CentralRecord;
  if ((record.CompressionMethod != 0 && record.CompressionMethod != 8) || Entry->Encrypted)
    throw Exception(QStringLiteral("Cannot process this file: ") + StoredName(Entry) + QLatin1Char(' '));

  TMemoryStream source;
  if (Entry->BuildInflateSource(source) == 0)
    return;
  source.SetPosition(0);
  FOwner->FDecompressTotal = record.UncompressedSize;
  const int64_t size = record.UncompressedSize;

  if (record.CompressionMethod == 0) {
    Stream.CopyFrom(source, size);
    return;
  }

  TZDecompressionStream inflater(&source);
  inflater.OnChunkRead = [this](TCustomZStream *sender) { FOwner->RelayDecompressProgress(sender); };
  std::unique_ptr<unsigned char[]> buffer;
  try {
    buffer.reset(new unsigned char[static_cast<size_t>(size > 0 ? size : 1)]);
  } catch (const std::bad_alloc &) {
    throw Exception(QStringLiteral("Out of memory"));
  }
  if (inflater.Read(buffer.get(), size) == size)
    Stream.WriteBuffer(buffer.get(), size);
}
