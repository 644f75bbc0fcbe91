// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of karvosel.ini as its reader and its writer both see them:
// which setting a line gives, which line of a setting counts, the section
// headers a player may write, and the search for a damaged file's first bad
// line.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// "[window]": a header, which the file may have and which groups nothing,
// since every setting is the window's.
bool isSectionHeader(std::string_view line);

// The setting a line gives, as the reader names it ("volume" for
// `  "volume" = 3`); empty for blank lines, comments and section headers.
std::string settingName(std::string_view line);

// The setting a name stands for ("fullscreen" for "windowed"): what makes
// two lines the same setting.
using SettingKey = std::function<std::string(const std::string& name)>;

// The text as the settings are read from it: section headers, and each line
// of a setting that a later line gives again, made blank lines, so that a
// setting's last line is the one that counts and every line keeps its
// number.
std::string settingsText(std::string_view text, const SettingKey& key);

// Whether the settings of these lines, alone, are refused.
using LinesRefused = std::function<bool(std::string_view lines)>;

struct BadLine {
  std::size_t number = 0;  // from 1
  std::string_view text;   // without its end of line
};

// The first line of a refused text that is refused alone. The text is
// halved and only the half that holds the line is asked about again, so a
// text of N lines costs about log2(N) asks over N lines in all. Nothing when
// no line is refused alone (the lines are bad only together).
std::optional<BadLine> firstBadLine(std::string_view text, const LinesRefused& refused);

}  // namespace host
