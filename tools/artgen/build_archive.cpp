// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/build_archive.h"

#include <stdexcept>

#include "artgen/pictures/pictures.h"
#include "datlib/shipped_scores.h"
#include "res/rledat_layout.h"
#include "shell/image_size.h"

namespace art {

namespace {

void need(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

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
    Canvas planet = drawPlanet(art, k, backdrop);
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
    pics.push_back({std::to_string(rledat::rockEntry(k)) + "_rock" + std::to_string(k), art.sprite("rock_" + std::to_string(k))});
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
  for (int i = rledat::kFirstRockEntry; i < rledat::kScoreListEntry; ++i) checkSize(pics[i], 27, 23);
  for (std::size_t i = 0; i < pics.size(); ++i) {
    const Canvas& c = pics[i].canvas;
    if (const auto problem = imageSizeProblem(c.width(), c.height())) need(false, pics[i].name + " " + *problem);
    if (i == rledat::kScoreEntryEntry)
      checkNoStarColours(pics[i], 104, 86, 127, 93);
    else
      checkNoStarColours(pics[i], 0, 0, -1, -1);
  }

  dat::Archive& a = out.archive;
  a.palette = art.palette.triples();
  for (const NamedPicture& p : pics) a.entries.push_back(p.canvas.toPicture());
  a.scores = dat::shippedScores();
  return out;
}

}  // namespace art
