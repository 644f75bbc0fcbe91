// SPDX-License-Identifier: GPL-2.0-or-later
// The demos shipped in demos/ replay in sync with the data file of this
// build, and show what their scripts say they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "host/common/program.h"
#include "host/common/run_game.h"
#include "host/headless/headless_host.h"
#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

// The recordings come from the source tree but the data file from the build tree, so each replay
// pairs a stored demo with freshly built data.
const fs::path kDemos = fs::path(KARVOSEL_SOURCE_DIR) / "demos";
const fs::path kData = fs::path(KARVOSEL_BINARY_DIR) / "KARVOSEL.DAT";
constexpr const char* kRemake =
    "the demos hold the checksum of the data file they were made with: after a change of the art, make them "
    "again with scripts/make-demos.sh";

// How far the game got, looked at every retrace.
class Progress final : public pc::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  void retrace(pc::Machine& m, pc::Frame frame) override {
    topLevel = std::max<int>(topLevel, game.level);
    fewestLives = std::min<int>(fewestLives, game.lives);
    // Counts changes from zero to non-zero, not retraces: shipDied reading 0, 1, 1, 0, 1 gives two
    // losses. died_ must be updated after this line, or no loss would be counted.
    shipsLost += game.shipDied && !died_;
    died_ = game.shipDied != 0;
    // The game keeps its score offset by kCounterBias; taking it off gives plain points.
    topScore = std::max(topScore, game.score - kCounterBias);
    shielded = shielded || game.shieldActive;
    ForwardingHost::retrace(m, frame);
  }

  // 99 is a starting value for the minimum, so that a real count of lives replaces it.
  int topLevel = 0, fewestLives = 99, shipsLost = 0;
  std::int32_t topScore = 0;
  bool shielded = false;

 private:
  bool died_ = false;
};

// status stays -1 until runGame returns. progress is borrowed from the fixture and is valid only
// until the next play() or the end of the test.
struct Shown {
  int status = -1;
  std::string out, err;
  Progress* progress = nullptr;
};

class ShippedDemo : public ::testing::Test {
 protected:
  void SetUp() override { resetGameState(); }
  void TearDown() override {
    resetGameState();
    pc::powerOff();
  }

  // Runs one demo through a Progress and hands back its counters. The headless host is local to
  // this call, so afterwards only the counters of Progress may be read, nothing forwarded through
  // it. The game state is left as the run ended, for the test to look at.
  Shown play(const std::string& name) {
    host::Options options;
    options.playbackFile = (kDemos / name).string();
    // The frame limit is lifted so that the demo's own length decides when the run ends.
    options.maxFrames = UINT64_MAX;
    host::HeadlessHost headless(host::Script{}, options);
    progress_ = std::make_unique<Progress>(headless);
    Shown s;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    s.status = host::runGame(*progress_, kData.string(), options);
    s.out = testing::internal::GetCapturedStdout();
    s.err = testing::internal::GetCapturedStderr();
    s.progress = progress_.get();
    return s;
  }

 private:
  std::unique_ptr<Progress> progress_;
};

TEST_F(ShippedDemo, EveryShippedDemoReplaysInSync) {
  std::vector<fs::path> demos;
  for (const auto& entry : fs::directory_iterator(kDemos)) {
    if (entry.path().extension() == ".demo") demos.push_back(entry.path());
  }
  // Without this, an empty directory would pass with nothing replayed.
  ASSERT_GE(demos.size(), 2u);
  for (const fs::path& demo : demos) {
    SCOPED_TRACE(demo.filename().string());
    EXPECT_TRUE(fs::exists(fs::path(demo).replace_extension(".script"))) << "its script is kept beside it";
    // words owns the characters that argv points into, so it must stay unchanged until runProgram
    // returns. argc is words.size(), 5 here, and leaves out the closing null pointer.
    std::vector<std::string> words{"karvosel", "--timedemo", demo.string(), "--data", kData.string()};
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // SetUp runs once per test, not per demo, so each pass clears what the last replay left.
    resetGameState();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host::FrontEnds ends;
    ends.headless = &host::runHeadless;
    const int status = host::runProgram(static_cast<int>(words.size()), argv.data(), ends);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << err << (status == 2 ? kRemake : "");
    EXPECT_NE(out.find(", in sync\n"), std::string::npos) << out << err;
  }
}

TEST_F(ShippedDemo, TheLostShipDemoShootsAndLosesAShip) {
  const Shown s = play("level1-lost-ship.demo");
  ASSERT_EQ(s.status, 0) << s.err << (s.status == 2 ? kRemake : "");
  EXPECT_NE(s.out.find("in sync"), std::string::npos) << s.out;
  EXPECT_EQ(s.progress->topLevel, 1);
  EXPECT_EQ(s.progress->shipsLost, 1);
  // One loss leaving 3 means the ship count stood at 4 before it.
  EXPECT_EQ(s.progress->fewestLives, 3);
  EXPECT_GT(s.progress->topScore, 0) << "no rock was shot";
  EXPECT_TRUE(s.progress->shielded);
}

TEST_F(ShippedDemo, TheLevelClearDemoReachesLevelTwo) {
  const Shown s = play("level1-clear.demo");
  ASSERT_EQ(s.status, 0) << s.err << (s.status == 2 ? kRemake : "");
  EXPECT_NE(s.out.find("in sync"), std::string::npos) << s.out;
  EXPECT_EQ(s.progress->topLevel, 2);
  EXPECT_EQ(s.progress->fewestLives, 4) << "mode d: no life is lost";
  // Readable after the run because the state is reset only in TearDown.
  EXPECT_EQ(game.invulnerable, 1);
}

}  // namespace
