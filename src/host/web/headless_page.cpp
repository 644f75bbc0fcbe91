// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/headless_page.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "host/common/program.h"
#include "host/headless/headless_host.h"
#include "host/web/page.h"
#include "host/web/picture.h"
#include "pc/machine.h"

namespace host::web {

namespace {
// Headless runs let the page draw and breathe this often.
constexpr auto kHeadlessSlice = std::chrono::milliseconds(50);
}  // namespace

// The hook is called during runProgram and holds the picture and the slice's start by reference,
// so both live here until the run is over.
int runHeadlessPage(int argc, char** argv) {
  const auto picture = std::make_unique<Picture>();
  auto slice = std::chrono::steady_clock::now();
  FrontEnds ends;
  ends.headless = &runHeadless;
  ends.headlessHook = [&](pc::Machine& pc, pc::Frame frame) {
    const auto now = std::chrono::steady_clock::now();
    if (now - slice < kHeadlessSlice) return;
    // In other modes nothing is presented, but the browser still gets its turn below.
    if (pc.vga.mode() == 0x13) pagePresent(*picture, picture->take(pc.vga, nullptr), frame, false, 0, 0);
    emscripten_sleep(0);
    // Read again after the sleep, so the browser's own time does not count towards the next slice.
    slice = std::chrono::steady_clock::now();
  };
  const int status = runProgram(argc, argv, ends);
  // Buffered output goes out before the page hears of the end.
  std::fflush(stdout);
  std::fflush(stderr);
  pageEnded(status);
  return status;
}

}  // namespace host::web
