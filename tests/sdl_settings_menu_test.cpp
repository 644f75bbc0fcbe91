// SPDX-License-Identifier: GPL-2.0-or-later
// The window's settings menu: the keys and clicks that change a setting,
// choices that go round and numbers that stop at their ends, the lines it
// leaves for karvosel.ini (which read back as the settings changed), and
// the overlay it is drawn in, where a click finds the character under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/common/config_file.h"
#include "host/common/options.h"
#include "host/sdl/overlay.h"
#include "host/sdl/settings_menu.h"
#include "support/files.h"

namespace {

using host::Options;
using host::window::OverlayCell;
using host::window::settingRow;
using host::window::settingRows;
using host::window::SettingsMenu;
using Key = SettingsMenu::Key;
using Lines = std::vector<std::pair<std::string, std::string>>;

// What the window keeps of a run of keys: the lines the file is given.
Lines linesAfter(SettingsMenu& menu, Options& o, const std::vector<Key>& keys) {
  host::ChangedSettings changed;
  for (const Key k : keys) {
    if (const auto row = menu.press(k, o)) changed.set(settingRows()[*row].name, settingRows()[*row].value(o));
  }
  return changed.settings;
}

TEST(SettingsMenu, KeysChangeTheChosenRowsSetting) {
  const Key up = Key::up, down = Key::down, less = Key::less, more = Key::more;
  struct Case {
    const char* what;
    std::vector<Key> keys;
    Lines lines;
  };
  const Case cases[] = {
      {"a step of the first row", {more}, {{"scaling", "integer"}}},
      {"a choice goes round backwards", {less}, {{"scaling", "fit"}}},
      {"and forwards, back to where it was", {more, more, more}, {{"scaling", "even"}}},
      {"full screen turns on and off", {down, more}, {{"fullscreen", "true"}}},
      {"either way", {down, less, less}, {{"fullscreen", "false"}}},
      {"the volume a step down", {down, down, less}, {{"volume", "70"}}},
      {"the volume stops at the top", {down, down, more, more, more, more}, {{"volume", "100"}}},
      {"mute", {down, down, down, more}, {{"mute", "true"}}},
      {"the mouse speed a step up", {down, down, down, down, more}, {{"mouse-speed", "1.25"}}},
      {"and stops at its least", {up, up, up, less, less, less, less, less}, {{"mouse-speed", "0.25"}}},
      {"the pad speed a step up", {down, down, down, down, down, more}, {{"pad-speed", "1.25"}}},
      {"and stops at its most",
       {up, up, more, more, more, more, more, more, more, more, more, more, more, more, more},
       {{"pad-speed", "4"}}},
      {"up from the first row is the last", {up, more}, {{"renderer", "gpu"}}},
      {"down from the last is the first", {up, down, less}, {{"scaling", "fit"}}},
      {"two settings, each once, in the order changed",
       {down, down, less, up, up, more, down, down, less},
       {{"volume", "60"}, {"scaling", "integer"}}},
      {"moving alone changes nothing", {down, down, up, up, up}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsMenu menu;
    Options o;
    EXPECT_EQ(linesAfter(menu, o, c.keys), c.lines);
  }
}

TEST(SettingsMenu, NumbersStopAtTheirEndsAndValuesOfTheFileStepToTheNext) {
  struct Case {
    const char* row;
    double start;
    int by;
    std::string after;
  };
  const Case cases[] = {
      {"volume", 75, 1, "85"},
      {"volume", 95, 1, "100"},
      {"volume", 100, 1, "100"},
      {"volume", 5, -1, "0"},
      {"volume", 0, -1, "0"},
      {"mouse-speed", 1.1, 1, "1.25"},
      {"mouse-speed", 1.1, -1, "1"},
      {"mouse-speed", 4, 1, "4"},
      {"mouse-speed", 7, 1, "7"},
      {"mouse-speed", 7, -1, "4"},
      {"mouse-speed", 0.1, -1, "0.1"},
      {"mouse-speed", 0.1, 1, "0.25"},
      {"mouse-speed", 0.25, -1, "0.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.start) + " by " + std::to_string(c.by));
    Options o;
    o.volume = static_cast<int>(c.start);
    o.mouseSpeed = c.start;
    const auto* row = settingRow(c.row);
    ASSERT_NE(row, nullptr);
    row->step(o, c.by);
    EXPECT_EQ(row->value(o), c.after);
  }
  // Ctrl+plus and Ctrl+minus take the same steps.
  EXPECT_EQ(host::window::steppedVolume(95, 1), 100);
  EXPECT_EQ(host::window::steppedVolume(3, -1), 0);
}

// Where the menu's lines are, as it draws them.
struct Drawn {
  host::window::Overlay overlay;
  int line(const std::string& starts) const {
    for (std::size_t i = 0; i < overlay.lines.size(); ++i)
      if (overlay.lines[i].starts_with(starts)) return static_cast<int>(i);
    return -1;
  }
};

TEST(SettingsMenu, AClickOnAValueStepsItAndOnANameChoosesTheRow) {
  SettingsMenu menu;
  Options o;
  const Drawn drawn{menu.overlay(o)};
  const int volume = drawn.line("Volume"), scaling = drawn.line("Scaling");
  ASSERT_GE(volume, 0);
  ASSERT_GE(scaling, 0);
  const int value = static_cast<int>(drawn.overlay.lines[static_cast<std::size_t>(volume)].find('<'));
  ASSERT_GT(value, 0);

  // The name: chosen, nothing changed.
  EXPECT_EQ(menu.click({volume, 0}, false, o), std::nullopt);
  EXPECT_EQ(menu.overlay(o).lit, volume);
  EXPECT_EQ(o.volume, 80);
  // The value: the left button a step up, the right one a step down.
  EXPECT_EQ(menu.click({scaling, value}, false, o), std::optional<std::size_t>(0));
  EXPECT_EQ(o.scaling, "integer");
  EXPECT_EQ(menu.overlay(o).lit, scaling);
  menu.click({volume, value + 2}, true, o);
  EXPECT_EQ(o.volume, 70);
  // The title, the hint and the blank lines are no row.
  for (const int line : {0, 1, static_cast<int>(drawn.overlay.lines.size()) - 1}) {
    EXPECT_EQ(menu.click({line, value}, false, o), std::nullopt) << line;
  }
  EXPECT_EQ(o.volume, 70);
  EXPECT_EQ(o.scaling, "integer");
}

TEST(SettingsMenu, EachRowShowsItsValueAndTheChosenOneIsLit) {
  SettingsMenu menu;
  Options o;
  o.fullscreen = true;
  o.mouseSpeed = 1.5;
  o.renderer = "software";
  const Drawn drawn{menu.overlay(o)};
  for (const auto& [starts, shows] :
       std::vector<std::pair<std::string, std::string>>{{"Scaling", "< even >"},
                                                        {"Full screen", "< on >"},
                                                        {"Volume", "< 80 >"},
                                                        {"Mute", "< off >"},
                                                        {"Mouse speed", "< 1.5 >"},
                                                        {"Pad speed", "< 1 >"},
                                                        {"Renderer", "< software >  (next start)"}}) {
    const int line = drawn.line(starts);
    ASSERT_GE(line, 0) << starts;
    std::string text = drawn.overlay.lines[static_cast<std::size_t>(line)];
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_TRUE(text.ends_with(shows)) << text;
  }
  EXPECT_EQ(drawn.overlay.lit, drawn.line("Scaling"));
  menu.press(Key::up, o);
  EXPECT_EQ(menu.overlay(o).lit, drawn.line("Renderer"));
  // Every line as wide as the longest value makes it, whatever the values
  // are: the box keeps its size and place as they change.
  for (const char* renderer : {"auto", "gpu", "software"}) {
    o.renderer = renderer;
    for (const std::string& line : menu.overlay(o).lines)
      EXPECT_EQ(line.size(), drawn.overlay.lines.front().size()) << renderer << ": " << line;
  }
}

// The lines the menu leaves are written into the player's file, beside
// the player's own, and read back as the settings the menu made.
TEST(SettingsMenu, TheFileGetsLinesThatReadBackAsTheMenuLeftThem) {
  testfiles::ScratchDir scratch;
  const std::filesystem::path ini = scratch.path() / "karvosel.ini";
  const std::string mine = "; mine\n[window]\nvolume = 40\nscale = 3\n";
  testfiles::writeBytes(ini, std::vector<std::uint8_t>(mine.begin(), mine.end()));

  Options o;
  o.volume = 40;
  o.configFile = ini.string();
  SettingsMenu menu;
  host::ChangedSettings changed;
  const Key down = Key::down, less = Key::less, more = Key::more;
  for (const Key k : {more, more, down, more, down, less, down, more, down, more, down, more, down, more})
    if (const auto row = menu.press(k, o)) changed.set(settingRows()[*row].name, settingRows()[*row].value(o));
  host::rememberChanges(o, changed);
  EXPECT_EQ(testfiles::readText(ini),
            "; mine\n[window]\nvolume = 30\nscale = 3\nscaling = fit\nfullscreen = true\nmute = true\n"
            "mouse-speed = 1.25\npad-speed = 1.25\nrenderer = gpu\n");

  const host::ConfigText text{ini.string(), testfiles::readText(ini)};
  char program[] = "karvosel";
  char* argv[] = {program, nullptr};
  std::string error, warning;
  const auto read = host::parseOptions(1, argv, error, &text, &warning);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(warning, "");
  EXPECT_EQ(read->scaling, o.scaling);
  EXPECT_EQ(read->fullscreen, o.fullscreen);
  EXPECT_EQ(read->volume, o.volume);
  EXPECT_EQ(read->mute, o.mute);
  EXPECT_EQ(read->mouseSpeed, o.mouseSpeed);
  EXPECT_EQ(read->renderer, o.renderer);
  EXPECT_EQ(read->scale, 3);
}

// The overlay, drawn into a window's pixels: a click finds the character
// drawn under it, the chosen line lies on its bar, and nothing is drawn
// outside the area however small it is.
class SdlOverlay : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kBar = 0x304C8C, kInk = 0xFFFFFF, kFence = 0x123456;
  host::window::Overlay menu{{"Title", "", "Scaling  < even >", "Volume   < 80 >"}, 3};
};

TEST_F(SdlOverlay, AClickFindsTheCharacterDrawnThere) {
  const int w = 640, h = 480;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0);
  host::window::drawOverlay(px.data(), w, w, h, menu);
  // Every character's box holds ink where the glyph has some, and each
  // pixel of ink maps back to its own character.
  int inked = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (px[static_cast<std::size_t>(y) * w + x] != kInk) continue;
      const auto cell = host::window::overlayCellAt(w, h, menu, x, y);
      ASSERT_TRUE(cell) << x << "," << y;
      const char c = menu.lines[static_cast<std::size_t>(cell->line)][static_cast<std::size_t>(cell->column)];
      EXPECT_NE(c, ' ') << x << "," << y;
      ++inked;
    }
  EXPECT_GT(inked, 100);
  // The bar is behind the lit line alone.
  int barred = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (px[static_cast<std::size_t>(y) * w + x] != kBar) continue;
      ++barred;
      if (const auto cell = host::window::overlayCellAt(w, h, menu, x, y)) {
        EXPECT_EQ(cell->line, menu.lit) << x << "," << y;
      }
    }
  EXPECT_GT(barred, 100);
  EXPECT_FALSE(host::window::overlayCellAt(w, h, menu, 2, 2));
  EXPECT_FALSE(host::window::overlayCellAt(w, h, menu, w - 3, h - 3));
  EXPECT_FALSE(host::window::overlayCellAt(w, h, {}, w / 2, h / 2));
}

TEST_F(SdlOverlay, NothingIsDrawnOutsideTheArea) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {60, 20}, {1, 1}, {320, 8}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The area sits in a larger buffer, its pitch wider than its rows.
    const int pitch = w + 8, rows = h + 4;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(pitch) * rows, kFence);
    host::window::drawOverlay(px.data(), pitch, w, h, menu);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < pitch; ++x) {
        if (x < w && y < h) continue;
        ASSERT_EQ(px[static_cast<std::size_t>(y) * pitch + x], kFence) << x << "," << y;
      }
  }
}

}  // namespace
