// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/config_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "host/common/config_lines.h"
#include "host/common/environment.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace host {

namespace fs = std::filesystem;

std::string configPath(const Options& options, const std::string& xdgConfigHome, const std::string& home) {
  // This test comes first, so noConfig wins even when a file was named. The empty path means that
  // there is no settings file.
  if (options.noConfig) return {};
  if (options.configFile) return *options.configFile;
  if (!xdgConfigHome.empty() && fs::path(xdgConfigHome).is_absolute()) {
    return (fs::path(xdgConfigHome) / "karvosel" / kConfigFileName).string();
  }
  if (home.empty()) return {};
  return (fs::path(home) / ".config" / "karvosel" / kConfigFileName).string();
}

std::string configPath(const Options& options) {
  return configPath(options, envOrEmpty("XDG_CONFIG_HOME"), envOrEmpty("HOME"));
}

std::optional<ConfigText> readConfig(const std::string& path, std::string& error) {
  ConfigText config{path, {}};
  sys::ReadError readError;
  const auto bytes = sys::readWholeFile(path, readError);
  if (!bytes) {
    // Only a file that does not exist counts as empty. Any other failure must be reported, or
    // rememberSettings would take an unreadable file for an empty one and replace the player's
    // lines with just the new settings.
    if (readError.kind == sys::ReadError::Kind::open && readError.code == ENOENT) return config;
    error = "cannot read " + path + ": " + readError.text;
    return std::nullopt;
  }
  config.text.assign(bytes->begin(), bytes->end());
  return config;
}

bool rememberSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& settings,
                      std::string& error) {
  const auto old = readConfig(path, error);
  if (!old) return false;
  std::vector<std::string> lines;
  std::istringstream in(old->text);
  // getline drops the line ends and the rebuilt text gives each line one back, so a last line
  // without an end of line gains one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Names in the file go through this key before they are compared, but the names in settings do
  // not, so callers must pass the name the key yields: "fullscreen", not "windowed".
  const SettingKey key = settingKeys();
  for (const auto& setting : settings) {
    const std::string& name = setting.first;
    // The reader takes a setting's last line ("windowed = true" is one of
    // full screen), so that is the one changed.
    const std::string line = name + " = " + setting.second;
    // The search runs from the end, so it stops at the last line of the setting. Blank lines,
    // comments and headers give an empty name and never match.
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& l) {
      const std::string given = settingName(l);
      return !given.empty() && key(given) == name;
    });
    // The whole line is replaced, including its spelling of the name: "windowed = true" becomes
    // "fullscreen = true" when fullscreen is set to true.
    if (last != lines.rend()) *last = line;
    else lines.push_back(line);
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\n";

  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  // A bare file name has no parent folder to make. A folder that already exists is not an error,
  // which is why ec is tested and not the returned bool.
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  std::string reason;
  if (!sys::saveFile(path, std::vector<std::uint8_t>(text.begin(), text.end()), reason)) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

void ChangedSettings::set(const std::string& name, const std::string& value) {
  const auto given = std::find_if(settings.begin(), settings.end(), [&](const auto& s) { return s.first == name; });
  // A repeated change overwrites the value in place, so the entry keeps its position and
  // rememberSettings handles each name once.
  if (given != settings.end()) given->second = value;
  else settings.emplace_back(name, value);
}

void rememberChanges(const Options& options, const ChangedSettings& changed) {
  if (!options.configFile || changed.settings.empty()) return;
  std::string error;
  if (!rememberSettings(*options.configFile, changed.settings, error)) {
    // The failure goes no further than this message: the caller gets no result to act on.
    std::fprintf(stderr, "karvosel: settings not remembered: %s\n", error.c_str());
  }
}

}  // namespace host
