// SPDX-License-Identifier: GPL-2.0-or-later
// Buttons, keys and the cursor arrow on their way from the host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/common/button_latch.h"
#include "host/common/cursor_arrow.h"
#include "host/sdl/keymap.h"
#include "pc/clock.h"
#include "pc/vga.h"

namespace {

using host::ButtonLatch;

// The state of the buttons as the driver would hold it.
struct Driver {
  std::array<bool, 3> down{};
  int changes = 0;
  void deliver(ButtonLatch& l, pc::Micros now) {
    l.deliver(now, [this](int bit, bool d) {
      down[bit] = d;
      ++changes;
    });
  }
};

TEST(SdlButtonLatch, ATapLastsLongEnoughForTheMenuToSeeIt) {
  // The title menu looks every fourth retrace; whatever the phase of a tap
  // that comes with press and release together, one look sees it.
  ASSERT_GT(ButtonLatch::kMinHold, pc::retraceStart(4));
  for (pc::Micros phase = 0; phase < pc::retraceStart(4); phase += 997) {
    ButtonLatch latch;
    Driver d;
    latch.press(0, true);
    latch.press(0, false);
    // Delivered as it comes and at every retrace edge after; the menu looks
    // at the start of every fourth retrace.
    d.deliver(latch, phase);
    bool seen = false;
    for (pc::Micros t = phase; t < pc::retraceStart(40);) {
      t = pc::nextRetraceEdge(t);
      d.deliver(latch, t);
      const pc::Frame f = pc::frameAt(t);
      if (pc::retraceStart(f) == t && f % 4 == 0) seen |= d.down[0];
    }
    EXPECT_TRUE(seen) << "tap at " << phase;
    EXPECT_FALSE(d.down[0]) << "the release went missing";
  }
}

TEST(SdlButtonLatch, HoldsEachStateForTheMinimumThenFollows) {
  ButtonLatch latch;
  Driver d;
  latch.press(0, true);
  latch.press(0, false);
  latch.press(0, true);
  latch.press(0, false);
  const pc::Micros t0 = 1000;
  d.deliver(latch, t0);
  EXPECT_TRUE(d.down[0]);
  d.deliver(latch, t0 + ButtonLatch::kMinHold - 1);
  EXPECT_TRUE(d.down[0]);
  d.deliver(latch, t0 + ButtonLatch::kMinHold);
  EXPECT_FALSE(d.down[0]);
  d.deliver(latch, t0 + 2 * ButtonLatch::kMinHold);
  EXPECT_TRUE(d.down[0]);
  d.deliver(latch, t0 + 3 * ButtonLatch::kMinHold);
  EXPECT_FALSE(d.down[0]);
  EXPECT_EQ(d.changes, 4);
}

TEST(SdlButtonLatch, LongPressesAndOtherButtonsAreNotDelayed) {
  ButtonLatch latch;
  Driver d;
  latch.press(0, true);
  d.deliver(latch, 0);
  latch.press(1, true);  // the right button right after the left one
  d.deliver(latch, 10);
  EXPECT_TRUE(d.down[1]);
  latch.press(0, false);  // a release long after the press goes at once
  d.deliver(latch, 500000);
  EXPECT_FALSE(d.down[0]);
  latch.press(2, false);  // a release of a button that is up changes nothing
  d.deliver(latch, 500001);
  EXPECT_EQ(d.changes, 3);
}

TEST(SdlKeymap, KeysThatTypeNothingGiveTheirBiosKeystrokes) {
  struct Case {
    SDL_Keycode key;
    std::uint8_t scan, ch;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0x01, 0x1B}, {SDLK_RETURN, 0x1C, 0x0D}, {SDLK_KP_ENTER, 0x1C, 0x0D}, {SDLK_BACKSPACE, 0x0E, 0x08},
      {SDLK_TAB, 0x0F, 0x09},    {SDLK_UP, 0x48, 0},        {SDLK_LEFT, 0x4B, 0},        {SDLK_RIGHT, 0x4D, 0},
      {SDLK_DOWN, 0x50, 0},      {SDLK_F1, 0x3B, 0},        {SDLK_F10, 0x44, 0},
  };
  for (const Case& c : cases) {
    const auto k = host::window::keystrokeForKey(c.key, KMOD_NONE);
    ASSERT_TRUE(k) << SDL_GetKeyName(c.key);
    EXPECT_EQ(k->scan, c.scan) << SDL_GetKeyName(c.key);
    EXPECT_EQ(k->ch, c.ch) << SDL_GetKeyName(c.key);
  }
  // Letters come as text; combinations with Ctrl or Alt are not the game's.
  EXPECT_FALSE(host::window::keystrokeForKey(SDLK_a, KMOD_NONE));
  EXPECT_FALSE(host::window::keystrokeForKey(SDLK_ESCAPE, KMOD_LCTRL));
  EXPECT_FALSE(host::window::keystrokeForKey(SDLK_RETURN, KMOD_LALT));
}

TEST(SdlKeymap, TypedTextBecomesKeystrokesOfTheUsKeys) {
  const auto keys = host::window::keystrokesForText("aZ 1!\xC3\xA9");  // the last one is e-acute
  ASSERT_EQ(keys.size(), 5u);
  const std::uint8_t scans[] = {0x1E, 0x2C, 0x39, 0x02, 0x02};
  const char chars[] = {'a', 'Z', ' ', '1', '!'};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].scan, scans[i]) << i;
    EXPECT_EQ(keys[i].ch, static_cast<std::uint8_t>(chars[i])) << i;
  }
}

TEST(SdlKeymap, WindowKeysAreShortcuts) {
  using host::window::Shortcut;
  using host::window::shortcutFor;
  EXPECT_EQ(shortcutFor(SDLK_F1, KMOD_NONE), Shortcut::settings);
  EXPECT_EQ(shortcutFor(SDLK_F1, KMOD_LSHIFT), Shortcut::settings);
  EXPECT_EQ(shortcutFor(SDLK_F11, KMOD_NONE), Shortcut::fullscreen);
  EXPECT_EQ(shortcutFor(SDLK_RETURN, KMOD_LALT), Shortcut::fullscreen);
  EXPECT_EQ(shortcutFor(SDLK_F12, KMOD_NONE), Shortcut::screenshot);
  EXPECT_EQ(shortcutFor(SDLK_RETURN, KMOD_NONE), Shortcut::none);
  EXPECT_EQ(shortcutFor(SDLK_ESCAPE, KMOD_NONE), Shortcut::none);
  EXPECT_EQ(shortcutFor(SDLK_MINUS, KMOD_LCTRL), Shortcut::volumeDown);
  EXPECT_EQ(shortcutFor(SDLK_KP_MINUS, KMOD_RCTRL), Shortcut::volumeDown);
  EXPECT_EQ(shortcutFor(SDLK_EQUALS, KMOD_LCTRL), Shortcut::volumeUp);
  EXPECT_EQ(shortcutFor(SDLK_KP_PLUS, KMOD_LCTRL), Shortcut::volumeUp);
  // Without Ctrl they are the game's keys.
  EXPECT_EQ(shortcutFor(SDLK_MINUS, KMOD_NONE), Shortcut::none);
  EXPECT_EQ(shortcutFor(SDLK_EQUALS, KMOD_LSHIFT), Shortcut::none);
  EXPECT_EQ(host::window::biosShiftFlags(KMOD_LSHIFT | KMOD_CAPS), 0x42);
  EXPECT_EQ(host::window::biosShiftFlags(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT), 0x0D);
}

// A picture with a band of guard values around it, to catch writes outside.
struct Picture {
  static constexpr std::uint32_t kGuard = 0xDEADBEEF;
  std::vector<std::uint32_t> all;
  explicit Picture(std::uint32_t fill) : all(pc::kVisibleSize + 2 * 1024, kGuard) {
    std::fill(all.begin() + 1024, all.begin() + 1024 + pc::kVisibleSize, fill);
  }
  std::uint32_t* pixels() { return all.data() + 1024; }
  std::uint32_t at(int x, int y) { return pixels()[y * pc::kScreenWidth + x]; }
  bool guardsIntact() const {
    for (int i = 0; i < 1024; ++i) {
      if (all[i] != kGuard || all[all.size() - 1 - i] != kGuard) return false;
    }
    return true;
  }
};

TEST(SdlCursorArrow, TipSitsOnThePositionAndShowsOnBlackAndWhite) {
  for (const std::uint32_t ground : {0x000000u, 0xFFFFFFu}) {
    Picture p(ground);
    host::drawArrow(p.pixels(), 100, 50);
    EXPECT_NE(p.at(100, 50), ground);  // the tip
    EXPECT_EQ(p.at(99, 50), ground);   // nothing left of it
    EXPECT_EQ(p.at(100, 49), ground);  // or above
    int contrasting = 0, changed = 0;
    for (int y = 50; y < 50 + host::kArrowHeight; ++y) {
      for (int x = 100; x < 100 + host::kArrowWidth; ++x) {
        const std::uint32_t v = p.at(x, y);
        if (v == ground) continue;
        ++changed;
        const int level = static_cast<int>(v & 0xFF);
        if (std::abs(level - static_cast<int>(ground & 0xFF)) > 128) ++contrasting;
      }
    }
    EXPECT_GT(changed, 30);
    EXPECT_GT(contrasting, 10) << std::hex << ground;
  }
}

TEST(SdlCursorArrow, ClipsAtEveryEdge) {
  const int places[][2] = {{319, 199}, {315, 195}, {-5, -5}, {320, 200}, {-100, 300}, {0, 0}};
  for (const auto& at : places) {
    Picture p(0);
    host::drawArrow(p.pixels(), at[0], at[1]);
    EXPECT_TRUE(p.guardsIntact()) << at[0] << "," << at[1];
  }
  Picture p(0);
  host::drawArrow(p.pixels(), 319, 199);
  EXPECT_NE(p.at(319, 199), 0u);
}

}  // namespace
