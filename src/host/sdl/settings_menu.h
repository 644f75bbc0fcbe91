// SPDX-License-Identifier: GPL-2.0-or-later
// The window's settings menu (F1): one row a setting of karvosel.ini, each
// changed by the keys or a click on its value. It knows the settings as the
// options hold them and the lines the overlay shows; the window carries out
// what a change means.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/common/options.h"
#include "host/sdl/overlay.h"

namespace host::window {

// What the window must do once a setting has changed.
enum class SettingEffect { scaling, fullscreen, volume, mute, mouseSpeed, padSpeed, nextStart };

// One row: a new setting of the menu is one of these.
struct SettingRow {
  const char* label;  // as the menu shows it
  const char* name;   // in karvosel.ini, as its reader names it
  // The value as the file writes it.
  std::string (*value)(const Options& o);
  // A step up (+1) or down (-1): choices go round, numbers stop at their ends.
  void (*step)(Options& o, int by);
  SettingEffect effect;
};

std::span<const SettingRow> settingRows();
// The row of a setting of the file; nullptr for none.
const SettingRow* settingRow(std::string_view name);

// The volume a step of Ctrl+plus, Ctrl+minus or the menu gives.
int steppedVolume(int volume, int by);

class SettingsMenu {
 public:
  enum class Key { up, down, less, more };

  // What a key does; the row whose setting changed, if one did.
  std::optional<std::size_t> press(Key key, Options& o);
  // What a click on the overlay's character `cell` does: on a row's value,
  // a step (down with `back`, the right button); on its name, the row is
  // chosen.
  std::optional<std::size_t> click(OverlayCell cell, bool back, Options& o);
  std::size_t chosen() const { return chosen_; }
  // The menu as it is drawn, the chosen row lit.
  Overlay overlay(const Options& o) const;

 private:
  std::size_t chosen_ = 0;
};

}  // namespace host::window
