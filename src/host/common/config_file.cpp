// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "host/common/environment.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The setting a line gives, or empty for comments, sections and blanks.
std::string settingName(const std::string& line) {
  const std::string t = trimmed(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return {};
  return trimmed(t.substr(0, t.find('=')));
}

}  // namespace

std::string configPath(const Options& options, const std::string& xdgConfigHome, const std::string& home) {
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
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const auto& [name, value] : settings) {
    const std::string line = name + " = " + value;
    bool found = false;
    for (std::string& l : lines) {
      if (settingName(l) != name) continue;
      l = line;
      found = true;
      break;
    }
    if (!found) lines.push_back(line);
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\n";

  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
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

void rememberChanges(const Options& options, const ChangedSettings& changed) {
  if (!options.configFile) return;
  std::vector<std::pair<std::string, std::string>> settings;
  if (changed.fullscreen) settings.emplace_back("fullscreen", *changed.fullscreen ? "true" : "false");
  if (changed.volume) settings.emplace_back("volume", std::to_string(*changed.volume));
  if (settings.empty()) return;
  std::string error;
  if (!rememberSettings(*options.configFile, settings, error)) {
    std::fprintf(stderr, "karvosel: settings not remembered: %s\n", error.c_str());
  }
}

}  // namespace host
