// SPDX-License-Identifier: GPL-2.0-or-later
// The headless script parser on any text. What it accepts must be a script
// it would read again the same way when written out in its own syntax; what
// it refuses must name the line.
#include <string>
#include <string_view>

#include "host/common/keys.h"
#include "host/common/script.h"
#include "support.h"

namespace {

using host::ScriptEvent;

// The name under which `key NAME` gives this keystroke, if any.
std::string keyName(const pc::Keystroke& k) {
  // Named keys are tried before the bare character, so a key that has both forms is written by its
  // name.
  static const char* const kNames[] = {"esc", "enter", "backspace", "space", "tab", "up", "down", "left", "right", "f1",
                                       "f2",  "f3",    "f4",        "f5",    "f6",  "f7", "f8",   "f9",   "f10"};
  for (const char* name : kNames) {
    const auto named = host::keyByName(name);
    if (named && named->word() == k.word()) return name;
  }
  // The string holds the character alone, so a keystroke with the same character but a different
  // word() fails the comparison and ends with no name.
  const std::string single(1, static_cast<char>(k.ch));
  if (const auto named = host::keyByName(single); named && named->word() == k.word()) return single;
  return {};
}

// One line that parses back to `e`; empty when the syntax has none.
std::string lineFor(const ScriptEvent& e) {
  // Every line opens with its frame number, so an event at frame 12 begins "at 12 ".
  const std::string at = "at " + std::to_string(e.frame) + " ";
  static const char* const kButtons[] = {"left", "right", "middle"};
  switch (e.kind) {
    case ScriptEvent::Kind::press:
    case ScriptEvent::Kind::release:
      // The button indexes kButtons directly and must be 0 to 2; button 1 is written as "right".
      return at + (e.kind == ScriptEvent::Kind::press ? "press " : "release ") + kButtons[e.button];
    case ScriptEvent::Kind::move: return at + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case ScriptEvent::Kind::cursor: return at + "cursor " + std::to_string(e.x) + " " + std::to_string(e.y);
    case ScriptEvent::Kind::keys: {
      // A single nameable keystroke is written as `key` even if it was typed; same() compares
      // keystrokes, so the change of command does not show.
      if (e.keys.size() == 1 && !keyName(e.keys[0]).empty()) return at + "key " + keyName(e.keys[0]);
      std::string text;
      for (const pc::Keystroke& k : e.keys) {
        const auto typed = host::keyForChar(static_cast<char>(k.ch));
        // One keystroke that its character alone does not give back makes the whole event
        // unwritable, since `type` carries nothing but characters.
        if (!typed || typed->word() != k.word()) return {};
        text += static_cast<char>(k.ch);
      }
      return text.empty() ? std::string() : at + "type " + text;
    }
    case ScriptEvent::Kind::screenshot: return at + "screenshot " + e.file;
    case ScriptEvent::Kind::vga: return at + "vga " + e.file;
    case ScriptEvent::Kind::state: return at + "state " + e.file;
    case ScriptEvent::Kind::quit: return at + "quit";
  }
  return {};
}

bool same(const ScriptEvent& a, const ScriptEvent& b) {
  // The key counts are compared here so that the loop below can index both lists by the length of
  // one.
  if (a.frame != b.frame || a.kind != b.kind || a.button != b.button || a.x != b.x || a.y != b.y || a.file != b.file ||
      a.keys.size() != b.keys.size())
    return false;
  for (std::size_t i = 0; i < a.keys.size(); ++i)
    if (a.keys[i].word() != b.keys[i].word()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = host::parseScript(text, error);
  if (!script) {
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with "line ".
    if (error.rfind("line ", 0) != 0) fuzz::broken("a refusal that names no line: " + error);
    return 0;
  }
  std::string written;
  for (std::size_t i = 0; i < script->events.size(); ++i) {
    const ScriptEvent& e = script->events[i];
    // Events may share a frame; only a step backwards is a fault.
    if (i > 0 && e.frame < script->events[i - 1].frame) fuzz::broken("frames go back");
    if (e.kind == ScriptEvent::Kind::keys && e.keys.empty()) fuzz::broken("a key event without keys");
    const std::string line = lineFor(e);
    if (line.empty()) fuzz::broken("an event that the script syntax cannot say, line " + std::to_string(e.line));
    written += line + "\n";
  }
  std::string again;
  const auto reread = host::parseScript(written, again);
  if (!reread) fuzz::broken("its own writing refused: " + again + "\n" + written);
  // The counts must agree before the loop, which indexes both lists by the length of the reread
  // one.
  if (reread->events.size() != script->events.size()) fuzz::broken("a different number of events read back");
  for (std::size_t i = 0; i < reread->events.size(); ++i)
    if (!same(reread->events[i], script->events[i]))
      fuzz::broken("event " + std::to_string(i) + " reads back differently: " + lineFor(script->events[i]));
  return 0;
}
