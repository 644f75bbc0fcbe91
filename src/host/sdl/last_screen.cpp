// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/last_screen.h"

#include "pc/text_screen.h"

namespace host::window {

namespace {

using Clock = std::chrono::steady_clock;

SDL_Rect sdlRect(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

void draw(SDL_Window* window, const std::vector<std::uint32_t>& text, bool aspect, Scaling scaling) {
  constexpr int kPitch = pc::kTextWidth * 4;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, pc::kTextWidth, pc::kTextHeight);
    if (!texture) return;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture, nullptr, text.data(), kPitch);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect place = sdlRect(pictureRect(w, h, aspect, scaling));
    SDL_RenderCopy(renderer, texture, nullptr, &place);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  // SDL only reads the pixels here.
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(text.data()), pc::kTextWidth,
                                                           pc::kTextHeight, 32, kPitch, SDL_PIXELFORMAT_RGB888);
  if (!screen) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Rect place = sdlRect(pictureRect(surface->w, surface->h, aspect, scaling));
  SDL_BlitScaled(screen, nullptr, surface, &place);
  SDL_FreeSurface(screen);
  SDL_UpdateWindowSurface(window);
}

// Keys that are only ever held with another.
bool loneModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return true;
    default: return false;
  }
}

}  // namespace

// Port: the DOS game went back to text mode and its last message stayed on
// the screen, under DOS's prompt; a window that closed with the program
// would take the message with it, after the win as after an error. The
// window shows the PC's text screen until the player has read it.
void holdLastScreen(SDL_Window* window, const std::vector<std::uint32_t>& text, bool aspect, Scaling scaling) {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  draw(window, text, aspect, scaling);
  const Clock::time_point until = Clock::now() + kReadingTime;
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, static_cast<int>(left))) continue;
    switch (e.type) {
      case SDL_QUIT: return;
      case SDL_KEYDOWN:
        if (!e.key.repeat && !loneModifier(e.key.keysym.sym)) return;
        break;
      case SDL_MOUSEBUTTONDOWN: return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          draw(window, text, aspect, scaling);
        break;
      default: break;
    }
  }
}

}  // namespace host::window
