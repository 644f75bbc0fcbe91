// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/keymap.h"

#include "host/common/keys.h"

namespace host::window {

Shortcut shortcutFor(SDL_Keycode key, Uint16 mod) {
  if (key == SDLK_F1) return Shortcut::settings;
  if (key == SDLK_F11) return Shortcut::fullscreen;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) return Shortcut::fullscreen;
  if (key == SDLK_F12) return Shortcut::screenshot;
  if (key == SDLK_PAUSE) return Shortcut::pause;
  // With Ctrl, so that the game never sees them as keys of its own.
  if (mod & KMOD_CTRL) {
    if (key == SDLK_MINUS || key == SDLK_KP_MINUS) return Shortcut::volumeDown;
    if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) return Shortcut::volumeUp;
  }
  return Shortcut::none;
}

// Port: a lower-case p pauses instead of reaching the game, but not while
// the game waits for keys alone (the PC saw it ask the keyboard and not the
// mouse through a whole frame: the high-score entry, the win's last key),
// where it is typed; a capital P is always typed, the Pause key always
// pauses.
bool isPauseText(std::string_view text, bool gameWaitsForKeys) { return text == "p" && !gameWaitsForKeys; }

std::optional<pc::Keystroke> keystrokeForKey(SDL_Keycode key, Uint16 mod) {
  if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
  switch (key) {
    case SDLK_ESCAPE: return keyByName("esc");
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keyByName("enter");
    case SDLK_BACKSPACE: return keyByName("backspace");
    case SDLK_TAB: return keyByName("tab");
    case SDLK_UP: return keyByName("up");
    case SDLK_DOWN: return keyByName("down");
    case SDLK_LEFT: return keyByName("left");
    case SDLK_RIGHT: return keyByName("right");
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return pc::Keystroke{static_cast<std::uint8_t>(scan::kF1 + (key - SDLK_F1)), 0};
  return std::nullopt;
}

std::vector<pc::Keystroke> keystrokesForText(std::string_view text) {
  std::vector<pc::Keystroke> out;
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) continue;  // also every byte of a multi-byte character
    if (const auto k = keyForChar(c)) out.push_back(*k);
  }
  return out;
}

std::uint8_t biosShiftFlags(Uint16 mod) {
  std::uint8_t f = 0;
  if (mod & KMOD_RSHIFT) f |= 0x01;
  if (mod & KMOD_LSHIFT) f |= 0x02;
  if (mod & KMOD_CTRL) f |= 0x04;
  if (mod & KMOD_ALT) f |= 0x08;
  if (mod & KMOD_NUM) f |= 0x20;
  if (mod & KMOD_CAPS) f |= 0x40;
  return f;
}

}  // namespace host::window
