// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/headless/headless_host.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "host/common/run_game.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host {

HeadlessHost::HeadlessHost(Script script, const Options& options, FrameHook hook)
    : player_(std::move(script)), maxFrames_(options.maxFrames), hook_(std::move(hook)) {
  if (options.toneLog) {
    toneLogName_ = *options.toneLog;
    toneLog_.open(toneLogName_, std::ios::binary | std::ios::trunc);
    if (!toneLog_) throw std::runtime_error("cannot write " + toneLogName_ + ": " + std::strerror(errno));
  }
}

void HeadlessHost::retrace(pc::Machine& pc, pc::Frame frame) {
  player_.play(pc, frame);
  if (frame >= maxFrames_) {
    std::printf("headless run stopped at frame %" PRIu64 "\n", static_cast<std::uint64_t>(frame));
    pc::exitProgram(3);
  }
  if (hook_) hook_(pc, frame);
}

void HeadlessHost::tone(pc::Machine&, const pc::Tone& t) {
  if (!toneLog_.is_open()) return;
  toneLog_ << t.start << ' ' << t.divisor << ' ' << t.duration << '\n';
  // Flushed at once, so that the log is complete however the run ends.
  toneLog_.flush();
  if (!toneLog_) {
    std::fflush(stdout);
    std::fprintf(stderr, "karvosel: cannot write %s\n", toneLogName_.c_str());
    pc::exitProgram(1);
  }
}

int runHeadless(const Options& options, FrameHook hook) {
  Script script;
  if (options.scriptFile) {
    std::string error;
    auto loaded = loadScript(*options.scriptFile, error);
    if (!loaded) {
      std::fprintf(stderr, "karvosel: %s\n", error.c_str());
      return 2;
    }
    script = std::move(*loaded);
  }
  // A replay ends with its demo, so it has no frame limit unless given one.
  Options run = options;
  if ((options.playbackFile || options.timedemoFile) && !options.maxFramesGiven) run.maxFrames = UINT64_MAX;
  std::optional<HeadlessHost> headless;
  try {
    headless.emplace(std::move(script), run, std::move(hook));
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "karvosel: %s\n", e.what());
    return 1;
  }
  const int status = runGame(*headless, options.dataFile.value_or("KARVOSEL.DAT"), run);
  // The PC goes with the host it was attached to.
  pc::powerOff();
  return status;
}

}  // namespace host
