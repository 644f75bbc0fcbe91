// The game's variables as one JSON object, each under its own name, in
// declaration order: for captures and for comparing runs.
#pragma once
#include <string>

// Numbers as numbers, texts as strings (bytes below 20h, 7Fh and bytes from
// 80h up as \u00XX), records as objects with their field names, image slots
// as width, height and loaded. Pointers other than texts show only whether
// they are set.
std::string gameStateJson();
