#include "host/sdl/run_window.h"

#include <cstdio>

#include "host/common/run_game.h"
#include "host/sdl/data_lookup.h"
#include "host/sdl/window_host.h"

namespace host {

int runWindowed(const Options& options) {
  const window::DataChoice data = window::chooseDataFile(window::dataPlaces(options), true);
  if (!data.warning.empty()) {
    std::fprintf(stderr, "karvosel: %s; playing from %s\n", data.warning.c_str(), data.path.c_str());
  } else if (data.copied) {
    std::fprintf(stderr, "karvosel: made your own copy of the game data, %s\n", data.path.c_str());
  }
  window::WindowHost host(options);
  return runGame(host, data.path, options.mode);
}

}  // namespace host
