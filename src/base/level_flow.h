// SPDX-License-Identifier: GPL-2.0-or-later
// The level flow's two screens that the rock step enters from inside a frame
// (the game's own nesting): the level cleared by the last retired rock, and
// the loss of the ship. The shell defines them; the play field only calls
// them, and the frame goes on with the values they leave.
#pragma once

void levelCleared();
void loseShip();  // run from the rock step when a rock reaches the bare ship
