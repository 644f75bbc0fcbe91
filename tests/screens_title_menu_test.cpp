// SPDX-License-Identifier: GPL-2.0-or-later
// The intro and the title menu: the hot spots, the lit item, which buttons
// act, the new-game set-up, the list and information pages, and Quit.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "pc/dos.h"
#include "screens/menu_items.h"
#include "screens/screens.h"
#include "support/case_names.h"
#include "support/pc_fixture.h"
#include "support/play_harness.h"

namespace {

using playtest::buttons;
using playtest::cellShows;
using playtest::entryColour;
using playtest::entrySize;
using playtest::mouseAt;
using playtest::pixel;

// A mouse position and the item that hotMenuItem must give for it.
struct HotCase {
  std::int16_t x, y, item;
};

// For every item its spot's corners, and a pixel beyond each of its edges
// (every spot is apart from the others); and the column left of the
// buttons, which counts as the icon's.
std::vector<HotCase> hotCases() {
  std::vector<HotCase> cases;
  // Takes int because edges such as s.left - 1 are computed as int, and narrows them in one place.
  auto add = [&](int x, int y, std::int16_t item) {
    cases.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), item});
  };
  const std::pair<MenuSpot, std::int16_t> spots[] = {
      {kPlaySpot, kPlayItem}, {kHighScoresSpot, kHighScoresItem}, {kQuitSpot, kQuitItem}, {kInfoSpot, kInfoItem}};
  for (const auto& [s, item] : spots) {
    add(s.left, s.top, item);
    add(s.right, s.top, item);
    add(s.left, s.bottom, item);
    add(s.right, s.bottom, item);
    add(s.left - 1, s.top, kNoItem);
    add(s.right + 1, s.bottom, kNoItem);
    add(s.left, s.top - 1, kNoItem);
    add(s.right, s.bottom + 1, kNoItem);
  }
  // The extra column belongs to the icon only on the icon's own rows: one row below it, one column
  // further left, or level with the Play button there is no item.
  add(kMenuLeft, kInfoSpot.top, kInfoItem);
  add(kMenuLeft, kInfoSpot.bottom, kInfoItem);
  add(kMenuLeft, kInfoSpot.bottom + 1, kNoItem);
  add(kMenuLeft - 1, kInfoSpot.bottom, kNoItem);
  add(kMenuLeft, kPlaySpot.top + 1, kNoItem);
  add((kPlaySpot.left + kPlaySpot.right) / 2, kInfoSpot.top, kNoItem);
  return cases;
}

class HotSpot : public testing::TestWithParam<HotCase> {};

TEST_P(HotSpot, Item) { EXPECT_EQ(hotMenuItem(GetParam().x, GetParam().y), GetParam().item); }

// The test's name is made from x and y alone, and gtest refuses duplicate names, so no two cases
// may share a position.
INSTANTIATE_TEST_SUITE_P(Cases, HotSpot, testing::ValuesIn(hotCases()), [](const auto& i) {
  return testsupport::numbered("X", i.param.x) + testsupport::numbered("Y", i.param.y);
});

// A frame at which the menu is running and waiting (its cursor is shown).
class TitleMenu : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    archive.use();
    // A level to recognise: NewGameSetUpAndPlay expects it as the green of colour 7 once the title
    // is lit.
    for (std::uint8_t& level : game.gamePalette.green) level = 40;
  }
  // The colour-table entry of an item.
  static std::array<std::uint8_t, 3> dac(int index) { return pc::machine().vga.colour(index); }
  // Runs the menu and returns the frame at which it returned.
  pc::Frame runMenu() {
    // The menu returns when Play is chosen, while Quit ends the program. A script for this helper
    // therefore has to finish with a click on Play.
    titleMenu();
    return pc::machine().frame();
  }
  // The points are in the file's units of 500, so the rows checked on the list are 10000, 5000, 0
  // and, in last place, -500.
  playtest::TestArchive archive{playtest::tailBytes({{"ABC", 20, '8'},
                                                     {"D\0F", 10, '5'},
                                                     {"GHI", 0, '1'},
                                                     {"JKL", 0, '1'},
                                                     {"MNO", 0, '1'},
                                                     {"PQR", 0, '1'},
                                                     {"STU", 0, '1'},
                                                     {"VWX", 0, '1'},
                                                     {"YZ.", 0, '1'},
                                                     {"END", -1, 'C'}})};
};

TEST_F(TitleMenu, NewGameSetUpAndPlay) {
  // Each value is set to something other than what a new game starts with, so a field that the
  // set-up forgets is noticed.
  game.score = kCounterBias + 777;
  game.lives = 0;
  game.livesText[1] = '/';
  game.level = 5;
  game.levelText[6] = '5';
  game.rockCount = 10;
  game.timeLeft = kCounterBias + 5;
  game.fireDelay = 25;
  game.shipDied = 1;
  host.at(0, mouseAt(150, 80));
  host.at(600, buttons(1));
  const pc::Frame returned = runMenu();
  EXPECT_GE(returned, 600u);
  EXPECT_LE(returned, 608u);
  EXPECT_EQ(game.score, kCounterBias);
  EXPECT_STREQ(game.scoreText, "000000000");
  EXPECT_EQ(game.lives, 4);
  // The text shows one less than the count: 4 lives read as "x3".
  EXPECT_STREQ(game.livesText, "x3");
  EXPECT_EQ(game.level, 1);
  EXPECT_STREQ(game.levelText, "Level 1");
  EXPECT_EQ(game.rockCount, 5);
  EXPECT_EQ(game.timeLeft, kCounterBias);
  EXPECT_EQ(game.fireDelay, 40);
  EXPECT_EQ(game.shipDied, 0);
  EXPECT_EQ(game.shotImage.pixels[0], entryColour(12));
  EXPECT_EQ(game.pictureImage.pixels[0], entryColour(1));
  EXPECT_EQ(game.backdropImage.pixels[0], entryColour(3));
  // The title stays on screen, lit; the cursor is hidden and free again.
  EXPECT_EQ(pixel(80, 50), entryColour(1));
  EXPECT_EQ(pixel(79, 50), 0);
  EXPECT_EQ(dac(7)[1], 40);
  EXPECT_FALSE(pc::machine().mouse.visible());
  EXPECT_EQ(pc::machine().mouse.minX(), 0);
  EXPECT_EQ(pc::machine().mouse.maxX(), 640);
  EXPECT_EQ(pc::machine().mouse.maxY(), 200);
}

TEST_F(TitleMenu, LightsTheItemUnderTheMouse) {
  std::vector<std::array<std::uint8_t, 3>> seen;
  bool visible = false;
  host.at(0, mouseAt(92, 58));
  // Sampled well after the mouse was placed, and the next move follows one frame later. Entry 244
  // is lit for the icon; at the second sample 243 is lit for Quit and 244 has to be plain again.
  host.at(500, [&](pc::Machine& pc) {
    for (int i = 241; i <= 244; ++i) seen.push_back(dac(i));
    visible = pc.mouse.visible();
  });
  host.at(501, mouseAt(150, 120));
  host.at(600, [&](pc::Machine&) {
    for (int i = 241; i <= 244; ++i) seen.push_back(dac(i));
  });
  host.at(601, mouseAt(150, 80));
  host.at(602, buttons(1));
  runMenu();
  using C = std::array<std::uint8_t, 3>;
  const C plain{0, 12, 12}, lit{0, 63, 63};
  EXPECT_EQ(seen, (std::vector<C>{plain, plain, plain, lit, plain, plain, lit, plain}));
  EXPECT_TRUE(visible);
}

TEST_F(TitleMenu, BothButtonsOverPlayDoNothing) {
  host.at(0, mouseAt(150, 80));
  // Bit 0 is the left button and bit 1 the right one. Both together at 300 and the right one alone
  // at 700 must leave the menu running until the left one is pressed alone at 900.
  host.at(300, buttons(3));
  host.at(700, buttons(2));
  host.at(800, buttons(0));
  host.at(900, buttons(1));
  EXPECT_GE(runMenu(), 900u);
}

TEST_F(TitleMenu, HeldButtonTriggersOnTheFirstHotPass) {
  host.at(0, mouseAt(150, 92));  // between Play and High scores
  // The button is down before the menu starts and is never released. Moving onto Play at 400 is
  // enough, so the menu acts on the button's state and not on a new press.
  host.at(0, buttons(1));
  host.at(400, mouseAt(150, 89));
  const pc::Frame returned = runMenu();
  EXPECT_GE(returned, 400u);
  EXPECT_LE(returned, 404u);
}

TEST_F(TitleMenu, ListShowsTheTableAsStored) {
  bool checked = false, shown = false;
  // Checks the list once, in the first frame that shows its page; the pixel at 0, 0 tells it from
  // the menu.
  host.watch = [&](pc::Machine&, pc::Frame) {
    if (checked || pixel(0, 0) != entryColour(32)) return;
    checked = true;
    // Characters are 8 pixels apart and rows 9. The points start at column 137, so the five digits
    // of 10000 end with the cell at 169 and column 177 shows the page again. The tenth row is at
    // 45 + 9 * 9 = 126.
    shown = cellShows(68, 45, 'A', 0, 186) && cellShows(84, 45, 'C', 0, 186) && cellShows(137, 45, '1', 0, 186) &&
            cellShows(145, 45, '0', 0, 186) && cellShows(169, 45, '0', 0, 186) && pixel(177, 45) == entryColour(32) &&
            cellShows(241, 45, '8', 0, 186);
    // A zero byte ends the initials; a score of 0 is "0"; negatives have a sign.
    shown = shown && cellShows(68, 54, 'D', 0, 186) && pixel(76, 54) == entryColour(32) &&
            cellShows(137, 63, '0', 0, 186) && pixel(145, 63) == entryColour(32) && cellShows(137, 126, '-', 0, 186) &&
            cellShows(145, 126, '5', 0, 186) && cellShows(241, 126, 'C', 0, 186);
  };
  host.at(0, mouseAt(150, 100));
  host.at(300, buttons(1));
  // Released so that the list stays open until the click at 700; a button still held would close
  // it at once.
  host.at(304, buttons(0));
  host.at(700, buttons(1));  // closes the list
  host.at(704, buttons(0));
  host.at(1200, mouseAt(150, 80));
  host.at(1201, buttons(1));
  EXPECT_GE(runMenu(), 1200u);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(shown);
}

TEST_F(TitleMenu, HeldButtonClosesThePagesAtOnceAndTriggersAgain) {
  int listShowings = 0;
  bool onList = false;
  // Counts the changes from another screen to the list, not the frames that show it.
  host.watch = [&](pc::Machine&, pc::Frame) {
    const bool now = pixel(0, 0) == entryColour(32);
    if (now && !onList) ++listShowings;
    onList = now;
  };
  host.at(0, mouseAt(150, 100));
  host.at(300, buttons(1));
  // With the button held, showings begin at about 300, 812 and 1324. The move to Play at 1500
  // falls within the third, so the menu that comes back at about 1836 starts the game instead of a
  // fourth showing.
  host.at(1500, mouseAt(150, 80));
  runMenu();
  // Each showing takes four fades, 512 frames.
  EXPECT_EQ(listShowings, 3);
}

TEST_F(TitleMenu, InfoPageAtColumn92) {
  bool infoSeen = false;
  // Remembers that the page was seen, since it is gone again by the time the menu returns.
  host.watch = [&](pc::Machine&, pc::Frame) { infoSeen = infoSeen || pixel(319, 199) == entryColour(2); };
  host.at(0, mouseAt(92, 60));
  host.at(300, buttons(1));
  host.at(304, buttons(0));
  host.at(700, buttons(1));
  host.at(704, buttons(0));
  host.at(1200, mouseAt(150, 80));
  host.at(1201, buttons(1));
  runMenu();
  EXPECT_TRUE(infoSeen);
  // Play must leave entry 3 as the backdrop even after the information page has been shown.
  EXPECT_EQ(game.backdropImage.pixels[0], entryColour(3));
}

TEST_F(TitleMenu, QuitFadesOutAndEnds) {
  host.at(0, mouseAt(150, 120));
  host.at(300, buttons(1));
  // The last retrace before the end shows a black colour table.
  bool blackBeforeEnd = false;
  // The flag is worked out afresh on each call, so what remains at the end describes the last
  // frame before the program ended.
  host.watch = [&](pc::Machine& pc, pc::Frame) {
    blackBeforeEnd = true;
    for (int i = 0; i < 255; ++i)
      if (pc.vga.colour(i) != std::array<std::uint8_t, 3>{0, 0, 0}) blackBeforeEnd = false;
  };
  testing::internal::CaptureStdout();
  // Quit does not return to the caller, so the menu runs inside exitStatusOf, which gives the
  // status it ended with.
  const int status = testpc::exitStatusOf([] { titleMenu(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thanks for playing! Karvosel, v1.01\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(blackBeforeEnd);
}

TEST_F(TitleMenu, IntroWaitsForTheClick) {
  host.at(500, buttons(1));
  showIntro();
  const pc::Frame f = pc::machine().frame();
  // The click at 500 is followed by a fade of 128 frames, with up to four frames allowed for
  // noticing the click.
  EXPECT_GE(f, 500u + 128u);
  EXPECT_LE(f, 500u + 132u);
  // The picture is still in video memory; the screen is dark only because the colours checked
  // below are black.
  EXPECT_EQ(pixel(0, 0), entryColour(0));
  EXPECT_EQ(pixel(319, 199), entryColour(0));
  for (int i = 0; i < 255; ++i) EXPECT_EQ(pc::machine().vga.colour(i), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

}  // namespace
