// SPDX-License-Identifier: GPL-2.0-or-later
// The archive reader on small data files written here byte by byte: the
// run-length codes, the walk to an entry, the reuse of a slot's block, the
// bytes it ignores, and its refusals of damaged files.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own accounts of the heap.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#else
#include <malloc.h>
#endif

#include "res/res.h"
#include "res/rledat_layout.h"
#include "support/pc_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct RawEntry {
  std::int16_t lastColumn = 0;
  std::int16_t lastRow = 0;
  Bytes rle;
  long length = -1;  // the stored length L; -1 for the data's own length
};

void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, static_cast<std::uint16_t>(v));
  put16(b, static_cast<std::uint16_t>(v >> 16));
}

struct ArchiveBytes {
  std::uint16_t word6 = 0;
  std::uint8_t lastTriple = 0;
  bool scoreTail = true;
};

// Header, palette (triple i is i mod 64, 2i mod 64, 3i mod 64), entries and
// the score tail.
Bytes archive(const std::vector<RawEntry>& entries, ArchiveBytes how = {}) {
  Bytes b = {'R', 'L', 'E', 'D', 'A', 'T'};
  put16(b, how.word6);
  for (int i = 0; i < 255; ++i) {
    b.push_back(static_cast<std::uint8_t>(i % 64));
    b.push_back(static_cast<std::uint8_t>(2 * i % 64));
    b.push_back(static_cast<std::uint8_t>(3 * i % 64));
  }
  b.insert(b.end(), 3, how.lastTriple);
  for (const RawEntry& e : entries) {
    put32(b, static_cast<std::uint32_t>(e.length < 0 ? static_cast<long>(e.rle.size()) : e.length));
    put16(b, static_cast<std::uint16_t>(e.lastColumn));
    put16(b, static_cast<std::uint16_t>(e.lastRow));
    b.insert(b.end(), e.rle.begin(), e.rle.end());
  }
  if (how.scoreTail) b.insert(b.end(), rledat::kScoreTailBytes, 0xC5);  // run codes, were they ever read
  return b;
}

std::string writeTemp(const std::string& name, const Bytes& bytes) {
  std::string path = testing::TempDir() + "res_archive_" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Two entries that the walk must step over before the one asked for.
const RawEntry kFirst = {2, 1, {0xC6, 9}};
const RawEntry kSecond = {0, 3, {1, 2, 3, 4}};

class ArchiveReader : public testpc::PcTest {
 protected:
  void TearDown() override {
    std::free(slot.pixels);
    testpc::PcTest::TearDown();
  }
  Bytes pixels() const { return Bytes(slot.pixels, slot.pixels + slot.width * slot.height); }

  // Loads `entry` and expects the program to end with `message` and status 1.
  void expectRefusal(const std::string& path, std::int16_t entry, const std::string& message) {
    testing::internal::CaptureStderr();
    const int status = testpc::exitStatusOf([&] { loadImage(path.c_str(), &slot, entry); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    EXPECT_EQ(status, 1);
  }

  Image slot;
};

TEST_F(ArchiveReader, DecodesRunLengthCodesByPixelCount) {
  struct Case {
    const char* what;
    RawEntry entry;
    Bytes expected;
    bool endsTheFile;
  };
  const Case cases[] = {
      {"single pixels below C0h", {2, 0, {0x05, 0x00, 0xBF}}, {5, 0, 0xBF}, false},
      {"a run of three", {2, 0, {0xC3, 7}}, {7, 7, 7}, false},
      {"a run of count 0 writes once", {1, 0, {0xC0, 7, 0x09}}, {7, 9}, false},
      {"C0h to FFh as runs of one", {2, 0, {0xC1, 0xFF, 0xC1, 0xC0, 0xC1, 0x05}}, {0xFF, 0xC0, 5}, false},
      {"a run of 10 from 3 before a row's end goes on into the next row",
       {4, 2, {1, 2, 0xCA, 9, 4, 4, 4}},
       {1, 2, 9, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 4, 4, 4},
       false},
      {"a run longer than the rest stops with the picture", {1, 1, {0xFF, 3, 0x11, 0x22}}, {3, 3, 3, 3}, false},
      {"a 1 x 1 entry", {0, 0, {0xC0, 42}}, {42}, false},
      {"a file that ends between codes leaves 255", {3, 0, {5, 6}}, {5, 6, 255, 255}, true},
      {"a file that ends after a run byte leaves 255", {3, 0, {5, 0xC2}}, {5, 255, 255, 255}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawEntry e = c.entry;
    if (c.endsTheFile) e.length = 100;  // the length still says more follows
    const std::string path = writeTemp("decode", archive({kFirst, kSecond, e}, {.scoreTail = !c.endsTheFile}));
    loadImage(path.c_str(), &slot, 2);
    EXPECT_EQ(slot.width, c.entry.lastColumn + 1);
    EXPECT_EQ(slot.height, c.entry.lastRow + 1);
    EXPECT_EQ(slot.loaded, 1);
    EXPECT_EQ(pixels(), c.expected);
  }
}

TEST_F(ArchiveReader, EntriesAreFoundByTheirStoredLengths) {
  // Entry 0's data decodes in 2 bytes, but its length says 6: entry 1 starts
  // after all 6, so the four padding bytes are never taken for codes.
  RawEntry padded = {2, 0, {0xC3, 8, 0xC1, 0xC1, 0xC1, 0xC1}};
  const std::string path = writeTemp("lengths", archive({padded, kSecond}));
  loadImage(path.c_str(), &slot, 1);
  EXPECT_EQ(slot.width, 1);
  EXPECT_EQ(slot.height, 4);
  EXPECT_EQ(pixels(), (Bytes{1, 2, 3, 4}));
  loadImage(path.c_str(), &slot, 0);
  EXPECT_EQ(pixels(), (Bytes{8, 8, 8}));
}

// Bytes of heap in use right now, and the size of one block (exact under
// the sanitizer, rounded up by the C library's own heap).
long heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long>(mallinfo2().uordblks);
#endif
}
std::size_t blockSize(const void* block) {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_allocated_size(block);
#else
  return malloc_usable_size(const_cast<void*>(block));
#endif
}

TEST_F(ArchiveReader, ReloadingASlotResizesItsOneBlock) {
  // 250 x 240 = 60000 pixels of one colour, then 3 x 1.
  RawEntry big = {249, 239, {}};
  for (int left = 60000; left > 0; left -= 63) big.rle.insert(big.rle.end(), {0xFF, 77});
  const RawEntry small = {2, 0, {4, 5, 6}};
  const std::string path = writeTemp("resize", archive({big, small}));

  loadImage(path.c_str(), &slot, 0);
  ASSERT_EQ(pixels(), Bytes(60000, 77));
  const long before = heapInUse();
  loadImage(path.c_str(), &slot, 1);
  const long after = heapInUse();
  EXPECT_EQ(slot.width, 3);
  EXPECT_EQ(slot.height, 1);
  EXPECT_EQ(pixels(), (Bytes{4, 5, 6}));
  // Had a second block been taken, the 60000 bytes would still be held.
  EXPECT_LT(after - before, -50000);
  EXPECT_GE(blockSize(slot.pixels), 3u);
  EXPECT_LT(blockSize(slot.pixels), 64u);

  // Growing again: the block must now hold all 60000 (the sanitizer build
  // catches a block left at 3 bytes).
  loadImage(path.c_str(), &slot, 0);
  EXPECT_EQ(pixels(), Bytes(60000, 77));
}

TEST_F(ArchiveReader, WordAtSixAndLastPaletteTripleChangeNothing) {
  const std::vector<RawEntry> entries = {kFirst, kSecond};
  const std::string plain = writeTemp("plain", archive(entries, {.word6 = 0, .lastTriple = 0}));
  const std::string other = writeTemp("other", archive(entries, {.word6 = 0xBEEF, .lastTriple = 63}));

  Palette a, b;
  loadPalette(plain.c_str(), &a);
  loadPalette(other.c_str(), &b);
  for (int i = 0; i < 255; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(a.red[i], i % 64);
    ASSERT_EQ(a.green[i], 2 * i % 64);
    ASSERT_EQ(a.blue[i], 3 * i % 64);
    ASSERT_EQ(b.red[i], a.red[i]);
    ASSERT_EQ(b.green[i], a.green[i]);
    ASSERT_EQ(b.blue[i], a.blue[i]);
  }
  for (std::int16_t entry : {0, 1}) {
    loadImage(plain.c_str(), &slot, entry);
    const Bytes first = pixels();
    loadImage(other.c_str(), &slot, entry);
    EXPECT_EQ(pixels(), first);
  }
}

TEST_F(ArchiveReader, DamagedFilesEndTheProgramWithTheirFault) {
  struct Case {
    const char* what;
    Bytes file;
    std::int16_t entry;
    std::string message;
  };
  Bytes cutInHeader = archive({kFirst}, {.scoreTail = false});
  cutInHeader.insert(cutInHeader.end(), {4, 0, 0, 0});  // half of entry 1's header
  const Case cases[] = {
      {"the walk runs out of entries", archive({kFirst, kSecond}, {.scoreTail = false}), 3,
       "Damaged RLEDAT file: entry 2 lies past the end!"},
      {"a skipped entry's length points past the end", archive({{2, 1, {0xC6, 9}, 5000}, kSecond}), 1,
       "Damaged RLEDAT file: entry 0 lies past the end!"},
      {"a length near 4 GiB", archive({{2, 1, {0xC6, 9}, 0xFFFFFFFF}, kSecond}), 1,
       "Damaged RLEDAT file: entry 0 lies past the end!"},
      {"the wanted entry's header is cut short", cutInHeader, 1, "Damaged RLEDAT file: entry 1 lies past the end!"},
      {"a file shorter than its palette", Bytes(100, 0), 0, "Damaged RLEDAT file: entry 0 lies past the end!"},
      {"width 0", archive({kFirst, {-1, 2, {1}}}), 1, "Damaged RLEDAT file: entry 1 has no pixels (0 x 3)!"},
      {"negative height", archive({{1, -5, {1}}}), 0, "Damaged RLEDAT file: entry 0 has no pixels (2 x -4)!"},
      {"more than 65535 pixels", archive({{255, 255, {1}}}), 0,
       "Damaged RLEDAT file: entry 0 is too large (256 x 256, more than 65535 pixels)!"},
      {"a width beyond 16 bits", archive({{32767, 0, {1}}}), 0,
       "Damaged RLEDAT file: entry 0 is too large (32768 x 1, a side over 32767)!"},
      {"a negative entry number", archive({kFirst}), -1, "No RLEDAT entry -1: entries count from 0!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefusal(writeTemp("damaged", c.file), c.entry, c.message);
  }
  expectRefusal(testing::TempDir() + "res_archive_no_such_file", 0, "Failed to open RLEDAT file!");
}

TEST_F(ArchiveReader, PaletteNeedsAllOfItsBytes) {
  const Bytes full = archive({});
  Palette palette;
  const auto paletteEnd = full.begin() + rledat::kFirstEntry;
  const std::string enough = writeTemp("palette_enough", Bytes(full.begin(), paletteEnd));
  loadPalette(enough.c_str(), &palette);
  EXPECT_EQ(palette.blue[254], 3 * 254 % 64);

  const std::string shortFile = writeTemp("palette_short", Bytes(full.begin(), paletteEnd - 1));
  testing::internal::CaptureStderr();
  EXPECT_EQ(testpc::exitStatusOf([&] { loadPalette(shortFile.c_str(), &palette); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Damaged RLEDAT file: too short to hold its palette!\n");

  testing::internal::CaptureStderr();
  const std::string missing = testing::TempDir() + "res_archive_no_such_palette";
  EXPECT_EQ(testpc::exitStatusOf([&] { loadPalette(missing.c_str(), &palette); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open RLEDAT file!\n");
}

}  // namespace
