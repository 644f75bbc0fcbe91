// SPDX-License-Identifier: GPL-2.0-or-later
// A seeded monkey plays the whole game for a long time: random mouse motion,
// buttons and keys (never Esc), over a copy of the built data file, with the
// levels shortened so that later levels, lost games, high-score entries and
// won games all come round. At the start of every frame of play the game's
// invariants must hold. The frames are played as runs of the program of a
// few thousand frames each, in turns with each of its modes; a run may also
// end by winning the game.
//
//   KARVOSEL_SOAK_FRAMES  retraces to run in all (default 100000)
//   KARVOSEL_SOAK_SEED    the monkey's seed (default 1)
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "host/common/run_game.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "res/rledat_layout.h"
#include "screens/menu_items.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

struct SoakStats {
  std::uint64_t frames = 0;      // retraces, nested screens included
  std::uint64_t playFrames = 0;  // passes of the main loop
  std::uint64_t runs = 0;
  std::uint64_t gamesLost = 0;  // each goes through the high-score entry
  std::uint64_t gamesWon = 0;
  std::uint64_t levelsCleared = 0;
  int highestLevel = 0;
};

// The first broken invariant, if any: where and what.
struct Finding {
  std::uint64_t frame = 0;
  std::string what;
  bool found() const { return !what.empty(); }
};

// Every rule that the game's variables keep between frames of play.
std::string brokenInvariant() {
  const GameState& g = game;
  auto fail = [](const std::string& rule, long value) { return rule + " (value " + std::to_string(value) + ")"; };
  if (g.score < kCounterBias) return fail("score below 1000000000", g.score);
  if (g.timeLeft < kCounterBias) return fail("timeLeft below 1000000000", g.timeLeft);
  if (g.shieldEnergy < 0 || g.shieldEnergy > 72) return fail("shieldEnergy outside 0..72", g.shieldEnergy);
  if (g.level < 1 || g.level > 8) return fail("level outside 1..8 in play", g.level);
  if (g.rockCount != 5 + g.level) return fail("rockCount is not 5 + level", g.rockCount);
  if (g.fireDelay != 40 - 3 * g.level) return fail("fireDelay is not 40 - 3 x level", g.fireDelay);
  if (g.retiredRocks < 0 || g.retiredRocks > g.rockCount)
    return fail("retiredRocks outside 0..rockCount", g.retiredRocks);
  if (g.levelText[6] != '0' + g.level) return fail("level digit of levelText is not level's", g.levelText[6]);
  if (g.lives < 1 || g.lives > 10) return fail("lives outside 1..10 in play", g.lives);
  if (g.livesText[1] != '0' + g.lives - 1) return fail("digit of livesText is not lives - 1", g.livesText[1]);
  if (g.shipX < g.shipMinX || g.shipX > g.shipMaxX) return fail("shipX outside its bounds", g.shipX);
  if (g.shipY < g.shipMinY || g.shipY > g.shipMaxY) return fail("shipY outside its bounds", g.shipY);
  if (g.shipFrame != 0 && g.shipFrame != 1) return fail("shipFrame neither 0 nor 1", g.shipFrame);
  if (g.framePhase < 0 || g.framePhase > 2) return fail("framePhase outside 0..2", g.framePhase);
  for (int i = 0; i < g.rockCount; ++i) {
    const int s = g.rocks[i].state;
    if (s != -1 && s != -999 && (s < 0 || s > 4)) return fail("rock " + std::to_string(i) + " in no known state", s);
  }
  return {};
}

// Sees every input poll. A main-loop frame begins with a keyboard test; the
// BIOS read that fetches a waiting key tests once more before it reads,
// which is the same frame. The won-game screen also waits on the keyboard,
// with level 9, which no frame of play has.
class FrameTap final : public pc::InputTap {
 public:
  FrameTap(SoakStats& stats, Finding& finding) : stats_(stats), finding_(finding) {}
  void startRun() { level_ = 1; }

  std::optional<std::uint64_t> replay(pc::InputPoll) override { return std::nullopt; }
  void record(pc::InputPoll poll, std::uint64_t answer) override {
    const bool sameFrame = poll == pc::InputPoll::keyTest && lastPoll_ == pc::InputPoll::keyTest && lastAnswer_ != 0;
    lastPoll_ = poll;
    lastAnswer_ = answer;
    if (poll != pc::InputPoll::keyTest || sameFrame || game.level == 9) return;
    ++stats_.playFrames;
    if (game.level > stats_.highestLevel) stats_.highestLevel = game.level;
    if (game.level > level_) stats_.levelsCleared += static_cast<std::uint64_t>(game.level - level_);
    level_ = game.level;
    if (finding_.found()) return;
    const std::string broken = brokenInvariant();
    if (broken.empty()) return;
    finding_ = {pc::machine().frame(), broken};
    pc::exitProgram(4);
  }

 private:
  SoakStats& stats_;
  Finding& finding_;
  pc::InputPoll lastPoll_ = pc::InputPoll::mouseState;
  std::uint64_t lastAnswer_ = 0;
  std::int16_t level_ = 1;
};

// The monkey: at every retrace the mouse drifts, now and then a button
// changes or a key is typed. Over the title menu's Quit the left button is
// let go, so that the program never ends by choice.
class MonkeyHost final : public pc::NullHost {
 public:
  MonkeyHost(std::uint64_t seed, SoakStats& stats, Finding& finding)
      : random_(seed), stats_(stats), tap_(stats, finding) {}

  // The next run ends at its own end or after `frames` retraces.
  void startRun(std::uint64_t frames) {
    tapped_ = false;
    runLeft_ = frames;
    tap_.startRun();
  }

  void retrace(pc::Machine& pc, pc::Frame) override {
    if (!tapped_) {
      pc.setInputTap(&tap_);
      tapped_ = true;
    }
    ++stats_.frames;
    if (--runLeft_ == 0) pc::exitProgram(3);
    // Lives at 0 while the screen waits: the lost game's high-score entry.
    if (game.lives == 0 && !entry_) ++stats_.gamesLost;
    entry_ = game.lives == 0;
    play(pc);
  }

 private:
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int inN) { return between(1, inN) == 1; }

  void play(pc::Machine& pc) {
    if (chance(40)) {
      driftX_ = between(-10, 10);
      driftY_ = between(-6, 6);
    }
    if (!chance(4)) pc.mouse.move(driftX_ + between(-3, 3), driftY_ + between(-2, 2));
    // Now and then the cursor jumps, as a hand lifting the mouse would.
    if (chance(150)) pc.mouse.setPosition(between(0, 639), between(0, 199));
    if (chance(25)) pc.mouse.setButton(0, !(pc.mouse.buttons() & 1));
    // The shield is held most of the time, so that a life lasts a while.
    const bool shield = pc.mouse.buttons() & 2;
    if (chance(shield ? 120 : 15)) pc.mouse.setButton(1, !shield);
    if (chance(120)) pc.keyboard.push(randomKey());
    const auto x = static_cast<std::int16_t>(pc.mouse.x() / 2), y = static_cast<std::int16_t>(pc.mouse.y());
    if (hotMenuItem(x, y) == kQuitItem) pc.mouse.setButton(0, false);
  }

  // Letters, digits, Enter, Backspace, Space and the cursor and function
  // keys (character 0); never Esc.
  pc::Keystroke randomKey() {
    static const pc::Keystroke kKeys[] = {{0x1E, 'a'}, {0x30, 'b'},  {0x2E, 'c'},  {0x1E, 'A'}, {0x02, '1'},
                                          {0x0B, '0'}, {0x1C, '\r'}, {0x0E, '\b'}, {0x39, ' '}, {0x48, 0},
                                          {0x50, 0},   {0x4B, 0},    {0x4D, 0},    {0x3B, 0},   {0x44, 0}};
    return kKeys[between(0, std::size(kKeys) - 1)];
  }

  std::mt19937_64 random_;
  std::uint64_t runLeft_ = 0;
  SoakStats& stats_;
  FrameTap tap_;
  bool tapped_ = false;
  bool entry_ = false;
  int driftX_ = 0, driftY_ = 0;
};

// A scratch directory holding a copy of the built data file whose table
// every lost game beats (ten entries of -500 points), so that each goes
// through the high-score entry and the write.
class DataCopy {
 public:
  DataCopy() {
    std::string pattern = (fs::path(testing::TempDir()) / "karvosel-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    dir_ = pattern;
    std::ifstream in(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT", std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes_.size() < rledat::kScoreTailBytes) throw std::runtime_error("the built data file is too short");
    for (std::size_t r = rledat::scoreTailOffset(bytes_.size()); r < bytes_.size(); r += rledat::kScoreRecordBytes)
      rledat::putRecord(reinterpret_cast<std::uint8_t*>(bytes_.data()) + r, "MON", -1, '1');
  }
  // The table back to its low scores, for the next run.
  void refresh() const {
    std::ofstream(path(), std::ios::binary | std::ios::trunc)
        .write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }
  ~DataCopy() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path() const { return (dir_ / "KARVOSEL.DAT").string(); }

 private:
  fs::path dir_;
  std::vector<char> bytes_;
};

// Short levels: rocks retire after several hundred frames, so that clearing a
// level is a matter of waiting for the rocks in play to go.
void shortenLevels() {
  for (int level = 1; level <= 8; ++level) game.levelTimeTable[level] = 300 + 50 * level;
}

// Most of a run goes on the screens between lives and levels. A monkey that
// cannot lose wins within this many frames; the others lose a game or two.
constexpr std::uint64_t kWinningRunFrames = 100000;
constexpr std::uint64_t kRunFrames = 30000;

TEST(Soak, MonkeyKeepsEveryInvariantOfPlay) {
  const std::uint64_t frames = envNumber("KARVOSEL_SOAK_FRAMES", 100000);
  const std::uint64_t seed = envNumber("KARVOSEL_SOAK_SEED", 1);
  DataCopy data;
  SoakStats stats;
  Finding finding;
  MonkeyHost monkey(seed, stats, finding);

  while (stats.frames < frames) {
    // Runs take turns: one that cannot lose a life (and so goes on to win),
    // one for keeps, one without the shot sound.
    static const char* const kModes[] = {"d", nullptr, "s"};
    const char* mode = kModes[stats.runs % 3];
    const std::uint64_t runFrames = mode && *mode == 'd' ? kWinningRunFrames : kRunFrames;
    data.refresh();
    resetGameState();
    shortenLevels();
    monkey.startRun(std::min<std::uint64_t>(runFrames, frames - stats.frames));
    ++stats.runs;
    // The game's closing messages, one a run, are kept for a run that fails.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = host::runGame(monkey, data.path(), mode ? std::optional<std::string>(mode) : std::nullopt);
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    if (status == 0 && game.level == 9) ++stats.gamesWon;
    pc::powerOff();
    ASSERT_FALSE(finding.found()) << "seed " << seed << ", run " << stats.runs << " (mode " << (mode ? mode : "none")
                                  << "), frame " << finding.frame << ": " << finding.what;
    ASSERT_TRUE(status == 0 || status == 3) << "run " << stats.runs << " ended with status " << status << ": " << said;
  }

  std::printf(
      "soak: seed %llu, %llu frames (%llu of them in play) in %llu runs; %llu levels cleared, %llu games "
      "lost, %llu won, highest level %d\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(stats.frames),
      static_cast<unsigned long long>(stats.playFrames), static_cast<unsigned long long>(stats.runs),
      static_cast<unsigned long long>(stats.levelsCleared), static_cast<unsigned long long>(stats.gamesLost),
      static_cast<unsigned long long>(stats.gamesWon), stats.highestLevel);
  EXPECT_GE(stats.frames, frames);
  EXPECT_GT(stats.playFrames, frames / 20) << "the monkey spent its time outside play";
}

}  // namespace
