// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/keys.h"

#include <array>
#include <string>

namespace host {
namespace {

// Each key of the typing area: its scan code, its character unshifted and
// shifted. Letters are listed lower case; their shifted form is upper case.
struct TypingKey {
  std::uint8_t scan;
  char plain;
  char shifted;
};

// Each character stands in one row only, so the first match of a search is the only one.
constexpr std::array<TypingKey, 48> kTypingKeys{{
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'},         {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'},         {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'},         {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'},         {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'},         {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'},         {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'},         {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},         {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'},         {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {scan::kSpace, ' ', ' '},
}};

struct NamedKey {
  std::string_view name;
  pc::Keystroke key;
};

// The names that need a table; single letters, digits and f1 to f10 are worked out in keyByName.
constexpr std::array<NamedKey, 9> kNamedKeys{{
    {"esc", {scan::kEsc, 0x1B}},
    {"enter", {scan::kEnter, '\r'}},
    {"backspace", {scan::kBackspace, '\b'}},
    {"space", {scan::kSpace, ' '}},
    {"tab", {scan::kTab, '\t'}},
    {"up", {scan::kUp, 0}},
    {"down", {scan::kDown, 0}},
    {"left", {scan::kLeft, 0}},
    {"right", {scan::kRight, 0}},
}};

// Keeps punctuation from serving as a name: ";" is refused by keyByName, though keyForChar finds
// its key.
bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

// The character goes into the keystroke as given, so 'a' and 'A' share scan code 1Eh but carry 61h
// and 41h. One outside the table, such as a control code, gives nullopt.
std::optional<pc::Keystroke> keyForChar(char c) {
  for (const TypingKey& k : kTypingKeys) {
    if (k.plain == c || k.shifted == c) return pc::Keystroke{k.scan, static_cast<std::uint8_t>(c)};
  }
  return std::nullopt;
}

// Tries the fixed names, then a single letter or digit, then the function keys. A lone "f" is
// therefore the letter, and an empty or unknown name falls through to nullopt.
std::optional<pc::Keystroke> keyByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  if (name.size() == 1 && isLetterOrDigit(name[0])) return keyForChar(name[0]);
  if (name.size() >= 2 && name[0] == 'f') {
    const std::string_view digits = name.substr(1);
    for (int n = 1; n <= 10; ++n) {
      // Comparing with the number's own decimal text refuses "f01" and "f11", which a looser
      // reading could let in. "f10" gives 3Bh + 9 = 44h.
      if (digits == std::to_string(n)) return pc::Keystroke{static_cast<std::uint8_t>(scan::kF1 + n - 1), 0};
    }
  }
  return std::nullopt;
}

}  // namespace host
