#pragma once
// ZIP archive component: opens an archive, reads its directory into a
// collection of entries and extracts entries as files and folders.
// Read side only: single-disk archives with 32-bit sizes and offsets.

#include "Exceptions.h"
#include "FileUtils.h"
#include "Streams.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

static_assert(std::endian::native == std::endian::little, "archive records are read in place");

// Days since 30 December 1899, the fraction the time of day.
using TDateTime = double;

#pragma pack(push, 1)
struct TLocalFileHeader {
  uint32_t LocalFileHeaderSignature;
  uint16_t VersionNeededToExtract;
  uint16_t GeneralPurposeBitFlag;
  uint16_t CompressionMethod;
  uint16_t LastModFileTime;
  uint16_t LastModFileDate;
  uint32_t Crc32;
  uint32_t CompressedSize;
  uint32_t UncompressedSize;
  uint16_t FilenameLength;
  uint16_t ExtraFieldLength;
};

struct TCentralDirectoryFileHeader {
  uint32_t CentralFileHeaderSignature;
  uint16_t VersionMadeBy;
  uint16_t VersionNeededToExtract;
  uint16_t GeneralPurposeBitFlag;
  uint16_t CompressionMethod;
  uint16_t LastModFileTime;
  uint16_t LastModFileDate;
  uint32_t Crc32;
  uint32_t CompressedSize;
  uint32_t UncompressedSize;
  uint16_t FilenameLength;
  uint16_t ExtraFieldLength;
  uint16_t FileCommentLength;
  uint16_t DiskNumberStart;
  uint16_t InternalFileAttributes;
  uint32_t ExternalFileAttributes;
  uint32_t RelativeOffsetOfLocalHeader;
};

struct TEndOfCentralDir {
  uint32_t EndOfCentralDirSignature;
  uint16_t NumberOfThisDisk;
  uint16_t NumberOfTheDiskWithTheStartOfTheCentralDirectory;
  uint16_t TotalNumberOfEntriesInTheCentralDirOnThisDisk;
  uint16_t TotalNumberOfEntriesInTheCentralDir;
  uint32_t SizeOfTheCentralDirectory;
  uint32_t OffsetOfStartOfCentralDirectory;
  uint16_t ZipfileCommentLength;
};
#pragma pack(pop)

static_assert(sizeof(TLocalFileHeader) == 30);
static_assert(sizeof(TCentralDirectoryFileHeader) == 46);
static_assert(sizeof(TEndOfCentralDir) == 22);

constexpr uint32_t LocalFileHeaderSignature = 0x04034B50;
constexpr uint32_t CentralFileHeaderSignature = 0x02014B50;
constexpr uint32_t EndOfCentralDirSignature = 0x06054B50;

// The local header with the strings that follow it; CompressedData is
// filled only when an entry's data is read for extraction.
struct TLocalFile : TLocalFileHeader {
  QByteArray FileName;
  QByteArray ExtraField;
  QByteArray CompressedData;
};

struct TCentralDirectoryFile : TCentralDirectoryFileHeader {
  QByteArray FileName; // the entry's stored name
  QByteArray ExtraField;
  QByteArray FileComment;
};

enum TZipSaveMethod { FastSave, RebuildAll };
enum TZipCompressionType { ctNormal, ctMaximum, ctFast, ctSuperFast, ctNone, ctUnknown };
enum TOverwriteAction { oaSkip, oaSkipAll, oaOverwrite, oaOverwriteAll };

using TOnDecompressFile = std::function<void(QObject *Sender, int32_t Current, int32_t Total)>;
using TOnCompressFile = std::function<void(QObject *Sender, int32_t Current, int32_t Total)>;
using TOnZipOpen = std::function<void(QObject *Sender, int32_t Current, int32_t Total)>;
using TOnRebuildZip = std::function<void(QObject *Sender, int32_t Current, int32_t Total)>;
using TOnRemoveItems = std::function<void(QObject *Sender, int32_t Current, int32_t Total)>;
using TOnZipChange = std::function<void(QObject *Sender, int ChangeType)>;
using TOnAddItem = std::function<void(QObject *Sender, const QString &ItemName)>;
using TOnOverwriteFile = std::function<void(QObject *Sender, QByteArray &FileName, TOverwriteAction &Action)>;

// An index outside a list.
class EListError : public Exception {
public:
  using Exception::Exception;
};

class TInflateAhead;
struct TInflateAheadResult;
class TTargetFolder;
class TUlvoZip;
class TUlvoZipEntries;

class TUlvoZipEntriesEntry {
public:
  // Use TUlvoZipEntries::Add, which appends the entry.
  explicit TUlvoZipEntriesEntry(TUlvoZipEntries *collection);

  TUlvoZipEntries *Collection() const { return FCollection; }

  // 46 plus the name, extra field and comment lengths of CentralRecord.
  int CentralRecordSize() const;

  // Extraction of this entry to a path. Paths are the file system's bytes.
  // The path's folder is the path less the levels the stored name has, and
  // nothing is written outside it.
  void SaveToPath(const QByteArray &Path);
  // Extraction to Folder followed by Name, never outside Folder (the current
  // folder when empty), whatever links inside it lead to.
  void SaveToPath(const QByteArray &Folder, const QByteArray &Name);
  // Fills the inflate source; returns the bytes written into it.
  int64_t BuildInflateSource(TMemoryStream &Source);

  TCentralDirectoryFile CentralRecord{};
  // All zero when the local header was missing or the entry came from the scan.
  TLocalFile LocalRecord{};
  bool Encrypted = false;
  bool FolderEntry = false;
  TDateTime EntryDate = 0;
  TZipCompressionType EntryCompression = ctUnknown;

private:
  TUlvoZipEntries *FCollection;
};

class TUlvoZipEntries {
public:
  explicit TUlvoZipEntries(TUlvoZip *owner);
  TUlvoZipEntries(const TUlvoZipEntries &) = delete;
  TUlvoZipEntries &operator=(const TUlvoZipEntries &) = delete;

  TUlvoZip *Owner() const { return FOwner; }
  // The result of the last directory load.
  bool IsZip() const { return FIsZip; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index out of range.
  TUlvoZipEntriesEntry *EntryAt(int index) const;
  TUlvoZipEntriesEntry *Add();
  void Clear() { FItems.clear(); }

  void LoadDirectory(TStream &Stream);
  bool LocateEndRecord(TStream &Stream);
  bool ReadCentralDirectory(TStream &Stream);
  void ReadLocalHeaders(TStream &Stream);
  // Tells whether a local header was seen.
  bool ScanLocalHeaders(TStream &Stream);
  // False, with the record all zero, when no local header is at offset.
  // Unless HeaderOnly, also reads DataSize bytes of data (the central
  // record's compressed size) from right after the extra field; fewer when
  // the stream ends before.
  bool ReadLocalHeader(TStream &Stream, int32_t Offset, TLocalFile &Record, bool HeaderOnly,
                       int64_t DataSize = 0);

  // Extraction to Folder followed by Name, resolved beneath Folder.
  void ExtractEntry(TUlvoZipEntriesEntry *Entry, const QByteArray &Folder, const QByteArray &Name);
  void WriteEntryFile(TUlvoZipEntriesEntry *Entry, TTargetFolder &Folder, const QByteArray &Name);
  void WriteEntryData(TUlvoZipEntriesEntry *Entry, TFileStream &Stream);
  // The entry inflated by the workers, when they have it.
  std::unique_ptr<TInflateAheadResult> InflatedAhead(TUlvoZipEntriesEntry *Entry);

private:
  // Derives the decoded fields of an entry from its central record.
  void FillEntry(TUlvoZipEntriesEntry *entry, const TCentralDirectoryFile &record);

  TUlvoZip *FOwner;
  bool FIsZip = false;
  std::vector<std::unique_ptr<TUlvoZipEntriesEntry>> FItems;
};

class TUlvoZip : public QObject {
public:
  explicit TUlvoZip(QObject *AOwner = nullptr);
  ~TUlvoZip() override;

  void OpenArchive(const QByteArray &Name);
  void OpenArchive(const QString &Name) { OpenArchive(Name.toUtf8()); }
  void OpenArchiveFile(const QByteArray &Name);
  // Takes the stream over: it is freed by closing.
  void OpenArchiveStream(std::unique_ptr<TStream> Stream);
  void CloseArchive();
  virtual void SignalZipChange(int ChangeType);

  TUlvoZipEntries &Entries() { return *FEntries; }
  TStream *ArchiveStream() const { return FArchiveStream.get(); }
  const TEndOfCentralDir &EndRecord() const { return FEndRecord; }
  int64_t EndRecordPos() const { return FEndRecordPos; }
  int64_t CommentPos() const { return FCommentPos; }
  int64_t DecompressTotal() const { return FDecompressTotal; }
  bool BadEntriesFound() const { return FBadEntriesFound; }
  // Which file the open archive is; unknown for an archive not in a file.
  const TFileIdentity &ArchiveIdentity() const { return FArchiveIdentity; }
  // The open archive's size, taken when it was opened.
  int64_t ArchiveSize() const { return FArchiveSize; }

  // Worker threads that inflate deflated entries ahead of extraction, in
  // directory order (0: every entry is inflated when it is extracted). The
  // files, events and failures are the same either way.
  int InflateWorkers() const { return FInflateWorkers; }
  void SetInflateWorkers(int v) { FInflateWorkers = v; }

  // Handler of the decompression stream's chunk event: fires OnDecompressFile.
  void RelayDecompressProgress(TStream *Sender);
  // Fires OnDecompressFile with a position the stream had.
  void FireDecompressFile(int64_t Current);

  // Published properties.
  QString FileName() const { return FFileName; }
  void SetFileName(const QString &v) { FFileName = v; }
  bool IsZipFile() const { return FIsZipFile; }
  void SetIsZipFile(bool) {}
  TZipSaveMethod SaveMethod() const { return FSaveMethod; }
  void SetSaveMethod(TZipSaveMethod v) { FSaveMethod = v; }
  bool StoreRelativePath() const { return FStoreRelativePath; }
  void SetStoreRelativePath(bool v) { FStoreRelativePath = v; }
  bool StoreFolders() const { return FStoreFolders; }
  void SetStoreFolders(bool v) { FStoreFolders = v; }
  TZipCompressionType CompressionType() const { return FCompressionType; }
  void SetCompressionType(TZipCompressionType v) { FCompressionType = v == ctUnknown ? ctNormal : v; }
  // Reads the archive comment from the file, into the same list each time.
  QStringList &Comment();
  // Rewrites the archive comment in the file.
  void SetComment(const QStringList &v);
  const QStringList &FileNames();
  void SetFileNames(const QStringList &) {}
  bool UseTempFiles() const { return FUseTempFiles; }
  void SetUseTempFiles(bool v) { FUseTempFiles = v; }
  TOverwriteAction OverwriteAction() const { return FOverwriteAction; }
  void SetOverwriteAction(TOverwriteAction v) { FOverwriteAction = v; }
  QString ComponentVersion() const { return FComponentVersion; }
  void SetComponentVersion(const QString &) {}
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool ApplyAtributes() const { return FApplyAtributes; }
  void SetApplyAtributes(bool v) { FApplyAtributes = v; }
  bool Active() const { return FIsZipFile; }
  void SetActive(bool v);

  TOnDecompressFile OnDecompressFile;
  TOnCompressFile OnCompressFile;
  TOnZipChange OnZipChange;
  TOnZipOpen OnZipOpen;
  TOnAddItem OnAddItem;
  TOnRebuildZip OnRebuildZip;
  TOnRemoveItems OnRemoveItems;
  TOnOverwriteFile OnOverwriteFile;

private:
  friend class TUlvoZipEntries;
  friend class TUlvoZipEntriesEntry;

  std::unique_ptr<TUlvoZipEntries> FEntries;
  std::unique_ptr<TStream> FArchiveStream;
  TFileIdentity FArchiveIdentity;
  int64_t FArchiveSize = 0;
  int FInflateWorkers = 0;
  // Declared after the archive and the entries, which its workers read, so
  // that it is destroyed before them.
  std::unique_ptr<TInflateAhead> FInflateAhead;
  // The folder the last entry was written in, kept open for the next.
  std::unique_ptr<TTargetFolder> FTargetFolder;
  TEndOfCentralDir FEndRecord{};
  int64_t FEndRecordPos = 0;
  int64_t FCommentPos = 0;
  // The end record was read from the file, not built by the scan.
  bool FEndRecordInFile = false;
  QStringList FComment;
  QStringList FFileNames;
  bool FRebuildFileNames = true;
  int64_t FDecompressTotal = 0;
  bool FBadEntriesFound = false;

  QString FFileName;
  bool FIsZipFile = false;
  TZipSaveMethod FSaveMethod = FastSave;
  bool FStoreRelativePath = true;
  bool FStoreFolders = true;
  TZipCompressionType FCompressionType = ctMaximum;
  bool FUseTempFiles = false;
  TOverwriteAction FOverwriteAction = oaSkip;
  QString FComponentVersion = QStringLiteral("2.0");
  bool FReadOnly = false;
  bool FApplyAtributes = true;
};

// A stored name with "//" and "/" turned into "\" and anything up to a
// drive's ":\" removed: its folder part (up to the last "\" or ":") and its
// name part (after it).
QString NormalizedEntryFolder(const QByteArray &StoredName);
QString NormalizedEntryName(const QByteArray &StoredName);
