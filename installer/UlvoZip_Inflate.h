#pragma once
// Inflating the data of one entry, in place or ahead of time on worker
// threads. Private to the archive component.

#include "Streams.h"
#include "zovzlib.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TUlvoZipEntries;
class TUlvoZipEntriesEntry;

// Where an entry's inflate source lies: the zlib header, if any, followed by
// Size bytes of the archive from Start.
struct TSourceRange {
  unsigned char Prefix[2] = {};
  int PrefixSize = 0;
  int64_t Start = 0;
  int64_t Size = 0;
};

// False when the entry's local header is missing. Reads the archive only for
// an entry whose local header was not read with the directory.
bool EntrySourceRange(TUlvoZipEntriesEntry &entry, TSourceRange &range);

// The inflate source read in place: the zlib header, if any, followed by the
// entry's data as it lies in the archive, so that no copy of the data is held
// in memory. Reads see exactly the bytes a memory copy would hold.
class TInflateSource : public TReadOnlyView {
public:
  TInflateSource(TStream &archive, const TSourceRange &range) : FArchive(archive), FRange(range) {}

  int64_t Read(void *buffer, int64_t count) override;
  int64_t Size() override { return FRange.PrefixSize + FRange.Size; }

private:
  TStream &FArchive;
  TSourceRange FRange;
};

// Deflate expands its input at most 1032 times: a larger claim can never
// come out whole, so it is written as nothing without reserving its size.
bool CanComeOutWhole(int64_t size, int64_t sourceSize);

// A deflated entry inflated into a buffer of its uncompressed size.
struct TInflated {
  std::unique_ptr<unsigned char[]> Data;
  int64_t Produced = 0;
  // zlib reported the end of the data: its trailer was reached.
  bool Ended = false;
};

// Inflates Size bytes from the source in one read request; onChunk is fired
// for each block of input read, before the block is inflated. Raises what the
// decompression stream raises, and "Out of memory" when the buffer cannot be
// had. With checkValue false no Adler-32 is computed. A buffer given is
// used in place of a new one.
TInflated InflateEntry(TStream &source, int64_t size, bool checkValue, const TZNotifyEvent &onChunk,
                       std::unique_ptr<unsigned char[]> buffer = nullptr);

// Inflates the deflated entries of an archive file ahead of the window's
// thread, in directory order, on a few worker threads. A worker reads the
// entry's data with pread and inflates it into a buffer of its own, noting
// the progress positions the inflating reports; it touches nothing else. The
// caller takes each entry's result when its turn comes, replays the
// positions and raises a failure there, as the inflating in place would.
// What a worker made of one entry.
struct TInflateAheadResult {
  TInflated Inflated;
  // The stream's position at each block of input read.
  std::vector<int64_t> Positions;
  std::exception_ptr Failure;
};

class TInflateAhead {
public:
  // budget: bytes of results that may be held at once; one entry larger
  // than that is inflated alone.
  TInflateAhead(TUlvoZipEntries &entries, const TFileStream &archive, int workers, int64_t budget);
  ~TInflateAhead();
  TInflateAhead(const TInflateAhead &) = delete;
  TInflateAhead &operator=(const TInflateAhead &) = delete;

  // The result for the entry, waiting for it; none when the entry is not
  // inflated ahead (the caller then inflates it in place). Work for entries
  // before it is dropped, and work for the entries after it is started.
  std::unique_ptr<TInflateAheadResult> Take(TUlvoZipEntriesEntry *entry);

private:
  struct TJob {
    int Index = 0;
    TSourceRange Range;
    int64_t Size = 0;
    // Made by the planning thread, so that every buffer comes from one heap
    // and a freed one serves the next entry.
    std::unique_ptr<unsigned char[]> Buffer;
    bool Started = false;
    bool Done = false;
    std::unique_ptr<TInflateAheadResult> Result;
  };

  // Queues the entries after `after` that fit the budget.
  void Plan(int after);
  void Work();
  void Run(TJob &job);

  TUlvoZipEntries &FEntries;
  const TFileStream &FArchive;
  const int64_t FBudget;
  int FPlanned = -1; // the last entry looked at for planning
  int FCursor = 0;   // where the last entry taken was
  int64_t FReserved = 0;
  std::deque<std::shared_ptr<TJob>> FJobs; // in directory order
  std::mutex FLock;
  std::condition_variable FWake;
  std::condition_variable FDone;
  std::atomic<bool> FStop = false;
  std::vector<std::thread> FWorkers;
};
