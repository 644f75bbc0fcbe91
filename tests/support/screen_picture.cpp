// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/screen_picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "datlib/png_io.h"
#include "host/common/demo_hash.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace testpictures {
namespace {

// Turns the visible screen and its colour table into a picture and holds it against a stored PNG.
// takePicture copies the state out of the VGA; matchesReference then either records it or decodes
// the reference and compares pixels and colours exactly. On a mismatch the picture taken is
// written to the temporary directory and the message describes the first differences. A note
// beside the references holds the hash of the data file, which decides the advice that ends the
// message.
const fs::path kReferences = fs::path(KARVOSEL_SOURCE_DIR) / "tests/data/pictures";
// The references hold the art of the data file they were recorded with;
// this file names it, so that a difference can say whether the art changed.
const fs::path kDataFileNote = kReferences / "data-file.txt";

// The whole line, newline included, is both written as the note and compared with it later, so a
// change of its wording makes each existing note count as another data file.
std::string dataFileHash() {
  const std::vector<std::uint8_t> bytes = testfiles::readBytes(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT");
  std::ostringstream s;
  s << "KARVOSEL.DAT hash64 " << std::hex << host::hash64(bytes.data(), bytes.size()) << "\n";
  return s.str();
}

std::vector<std::uint8_t> encode(const ScreenPicture& picture) {
  rledat::PaletteBytes table{};
  for (std::size_t i = 0; i < picture.colours.size(); ++i)
    std::memcpy(table.data() + 3 * i, picture.colours[i].data(), 3);
  return dat::encodeIndexedPng({pc::kScreenWidth, pc::kScreenHeight, picture.pixels}, table);
}

// The reference, or an empty picture with the reason in `problem`.
ScreenPicture decode(const fs::path& path, std::string& problem) {
  if (!fs::exists(path)) {
    problem = "there is no reference " + path.string();
    return {};
  }
  std::vector<dat::Rgb> colours;
  const dat::Picture png = dat::decodeIndexedPng(testfiles::readBytes(path), path.string(), &colours);
  // The colour loop below reads 256 entries, and differences() walks both pixel vectors by one
  // index, so a picture of another shape must stop here.
  if (png.width != pc::kScreenWidth || png.height != pc::kScreenHeight || colours.size() != 256) {
    problem = path.string() + " is not a 320x200 picture with 256 colours";
    return {};
  }
  // Six-bit 37 widened to eight bits is 150, and 150 >> 2 gives 37 back, so the comparison is made
  // in the VGA's own values.
  ScreenPicture picture{png.pixels, {}};
  // The table was widened by repeating the top bits: its six bits are the top ones.
  for (std::size_t i = 0; i < 256; ++i)
    for (std::size_t k = 0; k < 3; ++k) picture.colours[i][k] = static_cast<std::uint8_t>(colours[i][k] >> 2);
  return picture;
}

std::string describeColour(const std::array<std::uint8_t, 3>& c) {
  return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

// "N pixels differ, the first at (x, y): a where the reference has b", and the same for the table.
std::string differences(const ScreenPicture& got, const ScreenPicture& want) {
  std::ostringstream s;
  std::size_t pixels = 0, first = 0;
  // Going from the last pixel to the first leaves the lowest differing index in `first`: 650 is
  // reported as (10, 2). The test before the decrement ends the unsigned count at zero without
  // wrapping.
  for (std::size_t i = got.pixels.size(); i-- > 0;)
    if (got.pixels[i] != want.pixels[i]) ++pixels, first = i;
  s << pixels << " of " << got.pixels.size() << " pixels differ";
  if (pixels != 0)
    s << ", the first at (" << first % pc::kScreenWidth << ", " << first / pc::kScreenWidth << "): colour "
      << int{got.pixels[first]} << " where the reference has " << int{want.pixels[first]};
  std::size_t colours = 0, entry = 0;
  for (std::size_t i = got.colours.size(); i-- > 0;)
    if (got.colours[i] != want.colours[i]) ++colours, entry = i;
  s << "; " << colours << " of 256 colour-table entries differ";
  if (colours != 0)
    s << ", the first " << entry << ": " << describeColour(got.colours[entry]) << " where the reference has "
      << describeColour(want.colours[entry]);
  return s.str();
}

}  // namespace

ScreenPicture takePicture(const pc::Vga& vga) {
  // The pixels are copied, so drawing done after this does not change the picture.
  ScreenPicture picture{{vga.memory(), vga.memory() + pc::kVisibleSize}, {}};
  for (int i = 0; i < 256; ++i) picture.colours[static_cast<std::size_t>(i)] = vga.colour(i);
  return picture;
}

bool recording() {
  const char* value = std::getenv("KARVOSEL_RECORD_PICTURES");
  // Just the exact value 1 records; unset, empty or anything else compares.
  return value != nullptr && std::strcmp(value, "1") == 0;
}

testing::AssertionResult matchesReference(const ScreenPicture& picture, const std::string& name,
                                          const std::string& title) {
  const fs::path reference = kReferences / (name + ".png");
  // Recording returns success without comparing, so such a run says nothing about whether the
  // screen was right.
  if (recording()) {
    fs::create_directories(kReferences);
    testfiles::writeBytes(reference, encode(picture));
    const std::string hash = dataFileHash();
    testfiles::writeBytes(kDataFileNote, {hash.begin(), hash.end()});
    std::printf("recorded %s: %s\n", title.c_str(), reference.string().c_str());
    return testing::AssertionSuccess();
  }
  std::string problem;
  const ScreenPicture want = decode(reference, problem);
  // A missing or misshapen reference comes back empty with `problem` set, and the failure then
  // gives that reason.
  if (problem.empty() && want.pixels == picture.pixels && want.colours == picture.colours)
    return testing::AssertionSuccess();
  // Kept after the test, for looking at beside the reference.
  const fs::path taken = fs::path(testing::TempDir()) / "pictures" / (name + ".png");
  fs::create_directories(taken.parent_path());
  testfiles::writeBytes(taken, encode(picture));
  testing::AssertionResult failure = testing::AssertionFailure();
  // differences() is called only when the reference was decoded, because it indexes the wanted
  // pixels by the size of the taken ones.
  failure << title << ": " << (problem.empty() ? differences(picture, want) : problem)
          << ".\n  the picture taken: " << taken.string() << "\n  the reference:     " << reference.string();
  if (testfiles::readText(kDataFileNote) != dataFileHash())
    failure << "\n  the references were recorded with another KARVOSEL.DAT: if the art changed, look at the "
               "pictures and record them again (HACKING.md)";
  else failure << "\n  if the screen was changed on purpose, look at the picture and record it again (HACKING.md)";
  return failure;
}

}  // namespace testpictures
