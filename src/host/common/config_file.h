// SPDX-License-Identifier: GPL-2.0-or-later
// The player's remembered settings: a small INI file of the window's
// options, read beneath the command line and updated when the player
// changes a setting in the window.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/common/options.h"

namespace host {

inline constexpr const char* kConfigFileName = "karvosel.ini";

// --config FILE, else $XDG_CONFIG_HOME/karvosel/karvosel.ini (a relative
// $XDG_CONFIG_HOME counts as unset), else ~/.config/karvosel/karvosel.ini;
// empty with --no-config or without any home.
std::string configPath(const Options& options, const std::string& xdgConfigHome, const std::string& home);

// The same, from this process's environment.
std::string configPath(const Options& options);

// The file's text; a missing file is an empty one. nullopt and `error` when
// it exists but cannot be read.
std::optional<ConfigText> readConfig(const std::string& path, std::string& error);

// Sets each `name = value` in the file, in place of the setting's last line
// (the one its reader takes) where it has one, else at its end, keeping
// every other line; makes the file (and its folder) if needed. The file is
// replaced whole. False and `error` on failure.
bool rememberSettings(const std::string& path, const std::vector<std::pair<std::string, std::string>>& settings,
                      std::string& error);

// What the player changed in the window during a run, as the file writes
// it ("volume", "60"): each setting once, in the order first changed.
struct ChangedSettings {
  std::vector<std::pair<std::string, std::string>> settings;
  // The setting's latest value.
  void set(const std::string& name, const std::string& value);
};

// Remembers the changes in the file the run's settings came from (none
// without one, or without a change); a failure is said on standard error.
void rememberChanges(const Options& options, const ChangedSettings& changed);

}  // namespace host
