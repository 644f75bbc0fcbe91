// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/run_window.h"

#include <cstdio>

#include "base/game_state.h"
#include "host/common/config_file.h"
#include "host/sdl/data_check.h"
#include "host/sdl/data_lookup.h"
#include "host/sdl/frame_log.h"
#include "host/sdl/player_copy.h"
#include "host/sdl/window_host.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host {

int runWindowed(const Options& options) {
  const window::DataChoice data = window::chooseDataFile(window::dataPlaces(options));
  if (!data.warning.empty()) std::fprintf(stderr, "karvosel: %s\n", data.warning.c_str());
  // Port: the DOS game found a bad data file only when it loaded from it,
  // and a read-only one only after the initials were typed; the window
  // looks first, when the game first asks for it (so the banner of mode v
  // needs no data file), and no window flashes open and no game is played
  // for nothing. A demo played back brings the data file it was recorded
  // with. The player's copy is made from the installed file only once the
  // window is open, so before it the installed file is the one to look at.
  const bool copyFollows = data.source == window::DataChoice::Source::userCopy && !data.installed.empty();
  int status = 0;
  {
    window::WindowHost host(options);
    if (!options.playbackFile) {
      host.beforeOpen([&] {
        if (!window::reportDataFile(copyFollows ? data.installed : data.path, !copyFollows)) pc::exitProgram(1);
      });
    }
    if (copyFollows) {
      host.whenOpen([&data] {
        const window::CopyPlay play = window::playFollowing(data.installed, data.userCopy);
        if (!play.said.empty()) std::fprintf(stderr, "karvosel: %s\n", play.said.c_str());
        // The window opens before the game's first look at its data file,
        // so the game can still be given another (not a demo's replay,
        // which plays its own copy).
        if (play.path != data.path && data.path == game.dataFileName)
          game.dataFileName = pc::machine().keepText(play.path);
      });
    }
    status = window::runGameWithFrameLog(host, data.path, options);
    rememberChanges(options, host.changedSettings());
    host.holdLastScreen();
  }
  return status;
}

std::string windowHelp(const Options& options) {
  return "In the window: F1 the settings menu (scaling, full screen, volume, mute, mouse\n"
         "speed, pad speed, renderer), F11 or Alt+Enter full screen, P or Pause pauses, F12\n"
         "screenshot (into your pictures folder), Ctrl+minus and Ctrl+plus the volume; what\n"
         "you change there is remembered. A gamepad plays too (--pad-speed sets its speed).\n"
         "Without --data: KARVOSEL.DAT here, else your own copy in $XDG_DATA_HOME/karvosel/\n"
         "(~/.local/share/karvosel/), made from the installed one and made afresh, with your\n"
         "high scores, whenever the installed art changes.\n" +
         window::describeDataFile(options) + "\n";
}

}  // namespace host
