// SPDX-License-Identifier: GPL-2.0-or-later
// The JSON of the game's variables: valid JSON whatever the texts hold,
// every variable under its own name in declaration order, and the values
// as they stand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/game_state_fields.h"
#include "host/common/state_dump.h"
#include "shell/shell.h"

namespace {

// A strict reader of the JSON that the dump writes: objects keep their
// member order; a malformed document fails the test.
struct Json {
  // A default Json is a null. The type tells which of the members below holds the value; the
  // others keep their defaults.
  enum class Type { null, boolean, number, string, array, object } type = Type::null;
  bool boolean = false;
  double number = 0;
  std::string text;  // string: the bytes, \u00XX read back as byte XX
  std::vector<Json> items;
  // An object's members, in order: names[i] holds values[i]. (A vector of
  // pairs would hold Json before it is complete.)
  std::vector<std::string> names;
  std::vector<Json> values;

  // Finds a member by a linear search and returns the first match. An unknown name fails the test
  // but returns a shared null value, so a chained lookup such as doc["a"]["b"] goes on without a
  // crash.
  const Json& operator[](const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return values[i];
    }
    static const Json missing;
    ADD_FAILURE() << "no member " << name;
    return missing;
  }
  // For arrays. An index past the end throws from at() instead of recording a failure and going
  // on, as a missing member does.
  const Json& operator[](std::size_t i) const { return items.at(i); }
};

// A recursive descent reader: value() looks at the next character, picks the form and calls itself
// for members and items, while pos_ moves on through the text. Errors do not unwind; they go
// through fail(), which ends the reading.
class JsonReader {
 public:
  explicit JsonReader(const std::string& s) : s_(s) {}

  // Accepts exactly one value with blanks around it, so anything written after the closing brace
  // is an error.
  Json document() {
    Json v = value();
    space();
    if (pos_ != s_.size()) fail("text after the document");
    return v;
  }
  bool failed() const { return failed_; }

 private:
  // Reports only the first error, since those after it would merely follow from it. Moving to the
  // end of the text makes the loops of the reader stop, as no further comma or quote can be found.
  void fail(const std::string& why) {
    if (!failed_) ADD_FAILURE() << "bad JSON at " << pos_ << ": " << why;
    failed_ = true;
    pos_ = s_.size();
  }
  void space() {
    while (pos_ < s_.size() && std::strchr(" \t\r\n", s_[pos_]) != nullptr) ++pos_;
  }
  // Skips blanks, then consumes the character only if it is the one asked for. This lets callers
  // use it both to test for an optional comma and, through expect(), to demand a bracket.
  bool take(char c) {
    space();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  // Matches at the current position without skipping blanks; value() has done so already. On a
  // mismatch nothing is consumed, so the next word can be tried.
  bool word(const char* w) {
    if (s_.compare(pos_, std::strlen(w), w) != 0) return false;
    pos_ += std::strlen(w);
    return true;
  }

  Json value() {
    space();
    Json v;
    if (pos_ >= s_.size()) {
      fail("unexpected end");
    } else if (s_[pos_] == '{') {
      v.type = Json::Type::object;
      ++pos_;
      // The empty object is settled before the loop, which needs at least one member. A comma left
      // before the closing brace is therefore an error: after it the loop demands another name.
      if (!take('}')) {
        do {
          space();
          std::string key = string();
          expect(':');
          // Name and value are both added even when the value is malformed, so the two vectors
          // keep equal length and one index serves both.
          v.names.push_back(std::move(key));
          v.values.push_back(value());
        } while (take(','));
        expect('}');
      }
    } else if (s_[pos_] == '[') {
      v.type = Json::Type::array;
      ++pos_;
      if (!take(']')) {
        do v.items.push_back(value());
        while (take(','));
        expect(']');
      }
    } else if (s_[pos_] == '"') {
      v.type = Json::Type::string;
      v.text = string();
    } else if (word("true") || word("false")) {
      v.type = Json::Type::boolean;
      // The word is already consumed, so its last two letters decide: "true" ends in "ue", "false"
      // in "se".
      v.boolean = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
    } else if (word("null")) {
      v.type = Json::Type::null;
    } else {
      v.type = Json::Type::number;
      std::size_t used = 0;
      // A copy of at most 32 characters keeps the cost of a number independent of the length of
      // the dump. stod reports how many it used: 5 for "33600,".
      const std::string rest = s_.substr(pos_, 32);
      // The first character is checked because stod alone would also take a leading blank, a plus
      // sign or "nan", none of which JSON allows as a number.
      if (rest.empty() || !(rest[0] == '-' || (rest[0] >= '0' && rest[0] <= '9'))) fail("not a value");
      else v.number = std::stod(rest, &used);
      pos_ += used;
    }
    return v;
  }

  std::string string() {
    std::string out;
    if (pos_ >= s_.size() || s_[pos_] != '"') {
      fail("expected a string");
      return out;
    }
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      const unsigned char c = static_cast<unsigned char>(s_[pos_++]);
      // Stricter than JSON, which permits raw UTF-8: the dump must be pure ASCII, with bytes from
      // 0x80 up written as escapes.
      if (c < 0x20 || c >= 0x80) fail("raw control or non-ASCII byte in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      const char e = pos_ < s_.size() ? s_[pos_++] : '\0';
      if (e == '"' || e == '\\' || e == '/') out += e;
      else if (e == 'u' && pos_ + 4 <= s_.size()) {
        const unsigned long code = std::stoul(s_.substr(pos_, 4), nullptr, 16);
        if (code > 0xFF) fail("escape beyond a byte");
        out += static_cast<char>(code);
        pos_ += 4;
      } else if (std::strchr("bfnrt", e) != nullptr && e != '\0') {
        // The letter's place in "bfnrt" picks the control character at the same place: n is at
        // index 2, which is the newline. The zero byte is excluded above because strchr would also
        // find the terminator.
        out += "\b\f\n\r\t"[std::strchr("bfnrt", e) - "bfnrt"];
      } else {
        fail("bad escape");
      }
    }
    if (pos_ >= s_.size()) fail("unterminated string");
    ++pos_;
    return out;
  }

  // Only a reference, so the text must outlive the reader. The Json it returns owns its strings
  // and does not depend on either.
  const std::string& s_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Dumps the global game as it is now and reads it back. The result is a snapshot: a test that
// changes a variable afterwards has to call this again.
Json readDump() {
  const std::string text = host::gameStateJson(game);
  JsonReader reader(text);
  Json doc = reader.document();
  EXPECT_FALSE(reader.failed()) << text;
  return doc;
}

// The tests write to one global game state, so it is reset before each test and again after it,
// and their order does not matter.
class StateDump : public ::testing::Test {
 protected:
  void SetUp() override { resetGameState(); }
  void TearDown() override { resetGameState(); }
};

// The list of the variables, in the order of their addresses.
std::vector<std::string> listedVariables() {
  std::vector<std::string> names;
  const void* previous = nullptr;
  // The lambda is generic because the fields differ in type. Addresses are compared through
  // std::less, which orders unrelated pointers, where a plain < need not. The order is strict, so
  // a field listed twice is caught as well.
  forEachField(game, [&](const char* name, const auto& field) {
    EXPECT_TRUE(previous == nullptr || std::less<const void*>{}(previous, &field)) << name << " is out of order";
    previous = &field;
    names.emplace_back(name);
  });
  return names;
}

TEST_F(StateDump, EveryVariableInDeclarationOrder) {
  const std::vector<std::string> names = listedVariables();
  EXPECT_EQ(names.front(), "romFont");
  EXPECT_EQ(names.back(), "pictureImage");
  const Json doc = readDump();
  ASSERT_EQ(doc.type, Json::Type::object);
  std::vector<std::string> got;
  for (const std::string& name : doc.names) got.push_back(name);
  // Comparing whole lists catches a missing, added, repeated or misplaced name at once.
  EXPECT_EQ(got, names);
}

TEST_F(StateDump, ReplayStateLeavesOutOnlyTheDataFileName) {
  const std::string full = host::gameStateJson(game);
  // The piece to cut runs from the newline before the member to the comma after it, so that
  // removing it leaves the neighbouring lines exactly as they were.
  const std::string member = "\n  \"dataFileName\": \"KARVOSEL.DAT\",";
  const std::size_t at = full.find(member);
  ASSERT_NE(at, std::string::npos) << full;
  EXPECT_EQ(host::replayStateJson(game), full.substr(0, at) + full.substr(at + member.size()));
  // The full dump must follow the new name while the replay dump stays byte for byte the same.
  game.dataFileName = "ELSEWHERE.DAT";
  EXPECT_NE(host::gameStateJson(game), full);
  EXPECT_EQ(host::replayStateJson(game), full.substr(0, at) + full.substr(at + member.size()));
}

TEST_F(StateDump, StartValuesAndRecords) {
  const Json doc = readDump();
  EXPECT_EQ(doc["rockCount"].number, 5);
  EXPECT_EQ(doc["score"].number, 1000000000.0);
  EXPECT_EQ(doc["levelText"].text, "Level 1");
  EXPECT_EQ(doc["livesText"].text, "x3");
  EXPECT_EQ(doc["dataFileName"].text, "KARVOSEL.DAT");
  EXPECT_EQ(doc["backBuffer"].type, Json::Type::boolean);
  EXPECT_FALSE(doc["backBuffer"].boolean);

  const Json& table = doc["levelTimeTable"];
  ASSERT_EQ(table.items.size(), 9u);
  EXPECT_EQ(table[8].number, 33600);
  const Json& planets = doc["planetNames"];
  ASSERT_EQ(planets.items.size(), 9u);
  EXPECT_EQ(planets[0].text, "");
  EXPECT_EQ(planets[1].text, "Cronopia");
  EXPECT_EQ(planets[8].text, "Scuur");

  EXPECT_EQ(doc["rocks"].items.size(), 20u);
  EXPECT_EQ(doc["stars"].items.size(), 60u);
  EXPECT_EQ(doc["highScores"].items.size(), 10u);
  EXPECT_EQ(doc["rockImages"].items.size(), 5u);
  EXPECT_EQ(doc["shipImages"].items.size(), 2u);
  EXPECT_EQ(doc["explosionImages"].items.size(), 5u);
  EXPECT_EQ(doc["dacRead"].items.size(), 3u);
  for (const char* plane : {"red", "green", "blue"}) EXPECT_EQ(doc["gamePalette"][plane].items.size(), 255u);
}

TEST_F(StateDump, ValuesAsTheyStand) {
  // The last element of an array is set in most of these cases, so a dump that stops short is
  // noticed, and negative values show that the sign survives.
  game.rocks[19] = Rock{-30, 201, -1, -999, 3, 4};
  game.stars[59] = Star{320, 200, 3};
  // The game keeps the high scores as parallel arrays, while the dump gives one object per entry:
  // points[9] here is read below as highScores[9].points.
  game.highScores.points[9] = -7;
  game.highScores.levelMarks[9] = 'C';
  // Four bytes, to copy the terminator along with the three letters.
  std::memcpy(game.highScores.initials[9], "JQX", 4);
  game.shotImage.width = 20;
  game.shotImage.height = 11;
  game.shotImage.loaded = 1;
  game.gamePalette.blue[254] = 63;
  game.dacRead[2] = 17;
  game.timeLeft = 1000004199;

  const Json doc = readDump();
  const Json& rock = doc["rocks"][19];
  EXPECT_EQ(rock["x"].number, -30);
  EXPECT_EQ(rock["y"].number, 201);
  EXPECT_EQ(rock["dx"].number, -1);
  EXPECT_EQ(rock["state"].number, -999);
  EXPECT_EQ(rock["tick"].number, 3);
  EXPECT_EQ(rock["variant"].number, 4);
  const Json& star = doc["stars"][59];
  EXPECT_EQ(star["x"].number, 320);
  EXPECT_EQ(star["y"].number, 200);
  EXPECT_EQ(star["speed"].number, 3);
  const Json& entry = doc["highScores"][9];
  EXPECT_EQ(entry["initials"].text, "JQX");
  EXPECT_EQ(entry["points"].number, -7);
  EXPECT_EQ(entry["levelMarks"].text, "C");
  EXPECT_EQ(doc["shotImage"]["width"].number, 20);
  EXPECT_EQ(doc["shotImage"]["height"].number, 11);
  EXPECT_EQ(doc["shotImage"]["loaded"].number, 1);
  EXPECT_EQ(doc["gamePalette"]["blue"][254].number, 63);
  EXPECT_EQ(doc["dacRead"][2].number, 17);
  EXPECT_EQ(doc["timeLeft"].number, 1000004199.0);
}

TEST_F(StateDump, TextsWithAnyByteStayValidJson) {
  // Every byte but the terminator, spread over texts of the game.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  // The game holds only a pointer to the name, so the bytes need a buffer that lasts until the
  // dump is made.
  std::vector<char> fileName(all.begin(), all.end());
  fileName.push_back('\0');
  game.dataFileName = fileName.data();
  std::memcpy(game.levelText, "\"\\\x01\x7F\x80\xFF\n\t/", 9);  // fills all but the terminator
  game.levelText[9] = '\0';
  game.highScores.levelMarks[0] = '\0';

  const Json doc = readDump();
  EXPECT_EQ(doc["dataFileName"].text, all);
  EXPECT_EQ(doc["levelText"].text, std::string("\"\\\x01\x7F\x80\xFF\n\t/"));
  // A level mark is a single character, not a terminated text, so a zero comes out as a string of
  // one zero byte and not as an empty one.
  EXPECT_EQ(doc["highScores"][0]["levelMarks"].text, std::string(1, '\0'));
}

TEST_F(StateDump, TextBuffersBeforeAndAfterAllocation) {
  game.scoreText = nullptr;
  game.timeText = nullptr;
  EXPECT_EQ(readDump()["scoreText"].type, Json::Type::null);

  // A buffer read no further than its 11 bytes, even unterminated.
  char score[11];
  std::memset(score, '7', sizeof score);
  // Ten digits and the terminator fill the 11 bytes exactly; here the text ends at the terminator,
  // in contrast to the score.
  char time[11] = "1000004200";
  game.scoreText = score;
  game.timeText = time;
  const Json doc = readDump();
  EXPECT_EQ(doc["scoreText"].text, std::string(11, '7'));
  EXPECT_EQ(doc["timeText"].text, "1000004200");
}

}  // namespace
