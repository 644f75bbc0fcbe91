// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh run of the game in one process: every variable as the program
// loads with it, the static initialisation done again.
#include <cstdlib>

#include "base/game_state.h"
#include "pc/dos.h"
#include "shell/shell.h"

namespace {
void release(Image& slot) {
  if (slot.loaded) std::free(slot.pixels);
  slot = Image{};
}
}  // namespace

void resetGameState() {
  for (Image& slot : game.rockImages) release(slot);
  for (Image& slot : game.shipImages) release(slot);
  for (Image& slot : game.explosionImages) release(slot);
  release(game.backdropImage);
  release(game.shotImage);
  release(game.pictureImage);
  std::free(game.backBuffer);
  game = GameState{};
  if (pc::poweredOn()) runStaticInitialisation();
}
