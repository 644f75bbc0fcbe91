// SPDX-License-Identifier: GPL-2.0-or-later
// Readers of image files into image slots: the game's archive and PCX files.
#pragma once
#include <cstdint>

#include "base/game_state.h"

void loadImage(const char* fileName, Image* slot, std::int16_t entry);
void loadPalette(const char* fileName, Palette* palette);
void loadPcx(const char* fileName, Image* slot, Palette* palette);
