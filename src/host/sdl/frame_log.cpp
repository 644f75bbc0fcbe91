// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/frame_log.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "host/common/environment.h"
#include "host/common/run_game.h"
#include "sys/save_file.h"

namespace host::window {
namespace {
// Puts a forwarding host between the game and the window, which notes each retrace after the
// window has handled it. The notes stay in memory during play and become one text file once the
// run returns. With no path in the environment the game runs on the window directly, and nothing
// is noted.
std::int64_t microsBetween(Pacer::Clock::time_point a, Pacer::Clock::time_point b) {
  return std::chrono::duration_cast<std::chrono::microseconds>(b - a).count();
}

void sayUnwritten(const std::string& path, const std::string& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "karvosel: cannot write the frame log %s: %s\n", path.c_str(), error.c_str());
}
}  // namespace

FrameLog::FrameLog(pc::Host& inner, const RetraceMoment& latest, Pacer::Clock::time_point start)
    : ForwardingHost(inner), latest_(latest), start_(start) {}

void FrameLog::retrace(pc::Machine& pc, pc::Frame frame) {
  // The inner host goes first: latest_ is a reference to its record, so reading it before this
  // call would log the previous retrace's moment under this frame.
  ForwardingHost::retrace(pc, frame);
  lines_.push_back({frame, microsBetween(start_, latest_.came), microsBetween(latest_.due, latest_.came)});
}

bool FrameLog::save(const std::string& path, std::string& error) const {
  std::string text = "# frame at_us late_us\n";
  // Room enough: three 64-bit numbers of up to 20 characters, two spaces, a newline and the final
  // zero make 64.
  char line[80];
  for (const Line& l : lines_) {
    std::snprintf(line, sizeof line, "%" PRIu64 " %" PRId64 " %" PRId64 "\n", static_cast<std::uint64_t>(l.frame), l.at,
                  l.late);
    text += line;
  }
  return sys::saveFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

int runGameWithFrameLog(WindowHost& window, const std::string& dataFile, const Options& options) {
  const AtEnd keep = [&window](const pc::Machine& pc) { window.keepLastScreen(pc); };
  const std::string path = envOrEmpty("KARVOSEL_FRAME_LOG");
  if (path.empty()) return runGame(window, dataFile, options, keep);
  std::string error;
  if (!sys::canSave(path, error)) {
    sayUnwritten(path, error);
    return 1;
  }
  FrameLog log(window, window.latestRetrace(), Pacer::Clock::now());
  const int status = runGame(log, dataFile, options, keep);
  if (!log.save(path, error)) {
    sayUnwritten(path, error);
    // A failed game keeps its own status; only a 0 becomes 1.
    return status != 0 ? status : 1;
  }
  return status;
}

}  // namespace host::window
