// SPDX-License-Identifier: GPL-2.0-or-later
// The window and what it shows: the 320x200 picture, scaled sharply and
// letterboxed, in a resizable window or full screen.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/geometry.h"

namespace host::window {

struct DisplaySettings {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool aspect = true;
};

class Display {
 public:
  explicit Display(DisplaySettings settings) : settings_(settings) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  // Opens the window; false, with the reason, when there is no display.
  bool open(std::string& error);
  bool isOpen() const { return window_ != nullptr; }
  std::uint32_t windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

  // Shows a 320x200 picture of 0xRRGGBB values; one that is the same as the
  // last is not sent again.
  void show(const std::uint32_t* picture);
  // Draws the last picture again (the window was uncovered or resized).
  void redraw();
  void toggleFullscreen();
  bool isFullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  void setTitle(const std::string& title);

  // The picture's place in window coordinates, which mouse motion is in.
  Rect pictureInWindow() const;

 private:
  void render();

  DisplaySettings settings_;
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> shown_;
};

}  // namespace host::window
