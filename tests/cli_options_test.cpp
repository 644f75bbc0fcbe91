// SPDX-License-Identifier: GPL-2.0-or-later
// The command line `karvosel [MODE] [OPTIONS]`: which argument is the mode,
// how values are read, and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/options.h"

namespace {

// Parses the words after the program name, with a config file's text if
// given.
std::optional<host::Options> parse(std::vector<std::string> words, std::string* reason = nullptr,
                                   const host::ConfigText* config = nullptr, std::string* warning = nullptr) {
  // The strings live here for the length of the call, since argv below holds bare pointers into
  // them. The program's name takes place 0, so the first of the words stands at argv[1], as it
  // would in main.
  std::vector<std::string> storage{"karvosel"};
  storage.insert(storage.end(), words.begin(), words.end());
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  // The loop goes by reference so that data() points at the string in storage and not at a copy
  // that dies with each turn. Storage must not grow from here on: a vector that reallocates moves
  // its strings, and the pointers already taken would dangle.
  for (std::string& w : storage) argv.push_back(w.data());
  // The closing null is what main's argv has at argv[argc]. It is not counted: the call below
  // passes storage.size(), one less than argv.size().
  argv.push_back(nullptr);
  std::string error;
  auto options = host::parseOptions(static_cast<int>(storage.size()), argv.data(), error, config, warning);
  // Each test that parses through here gets this check for free. ADD_FAILURE records the failure
  // without leaving the function, so the caller still receives the empty result.
  if (!options && error.empty()) ADD_FAILURE() << "a refusal without a reason";
  // This is written on success too, so a string reused from an earlier call does not keep that
  // call's reason.
  if (reason) *reason = error;
  return options;
}

TEST(CliOptions, TheFirstArgumentIsTheModeUnlessItIsAnOption) {
  struct Case {
    std::vector<std::string> words;
    // No mode and an empty mode are two different results: an empty first word gives a mode of "",
    // while no words at all give nullopt.
    std::optional<std::string> mode;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"v"}, "v"},
      {{"vx"}, "vx"},
      {{"d", "--headless"}, "d"},
      {{"Sx", "--mute"}, "Sx"},
      {{""}, ""},
      {{"--headless"}, std::nullopt},
      {{"-h"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The cases share the checks below, so a failure's line number alone would not tell them
    // apart. The trace adds the words of the case at hand.
    SCOPED_TRACE(testing::PrintToString(c.words));
    const auto o = parse(c.words);
    // The checks after this read through the optional, which is undefined when it is empty. ASSERT
    // leaves the whole test, so the cases after a failing one do not run.
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->mode, c.mode);
  }
}

TEST(CliOptions, DefaultsAndValues) {
  const auto d = parse({});
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_FALSE(d->help);
  EXPECT_FALSE(d->version);
  EXPECT_FALSE(d->fullscreen);
  // A scale of 0 can't be asked for, as the option takes 1 to 16 and refuses 0, so this default
  // stays distinct from any size the user gives.
  EXPECT_EQ(d->scale, 0);
  EXPECT_TRUE(d->aspect);
  EXPECT_EQ(d->volume, 80);
  EXPECT_EQ(d->scaling, "even");
  EXPECT_EQ(d->renderer, "auto");
  EXPECT_FALSE(d->mute);
  EXPECT_FALSE(d->configFile);
  EXPECT_FALSE(d->noConfig);
  // The default is an ordinary number of frames that a user could also type, so the value alone
  // does not show whether it was given. The maxFramesGiven flag, checked at the end of this test,
  // does.
  EXPECT_EQ(d->maxFrames, 100000u);
  EXPECT_FALSE(d->dataFile);
  EXPECT_FALSE(d->scriptFile);
  EXPECT_FALSE(d->toneLog);

  // Both ways of giving a value are mixed here, as the next word and after an equals sign. The
  // words --help, --version and --no-config must not end the reading: --pad-speed comes after all
  // three and its value is still checked below.
  const auto o = parse({"s",           "--headless",    "--script", "in.txt",       "--data=game.dat", "--max-frames",
                        "250",         "--tone-log",    "t.log",    "--fullscreen", "--scale",         "3",
                        "--no-aspect", "--mouse-speed", "1.5",      "--volume=0",   "--mute",          "--record",
                        "r.dem",       "--playback",    "p.dem",    "--timedemo",   "t.dem",           "--help",
                        "--version",   "--config",      "k.ini",    "--no-config",  "--pad-speed",     "0.5"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->mode, "s");
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scriptFile, "in.txt");
  EXPECT_EQ(o->dataFile, "game.dat");
  EXPECT_EQ(o->maxFrames, 250u);
  EXPECT_EQ(o->toneLog, "t.log");
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->scale, 3);
  EXPECT_FALSE(o->aspect);
  EXPECT_DOUBLE_EQ(o->mouseSpeed, 1.5);
  EXPECT_DOUBLE_EQ(o->padSpeed, 0.5);
  EXPECT_EQ(o->volume, 0);
  EXPECT_TRUE(o->mute);
  EXPECT_EQ(o->recordFile, "r.dem");
  EXPECT_EQ(o->playbackFile, "p.dem");
  EXPECT_EQ(o->timedemoFile, "t.dem");
  EXPECT_TRUE(o->help);
  EXPECT_TRUE(o->version);
  EXPECT_EQ(o->configFile, "k.ini");
  EXPECT_TRUE(o->noConfig);
  EXPECT_TRUE(o->maxFramesGiven);
  EXPECT_FALSE(d->maxFramesGiven);
}

TEST(CliOptions, EachSwitchHasItsOppositeAndTheLastWordWins) {
  struct Case {
    std::vector<std::string> words;
    bool fullscreen, aspect, mute;
    int volume;
  };
  // Words not named in a row must leave their settings at the defaults, hence the aspect of true
  // and volume of 80 that recur. In the first row --fullscreen sets true and --windowed then sets
  // false, so the row expects false; the second row swaps them and expects true.
  const Case cases[] = {
      {{"--fullscreen", "--windowed"}, false, true, false, 80},
      {{"--windowed", "--fullscreen"}, true, true, false, 80},
      {{"--no-aspect", "--aspect"}, false, true, false, 80},
      {{"--aspect", "--no-aspect"}, false, false, false, 80},
      {{"--mute", "--no-mute"}, false, true, false, 80},
      {{"--volume", "10", "--volume=20"}, false, true, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const auto o = parse(c.words);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->fullscreen, c.fullscreen);
    EXPECT_EQ(o->aspect, c.aspect);
    EXPECT_EQ(o->mute, c.mute);
    EXPECT_EQ(o->volume, c.volume);
  }
}

TEST(CliOptions, BadOptionsAndValuesAreRefused) {
  struct Case {
    std::vector<std::string> words;
    const char* reason;  // a piece of the message
  };
  // A dash makes a word an option, so -d is refused though d alone would be a mode, and a lone --
  // does not open the way for a mode after it. Numbers are tried just past their ends, such as 17
  // for a scale of at most 16. The twenty nines exceed the largest 64-bit number, about 1.8e19,
  // and must be refused, not wrapped. A nan is false in any ordering comparison with a bound, so
  // it needs a case of its own.
  const Case cases[] = {
      {{"-v"}, "unknown option '-v'"},
      {{"--headles"}, "unknown option '--headles'"},
      {{"--headless", "v"}, "unexpected argument 'v'"},
      {{"v", "d"}, "unexpected argument 'd'"},
      {{"-d"}, "unknown option '-d'"},
      {{"--", "d"}, "unexpected argument 'd'"},
      {{"--max-frames", "ten"}, "--max-frames: bad value"},
      {{"--max-frames", "-1"}, "--max-frames: bad value"},
      {{"--max-frames", "1e3"}, "--max-frames: bad value"},
      {{"--max-frames", ""}, "--max-frames: bad value"},
      {{"--max-frames", "99999999999999999999"}, "--max-frames: bad value"},
      {{"--scale", "0"}, "--scale: bad value"},
      {{"--scale", "17"}, "--scale: bad value"},
      {{"--scale", "2x"}, "--scale: bad value"},
      {{"--volume", "101"}, "--volume: bad value"},
      {{"--volume", "-1"}, "--volume: bad value"},
      {{"--mouse-speed", "0"}, "--mouse-speed: bad value"},
      {{"--mouse-speed", "-2"}, "--mouse-speed: bad value"},
      {{"--mouse-speed", "nan"}, "--mouse-speed: bad value"},
      {{"--mouse-speed", "fast"}, "--mouse-speed: bad value"},
      {{"--pad-speed", "0"}, "--pad-speed: bad value"},
      {{"--scale", "0x3"}, "--scale: bad value"},
      {{"--scaling", "stretch"}, "--scaling: stretch not in {even,integer,fit}"},
      {{"--renderer", "opengl"}, "--renderer: opengl not in {auto,gpu,software}"},
      {{"--fullscreen=maybe"}, "--fullscreen: bad value 'maybe': expected true or false"},
      {{"--aspect=qq"}, "--aspect: bad value 'qq': expected true or false"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    std::string reason;
    EXPECT_FALSE(parse(c.words, &reason).has_value());
    // Looking for a piece leaves the rest of the message free to change. The escape byte in the
    // last case must come back as the four printable characters \x1b.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// Every option that takes a value, given none, says what the value should
// have been, in words.
TEST(CliOptions, AMissingValueSaysWhatItShouldBe) {
  struct Case {
    std::vector<std::string> words;
    const char* reason;  // the whole message
  };
  // An equals sign with nothing after it counts as a missing value, so --data= and --data give the
  // same message. An empty word of its own is different: the test above has it refused as a bad
  // value.
  const Case cases[] = {
      {{"--data"}, "--data needs a value: a file name"},
      {{"--data="}, "--data needs a value: a file name"},
      {{"--config"}, "--config needs a value: a file name"},
      {{"--script"}, "--script needs a value: a file name"},
      {{"--max-frames"}, "--max-frames needs a value: a whole number of frames"},
      {{"--tone-log"}, "--tone-log needs a value: a file name"},
      {{"--scale"}, "--scale needs a value: a whole number from 1 to 16"},
      {{"--mute", "--scale"}, "--scale needs a value: a whole number from 1 to 16"},
      {{"--scaling"}, "--scaling needs a value: even, integer or fit"},
      {{"--renderer"}, "--renderer needs a value: auto, gpu or software"},
      {{"--mouse-speed"}, "--mouse-speed needs a value: a number above 0, at most 100"},
      {{"--volume="}, "--volume needs a value: a whole number from 0 to 100"},
      {{"--record"}, "--record needs a value: a file name"},
      {{"--playback"}, "--playback needs a value: a file name"},
      {{"--timedemo"}, "--timedemo needs a value: a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    std::string reason;
    EXPECT_FALSE(parse(c.words, &reason).has_value());
    // The whole message is compared here, so a change to the wording of a hint has to be made in
    // this table as well.
    EXPECT_EQ(reason, c.reason);
  }
}

// A word of many megabytes is cut in the message, which says so.
TEST(CliOptions, ALongWordIsCutInTheMessage) {
  // The word is 1048576 bytes long. The message should keep its first 40 characters and then give
  // that full length.
  const std::string huge(1 << 20, '7');
  std::string reason;
  EXPECT_FALSE(parse({"--scale", huge}, &reason).has_value());
  EXPECT_EQ(reason, "--scale: bad value '" + huge.substr(0, 40) + "...' (cut: " + std::to_string(huge.size()) +
                        " bytes): expected a whole number from 1 to 16");
  // Now the long word is the option's name instead of a value, which is reported by another
  // message. Only its length is bounded, and a failure prints at most 200 characters of it.
  EXPECT_FALSE(parse({"--" + huge}, &reason).has_value());
  EXPECT_LT(reason.size(), 100u) << reason.substr(0, 200);
}

// --help fits a terminal of 80 columns.
TEST(CliOptions, UsageLinesFitEightyColumns) {
  std::istringstream usage(host::usageText());
  int lines = 0;
  // getline drops the line break, so size() is the width of the line in bytes, which equals its
  // columns as long as the text is plain ASCII.
  for (std::string line; std::getline(usage, line); ++lines) EXPECT_LE(line.size(), 80u) << line;
  // An empty usage text would pass the loop above without one check, so a least number of lines is
  // asked for.
  EXPECT_GT(lines, 20);
}

TEST(CliOptions, UsageNamesEveryOption) {
  const std::string usage = host::usageText();
  // An option added to the parser must be added to this list by hand; nothing here reads the
  // parser's own table.
  for (const char* option :
       {"--headless", "--script",    "--data",        "--max-frames", "--tone-log", "--help",   "--fullscreen",
        "--scale",    "--no-aspect", "--mouse-speed", "--volume",     "--mute",     "--record", "--playback",
        "--timedemo", "--version",   "--config",      "--no-config",  "--windowed", "--aspect", "--no-mute",
        "-h",         "--scaling",   "--renderer",    "--pad-speed"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// Settings of a config file lie beneath the command line.
TEST(CliOptions, AConfigFileGivesTheWindowsSettings) {
  // The text mixes the forms a line may take: spaces round the equals sign or none, a bare switch
  // name that means true, a blank line and a comment after a semicolon.
  const host::ConfigText config{"karvosel.ini",
                                "; remembered\nfullscreen = true\nscale = 3\n\naspect = false\nvolume=40\n"
                                "mute\nmouse-speed = 2.5\nscaling = integer\nrenderer = software\npad-speed = 1.75\n"};
  std::string warning;
  const auto o = parse({"d"}, nullptr, &config, &warning);
  ASSERT_TRUE(o);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(o->mode, "d");
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->scale, 3);
  EXPECT_FALSE(o->aspect);
  EXPECT_EQ(o->volume, 40);
  EXPECT_TRUE(o->mute);
  EXPECT_DOUBLE_EQ(o->mouseSpeed, 2.5);
  EXPECT_DOUBLE_EQ(o->padSpeed, 1.75);
  EXPECT_EQ(o->scaling, "integer");
  EXPECT_EQ(o->renderer, "software");

  // The same file is read again, now with words that contradict most of its settings.
  const auto over = parse(
      {"--windowed", "--scale", "2", "--aspect", "--volume", "70", "--no-mute", "--scaling", "fit", "--renderer=gpu"},
      nullptr, &config, &warning);
  ASSERT_TRUE(over);
  EXPECT_EQ(warning, "");
  EXPECT_FALSE(over->fullscreen);
  EXPECT_EQ(over->scale, 2);
  EXPECT_TRUE(over->aspect);
  EXPECT_EQ(over->volume, 70);
  EXPECT_FALSE(over->mute);
  // No word above names the mouse speed, so the file's 2.5 stays. The command line replaces single
  // settings and does not set the file aside as a whole.
  EXPECT_DOUBLE_EQ(over->mouseSpeed, 2.5);
  EXPECT_EQ(over->scaling, "fit");
  EXPECT_EQ(over->renderer, "gpu");
}

// Section headers group nothing (every setting is the window's) and are
// passed over; of a setting given twice the last line counts, whichever of
// its names it uses.
TEST(CliOptions, AConfigFilesHeadersArePassedOverAndTheLastLineCounts) {
  struct Case {
    const char* text;
    int volume;
    bool fullscreen;
  };
  // A volume of 80 or a fullscreen of false in a row that doesn't set it is the default. Quoted
  // and dashed names count as the plain one, so the row with 10 and then 30 gives 30. The windowed
  // line sets the same setting as fullscreen, so whichever stands last decides. One text ends
  // without a line break, and its last line must still be read.
  const Case cases[] = {
      {"[window]\nvolume = 3\n", 3, false},
      {"[window]\nvolume = 3\n[sound]\nfullscreen\n", 3, true},
      {"  [[window]]  \nvolume=4", 4, false},
      {"volume = 10\nvolume = 20\n", 20, false},
      {"volume = 10\nscale = 3\nvolume = 20\n", 20, false},
      {"[a]\nvolume = 10\n[b]\nvolume = 20\n", 20, false},
      {"\"volume\" = 10\n--volume = 30\n", 30, false},
      {"fullscreen = true\nwindowed\n", 80, false},
      {"windowed\nfullscreen = true\n", 80, true},
      // An earlier line of a setting is never taken, so nor is it judged.
      {"volume = loud\nvolume = 7\n", 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const host::ConfigText config{"karvosel.ini", c.text};
    std::string warning;
    const auto o = parse({}, nullptr, &config, &warning);
    ASSERT_TRUE(o);
    // For the row with a volume of loud this is the real check: the bad value would cause a
    // warning if it were judged before the later line replaced it.
    EXPECT_EQ(warning, "");
    EXPECT_EQ(o->volume, c.volume);
    EXPECT_EQ(o->fullscreen, c.fullscreen);
  }
}

// A file with a bad line is left out whole, with one warning that names the
// line and what is wrong with it in the file's terms, on one line of
// printable characters; the command line still counts.
TEST(CliOptions, ADamagedConfigFileIsNamedAndLeftOut) {
  using namespace std::string_literals;
  struct Case {
    // This is a std::string because some cases hold NUL bytes, at which a plain char pointer would
    // end the text. Their literals carry the s suffix for the same reason, as it keeps the full
    // length.
    std::string text;
    const char* line;    // where the warning points
    std::string reason;  // a piece of it
  };
  const std::string huge(1 << 20, 'x');
  const Case cases[] = {
      {"scale = 3\nvolume = loud\n", "line 2:", "--volume: bad value 'loud'"},
      {"scale = 3\n\n; a comment\nscale = 99\n", "line 4:", "--scale"},
      {"volume = 50\ncolour = red\n", "line 2:", "unknown setting 'colour'"},
      {"headless = true\n", "line 1:", "'headless' is an option of the command line, not a setting"},
      {"data = other.dat\n", "line 1:", "'data' is an option of the command line, not a setting"},
      {"scale = 2\n[window\nvolume = 3\n", "line 2:", "unknown setting '[window'"},
      {"volume\n", "line 1:", "volume needs a value: a whole number from 0 to 100"},
      {"scale = 2\nscaling = huge\n", "line 2:", "--scaling"},
      {"renderer = magic\n", "line 1:", "--renderer"},
      {"fullscreen = maybe\n", "line 1:", "--fullscreen: bad value 'maybe': expected true or false"},
      {" = 3\n", "line 1:", "a value without a setting's name"},
      {"volume = 50\nvol\0ume = 3\n"s, "line 2:", "a NUL byte in the line"},
      {"scale = 2\nvolume = 3\0\n"s, "line 2:", "a NUL byte in the line"},
      {"volume = 3\x1b[2J\n", "line 1:", "bad value '3\\x1b[2J'"},
      {"scale = 2\nvolume = " + huge + "\n",
       "line 2:", "bad value '" + huge.substr(0, 40) + "...' (cut: " + std::to_string(huge.size()) + " bytes)"},
      {"scale = 2\n" + huge + " = 1\n",
       "line 2:", "unknown setting '" + huge.substr(0, 40) + "...' (cut: " + std::to_string(huge.size()) + " bytes)"},
  };
  for (const Case& c : cases) {
    // Two of the texts hold a megabyte, so the trace shows only their start.
    SCOPED_TRACE(c.text.substr(0, 60));
    const host::ConfigText config{"/home/p/karvosel.ini", c.text};
    std::string warning;
    const auto o = parse({"--mute"}, nullptr, &config, &warning);
    ASSERT_TRUE(o);
    // rfind with a start of 0 can match only at the very beginning, so a result of 0 means the
    // warning opens with the file's name and the line number.
    EXPECT_EQ(warning.rfind("/home/p/karvosel.ini " + std::string(c.line), 0), 0u) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    EXPECT_NE(warning.find("using the default settings"), std::string::npos) << warning;
    EXPECT_LT(warning.size(), 300u);
    // The cast matters where char is signed, as bytes from 0x80 up would turn negative and fail. A
    // line break (0x0a) or an escape byte (0x1b) lies below 0x20 and is caught.
    for (const char ch : warning) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << warning;
    // Several texts have a good scale line before the bad one, such as the 3 in the first case.
    // Getting the default 0 shows that the good lines were dropped too.
    EXPECT_EQ(o->scale, 0);
    EXPECT_EQ(o->volume, 80);
    EXPECT_FALSE(o->dataFile);
    // Mute is off by default and no text here sets it, so it can only come from the command line,
    // which the damaged file must not affect.
    EXPECT_TRUE(o->mute);
  }
}

}  // namespace
