// SPDX-License-Identifier: GPL-2.0-or-later
// Rocks: placement at the edges, the rock step with its collisions, and the
// explosions.
#include "base/level_flow.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"

namespace {

// Mended: the DOS game looked for a free place for as long as it took, so a
// crowded edge could stall it for good. A placement gives up after this many
// tries and keeps the last place it picked.
constexpr int kPlacementTries = 10000;

// Rock boxes are fixed at 26 by 22, both ends included.
bool boxesMeet(std::int16_t x, std::int16_t y, const Rock& other) {
  return x + 26 >= other.x && x <= other.x + 26 && y + 22 >= other.y && y <= other.y + 22;
}

bool blockedByLiveRock(const Rock& rock, std::int16_t index) {
  bool blocked = false;
  for (std::int16_t j = 0; j < game.rockCount; ++j) {
    const Rock& other = game.rocks[j];
    if (j != index && other.state == -1 && boxesMeet(rock.x, rock.y, other)) blocked = true;
  }
  return blocked;
}

// A random place at an edge: the top for a rock that falls straight, else
// a random side.
void pickPosition(Rock& rock) {
  if (rock.dx == 0) {
    rock.x = pc::rand() % 214;
    rock.y = 0;
    return;
  }
  const int side = pc::rand() % 2;
  rock.y = pc::rand() % 179 + 21;
  if (side == 0) {
    rock.x = 0;
    rock.dx = 1;
  } else {
    rock.x = 294;
    rock.dx = -1;
  }
}

bool shipReached(const Rock& r) {
  const Image& ship = game.shipImages[game.shipFrame];
  return r.x + 26 >= game.shipX && r.x <= game.shipX + ship.width && r.y + 22 >= game.shipY &&
         r.y <= game.shipY + ship.height;
}

// Step A of a rock's turn: the rock is in flight as its turn begins.
void flyRock(Rock& r, std::int16_t i) {
  if (shipReached(r)) {
    if (game.shieldActive != 0) {
      r.state = 0;
      drawImage(game.shipX, game.shipY, game.shipImages[game.shipFrame]);
    } else {
      loseShip();  // the rock goes on from its new place
    }
  }
  drawImage(r.x, r.y, game.rockImages[r.variant]);
  // Only the uncovered column and the top row are cleared; the next draw
  // covers the rest.
  if (r.dx > 0) {
    drawVLine(r.x, r.y, r.y + 22, 0);
    const std::int16_t before = r.x;
    r.x += 1;
    if (before > 294) {
      eraseImage(r.x - 1, r.y, game.rockImages[0], 0);
      respawnRock(r, i);
    }
  }
  if (r.dx < 0) {
    drawVLine(r.x + 26, r.y, r.y + 22, 0);
    const std::int16_t before = r.x;
    r.x -= 1;
    if (before < 1) {
      eraseImage(r.x + 1, r.y, game.rockImages[0], 0);
      respawnRock(r, i);
    }
  }
  drawHLine(r.x, r.y, r.x + 26, 0);
  const std::int16_t before = r.y;
  r.y += 1;
  if (before > 178) {
    eraseImage(r.x - r.dx, r.y, game.rockImages[0], 0);
    respawnRock(r, i);
  }
  for (std::int16_t j = 0; j < game.rockCount; ++j) {
    Rock& other = game.rocks[j];
    if (other.state == -1 && j != i && boxesMeet(r.x, r.y, other)) {
      r.state = 0;
      other.state = 0;
    }
  }
}

// Step B: five explosion images, four rock steps each, then a new place.
void explodeRock(Rock& r, std::int16_t i) {
  r.tick += 1;
  if (r.tick != 4) return;
  drawImage(r.x, r.y, game.explosionImages[r.state]);
  r.state += 1;
  if (r.state == 5) {
    eraseImage(r.x, r.y, game.rockImages[0], 0);
    respawnRock(r, i);
  }
  r.tick = 0;
}

}  // namespace

void respawnRock(Rock& rock, std::int16_t index) {
  rock.variant = pc::rand() % 5;
  rock.dx = pc::rand() % 3 - 1;
  for (int tries = 1;; ++tries) {
    pickPosition(rock);
    if (tries == kPlacementTries || !blockedByLiveRock(rock, index)) break;
  }
  if (game.timeLeft == kCounterBias) {
    rock.state = -999;
    game.retiredRocks += 1;
    if (game.retiredRocks == game.rockCount) levelCleared();
  } else {
    rock.state = -1;
  }
}

// rockCount is read afresh at every index: a level cleared from inside a
// placement raises it, and the pass goes on with the new level's rocks.
void updateRocks() {
  for (std::int16_t i = 0; i < game.rockCount; ++i) {
    Rock& r = game.rocks[i];
    if (r.state == -1) flyRock(r, i);
    if (r.state >= 0) explodeRock(r, i);
  }
}
