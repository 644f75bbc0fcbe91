// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/pads.h"

#include <algorithm>
#include <cmath>

namespace host::window {

namespace {
double axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.0, -1.0, 1.0);
}
bool held(SDL_GameController* c, SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; }
}  // namespace

Pads::~Pads() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Pads::start() {
  if (started_) return true;
  // SDL reads SDL_GAMECONTROLLERCONFIG (and SDL_GAMECONTROLLERCONFIG_FILE)
  // here, over its own database.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

void Pads::added(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* c : open_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  }
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) open_.push_back(c);
}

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
  double furthest = 0.0;
  for (SDL_GameController* c : open_) {
    ++s.pads;
    const double x = axis(c, SDL_CONTROLLER_AXIS_LEFTX), y = axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    if (std::hypot(x, y) > furthest) {
      furthest = std::hypot(x, y);
      s.stickX = x;
      s.stickY = y;
    }
    s.up = s.up || held(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.down = s.down || held(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.left = s.left || held(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.right = s.right || held(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.a = s.a || held(c, SDL_CONTROLLER_BUTTON_A);
    s.b = s.b || held(c, SDL_CONTROLLER_BUTTON_B);
    s.start = s.start || held(c, SDL_CONTROLLER_BUTTON_START);
    s.back = s.back || held(c, SDL_CONTROLLER_BUTTON_BACK);
    s.leftTrigger = std::max(s.leftTrigger, axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.rightTrigger = std::max(s.rightTrigger, axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }
  return s;
}

}  // namespace host::window
