// SPDX-License-Identifier: GPL-2.0-or-later
// Remembering settings in the player's config file: the player's own lines
// stay as they were, a setting changes in place or is added; and finding a
// damaged file's first bad line.
#include "host/common/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "host/common/config_lines.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override { dir = scratch.path(); }
  testfiles::ScratchDir scratch;
  fs::path dir;
};

TEST_F(ConfigFile, SettingsChangeInPlaceAndTheRestIsKept) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"", "fullscreen = true\nvolume = 35\n"},
      {"; mine\nvolume=90\nscale = 3\n", "; mine\nvolume = 35\nscale = 3\nfullscreen = true\n"},
      {"fullscreen = false\n# note\n  volume  = 1\n", "fullscreen = true\n# note\nvolume = 35\n"},
      {"scale = 2", "scale = 2\nfullscreen = true\nvolume = 35\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const fs::path ini = dir / "karvosel.ini";
    testfiles::writeBytes(ini, {c.before, c.before + std::string(c.before).size()});
    std::string error;
    ASSERT_TRUE(host::rememberSettings(ini.string(), {{"fullscreen", "true"}, {"volume", "35"}}, error)) << error;
    EXPECT_EQ(testfiles::readText(ini), c.after);
  }
}

// What is remembered is what is read back: the line changed is the one the
// reader takes, the last of the setting, whichever of its names it uses.
TEST_F(ConfigFile, ASettingGivenTwiceIsRememberedInItsLastLine) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"volume = 10\nscale = 3\nvolume = 20\n", "volume = 10\nscale = 3\nvolume = 35\nfullscreen = true\n"},
      {"volume = 10\nvolume = 20\n", "volume = 10\nvolume = 35\nfullscreen = true\n"},
      {"[a]\nvolume = 10\n[b]\n\"volume\" = 20\nfullscreen = false\nwindowed\n",
       "[a]\nvolume = 10\n[b]\nvolume = 35\nfullscreen = false\nfullscreen = true\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const fs::path ini = dir / "karvosel.ini";
    testfiles::writeBytes(ini, {c.before, c.before + std::string(c.before).size()});
    std::string error;
    ASSERT_TRUE(host::rememberSettings(ini.string(), {{"volume", "35"}, {"fullscreen", "true"}}, error)) << error;
    EXPECT_EQ(testfiles::readText(ini), c.after);

    const auto text = host::readConfig(ini.string(), error);
    ASSERT_TRUE(text) << error;
    char program[] = "karvosel";
    char* argv[] = {program, nullptr};
    std::string warning;
    const auto read = host::parseOptions(1, argv, error, &*text, &warning);
    ASSERT_TRUE(read);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(read->volume, 35);
    EXPECT_TRUE(read->fullscreen);
  }
}

TEST_F(ConfigFile, TheFileAndItsFolderAreMadeWhenMissing) {
  const fs::path ini = dir / "config" / "karvosel" / "karvosel.ini";
  std::string error;
  ASSERT_TRUE(host::rememberSettings(ini.string(), {{"fullscreen", "false"}}, error)) << error;
  EXPECT_EQ(testfiles::readText(ini), "fullscreen = false\n");
}

// A plain file where the folder should be stops even root.
TEST_F(ConfigFile, AFolderThatCannotBeMadeIsReported) {
  testfiles::writeBytes(dir / "karvosel", {'x'});
  const fs::path ini = dir / "karvosel" / "karvosel.ini";
  std::string error;
  EXPECT_FALSE(host::rememberSettings(ini.string(), {{"volume", "2"}}, error));
  EXPECT_NE(error.find((dir / "karvosel").string()), std::string::npos) << error;
  EXPECT_EQ(testfiles::readText(dir / "karvosel"), "x");
}

TEST_F(ConfigFile, ThePlaceFollowsTheOptionsAndTheEnvironment) {
  host::Options o;
  EXPECT_EQ(host::configPath(o, "/x/cfg", "/home/p"), "/x/cfg/karvosel/karvosel.ini");
  EXPECT_EQ(host::configPath(o, "relative", "/home/p"), "/home/p/.config/karvosel/karvosel.ini");
  EXPECT_EQ(host::configPath(o, "", "/home/p"), "/home/p/.config/karvosel/karvosel.ini");
  EXPECT_EQ(host::configPath(o, "", ""), "");
  o.configFile = "my.ini";
  EXPECT_EQ(host::configPath(o, "/x/cfg", "/home/p"), "my.ini");
  o.noConfig = true;
  EXPECT_EQ(host::configPath(o, "/x/cfg", "/home/p"), "");
}

// The first bad line of a damaged file, found by halving: the half that
// holds it is asked about again, the other never.
TEST(ConfigBadLine, TheHalfThatHoldsItIsAskedAgain) {
  struct Case {
    const char* text;
    std::size_t number;  // 0: none alone
    const char* line;
  };
  const Case cases[] = {
      {"bad\n", 1, "bad"},
      {"bad", 1, "bad"},
      {"a\nb\nbad\nc\nbad too\n", 3, "bad"},
      {"bad first\na\nb\nc\nd\ne\nf\n", 1, "bad first"},
      {"a\nb\nc\nd\ne\nf\ng\nbad last", 8, "bad last"},
      // Refused only together.
      {"x\ny\n", 0, ""},
  };
  const auto refused = [](std::string_view lines) {
    return lines.find("bad") != std::string_view::npos ||
           (lines.find('x') != std::string_view::npos && lines.find('y') != std::string_view::npos);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto bad = host::firstBadLine(c.text, refused);
    if (c.number == 0) {
      EXPECT_FALSE(bad);
      continue;
    }
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->number, c.number);
    EXPECT_EQ(bad->text, c.line);
  }
}

// A million lines before the bad one take about twenty parses of the
// settings, over about as many lines as the file has, not one parse a line.
TEST(ConfigBadLine, AMillionLinesTakeAFewParses) {
  constexpr std::size_t kLines = 1'000'000;
  std::string text;
  for (std::size_t i = 1; i < kLines; ++i) text += i % 2 ? "volume = 50\n" : "scale = 3\n";
  text += "volume = loud\n";
  // Searched as the reader searches it.
  const std::string settings = host::settingsText(text, host::settingKeys());
  std::size_t parses = 0, parsed = 0;
  const auto bad = host::firstBadLine(settings, [&](std::string_view lines) {
    ++parses;
    parsed += lines.size();
    return host::settingsRefused(lines);
  });
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->number, kLines);
  EXPECT_EQ(bad->text, "volume = loud");
  EXPECT_LE(parses, 21u);  // log2 of a million, and the line alone
  EXPECT_LE(parsed, settings.size());

  // The reader says so.
  const host::ConfigText config{"karvosel.ini", text};
  char program[] = "karvosel";
  char* argv[] = {program, nullptr};
  std::string error, warning;
  ASSERT_TRUE(host::parseOptions(1, argv, error, &config, &warning));
  EXPECT_EQ(warning.rfind("karvosel.ini line 1000000: --volume: bad value 'loud'", 0), 0u) << warning;
}

}  // namespace
