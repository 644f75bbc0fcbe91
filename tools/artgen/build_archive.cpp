// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/build_archive.h"

#include <cmath>

#include "artgen/art_rules.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "base/image_size.h"
#include "datlib/shipped_scores.h"
#include "res/rledat_layout.h"

namespace art {

namespace {

// The colours the game paints with by number must sit where it expects them.
void checkGameColours(const ArtPalette& p) {
  auto at = [&](const std::string& name, int first, int count) {
    const Ramp& r = p.ramp(name);
    need(r.first == first && r.count == count,
         "palette: '" + name + "' must be entries " + std::to_string(first) + ".." + std::to_string(first + count - 1));
  };
  at("black", 0, 1);
  at("stars", 1, 3);
  at("ui", 4, 17);
  at("text", 30, 1);
  at("status", 46, 1);
  at("energy", 50, 1);
  at("panel", 186, 1);
  at("menuPlay", 241, 1);
  at("menuScores", 242, 1);
  at("menuQuit", 243, 1);
  at("menuInfo", 244, 1);
  at("initials", 252, 1);
  need(p.rgb(0) == std::array<std::uint8_t, 3>{0, 0, 0}, "palette: entry 0 must be black");
}

void checkSize(const NamedPicture& p, int w, int h) {
  need(p.canvas.width() == w && p.canvas.height() == h,
       p.name + " must be " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
           std::to_string(p.canvas.width()) + "x" + std::to_string(p.canvas.height()));
}

// Stars erase colours 1 to 3 wherever they pass, so no picture uses them;
// the initials field of the entry screen is the one place painted in 3.
void checkNoStarColours(const NamedPicture& p, int fieldX0, int fieldY0, int fieldX1, int fieldY1) {
  for (int y = 0; y < p.canvas.height(); ++y)
    for (int x = 0; x < p.canvas.width(); ++x) {
      const int c = p.canvas.get(x, y);
      const bool inField = x >= fieldX0 && x <= fieldX1 && y >= fieldY0 && y <= fieldY1;
      need(c == 0 || c > 3 || (inField && c == 3),
           p.name + " uses star colour " + std::to_string(c) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
}

// What the game draws where, for the rules below.
constexpr int kRockW = 27, kRockH = 23;  // a rock's box, erased when its explosion ends
constexpr int kShipBlastStep = 22;       // the ship's two explosions, this many rows apart

// The two explosions drawn over a lost ship must hide all of it, and the
// last frame must leave nothing outside a rock's box, which is all the
// game erases when a rock's explosion ends.
void checkExplosions(const std::vector<NamedPicture>& pics) {
  for (std::size_t i = rledat::explosionEntry(0); i <= static_cast<std::size_t>(rledat::explosionEntry(4)); ++i) {
    const Canvas& e = pics[i].canvas;
    for (std::size_t s : {rledat::kShipEntry, rledat::kShieldedShipEntry}) {
      const Canvas& ship = pics[s].canvas;
      need(e.width() >= ship.width() && kShipBlastStep + e.height() >= ship.height(),
           pics[i].name + " (" + std::to_string(e.width()) + "x" + std::to_string(e.height()) +
               ", twice, 22 rows apart) does not cover " + pics[s].name + " (" + std::to_string(ship.width()) + "x" +
               std::to_string(ship.height()) + ")");
    }
  }
  const NamedPicture& last = pics[static_cast<std::size_t>(rledat::explosionEntry(4))];
  for (int y = 0; y < last.canvas.height(); ++y)
    for (int x = 0; x < last.canvas.width(); ++x)
      need(last.canvas.get(x, y) == 0 || (x < kRockW && y < kRockH),
           last.name + " paints " + std::to_string(x) + "," + std::to_string(y) + ", outside the rock's 27x23 box");
}

// A game pixel is 1.2 times as high as wide on screen: a planet's disc is
// round there when its picture is 1.2 times as wide as high.
void checkRound(const std::string& name, const DiscBox& disc) {
  const double ratio = static_cast<double>(disc.width()) / disc.height();
  need(disc.x1 >= disc.x0 && std::abs(ratio - kPixelAspect) <= 0.03,
       name + ": its disc is " + std::to_string(disc.width()) + "x" + std::to_string(disc.height()) +
           ", not 1.2 times as wide as high, so not round on screen");
}

// The menu labels read lit and unlit: lit against their dark rim, the rim
// against the face, and unlit (as the palette holds them) against the face
// beyond the rim.
void checkTitleLabels(const NamedPicture& title, const ArtSet& art) {
  const int rim = art.colour("menuRim");
  for (int label = 241; label <= 244; ++label) {
    checkLabelContrast(title.name, title.canvas, art.palette, label, kLitLabel, "lit");
    checkLabelOnFace(title.name, title.canvas, art.palette, label, rim, art.palette.rgb(label), "unlit");
  }
  checkRimContrast(title.name, title.canvas, art.palette, rim);
}

}  // namespace

BuiltArchive paintArchive(const ArtSet& art) {
  checkGameColours(art.palette);
  BuiltArchive out;
  auto& pics = out.pictures;
  pics.push_back({"00_intro", drawIntro(art)});
  pics.push_back({"01_title", drawTitle(art)});
  pics.push_back({"02_info", drawInfoPage(art)});
  pics.push_back({"03_backdrop", drawBackdrop(art)});
  const Canvas backdrop = pics.back().canvas;
  for (int k = 0; k < kPlanetCount; ++k) {
    DiscBox disc;
    Canvas planet = drawPlanet(art, k, backdrop, &disc);
    checkRound(kPlanetNames[k], disc);
    const int entry = rledat::planetEntry(k + 2);
    pics.push_back({std::string(entry < 10 ? "0" : "") + std::to_string(entry) + "_" + kPlanetNames[k], planet});
  }
  pics.push_back({"11_keepsake", drawKeepsake(art)});
  for (int level = 1; level <= 8; ++level)
    pics.push_back({std::to_string(rledat::shotEntry(level)) + "_shot" + std::to_string(level),
                    art.sprite("shot_" + std::to_string(level))});
  pics.push_back({"20_ship", art.sprite("ship")});
  pics.push_back({"21_ship_shielded", art.sprite("ship_shielded")});
  for (int k = 0; k < 5; ++k)
    pics.push_back(
        {std::to_string(rledat::rockEntry(k)) + "_rock" + std::to_string(k), art.sprite("rock_" + std::to_string(k))});
  for (int k = 0; k < 5; ++k)
    pics.push_back({std::to_string(rledat::explosionEntry(k)) + "_explosion" + std::to_string(k),
                    art.sprite("explosion_" + std::to_string(k))});
  pics.push_back({"32_score_list", drawScoreList(art)});
  pics.push_back({"33_score_entry", drawScoreEntry(art)});

  for (int i : {rledat::kIntroEntry, rledat::kInfoPageEntry, rledat::kBackdropEntry, rledat::kScoreListEntry})
    checkSize(pics[i], 320, 200);
  for (int level = 1; level <= 8; ++level) checkSize(pics[rledat::shotEntry(level)], 22, 10);
  const Canvas& ship = pics[rledat::kShipEntry].canvas;
  checkSize(pics[rledat::kShieldedShipEntry], ship.width(), ship.height());
  for (int k = 0; k < 5; ++k) checkSize(pics[static_cast<std::size_t>(rledat::rockEntry(k))], kRockW, kRockH);
  checkExplosions(pics);
  const NamedPicture& title = pics[rledat::kTitleEntry];
  checkTitleLabels(title, art);
  const NamedPicture& entry = pics[rledat::kScoreEntryEntry];
  checkWinBoxClearOfText(entry.name, scoreEntryTextBoxes());
  checkWinBoxClearOfInk(entry.name, entry.canvas, scoreEntryTextInks(art));
  for (std::size_t i = 0; i < pics.size(); ++i) {
    const Canvas& c = pics[i].canvas;
    if (const auto problem = imageSizeProblem(c.width(), c.height())) need(false, pics[i].name + " " + *problem);
    if (i == rledat::kScoreEntryEntry) checkNoStarColours(pics[i], 104, 86, 127, 93);
    else checkNoStarColours(pics[i], 0, 0, -1, -1);
  }

  dat::Archive& a = out.archive;
  a.palette = art.palette.triples();
  for (const NamedPicture& p : pics) a.entries.push_back(p.canvas.toPicture());
  a.scores = dat::shippedScores();
  return out;
}

}  // namespace art
