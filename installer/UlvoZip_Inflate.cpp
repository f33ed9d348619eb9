#include "UlvoZip_Inflate.h"

#include "UlvoZip.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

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

// The archive file seen through pread with a position of its own, so that
// each worker reads it without moving anyone else's.
class TPreadView : public TReadOnlyView {
public:
  explicit TPreadView(const TFileStream &file, int64_t size) : FFile(file), FSize(size) {}
  int64_t Read(void *buffer, int64_t count) override {
    const int64_t got = FFile.ReadAt(FPosition, buffer, count);
    FPosition += got;
    return got;
  }
  int64_t Size() override { return FSize; }

private:
  const TFileStream &FFile;
  int64_t FSize;
};

// Thrown through zlib's stream to end a worker's inflating early.
struct TCancelled {};

} // namespace

bool CanComeOutWhole(int64_t size, int64_t sourceSize) {
  constexpr int64_t kMaxDeflateRatio = 1032;
  return size <= (sourceSize + 1) * kMaxDeflateRatio;
}

bool EntrySourceRange(TUlvoZipEntriesEntry &entry, TSourceRange &range) {
  const TCentralDirectoryFile &record = entry.CentralRecord;
  TUlvoZip *zip = entry.Collection()->Owner();
  TStream *archive = zip->ArchiveStream();
  if (archive == nullptr)
    return false;
  const auto offset = static_cast<int32_t>(record.RelativeOffsetOfLocalHeader);
  // The header read with the directory serves; entries of the scan have none.
  TLocalFile local;
  const TLocalFileHeader *header = &entry.LocalRecord;
  if (entry.LocalRecord.LocalFileHeaderSignature != LocalFileHeaderSignature) {
    if (!entry.Collection()->ReadLocalHeader(*archive, offset, local, true))
      return false;
    header = &local;
  }
  range = TSourceRange{};
  if (record.CompressionMethod == 8) {
    ZlibHeader(record.GeneralPurposeBitFlag, range.Prefix);
    range.PrefixSize = 2;
  }
  range.Start = int64_t(offset) + 30 + header->FilenameLength + header->ExtraFieldLength;
  // The data is never taken longer than the archive holds.
  range.Size = std::clamp<int64_t>(zip->ArchiveSize() - range.Start, 0, record.CompressedSize);
  return true;
}

int64_t TInflateSource::Read(void *buffer, int64_t count) {
  auto *out = static_cast<unsigned char *>(buffer);
  int64_t done = 0;
  while (done < count && FPosition < FRange.PrefixSize)
    out[done++] = FRange.Prefix[FPosition++];
  const int64_t want = std::min(count - done, Size() - FPosition);
  if (want > 0) {
    const int64_t at = FRange.Start + FPosition - FRange.PrefixSize;
    if (FArchive.Seek(at, soFromBeginning) != at)
      return done;
    const int64_t got = std::max<int64_t>(FArchive.Read(out + done, want), 0);
    done += got;
    FPosition += got;
  }
  return done;
}

TInflated InflateEntry(TStream &source, int64_t size, bool checkValue, const TZNotifyEvent &onChunk,
                       std::unique_ptr<unsigned char[]> buffer) {
  TZDecompressionStream inflater(&source);
  if (!checkValue)
    inflater.SkipCheckValue();
  inflater.OnChunkRead = onChunk;
  TInflated result;
  result.Data = std::move(buffer);
  try {
    if (!result.Data)
      result.Data.reset(new unsigned char[static_cast<size_t>(size > 0 ? size : 1)]);
  } catch (const std::bad_alloc &) {
    throw Exception(QStringLiteral("Out of memory"));
  }
  result.Produced = inflater.Read(result.Data.get(), size);
  result.Ended = inflater.StreamEnded();
  return result;
}

// ---------------------------------------------------------------------------

TInflateAhead::TInflateAhead(TUlvoZipEntries &entries, const TFileStream &archive, int workers,
                             int64_t budget)
    : FEntries(entries), FArchive(archive), FBudget(budget) {
  for (int i = 0; i < workers; ++i)
    FWorkers.emplace_back([this] { Work(); });
}

TInflateAhead::~TInflateAhead() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
  }
  FWake.notify_all();
  for (std::thread &worker : FWorkers)
    worker.join();
}

void TInflateAhead::Plan(int after) {
  FPlanned = std::max(FPlanned, after);
  for (int i = FPlanned + 1; i < FEntries.Count(); ++i) {
    TUlvoZipEntriesEntry *entry = FEntries.EntryAt(i);
    const TCentralDirectoryFile &record = entry->CentralRecord;
    TSourceRange range;
    const bool inflated = !entry->FolderEntry && !entry->Encrypted && record.CompressionMethod == 8 &&
                          EntrySourceRange(*entry, range) && range.Size > 0 &&
                          CanComeOutWhole(record.UncompressedSize, range.PrefixSize + range.Size);
    if (inflated) {
      const int64_t size = record.UncompressedSize;
      if (FReserved > 0 && FReserved + size > FBudget)
        return;
      auto job = std::make_shared<TJob>();
      job->Index = i;
      job->Range = range;
      job->Size = size;
      // Without memory for it the entry is left to the inflating in place.
      job->Buffer.reset(new (std::nothrow) unsigned char[static_cast<size_t>(size > 0 ? size : 1)]);
      if (!job->Buffer) {
        FPlanned = i;
        continue;
      }
      FReserved += size;
      std::lock_guard<std::mutex> lock(FLock);
      FJobs.push_back(std::move(job));
      FWake.notify_one();
    }
    FPlanned = i;
  }
}

std::unique_ptr<TInflateAheadResult> TInflateAhead::Take(TUlvoZipEntriesEntry *entry) {
  // Entries come in directory order: look from the last one on.
  const int count = FEntries.Count();
  int index = -1;
  for (int k = 0; k < count && index < 0; ++k)
    if (FEntries.EntryAt((FCursor + k) % count) == entry)
      index = (FCursor + k) % count;
  if (index < 0)
    return nullptr;
  FCursor = index;

  std::unique_lock<std::mutex> lock(FLock);
  // Results of entries the caller passed over are dropped.
  while (!FJobs.empty() && FJobs.front()->Index < index) {
    FReserved -= FJobs.front()->Size;
    FJobs.pop_front();
  }
  std::shared_ptr<TJob> job;
  if (!FJobs.empty() && FJobs.front()->Index == index) {
    job = FJobs.front();
    FJobs.pop_front();
  }
  lock.unlock();
  // The entry's own buffer is the caller's now; what is reserved is for
  // the entries after it.
  if (job)
    FReserved -= job->Size;
  Plan(index);
  if (!job)
    return nullptr;
  lock.lock();
  if (!job->Started) {
    // No worker has it yet: waiting would only add a hand-over.
    job->Started = true;
    lock.unlock();
    Run(*job);
    lock.lock();
  }
  FDone.wait(lock, [&] { return job->Done; });
  return std::move(job->Result);
}

void TInflateAhead::Work() {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    std::shared_ptr<TJob> job;
    FWake.wait(lock, [&] {
      if (FStop)
        return true;
      for (const std::shared_ptr<TJob> &j : FJobs)
        if (!j->Started) {
          job = j;
          return true;
        }
      return false;
    });
    if (FStop)
      return;
    job->Started = true;
    lock.unlock();
    Run(*job);
    lock.lock();
  }
}

void TInflateAhead::Run(TJob &job) {
  auto result = std::make_unique<TInflateAheadResult>();
  TPreadView view(FArchive, job.Range.Start + job.Range.Size);
  TInflateSource source(view, job.Range);
  auto note = [&](TCustomZStream *sender) {
    if (FStop)
      throw TCancelled();
    result->Positions.push_back(sender->Position());
  };
  try {
    result->Inflated = InflateEntry(source, job.Size, false, note, std::move(job.Buffer));
    if (result->Inflated.Ended) {
      // The trailer was reached: its check value decides, as in place.
      result->Positions.clear();
      source.SetPosition(0);
      result->Inflated = InflateEntry(source, job.Size, true, note, std::move(result->Inflated.Data));
    }
  } catch (const TCancelled &) {
  } catch (...) {
    result->Failure = std::current_exception();
  }
  std::lock_guard<std::mutex> lock(FLock);
  job.Result = std::move(result);
  job.Done = true;
  FDone.notify_all();
}
