// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/page.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/game_state.h"
#include "host/common/state_dump.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "res/rledat_layout.h"

// The page's side lives in web/page.js as `Module.page`.
// The pixels and the rectangles are read where they lie in the program's
// memory, whose buffer is new after it grows.
EM_JS(void, karvosel_page_present,
      (const std::uint8_t* rgba, const int* rects, int count, double frame, int arrow, int x, int y), {
        if (!Module.pixels || Module.pixels.buffer != HEAPU8.buffer || Module.pixels.byteOffset != rgba)
          Module.pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 256000);
        Module.page.present(Module.pixels, HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count), frame,
                            arrow ? {x : x, y : y} : null);
      });
EM_JS(void, karvosel_page_speaker, (double micros, int divisor), { Module.page.speaker(micros, divisor); });
EM_JS(int, karvosel_page_state, (), { return Module.page.state(); });
EM_JS(int, karvosel_page_take_click, (), { return Module.page.takeClick(); });
// The PNG's bytes go into memory the program frees; their count is returned
// (-1 if the browser refused).
EM_JS(int, karvosel_page_encode_png, (const std::uint8_t* rgba, std::uint8_t** out), {
  const png = Module.page.encodePng(HEAPU8.subarray(rgba, rgba + 256000));
  if (!png) return -1;
  const at = _malloc(png.length);
  HEAPU8.set(png, at);
  HEAPU32[out >> 2] = at;
  return png.length;
});
EM_JS(void, karvosel_page_ended, (int status), { Module.page.ended(status); });
// One of the run's choices (`Module.page.run`'s "mode", "playback" or
// "record"): its length in bytes, with its text in `out` if `size` holds it
// and its end; -1 for none.
EM_JS(int, karvosel_page_run, (const char* name, char* out, int size), {
  const v = Module.page.run[UTF8ToString(name)];
  if (typeof v != 'string') return -1;
  const n = lengthBytesUTF8(v);
  if (n < size) stringToUTF8(v, out, size);
  return n;
});

// The page keeps the high-score table, the data file's last bytes, in the
// browser's storage, and asks the program how many they are.
extern "C" EMSCRIPTEN_KEEPALIVE int karvosel_score_tail_bytes() { return static_cast<int>(rledat::kScoreTailBytes); }

// The page's pause letter is typed while the game waits for keys alone.
extern "C" EMSCRIPTEN_KEEPALIVE int karvosel_waiting_for_keys() {
  return pc::poweredOn() && pc::machine().waitingForKeys() ? 1 : 0;
}

// The game's variables as the state dump writes them, for tests that play
// the page with real input: `Module.page.gameState` after the call.
EM_JS(void, karvosel_page_game_state, (const char* json, int length),
      { Module.page.gameState = JSON.parse(new TextDecoder().decode(HEAPU8.slice(json, json + length))); });
extern "C" EMSCRIPTEN_KEEPALIVE void karvosel_report_game_state() {
  const std::string json = host::gameStateJson(game);
  karvosel_page_game_state(json.data(), static_cast<int>(json.size()));
}

// A fresh conversion of the whole display with the driver's arrow, to hold
// the page's picture against (tests).
// It stays until the next one, for the page to read.
namespace {
std::unique_ptr<host::web::Picture> freshPicture;
}
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* karvosel_fresh_picture() {
  freshPicture = std::make_unique<host::web::Picture>();
  freshPicture->take(pc::machine().vga, &pc::machine().mouse);
  return freshPicture->rgba();
}

namespace host::web {

void pagePresent(const Picture& picture, const std::vector<Rect>& changed, std::uint64_t frame, bool arrow, int x,
                 int y) {
  static_assert(sizeof(Rect) == 4 * sizeof(int), "a rectangle is four ints in a row");
  karvosel_page_present(picture.rgba(), changed.empty() ? nullptr : &changed.front().x,
                        static_cast<int>(changed.size()), static_cast<double>(frame), arrow, x, y);
}
void pageSpeaker(std::uint64_t micros, std::uint16_t divisor) {
  karvosel_page_speaker(static_cast<double>(micros), divisor);
}
PageState pageState() {
  switch (karvosel_page_state()) {
    case 1: return PageState::watching;
    case 2: return PageState::playing;
    case 3: return PageState::quit;
    default: return PageState::frozen;
  }
}
bool pageTakeClick() { return karvosel_page_take_click() != 0; }
bool pageEncodePng(const std::uint8_t* rgba, std::vector<std::uint8_t>& png) {
  std::uint8_t* bytes = nullptr;
  const int n = karvosel_page_encode_png(rgba, &bytes);
  if (n < 0) return false;
  png.assign(bytes, bytes + n);
  std::free(bytes);
  return true;
}
void pageEnded(int status) { karvosel_page_ended(status); }

namespace {
std::optional<std::string> runChoice(const char* name) {
  std::vector<char> text(64);
  int n = karvosel_page_run(name, text.data(), static_cast<int>(text.size()));
  if (n >= static_cast<int>(text.size())) {
    text.resize(static_cast<std::size_t>(n) + 1);
    n = karvosel_page_run(name, text.data(), static_cast<int>(text.size()));
  }
  if (n < 0) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(n));
}
}  // namespace

PageRun pageRun() { return {runChoice("mode"), runChoice("playback"), runChoice("record")}; }

}  // namespace host::web
