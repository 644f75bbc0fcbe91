// The port's command line: `karvosel [MODE] [OPTIONS]`. MODE is the game's
// own argument (the first argument, if it does not begin with '-').
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct Options {
  std::optional<std::string> mode;  // passed to the game as its argument
  bool help = false;

  // Data file: --data FILE, else the default lookup of the front end.
  std::optional<std::string> dataFile;

  // Headless runs on the virtual clock.
  bool headless = false;
  std::optional<std::string> scriptFile;
  std::uint64_t maxFrames = 100000;
  bool maxFramesGiven = false;  // a replay has no limit unless one is given
  std::optional<std::string> toneLog;

  // The window.
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool aspect = true;
  double mouseSpeed = 1.0;
  int volume = 80;
  bool mute = false;

  // Demos.
  std::optional<std::string> recordFile;
  std::optional<std::string> playbackFile;
  std::optional<std::string> timedemoFile;
};

// Parses argv. On a bad option returns nullopt and fills `error` with a
// one-line reason (the caller prints it with the usage, status 2).
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string usageText();

}  // namespace host
