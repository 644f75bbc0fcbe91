// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/pads.h"

#include <algorithm>

namespace host::window {

namespace {
// Keeps one open SDL handle for each connected pad and folds them all into a single PadState. Once
// start has succeeded, added and removed keep open_ in step with SDL's device events. A sample
// takes two calls: update refreshes SDL's values, and state reads what was last refreshed.
double axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  // SDL's axes run from -32768 to 32767, so the lowest value gives about -1.00003 and the clamp
  // brings it to -1.
  return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.0, -1.0, 1.0);
}
bool held(SDL_GameController* c, SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; }
}  // namespace

// The handles belong to the subsystem, so they are closed before it is shut down.
Pads::~Pads() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Pads::start() {
  // SDL counts subsystem starts; a second one would outlast the destructor's single quit.
  if (started_) return true;
  // SDL reads SDL_GAMECONTROLLERCONFIG (and SDL_GAMECONTROLLERCONFIG_FILE)
  // here, over its own database.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

void Pads::added(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index shifts as pads come and go, while the instance ID lasts as long as the
  // connection. Comparing IDs keeps a pad announced twice from being opened twice.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* c : open_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  }
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) open_.push_back(c);
}

// `id` is the instance ID, not the device index that added takes. An ID with no open handle is
// ignored.
void Pads::removed(SDL_JoystickID id) {
  const auto gone = std::find_if(open_.begin(), open_.end(), [id](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
  });
  if (gone == open_.end()) return;
  SDL_GameControllerClose(*gone);
  open_.erase(gone);
}

void Pads::update() const {
  if (!open_.empty()) SDL_GameControllerUpdate();
}

PadState Pads::state() const {
  PadState s;
  // With no pad open the result is a default PadState.
  for (SDL_GameController* c : open_) {
    PadState one;
    one.stickX = axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    one.stickY = axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    one.up = held(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    one.down = held(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    one.left = held(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    one.right = held(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    one.a = held(c, SDL_CONTROLLER_BUTTON_A);
    one.b = held(c, SDL_CONTROLLER_BUTTON_B);
    one.start = held(c, SDL_CONTROLLER_BUTTON_START);
    one.back = held(c, SDL_CONTROLLER_BUTTON_BACK);
    one.leftTrigger = axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    one.rightTrigger = axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    addPad(s, one);
  }
  return s;
}

}  // namespace host::window
