// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/page_pads.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

// web/pad.js keeps the speed and the picker; web/page.js starts and pauses.
EM_JS(double, karvosel_pad_speed, (), { return window.karvoselPad ? window.karvoselPad.speed() : 1; });
// The label arrives as an address in the program's memory, so UTF8ToString makes a JavaScript
// string of it first. On a page without karvoselPad the call does nothing.
EM_JS(void, karvosel_pad_picker, (const char* label), {
  if (window.karvoselPad) window.karvoselPad.picker(UTF8ToString(label));
});
EM_JS(void, karvosel_pad_start, (), { Module.page.padStart(); });
EM_JS(void, karvosel_pad_pause, (), { Module.page.padPause(); });
EM_JS(int, karvosel_pads_seen, (), { return window.karvoselPad && window.karvoselPad.seen() ? 1 : 0; });

namespace host::web {

namespace {
// The standard mapping's buttons and axes.
enum Button {
  kA = 0,
  kB = 1,
  kLeftTrigger = 6,
  kRightTrigger = 7,
  kBack = 8,
  kStart = 9,
  kUp = 12,
  kDown = 13,
  kLeft = 14,
  kRight = 15,
  // A count, one past kRight. readPagePads skips a pad with fewer buttons, so held never asks for
  // an index the pad lacks.
  kButtons = 16
};

bool held(const EmscriptenGamepadEvent& g, int b) { return g.digitalButton[b] != 0; }
}  // namespace

// Folds each usable pad into one state through addPad. With no pad seen, a failed sample or no
// usable pad, the state stays as PadState starts out.
PadState readPagePads() {
  PadState s;
  // No pad yet: the browser's pads are not asked for at every frame.
  if (karvosel_pads_seen() == 0 || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return s;
  // The count and the statuses below come from the snapshot the sample call took, so sampling has
  // to come first.
  const int n = emscripten_get_num_gamepads();
  for (int i = 0; i < n; ++i) {
    EmscriptenGamepadEvent g;
    if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
    // Another layout's buttons mean nothing known.
    if (std::strcmp(g.mapping, "standard") != 0 || g.numButtons < kButtons || g.numAxes < 2) continue;
    PadState one;
    one.stickX = std::clamp(g.axis[0], -1.0, 1.0);
    one.stickY = std::clamp(g.axis[1], -1.0, 1.0);
    one.up = held(g, kUp);
    one.down = held(g, kDown);
    one.left = held(g, kLeft);
    one.right = held(g, kRight);
    one.a = held(g, kA);
    one.b = held(g, kB);
    one.start = held(g, kStart);
    one.back = held(g, kBack);
    // The triggers keep their analog value where the other buttons become plain booleans, so a
    // half-pulled trigger stays distinct from a full pull.
    one.leftTrigger = g.analogButton[kLeftTrigger];
    one.rightTrigger = g.analogButton[kRightTrigger];
    addPad(s, one);
  }
  return s;
}

double pagePadSpeed() {
  // The number comes from the page's script: NaN, an infinity, zero or a negative speed becomes
  // 1.0, while 0.5 passes unchanged.
  const double speed = karvosel_pad_speed();
  return std::isfinite(speed) && speed > 0 ? speed : 1.0;
}
void pageShowPicker(const std::string& label) { karvosel_pad_picker(label.c_str()); }
void pagePadStart() { karvosel_pad_start(); }
void pagePadPause() { karvosel_pad_pause(); }

}  // namespace host::web
