// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/preview.h"

#include <string>

#include "artgen/mask.h"
#include "artgen/pictures/pictures.h"
#include "artgen/png_writer.h"
#include "artgen/rng.h"
#include "artgen/text.h"
#include "res/rledat_layout.h"

namespace art {

namespace {

// The game's text cell: every pixel of the 8x8 cell painted.
void drawChars(Canvas& c, const std::string& text, int x, int y, std::uint8_t fg, std::uint8_t bg) {
  const Mask m = romText(text);
  for (int my = 0; my < m.height; ++my)
    for (int mx = 0; mx < m.width; ++mx) c.set(x + mx, y + my, m.at(mx, my) ? fg : bg);
}

// The length counts characters and alone sets the width: 8 gives w = 64 and a right edge at x +
// 70. Shorter text leaves the rest of the inside as it was; longer text runs over the frame.
void drawTextBox(Canvas& c, int x, int y, const std::string& text, int length) {
  const int w = 8 * length;
  c.frame(x, y, x + w + 6, y + 14, 20);
  c.frame(x + 1, y + 1, x + w + 5, y + 13, 25);
  c.frame(x + 2, y + 2, x + w + 4, y + 12, 20);
  drawChars(c, text, x + 4, y + 4, 30, 4);
}

// Tries 60 places on a 320 by 200 screen and draws only on pixels still 0, so there may be fewer
// stars and nothing already painted is overwritten.
void sprinkleStars(Canvas& c, std::uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < 60; ++i) {
    // All three numbers are drawn before the test, so a skipped star does not shift the ones after
    // it.
    const int x = rng.below(320), y = rng.below(200), speed = rng.range(1, 3);
    if (c.get(x, y) == 0) c.set(x, y, static_cast<std::uint8_t>(speed));
  }
}

// A frame of play with its status bar, as the entry screen finds it.
Canvas playScreen(const BuiltArchive& b) {
  Canvas c(320, 200);
  sprinkleStars(c, 7);
  drawChars(c, "x2", 0, 0, 46, 4);
  drawChars(c, "     03112", 100, 5, 46, 4);
  drawChars(c, "000012500", 242, 5, 30, 4);
  c.frame(240, 3, 314, 13, 20);
  c.frame(240, 15, 314, 20, 20);
  c.fill(241, 16, 241 + 40, 19, 50);
  c.blit(b.pictures[rledat::rockEntry(0)].canvas, 40, 60);
  c.blit(b.pictures[rledat::rockEntry(2)].canvas, 250, 120);
  c.blit(b.pictures[rledat::explosionEntry(1)].canvas, 120, 40);
  c.blit(b.pictures[rledat::shotEntry(4)].canvas, 150, 110);
  c.blit(b.pictures[rledat::kShipEntry].canvas, 140, 150);
  return c;
}

}  // namespace

// A failed file does not stop the rest: ok &= still makes each call, and the result is false if
// one of them failed. The directory must exist already, since nothing here creates it.
bool writePreviews(const BuiltArchive& b, const std::string& dir) {
  auto palette = b.archive.palette;
  bool ok = true;
  for (const NamedPicture& p : b.pictures) {
    // Small pictures are enlarged more: 320 wide doubles to 640, 160 wide at 4 also gives 640, and
    // anything under 100 is drawn at 8.
    const int scale = p.canvas.width() >= 320 ? 2 : (p.canvas.width() >= 100 ? 4 : 8);
    ok &= writePng(dir + "/" + p.name + ".png", p.canvas, palette, scale);
  }

  // The title as the menu shows it, Play lit, the other labels plain.
  Canvas title(320, 200);
  sprinkleStars(title, 3);
  title.blit(b.pictures[rledat::kTitleEntry].canvas, 80, 50);
  // This second pass runs after the title is in place and fills only pixels of colour 0, so stars
  // stand in the title's background but not on its letters.
  sprinkleStars(title, 4);
  auto menu = palette;
  // Three bytes per colour, six bits each, so colour 241 starts at byte 723. All four labels get
  // the dim cyan first, then 241 is raised to full. The change is made in a copy, so later screens
  // keep the plain palette.
  for (int i = 241; i <= 244; ++i) menu[i * 3] = 0, menu[i * 3 + 1] = 12, menu[i * 3 + 2] = 12;
  menu[241 * 3 + 1] = 63, menu[241 * 3 + 2] = 63;
  ok &= writePng(dir + "/screen_title.png", title, menu, 2);

  for (int k = 0; k < kPlanetCount; ++k) {
    // A fresh copy of the backdrop for each planet, or the planets would pile up.
    Canvas s = b.pictures[rledat::kBackdropEntry].canvas;
    const Canvas& planet = b.pictures[rledat::planetEntry(k + 2)].canvas;
    s.blit(planet, 160 - planet.width() / 2, 76 - planet.height() / 2);
    drawTextBox(s, 127, 0, kPlanetNames[k], 8);
    ok &= writePng(dir + "/screen_planet_" + kPlanetNames[k] + ".png", s, palette, 2);
  }

  Canvas entry = playScreen(b);
  // Saved before the entry box is drawn, because the same canvas is then used for the next screen.
  ok &= writePng(dir + "/screen_play.png", entry, palette, 2);
  entry.blit(b.pictures[rledat::kScoreEntryEntry].canvas, 80, 50);
  // 184 and 136 are the box's corner (80, 50) plus its field at (104, 86). Two initials leave the
  // third cell as painted.
  drawChars(entry, "AB", 184, 136, 252, 3);
  ok &= writePng(dir + "/screen_entry.png", entry, palette, 2);

  Canvas list = b.pictures[rledat::kScoreListEntry].canvas;
  const auto& t = b.archive.scores;
  for (int i = 0; i < static_cast<int>(rledat::kScoreRecords); ++i) {
    const std::uint8_t* r = t.data() + rledat::kScoreRecordBytes * static_cast<std::size_t>(i);
    const long points = static_cast<long>(rledat::recordUnits(r)) * rledat::kPointsPerUnit;
    // The initials are taken by a fixed count, so no terminator is needed in the record. Rows go
    // from y 45 to 126, nine pixels apart.
    drawChars(list, std::string(reinterpret_cast<const char*>(r), rledat::kInitials), 68, 45 + 9 * i, 0, 186);
    drawChars(list, std::to_string(points), 137, 45 + 9 * i, 0, 186);
    drawChars(list, std::string(1, static_cast<char>(r[rledat::kLevelMarkOffset])), 241, 45 + 9 * i, 0, 186);
  }
  ok &= writePng(dir + "/screen_list.png", list, palette, 2);

  // Every sprite on one sheet, large.
  Canvas sheet(200, 130, 0);
  sheet.blit(b.pictures[rledat::kShipEntry].canvas, 2, 2);
  sheet.blit(b.pictures[rledat::kShieldedShipEntry].canvas, 46, 2);
  for (int k = 0; k < 5; ++k) {
    sheet.blit(b.pictures[rledat::rockEntry(k)].canvas, 2 + 30 * k, 56);
    sheet.blit(b.pictures[rledat::explosionEntry(k)].canvas, 2 + 30 * k, 82);
  }
  // Four shots to a row: k = 5 is shot entry 6, in the second column of the second row, at (118,
  // 18).
  for (int k = 0; k < 8; ++k)
    sheet.blit(b.pictures[rledat::shotEntry(k + 1)].canvas, 92 + 26 * (k % 4), 4 + 14 * (k / 4));
  ok &= writePng(dir + "/sheet_sprites.png", sheet, palette, 4);

  Canvas level(320, 200);
  drawTextBox(level, 129, 93, "Level 3", 7);
  ok &= writePng(dir + "/screen_level.png", level, palette, 2);
  return ok;
}

}  // namespace art
