// SPDX-License-Identifier: GPL-2.0-or-later
// Rocks: the placement's random picks and their bound, the edges, the
// explosion's twenty steps, collisions, the shield, and retirement once time
// is up.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"
#include "support/case_names.h"
#include "support/play_harness.h"

namespace {

using playtest::countColour;
using playtest::pixel;
using playtest::ReferenceRand;

class Rocks : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    playtest::fillPlaySlots();
    game.timeLeft = kCounterBias + 1000;
    game.shipX = 200;  // out of the way of the rocks below
    game.shipY = 100;
    for (Rock& r : game.rocks) r = Rock{0, 0, 0, -999, 0, 0};
  }
};

// What one placement should give, drawn from the reference generator by the
// rule: variant, dx, then positions until one is free (or `maxTries`).
struct Placement {
  Rock rock;
  int randCalls;
};

Placement expectedPlacement(std::uint32_t seed, const std::function<bool(int, int)>& blocked, int maxTries) {
  ReferenceRand ref{seed};
  Placement p{};
  p.rock.variant = static_cast<std::int16_t>(ref.next() % 5);
  p.rock.dx = static_cast<std::int16_t>(ref.next() % 3 - 1);
  p.randCalls = 2;
  const bool top = p.rock.dx == 0;
  for (int n = 1; n <= maxTries; ++n) {
    if (top) {
      p.rock.x = static_cast<std::int16_t>(ref.next() % 214);
      p.rock.y = 0;
      p.randCalls += 1;
    } else {
      const int side = ref.next() % 2;
      p.rock.y = static_cast<std::int16_t>(ref.next() % 179 + 21);
      p.rock.x = side == 0 ? 0 : 294;
      p.rock.dx = side == 0 ? 1 : -1;
      p.randCalls += 2;
    }
    if (!blocked(p.rock.x, p.rock.y)) break;
  }
  return p;
}

void expectNextRand(std::uint32_t seed, int calls) {
  ReferenceRand ref{seed};
  for (int i = 0; i < calls; ++i) ref.next();
  EXPECT_EQ(pc::rand(), ref.next()) << "rand calls made: not " << calls;
}

bool meets(int x, int y, const Rock& o) { return x + 26 >= o.x && x <= o.x + 26 && y + 22 >= o.y && y <= o.y + 22; }

TEST_F(Rocks, PlacementPicksInTheRuleOrder) {
  game.rockCount = 6;
  for (std::uint32_t seed : {1u, 2u, 3u, 7u, 11u, 99u, 12345u}) {
    game.rocks[0] = Rock{0, 100, 1, -1, 0, 0};
    game.rocks[1] = Rock{100, 0, 0, -1, 0, 0};
    game.rocks[2] = Rock{294, 60, -1, 0, 0, 0};  // exploding: never blocks
    auto blocked = [](int x, int y) { return meets(x, y, game.rocks[0]) || meets(x, y, game.rocks[1]); };
    const Placement want = expectedPlacement(seed, blocked, 10000);
    pc::srand(seed);
    game.rocks[5].tick = 3;
    respawnRock(game.rocks[5], 5);
    const Rock& r = game.rocks[5];
    EXPECT_EQ(r.variant, want.rock.variant) << seed;
    EXPECT_EQ(r.dx, want.rock.dx) << seed;
    EXPECT_EQ(r.x, want.rock.x) << seed;
    EXPECT_EQ(r.y, want.rock.y) << seed;
    EXPECT_EQ(r.state, -1) << seed;
    EXPECT_EQ(r.tick, 3) << seed;
    expectNextRand(seed, want.randCalls);
  }
}

// Every place blocked: live rocks along the top and down both sides.
void blockEveryPlace() {
  int n = 0;
  for (int x = 0; x <= 216; x += 27) game.rocks[n++] = Rock{static_cast<std::int16_t>(x), 0, 0, -1, 0, 0};
  for (int y = 43; y <= 178; y += 45) {
    game.rocks[n++] = Rock{0, static_cast<std::int16_t>(y), 1, -1, 0, 0};
    game.rocks[n++] = Rock{294, static_cast<std::int16_t>(y), -1, -1, 0, 0};
  }
  game.rockCount = static_cast<std::int16_t>(n + 1);
}

TEST_F(Rocks, PlacementGivesUpAfterTenThousandTries) {
  blockEveryPlace();
  const std::int16_t last = static_cast<std::int16_t>(game.rockCount - 1);
  bool sawTop = false, sawSide = false;
  for (std::uint32_t seed = 1; seed < 40 && !(sawTop && sawSide); ++seed) {
    auto blocked = [last](int x, int y) {
      for (int j = 0; j < last; ++j)
        if (meets(x, y, game.rocks[j])) return true;
      return false;
    };
    const Placement want = expectedPlacement(seed, blocked, 10000);
    const bool top = want.rock.dx == 0;
    if ((top && sawTop) || (!top && sawSide)) continue;
    (top ? sawTop : sawSide) = true;
    ASSERT_TRUE(blocked(want.rock.x, want.rock.y));
    EXPECT_EQ(want.randCalls, 2 + (top ? 10000 : 20000));
    pc::srand(seed);
    respawnRock(game.rocks[last], last);
    EXPECT_EQ(game.rocks[last].x, want.rock.x) << seed;
    EXPECT_EQ(game.rocks[last].y, want.rock.y) << seed;
    EXPECT_EQ(game.rocks[last].dx, want.rock.dx) << seed;
    EXPECT_EQ(game.rocks[last].state, -1);
    expectNextRand(seed, want.randCalls);
  }
  EXPECT_TRUE(sawTop && sawSide);
}

TEST_F(Rocks, RetiresOnceTheTimeIsUp) {
  game.timeLeft = kCounterBias;
  game.rockCount = 6;
  game.retiredRocks = 2;
  respawnRock(game.rocks[0], 0);
  EXPECT_EQ(game.rocks[0].state, -999);
  EXPECT_EQ(game.retiredRocks, 3);
}

TEST_F(Rocks, ExplosionTakesTwentyRockSteps) {
  game.rockCount = 1;
  game.rocks[0] = Rock{100, 60, 1, 0, 0, 2};  // just hit by the shot
  for (int step = 1; step <= 20; ++step) {
    updateRocks();
    if (step < 20) {
      EXPECT_EQ(game.rocks[0].state, step / 4) << step;
      EXPECT_EQ(game.rocks[0].tick, step % 4) << step;
      const int shown = step / 4 - 1;  // the last explosion image drawn
      for (int k = 0; k < 5; ++k)
        EXPECT_EQ(countColour(100, 60, 126, 81, static_cast<std::uint8_t>(80 + k)), k == shown ? 27 * 22 : 0)
            << step << " " << k;
    }
  }
  // The twentieth step wipes the last image and places the rock anew.
  EXPECT_EQ(countColour(100, 60, 126, 81, 0), 27 * 22);
  EXPECT_EQ(game.rocks[0].state, -1);
  EXPECT_EQ(game.rocks[0].tick, 0);
}

struct EdgeCase {
  const char* name;
  Rock rock;
  int stepsAfter;  // the rows the new place still moves in this turn
};

class Edge : public Rocks, public testing::WithParamInterface<EdgeCase> {};

TEST_P(Edge, LeavingRockLeavesNoTraceAndIsPlacedAnew) {
  const EdgeCase& c = GetParam();
  game.rockCount = 1;
  game.rocks[0] = c.rock;
  const std::uint32_t seed = 5;  // a top entry at x 57
  const Placement want = expectedPlacement(
      seed, [](int, int) { return false; }, 1);
  pc::srand(seed);
  updateRocks();
  const Rock& r = game.rocks[0];
  EXPECT_EQ(r.variant, want.rock.variant);
  EXPECT_EQ(r.state, -1);
  // A side exit is placed before the downward step, which then moves the
  // new place; the bottom exit is placed by that last step.
  EXPECT_EQ(r.x, want.rock.x);
  EXPECT_EQ(r.y, want.rock.y + c.stepsAfter);
  // Drawn once at its last place, then wiped there whole (rows from 200
  // on lie in the hidden tail of the window).
  EXPECT_EQ(countColour(0, 0, 319, 204, 70), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Edge,
                         testing::Values(EdgeCase{"Right", Rock{295, 80, 1, -1, 0, 0}, 1},
                                         EdgeCase{"Left", Rock{0, 80, -1, -1, 0, 0}, 1},
                                         EdgeCase{"BottomFalling", Rock{120, 179, 0, -1, 0, 0}, 0},
                                         EdgeCase{"BottomDrifting", Rock{120, 179, 1, -1, 0, 0}, 0}),
                         testsupport::byName);

TEST_F(Rocks, StaysInFlightJustInsideTheEdges) {
  game.rockCount = 3;
  game.rocks[0] = Rock{294, 40, 1, -1, 0, 0};
  game.rocks[1] = Rock{1, 90, -1, -1, 0, 0};
  game.rocks[2] = Rock{10, 178, 0, -1, 0, 0};
  updateRocks();
  EXPECT_EQ(game.rocks[0].x, 295);
  EXPECT_EQ(game.rocks[1].x, 0);
  EXPECT_EQ(game.rocks[2].y, 179);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game.rocks[i].variant, 0);
}

TEST_F(Rocks, RockInFlightDrawsThenMovesClearingColumnAndRow) {
  game.rockCount = 1;
  game.rocks[0] = Rock{50, 40, 1, -1, 0, 3};
  for (int i = 0; i < 3; ++i) updateRocks();
  EXPECT_EQ(game.rocks[0].x, 53);
  EXPECT_EQ(game.rocks[0].y, 43);
  // Last drawn at (52, 42), its left column and top row cleared since.
  EXPECT_EQ(countColour(0, 0, 319, 199, 73), 26 * 21);
  EXPECT_EQ(countColour(53, 43, 78, 63, 73), 26 * 21);
}

TEST_F(Rocks, OverlappingRocksExplodeEachOther) {
  game.rockCount = 3;
  game.rocks[0] = Rock{50, 40, 1, -1, 0, 0};
  game.rocks[1] = Rock{70, 50, -1, -1, 0, 0};
  game.rocks[2] = Rock{60, 30, 0, -1, 0, 0};
  updateRocks();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game.rocks[i].state, 0) << i;
  // Rock 0 moved before it met the others; rocks 1 and 2 did not move.
  EXPECT_EQ(game.rocks[0].x, 51);
  EXPECT_EQ(game.rocks[1].x, 70);
  EXPECT_EQ(game.rocks[2].y, 30);
}

TEST_F(Rocks, ShieldExplodesTheRockAndKeepsTheShip) {
  game.rockCount = 2;
  game.shipFrame = 1;
  game.shieldActive = 1;
  game.rocks[0] = Rock{180, 100, 0, -1, 0, 0};
  game.rocks[1] = Rock{230, 125, 0, -1, 0, 0};
  updateRocks();
  EXPECT_EQ(game.rocks[0].state, 0);
  EXPECT_EQ(game.rocks[1].state, 0);
  EXPECT_EQ(game.lives, 4);
  EXPECT_EQ(game.shipDied, 0);
}

// Once the time is up, rocks that end their explosions retire; the last one
// clears the level from inside its placement. Covered with the level flow in
// level_flow_test.cpp.

}  // namespace
