// SPDX-License-Identifier: GPL-2.0-or-later
// Every screen that holds still, met as a player meets it and compared,
// pixel for pixel and with its colour table, with its recorded reference.
// The player goes once through the whole game over the built data file, in
// the "d" mode (a lost ship costs no life), firing through every level; a
// case follows the same way up to its own screen and stops there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/game_state.h"
#include "host/common/run_game.h"
#include "host/common/script.h"
#include "host/common/script_player.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/shell.h"
#include "support/files.h"
#include "support/screen_picture.h"

namespace fs = std::filesystem;
using testpictures::ScreenPicture;

namespace {

// What a step of the player waits for before it looks and acts.
enum class Wait {
  drawn,       // the first retrace at which the display holds a picture
  still,       // the display and the colour table unchanged for kStill retraces
  tableStill,  // the colour table unchanged: the title menu's stars move
};

// Far longer than a fade holds still (a step every 4 retraces; intensity 63
// arrives two steps before its end): a screen this still is fully shown and
// waits for the player.
constexpr int kStill = 32;

// Script lines, each so many retraces after the step's moment.
using Actions = std::vector<std::pair<pc::Frame, std::string>>;

Actions click(Actions before = {}) {
  before.emplace_back(0, "press left");
  before.emplace_back(8, "release left");  // two passes of the title menu
  return before;
}

struct Step {
  std::string picture;  // the reference taken here, or empty
  std::string title;
  Wait wait;
  int level = 0;  // the level the game must be on (0: any)
  Actions actions;
  bool fire = false;  // then into play with the button down, let go as the next level comes
};

// The menu's places: off every label, and on High scores, Info and Play.
const Actions kOffTheLabels = {{0, "cursor 100 65"}};
const Actions kOnHighScores = {{0, "cursor 150 102"}};
const Actions kOnInfo = {{0, "cursor 230 58"}};
const Actions kOnPlay = {{0, "cursor 150 82"}};

const std::vector<Step>& route() {
  static const std::vector<Step> steps = [] {
    std::vector<Step> r = {
        // The blanking before the fade shows only while it fades: at its end
        // every start has reached the palette.
        {"intro_fading_in", "the intro at its fade-in's first step", Wait::drawn, 0, {}},
        {"intro", "the intro", Wait::still, 0, click(kOffTheLabels)},
        {"title_menu", "the title menu, no label lit", Wait::tableStill, 0, kOnHighScores},
        {"title_menu_lit", "the title menu, High scores lit", Wait::tableStill, 0, click()},
        {"high_score_list", "the high-score list", Wait::still, 0, click()},
        {"", "the title menu after the list", Wait::tableStill, 0, click(kOnInfo)},
        {"information_page", "the information page", Wait::still, 0, click()},
        {"", "the title menu after the information page", Wait::tableStill, 0, click(kOnPlay)},
        {"level_start", "the start of level 1", Wait::still, 0, {}, true},
    };
    for (int level = 2; level <= 8; ++level) {
      const std::string n = std::to_string(level);
      r.push_back({"planet_" + n, "the planet screen of level " + n, Wait::still, level, click()});
      r.push_back({"", "the start of level " + n, Wait::still, 0, {}, true});
    }
    r.push_back({"high_score_entry", "the high-score entry after level 8", Wait::still, 9, {{0, "type ABC"}}});
    r.push_back({"win", "the win", Wait::still, 0, {{0, "key enter"}}});
    return r;
  }();
  return steps;
}

std::vector<std::string> pictureNames() {
  std::vector<std::string> names;
  for (const Step& s : route())
    if (!s.picture.empty()) names.push_back(s.picture);
  return names;
}

// "title_menu_lit" as "TitleMenuLit".
std::string caseName(const testing::TestParamInfo<std::string>& info) {
  std::string out;
  bool upper = true;
  for (const char c : info.param) {
    if (c == '_') {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

// Plays the route at every retrace of a headless run: watches the display,
// and when a step's moment comes takes the picture (the one wanted ends the
// run) and acts through the script's own player.
class Player {
 public:
  explicit Player(std::string wanted) : wanted_(std::move(wanted)) {}

  void retrace(pc::Machine& pc, pc::Frame frame) {
    for (host::ScriptPlayer& p : pending_) p.play(pc, frame);
    std::erase_if(pending_, [](const host::ScriptPlayer& p) { return p.finished(); });
    if (firingOn_ != 0) {
      if (game.level == firingOn_) return;  // in play: nothing to look at
      firingOn_ = 0;
      act(pc, frame, {{0, "release left"}});
    }
    watch(pc.vga);
    if (next_ == route().size()) return;
    const Step& step = route()[next_];
    if (!reached(step, pc.vga)) return;
    if (step.picture == wanted_) {
      taken = testpictures::takePicture(pc.vga);
      pc::exitProgram(3);
    }
    ++next_;
    act(pc, frame, step.actions);
    if (step.fire) {
      act(pc, frame, {{0, "press left"}});
      firingOn_ = game.level;
    }
    changed_ = tableChanged_ = false;
  }

  // The step the player waits at, for a message.
  std::string waitingAt() const { return next_ < route().size() ? route()[next_].title : "the end"; }

  std::optional<ScreenPicture> taken;

 private:
  void watch(const pc::Vga& vga) {
    const ScreenPicture now = testpictures::takePicture(vga);
    const bool table = now.colours != last_.colours, any = table || now.pixels != last_.pixels;
    tableStillFor_ = table ? 0 : tableStillFor_ + 1;
    stillFor_ = any ? 0 : stillFor_ + 1;
    tableChanged_ = tableChanged_ || table;
    changed_ = changed_ || any;
    last_ = now;
  }

  bool reached(const Step& step, const pc::Vga& vga) const {
    if (step.level != 0 && game.level != step.level) return false;
    switch (step.wait) {
      case Wait::drawn:
        return std::any_of(vga.memory(), vga.memory() + pc::kVisibleSize, [](std::uint8_t p) { return p != 0; });
      case Wait::still: return changed_ && stillFor_ >= kStill;
      case Wait::tableStill: return tableChanged_ && tableStillFor_ >= kStill;
    }
    return false;
  }

  void act(pc::Machine& pc, pc::Frame frame, const Actions& actions) {
    for (const auto& [after, line] : actions) {
      std::string error;
      auto script = host::parseScript("at " + std::to_string(frame + after) + " " + line + "\n", error);
      ASSERT_TRUE(script.has_value()) << line << ": " << error;
      pending_.emplace_back(std::move(*script));
      pending_.back().play(pc, frame);
    }
  }

  std::string wanted_;
  std::size_t next_ = 0;
  std::vector<host::ScriptPlayer> pending_;
  int firingOn_ = 0;  // the level played with the button held, or 0
  ScreenPicture last_;
  int stillFor_ = 0, tableStillFor_ = 0;
  bool changed_ = false, tableChanged_ = false;
};

// The whole game's way, far more than it takes.
constexpr std::uint64_t kFrameLimit = 1'000'000;

class ScreenPictures : public testing::TestWithParam<std::string> {
 protected:
  void TearDown() override {
    pc::powerOff();
    resetGameState();
  }
  testfiles::ScratchDir scratch;
};

TEST_P(ScreenPictures, LookAsRecorded) {
  const Step& step =
      *std::find_if(route().begin(), route().end(), [](const Step& s) { return s.picture == GetParam(); });
  // The player's own copy: the high-score entry writes into it.
  const fs::path data = scratch / "KARVOSEL.DAT";
  fs::copy_file(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT", data);
  Player player(GetParam());
  host::Options options;
  options.maxFrames = kFrameLimit;
  resetGameState();
  host::HeadlessHost headless({}, options, [&](pc::Machine& pc, pc::Frame frame) { player.retrace(pc, frame); });
  testing::internal::CaptureStdout();
  const int status = host::runGame(headless, data.string(), "d");
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(player.taken.has_value()) << "the game never showed " << step.title << ": the player waited for "
                                        << player.waitingAt() << " when the run ended (status " << status << ", " << out
                                        << ")";
  EXPECT_TRUE(testpictures::matchesReference(*player.taken, step.picture, step.title));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPictures, testing::ValuesIn(pictureNames()), caseName);

}  // namespace
