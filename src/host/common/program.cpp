#include "host/common/program.h"

#include <cstdio>

#include "host/headless/headless_host.h"

namespace host {

int runProgram(int argc, char** argv, WindowRunner runWindow, WindowHelp windowHelp) {
  std::string error;
  const auto options = parseOptions(argc, argv, error);
  if (options && (options->recordFile.has_value() + options->playbackFile.has_value() +
                  options->timedemoFile.has_value()) > 1) {
    error = "--record, --playback and --timedemo go one at a time";
  }
  if (!options || !error.empty()) {
    std::fprintf(stderr, "karvosel: %s\n\n%s", error.c_str(), usageText().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(usageText().c_str(), stdout);
    if (windowHelp) {
      std::fputs("\n", stdout);
      std::fputs(windowHelp(*options).c_str(), stdout);
    }
    return 0;
  }
  // A timedemo measures the game alone, so it never opens the window.
  if (options->headless || options->timedemoFile) return runHeadless(*options);
  if (runWindow == nullptr) {
    std::fputs("karvosel: this build has no window; use --headless\n", stderr);
    return 1;
  }
  return runWindow(*options);
}

}  // namespace host
