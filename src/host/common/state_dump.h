// SPDX-License-Identifier: GPL-2.0-or-later
// The game's variables as one JSON object, each under its own name, in
// declaration order: for captures and for comparing runs.
#pragma once
#include <string>

#include "base/game_state.h"

namespace host {

// Numbers as numbers, texts as strings (bytes below 20h, 7Fh and bytes from
// 80h up as \u00XX), records as objects with their field names, the high
// scores one object an entry, image slots as width, height and loaded.
// Pointers other than texts show only whether they are set.
std::string gameStateJson(const GameState& state);

// The same without the data file's name, which is no part of the game: a
// replay reads the same bytes under another name.
std::string replayStateJson(const GameState& state);

}  // namespace host
