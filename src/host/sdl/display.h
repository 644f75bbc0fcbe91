// SPDX-License-Identifier: GPL-2.0-or-later
// The window and what it shows: the 320x200 picture, scaled by the chosen
// mode, in a resizable window or full screen, drawn either by the graphics
// card or straight into the window's own pixels.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl/geometry.h"
#include "host/sdl/overlay.h"
#include "host/sdl/renderer_choice.h"
#include "host/sdl/scaler.h"

namespace host::window {

struct DisplaySettings {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop with room round it
  bool aspect = true;
  Scaling scaling = Scaling::even;
  Renderer renderer = Renderer::automatic;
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
  SDL_Window* window() const { return window_; }
  // gpu or software, once open.
  Renderer renderer() const { return renderer_ ? Renderer::gpu : Renderer::software; }

  // Shows a 320x200 picture of 0xRRGGBB values, which differs from the
  // last only in the pixels `changed` gives for each row. The picture is
  // not copied: it is read again to redraw, until the next one is shown.
  void show(const std::uint32_t* picture, const std::vector<RowChange>& changed);
  // Draws the last picture again (the window was uncovered or resized).
  void redraw();
  // What is drawn over the picture (no lines for nothing).
  void setOverlay(const Overlay& overlay);
  // The overlay's character under a place of the window, if any.
  std::optional<OverlayCell> overlayCellAt(int x, int y) const;
  void setFullscreen(bool on);
  bool isFullscreen() const;
  void setScaling(Scaling scaling);
  void setTitle(const std::string& title);

  // The picture's place in window coordinates, which mouse motion is in.
  Rect pictureInWindow() const;

 private:
  bool openGpu(bool mustBeHardware);
  void placeFullscreen(bool on);
  // Draws the picture; with `changed`, only those of its rows.
  void render(const std::vector<RowChange>* changed = nullptr);
  void renderSoftware(const std::vector<RowChange>* changed);
  void renderGpu();
  // The picture's place in the drawing, made ready for its size.
  Rect layout(int w, int h);
  std::vector<Rect> scaleInto(std::uint32_t* out, int pitch, const Rect& r, const std::vector<RowChange>* changed);

  DisplaySettings settings_;
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // none: the window's own surface
  SDL_Texture* texture_ = nullptr;
  // Without a window manager full screen is the window moved and sized to
  // cover the screen, and back to where it was.
  bool managed_ = true;
  bool covering_ = false;
  SDL_Rect windowed_{};
  Rect placed_{};
  bool wholeWindow_ = true;  // the bars round the picture need drawing too
  Scaler scaler_;
  const std::uint32_t* picture_ = nullptr;  // the one last shown
  std::vector<std::uint32_t> scratch_;
  Overlay overlay_;
};

}  // namespace host::window
