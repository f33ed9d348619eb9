// The zlib decompression stream over a source stream.
#include "ZipBuilder.h"
#include "zovzlib.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Deterministic bytes that compress well but do not simply repeat: i*7 repeats every 256 bytes and
// i/251 shifts each new round, e.g. i=1 gives 7 and i=251 gives (1757+1)&0xFF = 222.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// Low byte of each Mersenne Twister output, so the result is nearly incompressible and the same
// for the same seed.
std::string Noise(size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char &c : s)
    c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Allocates count bytes and then shrinks to what Read returned, so an empty result means the
// stream had nothing left; count must not be negative.
std::string ReadAll(TStream &s, int64_t count) {
  std::string out(static_cast<size_t>(count), '\0');
  out.resize(static_cast<size_t>(s.Read(out.data(), count)));
  return out;
}

// Fails when f returns normally; only EZDecompressionError is caught, so any other exception
// escapes and fails the test by itself.
template <class F> void ExpectZError(F &&f, const char *message, int code) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const EZDecompressionError &e) {
    EXPECT_EQ(e.Message().toStdString(), message);
    EXPECT_EQ(e.ErrorCode(), code);
  }
}

TEST(ZDecompressionStream, ReadsBackInPiecesAndWhole) {
  const std::string plain = Pattern(300000);
  RecordingStream source(ZlibCompress(plain));
  TZDecompressionStream z(&source);
  // 1 + 99,999 bytes so far, and the next request for 500,000 gets only the remaining 200,000.
  std::string got = ReadAll(z, 1);
  got += ReadAll(z, 99999);
  got += ReadAll(z, 500000); // more than is left
  EXPECT_EQ(got.size(), plain.size());
  EXPECT_TRUE(got == plain);
  EXPECT_EQ(z.Position(), 300000);
  EXPECT_EQ(ReadAll(z, 10), ""); // the end: nothing more
}

TEST(ZDecompressionStream, ZeroByteReadTouchesNothing) {
  RecordingStream source(ZlibCompress("hello"));
  TZDecompressionStream z(&source);
  int chunks = 0;
  z.OnChunkRead = [&](TCustomZStream *) { ++chunks; };
  char c;
  EXPECT_EQ(z.Read(&c, 0), 0);
  EXPECT_TRUE(source.reads.empty());
  EXPECT_EQ(chunks, 0);
}

TEST(ZDecompressionStream, ChunkEventAfterEachBlockBeforeInflating) {
  // Stored deflate blocks keep the zlib data at the size of the noise plus a
  // few bytes; pick the noise length that makes it exactly 100,000 bytes.
  std::string plain, zdata;
  for (size_t n = 99900; n < 100000; ++n) {
    plain = Noise(n);
    zdata = ZlibCompress(plain, 0);
    if (zdata.size() == 100000)
      break;
  }
  // Stops the test if no length in the range gave exactly 100,000 bytes.
  ASSERT_EQ(zdata.size(), 100000u);
  RecordingStream source(zdata);
  TZDecompressionStream z(&source);
  struct Event {
    int64_t sourcePosition, inflated;
  };
  std::vector<Event> events;
  z.OnChunkRead = [&](TCustomZStream *sender) {
    EXPECT_EQ(sender, &z);
    // Records how far the source has been read and how many bytes have come out at the moment each
    // event fires.
    events.push_back({source.Position(), sender->Position()});
  };
  std::string out(plain.size(), '\0');
  ASSERT_EQ(z.Read(out.data(), static_cast<int64_t>(out.size())), static_cast<int64_t>(plain.size()));
  EXPECT_TRUE(out == plain);
  ASSERT_EQ(events.size(), 2u);
  // The first event comes after the first 65,536-byte source read and before anything is inflated,
  // so the source is read in chunks of that size.
  EXPECT_EQ(events[0].sourcePosition, 65536);
  EXPECT_EQ(events[0].inflated, 0);
  EXPECT_EQ(events[1].sourcePosition, 100000);
  // The first block has been inflated, the second not yet.
  EXPECT_GT(events[1].inflated, 65000);
  EXPECT_LT(events[1].inflated, 65536);
  ASSERT_GE(source.reads.size(), 2u);
  EXPECT_EQ(source.reads[0].count, 65536);
  // The second read gets the remaining 100,000 - 65,536 = 34,464 bytes.
  EXPECT_EQ(source.reads[1].got, 34464);
}

TEST(ZDecompressionStream, SourceStandsRightAfterTheData) {
  const std::string plain = Pattern(5000);
  const std::string zdata = ZlibCompress(plain);
  TMemoryStream source;
  source.WriteBuffer(zdata.data(), zdata.size());
  // Bytes after the zlib data that the decompressor must leave for the next reader.
  source.WriteBuffer("TRAILER", 7);
  source.SetPosition(0);
  TZDecompressionStream z(&source);
  EXPECT_EQ(ReadAll(z, 10000), plain);
  // Even if more than the zlib data was read, the source ends up right after the last zlib byte,
  // so TRAILER comes next.
  EXPECT_EQ(source.Position(), static_cast<int64_t>(zdata.size()));
  char rest[7];
  source.ReadBuffer(rest, 7);
  EXPECT_EQ(std::string(rest, 7), "TRAILER");
}

TEST(ZDecompressionStream, SourceMovedBetweenReadsIsMovedBack) {
  const std::string plain = Noise(200000, 7);
  TMemoryStream source;
  const std::string zdata = ZlibCompress(plain);
  source.WriteBuffer(zdata.data(), zdata.size());
  source.SetPosition(0);
  TZDecompressionStream z(&source);
  // 70,000 of the 200,000 noise bytes leave the stream partway through its source data.
  std::string got = ReadAll(z, 70000);
  source.SetPosition(3); // someone else used the source
  got += ReadAll(z, 200000);
  // Still equal: the stream goes on from where it left its source, not from where the source was
  // moved to.
  EXPECT_TRUE(got == plain);
}

TEST(ZDecompressionStream, SeekRules) {
  const std::string plain = Pattern(50000);
  TMemoryStream source;
  const std::string zdata = ZlibCompress(plain);
  source.WriteBuffer(zdata.data(), zdata.size());
  source.SetPosition(0);
  TZDecompressionStream z(&source);

  // Only at position 0 does the size query work: it inflates everything and restarts.
  EXPECT_EQ(z.Size(), 50000);
  EXPECT_EQ(z.Position(), 0);

  EXPECT_EQ(ReadAll(z, 1000), plain.substr(0, 1000));
  EXPECT_EQ(z.Position(), 1000);
  // Once reading has started, these moves are refused with code 0: to 500 or to 1000 from the
  // beginning, back by 1, and relative to the end.
  ExpectZError([&] { z.Seek(500, soFromBeginning); }, "Invalid ZStream operation!", 0);
  ExpectZError([&] { z.Seek(1000, soFromBeginning); }, "Invalid ZStream operation!", 0);
  ExpectZError([&] { z.Seek(-1, soFromCurrent); }, "Invalid ZStream operation!", 0);
  ExpectZError([&] { z.Seek(-10, soFromEnd); }, "Invalid ZStream operation!", 0);
  ExpectZError([&] { z.Size(); }, "Invalid ZStream operation!", 0);
  EXPECT_EQ(z.Position(), 50000); // the refused size query ran to the end first

  // Restart: the same bytes again.
  EXPECT_EQ(z.Seek(0, soFromBeginning), 0);
  // Seeking to 0 restarts inflating and also rewinds the source to 0.
  EXPECT_EQ(source.Position(), 0);
  EXPECT_EQ(ReadAll(z, 1000), plain.substr(0, 1000));

  // Forward skips, from the beginning and from the current position.
  EXPECT_EQ(z.Seek(20000, soFromBeginning), 20000);
  EXPECT_EQ(ReadAll(z, 10), plain.substr(20000, 10));
  // 20,010 + 9,990 = 30,000, since relative moves count from after the last read.
  EXPECT_EQ(z.Seek(9990, soFromCurrent), 30000);
  EXPECT_EQ(ReadAll(z, 10), plain.substr(30000, 10));
  // A move of 0 from the end skips to the end and reports 50,000.
  EXPECT_EQ(z.Seek(0, soFromEnd), 50000);

  // A skip past the end must come out whole.
  z.Seek(0, soFromBeginning);
  try {
    // 50,001 is one past the 50,000 bytes, so the skip raises EInOutError instead of stopping at
    // the end.
    z.Seek(50001, soFromBeginning);
    ADD_FAILURE() << "skipped past the end";
  } catch (const EInOutError &e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(ZDecompressionStream, WriteIsRefused) {
  TMemoryStream source;
  TZDecompressionStream z(&source);
  // Writing is refused with the same message and code 0.
  ExpectZError([&] { z.Write("x", 1); }, "Invalid ZStream operation!", 0);
}

TEST(ZDecompressionStream, ShortOrEmptySourceEndsWithoutError) {
  const std::string plain = Noise(40000, 3);
  const std::string zdata = ZlibCompress(plain);
  struct Case {
    const char *what;
    std::string source;
    size_t expectedPrefix; // bytes of plain that come out at least
  };
  // Empty input gives nothing, half the data gives at least 1,000 bytes, and data missing only the
  // 4-byte Adler-32 trailer still gives all 40,000.
  const Case cases[] = {
      {"empty", "", 0},
      {"cut in the middle", zdata.substr(0, zdata.size() / 2), 1000},
      {"cut before the trailer", zdata.substr(0, zdata.size() - 4), plain.size()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingStream source(c.source);
    TZDecompressionStream z(&source);
    const std::string got = ReadAll(z, 100000);
    EXPECT_GE(got.size(), c.expectedPrefix);
    // Never more than plain, and nothing at all from an empty source.
    EXPECT_LT(got.size(), c.source.empty() ? 1 : plain.size() + 1);
    EXPECT_TRUE(plain.compare(0, got.size(), got) == 0);
    // Once a cut source runs dry, later reads give nothing instead of an error.
    EXPECT_EQ(ReadAll(z, 100), "");
  }
}

TEST(ZDecompressionStream, PieceSizeDoesNotChangeWhatComesOut) {
  // Long matches leave output inside zlib when a small read fills up just as
  // the input runs out; the next read must still get it.
  std::string plain;
  // 40 runs of 3,000+i copies of one letter, each followed by 50 pattern bytes, so level 9
  // produces long matches.
  for (int i = 0; i < 40; ++i)
    plain += std::string(3000 + i, char('a' + i % 26)) + Pattern(50);
  const std::string zdata = ZlibCompress(plain, 9);
  std::vector<std::string> cuts = {zdata};
  // Prefixes from 8 bytes up, in steps of a sixteenth of the data, besides the whole of it.
  for (size_t n = 8; n < zdata.size(); n += zdata.size() / 16)
    cuts.push_back(zdata.substr(0, n));
  for (const std::string &data : cuts) {
    TMemoryStream whole;
    whole.WriteBuffer(data.data(), data.size());
    whole.SetPosition(0);
    TZDecompressionStream once(&whole);
    // One read asking for one byte more than plain gives the reference output for this prefix.
    const std::string expected = ReadAll(once, int64_t(plain.size()) + 1);
    ASSERT_TRUE(plain.compare(0, expected.size(), expected) == 0);
    for (int64_t piece : {1, 7, 100, 4096}) {
      SCOPED_TRACE(testing::Message() << data.size() << " bytes in pieces of " << piece);
      TMemoryStream source;
      source.WriteBuffer(data.data(), data.size());
      source.SetPosition(0);
      TZDecompressionStream z(&source);
      std::string got;
      for (std::string part; !(part = ReadAll(z, piece)).empty();)
        got += part;
      EXPECT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
      // Skipping over all of it in 8,192-byte pieces gets as far.
      z.Seek(0, soFromBeginning);
      // The forward seek must land exactly at the reference size, also for cut data.
      EXPECT_EQ(z.Seek(int64_t(expected.size()), soFromCurrent), int64_t(expected.size()));
    }
  }
}

TEST(ZDecompressionStream, CorruptDataRaisesZlibError) {
  const std::string good = ZlibCompress(Pattern(10000));
  std::string badCheck = good;
  badCheck[1] = static_cast<char>(badCheck[1] + 1); // header no longer a multiple of 31
  std::string badMethod = good;
  // The low four bits of the first byte give the method, and 7 is not deflate (8).
  badMethod[0] = 0x77;
  std::string badBlock = good;
  badBlock[2] = static_cast<char>(0x07); // final block of the reserved type 3
  // FDICT set: zlib asks for a dictionary that is never given.
  std::string dict = "\x78\xBB";
  // A four-byte dictionary id follows a header with FDICT set.
  dict += std::string("\x00\x00\x00\x01", 4);
  // The original deflate data follows, without its first two header bytes.
  dict += good.substr(2);
  const struct {
    const char *what;
    std::string data;
    const char *message;
    int code;
  } cases[] = {
      {"header check", badCheck, "data error", Z_DATA_ERROR},
      {"method", badMethod, "data error", Z_DATA_ERROR},
      {"block type", badBlock, "data error", Z_DATA_ERROR},
      {"dictionary", dict, "need dictionary", Z_NEED_DICT},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryStream source;
    source.WriteBuffer(c.data.data(), c.data.size());
    source.SetPosition(0);
    TZDecompressionStream z(&source);
    char buf[100];
    // The error shows up on the first read, with the message and zlib code of the case.
    ExpectZError([&] { z.Read(buf, sizeof buf); }, c.message, c.code);
  }
}

TEST(ZDecompressionStream, MessageTable) {
  const struct {
    int code;
    const char *message;
  } cases[] = {
      {Z_NEED_DICT, "need dictionary"},
      {Z_STREAM_END, "stream end"},
      {Z_OK, "ok"},
      {Z_ERRNO, "file error"},
      {Z_STREAM_ERROR, "stream error"},
      {Z_DATA_ERROR, "data error"},
      {Z_MEM_ERROR, "insufficient memory"},
      {Z_BUF_ERROR, "buffer error"},
      {Z_VERSION_ERROR, "incompatible version"},
  };
  for (const auto &c : cases) {
    // Builds the exception straight from the zlib code, so the message comes from the code alone.
    const EZDecompressionError e(c.code);
    EXPECT_EQ(e.Message().toStdString(), c.message);
    EXPECT_EQ(e.ErrorCode(), c.code);
    const EZLibError &base = e;
    const Exception &root = base;
    // The same message comes through the EZLibError and Exception base references.
    EXPECT_EQ(root.Message().toStdString(), c.message);
  }
}

} // namespace
