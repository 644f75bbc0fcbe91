// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/program.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/common/config_file.h"

namespace host {

namespace {

// --help fits a terminal of this many columns.
constexpr std::size_t kHelpColumns = 80;

// Where a line too long for `width` columns breaks: the last space that
// leaves the line short enough, else the first (a word longer than the
// line stays whole); npos for a line that cannot break.
std::size_t breakAt(const std::string& line, std::size_t width) {
  const std::size_t indent = line.find_first_not_of(' ');
  std::size_t at = line.rfind(' ', width);
  if (at == std::string::npos || at <= indent) at = line.find(' ', width);
  return at;
}

// The front end's part of --help within `width` columns. It holds paths of
// this machine, of any length, so it is fitted here: a line too long hands
// its last words to the next line of its paragraph, or to a line of their
// own where its sentence or its paragraph ends, so that it reads as written.
std::string fitColumns(const std::string& text, std::size_t width) {
  std::string out, carry;
  const auto put = [&](std::string line) {
    for (std::size_t at; line.size() > width && (at = breakAt(line, width)) != std::string::npos;) {
      out += line.substr(0, at) + "\n";
      line.erase(0, at + 1);
    }
    out += line + "\n";
  };
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!carry.empty()) {
      if (line.empty() || line.front() == ' ' || carry.back() == '.') put(carry);
      else line = carry + " " + line;
      carry.clear();
    }
    if (const std::size_t at = line.size() > width ? breakAt(line, width) : std::string::npos;
        at != std::string::npos) {
      carry = line.substr(at + 1);
      line.resize(at);
    }
    out += line + "\n";
  }
  if (!carry.empty()) put(carry);
  if (!text.ends_with('\n') && !out.empty()) out.pop_back();
  return out;
}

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
      std::fputs(fitColumns(ends.windowHelp(*options), kHelpColumns).c_str(), stdout);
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
