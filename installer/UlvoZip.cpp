/*
 * Reads the directory of a ZIP archive into a list of entries and keeps the archive open for them.
 * OpenArchive opens the file, and OpenArchiveStream hands it to LoadDirectory. LoadDirectory looks
 * for the end-of-central-directory record near the end of the file, reads the central records it
 * points to, then reads each entry's local header. With no end record, it walks local headers from
 * offset 0 and builds central records and an end record from them. All reads of the archive go
 * through ReadAt and ReadBytes, which turn unreachable positions and oversized lengths into short
 * reads instead of large allocations. The owner's end record, comment position and flags are
 * shared state: LoadDirectory resets them and the comment methods reuse them.
 */
#include "UlvoZip.h"

#include "FileUtils.h"
#include "UlvoZip_Inflate.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Reads up to count bytes at pos; a position that cannot be reached reads nothing.
int64_t ReadAt(TStream &stream, int64_t pos, void *buffer, int64_t count) {
  // A negative position, or a seek that lands elsewhere, returns 0 without reading, so callers get
  // a short read and never bytes from another place.
  if (pos < 0 || stream.Seek(pos, soFromBeginning) != pos)
    return 0;
  return stream.Read(buffer, count);
}

// Reads a string of the given length at the stream's position; never more
// than the stream still holds, so a hostile length allocates nothing extra.
QByteArray ReadBytes(TStream &stream, int64_t length) {
  if (length <= 0)
    return {};
  const int64_t position = stream.Position();
  // The bytes still left after the position, never below zero; e.g. a length of 1000 with 10 bytes
  // left allocates only 10.
  const int64_t left = position < 0 ? 0 : std::max<int64_t>(stream.Size() - position, 0);
  QByteArray bytes(static_cast<qsizetype>(std::min(length, left)), '\0');
  if (bytes.isEmpty())
    return bytes;
  // Shrinks to what Read delivered, so a short read leaves no trailing zero bytes in the string.
  bytes.resize(static_cast<qsizetype>(stream.Read(bytes.data(), bytes.size())));
  return bytes;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Days from 1 January of year 1 (proleptic Gregorian) to the given date.
int64_t DayNumber(int year, int month, int day) {
  static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int64_t y = year - 1;
  // Worked: DayNumber(1, 1, 1) = 0 + 0 + 1 = 1. Every caller passes a month of 1 to 12, which
  // indexing before requires.
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + before[month - 1] + day;
  // The leap day counts only from March on.
  if (month > 2 && IsLeapYear(year))
    ++days;
  return days;
}

TDateTime DosDateTimeToDateTime(uint16_t date, uint16_t time) {
  static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Bits 15-9 hold years since 1980, bits 8-5 the month and bits 4-0 the day; e.g. 22639 =
  // (44<<9)|(3<<5)|15 is 15 March 2024.
  const int year = 1980 + (date >> 9);
  const int month = (date >> 5) & 0x0F;
  const int day = date & 0x1F;
  // Bits 15-11 hold the hour, 10-5 the minute and 4-0 the seconds halved; e.g. 27594 =
  // (13<<11)|(30<<5)|10 is 13:30:20.
  const int hour = time >> 11;
  const int minute = (time >> 5) & 0x3F;
  const int halfSeconds = time & 0x1F;
  // An all-zero date has month 0 and fails here, and callers rely on this throw to reject
  // zero-filled or garbled headers.
  if (month < 1 || month > 12 || day < 1 ||
      day > monthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0) || hour > 23 || minute > 59 ||
      halfSeconds > 29)
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  // 30 December 1899 is day 693594 on this count, the zero of TDateTime. The fraction is the time
  // of day; e.g. 13:30:20 adds 48620/86400, about 0.5627.
  const int64_t days = DayNumber(year, month, day) - DayNumber(1899, 12, 30);
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + halfSeconds * 2) / 86400.0;
}

// Every line gets a CR LF, the last one included, so {"a","b"} gives "a\r\nb\r\n", and SplitLines
// turns that back into the same list.
QString LinesText(const QStringList &lines) {
  QString text;
  for (const QString &line : lines)
    text += line + QStringLiteral("\r\n");
  return text;
}

// Splits at CR, LF or CR LF; a break at the very end starts no empty line.
QStringList SplitLines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != u'\r' && text[end] != u'\n')
      ++end;
    lines.append(text.mid(start, end - start));
    // A CR directly followed by LF is one break: "a\r\nb\n" gives "a","b", while "a\n\nb" keeps
    // its empty middle line. An empty text gives an empty list.
    if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

// Turns a stored name into a backslash path without a drive. "C:/dir//f.txt" first becomes
// "C:\dir\f.txt", then loses everything up to the first ":\" and becomes "dir\f.txt". Bytes that
// are not UTF-8 become replacement characters.
QString NormalizedEntryPath(const QByteArray &storedName) {
  QString name = QString::fromUtf8(storedName);
  name.replace(QStringLiteral("//"), QStringLiteral("\\"));
  name.replace(u'/', u'\\');
  const qsizetype drive = name.indexOf(QStringLiteral(":\\"));
  if (drive >= 0)
    name.remove(0, drive + 2);
  return name;
}

// The index just past the last "\" or ":", or 0 when there is none; for "dir\f.txt" it is 4.
qsizetype NameStart(const QString &path) {
  return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':')) + 1;
}

// The archive seen through one buffer while its directory is read: a
// system call for many small fields instead of one each, and the size taken
// once.
class TReadCache : public TReadOnlyView {
public:
  // The size is read once here and never refreshed.
  explicit TReadCache(TStream &stream) : FStream(stream), FSize(stream.Size()) {}

  int64_t Read(void *buffer, int64_t count) override {
    auto *out = static_cast<unsigned char *>(buffer);
    int64_t done = 0;
    while (done < count) {
      // A position outside the buffered span from FStart to FStart + FFill needs either a direct
      // read or a refill.
      if (FPosition < FStart || FPosition >= FStart + FFill) {
        // Requests of a whole window or more skip the buffer instead of being copied through it.
        if (count - done >= Window)
          return done + Direct(out + done, count - done);
        // The refill starts at the current position, so a run of small forward field reads is
        // served from one 64 KiB read.
        FStart = FPosition;
        FFill = 0;
        if (FStream.Seek(FStart, soFromBeginning) != FStart)
          return done;
        FFill = std::max<int64_t>(FStream.Read(FBuffer.data(), Window), 0);
        // Nothing more to read, and the short count tells the caller so.
        if (FFill == 0)
          return done;
      }
      // Copies what the buffer holds from the position on, at most what is still wanted; the loop
      // refills for the rest.
      const int64_t n = std::min(count - done, FStart + FFill - FPosition);
      std::memcpy(out + done, FBuffer.data() + (FPosition - FStart), static_cast<size_t>(n));
      done += n;
      FPosition += n;
    }
    return done;
  }
  int64_t Size() override { return FSize; }

private:
  static constexpr int64_t Window = 65536;

  int64_t Direct(unsigned char *out, int64_t count) {
    if (FStream.Seek(FPosition, soFromBeginning) != FPosition)
      return 0;
    // A failed read counts as 0, so the position never moves backwards.
    const int64_t got = std::max<int64_t>(FStream.Read(out, count), 0);
    FPosition += got;
    return got;
  }

  TStream &FStream;
  const int64_t FSize;
  std::vector<unsigned char> FBuffer = std::vector<unsigned char>(Window);
  int64_t FStart = 0;
  int64_t FFill = 0;
};

// The format holds at most this many entries.
constexpr int MaxEntries = 65535;

} // namespace

// The folder part ends in "\" or is empty, and NormalizedEntryName returns the rest, so the two
// joined give the whole normalized path.
QString NormalizedEntryFolder(const QByteArray &StoredName) {
  const QString path = NormalizedEntryPath(StoredName);
  return path.left(NameStart(path));
}

// Empty for a name that ends in a separator, e.g. "dir/" gives "".
QString NormalizedEntryName(const QByteArray &StoredName) {
  const QString path = NormalizedEntryPath(StoredName);
  return path.mid(NameStart(path));
}

// ---------------------------------------------------------------------------

TUlvoZipEntriesEntry::TUlvoZipEntriesEntry(TUlvoZipEntries *collection) : FCollection(collection) {}

// 46 bytes is the fixed part of a central header, followed by the three variable fields;
// ScanLocalHeaders sums these sizes into the directory size it records.
int TUlvoZipEntriesEntry::CentralRecordSize() const {
  return 46 + CentralRecord.FilenameLength + CentralRecord.ExtraFieldLength + CentralRecord.FileCommentLength;
}

// ---------------------------------------------------------------------------

TUlvoZipEntries::TUlvoZipEntries(TUlvoZip *owner) : FOwner(owner) {}

TUlvoZipEntriesEntry *TUlvoZipEntries::EntryAt(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return FItems[static_cast<size_t>(index)].get();
}

TUlvoZipEntriesEntry *TUlvoZipEntries::Add() {
  // Each entry is owned through unique_ptr, so its address stays fixed as more entries are added.
  FItems.push_back(std::make_unique<TUlvoZipEntriesEntry>(this));
  return FItems.back().get();
}

void TUlvoZipEntries::FillEntry(TUlvoZipEntriesEntry *entry, const TCentralDirectoryFile &record) {
  // Converted first, so an invalid date throws before any field of the entry changes; callers
  // depend on this to keep bad entries out of the list.
  entry->EntryDate = DosDateTimeToDateTime(record.LastModFileDate, record.LastModFileTime);
  // Bit 0 of the general purpose flag marks encryption, and 0x10 in the external attributes is the
  // MS-DOS directory bit.
  entry->Encrypted = (record.GeneralPurposeBitFlag & 0x0001) != 0;
  entry->FolderEntry = (record.ExternalFileAttributes & 0x10) != 0;
  // Methods 8 and 9 are deflate and deflate64, whose flag bits 1 and 2 give the compression
  // option; any other method is reported as ctUnknown.
  if (record.CompressionMethod == 8 || record.CompressionMethod == 9)
    entry->EntryCompression = static_cast<TZipCompressionType>((record.GeneralPurposeBitFlag >> 1) & 3);
  else
    entry->EntryCompression = ctUnknown;
  entry->CentralRecord = record;
}

void TUlvoZipEntries::LoadDirectory(TStream &Archive) {
  // Every directory read in this call goes through one 64 KiB buffer that is freed on return.
  TReadCache Stream(Archive);
  FIsZip = false;
  Clear();
  // Clears the owner's state from a previous archive, so a failed load leaves none of it behind.
  FOwner->FEndRecord = TEndOfCentralDir{};
  FOwner->FEndRecordPos = 0;
  FOwner->FCommentPos = 0;
  FOwner->FEndRecordInFile = false;
  try {
    // When an end record is found, its central directory decides the result, and a failure there
    // does not fall back to the local-header scan. When none is found, the scan builds the
    // entries, and FBadEntriesFound marks that they were recovered this way.
    if (LocateEndRecord(Stream)) {
      if (ReadCentralDirectory(Stream)) {
        FIsZip = true;
        ReadLocalHeaders(Stream);
      }
    } else if (ScanLocalHeaders(Stream)) {
      FIsZip = Count() > 0;
      if (FIsZip)
        FOwner->FBadEntriesFound = true;
    }
  } catch (const std::exception &) {
    // A std::exception on either path leaves an empty list and IsZip false.
    FIsZip = false;
    Clear();
  }
}

bool TUlvoZipEntries::LocateEndRecord(TStream &Stream) {
  const int64_t size = Stream.Size();
  // 22 bytes is an end record with an empty comment, so a smaller file cannot hold one.
  if (size < 22)
    return false;

  // Candidates run from high to low; a "P" without the rest of the
  // signature skips four places, since no signature can start inside it.
  auto search = [&](int64_t start, int64_t budget) -> bool {
    const int64_t low = std::max<int64_t>(start - budget, 0);
    // Four extra bytes let the test at start read b[3]. The buffer is zero-filled, so bytes that a
    // short read did not deliver never match.
    std::vector<unsigned char> window(static_cast<size_t>(start - low + 4), 0);
    ReadAt(Stream, low, window.data(), static_cast<int64_t>(window.size()));
    int64_t p = start;
    while (budget >= 0 && p >= 0) {
      const unsigned char *b = window.data() + (p - low);
      if (b[0] == 'P' && b[1] == 'K' && b[2] == 5 && b[3] == 6) {
        TUlvoZip &zip = *FOwner;
        zip.FEndRecord = TEndOfCentralDir{};
        // The record is read at p, and its comment, if any, starts right after its 22 bytes.
        ReadAt(Stream, p, &zip.FEndRecord, sizeof(TEndOfCentralDir));
        zip.FEndRecordPos = p;
        zip.FCommentPos = p + 22;
        zip.FEndRecordInFile = true;
        zip.FComment.clear();
        return true;
      }
      const int step = b[0] == 'P' ? 4 : 1;
      p -= step;
      budget -= step;
    }
    return false;
  };

  // The searches widen: first the last 278 bytes, then about 1 KiB more, then 64 KiB more,
  // reaching back to size - 66582. That goes past the 22 + 65535 bytes that the longest comment
  // allows. A 100-byte file is scanned from 78 down to 0 in the first search.
  if (search(size - 22, std::min<int64_t>(256, size)))
    return true;
  if (size >= 1024 && search(size - 278, 1024))
    return true;
  if (size >= 65536 && search(size - 1046, 65536))
    return true;
  return false;
}

bool TUlvoZipEntries::ReadCentralDirectory(TStream &Stream) {
  const TEndOfCentralDir &end = FOwner->FEndRecord;
  // The count is a 16-bit field, so at most 65535 records are read.
  const int n = end.TotalNumberOfEntriesInTheCentralDirOnThisDisk;
  try {
    const int64_t start = end.OffsetOfStartOfCentralDirectory;
    // A directory offset the stream cannot reach fails the load outright.
    if (Stream.Seek(start, soFromBeginning) != start)
      return false;
    for (int k = 0; k < n; ++k) {
      TCentralDirectoryFile record{};
      Stream.Read(static_cast<TCentralDirectoryFileHeader *>(&record), sizeof(TCentralDirectoryFileHeader));
      // Past the end of the file the header reads as zero, whose date
      // stamp is invalid: a hostile entry count ends here.
      DosDateTimeToDateTime(record.LastModFileDate, record.LastModFileTime);
      // Each variable field is capped by what the file still holds, whatever length it states.
      record.FileName = ReadBytes(Stream, record.FilenameLength);
      record.ExtraField = ReadBytes(Stream, record.ExtraFieldLength);
      record.FileComment = ReadBytes(Stream, record.FileCommentLength);
      FillEntry(Add(), record);
      if (FOwner->OnZipOpen)
        FOwner->OnZipOpen(FOwner, k, n);
    }
  } catch (const std::exception &) {
    return false;
  }
  return Count() == n;
}

void TUlvoZipEntries::ReadLocalHeaders(TStream &Stream) {
  // Reset here and set again for each entry whose local header cannot be read; such an entry keeps
  // an empty LocalRecord.
  FOwner->FBadEntriesFound = false;
  const int n = FOwner->FEndRecord.TotalNumberOfEntriesInTheCentralDirOnThisDisk;
  // Local headers of a sound archive never overlap, so their names and extra
  // fields together fit in the file; entries that point at the same bytes
  // again keep only the header fields.
  int64_t budget = Stream.Size();
  for (int i = 0; i < Count(); ++i) {
    TUlvoZipEntriesEntry *entry = FItems[static_cast<size_t>(i)].get();
    if (FOwner->OnZipOpen)
      FOwner->OnZipOpen(FOwner, i, n);
    const auto offset = static_cast<int32_t>(entry->CentralRecord.RelativeOffsetOfLocalHeader);
    if (!ReadLocalHeader(Stream, offset, entry->LocalRecord, true)) {
      FOwner->FBadEntriesFound = true;
      continue;
    }
    // Worked: in a 1000-byte file whose entries all point at one header with 600 bytes of name and
    // extra field, the budget is 400 after the first entry and -200 after the second. The budget
    // never grows, so the second entry and every later one lose those two fields.
    budget -= entry->LocalRecord.FileName.size() + entry->LocalRecord.ExtraField.size();
    if (budget < 0) {
      entry->LocalRecord.FileName.clear();
      entry->LocalRecord.ExtraField.clear();
    }
  }
}

bool TUlvoZipEntries::ReadLocalHeader(TStream &Stream, int32_t Offset, TLocalFile &Record, bool HeaderOnly,
                                      int64_t DataSize) {
  // Reset first, so a failed read returns an empty record rather than leftovers.
  Record = TLocalFile{};
  uint32_t signature = 0;
  // The signature is checked before anything else is taken from the offset.
  if (ReadAt(Stream, Offset, &signature, 4) != 4 || signature != LocalFileHeaderSignature)
    return false;
  // After the fixed header is read, the stream stands right after it, where ReadBytes takes the
  // name and then the extra field.
  ReadAt(Stream, Offset, static_cast<TLocalFileHeader *>(&Record), sizeof(TLocalFileHeader));
  Record.FileName = ReadBytes(Stream, Record.FilenameLength);
  Record.ExtraField = ReadBytes(Stream, Record.ExtraFieldLength);
  if (!HeaderOnly) {
    // Right after the extra field, even with general purpose bit 3.
    Stream.Seek(int64_t(Offset) + 30 + Record.FilenameLength + Record.ExtraFieldLength, soFromBeginning);
    // DataSize bytes, or fewer when the file ends first.
    Record.CompressedData = ReadBytes(Stream, DataSize);
  }
  return true;
}

bool TUlvoZipEntries::ScanLocalHeaders(TStream &Stream) {
  // Walks local headers laid end to end from offset 0 and builds a central record for each one.
  Clear();
  const int64_t size = Stream.Size();
  int64_t position = 0;
  int count = 0;
  int64_t directorySize = 0;
  int64_t afterLastRead = 0;
  bool seen = false;
  try {
    while (count < MaxEntries) {
      uint32_t signature = 0;
      const int64_t got = ReadAt(Stream, position, &signature, 4);
      // Ends 4 bytes past the last position probed, capped at the file size; it becomes the
      // directory offset of the built end record.
      afterLastRead = std::min(position + 4, size);
      // The first place without a local signature ends the scan, and nothing after it is looked
      // at.
      if (got != 4 || signature != LocalFileHeaderSignature)
        break;
      seen = true;
      TLocalFile local{};
      ReadAt(Stream, position, static_cast<TLocalFileHeader *>(&local), sizeof(TLocalFileHeader));
      local.FileName = ReadBytes(Stream, local.FilenameLength);
      local.ExtraField = ReadBytes(Stream, local.ExtraFieldLength);
      // At least 30 bytes further on, so the scan always ends.
      const int64_t next =
          position + 30 + local.FilenameLength + local.ExtraFieldLength + int64_t(local.CompressedSize);

      TCentralDirectoryFile central{};
      central.CentralFileHeaderSignature = CentralFileHeaderSignature;
      // Version made by 20 leaves the host byte 0, which is MS-DOS; the sizes are copied exactly
      // as the local header states them.
      central.VersionMadeBy = 20;
      central.VersionNeededToExtract = local.VersionNeededToExtract;
      central.GeneralPurposeBitFlag = local.GeneralPurposeBitFlag;
      central.CompressionMethod = local.CompressionMethod;
      central.LastModFileTime = local.LastModFileTime;
      central.LastModFileDate = local.LastModFileDate;
      central.Crc32 = local.Crc32;
      central.CompressedSize = local.CompressedSize;
      central.UncompressedSize = local.UncompressedSize;
      central.FilenameLength = local.FilenameLength;
      central.ExtraFieldLength = local.ExtraFieldLength;
      // A name ending in "/" gets the MS-DOS directory attribute 0x10 and any other name the
      // archive attribute 0x20, which FillEntry reads as folder or file.
      central.ExternalFileAttributes = local.FileName.endsWith('/') ? 0x10 : 0x20;
      central.RelativeOffsetOfLocalHeader = static_cast<uint32_t>(position);
      central.FileName = local.FileName;
      central.ExtraField = local.ExtraField;

      // Validates the date before the entry is added, so a failing entry is not kept.
      TUlvoZipEntriesEntry probe(this);
      FillEntry(&probe, central);
      TUlvoZipEntriesEntry *entry = Add();
      *entry = probe;

      ++count;
      // The sum of the records' sizes as if they were written out, stored in the built end record.
      directorySize += entry->CentralRecordSize();
      // e.g. a header at 0 with a 5-byte name, no extra field and 100 compressed bytes sends the
      // next probe to 135.
      position = next;
    }
  } catch (const std::exception &) {
  }
  // The end record is built from the scan, so later code sees a count, size and offset.
  // FEndRecordInFile stays false, so SetComment refuses to write.
  TEndOfCentralDir &end = FOwner->FEndRecord;
  end = TEndOfCentralDir{};
  end.EndOfCentralDirSignature = EndOfCentralDirSignature;
  // count never exceeds 65535 (MaxEntries), so the 16-bit field holds it.
  end.TotalNumberOfEntriesInTheCentralDirOnThisDisk = static_cast<uint16_t>(count);
  end.SizeOfTheCentralDirectory = static_cast<uint32_t>(directorySize);
  end.OffsetOfStartOfCentralDirectory = static_cast<uint32_t>(afterLastRead);
  // True once any signature was seen, even if its entry then failed; LoadDirectory then checks the
  // count.
  return seen;
}

// ---------------------------------------------------------------------------

TUlvoZip::TUlvoZip(QObject *AOwner) : QObject(AOwner), FEntries(std::make_unique<TUlvoZipEntries>(this)) {}

TUlvoZip::~TUlvoZip() = default;

void TUlvoZip::OpenArchive(const QByteArray &Name) {
  // The previous stream and entries go before the new file opens. FFileName changes only when
  // OpenArchiveFile returns without throwing, and it holds display text.
  CloseArchive();
  OpenArchiveFile(Name);
  FFileName = DisplayPath(Name);
}

void TUlvoZip::OpenArchiveFile(const QByteArray &Name) {
  struct stat st;
  // Only a missing file or path component gives "not found"; any other stat failure is left to the
  // open below.
  if (Name.isEmpty() || (::stat(Name.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)))
    throw Exception(QStringLiteral("File \"%1\" not found!").arg(DisplayPath(Name)));
  // A file no one may write is opened for reading only; any other is opened for reading and
  // writing, which SetComment needs.
  const bool readOnly = FileIsReadOnly(Name);
  auto stream =
      std::make_unique<TFileStream>(Name, (readOnly ? fmOpenRead : fmOpenReadWrite) | fmShareDenyNone);
  FReadOnly = readOnly;
  // Taken from the handle before the stream is handed on, and stored only afterwards because
  // OpenArchiveStream clears it. If the file is not an archive, the stream is gone and the
  // identity stays empty.
  const TFileIdentity identity = IdentityOf(stream->Handle());
  OpenArchiveStream(std::move(stream));
  if (FArchiveStream)
    FArchiveIdentity = identity;
}

void TUlvoZip::OpenArchiveStream(std::unique_ptr<TStream> Stream) {
  // The workers and the target folder belong to the previous stream, so they go before it is
  // replaced.
  FInflateAhead.reset();
  FTargetFolder.reset();
  FArchiveStream = std::move(Stream);
  FArchiveIdentity = {};
  FArchiveSize = FArchiveStream ? FArchiveStream->Size() : 0;
  if (FArchiveStream)
    FEntries->LoadDirectory(*FArchiveStream);
  FIsZipFile = FArchiveStream && FEntries->IsZip();
  // A stream that is not a ZIP is closed again, so listeners see change 0 from CloseArchive and
  // then 1 below.
  if (!FIsZipFile)
    CloseArchive();
  FRebuildFileNames = true;
  SignalZipChange(1);
}

void TUlvoZip::CloseArchive() {
  // The workers read the archive and the entries: they go first.
  FInflateAhead.reset();
  FTargetFolder.reset();
  FEntries->Clear();
  FArchiveStream.reset();
  FArchiveIdentity = {};
  FIsZipFile = false;
  FReadOnly = false;
  FRebuildFileNames = true;
  SignalZipChange(0);
}

void TUlvoZip::SignalZipChange(int ChangeType) {
  if (OnZipChange)
    OnZipChange(this, ChangeType);
}

void TUlvoZip::SetActive(bool v) {
  // Does nothing until OpenArchive has set FFileName once.
  if (FFileName.isEmpty())
    return;
  if (v)
    OpenArchive(FFileName);
  else
    CloseArchive();
}

QStringList &TUlvoZip::Comment() {
  FComment.clear();
  // Read from the archive on every call, with the bytes decoded as UTF-8. The list is empty when
  // there is no archive, no comment, or an unreachable comment position.
  if (FIsZipFile && FArchiveStream && FEndRecord.ZipfileCommentLength != 0 &&
      FArchiveStream->Seek(FCommentPos, soFromBeginning) == FCommentPos)
    FComment = SplitLines(QString::fromUtf8(ReadBytes(*FArchiveStream, FEndRecord.ZipfileCommentLength)));
  return FComment;
}

void TUlvoZip::SetComment(const QStringList &v) {
  const QString text = LinesText(v);
  // Compared as joined text with the last comment read or set, so an equal list writes nothing.
  if (text == LinesText(FComment))
    return;
  const QByteArray bytes = text.toUtf8();
  // Both checks run before anything changes, so a refused comment leaves the file and FComment as
  // they were.
  if (FIsZipFile && FArchiveStream) {
    // A scanned archive has no end record in the file to rewrite, and the
    // record's length field holds 16 bits.
    if (!FEndRecordInFile)
      throw Exception(QStringLiteral("The archive has no end record to hold a comment"));
    if (bytes.size() > 65535)
      throw Exception(QStringLiteral("The archive comment is longer than 65535 bytes"));
  }
  FComment.clear();
  if (!FIsZipFile || !FArchiveStream)
    return;
  FComment = v;
  TEndOfCentralDir record = FEndRecord;
  record.ZipfileCommentLength = static_cast<uint16_t>(bytes.size());
  // The end record is rewritten in place with the new length, and the comment follows its 22
  // bytes.
  if (FArchiveStream->Seek(FEndRecordPos, soFromBeginning) != FEndRecordPos)
    throw EInOutError(QStringLiteral("Stream write error"));
  FArchiveStream->WriteBuffer(&record, sizeof record);
  FEndRecord = record;
  FCommentPos = FEndRecordPos + 22;
  // An empty comment cuts the file right after the end record.
  if (bytes.isEmpty())
    FArchiveStream->SetSize(FCommentPos);
  else
    FArchiveStream->WriteBuffer(bytes.constData(), bytes.size());
  FArchiveSize = FArchiveStream->Size();
}

const QStringList &TUlvoZip::FileNames() {
  // Built on the first call after an open or close, since both set FRebuildFileNames; each item is
  // an entry's normalized path, e.g. "dir\f.txt".
  if (FRebuildFileNames) {
    FFileNames.clear();
    for (int i = 0; i < FEntries->Count(); ++i) {
      const QByteArray &name = FEntries->EntryAt(i)->CentralRecord.FileName;
      FFileNames.append(NormalizedEntryFolder(name) + NormalizedEntryName(name));
    }
    FRebuildFileNames = false;
  }
  return FFileNames;
}
