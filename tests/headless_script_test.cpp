// SPDX-License-Identifier: GPL-2.0-or-later
// The script of a headless run: what each line means, and every way a line
// can be refused, named by its line number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/keys.h"
#include "host/common/script.h"

namespace {

using namespace std::string_literals;

using host::ScriptEvent;
using Kind = ScriptEvent::Kind;

// Parses a script that must be accepted. The check is EXPECT because ASSERT cannot be used in a
// function that returns a value. After a refusal the caller gets an empty Script, so a test must
// assert the number of events before it indexes them.
host::Script parseOk(const std::string& text) {
  std::string error;
  auto script = host::parseScript(text, error);
  EXPECT_TRUE(script.has_value()) << "refused: " << error << "\nscript:\n" << text;
  return script.value_or(host::Script{});
}

// The counterpart of parseOk: parses a script that must be refused and hands back the parser's
// message. If the text is accepted the test is marked failed, yet the caller's checks still run on
// whatever the message holds.
std::string refusal(const std::string& text) {
  std::string error;
  auto script = host::parseScript(text, error);
  EXPECT_FALSE(script.has_value()) << "accepted:\n" << text;
  return error;
}

// One accepted line and the event it must give. Arguments that the event does not take stand as 0
// or an empty file name.
struct GoodLine {
  const char* line;
  pc::Frame frame;
  Kind kind;
  int button, x, y;
  const char* file;
};

TEST(HeadlessScript, EachEventReadsItsArguments) {
  const GoodLine cases[] = {
      {"at 0 press left", 0, Kind::press, 0, 0, 0, ""},
      {"at 7 press right", 7, Kind::press, 1, 0, 0, ""},
      {"at 7 release middle", 7, Kind::release, 2, 0, 0, ""},
      {"  at\t12   move  -5 300 ", 12, Kind::move, 0, -5, 300, ""},
      {"at 3 move 32767 -32768", 3, Kind::move, 0, 32767, -32768, ""},
      {"at 99 cursor 319 199", 99, Kind::cursor, 0, 319, 199, ""},
      {"at 18446744073709551615 quit", 18446744073709551615ULL, Kind::quit, 0, 0, 0, ""},
      {"at 5 screenshot shots/title.png", 5, Kind::screenshot, 0, 0, 0, "shots/title.png"},
      {"at 5 vga dump.bin # the raw window", 5, Kind::vga, 0, 0, 0, "dump.bin"},
      {"at 5 state s.json#comment", 5, Kind::state, 0, 0, 0, "s.json"},
      {"at 6 quit\r", 6, Kind::quit, 0, 0, 0, ""},
      {"at 1 vga o\r\r", 1, Kind::vga, 0, 0, 0, "o"},  // a carriage return is blank, not a name
  };
  // The text has no newline at its end, so this also holds the parser to accepting a last line
  // that is not terminated.
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    const host::Script s = parseOk(c.line);
    // Stops the test here if the line was refused, since events[0] would then be out of range.
    ASSERT_EQ(s.events.size(), 1u);
    const ScriptEvent& e = s.events[0];
    EXPECT_EQ(e.frame, c.frame);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.line, 1);
    // Button and coordinates are compared only for the kinds that take them; what the parser
    // leaves there for other kinds is not laid down. The file name below is compared for each
    // kind, so an event without one must leave it empty.
    if (c.kind == Kind::press || c.kind == Kind::release) {
      EXPECT_EQ(e.button, c.button);
    }
    if (c.kind == Kind::move || c.kind == Kind::cursor) {
      EXPECT_EQ(e.x, c.x);
      EXPECT_EQ(e.y, c.y);
    }
    EXPECT_EQ(e.file, c.file);
  }
}

// The line is a std::string, not a C string, because some rows hold a NUL in the middle. The s
// suffix on those literals keeps the bytes after it, which a conversion from const char* would
// drop.
struct BadLine {
  std::string line;
  const char* reason;  // a piece of the message
};

TEST(HeadlessScript, MalformedLinesAreRefusedByLineNumber) {
  const BadLine cases[] = {
      {"press left", "expected 'at FRAME EVENT'"},
      {"at", "missing frame number"},
      {"at 5", "missing event"},
      {"at x press left", "bad frame number 'x'"},
      {"at -1 press left", "bad frame number '-1'"},
      {"at 5x press left", "bad frame number '5x'"},
      {"at 18446744073709551616 quit", "bad frame number"},
      {"at 5 jump", "unknown event 'jump'"},
      {"at 5 Press left", "unknown event 'Press'"},
      {"at 5 press", "missing argument"},
      {"at 5 press up", "unknown button 'up'"},
      {"at 5 press left right", "unexpected 'right'"},
      {"at 5 move 1", "missing argument"},
      {"at 5 move 1 2 3", "unexpected '3'"},
      {"at 5 move one 2", "bad number 'one'"},
      {"at 5 move 1 2.5", "bad number '2.5'"},
      {"at 5 move 32768 0", "bad number '32768'"},
      {"at 5 cursor 10", "missing argument"},
      {"at 5 cursor 10 y", "bad number 'y'"},
      {"at 5 key", "missing argument"},
      {"at 5 key escape", "unknown key 'escape'"},
      {"at 5 key f11", "unknown key 'f11'"},
      {"at 5 key F1", "unknown key 'F1'"},
      {"at 5 key f01", "unknown key 'f01'"},
      {"at 5 key ab", "unknown key 'ab'"},
      {"at 5 key a b", "unexpected 'b'"},
      {"at 5 type", "missing text"},
      {"at 5 type ", "missing text"},
      {"at 5 type\tabc", "missing text"},
      {"at 5 type caf\xE9", "cannot type character 0xE9"},
      {"at 5 type a\tb", "cannot type character 0x09"},
      {"at 5 screenshot", "missing argument"},
      {"at 5 screenshot a.png b.png", "unexpected 'b.png'"},
      {"at 5 vga # no file", "missing argument"},
      {"at 5 quit now", "unexpected 'now'"},
      // A name or text is passed on as a C string, which a NUL would cut.
      {"at 5 screenshot a\0b.png"s, "a NUL byte at column 18"},
      {"at 5 type a\0b"s, "a NUL byte at column 12"},
      {"at 5 quit # \0"s, "a NUL byte at column 13"},
  };
  for (const BadLine& c : cases) {
    // The lines put in front use frames 1 and 2, below the frame 5 of the rows, so a row is
    // refused for its own mistake and not for going back in time.
    SCOPED_TRACE(c.line);
    // Good lines, a comment and a blank line before it: the count must be
    // the file's own line number.
    const std::string error = refusal(std::string("at 1 press left\n# note\n\nat 2 release left\n") + c.line + "\n");
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The columns in the NUL messages count from 1: in "at 5 type a", the letter a is
    // column 11 and the NUL after it column 12.
    EXPECT_EQ(error.rfind("line 5: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(HeadlessScript, FramesThatGoBackAreRefused) {
  const std::string error = refusal("at 10 press left\nat 10 release left\n\nat 9 quit\n");
  EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
  EXPECT_NE(error.find("frame 9"), std::string::npos) << error;
  EXPECT_NE(error.find("frame 10 of line 2"), std::string::npos) << error;
}

TEST(HeadlessScript, EventsKeepFileOrderWithinAFrame) {
  const host::Script s = parseOk(
      "# a comment line\n"
      "   # an indented one\n"
      "\n"
      "at 3 press left\r\n"
      "at 3 move 1 0\n"
      "at 3 release left  # trailing comment\n"
      "at 4 quit");
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].kind, Kind::press);
  EXPECT_EQ(s.events[1].kind, Kind::move);
  EXPECT_EQ(s.events[2].kind, Kind::release);
  EXPECT_EQ(s.events[3].kind, Kind::quit);
  EXPECT_EQ(s.events[0].line, 4);
  EXPECT_EQ(s.events[3].line, 7);
  // A script with nothing in it is accepted and has no events; it is not an error.
  EXPECT_TRUE(parseOk("").events.empty());
}

// Joins the characters of the first event's keystrokes. Access through at() throws if the script
// was refused and came back empty, instead of reading out of range.
std::string typed(const host::Script& s) {
  std::string text;
  for (const pc::Keystroke& k : s.events.at(0).keys) text += static_cast<char>(k.ch);
  return text;
}

TEST(HeadlessScript, TypeTakesTheRestOfTheLineVerbatim) {
  // Only the one space after `type` separates; '#' is text here.
  EXPECT_EQ(typed(parseOk("at 1 type  AB #1 ~\n")), " AB #1 ~");
  // The carriage return of a CRLF ending belongs to the line end: it is neither typed nor refused
  // as a character that cannot be typed.
  EXPECT_EQ(typed(parseOk("at 1 type x\r\n")), "x");
  const host::Script s = parseOk("at 1 type Hi!");
  ASSERT_EQ(s.events[0].keys.size(), 3u);
  EXPECT_EQ(s.events[0].keys[0].scan, 0x23);  // H
  EXPECT_EQ(s.events[0].keys[1].scan, 0x17);  // i
  EXPECT_EQ(s.events[0].keys[2].scan, 0x02);  // ! is shifted 1
}

// A key and the two bytes the game gets for it. Arrows and function keys have no character: ch is
// 0 and the scan code alone tells them apart. A letter's case shows only in ch, so "a" and "A"
// share 0x1E.
struct NamedKey {
  const char* name;
  std::uint8_t scan;
  std::uint8_t ch;
};

// PC/AT BIOS keystrokes (INT 16h function 00h).
TEST(HeadlessScript, KeyNamesGiveTheBiosKeystrokes) {
  const NamedKey cases[] = {
      {"esc", 0x01, 0x1B}, {"enter", 0x1C, 0x0D}, {"backspace", 0x0E, 0x08}, {"space", 0x39, 0x20}, {"tab", 0x0F, 0x09},
      {"a", 0x1E, 'a'},    {"A", 0x1E, 'A'},      {"z", 0x2C, 'z'},          {"Q", 0x10, 'Q'},      {"m", 0x32, 'm'},
      {"1", 0x02, '1'},    {"0", 0x0B, '0'},      {"9", 0x0A, '9'},          {"up", 0x48, 0},       {"down", 0x50, 0},
      {"left", 0x4B, 0},   {"right", 0x4D, 0},    {"f1", 0x3B, 0},           {"f10", 0x44, 0},
  };
  for (const NamedKey& c : cases) {
    SCOPED_TRACE(c.name);
    const host::Script s = parseOk(std::string("at 2 key ") + c.name);
    ASSERT_EQ(s.events.size(), 1u);
    ASSERT_EQ(s.events[0].keys.size(), 1u);
    EXPECT_EQ(s.events[0].keys[0].scan, c.scan);
    EXPECT_EQ(s.events[0].keys[0].ch, c.ch);
  }
}

TEST(HeadlessScript, EveryPrintableCharacterCanBeTyped) {
  // Covers the 95 printable ASCII characters, space to tilde. The assertion inside also guards the
  // lookups at the end of the test, which dereference their results unchecked.
  for (int c = 0x20; c <= 0x7E; ++c) {
    const auto k = host::keyForChar(static_cast<char>(c));
    ASSERT_TRUE(k.has_value()) << "character " << c;
    EXPECT_EQ(k->ch, c);
    EXPECT_NE(k->scan, 0);
  }
  // Newline lies below the printable range and 0x7F is the first code past it, so neither has a
  // key here.
  EXPECT_FALSE(host::keyForChar('\n').has_value());
  EXPECT_FALSE(host::keyForChar('\x7F').has_value());
  // Shifted symbols share the key of their digit.
  EXPECT_EQ(host::keyForChar('@')->scan, host::keyForChar('2')->scan);
  EXPECT_EQ(host::keyForChar('?')->scan, host::keyForChar('/')->scan);
}

TEST(HeadlessScript, LoadingNamesTheFile) {
  std::string error;
  EXPECT_FALSE(host::loadScript("no-such-dir/none.txt", error).has_value());
  EXPECT_NE(error.find("no-such-dir/none.txt"), std::string::npos) << error;

  // Built from the source directory, so the example is found whatever folder the test is run from.
  const std::string example = std::string(KARVOSEL_SOURCE_DIR) + "/tests/data/scripts/start_and_quit.txt";
  const auto script = host::loadScript(example, error);
  ASSERT_TRUE(script.has_value()) << error;
  // Must stop the test on an empty script, because back() on an empty vector is undefined.
  ASSERT_FALSE(script->events.empty());
  EXPECT_EQ(script->events.back().kind, Kind::quit);
}

}  // namespace
