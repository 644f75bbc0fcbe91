// SPDX-License-Identifier: CC0-1.0
// Entry 2: the information page of the title menu, shown until a click.
#include <string>
#include <vector>

#include "artgen/detmath.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/planet_surfaces.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

namespace {

enum class Style { heading, body, control, planets, gap };
// Each style reads these fields its own way: only a control row uses action, a gap uses neither
// string, and a planets row takes each character of text as a digit from 0 to 6.
struct Line {
  Style style;
  std::string text;    // for a control, the key; for planets, their numbers
  std::string action;  // for a control
};

// The window's own keys are listed with the game's, as they work there.
const std::vector<Line> kPage = {
    {Style::heading, "CONTROLS", ""},
    {Style::control, "Mouse", "move the ship"},
    {Style::control, "Left button", "fire"},
    {Style::control, "Right button", "shield (costs energy)"},
    {Style::control, "Esc", "end the game, in play"},
    {Style::control, "P or Pause", "pause / go on"},
    {Style::control, "F11", "full screen"},
    {Style::control, "F12", "screenshot"},
    {Style::gap, "", ""},
    {Style::heading, "SCORING", ""},
    {Style::body, "500 points for every rock shot.", ""},
    {Style::body, "A new life for every level cleared.", ""},
    {Style::gap, "", ""},
    {Style::heading, "LEVELS", ""},
    {Style::body, "Eight timed levels: when time is up,", ""},
    {Style::body, "shoot the last rocks to fly on to", ""},
    {Style::planets, "0123", ""},
    {Style::planets, "456", ""},
};

constexpr int kMargin = 14;
constexpr int kLineHeight = 9;
// A gap moves down by this alone, without kLineHeight on top. Starting from row 28, the entries
// above bring y to 184, one row short of the closing prompt at 185, so a further entry would run
// into it.
constexpr int kGap = 5;

}  // namespace

Canvas drawInfoPage(const ArtSet& art) {
  Canvas c(320, 200);
  SkyStyle sky;
  sky.seed = 57;
  sky.glow = 0.35;
  sky.haze = 0.1;
  paintSky(c, art, sky, nullptr);
  paintStars(c, art, 21, 160, 0);

  // A dark glass panel in a metal frame.
  const Ramp& night = art.ramp("night");
  for (int y = 4; y <= 195; ++y)
    for (int x = 4; x <= 315; ++x) c.set(x, y, night.dithered(0.10 + 0.12 * (y - 4) / 191.0, x, y));
  // The frame comes after the panel because its innermost ring, at columns 4 and 315 and rows 4
  // and 195, lies on the panel's outermost pixels.
  paintBevel(c, art, 2, 2, 317, 197, 3, true);

  const Mask logo = sheetText(art.logo, "KARVOSEL", 3);
  paintChromeText(c, art, logo, (320 - logo.width) / 2, 7, Metal::chrome);

  const std::uint8_t shadow = night[0];
  const std::uint8_t bodyColour = art.ramp("ice")[13];
  const std::uint8_t keyColour = art.colour("status");
  const std::uint8_t dotColour = art.ramp("blue")[8];
  const std::uint8_t headColour = art.colour("text");
  const Ramp& violet = art.ramp("violet");
  int y = 28;
  for (const Line& line : kPage) {
    switch (line.style) {
      // The continue belongs to the loop, not the switch, so it also skips the line step at the
      // bottom.
      case Style::gap: y += kGap; continue;
      case Style::heading: {
        paintShadowText(c, romText(line.text), kMargin, y, headColour, shadow);
        const int end = kMargin + romTextWidth(line.text) + 4;
        // The rule fades from violet 8 to violet 1 at the right margin. The divisor is the rule's
        // own length, so a longer heading gets a shorter, steeper fade.
        for (int x = end; x < 320 - kMargin; ++x) c.set(x, y + 4, violet[8 - (x - end) * 8 / (320 - kMargin - end)]);
        break;
      }
      case Style::planets: {
        int x = kMargin + 8;
        for (char k : line.text) {
          // planetSurface clamps its number but kPlanetNames is indexed directly, so the digits in
          // kPage must stay within 0 to 6.
          const int planet = k - '0';
          paintSphere(c, x + 3.5, y + 3.5, 4, kLightX, kLightY, kLightZ,
                      [&](const SpherePoint& p) { return planetSurface(planet)(art, p); });
          paintShadowText(c, romText(kPlanetNames[planet]), x + 11, y, bodyColour, shadow);
          // The step depends on the width of the name, so planets in the two rows need not line
          // up.
          x += 11 + romTextWidth(kPlanetNames[planet]) + 8;
        }
        y += 1;
        break;
      }
      case Style::body: paintShadowText(c, romText(line.text), kMargin, y, bodyColour, shadow); break;
      case Style::control: {
        paintShadowText(c, romText(line.text), kMargin + 8, y, keyColour, shadow);
        const int actionX = kMargin + 8 + 8 * 14;
        // Dots run every 4 pixels from the end of the key to just before the action column at 134.
        // A key must stay narrower than 112 pixels or it would meet its action.
        for (int x = kMargin + 8 + romTextWidth(line.text) + 4; x < actionX - 4; x += 4) c.set(x, y + 6, dotColour);
        paintShadowText(c, romText(line.action), actionX, y, bodyColour, shadow);
        break;
      }
    }
    y += kLineHeight;
  }

  const std::string click = "Click to return";
  paintShadowText(c, romText(click), (320 - romTextWidth(click)) / 2, 185, art.ramp("gold")[13], shadow);
  return c;
}

}  // namespace art
