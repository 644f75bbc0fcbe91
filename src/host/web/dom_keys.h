// SPDX-License-Identifier: GPL-2.0-or-later
// Browser keys into BIOS keystrokes. A DOM keyboard event names its key
// ("Escape", "Enter", "ArrowUp", "F3") or gives the character it types
// ("a", "A", "!"), already through the player's layout and shift state.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/keyboard.h"

namespace host::web {

// The keystroke for a key, or nothing for keys the PC has no keystroke for
// and for every key with Ctrl, Alt or the system key held (those belong to
// the browser).
std::optional<pc::Keystroke> keystrokeForDomKey(std::string_view key, bool withCommandKey);

// The BIOS shift-flag byte (left shift, Ctrl, Alt).
std::uint8_t shiftFlagsFor(bool shift, bool ctrl, bool alt);

}  // namespace host::web
