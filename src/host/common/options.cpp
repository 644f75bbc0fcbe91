// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace host {
namespace {

// Numbers are read strictly: CLI11's own conversion would take octal and
// hexadecimal, and wrap a negative frame count round to a huge one.
template <typename T>
bool parseWhole(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end;
}

std::string badValue(const std::string& value, const std::string& expects) {
  return "bad value '" + value + "': expected " + expects;
}

CLI::Validator wholeNumber(int low, int high) {
  const std::string expects = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [=](std::string& s) {
        int v = 0;
        return parseWhole(s, v) && v >= low && v <= high ? std::string() : badValue(s, expects);
      },
      "");
}

const CLI::Validator frameCount(
    [](std::string& s) {
      std::uint64_t v = 0;
      return parseWhole(s, v) ? std::string() : badValue(s, "a whole number of frames");
    },
    "");

const CLI::Validator speedFactor(
    [](std::string& s) {
      // strtod, not from_chars: the page's C++ library has no floating-point
      // from_chars. The program never leaves the "C" locale.
      char* end = nullptr;
      errno = 0;
      const double v = std::strtod(s.c_str(), &end);
      const bool good = !s.empty() && !std::isspace(static_cast<unsigned char>(s[0])) && errno == 0 &&
                        end == s.c_str() + s.size() && std::isfinite(v) && v > 0 && v <= 100;
      return good ? std::string() : badValue(s, "a number above 0, at most 100");
    },
    "");

const CLI::Validator fileName([](std::string& s) { return s.empty() ? badValue(s, "a file name") : std::string(); },
                              "");

// The usage line first, each option under its names alone (a flag and its
// opposite side by side), one blank line between groups.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string groups = make_groups(app, mode);
    for (std::size_t at; (at = groups.find("\n\n\n")) != std::string::npos;) groups.erase(at, 1);
    return "usage: karvosel [MODE] [OPTIONS]\n\n" + make_description(app) + groups + "\n" + make_footer(app);
  }
  std::string make_option_name(const CLI::Option* opt, bool) const override {
    std::string names;
    for (const std::string& s : opt->get_snames()) names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : opt->get_lnames()) names += (names.empty() ? "--" : ", --") + l;
    return names;
  }
};

constexpr const char* kDescription =
    "MODE is the game's own argument; only its first character counts:\n"
    "  d  a lost ship costs no life\n"
    "  s  no shot sound\n"
    "  v  print the version and exit";

constexpr const char* kFooter =
    "A headless script has one event a line:\n"
    "  at F press|release left|right|middle\n"
    "  at F move DX DY | at F cursor X Y\n"
    "  at F key NAME | at F type TEXT\n"
    "  at F screenshot FILE.png | at F vga FILE | at F state FILE\n"
    "  at F quit\n"
    "A demo plays with the data file it was recorded with (its high scores aside)\n"
    "and in its own mode.\n"
    "\n"
    "The window's options are also settings of the config file, one 'name = value'\n"
    "a line without the dashes (fullscreen = true, scale = 3, volume = 60); the\n"
    "command line overrides them.\n"
    "\n"
    "Exit status: 0 the game's ends, 1 errors or a replay out of sync, 2 bad options,\n"
    "script or demo, 3 frame limit.";

// The whole command line, bound to one Options record.
struct CommandLine {
  Options options;
  CLI::App app{kDescription, "karvosel"};

  CommandLine() {
    Options& o = options;
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(26);
    app.config_formatter(std::make_shared<CLI::ConfigINI>());
    app.allow_config_extras(CLI::config_extras_mode::error);
    // Leftover words are reported in the game's own terms below.
    app.allow_extras();
    app.footer(kFooter);
    // A repeated option counts once, its last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    app.set_help_flag();
    app.add_flag("-h,--help", o.help, "this text")->configurable(false);
    app.add_flag("--version", o.version, "print the game's banner and the port's version")->configurable(false);
    app.add_option("--data", o.dataFile, "the data file (default KARVOSEL.DAT)")
        ->type_name("FILE")
        ->check(fileName)
        ->configurable(false);
    app.add_option("--config", o.configFile, "read and remember the settings in FILE")
        ->type_name("FILE")
        ->check(fileName)
        ->configurable(false);
    app.add_flag("--no-config", o.noConfig, "read and remember no settings")->configurable(false);

    const char* headless = "Headless runs (no window, no sound, on the virtual clock)";
    app.add_flag("--headless", o.headless, "run without window or sound")->group(headless)->configurable(false);
    app.add_option("--script", o.scriptFile, "input and captures, one event a line (below)")
        ->type_name("FILE")
        ->check(fileName)
        ->group(headless)
        ->configurable(false);
    app.add_option("--max-frames", o.maxFrames,
                   "stop at frame N with status 3 (default 100000;\nnone for a demo played back)")
        ->type_name("N")
        ->check(frameCount)
        ->group(headless)
        ->configurable(false);
    app.add_option("--tone-log", o.toneLog, "one line a tone: start us, divisor, duration us")
        ->type_name("FILE")
        ->check(fileName)
        ->group(headless)
        ->configurable(false);

    const char* window = "The window";
    app.add_flag("--fullscreen,!--windowed", o.fullscreen, "fill the screen, or not")->group(window);
    app.add_option("--scale", o.scale, "window size as N x 320x240 (320x200 with --no-aspect)")
        ->type_name("1..16")
        ->check(wholeNumber(1, 16))
        ->group(window);
    app.add_flag("--aspect,!--no-aspect", o.aspect, "the 4:3 picture (default), or square pixels")->group(window);
    app.add_option(
           "--scaling", o.scaling,
           "even: every game pixel the same size, the largest\n4:3 picture (default); integer: whole multiples\n"
           "with borders; fit: the whole window")
        ->type_name("MODE")
        ->check(CLI::IsMember({"even", "integer", "fit"}))
        ->group(window);
    app.add_option(
           "--renderer", o.renderer,
           "auto: the graphics card where the machine has one,\nelse software (default); gpu; software: no OpenGL")
        ->type_name("WAY")
        ->check(CLI::IsMember({"auto", "gpu", "software"}))
        ->group(window);
    app.add_option("--mouse-speed", o.mouseSpeed, "mouse motion factor (default 1.0)")
        ->type_name("F")
        ->check(speedFactor)
        ->group(window);
    app.add_option("--volume", o.volume, "speaker volume (default 80)")
        ->type_name("0..100")
        ->check(wholeNumber(0, 100))
        ->group(window);
    app.add_flag("--mute,!--no-mute", o.mute, "no sound, or sound")->group(window);

    const char* demos = "Demos";
    app.add_option("--record", o.recordFile, "record a game as it is played (window or headless)")
        ->type_name("FILE")
        ->check(fileName)
        ->group(demos)
        ->configurable(false);
    app.add_option("--playback", o.playbackFile, "play a recorded game back, in the window or --headless")
        ->type_name("FILE")
        ->check(fileName)
        ->group(demos)
        ->configurable(false);
    app.add_option("--timedemo", o.timedemoFile,
                   "play a recorded game back headless as fast as\npossible and print the frames per second and\n"
                   "whether it stayed in sync")
        ->type_name("FILE")
        ->check(fileName)
        ->group(demos)
        ->configurable(false);
  }

  // The words after the program name and the mode, for CLI11 (which wants
  // them last first).
  static std::vector<std::string> words(int argc, char** argv, int first) {
    std::vector<std::string> out;
    for (int i = argc - 1; i >= first; --i) out.emplace_back(argv[i]);
    return out;
  }

  void parse(int argc, char** argv) {
    // The game's own argument comes first; the port's options all begin
    // with '-', so they never select a mode.
    int first = 1;
    if (argc > 1 && argv[1][0] != '-') options.mode = argv[first++];
    app.parse(words(argc, argv, first));
    options.maxFramesGiven = app.count("--max-frames") > 0;
  }

  std::string leftover() const {
    std::vector<std::string> rest = app.remaining();
    std::erase(rest, "--");
    if (rest.empty()) return {};
    const std::string& word = rest.front();
    return word.starts_with("-") ? "unknown option '" + word + "'"
                                 : "unexpected argument '" + word + "' (the mode comes first)";
  }

  // After the command line, the settings that it left unset.
  void addConfig(const std::string& text) {
    std::istringstream in(text);
    app.parse_from_stream(in);
  }
};

// The first line of a config file that is refused on its own (with the
// section it sits in), and why.
std::string firstBadLine(const std::string& text) {
  std::istringstream in(text);
  std::string line, section;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::size_t start = line.find_first_not_of(" \t\r");
    const bool header = start != std::string::npos && line[start] == '[';
    if (header) section.clear();
    CommandLine one;
    try {
      one.addConfig(section + line + "\n");
    } catch (const CLI::Error& e) {
      return "line " + std::to_string(number) + ": " + e.what();
    }
    if (header) section = line + "\n";
  }
  return "cannot be read";
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error, const ConfigText* config,
                                    std::string* warning) {
  CommandLine line;
  try {
    line.parse(argc, argv);
  } catch (const CLI::Error& e) {
    error = e.what();
    return std::nullopt;
  }
  error = line.leftover();
  if (!error.empty()) return std::nullopt;
  if (config == nullptr || config->text.empty()) return line.options;

  CommandLine both;
  try {
    both.parse(argc, argv);
    both.addConfig(config->text);
  } catch (const CLI::Error&) {
    if (warning) *warning = config->name + " " + firstBadLine(config->text) + "; using the default settings";
    return line.options;
  }
  return both.options;
}

std::string usageText() { return CommandLine().app.help(); }

}  // namespace host
