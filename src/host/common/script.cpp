// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/script.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "host/common/keys.h"
#include "sys/read_file.h"

namespace host {
namespace {

// Turns the text of a script into a list of events, or into one message about the first line that
// is wrong. The text is cut at newlines; a line is split into words, its comment is dropped unless
// it is a `type` line, and the words go to a parser that picks a method by the third word. That
// method fills the event's kind and arguments and returns a reason on failure, nothing on success.
// Words are views into the text, so the text must outlive the parsing; the finished events own
// their strings.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line, each with where it starts in the line.
struct Word {
  std::string_view text;
  std::size_t start;
};

// Blanks at the end of a line leave an empty last word, which the test of `i` against `start`
// drops.
std::vector<Word> splitWords(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.push_back({line.substr(start, i - start), start});
  }
  return words;
}

std::string quoted(std::string_view s) {
  // Built by appending: GCC 12 gives a false -Wrestrict for "'" + s + "'".
  std::string out(1, '\'');
  out.append(s);
  out.push_back('\'');
  return out;
}

// The whole word must be the number: "12x", "+5", an empty word and a value too large for T all
// fail.
template <typename T>
bool parseNumber(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A signed 16-bit value, as the mouse driver's coordinates and counters are.
bool parseCoordinate(std::string_view s, int& out) {
  return parseNumber(s, out) && out >= std::numeric_limits<std::int16_t>::min() &&
         out <= std::numeric_limits<std::int16_t>::max();
}

class LineParser {
 public:
  // `words` must be split from this same `line` and not be empty: parse() looks at the first word
  // unasked, and parseType() uses a word's start as an index into the line.
  LineParser(std::string_view line, std::vector<Word> words) : line_(line), words_(std::move(words)) {}

  // Fills `event` from the line; returns the reason on failure.
  std::optional<std::string> parse(ScriptEvent& event) {
    if (words_[0].text != "at") return "expected 'at FRAME EVENT', got " + quoted(words_[0].text);
    if (words_.size() < 2) return std::string("missing frame number after 'at'");
    if (!parseNumber(words_[1].text, event.frame)) return "bad frame number " + quoted(words_[1].text);
    if (words_.size() < 3) return std::string("missing event after the frame number");
    const std::string_view name = words_[2].text;
    if (name == "type") return parseType(event);
    if (name == "press" || name == "release") return parseButton(event, name);
    if (name == "move" || name == "cursor") return parsePoint(event, name);
    if (name == "key") return parseKey(event);
    if (name == "screenshot" || name == "vga" || name == "state") return parseCapture(event, name);
    if (name == "quit") {
      event.kind = ScriptEvent::Kind::quit;
      return expectArguments(0, "quit");
    }
    return "unknown event " + quoted(name);
  }

 private:
  // Counts the words after "at FRAME EVENT". parse() has made sure of those three, so the
  // subtraction cannot wrap. With `quit now` and a count of 0, `have` is 1 and the word named as
  // unexpected is words_[3], "now".
  std::optional<std::string> expectArguments(std::size_t count, std::string_view usage) const {
    const std::size_t have = words_.size() - 3;
    if (have < count) return "missing argument: expected '" + std::string(usage) + "'";
    if (have > count) return "unexpected " + quoted(words_[3 + count].text) + " after '" + std::string(usage) + "'";
    return std::nullopt;
  }

  std::optional<std::string> parseButton(ScriptEvent& event, std::string_view name) {
    event.kind = name == "press" ? ScriptEvent::Kind::press : ScriptEvent::Kind::release;
    const std::string usage = std::string(name) + " left|right|middle";
    if (auto e = expectArguments(1, usage)) return e;
    const std::string_view b = words_[3].text;
    if (b == "left") event.button = 0;
    else if (b == "right") event.button = 1;
    else if (b == "middle") event.button = 2;
    else return "unknown button " + quoted(b) + ": expected left, right or middle";
    return std::nullopt;
  }

  std::optional<std::string> parsePoint(ScriptEvent& event, std::string_view name) {
    const bool move = name == "move";
    event.kind = move ? ScriptEvent::Kind::move : ScriptEvent::Kind::cursor;
    // The count is checked before words_[3] and words_[4] are read, which may not exist.
    if (auto e = expectArguments(2, move ? "move DX DY" : "cursor X Y")) return e;
    if (!parseCoordinate(words_[3].text, event.x)) return "bad number " + quoted(words_[3].text);
    if (!parseCoordinate(words_[4].text, event.y)) return "bad number " + quoted(words_[4].text);
    return std::nullopt;
  }

  std::optional<std::string> parseKey(ScriptEvent& event) {
    event.kind = ScriptEvent::Kind::keys;
    if (auto e = expectArguments(1, "key NAME")) return e;
    const auto key = keyByName(words_[3].text);
    if (!key) return "unknown key " + quoted(words_[3].text);
    event.keys.push_back(*key);
    return std::nullopt;
  }

  std::optional<std::string> parseType(ScriptEvent& event) {
    event.kind = ScriptEvent::Kind::keys;
    // The 4 is the length of "type". In "at 10 type ab" the word starts at 6, so the space is at
    // 10 and the text starts at 11. Just that one space is skipped: further spaces are typed, and
    // a tab in its place is refused.
    const std::size_t after = words_[2].start + 4;
    if (after >= line_.size() || line_[after] != ' ' || after + 1 >= line_.size()) {
      return std::string("missing text after 'type'");
    }
    for (const char c : line_.substr(after + 1)) {
      const auto key = keyForChar(c);
      if (!key) {
        char code[8];
        // Without the cast a char of 80h or more could be negative and print as eight hex digits,
        // too long for `code`.
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
        return std::string("cannot type character ") + code + ": printable ASCII only";
      }
      event.keys.push_back(*key);
    }
    return std::nullopt;
  }

  std::optional<std::string> parseCapture(ScriptEvent& event, std::string_view name) {
    event.kind = name == "screenshot" ? ScriptEvent::Kind::screenshot
                 : name == "vga"      ? ScriptEvent::Kind::vga
                                      : ScriptEvent::Kind::state;
    if (auto e = expectArguments(1, std::string(name) + " FILE")) return e;
    event.file = std::string(words_[3].text);
    return std::nullopt;
  }

  std::string_view line_;
  std::vector<Word> words_;
};

}  // namespace

// All or nothing: one bad line discards the events before it. Empty text gives a script without
// events.
std::optional<Script> parseScript(std::string_view text, std::string& error) {
  Script script;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // A newline at the very end leaves nothing after it, so it does not count as one more line.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    // In a file with CR LF line ends the CR would otherwise be part of the text of `type`.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Names and text are passed on as C strings, which a NUL would cut.
    if (line.find('\0') != std::string_view::npos) {
      error = "line " + std::to_string(number) + ": a NUL byte at column " + std::to_string(line.find('\0') + 1);
      return std::nullopt;
    }

    // The text of `type` runs to the end of the line; elsewhere `#` starts a
    // comment.
    std::vector<Word> words = splitWords(line);
    // Decided on the uncut line, since a `#` in typed text must survive.
    const bool typing = words.size() >= 3 && words[0].text == "at" && words[2].text == "type";
    if (!typing) {
      // The cut is at the first `#`, even inside a word: `screenshot a#1.png` names the file "a".
      // Without a `#`, find() gives npos and the line stays whole. The words are split again to
      // lose those of the comment.
      line = line.substr(0, line.find('#'));
      words = splitWords(line);
    }
    if (words.empty()) continue;

    ScriptEvent event;
    event.line = number;
    if (auto reason = LineParser(line, std::move(words)).parse(event)) {
      error = "line " + std::to_string(number) + ": " + *reason;
      return std::nullopt;
    }
    // Equal frames are allowed and keep their file order. The player relies on this order, as it
    // stops at the first event that is not due.
    if (!script.events.empty() && event.frame < script.events.back().frame) {
      error = "line " + std::to_string(number) + ": frame " + std::to_string(event.frame) + " goes back before frame " +
              std::to_string(script.events.back().frame) + " of line " + std::to_string(script.events.back().line);
      return std::nullopt;
    }
    script.events.push_back(std::move(event));
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  sys::ReadError readError;
  const auto bytes = sys::readWholeFile(path, readError);
  if (!bytes) {
    error = "cannot read script " + path + ": " + readError.text;
    return std::nullopt;
  }
  std::string reason;
  auto script = parseScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), reason);
  // The reason already holds the line, so the message reads "PATH: line N: reason". On success
  // `error` is left as it was.
  if (!script) error = path + ": " + reason;
  return script;
}

}  // namespace host
