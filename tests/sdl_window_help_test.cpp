// SPDX-License-Identifier: GPL-2.0-or-later
// The window's part of --help, whichever data file it names, fits a
// terminal of 80 columns with the rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/run_window.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Runs --help through host::windowHelp with different data folders and --data paths, then checks
// the captured text line by line. The environment belongs to the whole process, so the fixture
// records HOME and XDG_DATA_HOME before the test and puts them back afterwards, even when an
// expectation fails.
class SdlWindowHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(name);
      // An unset variable is kept as nullopt, distinct from one set to an empty string, so that
      // TearDown can remove it again.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  testfiles::ScratchDir scratch_;
};

TEST_F(SdlWindowHelp, EveryLineFitsEightyColumns) {
  // Long paths, in a home, a data home and --data.
  const fs::path deep = scratch_.path() / "a-folder-with-a-long-name" / "and-another-below-it";
  testfiles::writeBytes(deep / "share" / "karvosel" / "KARVOSEL.DAT", {});
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool dataHome;
  };
  const Case cases[] = {
      {"no data file anywhere", {"--help"}, false},
      {"the player's own copy", {"--help"}, true},
      {"--data", {"--help", "--data", (deep / "games" / "KARVOSEL.DAT").string()}, false},
      {"--data, a path that fits", {"--help", "--data", "a-folder/with-a-long-name/games/KARVOSEL.DAT"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("HOME", (deep / "home").c_str(), 1);
    // Cleared explicitly, or the value from the case before or from the caller's environment would
    // carry over.
    if (c.dataHome) ::setenv("XDG_DATA_HOME", (deep / "share").c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    const testfiles::Outcome o = testfiles::runProgram(c.words, nullptr, &host::windowHelp);
    EXPECT_EQ(o.status, 0);
    // The leading newline requires the heading to start a line of its own.
    EXPECT_NE(o.out.find("\nIn the window: F1 the settings menu"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\nData file:"), std::string::npos) << o.out;
    // A path longer than a line stays whole, alone on its line.
    std::istringstream lines(o.out);
    // The size is in bytes, without the newline that getline drops: 80 passes, 81 passes only if
    // the line has no space at all, indentation included.
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.size() <= 80 || line.find(' ') == std::string::npos) << line;
  }
}

}  // namespace
