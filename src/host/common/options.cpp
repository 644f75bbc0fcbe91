// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "host/common/config_lines.h"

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

// How a word the player gave is shown in a message: a character that would
// break the line or upset the terminal as \xNN, and a long word cut,
// saying so, since a file may hold a line of many megabytes.
constexpr std::size_t kShownBytes = 40;
constexpr std::size_t kShownMessage = 200;

std::string printable(std::string_view s) {
  std::string out;
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", u);
    out += hex;
  }
  return out;
}

// `s` with at most `most` bytes of it shown, cut between characters.
std::string shown(std::string_view s, std::size_t most, bool quote) {
  const char* mark = quote ? "'" : "";
  if (s.size() <= most) return mark + printable(s) + mark;
  while (most > 0 && (static_cast<unsigned char>(s[most]) & 0xC0) == 0x80) --most;
  return mark + printable(s.substr(0, most)) + "..." + mark + " (cut: " + std::to_string(s.size()) + " bytes)";
}

std::string echoed(std::string_view s) { return shown(s, kShownBytes, true); }

std::string badValue(const std::string& value, const std::string& expects) {
  return "bad value " + echoed(value) + ": expected " + expects;
}

// A value's check, and what it expects for the messages.
struct ValueRule {
  CLI::Validator check;
  std::string expects;
};

ValueRule rule(const std::string& expects, const std::function<bool(const std::string&)>& good) {
  return {CLI::Validator([=](std::string& s) { return good(s) ? std::string() : badValue(s, expects); }, ""), expects};
}

ValueRule wholeNumber(int low, int high) {
  return rule("a whole number from " + std::to_string(low) + " to " + std::to_string(high), [=](const std::string& s) {
    int v = 0;
    return parseWhole(s, v) && v >= low && v <= high;
  });
}

const ValueRule frameCount = rule("a whole number of frames", [](const std::string& s) {
  std::uint64_t v = 0;
  return parseWhole(s, v);
});

const ValueRule speedFactor = rule("a number above 0, at most 100", [](const std::string& s) {
  // strtod, not from_chars: the page's C++ library has no floating-point
  // from_chars. The program never leaves the "C" locale.
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  return !s.empty() && !std::isspace(static_cast<unsigned char>(s[0])) && errno == 0 && end == s.c_str() + s.size() &&
         std::isfinite(v) && v > 0 && v <= 100;
});

const ValueRule fileName = rule("a file name", [](const std::string& s) { return !s.empty(); });

// One of a few words; the help lists them.
template <std::size_t N>
ValueRule oneOf(const std::array<const char*, N>& list) {
  const std::vector<std::string> words(list.begin(), list.end());
  std::string expects;
  for (std::size_t i = 0; i < words.size(); ++i)
    expects += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return {CLI::IsMember(words), expects};
}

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
    value("--data", o.dataFile, "the data file (default KARVOSEL.DAT)", "FILE", fileName)->configurable(false);
    value("--config", o.configFile, "read and remember the settings in FILE", "FILE", fileName)->configurable(false);
    app.add_flag("--no-config", o.noConfig, "read and remember no settings")->configurable(false);

    const char* headless = "Headless runs (no window, no sound, on the virtual clock)";
    app.add_flag("--headless", o.headless, "run without window or sound")->group(headless)->configurable(false);
    value("--script", o.scriptFile, "input and captures, one event a line (below)", "FILE", fileName)
        ->group(headless)
        ->configurable(false);
    value("--max-frames", o.maxFrames, "stop at frame N with status 3 (default 100000;\nnone for a demo played back)",
          "N", frameCount)
        ->group(headless)
        ->configurable(false);
    value("--tone-log", o.toneLog, "one line a tone: start us, divisor, duration us", "FILE", fileName)
        ->group(headless)
        ->configurable(false);

    const char* window = "The window";
    app.add_flag("--fullscreen,!--windowed", o.fullscreen, "fill the screen, or not")->group(window);
    value("--scale", o.scale, "window size as N x 320x240 (320x200 with --no-aspect)", "1..16", wholeNumber(1, 16))
        ->group(window);
    app.add_flag("--aspect,!--no-aspect", o.aspect, "the 4:3 picture (default), or square pixels")->group(window);
    value("--scaling", o.scaling,
          "even: every game pixel the same size, the largest\n4:3 picture (default); integer: whole multiples\n"
          "with borders; fit: the whole window",
          "MODE", oneOf(kScalingWords))
        ->group(window);
    value("--renderer", o.renderer,
          "auto: the graphics card where the machine has one,\nelse software (default); gpu; software: no OpenGL",
          "WAY", oneOf(kRendererWords))
        ->group(window);
    value("--mouse-speed", o.mouseSpeed, "mouse motion factor (default 1.0)", "F", speedFactor)->group(window);
    value("--pad-speed", o.padSpeed, "gamepad stick and d-pad speed factor (default 1.0)", "F", speedFactor)
        ->group(window);
    value("--volume", o.volume, "speaker volume (default 80)", "0..100", wholeNumber(0, kLoudest))->group(window);
    app.add_flag("--mute,!--no-mute", o.mute, "no sound, or sound")->group(window);

    const char* demos = "Demos";
    value("--record", o.recordFile, "record a game as it is played (window or headless)", "FILE", fileName)
        ->group(demos)
        ->configurable(false);
    value("--playback", o.playbackFile, "play a recorded game back, in the window or --headless", "FILE", fileName)
        ->group(demos)
        ->configurable(false);
    value("--timedemo", o.timedemoFile,
          "play a recorded game back headless as fast as\npossible and print the frames per second and\n"
          "whether it stayed in sync",
          "FILE", fileName)
        ->group(demos)
        ->configurable(false);
  }

  // An option that takes a value, and what it expects.
  template <typename T>
  CLI::Option* value(const char* name, T& into, const char* help, const char* type, const ValueRule& rule) {
    CLI::Option* option = app.add_option(name, into, help)->type_name(type)->check(rule.check);
    expects[option->get_name()] = rule.expects;
    return option;
  }

  // The option a name of the config file stands for, looked up as CLI11
  // reads the file: "volume", "--volume", "windowed".
  const CLI::Option* setting(const std::string& name) const {
    const CLI::Option* option = app.get_option_no_throw("--" + name);
    if (option == nullptr && name.size() == 1) option = app.get_option_no_throw("-" + name);
    return option != nullptr ? option : app.get_option_no_throw(name);
  }

  // CLI11's refusal in plain words: a missing or unreadable value says
  // what it should have been, and whatever a message echoes is shown safely.
  std::string said(const CLI::Error& e) const {
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && what.ends_with(" missing")) {
      const auto named = expects.find(what.substr(0, what.find(": ")));
      if (named != expects.end()) return named->first + " needs a value: " + named->second;
    }
    // A switch given a word it cannot take: "Could not convert: --mute = maybe".
    constexpr std::string_view kConvert = "Could not convert: ";
    const std::size_t equals = what.find(" = ");
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr && what.starts_with(kConvert) &&
        equals != std::string::npos) {
      const std::string name = what.substr(kConvert.size(), equals - kConvert.size());
      const CLI::Option* option = app.get_option_no_throw(name);
      if (option != nullptr && option->get_expected_min() == 0)
        return name + ": " + badValue(what.substr(equals + 3), "true or false");
    }
    return shown(what, kShownMessage, false);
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
    return word.starts_with("-") ? "unknown option " + echoed(word)
                                 : "unexpected argument " + echoed(word) + " (the mode comes first)";
  }

  // After the command line, the settings that it left unset.
  void addConfig(std::string_view text) {
    std::istringstream in{std::string(text)};
    app.parse_from_stream(in);
  }

  // What each option that takes a value expects, by its name.
  std::map<std::string, std::string> expects;
};

// Why one line of a config file is refused alone, in the file's terms.
std::string lineRefusal(std::string_view line) {
  if (line.find('\0') != std::string_view::npos) return "a NUL byte in the line";
  CommandLine one;
  try {
    one.addConfig(line);
  } catch (const CLI::Error& e) {
    const std::string name = settingName(line);
    if (name.empty()) return "a value without a setting's name";
    const CLI::Option* option = one.setting(name);
    if (option == nullptr) return "unknown setting " + echoed(name);
    if (!option->get_configurable()) return echoed(name) + " is an option of the command line, not a setting";
    const auto named = one.expects.find(option->get_name());
    if (line.find('=') == std::string_view::npos && named != one.expects.end())
      return shown(name, kShownBytes, false) + " needs a value: " + named->second;
    return one.said(e);
  }
  return "refused only beside other lines";
}

// Where a config file that is refused as a whole goes wrong.
std::string whereRefused(std::string_view text) {
  const auto bad = firstBadLine(text, settingsRefused);
  if (!bad) return "cannot be read: its lines are refused together, though each is taken alone";
  return "line " + std::to_string(bad->number) + ": " + lineRefusal(bad->text);
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error, const ConfigText* config,
                                    std::string* warning) {
  CommandLine line;
  try {
    line.parse(argc, argv);
  } catch (const CLI::Error& e) {
    error = line.said(e);
    return std::nullopt;
  }
  error = line.leftover();
  if (!error.empty()) return std::nullopt;
  if (config == nullptr || config->text.empty()) return line.options;

  const std::string text = settingsText(config->text, settingKeys());
  CommandLine both;
  try {
    both.parse(argc, argv);
    both.addConfig(text);
  } catch (const CLI::Error&) {
    if (warning) *warning = config->name + " " + whereRefused(text) + "; using the default settings";
    return line.options;
  }
  return both.options;
}

SettingKey settingKeys() {
  auto names = std::make_shared<const CommandLine>();
  return [names](const std::string& name) {
    const CLI::Option* option = names->setting(name);
    return option != nullptr && option->get_configurable() ? option->get_lnames().front() : name;
  };
}

bool settingsRefused(std::string_view lines) {
  CommandLine one;
  try {
    one.addConfig(lines);
  } catch (const CLI::Error&) {
    return true;
  }
  return false;
}

std::string usageText() { return CommandLine().app.help(); }

}  // namespace host
