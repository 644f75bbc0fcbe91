// SPDX-License-Identifier: GPL-2.0-or-later
// The port's command line: `karvosel [MODE] [OPTIONS]`. MODE is the game's
// own argument (the first argument, if it does not begin with '-').
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/common/config_lines.h"

namespace host {

// The words --scaling and --renderer take, and the loudness --volume ends at.
inline constexpr std::array<const char*, 3> kScalingWords{"even", "integer", "fit"};
inline constexpr std::array<const char*, 3> kRendererWords{"auto", "gpu", "software"};
inline constexpr int kLoudest = 100;

struct Options {
  std::optional<std::string> mode;  // passed to the game as its argument
  bool help = false;
  bool version = false;

  // Data file: --data FILE, else the default lookup of the front end.
  std::optional<std::string> dataFile;

  // Remembered settings: --config FILE instead of the usual place, or
  // --no-config for none at all.
  std::optional<std::string> configFile;
  bool noConfig = false;

  // Headless runs on the virtual clock.
  bool headless = false;
  std::optional<std::string> scriptFile;
  std::uint64_t maxFrames = 100000;
  bool maxFramesGiven = false;  // a replay has no limit unless one is given
  std::optional<std::string> toneLog;

  // The window; these are the settings a config file may hold.
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool aspect = true;
  std::string scaling = "even";   // even, integer or fit
  std::string renderer = "auto";  // auto, gpu or software
  double mouseSpeed = 1.0;
  double padSpeed = 1.0;
  int volume = 80;
  bool mute = false;

  // Demos.
  std::optional<std::string> recordFile;
  std::optional<std::string> playbackFile;
  std::optional<std::string> timedemoFile;
};

// Settings read from a config file: its name (for messages) and its text.
struct ConfigText {
  std::string name;
  std::string text;
};

// Parses argv, with the settings of `config` (if given) beneath it: the
// command line wins. On a bad command line returns nullopt and fills
// `error` with a one-line reason. A config file that cannot be read whole
// is left out: `warning` then names its first bad line and the reason. Of
// a setting given on several lines of the file the last counts; section
// headers are passed over.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error, const ConfigText* config = nullptr,
                                    std::string* warning = nullptr);

// The setting a name of the config file stands for: its option's first
// long name ("fullscreen" for "windowed" or "--fullscreen"), else the name.
// The names are set up once for each file the caller goes through.
SettingKey settingKeys();

// Whether these lines of a config file, alone, are refused.
bool settingsRefused(std::string_view lines);

// The text of --help.
std::string usageText();

}  // namespace host
