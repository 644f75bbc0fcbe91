// SPDX-License-Identifier: GPL-2.0-or-later
// Whole headless runs of the game on a small archive: the script's input
// reaching the PC, captures written at their frame, byte-identical runs, the
// frame limit and the ways a run ends.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "datlib/archive_writer.h"
#include "host/common/capture.h"
#include "host/common/program.h"
#include "host/common/run_game.h"
#include "host/common/script_player.h"
#include "host/headless/headless_host.h"
#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "shell/shell.h"
#include "support/files.h"
#include "support/pc_fixture.h"
#include "support/run_program.h"
#include "support/small_archive.h"

namespace fs = std::filesystem;

namespace {

using testfiles::smallArchive;

// Holds the left button on the menu's play item from the first frame, so
// that the intro and the title menu both give way to the first level.
constexpr const char* kIntoPlay =
    "at 1 cursor 150 80\n"
    "at 1 press left\n";

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    data = dir / "KARVOSEL.DAT";
    testfiles::writeBytes(data.string(), dat::serialize(smallArchive()));
    resetGameState();
  }
  void TearDown() override {
    resetGameState();
    pc::powerOff();
  }

  // `$` in the script stands for the test's directory.
  static std::string expand(std::string text, const fs::path& where) {
    for (std::size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, where.string());
    return text;
  }
  host::Script script(const std::string& text) const {
    std::string error;
    auto s = host::parseScript(expand(text, dir), error);
    EXPECT_TRUE(s.has_value()) << error;
    return s.value_or(host::Script{});
  }
  int run(const std::string& text, const host::Options& options = {}, const std::optional<std::string>& mode = {}) {
    host::HeadlessHost headless(script(text), options);
    return host::runGame(headless, data.string(), mode);
  }

  testfiles::ScratchDir scratch;
  fs::path dir;
  fs::path data;
};

TEST_F(HeadlessRun, ScriptEventsReachTheMouseAndTheKeyboard) {
  pc::NullHost nothing;
  pc::Machine& m = pc::powerOn(nothing);
  host::ScriptPlayer player(
      script("at 0 press left\n"
             "at 0 press middle\n"
             "at 1 release left\n"
             "at 2 move 30 -7\n"
             "at 2 cursor 100 50\n"
             "at 3 key A\n"
             "at 3 type b!\n"
             "at 4 cursor 400 -5\n"
             "at 6 press right\n"));
  player.play(m, 0);
  EXPECT_EQ(m.mouse.buttons(), 0b101);
  player.play(m, 1);
  EXPECT_EQ(m.mouse.buttons(), 0b100);
  player.play(m, 2);
  std::int16_t dx = 0, dy = 0;
  m.mouse.readMotion(dx, dy);
  EXPECT_EQ(dx, 30);
  EXPECT_EQ(dy, -7);
  EXPECT_EQ(m.mouse.x(), 200);  // the driver's half-pixel unit
  EXPECT_EQ(m.mouse.y(), 50);
  player.play(m, 3);
  ASSERT_EQ(m.keyboard.size(), 3u);
  const std::pair<int, int> typed[] = {{0x1E, 'A'}, {0x30, 'b'}, {0x02, '!'}};
  for (const auto& [scan, ch] : typed) {
    const auto k = m.keyboard.pop();
    EXPECT_EQ(k->scan, scan);
    EXPECT_EQ(k->ch, ch);
  }
  // A frame with no events of its own still delivers those that are due.
  player.play(m, 5);
  EXPECT_EQ(m.mouse.x(), m.mouse.maxX());
  EXPECT_EQ(m.mouse.y(), m.mouse.minY());
  EXPECT_EQ(m.mouse.buttons(), 0b100);
  EXPECT_FALSE(player.finished());
  player.play(m, 6);
  EXPECT_EQ(m.mouse.buttons(), 0b110);
  EXPECT_TRUE(player.finished());
}

// Keeps what the display shows at each retrace of a range, then lets the
// headless host do its work for that retrace.
class Watcher final : public pc::ForwardingHost {
 public:
  Watcher(pc::Host& inner, pc::Frame first, pc::Frame last) : ForwardingHost(inner), first_(first), last_(last) {}
  void retrace(pc::Machine& m, pc::Frame frame) override {
    if (frame >= first_ && frame <= last_) {
      std::string& s = seen[frame];
      s.assign(reinterpret_cast<const char*>(m.vga.memory()), pc::kWindowSize);
      for (int i = 0; i < 256; ++i) s.append(reinterpret_cast<const char*>(m.vga.colour(i).data()), 3);
    }
    ForwardingHost::retrace(m, frame);
  }
  void tone(pc::Machine& m, const pc::Tone& t) override {
    tones.push_back(t);
    ForwardingHost::tone(m, t);
  }

  std::map<pc::Frame, std::string> seen;
  std::vector<pc::Tone> tones;

 private:
  pc::Frame first_, last_;
};

std::vector<std::uint8_t> decodePng(const fs::path& path, png_uint_32& width, png_uint_32& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) {
    ADD_FAILURE() << "not a PNG: " << path;
    return {};
  }
  width = image.width;
  height = image.height;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) ADD_FAILURE() << image.message;
  return rgb;
}

TEST_F(HeadlessRun, CapturesLandAtTheirFrame) {
  // A dump at every frame from the intro into play: each must be the
  // display of its own frame, which differs from its neighbours' whenever
  // the picture or the colours change.
  const pc::Frame first = 40, last = 700;
  std::string text = kIntoPlay;
  for (pc::Frame f = first; f <= last; ++f)
    text += "at " + std::to_string(f) + " vga $/" + std::to_string(f) + ".vga\n";
  text += "at 701 quit\n";
  host::HeadlessHost headless(script(text), host::Options{});
  Watcher watcher(headless, first - 1, last);
  ASSERT_EQ(host::runGame(watcher, data.string(), std::nullopt), 0);

  int changes = 0;
  for (pc::Frame f = first; f <= last; ++f) {
    SCOPED_TRACE(f);
    const std::string vga = testfiles::readText(dir / (std::to_string(f) + ".vga"));
    ASSERT_EQ(vga.size(), 65536u + 768u);
    ASSERT_TRUE(vga == watcher.seen[f]) << "the dump is not the display of its frame";
    changes += watcher.seen[f] != watcher.seen[f - 1];
  }
  EXPECT_GT(changes, 100) << "a display that stands still cannot tell the frames apart";
}

TEST_F(HeadlessRun, AScreenshotShowsTheColoursOfTheDac) {
  ASSERT_EQ(run(std::string(kIntoPlay) + "at 300 screenshot $/shot.png\nat 300 vga $/screen.vga\nat 301 quit\n"), 0);
  const std::string vga = testfiles::readText(dir / "screen.vga");
  ASSERT_EQ(vga.size(), 65536u + 768u);
  png_uint_32 width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = decodePng(dir / "shot.png", width, height);
  ASSERT_EQ(width, 320u);
  ASSERT_EQ(height, 200u);
  auto dac = [&](std::size_t index, int plane) {
    return pc::dacLevel(static_cast<std::uint8_t>(vga[65536 + 3 * index + plane]));
  };
  int mismatches = 0;
  std::map<int, int> colours;
  for (std::size_t i = 0; i < 64000; ++i) {
    const std::size_t index = static_cast<std::uint8_t>(vga[i]);
    ++colours[static_cast<int>(index)];
    for (int plane = 0; plane < 3; ++plane) mismatches += rgb[3 * i + plane] != dac(index, plane);
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(colours.size(), 20u) << "a picture of hardly any colours proves little";
}

TEST_F(HeadlessRun, TwoRunsGiveTheSameBytes) {
  // Fires through the first level (shot tones) and looks at several moments.
  const std::string text = std::string(kIntoPlay) +
                           "at 300 screenshot $/title.png\n"
                           "at 1100 move 40 -10\n"
                           "at 1200 screenshot $/play.png\n"
                           "at 1200 vga $/play.vga\n"
                           "at 1200 state $/play.json\n"
                           "at 1300 quit\n";
  const char* outputs[] = {"title.png", "play.png", "play.vga", "play.json", "tones.log"};
  std::vector<std::string> first;
  std::vector<pc::Tone> tones;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    resetGameState();
    testfiles::writeBytes(data.string(), dat::serialize(smallArchive()));
    host::Options options;
    options.toneLog = (dir / "tones.log").string();
    host::HeadlessHost headless(script(text), options);
    Watcher watcher(headless, 1, 0);
    ASSERT_EQ(host::runGame(watcher, data.string(), std::nullopt), 0);
    std::vector<std::string> got;
    for (const char* name : outputs) {
      got.push_back(testfiles::readText(dir / name));
      fs::remove(dir / name);
    }
    if (round == 0) {
      first = got;
      tones = watcher.tones;
      continue;
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_FALSE(got[i].empty()) << outputs[i];
      EXPECT_TRUE(got[i] == first[i]) << outputs[i] << " differs between runs";
    }
  }
  // Every finished tone, in order, one line each.
  ASSERT_FALSE(tones.empty()) << "the run fired no shot";
  std::istringstream log(first[4]);
  std::string line;
  for (const pc::Tone& t : tones) {
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(line, std::to_string(t.start) + " " + std::to_string(t.divisor) + " " + std::to_string(t.duration));
  }
  EXPECT_FALSE(std::getline(log, line)) << "more lines than tones";
}

TEST_F(HeadlessRun, KeysTypedDuringPlayCostNoTime) {
  // Play with the shot sounding; the keys come in frames whose tone has
  // already held the clock 10 ms into the frame.
  const std::string play = "at 5 cursor 160 82\nat 5 press left\n";
  std::string keys;
  for (int f = 700; f < 800; f += 10) keys += "at " + std::to_string(f) + " key a\n";
  std::map<std::string, std::string> states, tones;
  for (const std::string& typed : {std::string(), keys}) {
    SCOPED_TRACE(typed.empty() ? "no keys" : "ten keys");
    resetGameState();
    host::Options options;
    options.maxFrames = 800;
    options.toneLog = (dir / "tones.log").string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(play + typed + "at 800 state $/s.json\n", options), 3);
    testing::internal::GetCapturedStdout();
    states[typed] = testfiles::readText(dir / "s.json");
    tones[typed] = testfiles::readText(dir / "tones.log");
    EXPECT_NE(states[typed].find("\"timeLeft\": 1000004045,"), std::string::npos) << states[typed];
  }
  EXPECT_EQ(states[keys], states[""]);
  EXPECT_EQ(tones[keys], tones[""]) << "every tone starts at the same moment";
  EXPECT_NE(tones[""].find(" 1200 10000"), std::string::npos) << "the shot sounded";
}

TEST_F(HeadlessRun, TheFrameLimitEndsTheRunAfterThatFramesEvents) {
  host::Options options;
  options.maxFrames = 120;
  testing::internal::CaptureStdout();
  const int status = run("at 120 state $/at.json\nat 121 state $/after.json\n", options);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 3);
  EXPECT_EQ(out, "headless run stopped at frame 120\n");
  EXPECT_TRUE(fs::exists(dir / "at.json"));
  EXPECT_FALSE(fs::exists(dir / "after.json"));
  EXPECT_EQ(pc::machine().frame(), 120u);
}

TEST_F(HeadlessRun, TheFrameLimitFromTheCommandLine) {
  const auto run = testfiles::runProgram({"--headless", "--data", data.string(), "--max-frames", "77"});
  EXPECT_EQ(run.out, "headless run stopped at frame 77\n");
  EXPECT_EQ(run.status, 3);
}

TEST_F(HeadlessRun, EndsOfARun) {
  struct Case {
    const char* name;
    std::string script;
    int status;
    const char* out;
  };
  const Case cases[] = {
      {"quit while the intro waits", "at 5 quit\n", 0, "Thanks for playing! Karvosel, v1.01\n"},
      {"quit later on", std::string(kIntoPlay) + "at 1200 quit\n", 0, "Thanks for playing! Karvosel, v1.01\n"},
      // Keys wait in the BIOS buffer through the intro and the menu; play
      // reads the Esc.
      {"Esc typed ahead", std::string(kIntoPlay) + "at 100 key esc\n", 0, "Thanks for playing! Karvosel, v1.01\n"},
      {"no input at all", "", 3, "headless run stopped at frame 600\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGameState();
    host::Options options;
    options.maxFrames = c.status == 3 ? 600 : 5000;
    testing::internal::CaptureStdout();
    const int status = run(c.script, options);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(pc::machine().vga.mode(), 3) << "the game's end sets text mode";
    }
  }
}

// What a front end gets to show after the run: the text screen with the
// game's message and, for an error, the line naming the file below it; with
// a demo too, though the PC is off once the run is over.
TEST_F(HeadlessRun, TheTextScreenARunEndsOn) {
  const std::string thanks = "Thanks for playing! Karvosel, v1.01";
  const std::string failed = "Failed to open RLEDAT file!";
  struct Case {
    const char* name;
    bool demo;
    bool dataMissing;
    int status;
    std::string message, second;
  };
  // A line as the screen shows it, in rows of 80 (a long path wraps).
  const auto rows = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size(); at += pc::kTextColumns) {
      const std::string row = text.substr(at, pc::kTextColumns);
      out.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return out;
  };
  const Case cases[] = {
      {"quit", false, false, 0, thanks, ""},
      {"quit while recording", true, false, 0, thanks, ""},
      {"no data file", false, true, 1, failed, data.string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGameState();
    host::Options options;
    options.maxFrames = 5000;
    if (c.demo) options.recordFile = (dir / "end.dem").string();
    if (c.dataMissing) fs::remove(data);
    std::vector<std::string> lines;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host::HeadlessHost headless(script("at 5 quit\n"), options);
    const int status = host::runGame(headless, data.string(), options, [&](const pc::Machine& pc) {
      EXPECT_TRUE(pc.vga.inTextMode());
      for (int row = 0; row < pc::kTextRows; ++row) lines.push_back(testpc::textLine(pc.vga.text(), row));
    });
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    std::vector<std::string> expected = rows(c.message);
    for (const std::string& row : rows(c.second)) expected.push_back(row);
    expected.resize(pc::kTextRows);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(pc::poweredOn(), !c.demo);
  }
}

TEST_F(HeadlessRun, ACaptureThatCannotBeWrittenIsAnErrorEnd) {
  for (const char* kind : {"screenshot", "vga", "state"}) {
    SCOPED_TRACE(kind);
    resetGameState();
    const std::string target = (dir / "missing" / "capture").string();
    testing::internal::CaptureStderr();
    const int status = run(std::string("at 3 press left\nat 10 ") + kind + " " + target + "\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find(target), std::string::npos) << err;
  }
}

TEST_F(HeadlessRun, AToneLogThatCannotBeCreatedIsRefused) {
  host::Options options;
  options.toneLog = (dir / "missing" / "tones.log").string();
  EXPECT_THROW(host::HeadlessHost(host::Script{}, options), std::runtime_error);
}

// Frame 0 is power-on: its events come before the game's first step, in
// every mode, the banner's too (which never waits for a retrace).
TEST_F(HeadlessRun, FrameZeroEventsApplyAtPowerOn) {
  for (const std::optional<std::string>& mode : {std::optional<std::string>{}, std::optional<std::string>("v")}) {
    SCOPED_TRACE(mode.value_or("no mode"));
    pc::powerOff();
    resetGameState();
    const fs::path state = dir / ("power-on-" + mode.value_or("none") + ".json");
    host::Options options;
    options.maxFrames = 2;
    testing::internal::CaptureStdout();
    run("at 0 state " + state.string() + "\n", options, mode);
    testing::internal::GetCapturedStdout();
    const std::string json = testfiles::readText(state);
    // Not even the static initialisation has run: no surface, no text buffers.
    EXPECT_NE(json.find("\"surface\": false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"scoreText\": null"), std::string::npos) << json;
  }
}

}  // namespace
