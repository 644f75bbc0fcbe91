// SPDX-License-Identifier: GPL-2.0-or-later
// What the front ends make again of the picture at a retrace: only what
// the display memory, the colour table, the pixel mask or the cursor
// changed, and after any run of changes the picture that converting it all
// gives; the changed runs of a row, and the rectangles they gather into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/common/picture_cache.h"
#include "host/common/rect_merge.h"
#include "host/common/rgba_picture.h"
#include "host/common/row_change.h"
#include "pc/vga.h"
#include "support/case_names.h"

namespace {

using host::MadeRow;
using host::mergeRects;
using host::Rect;
using host::RowChange;

TEST(RowChange, ARowsChangesAreAFewRunsApart) {
  RowChange c;
  c.add({50, 51});
  c.add({10, 12});
  c.add({55, 56});  // within 8 of the first: one run
  ASSERT_EQ(c.count, 2);
  EXPECT_EQ(c.runs[0].first, 10);
  EXPECT_EQ(c.runs[1].first, 50);
  EXPECT_EQ(c.runs[1].end, 56);
  c.add({100, 101});
  c.add({200, 201});
  c.add({300, 301});  // a fifth: the closest two join (10-12 and 50-56)
  ASSERT_EQ(c.count, 4);
  EXPECT_EQ(c.runs[0].first, 10);
  EXPECT_EQ(c.runs[0].end, 56);
  EXPECT_EQ(c.runs[3].first, 300);
  c.add({});
  EXPECT_EQ(c.count, 4);
  EXPECT_EQ(RowChange::whole(320).runs[0].end, 320);
}

MadeRow madeRow(int y, std::initializer_list<host::Span> runs) {
  MadeRow r{y, {}};
  for (const auto& s : runs) r.runs.add(s);
  return r;
}

std::string shown(const std::vector<Rect>& rects) {
  std::string s;
  for (const Rect& r : rects)
    s += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) + ";";
  return s;
}

TEST(RectMerge, RunsGrowDownOnlyThroughRowsThatFollowEachOther) {
  // Rows 3 to 5: one run that stays (from 10 to 20) beside one that moves;
  // row 6 is left alone, so row 7's same run starts afresh.
  const std::vector<MadeRow> rows = {madeRow(3, {{10, 20}, {100, 110}}), madeRow(4, {{10, 20}, {101, 110}}),
                                     madeRow(5, {{10, 20}}), madeRow(7, {{10, 20}})};
  EXPECT_EQ(shown(mergeRects(rows)), "10,3 10x3;100,3 10x1;101,4 9x1;10,7 10x1;");
  EXPECT_TRUE(mergeRects({}).empty());
}

TEST(RectMerge, TooManyBecomeOneBoxRoundThemAll) {
  // Runs that move every row: a rectangle each.
  std::vector<MadeRow> rows;
  const int n = static_cast<int>(host::kMostRects) + 1;
  rows.reserve(n);
  for (int y = 0; y < n; ++y) rows.push_back(madeRow(y + 2, {{5 + y % 2, 9 + y % 3}}));
  ASSERT_EQ(mergeRects({rows.begin(), rows.end() - 1}).size(), host::kMostRects);
  EXPECT_EQ(shown(mergeRects(rows)), "5,2 6x" + std::to_string(n) + ";");
}

TEST(PictureCache, ConvertsOnlyTheRowsThatChanged) {
  pc::Vga vga;
  vga.setMode(0x13);
  host::PictureCache cache;
  auto changedRows = [&] {
    std::vector<int> rows;
    for (int y = 0; y < 200; ++y)
      if (!cache.changes()[static_cast<std::size_t>(y)].empty()) rows.push_back(y);
    return rows;
  };
  auto span = [&](int y) { return cache.changes()[static_cast<std::size_t>(y)].runs[0]; };
  auto runs = [&](int y) { return cache.changes()[static_cast<std::size_t>(y)].count; };
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(cache.pixelsConverted(), 64000u);
  EXPECT_FALSE(cache.update(vga, std::nullopt));
  EXPECT_EQ(cache.pixelsConverted(), 64000u);
  // A byte past the visible 64000 shows nothing.
  vga.memory()[64100] = 9;
  EXPECT_FALSE(cache.update(vga, std::nullopt));
  vga.memory()[63999] = 9;
  vga.memory()[320 * 7 + 5] = 9;
  vga.memory()[320 * 7 + 50] = 9;
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows(), (std::vector<int>{7, 199}));
  // Two bytes far apart in one row are two runs, and only they are made.
  EXPECT_EQ(runs(7), 2);
  EXPECT_EQ(span(7).first, 5);
  EXPECT_EQ(span(7).end, 6);
  EXPECT_EQ(span(199).first, 319);
  EXPECT_EQ(cache.pixelsConverted(), 64000u + 3);
  const std::uint32_t rgb9 = pc::dacRgb(vga.colour(9));
  EXPECT_EQ(cache.rgb()[63999], rgb9);
  EXPECT_EQ(cache.rgb()[320 * 7 + 5], rgb9);
  // A colour no pixel shows changes nothing; a colour some show changes
  // those pixels alone.
  vga.write(0x3C8, 200);
  for (int k = 0; k < 3; ++k) vga.write(0x3C9, 63);
  EXPECT_FALSE(cache.update(vga, std::nullopt));
  vga.write(0x3C8, 9);
  for (int k = 0; k < 3; ++k) vga.write(0x3C9, 0);
  vga.memory()[320 * 9 + 100] = 200;
  const std::uint64_t recolouredFrom = cache.pixelsConverted();
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows(), (std::vector<int>{7, 9, 199}));
  EXPECT_EQ(runs(7), 2);
  EXPECT_EQ(cache.pixelsConverted(), recolouredFrom + 4);
  EXPECT_EQ(cache.rgb()[63999], 0u);
  EXPECT_EQ(cache.rgb()[320 * 7 + 50], 0u);
  EXPECT_EQ(cache.rgb()[320 * 9 + 100], 0xFFFFFFu);
  // A pixel that came with a byte written this frame changes with its
  // colour the next time too.
  vga.write(0x3C8, 200);
  for (int k = 0; k < 3; ++k) vga.write(0x3C9, 0);
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows(), (std::vector<int>{9}));
  EXPECT_EQ(cache.rgb()[320 * 9 + 100], 0u);
  vga.write(0x3C6, 0x0F);
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows().size(), 200u);
  // The cursor: its rows, then the rows it left and the rows it came to.
  const std::uint64_t before = cache.pixelsConverted();
  EXPECT_TRUE(cache.update(vga, host::CursorSpot{10, 10}));
  EXPECT_EQ(changedRows().front(), 10);
  EXPECT_EQ(changedRows().back(), 22);
  EXPECT_EQ(span(10).first, 10);
  EXPECT_EQ(span(10).end, 18);
  EXPECT_NE(cache.rgb()[10 * 320 + 10], 0u);
  EXPECT_FALSE(cache.update(vga, host::CursorSpot{10, 10}));
  EXPECT_TRUE(cache.update(vga, host::CursorSpot{10, 30}));
  EXPECT_EQ(changedRows().size(), 26u);
  EXPECT_EQ(cache.rgb()[10 * 320 + 10], 0u);
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows().size(), 13u);
  EXPECT_EQ(cache.pixelsConverted(), before + 8 * (13 + 26 + 13));
}

// A run of random changes of one kind, frame after frame: after every
// frame the cached picture, and the page's RGBA one, are what converting it
// all afresh gives, and every pixel that changed lies in a rectangle the
// RGBA picture names.
struct ChangeRun {
  const char* name;
  unsigned seed;
  int bytes;        // scattered bytes a frame (at most)
  int longRuns;     // one write in this many is a run of up to 40 bytes
  int colourEvery;  // a colour of the table changed every n frames (0: never)
  bool mask;        // the pixel mask changed halfway
  bool cursor;      // the cursor shown, moved, hidden now and then
};

class PictureCacheRuns : public testing::TestWithParam<ChangeRun> {};

std::vector<std::uint8_t> rgbaOf(const pc::Vga& vga, std::optional<host::CursorSpot> cursor) {
  host::PictureCache fresh;
  EXPECT_TRUE(fresh.update(vga, cursor));
  std::vector<std::uint8_t> out(host::RgbaPicture::kBytes);
  for (std::size_t i = 0; i < pc::kVisibleSize; ++i) {
    const std::uint32_t p = fresh.rgb()[i];
    out[4 * i] = static_cast<std::uint8_t>(p >> 16);
    out[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    out[4 * i + 2] = static_cast<std::uint8_t>(p);
    out[4 * i + 3] = 255;
  }
  return out;
}

bool inside(const std::vector<Rect>& rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(),
                     [&](const Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; });
}

TEST_P(PictureCacheRuns, AnyRunOfChangesEndsInThePictureAFreshConversionGives) {
  const ChangeRun& run = GetParam();
  pc::Vga vga;
  vga.setMode(0x13);
  host::PictureCache cache;
  host::RgbaPicture rgba;
  ASSERT_TRUE(cache.update(vga, std::nullopt));
  ASSERT_EQ(rgba.update(vga, std::nullopt).size(), 1u);
  std::mt19937 random(run.seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::optional<host::CursorSpot> cursor;
  std::vector<std::uint8_t> was(rgba.rgba(), rgba.rgba() + host::RgbaPicture::kBytes);
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = pick(run.bytes + 1); k > 0; --k) {
      // Inside a word, across words, at both ends of a row.
      const int y = pick(200), x = pick(320), n = 1 + pick(run.longRuns && k % run.longRuns == 0 ? 40 : 3);
      for (int i = x; i < std::min(x + n, 320); ++i) vga.memory()[y * 320 + i] = static_cast<std::uint8_t>(pick(256));
    }
    if (run.colourEvery && frame % run.colourEvery == 0) {
      vga.write(0x3C8, static_cast<std::uint8_t>(pick(256)));
      for (int c = 0; c < 3; ++c) vga.write(0x3C9, static_cast<std::uint8_t>(pick(64)));
    }
    if (run.mask && frame == 150) vga.write(0x3C6, 0x7F);
    if (run.cursor && frame % 5 == 0)
      cursor = pick(4) == 0 ? std::nullopt : std::optional<host::CursorSpot>({pick(330) - 5, pick(210) - 5});
    cache.update(vga, cursor);
    const std::vector<Rect> changed = rgba.update(vga, cursor);
    host::PictureCache fresh;
    ASSERT_TRUE(fresh.update(vga, cursor));
    ASSERT_TRUE(std::equal(cache.rgb(), cache.rgb() + 64000, fresh.rgb())) << run.name << " frame " << frame;
    const std::vector<std::uint8_t> want = rgbaOf(vga, cursor);
    ASSERT_TRUE(std::equal(want.begin(), want.end(), rgba.rgba())) << run.name << " frame " << frame;
    for (std::size_t i = 0; i < pc::kVisibleSize; ++i) {
      if (std::equal(was.begin() + 4 * i, was.begin() + 4 * i + 4, want.begin() + 4 * i)) continue;
      const int x = static_cast<int>(i % 320), y = static_cast<int>(i / 320);
      ASSERT_TRUE(inside(changed, x, y)) << run.name << " frame " << frame << ": " << x << "," << y;
    }
    was = want;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureCacheRuns,
                         testing::Values(ChangeRun{"Stars", 14, 40, 0, 0, false, false},
                                         ChangeRun{"StarsAndRuns", 3, 40, 5, 0, false, false},
                                         ChangeRun{"ColoursAndMask", 14, 40, 5, 7, true, false},
                                         ChangeRun{"ColoursAlone", 21, 0, 0, 1, false, false},
                                         ChangeRun{"Cursor", 8, 10, 5, 0, false, true},
                                         ChangeRun{"Everything", 99, 200, 3, 2, true, true}),
                         testsupport::byName);

}  // namespace
