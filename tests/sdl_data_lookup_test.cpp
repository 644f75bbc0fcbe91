// SPDX-License-Identifier: GPL-2.0-or-later
// Which data file the window plays from, and the per-user copy that
// follows the installed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "host/sdl/data_lookup.h"
#include "host/sdl/player_copy.h"
#include "res/rledat_layout.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using host::window::chooseDataFile;
using host::window::DataChoice;
using host::window::DataPlaces;
using Source = DataChoice::Source;
using Kind = host::window::CopyOutcome::Kind;

// Runs chooseDataFile over a small tree of folders, and followInstalled over pairs of an installed
// file and a copy. The fixture builds the tree for each test and stores its names in places_; a
// test then writes files or alters places_ and looks at the choice that comes back. The two calls
// meet only in their paths: a choice names the copy and the installed file, and followInstalled
// takes such a pair and brings the copy up to date on disk. The files hold short made-up texts,
// since these tests compare contents and never play from them.
class SdlDataLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path();
    for (const char* d : {"work", "home", "share"}) fs::create_directories(root_ / d);
    places_.workingDir = (root_ / "work").string();
    places_.home = (root_ / "home").string();
    installed_ = root_ / "share" / "KARVOSEL.DAT";
    // "nowhere" is not created, so the first candidate never exists and a lookup has to go on to
    // the second one.
    places_.installed = {(root_ / "nowhere" / "KARVOSEL.DAT").string(), installed_.string()};
  }
  // Makes the parent folders too, so a test can write the user copy straight away. The stream is a
  // temporary and closes at the end of its statement, so the text is on disk before the next step
  // reads it.
  static void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The place expected when xdgDataHome gives no usable folder. Only the path is built here;
  // nothing is created.
  fs::path userCopy() const { return root_ / "home" / ".local" / "share" / "karvosel" / "KARVOSEL.DAT"; }

  testfiles::ScratchDir scratch_;
  fs::path root_;
  fs::path installed_;
  DataPlaces places_;
};

TEST_F(SdlDataLookup, TheOptionComesFirstThenTheWorkingDirectory) {
  write(root_ / "work" / "KARVOSEL.DAT", "local");
  write(installed_, "installed");
  // No test creates this file: a path given as the option is returned as it stands, even with
  // files in both other places.
  places_.option = "/some/where/else.dat";
  DataChoice c = chooseDataFile(places_);
  EXPECT_EQ(c.source, Source::option);
  EXPECT_EQ(c.path, "/some/where/else.dat");

  places_.option.reset();
  c = chooseDataFile(places_);
  EXPECT_EQ(c.source, Source::workingDir);
  EXPECT_EQ(fs::path(c.path), root_ / "work" / "KARVOSEL.DAT");

  places_.workingDir = ".";  // the game's own relative name, as it always used
  // The current folder belongs to the whole process, so it is put back before anything is checked.
  // The path is compared as a string because the spelling counts: "./KARVOSEL.DAT" would fail.
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "work");
  c = chooseDataFile(places_);
  fs::current_path(before);
  EXPECT_EQ(c.path, "KARVOSEL.DAT");
}

// Finding the file never makes anything: the copy waits for the game to
// play.
TEST_F(SdlDataLookup, AnInstalledArchiveIsPlayedThroughTheCopyItFollows) {
  write(installed_, "the archive");
  const DataChoice c = chooseDataFile(places_);
  EXPECT_EQ(c.source, Source::userCopy);
  EXPECT_EQ(fs::path(c.path), userCopy());
  EXPECT_EQ(fs::path(c.userCopy), userCopy());
  EXPECT_EQ(fs::path(c.installed), installed_);
  EXPECT_EQ(c.warning, "");
  EXPECT_FALSE(fs::exists(userCopy()));
  // Looks for the topmost folder as well, since a lookup that made only the empty folders would
  // pass the check above.
  EXPECT_FALSE(fs::exists(root_ / "home" / ".local"));
  // Before the copy is made, it is the installed file that must be sound.
  EXPECT_EQ(fs::path(host::window::fileToCheck(c)), installed_);
}

TEST_F(SdlDataLookup, XdgDataHomeIsUsedOnlyWhenAbsolute) {
  write(installed_, "a");
  // The xdg folder does not exist yet and is chosen all the same. The relative name below is
  // passed over in favour of the home folder.
  places_.xdgDataHome = (root_ / "xdg").string();
  DataChoice c = chooseDataFile(places_);
  EXPECT_EQ(fs::path(c.path), root_ / "xdg" / "karvosel" / "KARVOSEL.DAT");

  places_.xdgDataHome = "relative/dir";
  c = chooseDataFile(places_);
  EXPECT_EQ(fs::path(c.path), userCopy());
}

TEST_F(SdlDataLookup, ADataHomeWithoutRoomPlaysTheInstalledFileAndSaysScoresAreNotKept) {
  write(installed_, "a");
  // A home that is a plain file: no folder can be made in it, even by root.
  write(root_ / "home-file", "");
  places_.home = (root_ / "home-file").string();
  const DataChoice c = chooseDataFile(places_);
  EXPECT_EQ(c.source, Source::installed);
  EXPECT_EQ(fs::path(c.path), installed_);
  EXPECT_NE(c.warning.find("high scores will not be kept"), std::string::npos) << c.warning;
  EXPECT_NE(c.warning.find(installed_.string()), std::string::npos) << c.warning;

  // With no home and no xdgDataHome there is nowhere to put a copy, so the installed file is
  // played directly here too.
  places_.home.clear();
  EXPECT_EQ(chooseDataFile(places_).source, Source::installed);
}

TEST_F(SdlDataLookup, ACopyWithoutAnInstalledArchiveStillPlays) {
  // With c.installed empty there is nothing to copy from, so the file to check is the copy itself,
  // not the installed one as before a first copy.
  places_.installed.clear();
  write(userCopy(), "mine");
  const DataChoice c = chooseDataFile(places_);
  EXPECT_EQ(c.source, Source::userCopy);
  EXPECT_EQ(c.installed, "");
  EXPECT_EQ(fs::path(host::window::fileToCheck(c)), userCopy());
}

TEST_F(SdlDataLookup, NothingFoundLeavesTheGameItsOwnName) {
  // The work folder exists but is empty, and the other places are cleared. The path is the bare
  // name, not joined to workingDir.
  places_.home.clear();
  places_.installed.clear();
  const DataChoice c = chooseDataFile(places_);
  EXPECT_EQ(c.source, Source::missing);
  EXPECT_EQ(c.path, "KARVOSEL.DAT");
}

// An archive of `art` followed by an 80-byte score table of `scores`.
std::string archive(const std::string& art, char scores) { return art + std::string(rledat::kScoreTailBytes, scores); }

// Each start brings the copy in line with the installed art and keeps the
// player's table.
TEST_F(SdlDataLookup, TheCopyFollowsTheInstalledArtAndKeepsThePlayersScores) {
  // No copyBefore means no copy at all, which differs from one too short to hold a table. In the
  // contents 's' marks the installed table and 'p' the player's. For "new art" the 85-byte copy
  // becomes 86 bytes: the 6 of "ART-2!" and then the player's 80, so the table has to be counted
  // from the end of the file. "cut" has only 3 bytes, so the installed table is taken.
  struct Case {
    const char* name;
    std::optional<std::string> copyBefore;
    std::string installed;
    Kind kind;
    std::string copyAfter;
  };
  const Case cases[] = {
      {"first run", std::nullopt, archive("ART-1", 's'), Kind::made, archive("ART-1", 's')},
      {"same art", archive("ART-1", 'p'), archive("ART-1", 's'), Kind::kept, archive("ART-1", 'p')},
      {"new art", archive("ART-1", 'p'), archive("ART-2!", 's'), Kind::refreshed, archive("ART-2!", 'p')},
      {"art of another length", archive("ART", 'p'), archive("ART-1", 's'), Kind::refreshed, archive("ART-1", 'p')},
      {"a copy too short for a table", std::string("cut"), archive("ART-1", 's'), Kind::refreshed,
       archive("ART-1", 's')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the folder as well as the file, so no case sees the one before it, and the first run
    // has to make the folder itself.
    fs::remove_all(userCopy().parent_path());
    write(installed_, c.installed);
    if (c.copyBefore) write(userCopy(), *c.copyBefore);
    const auto out = host::window::followInstalled(installed_.string(), userCopy().string());
    EXPECT_EQ(out.kind, c.kind) << out.error;
    EXPECT_EQ(read(userCopy()), c.copyAfter);
    EXPECT_EQ(read(installed_), c.installed);
    // Only a copy that was kept goes without a message.
    EXPECT_EQ(host::window::describeCopy(out, userCopy().string()).empty(), c.kind == Kind::kept);
    // Catches a helper file left beside the copy, under whatever name.
    for (const auto& entry : fs::directory_iterator(userCopy().parent_path())) {
      EXPECT_EQ(entry.path(), userCopy()) << "left behind";
    }
  }
}

TEST_F(SdlDataLookup, ACopyThatCannotBeMadeIsReportedAndNothingIsLeft) {
  write(installed_, archive("ART", 's'));
  // A plain file stands where the copy's folder would go, so the folder cannot be made.
  write(root_ / "home" / "blocker", "");
  const fs::path copy = root_ / "home" / "blocker" / "KARVOSEL.DAT";
  const auto out = host::window::followInstalled(installed_.string(), copy.string());
  EXPECT_EQ(out.kind, Kind::failed);
  EXPECT_NE(host::window::describeCopy(out, copy.string()).find("blocker"), std::string::npos) << out.error;

  // Here the source is absent: the call must fail without leaving an empty copy that a later
  // lookup would take for a real one.
  const auto gone = host::window::followInstalled((root_ / "none.dat").string(), userCopy().string());
  EXPECT_EQ(gone.kind, Kind::failed);
  EXPECT_FALSE(fs::exists(userCopy()));
}

}  // namespace
