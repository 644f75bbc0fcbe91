// SPDX-License-Identifier: GPL-2.0-or-later
// The command line `karvosel [MODE] [OPTIONS]`: which argument is the mode,
// how values are read, and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/common/options.h"

namespace {

// Parses the words after the program name, with a config file's text if
// given.
std::optional<host::Options> parse(std::vector<std::string> words, std::string* reason = nullptr,
                                   const host::ConfigText* config = nullptr, std::string* warning = nullptr) {
  std::vector<std::string> storage{"karvosel"};
  storage.insert(storage.end(), words.begin(), words.end());
  std::vector<char*> argv;
  argv.reserve(storage.size());
  for (std::string& w : storage) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string error;
  auto options = host::parseOptions(static_cast<int>(storage.size()), argv.data(), error, config, warning);
  if (!options && error.empty()) ADD_FAILURE() << "a refusal without a reason";
  if (reason) *reason = error;
  return options;
}

TEST(CliOptions, TheFirstArgumentIsTheModeUnlessItIsAnOption) {
  struct Case {
    std::vector<std::string> words;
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
    SCOPED_TRACE(testing::PrintToString(c.words));
    const auto o = parse(c.words);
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
  EXPECT_EQ(d->scale, 0);
  EXPECT_TRUE(d->aspect);
  EXPECT_EQ(d->volume, 80);
  EXPECT_EQ(d->scaling, "even");
  EXPECT_EQ(d->renderer, "auto");
  EXPECT_FALSE(d->mute);
  EXPECT_FALSE(d->configFile);
  EXPECT_FALSE(d->noConfig);
  EXPECT_EQ(d->maxFrames, 100000u);
  EXPECT_FALSE(d->dataFile);
  EXPECT_FALSE(d->scriptFile);
  EXPECT_FALSE(d->toneLog);

  const auto o = parse({"s",           "--headless",    "--script", "in.txt",       "--data=game.dat", "--max-frames",
                        "250",         "--tone-log",    "t.log",    "--fullscreen", "--scale",         "3",
                        "--no-aspect", "--mouse-speed", "1.5",      "--volume=0",   "--mute",          "--record",
                        "r.dem",       "--playback",    "p.dem",    "--timedemo",   "t.dem",           "--help",
                        "--version",   "--config",      "k.ini",    "--no-config"});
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
  const Case cases[] = {
      {{"-v"}, "unknown option '-v'"},
      {{"--headles"}, "unknown option '--headles'"},
      {{"--headless", "v"}, "unexpected argument 'v'"},
      {{"v", "d"}, "unexpected argument 'd'"},
      {{"-d"}, "unknown option '-d'"},
      {{"--", "d"}, "unexpected argument 'd'"},
      {{"--script"}, "--script"},
      {{"--data="}, "--data"},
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
      {{"--scale", "0x3"}, "--scale: bad value"},
      {{"--tone-log"}, "--tone-log"},
      {{"--scaling", "stretch"}, "--scaling: stretch not in {even,integer,fit}"},
      {{"--renderer", "opengl"}, "--renderer: opengl not in {auto,gpu,software}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    std::string reason;
    EXPECT_FALSE(parse(c.words, &reason).has_value());
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST(CliOptions, UsageNamesEveryOption) {
  const std::string usage = host::usageText();
  for (const char* option :
       {"--headless", "--script",    "--data",        "--max-frames", "--tone-log", "--help",   "--fullscreen",
        "--scale",    "--no-aspect", "--mouse-speed", "--volume",     "--mute",     "--record", "--playback",
        "--timedemo", "--version",   "--config",      "--no-config",  "--windowed", "--aspect", "--no-mute",
        "-h",         "--scaling",   "--renderer"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// Settings of a config file lie beneath the command line.
TEST(CliOptions, AConfigFileGivesTheWindowsSettings) {
  const host::ConfigText config{"karvosel.ini",
                                "; remembered\nfullscreen = true\nscale = 3\n\naspect = false\nvolume=40\n"
                                "mute\nmouse-speed = 2.5\nscaling = integer\nrenderer = software\n"};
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
  EXPECT_EQ(o->scaling, "integer");
  EXPECT_EQ(o->renderer, "software");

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
  EXPECT_DOUBLE_EQ(over->mouseSpeed, 2.5);
  EXPECT_EQ(over->scaling, "fit");
  EXPECT_EQ(over->renderer, "gpu");
}

// A file with a bad line is left out whole, with one warning that names the
// line; the command line still counts.
TEST(CliOptions, ADamagedConfigFileIsNamedAndLeftOut) {
  struct Case {
    const char* text;
    const char* line;    // where the warning points
    const char* reason;  // a piece of it
  };
  const Case cases[] = {
      {"scale = 3\nvolume = loud\n", "line 2:", "--volume: bad value 'loud'"},
      {"scale = 3\n\n; a comment\nscale = 99\n", "line 4:", "--scale"},
      {"volume = 50\ncolour = red\n", "line 2:", "colour"},
      {"headless = true\n", "line 1:", "headless"},
      {"data = other.dat\n", "line 1:", "data"},
      {"scale = 2\n[window]\nvolume = 3\n", "line 2:", "window"},
      {"volume\n", "line 1:", "--volume"},
      {"scale = 2\nscaling = huge\n", "line 2:", "--scaling"},
      {"renderer = magic\n", "line 1:", "--renderer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const host::ConfigText config{"/home/p/karvosel.ini", c.text};
    std::string warning;
    const auto o = parse({"--mute"}, nullptr, &config, &warning);
    ASSERT_TRUE(o);
    EXPECT_EQ(warning.rfind("/home/p/karvosel.ini " + std::string(c.line), 0), 0u) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    EXPECT_NE(warning.find("using the default settings"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    EXPECT_EQ(o->scale, 0);
    EXPECT_EQ(o->volume, 80);
    EXPECT_FALSE(o->dataFile);
    EXPECT_TRUE(o->mute);
  }
}

}  // namespace
