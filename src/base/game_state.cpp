// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/game_state.h"

GameState game;
