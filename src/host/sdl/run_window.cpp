// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/run_window.h"

#include <cstdio>

#include "host/common/config_file.h"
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
  const int status = runGame(host, data.path, options);
  rememberChanges(options, host.changedSettings());
  return status;
}

std::string windowHelp(const Options& options) {
  return "In the window: F11 or Alt+Enter full screen, F12 screenshot (karvosel-NNNN.png here).\n"
         "Without --data: KARVOSEL.DAT here, else your own copy in $XDG_DATA_HOME/karvosel/\n"
         "(~/.local/share/karvosel/), made from the installed one on the first run.\n" +
         window::describeDataFile(options) + "\n";
}

}  // namespace host
