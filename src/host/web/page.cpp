// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/page.h"

#include <emscripten.h>

// The page's side lives in web/page.js as `Module.page`.
EM_JS(void, karvosel_page_present, (const std::uint8_t* rgba, double frame, int arrow, int x, int y),
      { Module.page.present(HEAPU8.subarray(rgba, rgba + 256000), frame, arrow ? {x : x, y : y} : null); });
EM_JS(void, karvosel_page_speaker, (double micros, int divisor), { Module.page.speaker(micros, divisor); });
EM_JS(int, karvosel_page_running, (), { return Module.page.running() ? 1 : 0; });
EM_JS(int, karvosel_page_write_png, (const std::uint8_t* rgba, const char* path),
      { return Module.page.writePng(HEAPU8.subarray(rgba, rgba + 256000), UTF8ToString(path)) ? 1 : 0; });
EM_JS(void, karvosel_page_ended, (int status), { Module.page.ended(status); });

namespace host::web {

void pagePresent(const std::uint8_t* rgba, std::uint64_t frame, bool arrow, int x, int y) {
  karvosel_page_present(rgba, static_cast<double>(frame), arrow, x, y);
}
void pageSpeaker(std::uint64_t micros, std::uint16_t divisor) {
  karvosel_page_speaker(static_cast<double>(micros), divisor);
}
bool pageRunning() { return karvosel_page_running() != 0; }
bool pageWritePng(const std::uint8_t* rgba, const std::string& path) {
  return karvosel_page_write_png(rgba, path.c_str()) != 0;
}
void pageEnded(int status) { karvosel_page_ended(status); }

}  // namespace host::web
