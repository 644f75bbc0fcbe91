// SPDX-License-Identifier: GPL-2.0-or-later
// The art builder's rules about what the player sees, held to small
// pictures made to break them, and to the shipped art, which keeps them.
#include "artgen/art_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "artgen/art_set.h"
#include "artgen/build_archive.h"
#include "artgen/pictures/pictures.h"
#include "res/rledat_layout.h"
#include "support/case_names.h"

namespace {

using art::PixelBox;

// The message of what `rule` throws, or nothing.
template <typename Rule>
std::optional<std::string> broken(Rule rule) {
  try {
    rule();
  } catch (const std::runtime_error& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

// Known ratios of WCAG's own examples, from full intensities, which the DAC
// shows as 255.
TEST(ShownContrast, MatchesTheKnownRatios) {
  EXPECT_NEAR(art::shownContrast({0, 0, 0}, {63, 63, 63}), 21.0, 1e-9);
  EXPECT_NEAR(art::shownContrast({63, 63, 63}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(art::shownContrast({63, 0, 0}, {63, 63, 63}), 4.0, 0.005);
  EXPECT_NEAR(art::shownContrast({0, 0, 63}, {63, 63, 63}), 8.59, 0.005);
  EXPECT_DOUBLE_EQ(art::shownContrast({20, 30, 40}, {20, 30, 40}), 1.0);
}

// A label pixel of colour 241 in a ring of one colour, on a 5x3 picture.
struct LabelCase {
  const char* name;
  const char* face;     // the ring's palette colour
  pc::DacColour shown;  // the label as the menu shows it
  const char* message;  // what the rule says, or nullptr for none
};

const art::ArtPalette kLabelPalette = art::ArtPalette::parse(
    "colour pale 100 52,54,60\n"     // the light metal of the buttons
    "colour dark 101 3,3,6\n"        // near black
    "colour white 102 63,63,63\n"    // the lightest face
    "colour grey 103 30,30,36\n"     // a face too dark for the unlit label
    "colour violet 110 22,12,42\n"   // a deep rim
    "colour black 111 0,0,0\n"       // the darkest rim
    "colour greyRim 112 26,26,30\n"  // a rim too light for the lit label
    "colour label 241 0,12,12\n",    // the label's own entry
    "fixture");

art::Canvas labelInRing(int face) {
  art::Canvas c(5, 3, static_cast<std::uint8_t>(face));
  c.set(2, 1, 241);
  return c;
}

class LabelContrast : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelContrast, JudgesTheLabelAsShownAgainstWhatTouchesIt) {
  const LabelCase& c = GetParam();
  const art::Canvas title = labelInRing(kLabelPalette.colour(c.face));
  const auto message = broken([&] { art::checkLabelContrast("title", title, kLabelPalette, 241, c.shown, "shown"); });
  if (!c.message) {
    EXPECT_EQ(message, std::nullopt);
  } else {
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(c.message), std::string::npos) << *message;
  }
}

// The game's unlit label (0, 12, 12) and lit label (0, 63, 63): each reads
// on one of the two faces only.
INSTANTIATE_TEST_SUITE_P(
    Faces, LabelContrast,
    testing::Values(LabelCase{"UnlitOnPale", "pale", {0, 12, 12}, nullptr},
                    LabelCase{"UnlitOnDark", "dark", {0, 12, 12}, "title: the shown label at 2,1 has a contrast of"},
                    LabelCase{"LitOnPale", "pale", {0, 63, 63}, "to colour 100 beside it, less than 4.5"},
                    LabelCase{"LitOnDark", "dark", {0, 63, 63}, nullptr}),
    testsupport::byName);

TEST(LabelContrastEdges, OtherLabelsThePictureEdgeAndOtherColoursAreNotJudged) {
  // A label of 241 beside the other labels and the picture's edge, and a
  // dark pixel of 242's that the rule for 241 does not look at.
  art::Canvas title(3, 1, 242);
  title.set(0, 0, 241);
  title.set(1, 0, 243);
  title.set(2, 0, kLabelPalette.colour("dark"));
  EXPECT_EQ(broken([&] {
              art::checkLabelContrast("t", title, kLabelPalette, 241, {0, 12, 12}, "unlit");
            }),
            std::nullopt);
  // The dark pixel beside 243 is judged for 243.
  const auto message = broken([&] { art::checkLabelContrast("t", title, kLabelPalette, 243, {0, 12, 12}, "unlit"); });
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("the unlit label at 1,0"), std::string::npos) << *message;
}

// A label stroke of three pixels (2,2 to 4,2) on a 7x5 face, ringed by a rim
// (1,1 to 5,3) unless the case leaves it off, with maybe one rim pixel left
// as face.
struct RimCase {
  const char* name;
  const char* face;
  const char* rim;
  bool rimmed;
  bool cornerLeftOpen;  // the rim's corner at 1,1 is face
  // What each rule says, or nullptr for none: the lit label against what
  // touches it, the rim against the face, the unlit label against the face.
  const char* lit;
  const char* rimRule;
  const char* unlit;
};

art::Canvas rimmedStroke(const RimCase& c) {
  art::Canvas title(7, 5, kLabelPalette.colour(c.face));
  if (c.rimmed) title.fill(1, 1, 5, 3, kLabelPalette.colour(c.rim));
  if (c.cornerLeftOpen) title.set(1, 1, kLabelPalette.colour(c.face));
  title.fill(2, 2, 4, 2, 241);
  return title;
}

void expectSays(const std::optional<std::string>& message, const char* says, const char* rule) {
  if (!says) {
    EXPECT_EQ(message, std::nullopt) << rule;
  } else {
    ASSERT_TRUE(message.has_value()) << rule;
    EXPECT_NE(message->find(says), std::string::npos) << rule << ": " << *message;
  }
}

class LabelRim : public testing::TestWithParam<RimCase> {};

TEST_P(LabelRim, EachRuleCatchesTheLabelItIsFor) {
  const RimCase& c = GetParam();
  const art::Canvas title = rimmedStroke(c);
  const int rim = kLabelPalette.colour(c.rim);
  expectSays(broken([&] { art::checkLabelContrast("title", title, kLabelPalette, 241, art::kLitLabel, "lit"); }), c.lit,
             "lit");
  expectSays(broken([&] { art::checkRimContrast("title", title, kLabelPalette, rim); }), c.rimRule, "rim");
  expectSays(
      broken([&] { art::checkLabelOnFace("title", title, kLabelPalette, 241, rim, kLabelPalette.rgb(241), "unlit"); }),
      c.unlit, "unlit");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LabelRim,
    testing::Values(
        // As the title paints it.
        RimCase{"DeepRimOnPale", "pale", "violet", true, false, nullptr, nullptr, nullptr},
        // The lit cyan is nearly the colour of the face.
        RimCase{"NoRim", "pale", "violet", false, false, "the lit label at 2,2 has a contrast of 1.1", nullptr,
                nullptr},
        // A corner touches as a side does.
        RimCase{"RimOpenAtACorner", "pale", "violet", true, true, "the lit label at 2,2", nullptr, nullptr},
        RimCase{"LightRimOnWhite", "white", "greyRim", true, false, "to colour 112 beside it", nullptr, nullptr},
        RimCase{"DeepRimOnDark", "dark", "violet", true, false, nullptr, "the labels' rim at 1,1 has a contrast of",
                "the unlit label at 2,2"},
        // The black rim stands out from the grey face, the unlit label,
        // seen through it, does not.
        RimCase{"BlackRimOnGrey", "grey", "black", true, false, nullptr, nullptr,
                "the unlit label at 2,2 has a contrast of 3.3"},
        RimCase{"NoRimOnDark", "dark", "violet", false, false, nullptr, nullptr, "to colour 101 beside it"}),
    testsupport::byName);

// Boxes of text around the "You win!!" box (49,43 to 127,57 of the entry
// picture), by one pixel in or out.
struct WinBoxCase {
  const char* name;
  PixelBox text;
  bool covered;
};

class WinBoxOverText : public testing::TestWithParam<WinBoxCase> {};

TEST_P(WinBoxOverText, RefusesTextTheBoxMeets) {
  const WinBoxCase& c = GetParam();
  const std::vector<PixelBox> texts{{60, 9, 100, 17}, c.text};
  const auto message = broken([&] { art::checkWinBoxClearOfText("entry", texts); });
  EXPECT_EQ(message.has_value(), c.covered) << message.value_or("clear");
  if (message) {
    EXPECT_NE(message->find("lies under the \"You win!!\" box (49,43 to 127,57)"), std::string::npos) << *message;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, WinBoxOverText,
                         testing::Values(WinBoxCase{"AboveIt", {64, 33, 144, 42}, false},
                                         WinBoxCase{"OnItsTopRow", {64, 33, 144, 43}, true},
                                         WinBoxCase{"BelowIt", {64, 58, 144, 66}, false},
                                         WinBoxCase{"OnItsBottomRow", {64, 57, 144, 66}, true},
                                         WinBoxCase{"LeftOfIt", {10, 40, 48, 60}, false},
                                         WinBoxCase{"OnItsLeftColumn", {10, 40, 49, 60}, true},
                                         WinBoxCase{"RightOfIt", {128, 40, 150, 60}, false},
                                         WinBoxCase{"OnItsRightColumn", {127, 40, 150, 60}, true},
                                         WinBoxCase{"WithinIt", {80, 48, 90, 52}, true},
                                         WinBoxCase{"RoundIt", {0, 0, 159, 103}, true}),
                         testsupport::byName);

TEST(WinBoxOverInk, RefusesAnInkPixelUnderTheBoxAndNoneBesideIt) {
  const std::uint8_t ink = 125;
  for (const auto& [x, y, covered] : {std::tuple{127, 57, true}, {49, 43, true}, {128, 57, false}, {49, 42, false}}) {
    art::Canvas entry(160, 104, 170);
    entry.set(x, y, ink);
    const auto message = broken([&] { art::checkWinBoxClearOfInk("entry", entry, {30, ink}); });
    EXPECT_EQ(message.has_value(), covered) << x << "," << y << ": " << message.value_or("clear");
  }
}

// The shipped art keeps every rule: the builder draws it without a word, and
// the rules above pass on what it drew.
TEST(ShippedArt, KeepsTheRules) {
  const art::ArtSet set = art::loadArtSet(KARVOSEL_SOURCE_DIR "/art");
  std::optional<art::BuiltArchive> built;
  ASSERT_EQ(broken([&] { built = art::paintArchive(set); }), std::nullopt);
  const art::NamedPicture& title = built->pictures[rledat::kTitleEntry];
  const int rim = set.colour("menuRim");
  for (int label = 241; label <= 244; ++label) {
    EXPECT_EQ(
        broken([&] { art::checkLabelContrast(title.name, title.canvas, set.palette, label, art::kLitLabel, "lit"); }),
        std::nullopt);
    EXPECT_EQ(broken([&] {
                art::checkLabelOnFace(title.name, title.canvas, set.palette, label, rim, set.palette.rgb(label),
                                      "unlit");
              }),
              std::nullopt);
  }
  EXPECT_EQ(broken([&] { art::checkRimContrast(title.name, title.canvas, set.palette, rim); }), std::nullopt);
  const art::NamedPicture& entry = built->pictures[rledat::kScoreEntryEntry];
  EXPECT_EQ(broken([&] { art::checkWinBoxClearOfText(entry.name, art::scoreEntryTextBoxes()); }), std::nullopt);
  EXPECT_EQ(broken([&] { art::checkWinBoxClearOfInk(entry.name, entry.canvas, art::scoreEntryTextInks(set)); }),
            std::nullopt);
}

// The builder refuses art that breaks the rules: a rim retinted as light as
// the buttons' face leaves the lit label unreadable.
TEST(ShippedArt, ALightRimStopsTheBuild) {
  art::ArtSet set = art::loadArtSet(KARVOSEL_SOURCE_DIR "/art");
  const std::string rgb = "52,54,60";
  std::string text = art::readTextFile(set.dir + "/palette.txt");
  const std::size_t rim = text.find("colour menuRim");
  ASSERT_NE(rim, std::string::npos);
  const std::size_t end = text.find('\n', rim);
  const std::size_t stop = text.rfind(' ', end);
  text.replace(stop + 1, end - stop - 1, rgb);
  set.palette = art::ArtPalette::parse(text, "retinted");
  ASSERT_EQ(set.palette.rgb(set.colour("menuRim")), (pc::DacColour{52, 54, 60}));
  const auto message = broken([&] { art::paintArchive(set); });
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("01_title: the lit label at"), std::string::npos) << *message;
}

// The entry screen's text boxes hold its text: every pixel of its inks lies
// in one, so a box rule passed is text clear of the "You win!!" box.
TEST(ShippedArt, EntryTextBoxesHoldAllItsText) {
  const art::ArtSet set = art::loadArtSet(KARVOSEL_SOURCE_DIR "/art");
  const art::Canvas entry = art::drawScoreEntry(set);
  const std::vector<PixelBox> boxes = art::scoreEntryTextBoxes();
  const std::vector<std::uint8_t> inks = art::scoreEntryTextInks(set);
  // The cup (26x30 at 22,52) shares the gold inks; it is no text.
  const PixelBox cup{22, 52, 47, 81};
  int inked = 0;
  for (int y = 0; y < entry.height(); ++y)
    for (int x = 0; x < entry.width(); ++x) {
      const PixelBox here{x, y, x, y};
      if (cup.meets(here) || std::find(inks.begin(), inks.end(), entry.get(x, y)) == inks.end()) continue;
      ++inked;
      bool held = false;
      for (const PixelBox& b : boxes) held = held || b.meets(here);
      EXPECT_TRUE(held) << "text at " << x << "," << y << " lies in no text box";
    }
  EXPECT_GT(inked, 200);
}

}  // namespace
