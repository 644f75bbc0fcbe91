// SPDX-License-Identifier: GPL-2.0-or-later
// The window benchmark's view of the pacing (scripts/bench-window.sh asks
// for it with KARVOSEL_FRAME_LOG=FILE): the moment every retrace came on
// the host's clock, kept while the game runs and written when it ends, a
// line a retrace under a header:
//   # frame at_us late_us
// at_us counted from the start of the run, late_us after the moment the
// retrace was due (below 0 for one passed ahead of the host's clock).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/common/options.h"
#include "host/sdl/window_host.h"
#include "pc/forwarding_host.h"

namespace host::window {

class FrameLog final : public pc::ForwardingHost {
 public:
  // Logs the retraces that pass on to `inner` at the moments that `latest`
  // holds once each has passed, counted from `start`.
  FrameLog(pc::Host& inner, const RetraceMoment& latest, Pacer::Clock::time_point start);

  void retrace(pc::Machine& pc, pc::Frame frame) override;

  // Writes the log to `path`; false after the reason in `error`.
  bool save(const std::string& path, std::string& error) const;

 private:
  struct Line {
    pc::Frame frame;
    std::int64_t at;
    std::int64_t late;
  };
  const RetraceMoment& latest_;
  Pacer::Clock::time_point start_;
  std::vector<Line> lines_;
};

// The game in `window`, logged when the environment names a frame log, and
// the screen it ends on kept in the window (WindowHost::keepLastScreen). A
// log that cannot be written is said on standard error with status 1: one
// that could not be written from the start before the game plays at all.
int runGameWithFrameLog(WindowHost& window, const std::string& dataFile, const Options& options);

}  // namespace host::window
