// SPDX-License-Identifier: GPL-2.0-or-later
// What the game's front end asks of the page around it (web/page.js): the
// picture, the speaker, whether the game may run, and the end of the run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/web/picture.h"

namespace host::web {

// The picture of retrace `frame`, of which the rectangles `changed` are new
// (none: it is as it was), with the mouse driver's arrow at screen pixel
// (x, y) over it if `arrow`.
void pagePresent(const Picture& picture, const std::vector<Rect>& changed, std::uint64_t frame, bool arrow, int x,
                 int y);
// The speaker at virtual time `micros`: sounding at this divisor, or silent
// for 0.
void pageSpeaker(std::uint64_t micros, std::uint16_t divisor);
// Whether the game may run: frozen while the tab is hidden or, once the
// player has started, while the page has no focus or the pointer was given
// back (the clock stands still then); running without input before the
// player's first click; playing; or to end now (the page starts another
// run: a demo chosen, the scores reset).
enum class PageState { frozen = 0, watching = 1, playing = 2, quit = 3 };
PageState pageState();
// Whether the click that started the page (or Play again) is still owed to
// the game; taking it clears it.
bool pageTakeClick();
// A 320x200 RGBA picture as PNG, through the browser's encoder. False if the
// browser refused.
bool pageEncodePng(const std::uint8_t* rgba, std::vector<std::uint8_t>& png);
// The program has ended with this status.
void pageEnded(int status);

// What the page has chosen for this run of the player's program: the
// game's mode letter, and a demo to play back or a file to record the game
// into. The page is no command line: this is all that program takes.
struct PageRun {
  std::optional<std::string> mode;
  std::optional<std::string> playbackFile;
  std::optional<std::string> recordFile;
};
PageRun pageRun();

}  // namespace host::web
