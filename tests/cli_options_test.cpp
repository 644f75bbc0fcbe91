// The command line `karvosel [MODE] [OPTIONS]`: which argument is the mode,
// how values are read, and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/common/options.h"

namespace {

// Parses the words after the program name.
std::optional<host::Options> parse(std::vector<std::string> words, std::string* reason = nullptr) {
  std::vector<std::string> storage{"karvosel"};
  storage.insert(storage.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& w : storage) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string error;
  auto options = host::parseOptions(static_cast<int>(storage.size()), argv.data(), error);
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
  EXPECT_EQ(d->maxFrames, 100000u);
  EXPECT_FALSE(d->dataFile);
  EXPECT_FALSE(d->scriptFile);
  EXPECT_FALSE(d->toneLog);

  const auto o = parse({"s", "--headless", "--script", "in.txt", "--data=game.dat", "--max-frames", "250",
                        "--tone-log", "t.log", "--fullscreen", "--scale", "3", "--no-aspect", "--mouse-speed",
                        "1.5", "--volume=0", "--mute", "--record", "r.dem", "--playback", "p.dem", "--timedemo",
                        "t.dem", "--help"});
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
      {{"--headless=1"}, "takes no value"},
      {{"--script"}, "--script needs"},
      {{"--data="}, "bad value '' for --data"},
      {{"--max-frames", "ten"}, "for --max-frames"},
      {{"--max-frames", "-1"}, "for --max-frames"},
      {{"--max-frames", "1e3"}, "for --max-frames"},
      {{"--max-frames", ""}, "for --max-frames"},
      {{"--max-frames", "99999999999999999999"}, "for --max-frames"},
      {{"--scale", "0"}, "for --scale"},
      {{"--scale", "17"}, "for --scale"},
      {{"--scale", "2x"}, "for --scale"},
      {{"--volume", "101"}, "for --volume"},
      {{"--volume", "-1"}, "for --volume"},
      {{"--mouse-speed", "0"}, "for --mouse-speed"},
      {{"--mouse-speed", "-2"}, "for --mouse-speed"},
      {{"--mouse-speed", "nan"}, "for --mouse-speed"},
      {{"--mouse-speed", "fast"}, "for --mouse-speed"},
      {{"--tone-log"}, "--tone-log needs"},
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
  for (const char* option : {"--headless", "--script", "--data", "--max-frames", "--tone-log", "--help",
                             "--fullscreen", "--scale", "--no-aspect", "--mouse-speed", "--volume", "--mute",
                             "--record", "--playback", "--timedemo"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
