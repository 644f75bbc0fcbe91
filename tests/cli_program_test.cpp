// SPDX-License-Identifier: GPL-2.0-or-later
// The program behind the command line: help, refusals with status 2, the
// mode reaching the game, and the ends that need no data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/game_state.h"
#include "host/common/program.h"
#include "pc/machine.h"
#include "shell/shell.h"
#include "support/files.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

using testfiles::Outcome;

class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    resetGameState();
  }
  void TearDown() override {
    resetGameState();
    pc::powerOff();
  }

  Outcome run(std::vector<std::string> words, host::WindowRunner window = nullptr) {
    return testfiles::runProgram(std::move(words), window);
  }
  std::string missingData() const { return (dir / "none.dat").string(); }
  // What a run with missingData() says: the game's message, then the file
  // and why.
  std::string missingDataSaid() const {
    return "Failed to open RLEDAT file!\n" + missingData() + ": No such file or directory\n";
  }

  testfiles::ScratchDir scratch;
  fs::path dir;
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// What each command line prints first and how it ends; a refusal is one
// line and a pointer to --help, never the whole usage.
TEST_F(CliProgram, EachCommandLineEndsAsItShould) {
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* out;  // first line of standard output
    const char* err;  // all of standard error
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: karvosel [MODE] [OPTIONS]", ""},
      {{"-h"}, 0, "usage: karvosel [MODE] [OPTIONS]", ""},
      {{"d", "-h"}, 0, "usage: karvosel [MODE] [OPTIONS]", ""},
      {{"--version"}, 0, "Karvosel, v1.01 by Ostrevane's Pellion", ""},
      {{"--headless", "v"},
       2,
       "",
       "karvosel: unexpected argument 'v' (the mode comes first)\nTry 'karvosel --help'.\n"},
      {{"-d"}, 2, "", "karvosel: unknown option '-d'\nTry 'karvosel --help'.\n"},
      {{"--frobnicate"}, 2, "", "karvosel: unknown option '--frobnicate'\nTry 'karvosel --help'.\n"},
      {{"--headless", "--volume", "loud"},
       2,
       "",
       "karvosel: --volume: bad value 'loud': expected a whole number from 0 to 100\nTry 'karvosel --help'.\n"},
      {{"--record", "a.dem", "--playback", "b.dem"},
       2,
       "",
       "karvosel: --record, --playback and --timedemo go one at a time\nTry 'karvosel --help'.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const Outcome o = run(c.words);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(firstLine(o.out), c.out);
    EXPECT_EQ(o.err, c.err);
  }
}

// A window's part of --help with lines too long, as a long path makes them.
std::string longWindowHelp(const host::Options&) {
  return "In the window: one two three four five six seven eight nine ten eleven twelve thirteen\n"
         "fourteen fifteen.\n"
         "Data file: /a/folder/whose/name/is/long/enough/to/push/the/line/past/eighty/KARVOSEL.DAT (yours)\n"
         "  an indented line\n";
}

// Every line of --help fits 80 columns: the window's part is fitted, a long
// line handing its last words to the next line of its paragraph, or to a
// line of their own where its sentence ends.
TEST_F(CliProgram, HelpFitsEightyColumns) {
  const Outcome o = testfiles::runProgram({"--help"}, nullptr, &longWindowHelp);
  EXPECT_EQ(o.status, 0);
  std::istringstream lines(o.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(o.out.find("\n\nIn the window: one two three four five six seven eight nine ten eleven twelve\n"
                       "thirteen fourteen fifteen.\n"
                       "Data file:\n"
                       "/a/folder/whose/name/is/long/enough/to/push/the/line/past/eighty/KARVOSEL.DAT\n"
                       "(yours)\n"
                       "  an indented line\n"),
            std::string::npos)
      << o.out;
}

TEST_F(CliProgram, VersionNamesThePortToo) {
  const Outcome o = run({"--version"});
  EXPECT_EQ(o.out, "Karvosel, v1.01 by Ostrevane's Pellion\nKarvosel port " KARVOSEL_PORT_VERSION "\n");
}

TEST_F(CliProgram, ABadScriptIsRefusedBeforeTheGameStarts) {
  const fs::path script = dir / "bad.txt";
  std::ofstream(script) << "at 5 press left\nat 6 squeeze left\n";
  // The game would print "Failed to open RLEDAT file!" if it started.
  const Outcome o = run({"--headless", "--data", missingData(), "--script", script.string()});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("line 2: unknown event 'squeeze'"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("RLEDAT"), std::string::npos) << o.err;

  const Outcome missing = run({"--headless", "--script", (dir / "absent.txt").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("absent.txt"), std::string::npos) << missing.err;
}

TEST_F(CliProgram, AToneLogThatCannotBeCreatedEndsWithStatusOne) {
  const std::string log = (dir / "missing" / "tones.log").string();
  const Outcome o = run({"--headless", "--data", missingData(), "--tone-log", log});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(log), std::string::npos) << o.err;
}

// Only the first character of the first argument counts, and only 'v'
// ends before the data file is read.
TEST_F(CliProgram, TheModeReachesTheGame) {
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* out;
    std::string err;
  };
  const Case cases[] = {
      {{"v", "--headless"}, 0, "Karvosel, v1.01 by Ostrevane's Pellion\n", ""},
      {{"vx", "--headless"}, 0, "Karvosel, v1.01 by Ostrevane's Pellion\n", ""},
      {{"V", "--headless"}, 1, "", missingDataSaid()},
      {{"--headless"}, 1, "", missingDataSaid()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    resetGameState();
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"--data", missingData()});
    const Outcome o = run(words);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
}

// A data file the game cannot play from: the game's message, then the
// file and the reason when a file call failed, and nothing when the file
// opened but holds too little.
TEST_F(CliProgram, AGameThatCannotGoOnSaysItsMessageThenTheFileThatFailed) {
  const std::string folder = (dir / "folder.dat").string();
  fs::create_directory(folder);
  const std::string cut = (dir / "cut.dat").string();
  testfiles::writeBytes(cut, std::vector<std::uint8_t>(500, 7));
  struct Case {
    std::string data, err;
  };
  const Case cases[] = {
      {missingData(), missingDataSaid()},
      {folder, "Failed to open RLEDAT file!\n" + folder + ": it is a directory, not a regular file\n"},
      {cut, "Damaged RLEDAT file: too short to hold its palette!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    resetGameState();
    const Outcome o = run({"--headless", "--data", c.data});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.err);
  }
}

int windowStub(const host::Options& options) { return options.mode == "d" ? 42 : 43; }

TEST_F(CliProgram, WithoutHeadlessTheWindowRuns) {
  EXPECT_EQ(run({"d", "--scale", "2"}, &windowStub).status, 42);
  const Outcome none = run({});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no window"), std::string::npos) << none.err;
}

// The settings a window run was given.
host::Options windowSaw;
int windowRecorder(const host::Options& options) {
  windowSaw = options;
  return 7;
}

// Remembered settings, from a scratch config home.
class CliSettings : public CliProgram {
 protected:
  void SetUp() override {
    CliProgram::SetUp();
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    }
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ini = dir / "config" / "karvosel" / "karvosel.ini";
    fs::create_directories(ini.parent_path());
    windowSaw = {};
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    CliProgram::TearDown();
  }
  void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::vector<std::pair<std::string, std::string>> saved;
  fs::path ini;
};

TEST_F(CliSettings, AWindowRunReadsTheSettingsBeneathTheCommandLine) {
  write(ini, "fullscreen = true\nvolume = 30\nscale = 4\n");
  Outcome o = run({"s", "--scale", "2"}, &windowRecorder);
  EXPECT_EQ(o.status, 7);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(windowSaw.mode, "s");
  EXPECT_TRUE(windowSaw.fullscreen);
  EXPECT_EQ(windowSaw.volume, 30);
  EXPECT_EQ(windowSaw.scale, 2);
  // The window is told where to remember what the player changes.
  EXPECT_EQ(windowSaw.configFile, ini.string());

  // Without $XDG_CONFIG_HOME the file is under ~/.config.
  ::unsetenv("XDG_CONFIG_HOME");
  const fs::path home = dir / "home" / ".config" / "karvosel" / "karvosel.ini";
  fs::create_directories(home.parent_path());
  write(home, "volume = 12\n");
  o = run({}, &windowRecorder);
  EXPECT_EQ(windowSaw.volume, 12);
  EXPECT_EQ(windowSaw.configFile, home.string());
}

TEST_F(CliSettings, ConfigAndNoConfigChooseTheFile) {
  write(ini, "volume = 30\n");
  const fs::path other = dir / "other.ini";
  write(other, "volume = 55\n");
  run({"--config", other.string()}, &windowRecorder);
  EXPECT_EQ(windowSaw.volume, 55);
  EXPECT_EQ(windowSaw.configFile, other.string());

  // A file still to be made is no error: the settings will be kept there.
  run({"--config", (dir / "new.ini").string()}, &windowRecorder);
  EXPECT_EQ(windowSaw.volume, 80);
  EXPECT_EQ(windowSaw.configFile, (dir / "new.ini").string());

  const Outcome none = run({"--no-config"}, &windowRecorder);
  EXPECT_EQ(none.err, "");
  EXPECT_EQ(windowSaw.volume, 80);
  EXPECT_FALSE(windowSaw.configFile);
}

TEST_F(CliSettings, ADamagedFileWarnsOnceAndTheDefaultsPlay) {
  write(ini, "fullscreen = true\nvolume = 300\n");
  const Outcome o = run({"--mute"}, &windowRecorder);
  EXPECT_EQ(o.status, 7);
  EXPECT_EQ(o.err, "karvosel: " + ini.string() +
                       " line 2: --volume: bad value '300': expected a whole number from 0 to 100; using the "
                       "default settings\n");
  EXPECT_FALSE(windowSaw.fullscreen);
  EXPECT_EQ(windowSaw.volume, 80);
  EXPECT_TRUE(windowSaw.mute);
}

// Headless runs and the game's banner take no window settings, so they
// never read the file (nor warn about it).
TEST_F(CliSettings, HeadlessRunsLeaveTheFileAlone) {
  write(ini, "volume = loud\n");
  const Outcome o = run({"--headless", "--data", missingData()});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, missingDataSaid());
  const Outcome v = run({"--version"});
  EXPECT_EQ(v.err, "");
}

}  // namespace
