// SPDX-License-Identifier: GPL-2.0-or-later
// Where F12 puts its pictures: the pictures folder the desktop names, else
// ~/Pictures, else the game's own folder under the data home; never the
// working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
