// SPDX-License-Identifier: GPL-2.0-or-later
// The window's pause letter against the game's own screens: typed where the
// game waits for keys alone (the high-score entry, the win's last key), a
// pause in play and in the menus; the Pause key pauses everywhere.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dev/dev.h"
#include "host/sdl/keymap.h"
#include "play/play.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/case_names.h"
#include "support/pc_fixture.h"
#include "support/play_harness.h"

namespace {

using playtest::tailBytes;

// What the player types reaches the game as the window hands it on: text
// through the pause rule, a key through the shortcuts.
class PauseText : public testpc::PcTest {
 protected:
  void typeAt(pc::Frame f, const std::string& text) {
    host.at(f, [this, text](pc::Machine& m) {
      if (host::window::isPauseText(text, m.waitingForKeys())) {
        ++pauses;
        return;
      }
      for (const pc::Keystroke& k : host::window::keystrokesForText(text)) m.keyboard.push(k);
    });
  }
  void pressAt(pc::Frame f, SDL_Keycode key) {
    host.at(f, [this, key](pc::Machine& m) {
      if (host::window::shortcutFor(key, KMOD_NONE) == host::window::Shortcut::pause) {
        ++pauses;
      } else if (const auto k = host::window::keystrokeForKey(key, KMOD_NONE)) {
        m.keyboard.push(*k);
      }
    });
  }
  int pauses = 0;
};

TEST_F(PauseText, TheEntryTakesEitherPAsInitialsAndThePauseKeyStillPauses) {
  std::vector<playtest::TailEntry> table = {{"AAA", 100, '5'}, {"BBB", 90, '4'}, {"CCC", 80, '3'},
                                            {"DDD", 70, '3'},  {"EEE", 60, '2'}, {"FFF", 50, '2'},
                                            {"GGG", 40, '2'},  {"HHH", 30, '1'}, {"III", 20, '1'}};
  table.push_back({"JJJ", 10, '1'});
  const playtest::TestArchive archive(tailBytes(table));
  archive.use();
  game.score = kCounterBias + 10 * 5500;  // beats only the tenth
  host.frameLimit = 1000;
  // Well after the panel has faded in, while the game waits for the keys.
  pressAt(300, SDLK_PAUSE);
  typeAt(310, "p");
  typeAt(320, "P");
  typeAt(330, "p");
  enterHighScore('3');
  EXPECT_EQ(pauses, 1);
  const std::vector<std::uint8_t> b = archive.bytes();
  const std::vector<std::uint8_t> tail(b.begin() + static_cast<std::ptrdiff_t>(rledat::scoreTailOffset(b.size())),
                                       b.end());
  table.back() = {"pPp", 11, '3'};
  EXPECT_EQ(tail, tailBytes(table));
}

TEST_F(PauseText, TheWinsLastKeyTakesP) {
  typeAt(5, "p");
  EXPECT_EQ(readKey(), 0x19);  // the scan code of P
  EXPECT_EQ(pauses, 0);
}

// The game asks the keyboard in play too, but the mouse as well: there and
// in the menus the letter pauses and never reaches the game.
struct Screen {
  const char* name;
  void (*setUp)();
  void (*run)();
};

class PauseTextPauses : public PauseText, public testing::WithParamInterface<Screen> {};

TEST_P(PauseTextPauses, TheLetterPausesAndTheGameNeverSeesIt) {
  GetParam().setUp();
  typeAt(20, "p");
  host.at(40, [](pc::Machine& m) { EXPECT_EQ(m.keyboard.size(), 0u); });
  host.frameLimit = 60;
  EXPECT_THROW(GetParam().run(), testpc::Stuck);
  EXPECT_EQ(pauses, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, PauseTextPauses,
                         testing::Values(Screen{"Play", playtest::fillPlaySlots,
                                                [] {
                                                  while (mainLoopPass()) {
                                                  }
                                                }},
                                         Screen{"WaitForAClick", [] {}, waitForClick}),
                         testsupport::byName);

}  // namespace
