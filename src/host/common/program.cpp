// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/program.h"

#include <cstdio>

#include "host/common/config_file.h"

namespace host {

namespace {

int refuse(const std::string& error) {
  std::fprintf(stderr, "karvosel: %s\nTry 'karvosel --help'.\n", error.c_str());
  return 2;
}

// The game's own banner (its 'v' mode, which touches no data file), then
// the port's.
int printVersion(HeadlessRunner runHeadless) {
  Options banner;
  banner.headless = true;
  banner.mode = "v";
  const int status = runHeadless(banner, {});
  std::printf("Karvosel port %s\n", KARVOSEL_PORT_VERSION);
  return status;
}

// A window run takes the remembered settings beneath the command line, and
// knows where to remember what the player changes.
Options withSettings(int argc, char** argv, Options options) {
  const std::string path = configPath(options);
  options.configFile.reset();
  if (path.empty()) return options;
  std::string error;
  const auto config = readConfig(path, error);
  if (!config) {
    std::fprintf(stderr, "karvosel: %s; using the default settings\n", error.c_str());
    return options;
  }
  std::string warning;
  // The command line itself was read once already, so only the file can
  // be at fault here.
  auto read = parseOptions(argc, argv, error, &*config, &warning);
  if (!read) return options;
  if (!warning.empty()) std::fprintf(stderr, "karvosel: %s\n", warning.c_str());
  read->configFile = path;
  return *read;
}

}  // namespace

int runProgram(int argc, char** argv, const FrontEnds& ends) {
  std::string error;
  const auto options = parseOptions(argc, argv, error);
  if (!options) return refuse(error);
  if ((options->recordFile.has_value() + options->playbackFile.has_value() + options->timedemoFile.has_value()) > 1) {
    return refuse("--record, --playback and --timedemo go one at a time");
  }
  if (options->help) {
    std::fputs(usageText().c_str(), stdout);
    if (ends.windowHelp) {
      std::fputs("\n", stdout);
      std::fputs(ends.windowHelp(*options).c_str(), stdout);
    }
    return 0;
  }
  if (options->version) return printVersion(ends.headless);
  // A timedemo measures the game alone, so it never opens the window.
  if (options->headless || options->timedemoFile) return ends.headless(*options, ends.headlessHook);
  if (ends.window == nullptr) {
    std::fputs("karvosel: this build has no window; use --headless\n", stderr);
    return 1;
  }
  return ends.window(withSettings(argc, argv, *options));
}

}  // namespace host
