// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/settings_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace host::window {

namespace {

constexpr int kVolumeStep = 10;
// The mouse speeds a step goes through; a speed of the file between two of
// them steps to the next.
constexpr std::array<double, 10> kSpeeds{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};

// The menu's lines: a title, a blank line, the rows, a blank line, a hint.
constexpr int kFirstRow = 2;
constexpr std::size_t kValueColumn = 13;
constexpr const char* kTitle = "Settings";
constexpr const char* kHint = "F1 or Esc closes";
constexpr const char* kNextStart = "  (next start)";
// Wide enough for the longest value, so that the box keeps its size, and
// no wider than 320 game pixels hold at the game's own size of text.
constexpr std::size_t kColumns = 39;

template <std::size_t N>
std::string around(const std::array<const char*, N>& words, const std::string& now, int by) {
  const auto at = std::find(words.begin(), words.end(), now);
  const int i = at == words.end() ? 0 : static_cast<int>(std::distance(words.begin(), at));
  const int n = static_cast<int>(N);
  return words[static_cast<std::size_t>(((i + by) % n + n) % n)];
}

std::string yesNo(bool on) { return on ? "true" : "false"; }

double steppedSpeed(double now, int by) {
  if (by > 0) {
    const auto next = std::upper_bound(kSpeeds.begin(), kSpeeds.end(), now);
    return next == kSpeeds.end() ? std::max(now, kSpeeds.back()) : *next;
  }
  const auto below = std::lower_bound(kSpeeds.begin(), kSpeeds.end(), now);
  return below == kSpeeds.begin() ? std::min(now, kSpeeds.front()) : *std::prev(below);
}

std::string speedText(double speed) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", speed);
  return text;
}

const std::array<SettingRow, 7> kRows{{
    {"Scaling", "scaling", [](const Options& o) { return o.scaling; },
     [](Options& o, int by) { o.scaling = around(kScalingWords, o.scaling, by); }, SettingEffect::scaling},
    {"Full screen", "fullscreen", [](const Options& o) { return yesNo(o.fullscreen); },
     [](Options& o, int) { o.fullscreen = !o.fullscreen; }, SettingEffect::fullscreen},
    {"Volume", "volume", [](const Options& o) { return std::to_string(o.volume); },
     [](Options& o, int by) { o.volume = steppedVolume(o.volume, by); }, SettingEffect::volume},
    {"Mute", "mute", [](const Options& o) { return yesNo(o.mute); }, [](Options& o, int) { o.mute = !o.mute; },
     SettingEffect::mute},
    {"Mouse speed", "mouse-speed", [](const Options& o) { return speedText(o.mouseSpeed); },
     [](Options& o, int by) { o.mouseSpeed = steppedSpeed(o.mouseSpeed, by); }, SettingEffect::mouseSpeed},
    {"Pad speed", "pad-speed", [](const Options& o) { return speedText(o.padSpeed); },
     [](Options& o, int by) { o.padSpeed = steppedSpeed(o.padSpeed, by); }, SettingEffect::padSpeed},
    // The window draws the way it chose at its start (the graphics card
    // probed, OpenGL loaded or not): another takes effect at the next
    // start rather than the window being made again under the game.
    {"Renderer", "renderer", [](const Options& o) { return o.renderer; },
     [](Options& o, int by) { o.renderer = around(kRendererWords, o.renderer, by); }, SettingEffect::nextStart},
}};

// How a value reads in the menu.
std::string shown(const SettingRow& row, const Options& o) {
  std::string v = row.value(o);
  if (v == "true") v = "on";
  if (v == "false") v = "off";
  return "< " + v + " >" + (row.effect == SettingEffect::nextStart ? kNextStart : "");
}

}  // namespace

std::span<const SettingRow> settingRows() { return kRows; }

const SettingRow* settingRow(std::string_view name) {
  const auto at = std::find_if(kRows.begin(), kRows.end(), [&](const SettingRow& r) { return r.name == name; });
  return at == kRows.end() ? nullptr : &*at;
}

int steppedVolume(int volume, int by) { return std::clamp(volume + by * kVolumeStep, 0, kLoudest); }

std::optional<std::size_t> SettingsMenu::press(Key key, Options& o) {
  const std::size_t n = kRows.size();
  switch (key) {
    case Key::up: chosen_ = (chosen_ + n - 1) % n; return std::nullopt;
    case Key::down: chosen_ = (chosen_ + 1) % n; return std::nullopt;
    case Key::less:
    case Key::more: {
      const std::string before = kRows[chosen_].value(o);
      kRows[chosen_].step(o, key == Key::more ? 1 : -1);
      if (kRows[chosen_].value(o) == before) return std::nullopt;
      return chosen_;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> SettingsMenu::click(OverlayCell cell, bool back, Options& o) {
  const int row = cell.line - kFirstRow;
  if (row < 0 || row >= static_cast<int>(kRows.size())) return std::nullopt;
  chosen_ = static_cast<std::size_t>(row);
  if (static_cast<std::size_t>(cell.column) < kValueColumn) return std::nullopt;
  return press(back ? Key::less : Key::more, o);
}

Overlay SettingsMenu::overlay(const Options& o) const {
  Overlay out;
  out.lines.emplace_back(kTitle);
  out.lines.emplace_back();
  for (const SettingRow& row : kRows) {
    std::string line = row.label;
    line.resize(kValueColumn, ' ');
    out.lines.push_back(line + shown(row, o));
  }
  out.lines.emplace_back();
  out.lines.emplace_back(kHint);
  // The title and the hint centred over the rows.
  std::size_t width = kColumns;
  for (const std::string& l : out.lines) width = std::max(width, l.size());
  for (std::size_t i : {std::size_t{0}, out.lines.size() - 1})
    out.lines[i].insert(0, (width - out.lines[i].size()) / 2, ' ');
  for (std::string& l : out.lines) l.resize(width, ' ');
  out.lit = kFirstRow + static_cast<int>(chosen_);
  return out;
}

}  // namespace host::window
