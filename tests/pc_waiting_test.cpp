// SPDX-License-Identifier: GPL-2.0-or-later
// Only waiting lets time pass: each of the game's waits ends at the exact
// moment its input or its retrace comes, and a call that finds what it asks
// for, drawing and the colour table take no time at all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/input_tap.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/pc_fixture.h"
#include "support/play_harness.h"

namespace {

constexpr pc::Micros kOutside = 5000;       // between retraces 0 and 1
constexpr pc::Micros kInside = 14268 + 10;  // within retrace 1
constexpr pc::Micros kAtEnd = 14268 + 64;   // the very end of retrace 1

struct Case {
  const char* what;
  pc::Micros from;
  // Input at `from` (on the machine) or later (through the host).
  std::function<void(pc::Machine&, testpc::ScriptedHost&)> input;
  std::function<void()> call;
  pc::Micros endsAt;
};

void keyAt(testpc::ScriptedHost& h, pc::Frame f, std::uint8_t scan, std::uint8_t ch) {
  h.at(f, [=](pc::Machine& m) { m.keyboard.push({scan, ch}); });
}

void waitForKbhit() {
  while (!pc::kbhit()) pc::spin();
}

void drawSomething() {
  drawBox(10, 10, 200, 150, 7, 1);
  drawText("WAIT", 20, 20, 15, 0);
  for (int i = 0; i < 255; ++i) {
    readColor(static_cast<std::int16_t>(i));
    setColor(1, 2, 3, static_cast<std::int16_t>(i));
  }
}

std::vector<Case> cases() {
  auto none = [](pc::Machine&, testpc::ScriptedHost&) {};
  auto keyWaiting = [](pc::Machine& m, testpc::ScriptedHost&) { m.keyboard.push({0x1E, 'a'}); };
  auto extendedWaiting = [](pc::Machine& m, testpc::ScriptedHost&) { m.keyboard.push({0x48, 0}); };
  auto leftHeld = [](pc::Machine& m, testpc::ScriptedHost&) { m.mouse.setButton(0, true); };
  std::vector<Case> c;
  for (const pc::Micros from : {kOutside, kInside, kAtEnd}) {
    // Calls that find what they ask for.
    c.push_back({"a key test that finds a key, then the read", from, keyWaiting, [] { pollKey(); }, from});
    c.push_back({"a key test that finds none", from, none, [] { pollKey(); }, from});
    c.push_back({"readKey with a key waiting", from, keyWaiting, [] { readKey(); }, from});
    c.push_back({"kbhit then getch with a key waiting", from, keyWaiting,
                 [] {
                   pc::kbhit();
                   pc::getch();
                 },
                 from});
    c.push_back({"both halves of an extended key", from, extendedWaiting,
                 [] {
                   pc::getch();
                   pc::getch();
                 },
                 from});
    c.push_back({"the entry screen's loop with a key waiting", from, keyWaiting,
                 [] {
                   waitForKbhit();
                   pc::getch();
                 },
                 from});
    c.push_back({"two mouse polls with drawing between", from, none,
                 [] {
                   mousePoll();
                   drawSomething();
                   mousePoll();
                   mouseReadMotion();
                   mouseReadMotion();
                 },
                 from});
    c.push_back({"waitForClick with the left button held", from, leftHeld, [] { waitForClick(); }, from});
    c.push_back({"file reads and a write", from, none,
                 [] {
                   loadPalette(game.dataFileName, &game.gamePalette);
                   loadImage(game.dataFileName, &game.pictureImage, rledat::kScoreEntryEntry);
                   readHighScores(game.dataFileName);
                   writeHighScores(game.dataFileName);
                 },
                 from});
    c.push_back({"the status register read again and again", from, none,
                 [] {
                   for (int i = 0; i < 100; ++i) pc::inp(0x3DA);
                 },
                 from});
    // Real waits: each ends at its moment exactly.
    c.push_back({"readKey until a key comes", from,
                 [](pc::Machine&, testpc::ScriptedHost& h) { keyAt(h, 9, 0x1C, 13); }, [] { readKey(); },
                 pc::retraceStart(9)});
    c.push_back({"getch until a key comes", from, [](pc::Machine&, testpc::ScriptedHost& h) { keyAt(h, 4, 0x10, 'q'); },
                 [] { pc::getch(); }, pc::retraceStart(4)});
    c.push_back({"the entry screen's loop until a key comes", from,
                 [](pc::Machine&, testpc::ScriptedHost& h) { keyAt(h, 40, 0x10, 'q'); },
                 [] {
                   waitForKbhit();
                   pc::getch();
                 },
                 pc::retraceStart(40)});
    c.push_back({"waitForClick until the left button alone", from,
                 [](pc::Machine&, testpc::ScriptedHost& h) {
                   h.at(3, [](pc::Machine& m) { m.mouse.setButton(1, true); });
                   h.at(5, [](pc::Machine& m) { m.mouse.setButton(0, true); });
                   h.at(6, [](pc::Machine& m) { m.mouse.setButton(1, false); });
                 },
                 [] { waitForClick(); }, pc::retraceStart(6)});
    c.push_back({"a tone", from, none, [] { playTone(1200, 10000); }, from + 10000});
  }
  // The retrace loops, from inside and outside a retrace.
  c.push_back({"waitRetrace from between retraces", kOutside, none, waitRetrace, pc::retraceStart(1)});
  c.push_back({"waitRetrace from inside a retrace", kInside, none, waitRetrace, pc::retraceStart(2)});
  c.push_back({"waitRetrace at a retrace's end", kAtEnd, none, waitRetrace, pc::retraceStart(2)});
  c.push_back({"waitRetrace at a retrace's start", pc::retraceStart(1), none, waitRetrace, pc::retraceStart(2)});
  c.push_back({"a spin between retraces", kOutside, none, pc::spin, pc::retraceStart(1)});
  c.push_back({"a spin inside a retrace", kInside, none, pc::spin, kAtEnd});
  return c;
}

TEST(Waiting, OnlyAWaitMovesTheClockAndItEndsOnTime) {
  const playtest::TestArchive archive;
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.what) + " from " + std::to_string(c.from));
    testpc::ScriptedHost h;
    pc::Machine& m = pc::powerOn(h);
    resetGameState();
    archive.use();
    m.advanceTo(c.from);
    c.input(m, h);
    c.call();
    EXPECT_EQ(m.now(), c.endsAt);
  }
  resetGameState();
  pc::powerOff();
}

// A host that notes the moment of every "about to read input".
struct CatchingUpHost : testpc::ScriptedHost {
  void beforeInput(pc::Machine& m) override { asked.push_back(m.now()); }
  std::vector<pc::Micros> asked;
};

// Answers every poll from a recording: the devices are not read.
struct ReplayEverything : pc::InputTap {
  std::optional<std::uint64_t> replay(pc::InputPoll) override { return 0; }
  void record(pc::InputPoll, std::uint64_t) override {}
};

TEST(Waiting, TheHostHearsOfEveryReadOfTheDevicesAtItsMoment) {
  // A front end may let the clock run ahead while the game only counts
  // retraces: every read of the keys or the mouse tells it first, at the
  // read's own moment, and a wait for input tells it before each look.
  struct Read {
    const char* what;
    std::function<void(testpc::ScriptedHost&)> input;
    std::function<void()> call;
    std::vector<pc::Micros> asked;
  };
  auto none = [](testpc::ScriptedHost&) {};
  const std::vector<Read> reads = {
      {"a key test", none, [] { pollKey(); }, {kOutside}},
      {"a mouse poll and its motion",
       none,
       [] {
         mousePoll();
         mouseReadMotion();
       },
       {kOutside, kOutside}},
      {"kbhit", none, [] { pc::kbhit(); }, {kOutside}},
      {"a key read until a key comes",
       [](testpc::ScriptedHost& h) { keyAt(h, 1, 0x1C, 13); },
       [] { readKey(); },
       {kOutside, pc::retraceStart(1)}},
      {"retraces and a tone",
       none,
       [] {
         waitRetrace();
         waitRetrace();
         playTone(1200, 10000);
       },
       {}},
  };
  for (const bool replaying : {false, true}) {
    for (const Read& r : reads) {
      SCOPED_TRACE(std::string(r.what) + (replaying ? ", replayed" : ""));
      CatchingUpHost h;
      ReplayEverything replay;
      pc::Machine& m = pc::powerOn(h);
      resetGameState();
      if (replaying) m.setInputTap(&replay);
      m.advanceTo(kOutside);
      r.input(h);
      r.call();
      // A replay reads nothing live, so nothing has to be caught up.
      EXPECT_EQ(h.asked, replaying ? std::vector<pc::Micros>{} : r.asked);
      m.setInputTap(nullptr);
    }
  }
  resetGameState();
  pc::powerOff();
}

}  // namespace
