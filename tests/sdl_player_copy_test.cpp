// SPDX-License-Identifier: GPL-2.0-or-later
// The player's copy of the installed data file when its save is raced or
// cannot be made: an entry another game saves while the refresh waits for
// the copy's lock is kept; a copy that cannot be brought up to date plays
// as it was; and when no copy can be made (no room, a link to nothing,
// anything) the installed file plays, with the warning that high scores
// will not be kept.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/player_copy.h"
#include "support/child_run.h"
#include "support/files.h"
#include "support/small_archive.h"
#include "sys/save_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Kind = host::window::CopyOutcome::Kind;

// A data file the game plays: `art` tells one art from another (the first
// header byte, which the game never reads), `longer` gives it one entry
// more than the game loads, and every byte of its table is `scores`.
Bytes archive(char art, char scores, bool longer = false) {
  rledat::ScoreTail tail;
  tail.fill(static_cast<std::uint8_t>(scores));
  dat::Archive a = testfiles::smallArchive(tail);
  a.magic[0] = static_cast<std::uint8_t>(art);
  if (longer) a.entries.push_back({1, 1, {0x42}});
  return dat::serialize(a);
}

class SdlPlayerCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = scratch_.path() / "home";
    fs::create_directories(home_);
    fs::create_directories(scratch_.path() / "share");
    installed_ = scratch_.path() / "share" / "KARVOSEL.DAT";
  }
  void TearDown() override {
    if (mounted_) umount2(home_.c_str(), MNT_DETACH);
  }
  fs::path dataHome() const { return home_ / "karvosel"; }
  fs::path copy() const { return dataHome() / "KARVOSEL.DAT"; }

  testfiles::ScratchDir scratch_;
  fs::path home_, installed_;
  bool mounted_ = false;
};

TEST_F(SdlPlayerCopy, AnEntrySavedWhileTheRefreshWaitsForTheLockIsKept) {
  fs::create_directories(dataHome());
  testfiles::writeBytes(installed_, archive('N', 's'));
  testfiles::writeBytes(copy(), archive('O', 'p'));
  sys::FileLock held;
  std::string error;
  ASSERT_TRUE(held.acquire(copy().string(), error)) << error;

  std::atomic<bool> done = false;
  host::window::CopyOutcome out;
  std::thread refresh([&] {
    out = host::window::followInstalled(installed_.string(), copy().string());
    done = true;
  });
  // Until the refresh waits for the lock (or has ended without it).
  while (!done && !testfiles::lockAwaited(copy())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Another game's entry, saved under the lock the refresh waits for.
  EXPECT_TRUE(sys::saveFile(copy().string(), archive('O', 'E'), error, &held)) << error;
  held.release();
  refresh.join();

  EXPECT_EQ(out.kind, Kind::refreshed) << out.error;
  EXPECT_TRUE(testfiles::readBytes(copy()) == archive('N', 'E')) << "the entry saved meanwhile was lost";
}

TEST_F(SdlPlayerCopy, WhatPlaysWhenTheCopyCannotBeMadeOrBroughtUpToDate) {
  const std::string dir = dataHome().string(), mine = copy().string(), installed = installed_.string();
  const auto cannotKeep = [&](const std::string& why) {
    return "cannot keep your own copy of the game data in " + dir + " (" + why + "): playing the installed " +
           installed + ", and high scores will not be kept";
  };
  const auto asItWas = [&](const std::string& why) {
    return "cannot bring your own copy of the game data up to date (cannot write " + mine + ": " + why +
           "; KARVOSEL.DAT is as it was): playing it as it was, with your high scores";
  };
  const Bytes fresh = archive('N', 's', true);
  const Bytes old = archive('O', 'p');
  const auto copyOf = [&](const Bytes& bytes) {
    return [&, bytes] {
      fs::create_directories(dataHome());
      testfiles::writeBytes(copy(), bytes);
    };
  };
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<bool()> setUp;  // false: the case cannot be set up here
    testfiles::ChildLimits limits;
    bool playsCopy;
    std::string says;
    std::optional<Bytes> copyAfter;  // none: no file at the copy's place
  };
  const std::vector<Case> cases = {
      {"the first run", false, [] { return true; }, {}, true, "made your own copy of the game data, " + mine, fresh},
      {"an upgrade",
       false,
       [&] { return copyOf(old)(), true; },
       {},
       true,
       "the installed game data is new: your copy " + mine + " follows it, with your high scores",
       archive('N', 'p', true)},
      {"no room for the first copy",
       false,
       [] { return true; },
       {std::nullopt, {}, fresh.size() - 1},
       false,
       cannotKeep("cannot write " + mine + ": File too large; KARVOSEL.DAT was not made"),
       std::nullopt},
      {"a link to nothing where the copy goes",
       false,
       [&] {
         fs::create_directories(dataHome());
         fs::create_symlink("gone.dat", copy());
         return true;
       },
       {},
       false,
       cannotKeep("cannot write " + mine + ": it is a symbolic link to a file that does not exist"),
       std::nullopt},
      {"a data home that is a link to nothing",
       false,
       [&] { return fs::create_directory_symlink("gone", dataHome()), true; },
       {},
       false,
       cannotKeep("cannot make " + dir + ": " + std::make_error_code(std::errc::file_exists).message()),
       std::nullopt},
      {"an upgrade of larger art with no room for it",
       false,
       [&] { return copyOf(old)(), true; },
       {std::nullopt, {}, old.size()},
       true,
       asItWas("File too large"),
       old},
      {"a damaged copy that cannot be brought up to date",
       false,
       [&] {
         copyOf(Bytes(old.begin(), old.begin() + 500))();
         fs::create_hard_link(copy(), home_ / "OTHER.DAT");
         return true;
       },
       {},
       false,
       cannotKeep("cannot write " + mine + ": its size changes, and a new copy of it would part its 2 hard links" +
                  "; KARVOSEL.DAT is as it was"),
       Bytes(old.begin(), old.begin() + 500)},
      {"a full disk at the first run",
       true,
       [&] {
         if (mount("karvosel-test", home_.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
         mounted_ = true;
         std::ofstream filler(home_ / "filler", std::ios::binary);
         const std::string block(4096, 'f');
         while (filler.write(block.data(), block.size())) {
         }
         return true;
       },
       {},
       false,
       cannotKeep("cannot write " + mine + ": No space left on device; KARVOSEL.DAT was not made"),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) {
      std::printf("skipped \"%s\": it needs root, to mount a small disk\n", c.name);
      continue;
    }
    testfiles::writeBytes(installed_, fresh);
    if (!c.setUp()) {
      std::printf("skipped \"%s\": cannot mount a tmpfs here: %s\n", c.name, std::strerror(errno));
      continue;
    }
    const testfiles::ChildOutcome run = testfiles::runInChild(c.limits, [&] {
      const host::window::CopyPlay play = host::window::playFollowing(installed, mine);
      return play.path + "\n" + play.said;
    });
    ASSERT_TRUE(run.ran) << run.text;
    EXPECT_EQ(run.text, (c.playsCopy ? mine : installed) + "\n" + c.says);
    if (c.copyAfter) {
      EXPECT_TRUE(testfiles::readBytes(copy()) == *c.copyAfter) << "the copy is not what it should be";
    } else {
      EXPECT_FALSE(fs::exists(copy())) << "a copy was left";
    }
    EXPECT_TRUE(testfiles::readBytes(installed_) == fresh) << "the installed file changed";
    if (mounted_) umount2(home_.c_str(), MNT_DETACH);
    mounted_ = false;
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
}

}  // namespace
