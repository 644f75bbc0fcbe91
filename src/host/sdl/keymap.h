// SPDX-License-Identifier: GPL-2.0-or-later
// Host keys into BIOS keystrokes. Printable characters come from SDL's
// text input (so the player's keyboard layout and shift state count) and
// take the scan code of their key on a US keyboard; the keys that type no
// character come from the key events. F1, F11, F12, Alt+Enter, Pause and a
// lower-case p belong to the window and never reach the game (a capital P,
// with Shift or Caps Lock, is typed as ever).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace host::window {

enum class Shortcut { none, settings, fullscreen, screenshot, pause, volumeDown, volumeUp };
Shortcut shortcutFor(SDL_Keycode key, Uint16 mod);

// A key that types no character: Esc, Enter, Backspace, Tab, the arrows
// and F1 to F10. Nothing for the others, or with Ctrl, Alt or the system key
// held.
std::optional<pc::Keystroke> keystrokeForKey(SDL_Keycode key, Uint16 mod);

// Whether typed text pauses the game, which may be waiting for keys alone
// (pc::Machine::waitingForKeys).
bool isPauseText(std::string_view text, bool gameWaitsForKeys);

// The keystrokes of text typed (UTF-8); characters outside printable ASCII
// are dropped.
std::vector<pc::Keystroke> keystrokesForText(std::string_view text);

// The BIOS shift-flag byte for the modifier state.
std::uint8_t biosShiftFlags(Uint16 mod);

}  // namespace host::window
