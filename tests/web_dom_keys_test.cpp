// SPDX-License-Identifier: GPL-2.0-or-later
// The page's keys: DOM key names and typed characters into the BIOS
// keystrokes the window and the script give for the same keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/common/keys.h"
#include "host/web/dom_keys.h"

namespace {

struct Case {
  std::string key;
  bool command;
  std::optional<pc::Keystroke> want;
};

std::optional<pc::Keystroke> named(const char* n) { return host::keyByName(n); }

TEST(WebDomKeys, KeysBecomeTheBiosKeystrokes) {
  const Case cases[] = {
      {"Escape", false, pc::Keystroke{0x01, 0x1B}},
      {"Enter", false, pc::Keystroke{0x1C, '\r'}},
      {"Backspace", false, named("backspace")},
      {"Tab", false, named("tab")},
      {" ", false, pc::Keystroke{0x39, ' '}},
      {"a", false, pc::Keystroke{0x1E, 'a'}},
      {"A", false, pc::Keystroke{0x1E, 'A'}},
      {"!", false, pc::Keystroke{0x02, '!'}},
      {"ArrowUp", false, pc::Keystroke{0x48, 0}},
      {"ArrowLeft", false, named("left")},
      {"F1", false, pc::Keystroke{0x3B, 0}},
      {"F10", false, pc::Keystroke{0x44, 0}},
      // Keys the PC has no keystroke for, or that belong to the browser.
      {"F11", false, std::nullopt},
      {"F0", false, std::nullopt},
      {"Fx", false, std::nullopt},
      {"Shift", false, std::nullopt},
      {"Unidentified", false, std::nullopt},
      {"\xC3\xA9", false, std::nullopt},  // a letter beyond ASCII
      {"", false, std::nullopt},
      {"a", true, std::nullopt},
      {"Escape", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key \"" + c.key + "\"" + (c.command ? " with Ctrl/Alt/Meta" : ""));
    const auto got = host::web::keystrokeForDomKey(c.key, c.command);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->word(), c.want->word());
    }
  }
}

TEST(WebDomKeys, ShiftFlagsAreTheBiosBits) {
  EXPECT_EQ(host::web::shiftFlagsFor(false, false, false), 0x00);
  EXPECT_EQ(host::web::shiftFlagsFor(true, false, false), 0x02);
  EXPECT_EQ(host::web::shiftFlagsFor(false, true, false), 0x04);
  EXPECT_EQ(host::web::shiftFlagsFor(false, false, true), 0x08);
  EXPECT_EQ(host::web::shiftFlagsFor(true, true, true), 0x0E);
}

}  // namespace
