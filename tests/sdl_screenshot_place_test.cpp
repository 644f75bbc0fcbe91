// SPDX-License-Identifier: GPL-2.0-or-later
// Where F12 puts its pictures: the pictures folder the desktop names, else
// ~/Pictures, else the game's own folder under the data home; never the
// working directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/sdl/screenshot_place.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using host::window::screenshotFolder;
using host::window::ShotPlaces;

class SdlScreenshotPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path();
    fs::create_directories(root_ / "home");
    places_.home = (root_ / "home").string();
  }
  void userDirs(const std::string& line) {
    fs::create_directories(root_ / "home" / ".config");
    std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                                 << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                                 << line << "\n";
  }
  testfiles::ScratchDir scratch_;
  fs::path root_;
  ShotPlaces places_;
};

TEST_F(SdlScreenshotPlace, TheEnvironmentComesFirstAndIsMade) {
  places_.picturesDir = (root_ / "snaps" / "here").string();
  userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
  EXPECT_EQ(screenshotFolder(places_), root_ / "snaps" / "here");
  EXPECT_TRUE(fs::is_directory(root_ / "snaps" / "here"));
}

TEST_F(SdlScreenshotPlace, ThenTheFolderUserDirsNames) {
  userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
  EXPECT_EQ(screenshotFolder(places_), root_ / "home" / "Bilder");
  // Another config home, with an absolute path.
  places_.configHome = (root_ / "cfg").string();
  fs::create_directories(root_ / "cfg");
  std::ofstream(root_ / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (root_ / "art").string() << "\"\n";
  EXPECT_EQ(screenshotFolder(places_), root_ / "art");
}

TEST_F(SdlScreenshotPlace, AHomeNamedAsPicturesMeansNone) {
  userDirs("XDG_PICTURES_DIR=\"$HOME/\"");
  EXPECT_EQ(screenshotFolder(places_), root_ / "home" / ".local" / "share" / "karvosel" / "screenshots");
}

TEST_F(SdlScreenshotPlace, ThenPicturesIfItIsThereElseTheDataHome) {
  EXPECT_EQ(screenshotFolder(places_), root_ / "home" / ".local" / "share" / "karvosel" / "screenshots");
  places_.dataHome = (root_ / "data").string();
  EXPECT_EQ(screenshotFolder(places_), root_ / "data" / "karvosel" / "screenshots");
  fs::create_directories(root_ / "home" / "Pictures");
  EXPECT_EQ(screenshotFolder(places_), root_ / "home" / "Pictures");
}

// What is no regular file where user-dirs.dirs should be is passed over at
// once. Each holds a line naming a folder, ready to be read and with a
// writer still there, so that a reader that took it would name that folder
// (where one that waited for the end would hang).
TEST_F(SdlScreenshotPlace, AUserDirsThatIsNoRegularFileIsPassedOver) {
  const fs::path dirs = root_ / "home" / ".config" / "user-dirs.dirs";
  fs::create_directories(dirs.parent_path());
  const std::string line = "XDG_PICTURES_DIR=\"" + (root_ / "taken").string() + "\"\n";
  struct Thing {
    const char* is;
    std::function<int()> make;  // the open writer's descriptor
  };
  const Thing things[] = {
      {"a FIFO",
       [&] {
         if (mkfifo(dirs.c_str(), 0600) != 0) return -1;
         return open(dirs.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
       }},
      {"a terminal device",
       [&] {
         const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
         if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
         fs::create_symlink(ptsname(master), dirs);
         return master;
       }},
  };
  for (const Thing& thing : things) {
    SCOPED_TRACE(thing.is);
    const int writer = thing.make();
    ASSERT_GE(writer, 0) << "cannot make " << thing.is;
    ASSERT_EQ(write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    EXPECT_EQ(screenshotFolder(places_), root_ / "home" / ".local" / "share" / "karvosel" / "screenshots");
    EXPECT_FALSE(fs::exists(root_ / "taken"));
    close(writer);
    fs::remove(dirs);
  }
}

TEST_F(SdlScreenshotPlace, NoHomeAndNoFolderMeansNowhere) { EXPECT_TRUE(screenshotFolder(ShotPlaces{}).empty()); }

TEST(SdlScreenshotName, DateAndTimeThenACount) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 24;
  t.tm_hour = 7;
  t.tm_min = 15;
  t.tm_sec = 2;
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  EXPECT_EQ(host::window::screenshotName(when, 1), "karvosel-2026-12-24-071502.png");
  EXPECT_EQ(host::window::screenshotName(when, 3), "karvosel-2026-12-24-071502-3.png");
}

}  // namespace
