// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/display.h"

#include <algorithm>
#include <cstring>

#include "host/sdl/icon.h"
#include "pc/vga.h"

namespace host::window {

namespace {
constexpr int kIconScale = 2;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }
}  // namespace

Display::~Display() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::open(std::string& error) {
  if (window_) return true;
  if (!videoInit_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = sdlError("no display");
      return false;
    }
    videoInit_ = true;
    // With no screen to show on SDL falls back to drawing nowhere; only
    // someone who asks for that by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      error = "no display to open a window on";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoInit_ = false;
      return false;
    }
  }
  int scale = settings_.scale;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = defaultScale(usable.w, usable.h, settings_.aspect);
  }
  const Size size = windowSize(scale, settings_.aspect);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Karvosel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (!window_) {
    error = sdlError("cannot open a window");
    return false;
  }
  std::vector<std::uint32_t> icon = iconPixels(kIconScale);
  const int iconSize = kIconArtSize * kIconScale;
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), iconSize, iconSize, 32, iconSize * 4,
                                                          SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
  }
  // Nearest neighbour: game pixels stay sharp squares (or 1:1.2 oblongs).
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The game keeps the VGA's 70 Hz by the clock, not by the monitor.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pc::kScreenWidth,
                                 pc::kScreenHeight);
  }
  if (!renderer_ || !texture_) {
    error = sdlError("cannot draw in the window");
    return false;
  }
  shown_.assign(pc::kVisibleSize, 0);
  SDL_UpdateTexture(texture_, nullptr, shown_.data(), pc::kScreenWidth * 4);
  render();
  return true;
}

void Display::show(const std::uint32_t* picture) {
  if (!texture_) return;
  if (std::memcmp(picture, shown_.data(), pc::kVisibleSize * sizeof(std::uint32_t)) == 0) return;
  std::copy(picture, picture + pc::kVisibleSize, shown_.begin());
  SDL_UpdateTexture(texture_, nullptr, shown_.data(), pc::kScreenWidth * 4);
  render();
}

void Display::redraw() {
  if (texture_) render();
}

void Display::render() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  const Rect r = fitPicture(w, h, settings_.aspect);
  if (r.empty()) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void Display::toggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  render();
}

void Display::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

Rect Display::pictureInWindow() const {
  if (!window_ || !renderer_) return {};
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return {};
  // On a high-density screen the drawing has more pixels than the window
  // has units.
  const Rect r = fitPicture(pw, ph, settings_.aspect);
  return {r.x * w / pw, r.y * h / ph, r.w * w / pw, r.h * h / ph};
}

}  // namespace host::window
