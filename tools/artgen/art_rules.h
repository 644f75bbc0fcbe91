// SPDX-License-Identifier: GPL-2.0-or-later
// Rules the builder holds the art to, about what the player sees on screen;
// each throws std::runtime_error saying where the art breaks it.
#pragma once
#include <string>
#include <vector>

#include "artgen/art_palette.h"
#include "artgen/canvas.h"
#include "pc/vga.h"

namespace art {

// Throws std::runtime_error(what) unless ok.
void need(bool ok, const std::string& what);

// The contrast of two colour-table entries as the screen shows them (the
// DAC's 8-bit levels), as WCAG reckons it from relative luminance: 1 to 21.
double shownContrast(const pc::DacColour& a, const pc::DacColour& b);

inline constexpr double kLeastContrast = 4.5;

// The menu labels are painted in colours 241 to 244, which the menu sets.
constexpr bool isMenuLabel(int c) { return c >= 241 && c <= 244; }

// The lit label as the menu shows it: the game writes 255 to the 6-bit DAC,
// which keeps 63.
inline constexpr pc::DacColour kLitLabel{0, 63, 63};

// Pixels touch side by side and corner to corner: both show as a meeting of
// two colours on screen.

// Every pixel of colour `label` in `title`, shown as `shown`, against every
// colour touching it that is no label, as the palette shows that: at least
// kLeastContrast to 1. `state` names the label's look in the message.
void checkLabelContrast(const std::string& name, const Canvas& title, const ArtPalette& palette, int label,
                        const pc::DacColour& shown, const std::string& state);

// Each label is ringed in the dark colour `rim`. The rim against every colour
// touching it that is neither rim nor label: at least kLeastContrast to 1, so
// a label with its rim reads as one dark word on the face.
void checkRimContrast(const std::string& name, const Canvas& title, const ArtPalette& palette, int rim);

// The label, shown as `shown`, against the face around it: every colour that
// is neither label nor rim and touches the label or a rim pixel that touches
// it. At least kLeastContrast to 1.
void checkLabelOnFace(const std::string& name, const Canvas& title, const ArtPalette& palette, int label, int rim,
                      const pc::DacColour& shown, const std::string& state);

// The "You win!!" box a won game draws over the entry screen, in the entry
// picture's own pixels: the game's box at screen (129, 93), nine letters
// long, over the picture at (80, 50).
inline constexpr PixelBox kWinBoxOnEntry{129 - 80, 93 - 50, 129 - 80 + 8 * 9 + 6, 93 - 50 + 14};

// The box meets none of the entry screen's text boxes.
void checkWinBoxClearOfText(const std::string& name, const std::vector<PixelBox>& text);
// Nor does any pixel under it show one of the text's inks, so text that no
// box names is caught too.
void checkWinBoxClearOfInk(const std::string& name, const Canvas& entry, const std::vector<std::uint8_t>& inks);

}  // namespace art
