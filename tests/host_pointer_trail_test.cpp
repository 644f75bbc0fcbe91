// SPDX-License-Identifier: GPL-2.0-or-later
// A pointer that reports places: the change between them is motion, and a
// move a mouse made is never counted twice.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "host/common/pointer_trail.h"
#include "support/case_names.h"

namespace {

// What the window hears, in order: a mouse's motion (r), the pointer moved
// (m), the pointer's place asked for when wanted (p x y), or the pointer
// left and came back (f).
struct Step {
  char what;
  int x = 0, y = 0;
};

struct TrailCase {
  const char* name;
  std::vector<Step> steps;
  host::Motion counted;  // the motion the places gave, in all
  bool waiting;          // a place is still wanted at the end
};

class PointerPlaces : public testing::TestWithParam<TrailCase> {};

TEST_P(PointerPlaces, CountsOnlyWhatNoMouseMoved) {
  const TrailCase& c = GetParam();
  host::PointerTrail trail;
  host::Motion sum;
  for (const Step& s : c.steps) {
    switch (s.what) {
      case 'r': trail.relativeMotion(); break;
      case 'm': trail.pointerMoved(); break;
      case 'f': trail.forget(); break;
      case 'p':
        if (trail.wantsPlace()) {
          const host::Motion m = trail.place({s.x, s.y});
          sum.dx += m.dx;
          sum.dy += m.dy;
        }
        break;
      default: FAIL() << "no step " << s.what;
    }
  }
  EXPECT_EQ(sum.dx, c.counted.dx);
  EXPECT_EQ(sum.dy, c.counted.dy);
  EXPECT_EQ(trail.wantsPlace(), c.waiting);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPlaces,
    testing::Values(
        // The first place only says where the pointer is.
        TrailCase{"FirstPlaceOnlyAnchors", {{'m'}, {'p', 200, 700}}, {0, 0}, false},
        TrailCase{"PlacesGiveTheirDifference",
                  {{'m'}, {'p', 200, 700}, {'m'}, {'p', 1100, 700}, {'m'}, {'p', 1000, 400}},
                  {800, -300},
                  false},
        // Several moves before the place is asked: one look covers them.
        TrailCase{"MovesBetweenLooksAddUp", {{'m'}, {'p', 10, 10}, {'m'}, {'m'}, {'m'}, {'p', 40, 5}}, {30, -5}, false},
        // A mouse's move is counted from its motion, never again from where
        // it left the pointer, and what follows starts afresh.
        TrailCase{
            "AMouseMoveIsNotCountedAgain", {{'m'}, {'p', 100, 100}, {'r'}, {'m'}, {'p', 140, 100}}, {0, 0}, false},
        TrailCase{"AfterAMousePlacesStartAfresh",
                  {{'m'}, {'p', 100, 100}, {'r'}, {'m'}, {'m'}, {'p', 300, 100}, {'m'}, {'p', 310, 90}},
                  {10, -10},
                  false},
        // A mouse pushing against the window's edge moves nothing; the
        // next move with no motion before it is a place's.
        TrailCase{"AMouseAtTheEdgeLeavesTheNextMoveToPlaces", {{'r'}, {'r'}, {'m'}, {'m'}}, {0, 0}, true},
        TrailCase{"ForgottenPlacesAnchorAgain",
                  {{'m'}, {'p', 100, 100}, {'f'}, {'m'}, {'p', 500, 500}, {'m'}, {'p', 510, 500}},
                  {10, 0},
                  false},
        TrailCase{"NothingMovedWantsNothing", {{'p', 5, 5}, {'r'}}, {0, 0}, false}),
    testsupport::byName);

}  // namespace
