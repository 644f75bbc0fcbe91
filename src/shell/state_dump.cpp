/*
 * Turns the global game state into one JSON object, returned as a string, without changing the
 * state. gameStateJson goes through the fields in a fixed order and feeds them to a JsonWriter,
 * which appends to a single buffer. The writer does not check nesting: a key must be followed by
 * exactly one value, and finish comes last. Two flags place the commas, one for the top level and
 * one for the current record. Buffers such as backBuffer show only whether they are set, and image
 * pixels are left out.
 */
#include "shell/state_dump.h"

#include <cstdio>
#include <cstring>

#include "shell/game_state.h"

namespace {

// Names are appended unescaped, so they must hold no quote, backslash or control character.
class JsonWriter {
 public:
  // Members of the top-level object, one a line.
  void member(const char* name) {
    // The first member opens the object and later ones bring their own comma, so no trailing comma
    // has to be removed.
    out_ += first_ ? "{\n  \"" : ",\n  \"";
    first_ = false;
    out_ += name;
    out_ += "\": ";
  }
  // Needs at least one member before it, since the first one writes the opening brace. The buffer
  // is moved out, so the writer is spent afterwards.
  std::string finish() { return std::move(out_) + "\n}\n"; }

  void number(long long v) { out_ += std::to_string(v); }
  void boolean(bool v) { out_ += v ? "true" : "false"; }
  void null() { out_ += "null"; }

  // A text of at most `capacity` bytes, ending at its first zero byte.
  void text(const char* s, std::size_t capacity) {
    out_ += '"';
    for (std::size_t i = 0; i < capacity && s[i] != '\0'; ++i) byte(static_cast<unsigned char>(s[i]));
    out_ += '"';
  }
  void textOrNull(const char* s, std::size_t capacity) {
    if (s == nullptr) null();
    else text(s, capacity);
  }
  void character(char c) {
    out_ += '"';
    byte(static_cast<unsigned char>(c));
    out_ += '"';
  }

  template <typename T>
  void numbers(const T* values, std::size_t count) {
    out_ += '[';
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) out_ += ", ";
      // Elements widen to long long, so byte-sized types come out as numbers, not characters.
      number(values[i]);
    }
    out_ += ']';
  }

  // An array written one element a line; `each(i)` writes element i.
  template <typename F>
  void list(std::size_t count, F each) {
    out_ += '[';
    for (std::size_t i = 0; i < count; ++i) {
      out_ += i > 0 ? ",\n    " : "\n    ";
      each(i);
    }
    out_ += count > 0 ? "\n  ]" : "]";
  }
  // A record written inline.
  template <typename F>
  void record(F fields) {
    out_ += '{';
    // Set again for each record, so its first field gets no comma: x = 3 and y = 4 give {"x": 3,
    // "y": 4}.
    firstField_ = true;
    fields();
    out_ += '}';
  }
  void field(const char* name, long long v) {
    field(name);
    number(v);
  }
  void field(const char* name) {
    out_ += firstField_ ? "\"" : ", \"";
    firstField_ = false;
    out_ += name;
    out_ += "\": ";
  }

 private:
  void byte(unsigned char c) {
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
      out_ += escaped;
    } else {
      out_ += static_cast<char>(c);
    }
  }

  std::string out_;
  bool first_ = true;
  bool firstField_ = true;
};

void writeImage(JsonWriter& w, const Image& image) {
  w.record([&] {
    w.field("width", image.width);
    w.field("height", image.height);
    w.field("loaded", image.loaded);
  });
}

void writeImages(JsonWriter& w, const Image* images, std::size_t count) {
  w.list(count, [&](std::size_t i) { writeImage(w, images[i]); });
}

}  // namespace

std::string gameStateJson() {
  const GameState& g = game;
  JsonWriter w;
  auto number = [&](const char* name, long long v) {
    w.member(name);
    w.number(v);
  };
  auto pointer = [&](const char* name, const void* p) {
    w.member(name);
    w.boolean(p != nullptr);
  };
  auto text = [&](const char* name, const char* s, std::size_t capacity) {
    w.member(name);
    w.textOrNull(s, capacity);
  };

  pointer("romFont", g.romFont);
  pointer("vgaMemory", g.vgaMemory);
  pointer("backBuffer", g.backBuffer);
  number("rockCount", g.rockCount);
  number("shipX", g.shipX);
  number("shipY", g.shipY);
  number("shotX", g.shotX);
  number("shotY", g.shotY);
  number("shotActive", g.shotActive);
  number("popupX", g.popupX);
  number("popupY", g.popupY);
  number("popupLength", g.popupLength);
  number("popupTimer", g.popupTimer);
  number("popupActive", g.popupActive);
  number("framePhase", g.framePhase);
  // Written raw, with kCounterBias still in it; enterHighScore subtracts that before dividing by
  // 10.
  number("score", g.score);
  number("shipMinX", g.shipMinX);
  number("shipMaxX", g.shipMaxX);
  number("shipMinY", g.shipMinY);
  number("shipMaxY", g.shipMaxY);
  text("levelText", g.levelText, sizeof g.levelText);
  number("timeLeft", g.timeLeft);
  // The test keeps strlen from a null pointer; the 0 is then unused, as textOrNull writes null.
  text("dataFileName", g.dataFileName, g.dataFileName ? std::strlen(g.dataFileName) : 0);
  w.member("levelTimeTable");
  w.numbers(g.levelTimeTable, std::size(g.levelTimeTable));
  number("level", g.level);
  number("lives", g.lives);
  number("soundOn", g.soundOn);
  text("livesText", g.livesText, sizeof g.livesText);
  number("retiredRocks", g.retiredRocks);
  number("invulnerable", g.invulnerable);
  number("fireCooldown", g.fireCooldown);
  number("shipFrame", g.shipFrame);
  number("shipDied", g.shipDied);
  number("shieldEnergy", g.shieldEnergy);
  number("shieldActive", g.shieldActive);
  number("shipRestored", g.shipRestored);
  number("shieldDrain", g.shieldDrain);
  number("fireDelay", g.fireDelay);
  w.member("planetNames");
  w.list(std::size(g.planetNames), [&](std::size_t i) { w.text(g.planetNames[i], sizeof g.planetNames[i]); });
  number("shotSound", g.shotSound);
  number("mouseButtons", g.mouseButtons);
  number("mouseX", g.mouseX);
  number("mouseY", g.mouseY);
  number("mouseDX", g.mouseDX);
  number("mouseDY", g.mouseDY);
  // scoreText and timeText are pointers, so sizeof would not give the length; 11 is the size of
  // the buffers allocTextBuffers sets them to.
  text("scoreText", g.scoreText, 11);
  text("timeText", g.timeText, 11);
  w.member("dacRead");
  w.numbers(g.dacRead, std::size(g.dacRead));
  pointer("surface", g.surface);

  w.member("highScores");
  const HighScoreTable& h = g.highScores;
  // The table keeps parallel arrays; index i gathers one row from all three.
  w.list(std::size(h.points), [&](std::size_t i) {
    w.record([&] {
      w.field("initials");
      w.text(h.initials[i], sizeof h.initials[i]);
      w.field("points", h.points[i]);
      w.field("levelMarks");
      w.character(h.levelMarks[i]);
    });
  });

  w.member("rocks");
  // Writes the whole array, not just the first rockCount rocks that loseShip places.
  w.list(std::size(g.rocks), [&](std::size_t i) {
    const Rock& r = g.rocks[i];
    w.record([&] {
      w.field("x", r.x);
      w.field("y", r.y);
      w.field("dx", r.dx);
      w.field("state", r.state);
      w.field("tick", r.tick);
      w.field("variant", r.variant);
    });
  });

  w.member("stars");
  w.list(std::size(g.stars), [&](std::size_t i) {
    const Star& s = g.stars[i];
    w.record([&] {
      w.field("x", s.x);
      w.field("y", s.y);
      w.field("speed", s.speed);
    });
  });

  w.member("rockImages");
  writeImages(w, g.rockImages, std::size(g.rockImages));
  w.member("shipImages");
  writeImages(w, g.shipImages, std::size(g.shipImages));

  w.member("gamePalette");
  w.record([&] {
    w.field("red");
    w.numbers(g.gamePalette.red, std::size(g.gamePalette.red));
    w.field("green");
    w.numbers(g.gamePalette.green, std::size(g.gamePalette.green));
    w.field("blue");
    w.numbers(g.gamePalette.blue, std::size(g.gamePalette.blue));
  });

  w.member("explosionImages");
  writeImages(w, g.explosionImages, std::size(g.explosionImages));
  w.member("backdropImage");
  writeImage(w, g.backdropImage);
  w.member("shotImage");
  writeImage(w, g.shotImage);
  w.member("pictureImage");
  writeImage(w, g.pictureImage);
  return w.finish();
}
