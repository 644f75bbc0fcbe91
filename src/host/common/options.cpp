#include "host/common/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace host {
namespace {

template <typename T>
bool parseWhole(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end;
}

bool parseInRange(std::string_view s, int low, int high, int& out) {
  int v = 0;
  if (!parseWhole(s, v) || v < low || v > high) return false;
  out = v;
  return true;
}

bool parseSpeed(std::string_view s, double& out) {
  double v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v <= 0 || v > 100) return false;
  out = v;
  return true;
}

struct Flag {
  std::string_view name;
  void (*set)(Options&);
};

// An option with a value; `set` returns false when the value is bad, and
// `expects` says what a good one is.
struct Valued {
  std::string_view name;
  std::string_view expects;
  bool (*set)(Options&, std::string_view);
};

const Flag kFlags[] = {
    {"--help", [](Options& o) { o.help = true; }},
    {"--headless", [](Options& o) { o.headless = true; }},
    {"--fullscreen", [](Options& o) { o.fullscreen = true; }},
    {"--no-aspect", [](Options& o) { o.aspect = false; }},
    {"--mute", [](Options& o) { o.mute = true; }},
};

bool setText(std::optional<std::string>& field, std::string_view v) {
  if (v.empty()) return false;
  field = std::string(v);
  return true;
}

const Valued kValued[] = {
    {"--data", "a file name", [](Options& o, std::string_view v) { return setText(o.dataFile, v); }},
    {"--script", "a file name", [](Options& o, std::string_view v) { return setText(o.scriptFile, v); }},
    {"--max-frames", "a whole number of frames",
     [](Options& o, std::string_view v) { return o.maxFramesGiven = parseWhole(v, o.maxFrames); }},
    {"--tone-log", "a file name", [](Options& o, std::string_view v) { return setText(o.toneLog, v); }},
    {"--scale", "a whole number from 1 to 16",
     [](Options& o, std::string_view v) { return parseInRange(v, 1, 16, o.scale); }},
    {"--mouse-speed", "a number above 0, at most 100",
     [](Options& o, std::string_view v) { return parseSpeed(v, o.mouseSpeed); }},
    {"--volume", "a whole number from 0 to 100",
     [](Options& o, std::string_view v) { return parseInRange(v, 0, 100, o.volume); }},
    {"--record", "a file name", [](Options& o, std::string_view v) { return setText(o.recordFile, v); }},
    {"--playback", "a file name", [](Options& o, std::string_view v) { return setText(o.playbackFile, v); }},
    {"--timedemo", "a file name", [](Options& o, std::string_view v) { return setText(o.timedemoFile, v); }},
};

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options options;
  int i = 1;
  // The game's own argument comes first; the port's options all begin
  // with '-', so they never select a mode.
  if (argc > 1 && argv[1][0] != '-') options.mode = argv[i++];

  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string_view> inlineValue;
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    bool known = false;
    for (const Flag& f : kFlags) {
      if (f.name != arg) continue;
      if (inlineValue) {
        error = "option " + std::string(arg) + " takes no value";
        return std::nullopt;
      }
      f.set(options);
      known = true;
    }
    for (const Valued& v : kValued) {
      if (v.name != arg) continue;
      if (!inlineValue) {
        if (i + 1 >= argc) {
          error = "option " + std::string(arg) + " needs " + std::string(v.expects);
          return std::nullopt;
        }
        inlineValue = argv[++i];
      }
      if (!v.set(options, *inlineValue)) {
        error = "bad value '" + std::string(*inlineValue) + "' for " + std::string(arg) + ": expected " +
                std::string(v.expects);
        return std::nullopt;
      }
      known = true;
    }
    if (!known) {
      error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                   : "unexpected argument '" + std::string(arg) + "' (the mode comes first)";
      return std::nullopt;
    }
  }
  return options;
}

std::string usageText() {
  return "usage: karvosel [MODE] [OPTIONS]\n"
         "\n"
         "MODE is the game's own argument; only its first character counts:\n"
         "  d  a lost ship costs no life\n"
         "  s  no shot sound\n"
         "  v  print the version and exit\n"
         "\n"
         "Options:\n"
         "  --help              this text\n"
         "  --data FILE         the data file (default KARVOSEL.DAT)\n"
         "\n"
         "Headless runs (no window, no sound, on the virtual clock):\n"
         "  --headless          run without window or sound\n"
         "  --script FILE       input and captures, one event a line:\n"
         "                        at F press|release left|right|middle\n"
         "                        at F move DX DY | at F cursor X Y\n"
         "                        at F key NAME | at F type TEXT\n"
         "                        at F screenshot FILE.png | at F vga FILE | at F state FILE\n"
         "                        at F quit\n"
         "  --max-frames N      stop at frame N with status 3 (default 100000; none for a\n"
         "                      demo played back)\n"
         "  --tone-log FILE     one line a tone: start us, divisor, duration us\n"
         "\n"
         "The window:\n"
         "  --fullscreen        fill the screen\n"
         "  --scale N           window size as N x 320x240 (320x200 with --no-aspect), 1..16\n"
         "  --no-aspect         square pixels instead of the 4:3 picture\n"
         "  --mouse-speed F     mouse motion factor (default 1.0)\n"
         "  --volume 0..100     speaker volume (default 80)\n"
         "  --mute              no sound\n"
         "\n"
         "Demos:\n"
         "  --record FILE       record a game as it is played (window or headless)\n"
         "  --playback FILE     play a recorded game back, in the window or --headless\n"
         "  --timedemo FILE     play a recorded game back headless as fast as possible and\n"
         "                      print the frames per second and whether it stayed in sync\n"
         "  A demo plays with the data file it was recorded with (its high scores aside)\n"
         "  and in its own mode.\n"
         "\n"
         "Exit status: 0 the game's ends, 1 errors or a replay out of sync, 2 bad options,\n"
         "script or demo, 3 frame limit.\n";
}

}  // namespace host
