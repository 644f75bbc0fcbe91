// SPDX-License-Identifier: GPL-2.0-or-later
// Remembering settings in the player's config file: the player's own lines
// stay as they were, a setting changes in place or is added.
#include "host/common/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
