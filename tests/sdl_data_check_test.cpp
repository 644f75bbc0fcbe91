// SPDX-License-Identifier: GPL-2.0-or-later
// The data file looked at before the window opens: the game's own message
// for a file it could not play from, the reason naming the file, and a
// file it could not write the high scores into.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>  // geteuid

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/common/run_game.h"
#include "host/sdl/data_check.h"
#include "res/rledat_layout.h"
#include "support/files.h"
#include "support/small_archive.h"

namespace {

namespace fs = std::filesystem;
using host::window::checkDataFile;

class SdlDataCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path();
    good_ = dat::serialize(testfiles::smallArchive());
  }
  fs::path with(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::path p = root_ / name;
    testfiles::writeBytes(p, bytes);
    return p;
  }
  // The byte offset of entry k's header in the good file.
  std::size_t entryAt(int k) const {
    std::size_t at = rledat::kFirstEntry;
    for (int i = 0; i < k; ++i) at += rledat::kEntryHeaderBytes + rledat::entryHeader(good_.data() + at).length;
    return at;
  }
  testfiles::ScratchDir scratch_;
  fs::path root_;
  std::vector<std::uint8_t> good_;
};

TEST_F(SdlDataCheck, AGoodFilePasses) { EXPECT_FALSE(checkDataFile(with("good.dat", good_).string())); }

TEST_F(SdlDataCheck, EachProblemGivesTheGamesMessageAndAReason) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;  // empty: no file of that name
    std::string message, reason;
  };
  std::vector<std::uint8_t> shortEntry(good_.begin(), good_.begin() + static_cast<long>(entryAt(7) + 20));
  std::vector<std::uint8_t> noPixels = good_;
  noPixels[entryAt(12) + 4] = 0xFF;  // last column -1: no width
  noPixels[entryAt(12) + 5] = 0xFF;
  std::vector<std::uint8_t> tooLarge = good_;
  tooLarge[entryAt(30) + 4] = 0xFF;  // 32767 + 1 columns
  tooLarge[entryAt(30) + 5] = 0x7F;
  // The last entry's pixels may end early, as the game allows.
  std::vector<std::uint8_t> lastCut(good_.begin(), good_.begin() + static_cast<long>(entryAt(33) + 12));
  const Case cases[] = {
      {"missing.dat", {}, "Failed to open RLEDAT file!", "No such file or directory"},
      {"palette.dat", std::vector<std::uint8_t>(good_.begin(), good_.begin() + 500),
       "Damaged RLEDAT file: too short to hold its palette!", "too short to hold its palette"},
      {"cut.dat", shortEntry, "Damaged RLEDAT file: entry 7 lies past the end!", "entry 7 lies past the end"},
      {"nopixels.dat", noPixels, "Damaged RLEDAT file: entry 12 has no pixels (0 x 10)!",
       "entry 12 has no pixels (0 x 10)"},
      {"large.dat", tooLarge, "Damaged RLEDAT file: entry 30 is too large (32768 x 22, a side over 32767)!",
       "entry 30 is too large (32768 x 22, a side over 32767)"},
  };
  for (const Case& c : cases) {
    const fs::path p = c.bytes.empty() ? root_ / c.name : with(c.name, c.bytes);
    const auto problem = checkDataFile(p.string());
    ASSERT_TRUE(problem) << c.name;
    EXPECT_EQ(problem->message, c.message) << c.name;
    EXPECT_EQ(problem->reason, c.reason) << c.name;
  }
  EXPECT_FALSE(checkDataFile(with("lastcut.dat", lastCut).string()));
  // Larger than the save takes (sparse, so that it takes no room): refused
  // before a game is played whose entry could not be kept.
  const fs::path big = with("big.dat", good_);
  fs::resize_file(big, rledat::kMaxFileBytes);
  EXPECT_FALSE(checkDataFile(big.string()));
  fs::resize_file(big, rledat::kMaxFileBytes + 1);
  const auto over = checkDataFile(big.string());
  ASSERT_TRUE(over);
  EXPECT_EQ(over->message, "Damaged RLEDAT file: it is larger than 64 MiB!");
  EXPECT_EQ(over->reason, "it is larger than 64 MiB");
  fs::create_directories(root_ / "dir.dat");
  const auto dir = checkDataFile((root_ / "dir.dat").string());
  ASSERT_TRUE(dir);
  EXPECT_EQ(dir->message, "Failed to open RLEDAT file!");
  EXPECT_EQ(dir->reason, "it is a directory, not a regular file");
  // A FIFO nobody writes is refused at once, not waited on.
  ASSERT_EQ(mkfifo((root_ / "fifo.dat").c_str(), 0644), 0);
  const auto fifo = checkDataFile((root_ / "fifo.dat").string());
  ASSERT_TRUE(fifo);
  EXPECT_EQ(fifo->message, "Failed to open RLEDAT file!");
  EXPECT_EQ(fifo->reason, "it is a FIFO, not a regular file");
  EXPECT_EQ(host::problemLine("KARVOSEL.DAT", "No such file or directory"), "KARVOSEL.DAT: No such file or directory");
}

TEST_F(SdlDataCheck, AReadOnlyFileIsFoundAtStartAndLeftAsItWas) {
  const fs::path p = with("scores.dat", good_);
  EXPECT_FALSE(host::window::unwritableReason(p.string()));
  EXPECT_EQ(testfiles::readBytes(p), good_);
  // Root writes a read-only file; an immutable one it cannot.
  const bool root = ::geteuid() == 0;
  const std::string expected = root ? "Operation not permitted" : "Permission denied";
  if (root) {
    if (std::system(("chattr +i '" + p.string() + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "root, and no immutable files here";
  } else {
    fs::permissions(p, fs::perms::owner_read);
  }
  struct Mutable {
    fs::path p;
    bool root;
    // An immutable file left behind would outlive the run's scratch folder.
    ~Mutable() {
      if (!root) return;
      EXPECT_EQ(std::system(("chattr -i '" + p.string() + "' 2>/dev/null").c_str()), 0) << p << " stays immutable";
    }
  } undo{p, root};
  const auto reason = host::window::unwritableReason(p.string());
  ASSERT_TRUE(reason);
  EXPECT_EQ(*reason, expected);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(host::window::reportDataFile(p.string(), true));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "karvosel: high scores will not be saved: " + p.string() + ": " + expected + "\n");
  EXPECT_EQ(testfiles::readBytes(p), good_);
}

TEST_F(SdlDataCheck, AFileTheGameCannotPlayFromIsReportedOnTwoLines) {
  testing::internal::CaptureStderr();
  const fs::path p = root_ / "KARVOSEL.DAT";
  EXPECT_FALSE(host::window::reportDataFile(p.string(), true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to open RLEDAT file!\n" + p.string() + ": No such file or directory\n");
}

}  // namespace
