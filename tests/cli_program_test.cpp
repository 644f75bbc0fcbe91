// The program behind the command line: help, refusals with status 2, the
// mode reaching the game, and the ends that need no data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "host/common/program.h"
#include "support/run_program.h"
#include "pc/machine.h"
#include "shell/game_state.h"

namespace fs = std::filesystem;

namespace {

using testfiles::Outcome;

class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("karvosel_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    resetGameState();
  }
  void TearDown() override {
    resetGameState();
    pc::powerOff();
    fs::remove_all(dir);
  }

  Outcome run(std::vector<std::string> words, host::WindowRunner window = nullptr) {
    return testfiles::runProgram(std::move(words), window);
  }
  std::string missingData() const { return (dir / "none.dat").string(); }

  fs::path dir;
};

TEST_F(CliProgram, HelpPrintsTheUsage) {
  const Outcome o = run({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("usage: karvosel [MODE] [OPTIONS]"), std::string::npos);
  EXPECT_EQ(o.err, "");
}

TEST_F(CliProgram, ABadCommandLineGivesTheUsageOnStandardError) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--frobnicate"}, {"--headless", "--volume", "loud"}, {"-d"}}) {
    SCOPED_TRACE(testing::PrintToString(words));
    const Outcome o = run(words);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("usage: karvosel"), std::string::npos) << o.err;
  }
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
    const char* err;
  };
  const Case cases[] = {
      {{"v", "--headless"}, 0, "Karvosel, v1.01 by Ostrevane's Pellion\n", ""},
      {{"vx", "--headless"}, 0, "Karvosel, v1.01 by Ostrevane's Pellion\n", ""},
      {{"V", "--headless"}, 1, "", "Failed to open RLEDAT file!\n"},
      {{"--headless"}, 1, "", "Failed to open RLEDAT file!\n"},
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

int windowStub(const host::Options& options) { return options.mode == "d" ? 42 : 43; }

TEST_F(CliProgram, WithoutHeadlessTheWindowRuns) {
  EXPECT_EQ(run({"d", "--scale", "2"}, &windowStub).status, 42);
  const Outcome none = run({});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no window"), std::string::npos) << none.err;
}

}  // namespace
