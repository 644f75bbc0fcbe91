// SPDX-License-Identifier: GPL-2.0-or-later
// The opening picture, shown once until the player clicks.
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/local_slot.h"
#include "screens/screens.h"

void showIntro() {
  LocalSlot intro;  // released as the intro returns
  for (std::int16_t i = 0; i <= 254; ++i) setColor(0, 0, 0, i);
  loadImage(game.dataFileName, &intro.image, rledat::kIntroEntry);
  drawImage(0, 0, intro.image);
  fadeIn(game.gamePalette);
  waitForClick();
  fadeOut();
}
