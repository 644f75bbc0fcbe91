// SPDX-License-Identifier: GPL-2.0-or-later
// karvosel-dat as people run it: extract and build give back the same bytes,
// PCX pictures build, the score tail is reset in one piece, every refusal
// says what is wrong and changes no file, and the help fits a terminal.
#include <png.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "datlib/archive_writer.h"
#include "datlib/png_io.h"
#include "datlib/shipped_scores.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "support/pc_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// The score tail is the last part of an archive, so end() - kTail is the border between the
// entries and the scores. The count is signed because it is used as an iterator offset.
constexpr auto kTail = static_cast<std::ptrdiff_t>(rledat::kScoreTailBytes);

// A file that cannot be opened reads as empty, with no error, so a comparison of contents means
// something only once the tool's status has been checked.
Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so a tool started next sees every byte.
void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void writeText(const fs::path& path, const std::string& text) { writeBytes(path, Bytes(text.begin(), text.end())); }
std::string readText(const fs::path& path) {
  const Bytes b = readBytes(path);
  return std::string(b.begin(), b.end());
}

// The status stays -1 when the command did not exit normally, a value no test expects.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class DatTool : public testpc::PcTest {
 protected:
  void SetUp() override {
    testpc::PcTest::SetUp();
    // The folder is named after the test, so tests run side by side do not share files. Clearing
    // it first matters because several tests check that a file does not exist, and an earlier
    // run's leftovers would fail them.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(testing::TempDir()) / (std::string("dat_tool_") + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
    // gives this one message instead of a string of odd statuses.
    ASSERT_TRUE(fs::exists(KARVOSEL_DAT_TOOL)) << "karvosel-dat is not built at " << KARVOSEL_DAT_TOOL;
  }

  // Runs the tool with these arguments (each quoted for the shell).
  ToolRun run(const std::vector<std::string>& args) {
    // Single quotes keep blanks and backslashes from the shell, but an argument that holds a
    // single quote itself would end the quoting, so no test may pass one.
    std::string command = std::string("'") + KARVOSEL_DAT_TOOL + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // The two output files are overwritten by the next run, which is why their text is copied into
    // the ToolRun before returning. They lie in the test's own folder, so a test must not use
    // these names for its data.
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun r;
    // system() gives a wait status, not the exit status, and WEXITSTATUS has a meaning only when
    // WIFEXITED is true.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readText(out);
    r.err = readText(err);
    return r;
  }

  // A small archive with a tail that text must carry faithfully: zero bytes,
  // blanks, '#', '\', bytes above 7Fh and negative points.
  static dat::Archive awkwardArchive() {
    dat::Archive a;
    a.magic = {'R', 'L', 'E', 'D', 'A', 'T'};
    a.word6 = 0xA55A;
    // The values stay within the six bits of a VGA intensity. Colour 0 is 0 7 14 and colour 1 is
    // 21 28 35. Each colour starts 21 above the one before, modulo 64, so the triples repeat after
    // 64 colours: a test that needs a colour to name one index must set its own palette.
    for (std::size_t i = 0; i < a.palette.size(); ++i) a.palette[i] = static_cast<std::uint8_t>(i * 7 % 64);
    a.palette[765] = 62;  // a 256th triple the game never reads
    // Bytes from C0h up mark a run in the coded form, so such pixels cannot stand alone: the two
    // C0h become the run C2 C0 and the single FFh becomes C1 FF. The six pixels thus take seven
    // bytes.
    a.entries.push_back({3, 2, {1, 2, 3, 0xC0, 0xC0, 0xFF}});
    dat::Picture wide{70, 3, {}};
    // The first 150 pixels are equal and go across two row ends, and are more than the 63 that one
    // run can count. The last 60 cycle through D0h, D1h and D2h, so no neighbours are equal and
    // each needs a run of one.
    for (int i = 0; i < 210; ++i) wide.pixels.push_back(static_cast<std::uint8_t>(i < 150 ? 9 : 0xD0 + i % 3));
    a.entries.push_back(wide);
    a.entries.push_back({1, 1, {0x42}});
    // Three bytes each, some of them zero, so they cannot be handled as plain C strings. The
    // fourth is a backslash, an 'x' and a '4', which in text could be taken for the start of an
    // escape.
    const char* initials[10] = {"ABC", "\0\0\0", " # ", "\\x4", "\xff\x80z", "DEF", "GHI", "JKL", "MNO", "PQR"};
    // One unit is 500 points, so 50 shows as 25000. The two extremes make points far outside 32
    // bits: INT32_MAX units are 1073741823500 points, which the text form must still carry.
    const std::int32_t units[10] = {50, 40, 30, 20, 10, 0, -1, -500, INT32_MIN, INT32_MAX};
    const char marks[10] = {'3', 'C', '\0', ' ', '#', '\\', '\xff', '8', '1', '2'};
    for (std::size_t i = 0; i < rledat::kScoreRecords; ++i)
      rledat::putRecord(a.scores.data() + rledat::kScoreRecordBytes * i, initials[i], units[i], marks[i]);
    return a;
  }

  fs::path writeAwkwardArchive(const std::string& name) {
    fs::path path = dir / name;
    writeBytes(path, dat::serialize(awkwardArchive()));
    return path;
  }

  // An ASSERT here leaves only this helper, and the calling test goes on. The extracted folder and
  // rebuilt.dat stay behind, so a caller may look at them afterwards.
  void expectExtractBuildKeepsBytes(const fs::path& archive) {
    const fs::path out = dir / "extracted";
    const ToolRun extract = run({"extract", archive.string(), out.string()});
    ASSERT_EQ(extract.status, 0) << extract.err;
    const ToolRun build = run({"build", out.string(), (dir / "rebuilt.dat").string()});
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_TRUE(readBytes(archive) == readBytes(dir / "rebuilt.dat")) << archive << " came back otherwise";
  }

  fs::path dir;
};

TEST_F(DatTool, ExtractThenBuildGivesBackTheSameBytes) {
  expectExtractBuildKeepsBytes(writeAwkwardArchive("small.dat"));

  // What extract wrote: indexed PNGs in the archive's colours, and text.
  const dat::Archive a = awkwardArchive();
  std::vector<dat::Rgb> colours;
  // The pixels come back as palette indices, and the picture's colour table is put into colours,
  // so both can be compared with the archive.
  const dat::Picture wide = dat::decodeIndexedPng(readBytes(dir / "extracted" / "entry-01.png"), "entry-01", &colours);
  EXPECT_EQ(wide.pixels, a.entries[1].pixels);
  ASSERT_EQ(colours.size(), 256u);
  // The values are 21, 28 and 35 times 255/63, to the nearest whole number: 85, 113.3 and 141.7. A
  // plain shift by two bits would give 84, 112 and 140 and never reach full white.
  EXPECT_EQ(colours[1], (dat::Rgb{85, 113, 142}));  // (21, 28, 35) widened from 6 to 8 bits
  const std::string palette = readText(dir / "extracted" / "palette.txt");
  // One line for each colour, the 256th included, since leaving it out would lose its three bytes
  // in the rebuilt archive.
  EXPECT_EQ(std::count(palette.begin(), palette.end(), '\n'), 256);
  // Fourteen characters are the first line with its line end, seven, and seven of the second,
  // which cuts its 35 after the 3.
  EXPECT_EQ(palette.substr(0, 14), "0 7 14\n21 28 3");
  EXPECT_NE(readText(dir / "extracted" / "scores.txt").find("ABC 25000 3\n"), std::string::npos);
}

// A picture's colours through libpng's simple writer: true colour, or
// indexed with its colour table in the reverse order of the palette's.
Bytes pngOf(const dat::Picture& p, const std::array<std::uint8_t, 768>& palette, bool indexed) {
  // libpng's simple interface wants the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  Bytes pixels, table;
  if (indexed) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    // The table is filled from colour 255 down, so slot s holds colour 255 - s, and a pixel v is
    // written as 255 - v. Pixel 9 becomes index 246, whose slot holds colour 9. A build that took
    // the indices as they stand, without looking at the colours, would therefore give another
    // archive.
    for (std::size_t i = 256; i-- > 0;)
      for (std::size_t c = 0; c < 3; ++c) table.push_back(dat::widenIntensity(palette[3 * i + c]));
    for (std::uint8_t v : p.pixels) pixels.push_back(static_cast<std::uint8_t>(255 - v));
  } else {
    image.format = PNG_FORMAT_RGB;
    for (std::uint8_t v : p.pixels)
      for (std::size_t c = 0; c < 3; ++c) pixels.push_back(dat::widenIntensity(palette[3 * std::size_t{v} + c]));
  }
  png_alloc_size_t size = 0;
  // With no buffer the call only works out the size, and the second call writes the file. A row
  // stride of 0 means rows packed without gaps. The size is taken again afterwards, and the buffer
  // cut to it.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, indexed ? table.data() : nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, indexed ? table.data() : nullptr);
  out.resize(size);
  return out;
}

TEST_F(DatTool, AnyPngInThePalettesColoursBuildsTheSameArchive) {
  // Colours all different, so a picture's colours say its indices.
  dat::Archive a = awkwardArchive();
  // Red counts 0 to 63 and green steps through 0, 20, 40 and 60, so the pair names the index:
  // colour 200 is 8 60 7. Every value stays below 64, as a palette needs.
  for (std::size_t i = 0; i < 256; ++i) {
    a.palette[3 * i] = static_cast<std::uint8_t>(i % 64);
    a.palette[3 * i + 1] = static_cast<std::uint8_t>(i / 64 * 20);
    a.palette[3 * i + 2] = 7;
  }
  // As 37 has no factor in common with 256 or 40, the 1200 pixels of a picture go through every
  // index of its range. No colour is left untried, and the start moves by one with each entry.
  for (int e = 3; e <= 8; ++e) {
    dat::Picture p{40, 30, {}};
    // Entry 8 of 40 colours, which ImageMagick indexes anew without loss.
    for (int k = 0; k < 1200; ++k) p.pixels.push_back(static_cast<std::uint8_t>((k * 37 + e) % (e == 8 ? 40 : 256)));
    a.entries.push_back(p);
  }
  const fs::path source = dir / "source.dat";
  writeBytes(source, dat::serialize(a));
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < i; ++j)
      ASSERT_FALSE(std::equal(&a.palette[3 * i], &a.palette[3 * i + 3], &a.palette[3 * j]))
          << "colours " << i << ", " << j;
  const fs::path d = dir / "extracted";
  ASSERT_EQ(run({"extract", source.string(), d.string()}).status, 0);
  // This archive is the reference, so it must be built before any picture in the folder is
  // replaced. Entries left alone are the same in both builds, and a difference can come only from
  // the replaced ones.
  ASSERT_EQ(run({"build", d.string(), (dir / "plain.dat").string()}).status, 0);
  writeBytes(d / "entry-05.png", pngOf(a.entries[5], a.palette, false));
  writeBytes(d / "entry-06.png", pngOf(a.entries[6], a.palette, true));
  // ImageMagick, as a player would use it: true colour, and indexed anew
  // from the colours the picture uses (its own order, fewer bits).
  const bool magick = std::system("/usr/bin/convert -version >/dev/null 2>&1") == 0;
  if (magick) {
    const std::string e7 = (d / "entry-07.png").string(), e8 = (d / "entry-08.png").string();
    ASSERT_EQ(std::system(("/usr/bin/convert '" + e7 + "' -define png:color-type=2 'PNG24:" + e7 + "'").c_str()), 0);
    ASSERT_EQ(std::system(("/usr/bin/convert '" + e8 + "' 'PNG8:" + e8 + "'").c_str()), 0);
    // Byte 25 of a PNG is its colour type: 8 bytes of signature, 4 of length, 4 of chunk name, 4
    // each of width and height, and 1 of bit depth come before it. Without this check a converter
    // that kept the old form would let the case pass untested.
    EXPECT_EQ(readBytes(e7)[25], 2) << "not true colour";
    EXPECT_EQ(readBytes(e8)[25], 3) << "not indexed";
  }
  const ToolRun build = run({"build", d.string(), (dir / "mapped.dat").string()});
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_TRUE(readBytes(dir / "plain.dat") == readBytes(dir / "mapped.dat"));
  // The skip comes last, so the libpng cases are still checked on a machine without ImageMagick.
  if (!magick) GTEST_SKIP() << "no ImageMagick: its cases were not tried";
}

TEST_F(DatTool, AColourNotInThePaletteIsRefusedWithItsPixel) {
  const fs::path source = writeAwkwardArchive("source.dat");
  const dat::Archive a = awkwardArchive();
  const fs::path d = dir / "extracted";
  ASSERT_EQ(run({"extract", source.string(), d.string()}).status, 0);
  // Entry 1 in true colour, pixel (7, 2) a colour that no entry has.
  dat::Picture p = a.entries[1];
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_RGB;
  Bytes pixels;
  // Pixel (7, 2) is number 2 * 70 + 7 = 147. Its bytes become 1, 2 and 3, which no palette can
  // hold once widened: a six-bit 0 gives 0 and a 1 already gives 4. The other pixels keep their
  // right colours, so the message can name only this one.
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    for (std::size_t c = 0; c < 3; ++c)
      pixels.push_back(i == 2 * static_cast<std::size_t>(p.width) + 7
                           ? static_cast<std::uint8_t>(c + 1)
                           : dat::widenIntensity(a.palette[3 * std::size_t{p.pixels[i]} + c]));
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
  png.resize(size);
  writeBytes(d / "entry-01.png", png);
  const ToolRun build = run({"build", d.string(), (dir / "refused.dat").string()});
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.err.find("entry-01.png: pixel (7, 2) has colour #010203, which is not in the palette"),
            std::string::npos)
      << build.err;
  // The refused build had no older file at its target, so here nothing at all may appear there.
  EXPECT_FALSE(fs::exists(dir / "refused.dat"));
}

TEST_F(DatTool, ListShowsEntriesPaletteAndScores) {
  const ToolRun list = run({"list", writeAwkwardArchive("small.dat").string()});
  ASSERT_EQ(list.status, 0) << list.err;
  // The word A55Ah is 165 * 256 + 90 = 42330. Its top bit is set, so read as a signed word it
  // would show as -23206.
  EXPECT_NE(list.out.find("header 52 4C 45 44 41 54 (\"RLEDAT\"), word at 6: 42330\n"), std::string::npos) << list.out;
  // The rule i * 7 % 64 gives 43 50 57 for the last triple, and awkwardArchive puts 62 over the
  // first of them.
  EXPECT_NE(list.out.find("256th = 62 50 57\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("3 entries:"), std::string::npos) << list.out;
  // {1, 2, 3, C0h, C0h, FFh} takes 01 02 03 C2 C0 C1 FF.
  EXPECT_TRUE(std::regex_search(list.out, std::regex("\n +0 +intro picture +3 x 2 +7\n"))) << list.out;
  EXPECT_TRUE(std::regex_search(list.out, std::regex("\n +2 +information page +1 x 1 +1\n"))) << list.out;
  EXPECT_TRUE(std::regex_search(list.out, std::regex("\n +1 +ABC +25000 +3\n"))) << list.out;
}

TEST_F(DatTool, AnArchiveCodedOtherwiseKeepsItsPicturesNotItsBytes) {
  // Entry 2, the single pixel 42h, coded as a run of one: C1 42.
  dat::Archive a = awkwardArchive();
  // The last entry is taken off before the archive is written, and its hand-coded form then goes
  // in just before the score tail, where the walk through the entries looks for it.
  a.entries.pop_back();
  Bytes file = dat::serialize(a);
  // The entry's header is eight bytes: its length, low byte first, then the last column at offset
  // 4 and the last row at offset 6. Both are 0, which makes a picture of 1 x 1. The two coded
  // bytes follow.
  file.insert(file.end() - kTail, {2, 0, 0, 0, 0, 0, 0, 0, 0xC1, 0x42});
  const fs::path path = dir / "other.dat";
  writeBytes(path, file);

  const ToolRun list = run({"list", path.string()});
  ASSERT_EQ(list.status, 0) << list.err;
  // The star after the size marks an entry whose bytes the tool would not write the same way.
  EXPECT_TRUE(std::regex_search(list.out, std::regex("\n +2 +information page +1 x 1 +2 \\*\n"))) << list.out;
  const ToolRun extract = run({"extract", path.string(), (dir / "x").string()});
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_NE(extract.err.find("entry 2 is coded otherwise"), std::string::npos) << extract.err;
  ASSERT_EQ(run({"build", (dir / "x").string(), (dir / "rebuilt.dat").string()}).status, 0);

  const Bytes rebuilt = readBytes(dir / "rebuilt.dat");
  // Building codes the pixel as the single byte 42h in place of C1 42, one byte less, while
  // everything else keeps its length.
  EXPECT_EQ(rebuilt.size(), file.size() - 1);
  Image before, after;
  // Both files are read through the game's own loader, to show that the two codings mean the same
  // pixel. The caller owns the pixels it hands back and frees them with std::free.
  loadImage(path.c_str(), &before, 2);
  loadImage((dir / "rebuilt.dat").c_str(), &after, 2);
  EXPECT_EQ(before.pixels[0], 0x42);
  EXPECT_EQ(after.pixels[0], 0x42);
  std::free(before.pixels);
  std::free(after.pixels);
}

TEST_F(DatTool, TheGamesOwnDataFileSurvivesExtractAndBuild) {
  const fs::path shipped = fs::path(KARVOSEL_BINARY_DIR) / "KARVOSEL.DAT";
  if (!fs::exists(shipped)) GTEST_SKIP() << "no KARVOSEL.DAT has been built";
  // The tool works on a copy, so the built data file is not touched by the test.
  fs::copy_file(shipped, dir / "KARVOSEL.DAT");
  expectExtractBuildKeepsBytes(dir / "KARVOSEL.DAT");
  const ToolRun list = run({"list", (dir / "KARVOSEL.DAT").string()});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find(" 33  high-score entry picture"), std::string::npos) << list.out;
}

TEST_F(DatTool, BuildTakesPcxPicturesAsTheGameReadsThem) {
  dat::Archive a = awkwardArchive();
  // The manifest takes each picture's size from the archive, and a picture of another size is
  // refused, so entry 1 must already be 320 x 200 before the PCX can take its place.
  a.entries[1] = {320, 200, Bytes(64000, 5)};
  writeBytes(dir / "screen.dat", dat::serialize(a));
  const fs::path out = dir / "extracted";
  ASSERT_EQ(run({"extract", (dir / "screen.dat").string(), out.string()}).status, 0);
  // The PNG has to go first, because an entry with two pictures is refused.
  fs::remove(out / "entry-01.png");
  const std::string pcx = std::string(KARVOSEL_SOURCE_DIR) + "/tests/data/pcx/screen.pcx";
  fs::copy_file(pcx, out / "entry-01.pcx");
  const ToolRun build = run({"build", out.string(), (dir / "built.dat").string()});
  ASSERT_EQ(build.status, 0) << build.err;

  Image fromPcx, fromArchive;
  Palette unused;
  // The game's PCX reader gives the expected pixels, and its archive reader the built ones, so
  // this compares what the game would see from either file. The PCX's own palette is not compared.
  loadPcx(pcx.c_str(), &fromPcx, &unused);
  loadImage((dir / "built.dat").c_str(), &fromArchive, 1);
  EXPECT_EQ(fromArchive.width, 320);
  EXPECT_EQ(fromArchive.height, 200);
  EXPECT_TRUE(Bytes(fromArchive.pixels, fromArchive.pixels + 64000) == Bytes(fromPcx.pixels, fromPcx.pixels + 64000));
  std::free(fromPcx.pixels);
  std::free(fromArchive.pixels);
}

TEST_F(DatTool, ScoresAreListedAndResetInOnePiece) {
  const fs::path file = writeAwkwardArchive("scores.dat");
  const Bytes before = readBytes(file);

  const ToolRun show = run({"scores", file.string()});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_TRUE(std::regex_search(show.out, std::regex("\n +1 +ABC +25000 +3\n"))) << show.out;
  // After C++ and the regular expression have each taken their backslashes, this looks for the
  // text \x00 three times: zero bytes are shown as escapes, not sent to the terminal raw.
  EXPECT_TRUE(std::regex_search(show.out, std::regex("\n +2 +\\\\x00\\\\x00\\\\x00 +20000 +C\n"))) << show.out;

  const ToolRun reset = run({"scores", "--reset", file.string()});
  ASSERT_EQ(reset.status, 0) << reset.err;
  const Bytes after = readBytes(file);
  const rledat::ScoreTail shipped = dat::shippedScores();
  // The sizes are compared first and fatally, since the comparisons below step back from the end
  // by the tail's length.
  ASSERT_EQ(after.size(), before.size());
  // Only the tail may change: the header, the palette and the pictures must come through byte for
  // byte.
  EXPECT_TRUE(Bytes(after.begin(), after.end() - kTail) == Bytes(before.begin(), before.end() - kTail));
  EXPECT_EQ(Bytes(after.end() - kTail, after.end()), Bytes(shipped.begin(), shipped.end()));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// Each mistake is one line that names it, then the pointer to --help.
TEST_F(DatTool, CommandLineMistakesAreNamedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Too few operands, too many, and options out of place are each tried. Where there are too many,
  // the message names the first one that is left over, not the last.
  const Case cases[] = {
      {{}, "no command given"},
      {{"unpack", "x.dat"}, "unknown command \"unpack\""},
      {{"--frob"}, "unknown option \"--frob\""},
      {{"list"}, "list: no FILE given (usage: karvosel-dat list FILE)"},
      {{"list", "a.dat", "b.dat", "c.dat"},
       "list: too many operands, from \"b.dat\" on (usage: karvosel-dat list FILE)"},
      {{"extract", "a.dat"}, "extract: no DIR given (usage: karvosel-dat extract FILE DIR)"},
      {{"build"}, "build: no DIR given (usage: karvosel-dat build DIR FILE)"},
      {{"build", "dir"}, "build: no FILE given (usage: karvosel-dat build DIR FILE)"},
      {{"list", "--reset", "a.dat"}, "list: unknown option \"--reset\" (usage: karvosel-dat list FILE)"},
      {{"scores", "--wipe", "a.dat"}, "scores: unknown option \"--wipe\" (usage: karvosel-dat scores [--reset] FILE)"},
      {{"scores", "--reset"}, "scores --reset: no FILE given (usage: karvosel-dat scores --reset FILE)"},
      {{"scores", "--reset", "--reset", "a.dat"}, "scores: one option at a time, not \"--reset\" too"},
      {{"help", "unpack"}, "unknown command \"unpack\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    const std::size_t end = r.err.find('\n');
    ASSERT_NE(end, std::string::npos) << r.err;
    // The message must start right after "karvosel-dat: ", at position 14, and may go on after the
    // expected words. Searching only the first line keeps a match from being found further down.
    EXPECT_EQ(r.err.substr(0, end).find(c.says), 0u + std::string("karvosel-dat: ").size()) << r.err;
    // The rest of standard error is compared whole, so any further line, such as the full usage,
    // fails the test.
    EXPECT_EQ(r.err.substr(end + 1), "Try 'karvosel-dat --help'.\n");
    EXPECT_EQ(r.out, "");
  }
}

// The whole help and each command's part of it, which names that command's
// forms and no other's, every line within 80 columns.
TEST_F(DatTool, HelpFitsEightyColumnsForEveryCommand) {
  struct Case {
    std::vector<std::string> args;
    std::vector<const char*> forms;
  };
  // The forms are matched with their blanks, so one that ends its line without a blank after it
  // counts as not there.
  const std::vector<const char*> all = {"  list FILE ", "  extract FILE DIR ", "  build DIR FILE ", "  scores FILE ",
                                        "  scores --reset FILE "};
  // A request for help wins over the command it stands with: the last case names a file the test
  // never makes and still ends with status 0.
  const Case cases[] = {
      {{"--help"}, all},
      {{"-h"}, all},
      {{"help"}, all},
      {{"list", "--help"}, {"  list FILE "}},
      {{"extract", "--help"}, {"  extract FILE DIR "}},
      {{"build", "-h"}, {"  build DIR FILE "}},
      {{"help", "build"}, {"  build DIR FILE "}},
      {{"scores", "--help"}, {"  scores FILE ", "  scores --reset FILE "}},
      {{"scores", "--reset", "x.dat", "--help"}, {"  scores FILE ", "  scores --reset FILE "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Usage: karvosel-dat ")) << r.out;
    // The loop goes over every form, not just the wanted ones, so a command's help that also shows
    // another command fails too.
    for (const char* form : all) {
      const bool wanted = std::find(c.forms.begin(), c.forms.end(), form) != c.forms.end();
      EXPECT_EQ(r.out.find(form) != std::string::npos, wanted) << form << "\n" << r.out;
    }
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
  }
}

TEST_F(DatTool, VersionNamesTheToolAndThePortsVersion) {
  const ToolRun r = run({"--version"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "karvosel-dat (Karvosel port) " KARVOSEL_PORT_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(DatTool, DamagedOrMissingArchivesAreRefused) {
  Bytes good = dat::serialize(awkwardArchive());
  // Each damaged copy starts from the good archive and changes one thing, so the refusal can be
  // traced to it. The 150 bytes are entry 0's 7, entry 1's header of 8 and 126 coded bytes, and
  // entry 2's 8 and 1.
  Bytes runsIntoTable = good;
  runsIntoTable[rledat::kFirstEntry] = 207;  // entry 0's length: 7 bytes, but 150 before the table
  Bytes strayBytes = good;
  // Three bytes are fewer than an entry's header of eight, so after entries 0 to 2 the walk finds
  // the start of an entry 3 that cannot be whole.
  strayBytes.insert(strayBytes.end() - kTail, {1, 2, 3});
  Bytes noPixels = good;
  // The file stores the last column, not the width, so FFFFh is -1 and the width comes out as 0.
  noPixels[rledat::kFirstEntry + 4] = 0xFF, noPixels[rledat::kFirstEntry + 5] = 0xFF;  // entry 0: last column -1
  Bytes tall = good;  // entry 0: 1 x 32768, few pixels but a height no slot holds
  tall[rledat::kFirstEntry + 4] = 0, tall[rledat::kFirstEntry + 5] = 0;
  // Low byte first, FF 7F is a last row of 32767, and so a height of 32768, one more than a signed
  // 16-bit number can hold.
  tall[rledat::kFirstEntry + 6] = 0xFF, tall[rledat::kFirstEntry + 7] = 0x7F;
  struct Case {
    const char* what;
    Bytes file;
    const char* says;
  };
  const Case cases[] = {
      {"too short", Bytes(good.begin(), good.begin() + 855), "too short for an RLEDAT archive (855 bytes"},
      {"runs into the table", runsIntoTable, "entry 0 at offset 776 claims 207 bytes"},
      {"stray bytes", strayBytes, "entry 3 at offset"},
      {"no pixels", noPixels, "entry 0 has no pixels (0 x 2)"},
      {"a side over 32767", tall, "entry 0 is too large (1 x 32768, a side over 32767)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "damaged.dat";
    writeBytes(file, c.file);
    // Every command must refuse every damaged file, even those that want only the scores at its
    // end. The status is 1 for a bad file, where a mistake on the command line gives 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", file.string()},
                                                 {"extract", file.string(), (dir / "out").string()},
                                                 {"scores", file.string()},
                                                 {"scores", "--reset", file.string()}}) {
      const ToolRun r = run(args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_TRUE(readBytes(file) == c.file) << "the damaged file was changed";
    EXPECT_FALSE(fs::exists(dir / "out")) << "extract wrote before it had read everything";
  }
  const ToolRun missing = run({"list", (dir / "nothing.dat").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read " + (dir / "nothing.dat").string() + ": No such file or directory"),
            std::string::npos)
      << missing.err;
}

// An 8-bit RGB PNG, which an editor might save instead of an indexed one.
Bytes rgbPng(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The value 80h is 128, which no six-bit intensity widens to: 31 gives 125 and 32 gives 130. So
  // no palette can hold this grey.
  const Bytes pixels(static_cast<std::size_t>(width * height * 3), 0x80);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// A 1 x 1 indexed PNG, then a text chunk that claims 2^31 - 1 bytes and holds 3.
Bytes chunkBombPng() {
  // PNG numbers have their high byte first, unlike those in the archive.
  auto be32 = [](Bytes& b, std::uint32_t v) {
    for (int k = 3; k >= 0; --k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The chunk's name, then 13 bytes of data: width 1, height 1, 8 bits, colour type 3 for indexed,
  // and three zeros for compression, filter and interlace.
  Bytes header = {'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0};
  be32(png, 13);
  png.insert(png.end(), header.begin(), header.end());
  // The length of 13 counts the data alone, but the checksum covers the name as well, all 17
  // bytes. It has to be right, or the file could be refused for its header instead of the chunk
  // that follows.
  be32(png, static_cast<std::uint32_t>(crc32(0, header.data(), static_cast<uInt>(header.size()))));
  // This length stands at byte 33, after 8 bytes of signature and 4 + 17 + 4 of header chunk. With
  // the seven characters after it the file is 44 bytes long. A reader that believed the length
  // would set aside 2 GB.
  be32(png, 0x7FFFFFFF);
  for (char c : std::string("tEXtabc")) png.push_back(static_cast<std::uint8_t>(c));
  return png;
}

TEST_F(DatTool, BuildRefusesWhatItCannotTakeAndLeavesTheOldFile) {
  const fs::path source = writeAwkwardArchive("source.dat");
  const fs::path pcxDir = fs::path(KARVOSEL_SOURCE_DIR) / "tests" / "data" / "pcx";
  const dat::Archive a = awkwardArchive();
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* says;
  };
  // Each case spoils one freshly extracted folder and names part of the message it must bring. The
  // first picture is 4 x 3 where entry 0 is 3 x 2, yet the colour is what must be reported, so
  // colours are looked up before sizes are compared.
  const Case cases[] = {
      {"an RGB PNG of a colour the palette lacks",
       [](const fs::path& d) { writeBytes(d / "entry-00.png", rgbPng(4, 3)); },
       "entry-00.png: pixel (0, 0) has colour #808080, which is not in the palette"},
      {"a palette value above 63",
       [](const fs::path& d) {
         // Only the first line is replaced, so the palette still has 256 colours and the value is
         // the one thing wrong.
         std::string p = readText(d / "palette.txt");
         writeText(d / "palette.txt", "64 0 0\n" + p.substr(p.find('\n') + 1));
       },
       "palette.txt line 1: \"64\" is above 63 (the VGA keeps six bits of each)"},
      {"not a PNG at all", [](const fs::path& d) { writeText(d / "entry-00.png", "hello"); }, "not a readable PNG"},
      {"a PNG of another size",
       [&](const fs::path& d) {
         // The picture is sound and uses the archive's own palette, 69 * 3 = 207 pixels, which
         // leaves only its width to be refused.
         writeBytes(d / "entry-01.png", dat::encodeIndexedPng({69, 3, Bytes(207, 1)}, a.palette));
       },
       "69 x 3, but manifest.txt gives entry 1 as 70 x 3"},
      {"a missing entry", [](const fs::path& d) { fs::remove(d / "entry-02.png"); }, "entry 2 is missing"},
      {"an entry the manifest does not list",
       [](const fs::path& d) { fs::copy(d / "entry-02.png", d / "entry-3.png"); }, "manifest.txt lists 3 entries"},
      {"two pictures for one entry", [&](const fs::path& d) { fs::copy(pcxDir / "tiny.pcx", d / "entry-00.pcx"); },
       "entry 0 has two pictures"},
      {"a PCX that is not 256-colour",
       [&](const fs::path& d) {
         // Without this the entry would have two pictures, and that would be refused instead of
         // the PCX's format.
         fs::remove(d / "entry-00.png");
         fs::copy(pcxDir / "planar.pcx", d / "entry-00.pcx");
       },
       "not a 256-colour PCX (2 planes of 1 bits)"},
      {"a palette of 255 colours",
       [](const fs::path& d) {
         std::string p = readText(d / "palette.txt");
         // The text ends with a line end, so the search starts one character before it and finds
         // the end of the line above. Keeping everything up to there drops exactly the last
         // colour.
         writeText(d / "palette.txt", p.substr(0, p.rfind('\n', p.size() - 2) + 1));
       },
       "255 colours, expected 256"},
      {"points that are no multiple of 500",
       [](const fs::path& d) {
         std::string s = readText(d / "scores.txt");
         s.replace(s.find("ABC 25000"), 9, "ABC 25001");
         writeText(d / "scores.txt", s);
       },
       "points \"25001\" are not a multiple of 500"},
      {"no manifest", [](const fs::path& d) { fs::remove(d / "manifest.txt"); }, "manifest.txt: No such file"},
      {"a PNG of 44 bytes whose one chunk claims 2 GB",
       [](const fs::path& d) { writeBytes(d / "entry-00.png", chunkBombPng()); },
       "entry-00.png: not a readable PNG (a chunk at byte 33 claims 2147483647 bytes, more than the file holds)"},
  };
  const fs::path target = dir / "target.dat";
  const Bytes old = {'o', 'l', 'd'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path d = dir / "extracted";
    // The folder is emptied for each case, so that files added by an earlier one, such as
    // entry-3.png, do not bring the wrong refusal.
    fs::remove_all(d);
    ASSERT_EQ(run({"extract", source.string(), d.string()}).status, 0);
    c.spoil(d);
    // The old file is put back before every build, so each case is judged alone. It is no archive,
    // and any write to it would show.
    writeBytes(target, old);
    const ToolRun r = run({"build", d.string(), target.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(target), old);
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
  }
}

// The archive is walked once: as many entries as the game can number list
// as quickly as a few (the time is printed, not judged).
TEST_F(DatTool, AnArchiveOfAsManyEntriesAsTheGameCanNumberIsListed) {
  dat::Archive a = awkwardArchive();
  // The entries are numbered from 0 to 32766, and the count of 32767 is the most a signed 16-bit
  // number can hold. One pixel each keeps the file small.
  a.entries.assign(32767, dat::Picture{1, 1, {7}});
  const fs::path file = dir / "many.dat";
  writeBytes(file, dat::serialize(a));
  const auto start = std::chrono::steady_clock::now();
  const ToolRun list = run({"list", file.string()});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("list of 32767 entries: %.2f s\n", seconds);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("32767 entries:"), std::string::npos);
  EXPECT_NE(list.out.find("32766  not used by the game"), std::string::npos);
  // One entry more makes 32768, so the same file tests both sides of the limit.
  a.entries.push_back(dat::Picture{1, 1, {7}});
  writeBytes(file, dat::serialize(a));
  const ToolRun tooMany = run({"list", file.string()});
  EXPECT_EQ(tooMany.status, 1);
  EXPECT_NE(tooMany.err.find("more entries than the game can number"), std::string::npos) << tooMany.err;
}

}  // namespace
