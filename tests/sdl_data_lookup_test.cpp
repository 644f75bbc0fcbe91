// SPDX-License-Identifier: GPL-2.0-or-later
// Which data file the window plays from, and the per-user copy.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/sdl/data_lookup.h"

namespace {

namespace fs = std::filesystem;
using host::window::chooseDataFile;
using host::window::DataChoice;
using host::window::DataPlaces;
using Source = DataChoice::Source;

class SdlDataLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("karvosel-lookup-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* d : {"work", "home", "share"}) fs::create_directories(root_ / d);
    places_.workingDir = (root_ / "work").string();
    places_.home = (root_ / "home").string();
    installed_ = root_ / "share" / "KARVOSEL.DAT";
    places_.installed = {(root_ / "nowhere" / "KARVOSEL.DAT").string(), installed_.string()};
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path userCopy() const { return root_ / "home" / ".local" / "share" / "karvosel" / "KARVOSEL.DAT"; }

  fs::path root_;
  fs::path installed_;
  DataPlaces places_;
};

TEST_F(SdlDataLookup, TheOptionComesFirstThenTheWorkingDirectory) {
  write(root_ / "work" / "KARVOSEL.DAT", "local");
  write(installed_, "installed");
  places_.option = "/some/where/else.dat";
  DataChoice c = chooseDataFile(places_, true);
  EXPECT_EQ(c.source, Source::option);
  EXPECT_EQ(c.path, "/some/where/else.dat");

  places_.option.reset();
  c = chooseDataFile(places_, true);
  EXPECT_EQ(c.source, Source::workingDir);
  EXPECT_EQ(fs::path(c.path), root_ / "work" / "KARVOSEL.DAT");
  EXPECT_FALSE(fs::exists(userCopy()));

  places_.workingDir = ".";  // the game's own relative name, as it always used
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "work");
  c = chooseDataFile(places_, true);
  fs::current_path(before);
  EXPECT_EQ(c.path, "KARVOSEL.DAT");
}

TEST_F(SdlDataLookup, FirstRunMakesAWritableCopyOfTheInstalledArchive) {
  write(installed_, "the archive");
  fs::permissions(installed_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const DataChoice c = chooseDataFile(places_, true);
  EXPECT_EQ(c.source, Source::userCopy);
  EXPECT_TRUE(c.copied);
  EXPECT_EQ(fs::path(c.path), userCopy());
  EXPECT_EQ(read(userCopy()), "the archive");
  EXPECT_NE(fs::status(userCopy()).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(fs::exists(userCopy().string() + ".part"));
}

TEST_F(SdlDataLookup, AnExistingCopyKeepsItsHighScores) {
  write(installed_, "fresh");
  write(userCopy(), "with my scores");
  const DataChoice c = chooseDataFile(places_, true);
  EXPECT_EQ(c.source, Source::userCopy);
  EXPECT_FALSE(c.copied);
  EXPECT_EQ(read(userCopy()), "with my scores");
}

TEST_F(SdlDataLookup, XdgDataHomeIsUsedOnlyWhenAbsolute) {
  write(installed_, "a");
  places_.xdgDataHome = (root_ / "xdg").string();
  DataChoice c = chooseDataFile(places_, true);
  EXPECT_EQ(fs::path(c.path), root_ / "xdg" / "karvosel" / "KARVOSEL.DAT");

  places_.xdgDataHome = "relative/dir";
  c = chooseDataFile(places_, true);
  EXPECT_EQ(fs::path(c.path), userCopy());
}

TEST_F(SdlDataLookup, LookingUpForHelpMakesNoCopy) {
  write(installed_, "a");
  const DataChoice c = chooseDataFile(places_, false);
  EXPECT_EQ(c.source, Source::installed);
  EXPECT_EQ(fs::path(c.path), installed_);
  EXPECT_EQ(fs::path(c.userCopy), userCopy());
  EXPECT_FALSE(fs::exists(userCopy()));
}

TEST_F(SdlDataLookup, AHomeWithoutRoomPlaysFromTheInstalledFile) {
  write(installed_, "a");
  // A home that is a plain file: no directory can be made in it.
  write(root_ / "home-file", "");
  places_.home = (root_ / "home-file").string();
  const DataChoice c = chooseDataFile(places_, true);
  EXPECT_EQ(c.source, Source::installed);
  EXPECT_EQ(fs::path(c.path), installed_);
  EXPECT_FALSE(c.warning.empty());
}

TEST_F(SdlDataLookup, NothingFoundLeavesTheGameItsOwnName) {
  places_.home.clear();
  const DataChoice c = chooseDataFile(places_, true);
  EXPECT_EQ(c.source, Source::missing);
  EXPECT_EQ(c.path, "KARVOSEL.DAT");
}

}  // namespace
