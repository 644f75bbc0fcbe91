// SPDX-License-Identifier: GPL-2.0-or-later
// Where the 320x200 picture goes on the screen. A VGA monitor showed mode
// 13h with the 4:3 proportion of its tube, so each game pixel is 1 wide and
// 1.2 high unless square pixels are asked for.
#pragma once
#include <optional>
#include <string_view>

#include "host/common/rect_merge.h"

namespace host::window {

struct Size {
  int w = 0;
  int h = 0;
};

// How the picture fills a window that is not a whole multiple of it:
// even - the largest rectangle of its proportion, every game pixel the same
//        size (whole multiples, then a smooth step down to that size);
// integer - the largest whole multiple, black bars round it;
// fit - the whole window, proportion or not.
enum class Scaling { even, integer, fit };
std::optional<Scaling> scalingNamed(std::string_view name);

// The picture's size at scale 1: 320x240 with the monitor's proportion,
// else 320x200.
Size unitSize(bool aspect);

// The picture in a drawable area of w x h pixels: the largest whole multiple
// of the unit size that fits, centred with black bars; an area smaller than
// one unit gets the largest fit of the right proportion. Nothing for an area
// of no size.
Rect fitPicture(int w, int h, bool aspect);

// The picture's place in a drawable area of w x h pixels for a scaling
// mode; nothing for an area of no size.
Rect pictureRect(int w, int h, bool aspect, Scaling scaling);

// The window size for a scale, and the largest scale that leaves a margin
// around it on a desktop of the given usable size (at least 1).
Size windowSize(int scale, bool aspect);
int defaultScale(int desktopW, int desktopH, bool aspect);
// The largest scale whose window fits a desktop of that usable size (at
// least 1): what a larger asked-for scale is cut down to.
int largestScale(int desktopW, int desktopH, bool aspect);

}  // namespace host::window
