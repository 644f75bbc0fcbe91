// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/display.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "host/sdl/desktop.h"
#include "host/sdl/icon.h"
#include "pc/vga.h"

namespace host::window {

namespace {
constexpr int kIconScale = 2;
constexpr unsigned kGlRenderer = 0x1F01;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// A pixel format whose 32-bit values are our 0xRRGGBB.
bool isXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
}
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
      // SDL keeps no word of why X or Wayland would not open; what the
      // environment asked for is the best clue.
      const char* x = SDL_getenv("DISPLAY");
      const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
      std::string named;
      if (x && *x) named += std::string(", DISPLAY=") + x;
      if (wayland && *wayland) named += std::string(", WAYLAND_DISPLAY=") + wayland;
      error = "no display to open a window on: " + (named.empty()
                                                        ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set")
                                                        : named.substr(2) + " does not answer");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoInit_ = false;
      return false;
    }
  }
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = settings_.scale;
  if (scale <= 0) {
    scale = defaultScale(usable.w, usable.h, settings_.aspect);
  } else if (const int most = largestScale(usable.w, usable.h, settings_.aspect); scale > most) {
    std::fprintf(stderr, "karvosel: --scale %d would not fit the desktop (%dx%d); using %d\n", scale, usable.w,
                 usable.h, most);
    scale = most;
  }
  const Size size = windowSize(scale, settings_.aspect);
  // Hidden until it has its place: full screen is asked for in a way that
  // depends on whether a window manager runs.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Karvosel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (!window_) {
    error = sdlError("cannot open a window");
    return false;
  }
  managed_ = hasWindowManager(window_);
  if (settings_.fullscreen) placeFullscreen(true);
  SDL_ShowWindow(window_);
  std::vector<std::uint32_t> icon = iconPixels(kIconScale);
  const int iconSize = kIconArtSize * kIconScale;
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), iconSize, iconSize, 32, iconSize * 4,
                                                          SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
  }
  const Renderer way = decideRenderer(settings_.renderer, probeGraphics("/sys/class/drm"));
  if (way == Renderer::gpu && !openGpu(settings_.renderer == Renderer::automatic) &&
      settings_.renderer == Renderer::gpu) {
    std::fprintf(stderr, "karvosel: no graphics card renderer (%s); drawing in software\n", SDL_GetError());
  }
  if (!renderer_) {
    // The window's own pixels, put on the screen by the X server (no
    // OpenGL, no rasteriser threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window_)) {
      error = sdlError("cannot draw in the window");
      return false;
    }
  }
  // Nothing is drawn yet: the game's first picture follows within a
  // retrace and fills the whole window, borders and all, and a window
  // shown before it is drawn black on its first exposure.
  wholeWindow_ = true;
  return true;
}

bool Display::openGpu(bool mustBeHardware) {
  // The game keeps the VGA's 70 Hz by the clock, not by the monitor.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  const bool gl = info.name && std::strncmp(info.name, "opengl", 6) == 0;
  if (mustBeHardware && gl) {
    // A card in the machine does not mean the display uses it (a virtual
    // X server still draws with a software rasteriser).
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name || isSoftwareGl(reinterpret_cast<const char*>(name))) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      return false;
    }
  }
  return true;
}

void Display::show(const std::uint32_t* picture, const std::vector<RowChange>& changed) {
  if (!window_) return;
  // A different picture than the last is made whole.
  const bool same = picture == picture_;
  picture_ = picture;
  render(same ? &changed : nullptr);
}

void Display::redraw() {
  wholeWindow_ = true;
  if (window_) render();
}

void Display::setOverlay(const Overlay& overlay) {
  if (overlay == overlay_) return;
  overlay_ = overlay;
  if (window_) render();
}

std::optional<OverlayCell> Display::overlayCellAt(int x, int y) const {
  const Rect in = pictureInWindow();
  if (in.empty() || placed_.empty()) return std::nullopt;
  // From the window's units to the drawing's pixels.
  return window::overlayCellAt(placed_.w, placed_.h, overlay_, (x - in.x) * placed_.w / in.w,
                               (y - in.y) * placed_.h / in.h);
}

void Display::setScaling(Scaling scaling) {
  settings_.scaling = scaling;
  // Even and fit may place the picture alike and still scale it otherwise.
  placed_ = {};
  redraw();
}

Rect Display::layout(int w, int h) {
  const Rect r = pictureRect(w, h, settings_.aspect, settings_.scaling);
  if (r.x != placed_.x || r.y != placed_.y || r.w != placed_.w || r.h != placed_.h) {
    placed_ = r;
    scaler_.setSize(r.w, r.h, settings_.scaling != Scaling::integer);
    wholeWindow_ = true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  return r;
}

std::vector<Rect> Display::scaleInto(std::uint32_t* out, int pitch, const Rect& r,
                                     const std::vector<RowChange>* changed) {
  // The overlay covers part of the picture: with one shown, all of it is
  // made again.
  if (!overlay_.lines.empty()) changed = nullptr;
  std::vector<Rect> made;
  if (picture_) {
    made = scaler_.scale(picture_, out, pitch, changed);
  } else {
    // Nothing shown yet.
    for (int y = 0; y < r.h; ++y) std::fill_n(out + static_cast<std::ptrdiff_t>(y) * pitch, r.w, 0u);
    made.push_back({0, 0, r.w, r.h});
  }
  drawOverlay(out, pitch, r.w, r.h, overlay_);
  return made;
}

void Display::render(const std::vector<RowChange>* changed) {
  if (renderer_) renderGpu();
  else renderSoftware(changed);
}

void Display::renderSoftware(const std::vector<RowChange>* changed) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
  const Rect r = layout(s->w, s->h);
  if (r.empty()) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const bool whole = wholeWindow_;
  if (whole) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    changed = nullptr;
  }
  std::vector<Rect> made;
  if (isXrgb(s->format)) {
    auto* origin = static_cast<std::uint8_t*>(s->pixels) + r.y * s->pitch + r.x * 4;
    made = scaleInto(reinterpret_cast<std::uint32_t*>(origin), s->pitch / 4, r, changed);
  } else {
    scratch_.resize(static_cast<std::size_t>(r.w) * r.h);
    made = scaleInto(scratch_.data(), r.w, r, nullptr);
    auto* origin = static_cast<std::uint8_t*>(s->pixels) + r.y * s->pitch + r.x * s->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, scratch_.data(), r.w * 4, s->format->format, origin, s->pitch);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  wholeWindow_ = false;
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  // Only what was made again goes to the screen.
  std::vector<SDL_Rect> rects;
  rects.reserve(made.size());
  for (const Rect& m : made) rects.push_back({r.x + m.x, r.y + m.y, m.w, m.h});
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void Display::renderGpu() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  const Rect r = layout(w, h);
  if (r.empty()) return;
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
  }
  // A locked texture's pixels are not kept: all of it is made again.
  void* pixels = nullptr;
  int pitch = 0;
  if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  scaleInto(static_cast<std::uint32_t*>(pixels), pitch / 4, r, nullptr);
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  wholeWindow_ = false;
}

void Display::setFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) return;
  placeFullscreen(on);
  redraw();
}

bool Display::isFullscreen() const {
  if (!window_) return false;
  return managed_ ? (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 : covering_;
}

void Display::placeFullscreen(bool on) {
  if (managed_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // Nobody would act on SDL's request, yet SDL would take the window for
  // the screen's size and draw for it: the window itself is made to cover
  // the screen, and the size it then has comes back as for any resize.
  if (on == covering_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect screen{0, 0, windowed_.w, windowed_.h};
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_RaiseWindow(window_);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  covering_ = on;
}

void Display::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

Rect Display::pictureInWindow() const {
  if (!window_) return {};
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (renderer_) {
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) return {};
  } else {
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  }
  if (pw <= 0 || ph <= 0) return {};
  // On a high-density screen the drawing has more pixels than the window
  // has units.
  const Rect r = pictureRect(pw, ph, settings_.aspect, settings_.scaling);
  return {r.x * w / pw, r.y * h / ph, r.w * w / pw, r.h * h / ph};
}

}  // namespace host::window
