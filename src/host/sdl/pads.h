// SPDX-License-Identifier: GPL-2.0-or-later
// The gamepads plugged in, through SDL's game controller API: each pad's
// buttons and sticks in the standard layout, whatever the pad, from SDL's
// own mapping database and the player's SDL_GAMECONTROLLERCONFIG. Pads come
// and go at any time; every one in plays, together.
#pragma once
#include <SDL.h>

#include <vector>

#include "host/common/pad_state.h"

namespace host::window {

class Pads {
 public:
  Pads() = default;
  Pads(const Pads&) = delete;
  Pads& operator=(const Pads&) = delete;
  ~Pads();

  // Starts SDL's game controllers; the pads already in announce themselves
  // as added. False (and nothing else changes) where SDL cannot.
  bool start();
  // SDL's news of a pad: opens an added one, closes a removed one.
  void added(int deviceIndex);
  void removed(SDL_JoystickID id);
  // Reads the pads without reading the display (SDL reads them only when
  // asked).
  void update() const;
  // All pads in as one: a button held on any, the stick pushed furthest.
  PadState state() const;

 private:
  bool started_ = false;
  std::vector<SDL_GameController*> open_;
};

}  // namespace host::window
