// SPDX-License-Identifier: GPL-2.0-or-later
// The entry: static initialisation, the option test and how the program ends.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/game_end.h"
#include "gfx/gfx.h"
#include "play/play.h"
#include "shell/shell.h"
#include "support/pc_fixture.h"

namespace {

class ShellEntry : public testpc::PcTest {
 protected:
  // Runs the game's entry with an optional mode argument and a data file
  // that does not exist; returns the exit status.
  int run(const char* mode) {
    game.dataFileName = "no-such-file.dat";
    char program[] = "karvosel";
    std::string arg = mode ? mode : "";
    char* argv[] = {program, arg.data(), nullptr};
    return testpc::exitStatusOf([&] { gameMain(mode ? 2 : 1, argv); });
  }
};

TEST_F(ShellEntry, VersionBannerEndsBeforeAnySetUp) {
  for (const char* mode : {"v", "version", "vd"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(mode), 0) << mode;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Karvosel, v1.01 by Ostrevane's Pellion\n");
    EXPECT_EQ(machine().vga.mode(), 3);
    EXPECT_EQ(game.stars[0].speed, 0) << "no set-up ran";
  }
}

TEST_F(ShellEntry, OnlyTheFirstLowerCaseCharacterSelectsAnOption) {
  struct Case {
    const char* mode;
    int invulnerable;
    int soundOn;
  };
  const Case cases[] = {{nullptr, 0, 1}, {"d", 1, 1}, {"dsv", 1, 1}, {"s", 0, 0}, {"sd", 0, 0},
                        {"D", 0, 1},     {"V", 0, 1}, {"-v", 0, 1},  {"x", 0, 1}};
  for (const Case& c : cases) {
    resetGameState();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(c.mode), 1) << (c.mode ? c.mode : "(none)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open RLEDAT file!\n");
    EXPECT_EQ(game.invulnerable, c.invulnerable) << (c.mode ? c.mode : "(none)");
    EXPECT_EQ(game.soundOn, c.soundOn) << (c.mode ? c.mode : "(none)");
  }
}

TEST_F(ShellEntry, SetUpRunsUpToTheDataFile) {
  // Another seed first, so that only the game's own srand(1) gives the
  // stars below.
  pc::srand(777);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(nullptr), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(machine().vga.mode(), 3) << "the message is shown in text mode";
  // The stars are set up first thing after the generator is seeded with 1.
  Star fromSetUp[60];
  std::copy(std::begin(game.stars), std::end(game.stars), fromSetUp);
  pc::srand(1);
  setupStars();
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(fromSetUp[i].x, game.stars[i].x) << i;
    EXPECT_EQ(fromSetUp[i].y, game.stars[i].y) << i;
    EXPECT_EQ(fromSetUp[i].speed, game.stars[i].speed) << i;
  }
  EXPECT_EQ(game.stars[0].x, 42);
  // Every rock was placed and retired, and the count taken back.
  EXPECT_EQ(game.retiredRocks, 0);
  for (const Rock& r : game.rocks) EXPECT_EQ(r.state, -999);
}

TEST_F(ShellEntry, StaticInitialisationGivesEmptyTextBuffers) {
  ASSERT_NE(game.scoreText, nullptr);
  ASSERT_NE(game.timeText, nullptr);
  EXPECT_NE(game.scoreText, game.timeText);
  EXPECT_EQ(std::memcmp(game.scoreText, "\0\0\0\0\0\0\0\0\0\0", 11), 0);
  EXPECT_EQ(std::memcmp(game.timeText, "\0\0\0\0\0\0\0\0\0\0", 11), 0);
  EXPECT_EQ(game.surface, machine().vga.memory());
  EXPECT_EQ(game.vgaMemory, machine().vga.memory());
}

TEST_F(ShellEntry, FatalExitSetsTextModeAndReportsErrorsAsFailures) {
  setVideoMode(0x13);
  testing::internal::CaptureStdout();
  EXPECT_EQ(testpc::exitStatusOf([] { fatalExit("Thanks for playing! Karvosel, v1.01"); }), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thanks for playing! Karvosel, v1.01\n");
  EXPECT_EQ(machine().vga.mode(), 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(testpc::exitStatusOf([] { fatalExit("Not enough memory!!!", ExitKind::error); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not enough memory!!!\n");
}

}  // namespace
