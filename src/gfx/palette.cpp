// SPDX-License-Identifier: GPL-2.0-or-later
// The colour table, the retrace that paces the game, and the fades. A fade
// keeps no copy of the table: each step reads every entry back.
#include "gfx/gfx.h"
#include "pc/dos.h"

void setColor(std::int16_t red, std::int16_t green, std::int16_t blue, std::int16_t index) {
  // The mask is ANDed with each pixel's index on display, so anything but all ones would show
  // wrong entries.
  pc::outp(0x3C6, 0xFF);
  pc::outp(0x3C8, static_cast<std::uint8_t>(index));
  // The DAC takes the three writes in turn as red, green and blue, so the order matters and none
  // may be left out.
  pc::outp(0x3C9, static_cast<std::uint8_t>(red));
  pc::outp(0x3C9, static_cast<std::uint8_t>(green));
  pc::outp(0x3C9, static_cast<std::uint8_t>(blue));
}

void readColor(std::int16_t index) {
  pc::outp(0x3C6, 0xFF);
  pc::outp(0x3C7, static_cast<std::uint8_t>(index));
  for (std::uint8_t& c : game.dacRead) c = pc::inp(0x3C9);
}

// The first loop sits out a retrace already under way; without it, two calls in a row could return
// within the same one.
void waitRetrace() {
  while (pc::inp(0x3DA) & 8) pc::spin();
  while (!(pc::inp(0x3DA) & 8)) pc::spin();
}

void waitRetraces(int count) {
  for (int i = 0; i < count; ++i) waitRetrace();
}

void setPalette(Palette palette) {
  for (int i = 0; i < 255; ++i)
    setColor(palette.red[i], palette.green[i], palette.blue[i], static_cast<std::int16_t>(i));
}

void fadeOut() {
  for (int step = 0; step < 32; ++step) {
    for (int i = 0; i < 255; ++i) {
      readColor(static_cast<std::int16_t>(i));
      // A component of 63 is down to 5 after 29 steps and 0 on the 30th, so the 32 steps are
      // enough.
      for (std::uint8_t& c : game.dacRead) c = c > 5 ? static_cast<std::uint8_t>(c - 2) : 0;
      setColor(game.dacRead[0], game.dacRead[1], game.dacRead[2], static_cast<std::int16_t>(i));
    }
    waitRetraces(4);
  }
}

void fadeIn(Palette palette) {
  for (int step = 0; step < 32; ++step) {
    for (int i = 0; i < 255; ++i) {
      readColor(static_cast<std::int16_t>(i));
      const std::uint8_t target[3] = {palette.red[i], palette.green[i], palette.blue[i]};
      for (int k = 0; k < 3; ++k) {
        const int c = game.dacRead[k], t = target[k];
        // From 0 towards 63, a component reaches 58 after 29 steps and 63 on the 30th; one already
        // above its target drops to it at once.
        game.dacRead[k] = static_cast<std::uint8_t>(c < t - 5 ? c + 2 : t);
      }
      setColor(game.dacRead[0], game.dacRead[1], game.dacRead[2], static_cast<std::int16_t>(i));
    }
    waitRetraces(4);
  }
}
