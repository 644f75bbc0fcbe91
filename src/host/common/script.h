// SPDX-License-Identifier: GPL-2.0-or-later
// The input and capture script of a run: one event per line,
//   at FRAME press|release left|right|middle
//   at FRAME move DX DY          mouse motion in mickeys
//   at FRAME cursor X Y          the cursor to screen pixel (X, Y)
//   at FRAME key NAME            one keystroke (see keys.h)
//   at FRAME type TEXT           one keystroke per character of TEXT
//   at FRAME screenshot FILE     the picture as shown, PNG
//   at FRAME vga FILE            display window and colour table, raw
//   at FRAME state FILE          the game's variables, JSON
//   at FRAME quit                the user closes the program
// `#` starts a comment, except in the text of `type`, which runs verbatim
// to the end of the line. Blank lines are ignored. Frames never go back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"
#include "pc/keyboard.h"

namespace host {

struct ScriptEvent {
  enum class Kind { press, release, move, cursor, keys, screenshot, vga, state, quit };
  pc::Frame frame = 0;
  Kind kind = Kind::quit;
  int line = 0;
  int button = 0;                   // press, release: the driver's button bit (0 left, 1 right, 2 middle)
  int x = 0, y = 0;                 // move: mickeys; cursor: screen pixel
  std::vector<pc::Keystroke> keys;  // key, type
  std::string file;                 // captures
};

struct Script {
  std::vector<ScriptEvent> events;  // in file order, frames non-decreasing
};

// Parses a script. On a malformed line returns nullopt and fills `error`
// with "line N: what is wrong".
std::optional<Script> parseScript(std::string_view text, std::string& error);
// Reads and parses a script file; `error` also names an unreadable file.
std::optional<Script> loadScript(const std::string& path, std::string& error);

}  // namespace host
