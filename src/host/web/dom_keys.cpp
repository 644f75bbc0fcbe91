// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/dom_keys.h"

#include <array>
#include <string>

#include "host/common/keys.h"

namespace host::web {

namespace {
// Turns browser keys and held modifiers into BIOS terms: a key is looked up in the table, then
// taken as a single character, then as a function key, and the first match decides.
struct NamedDomKey {
  std::string_view dom;
  std::string_view bios;
};

constexpr std::array<NamedDomKey, 9> kNamed{{
    {"Escape", "esc"},
    {"Enter", "enter"},
    {"Backspace", "backspace"},
    {"Tab", "tab"},
    {" ", "space"},
    {"ArrowUp", "up"},
    {"ArrowDown", "down"},
    {"ArrowLeft", "left"},
    {"ArrowRight", "right"},
}};
}  // namespace

std::optional<pc::Keystroke> keystrokeForDomKey(std::string_view key, bool withCommandKey) {
  if (withCommandKey) return std::nullopt;
  for (const NamedDomKey& k : kNamed) {
    if (key == k.dom) return keyByName(k.bios);
  }
  // A typed "F" ends here, before the function keys are tried. A character outside ASCII is
  // several bytes in UTF-8, so it falls through to nullopt.
  if (key.size() == 1) return keyForChar(key[0]);
  // "F1" to "F10": the script's names are the same in lower case.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') return keyByName("f" + std::string(key.substr(1)));
  return std::nullopt;
}

// Shift with Alt gives 0x02 | 0x08 = 0x0A.
std::uint8_t shiftFlagsFor(bool shift, bool ctrl, bool alt) {
  return static_cast<std::uint8_t>((shift ? 0x02 : 0) | (ctrl ? 0x04 : 0) | (alt ? 0x08 : 0));
}

}  // namespace host::web
