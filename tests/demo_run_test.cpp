// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs with demos on a small archive: a recorded game replays frame
// for frame however it ended, a demo that does not fit starts nothing, a
// replay of a changed game tells where it left sync, and a replay leaves the
// player's data file alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "datlib/archive_writer.h"
#include "host/common/demo_files.h"
#include "host/common/demo_format.h"
#include "host/common/demo_hash.h"
#include "host/common/demo_tape.h"
#include "host/common/program.h"
#include "host/common/run_game.h"
#include "host/common/script.h"
#include "host/common/state_dump.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "res/rledat_layout.h"
#include "shell/shell.h"
#include "support/files.h"
#include "support/host_calls.h"
#include "support/run_program.h"
#include "support/small_archive.h"
#include "sys/save_file.h"

namespace fs = std::filesystem;

namespace {

using testfiles::readBytes;
using testfiles::readText;
using testfiles::smallArchive;
using testpc::HostCall;

// A captured state without the data file's name, which a replay reads under
// another.
std::string stateWithoutFileName(std::string json) {
  const std::size_t at = json.find("\n  \"dataFileName\": ");
  if (at != std::string::npos) json.erase(at, json.find('\n', at + 1) - at);
  return json;
}

// What the display and the game hold at the start of each retrace, and the
// headless host's work after it.
class Watcher final : public pc::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  void retrace(pc::Machine& m, pc::Frame frame) override {
    std::string s = host::replayStateJson(game);
    s.append(reinterpret_cast<const char*>(m.vga.memory()), pc::kWindowSize);
    for (int i = 0; i < 256; ++i) s.append(reinterpret_cast<const char*>(m.vga.colour(i).data()), 3);
    EXPECT_EQ(frame, seen.size()) << "every retrace is seen, from 0";
    seen.emplace_back(frame, std::hash<std::string>{}(s));
    if (m.mouse.visible()) cursor.emplace_back(frame, m.mouse.x() << 16 | m.mouse.y());
    ForwardingHost::retrace(m, frame);
  }

  std::vector<std::pair<pc::Frame, std::size_t>> seen;
  std::vector<std::pair<pc::Frame, int>> cursor;  // where a window draws the driver's cursor
};

// The first frame at which two runs differ, or at which the shorter ends.
pc::Frame firstDifference(const Watcher& a, const Watcher& b) {
  pc::Frame f = 0;
  while (f < a.seen.size() && f < b.seen.size() && a.seen[f] == b.seen[f]) ++f;
  return f;
}

// Into play with the left button held on the menu's play item; then the
// ship moves and fires, and the right button raises the shield.
constexpr const char* kPlay =
    "at 1 cursor 150 80\n"
    "at 1 press left\n"
    "at 700 move 30 -10\n"
    "at 720 release left\n"
    "at 730 press right\n"
    "at 760 release right\n"
    "at 770 press left\n"
    "at 790 move -50 20\n";

using testfiles::Outcome;

class DemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch.path();
    data = dir / "KARVOSEL.DAT";
    writeArchive(smallArchive());
    resetGameState();
  }
  void TearDown() override {
    resetGameState();
    pc::powerOff();
  }

  void writeArchive(const dat::Archive& a) const { testfiles::writeBytes(data.string(), dat::serialize(a)); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  // `$` in a script stands for the test's directory.
  std::optional<host::Script> script(std::string text) const {
    for (std::size_t i; (i = text.find('$')) != std::string::npos;) text.replace(i, 1, dir.string());
    std::string error;
    auto s = host::parseScript(text, error);
    if (!s) ADD_FAILURE() << error;
    return s;
  }
  std::string scriptFile(const std::string& name, std::string text) const {
    for (std::size_t i; (i = text.find('$')) != std::string::npos;) text.replace(i, 1, dir.string());
    std::ofstream(at(name)) << text;
    return at(name);
  }

  // The game in this process with a headless host, watched; the game state
  // is as the test left it.
  int runWatched(const std::string& text, const host::Options& options, Watcher*& watcher) {
    auto events = script(text);
    if (!events) return -1;
    host::HeadlessHost headless(std::move(*events), options);
    watchers_.push_back(std::make_unique<Watcher>(headless));
    watcher = watchers_.back().get();
    return host::runGame(*watcher, data.string(), options);
  }

  Outcome program(std::vector<std::string> words) {
    resetGameState();
    return testfiles::runProgram(std::move(words));
  }

  // Records `text` headless into `demo`; returns the run's status.
  int record(const std::string& demo, const std::string& text, std::vector<std::string> more = {}) {
    std::vector<std::string> words = {
        "--headless", "--data", data.string(), "--record", demo, "--script", scriptFile("record.script", text)};
    words.insert(words.begin(), more.begin(), more.end());
    return program(words).status;
  }

  host::Demo readDemoFile(const std::string& path) const {
    std::string error;
    const auto d = host::readDemo(readBytes(path), error);
    EXPECT_TRUE(d.has_value()) << error;
    return d.value_or(host::Demo{});
  }

  testfiles::ScratchDir scratch;
  fs::path dir;
  fs::path data;

 private:
  std::vector<std::unique_ptr<Watcher>> watchers_;
};

TEST_F(DemoRun, ARecordedRunReplaysFrameForFrameHoweverItEnded) {
  const std::string captures = "at 800 vga $/&800.vga\nat 820 state $/&820.json\nat 840 screenshot $/&840.png\n";
  auto named = [](std::string text, const std::string& prefix) {
    for (std::size_t i; (i = text.find('&')) != std::string::npos;) text.replace(i, 1, prefix);
    return text;
  };
  struct Case {
    const char* name;
    std::string ending;
    std::uint64_t maxFrames;
    int status;
  };
  const Case cases[] = {
      {"Esc, the game's own end", "at 850 key esc\n", 100000, 0},
      {"the user closing the program", "at 900 quit\n", 100000, 0},
      {"the frame limit", "", 880, 3},
      {"a capture that fails", "at 870 state $/missing/state.json\n", 100000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string demo = at("run.demo");
    host::Options rec;
    rec.recordFile = demo;
    rec.maxFrames = c.maxFrames;
    rec.toneLog = at("rec.tones");
    resetGameState();
    Watcher* recorded = nullptr;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(runWatched(std::string(kPlay) + named(captures, "rec") + c.ending, rec, recorded), c.status);
    const std::string recordOut = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(recordOut.find("demo recorded to " + demo), std::string::npos) << recordOut;
    EXPECT_FALSE(fs::exists(demo + ".part"));

    // No input now but the demo's; the same captures under other names.
    host::Options play;
    play.playbackFile = demo;
    play.maxFrames = UINT64_MAX;
    play.toneLog = at("play.tones");
    resetGameState();
    Watcher* replayed = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runWatched(named(captures, "play"), play, replayed), 0);
    const std::string playOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(playOut.find("played to its end at frame"), std::string::npos) << playOut;

    // A run that the front end ended stops as that call of the PC began,
    // so the recording saw one retrace more at most.
    ASSERT_GT(replayed->seen.size(), 800u);
    ASSERT_LE(replayed->seen.size(), recorded->seen.size());
    EXPECT_LE(recorded->seen.size() - replayed->seen.size(), 1u);
    EXPECT_EQ(firstDifference(*recorded, *replayed), replayed->seen.size())
        << "the replay leaves the recorded run before its end";
    EXPECT_EQ(replayed->cursor, recorded->cursor) << "a window shows the recorded cursor";
    EXPECT_FALSE(recorded->cursor.empty()) << "the menu showed its cursor";
    EXPECT_EQ(readText(at("rec800.vga")), readText(at("play800.vga")));
    EXPECT_EQ(readText(at("rec840.png")), readText(at("play840.png")));
    EXPECT_EQ(stateWithoutFileName(readText(at("rec820.json"))), stateWithoutFileName(readText(at("play820.json"))));
    EXPECT_NE(readText(at("rec.tones")), "") << "the run fired no shot";
    EXPECT_EQ(readText(at("rec.tones")), readText(at("play.tones")));
  }
}

// Like the window, which ends the program from inside a call of the PC
// once the clock has reached a frame: while it waits for the time of the
// next retrace edge, or while it catches up before the game reads the
// mouse or the keys. It closes once, and notes the frame.
class ClosedAt final : public pc::ForwardingHost {
 public:
  ClosedAt(pc::Host& inner, HostCall call, pc::Frame frame) : ForwardingHost(inner), call_(call), frame_(frame) {}
  void waitUntil(pc::Machine& m, pc::Micros t) override {
    closeIn(HostCall::waitUntil, m);
    ForwardingHost::waitUntil(m, t);
  }
  void beforeInput(pc::Machine& m) override {
    closeIn(HostCall::beforeInput, m);
    ForwardingHost::beforeInput(m);
  }
  std::optional<pc::Frame> closedAt;

 private:
  void closeIn(HostCall call, const pc::Machine& m) {
    if (call != call_ || m.frame() < frame_ || closedAt) return;
    closedAt = m.frame();
    pc::requestQuit();
  }
  HostCall call_;
  pc::Frame frame_;
};

TEST_F(DemoRun, ARunClosedInsideACallOfThePcReplaysToThatPoint) {
  for (const HostCall call : {HostCall::waitUntil, HostCall::beforeInput}) {
    SCOPED_TRACE(testpc::nameOf(call));
    const std::string demo = at("closed.demo");
    host::Options rec;
    rec.recordFile = demo;
    resetGameState();
    host::HeadlessHost headless(*script(kPlay), rec);
    ClosedAt window(headless, call, 790);
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::runGame(window, data.string(), rec), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(window.closedAt) << "the run never made the call from frame 790 on";
    const host::Demo d = readDemoFile(demo);
    EXPECT_EQ(d.end.how, host::DemoEnd::How::host);
    EXPECT_EQ(d.end.frame, *window.closedAt);

    const Outcome o = program({"--headless", "--data", data.string(), "--playback", demo});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "demo " + demo + " played to its end at frame " + std::to_string(*window.closedAt) + ", in sync\n");
  }
}

TEST_F(DemoRun, EveryCallOfThePcReachesTheFrontEndAsInARunWithoutADemo) {
  using Counts = std::array<std::uint64_t, testpc::kHostCalls.size()>;
  auto countedRun = [&](const std::string& text, const host::Options& options) {
    resetGameState();
    host::HeadlessHost headless(*script(text), options);
    testpc::CountingHost front(headless);
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::runGame(front, data.string(), options), 0);
    testing::internal::GetCapturedStdout();
    pc::powerOff();
    Counts counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = front.count(testpc::kHostCalls[i]);
    return counts;
  };
  const std::string played = std::string(kPlay) + "at 850 key esc\n";
  const Counts plain = countedRun(played, host::Options{});
  host::Options rec;
  rec.recordFile = at("calls.demo");
  const Counts recording = countedRun(played, rec);
  host::Options play;
  play.playbackFile = rec.recordFile;
  play.maxFrames = UINT64_MAX;
  const Counts replay = countedRun("", play);

  for (std::size_t i = 0; i < plain.size(); ++i) {
    const HostCall call = testpc::kHostCalls[i];
    SCOPED_TRACE(testpc::nameOf(call));
    EXPECT_GT(plain[i], 0u) << "the run never makes this call";
    EXPECT_EQ(recording[i], plain[i]);
    // A replay gives the recorded answers without reading the devices.
    EXPECT_EQ(replay[i], call == HostCall::beforeInput ? 0 : plain[i]);
  }
}

TEST_F(DemoRun, ARunEndedWhileTheGameWaitsForAKeyReplaysToThatPoint) {
  // Eight levels of a few frames each, played through with the button held
  // and no life lost, to the won game, which waits for any key (from about
  // frame 9600); the frame limit ends the run in that wait. No score of the
  // run reaches the table.
  dat::Archive unbeaten = smallArchive();
  for (std::size_t record = 0; record < 10; ++record) unbeaten.scores[8 * record + 5] = 0x0F;  // 983040 units
  writeArchive(unbeaten);
  auto playShortLevels = [&](const host::Options& options, const std::string& text) {
    resetGameState();
    for (std::int32_t& t : game.levelTimeTable) t = 2;
    host::HeadlessHost headless(*script(text), options);
    testing::internal::CaptureStdout();
    const int status = host::runGame(headless, data.string(), options);
    return std::pair(status, testing::internal::GetCapturedStdout());
  };
  const std::string demo = at("won.demo");
  host::Options rec;
  rec.recordFile = demo;
  rec.mode = "d";
  rec.maxFrames = 10000;
  EXPECT_EQ(playShortLevels(rec, "at 1 cursor 150 80\nat 1 press left\n").first, 3);
  ASSERT_EQ(game.level, 9) << "the game was won";
  const host::Demo d = readDemoFile(demo);
  EXPECT_EQ(d.end.how, host::DemoEnd::How::host);
  EXPECT_EQ(d.end.frame, 10000u);

  host::Options play;
  play.playbackFile = demo;
  play.maxFrames = UINT64_MAX;
  const auto [status, out] = playShortLevels(play, "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "demo " + demo + " played to its end at frame 10000, in sync\n");
}

TEST_F(DemoRun, ADemoThatDoesNotFitIsRefusedAndNothingStarts) {
  const std::string good = at("good.demo");
  ASSERT_EQ(record(good, std::string(kPlay) + "at 800 quit\n"), 0);
  const std::vector<std::uint8_t> goodBytes = readBytes(good);
  const host::Demo goodDemo = readDemoFile(good);

  auto rewritten = [&](const std::function<void(host::Demo&)>& change) {
    host::Demo d = goodDemo;
    change(d);
    return host::writeDemo(d);
  };
  auto changedBytes = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
    std::vector<std::uint8_t> b = goodBytes;
    change(b);
    return b;
  };
  dat::Archive otherArt = smallArchive();
  otherArt.entries[26].pixels[100] ^= 1;
  const fs::path otherData = dir / "other.dat";
  testfiles::writeBytes(otherData.string(), dat::serialize(otherArt));

  struct Case {
    const char* name;
    std::vector<std::uint8_t> demo;
    std::vector<std::string> words;  // before the usual ones
    std::string dataFile;
    const char* reason;
  };
  const Case cases[] = {
      {"another program version",
       rewritten([](host::Demo& d) { d.program = "Karvosel, v1.02"; }),
       {},
       "",
       "it was recorded by \"Karvosel, v1.02\"; this is \"Karvosel, v1.01\""},
      {"a demo of the format before",
       changedBytes([](auto& b) { b[8] = 1; }),
       {},
       "",
       "it is in demo format 1; this program plays format 2"},
      {"another data file", goodBytes, {}, otherData.string(), "it was recorded with another data file than"},
      {"no data file", goodBytes, {}, at("none.dat"), "cannot read the data file"},
      {"another mode", goodBytes, {"d"}, "", "it was recorded with no mode, not mode 'd'"},
      {"truncated", changedBytes([](auto& b) { b.resize(b.size() / 2); }), {}, "", "it is truncated"},
      {"a byte changed",
       changedBytes([](auto& b) { b[b.size() / 2] ^= 0x04; }),
       {},
       "",
       "it is damaged: its checksum does not match"},
      {"trailing garbage",
       changedBytes([](auto& b) { b.push_back('\n'); }),
       {},
       "",
       "it has 1 bytes of trailing garbage after its end"},
      {"not a demo", {'a', 't', ' ', '1'}, {}, "", "it is not a Karvosel demo"},
      {"as a timedemo", changedBytes([](auto& b) { b.pop_back(); }), {"--timedemo"}, "", "it is truncated"},
  };
  const std::vector<std::uint8_t> dataBefore = readBytes(data);
  const std::string started = scriptFile("started.script", "at 0 state " + at("started.json") + "\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string demo = at("bad.demo");
    std::string error;
    ASSERT_TRUE(sys::saveFile(demo, c.demo, error)) << error;
    std::vector<std::string> words = c.words;
    if (words.empty() || words[0] != "--timedemo") words.emplace_back("--playback");
    words.insert(words.end(),
                 {demo, "--headless", "--script", started, "--data", c.dataFile.empty() ? data.string() : c.dataFile});
    const Outcome o = program(words);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "") << "the game has not started";
    EXPECT_EQ(o.err.rfind("karvosel: cannot play the demo " + demo + ": ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(at("started.json"))) << "the game has not started";
  }
  EXPECT_EQ(readBytes(data), dataBefore);
  const Outcome missing = program({"--headless", "--playback", at("absent.demo"), "--data", data.string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("absent.demo: cannot read it: "), std::string::npos) << missing.err;

  // Its own mode may be given; a demo plays in it when none is.
  const std::string quiet = at("quiet.demo");
  ASSERT_EQ(record(quiet, std::string(kPlay) + "at 800 state $/rec.json\nat 801 quit\n", {"s"}), 0);
  for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"s"}, {"sound?"}}) {
    std::vector<std::string> words = mode;
    words.insert(words.end(), {"--headless", "--data", data.string(), "--playback", quiet, "--script",
                               scriptFile("play.script", "at 800 state " + at("play.json") + "\n")});
    const Outcome o = program(words);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(readText(at("play.json")).find("\"soundOn\": 0"), std::string::npos);
    EXPECT_EQ(stateWithoutFileName(readText(at("play.json"))), stateWithoutFileName(readText(at("rec.json"))));
  }
}

TEST_F(DemoRun, AReplayLeavesTheHighScoresOfTheDataFileAlone) {
  // Four lost ships with the button held, initials typed at the entry (the
  // keys typed during play are read and dropped), then the menu's Quit.
  std::string text = "at 1 cursor 150 80\nat 1 press left\nat 900 cursor 150 120\n";
  for (int f = 1000; f < 9000; f += 100) text += "at " + std::to_string(f) + " type ABC\n";
  const std::vector<std::uint8_t> before = readBytes(data);
  const std::string demo = at("over.demo");
  ASSERT_EQ(record(demo, text, {"--max-frames", "9000"}), 0);
  const std::vector<std::uint8_t> after = readBytes(data);
  ASSERT_EQ(after.size(), before.size());
  ASSERT_NE(after, before) << "the game wrote no high score";
  EXPECT_TRUE(std::equal(before.begin(),
                         before.begin() + static_cast<std::ptrdiff_t>(rledat::scoreTailOffset(before.size())),
                         after.begin()))
      << "only the scores changed";

  // The data file now holds other scores than at the recording's start; the
  // replay plays with those it began with and writes only its own copy.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Outcome o = program({"--headless", "--data", data.string(), "--playback", demo});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("in sync"), std::string::npos) << o.out;
    EXPECT_EQ(readBytes(data), after);
  }
}

TEST_F(DemoRun, AReplayOfAChangedGameTellsWhereItLeftSync) {
  const std::string text = std::string(kPlay) + "at 1100 quit\n";
  const std::string demo = at("run.demo");
  host::Options rec;
  rec.recordFile = demo;
  Watcher* original = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(runWatched(text, rec, original), 0);
  testing::internal::GetCapturedStdout();
  const host::Demo recorded = readDemoFile(demo);
  const std::vector<std::uint8_t> originalData = readBytes(data);

  struct Case {
    const char* name;
    std::function<void()> change;  // of the data file or the game
  };
  const Case cases[] = {
      {"a ship of other pixels",
       [&] {
         dat::Archive a = smallArchive();
         for (std::uint8_t& p : a.entries[20].pixels) p = static_cast<std::uint8_t>(p ^ 0x40);
         writeArchive(a);
       }},
      {"a shorter first level", [] { game.levelTimeTable[1] = 60; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testfiles::writeBytes(data.string(), originalData);
    // Where the changed game, played live with the same input, first differs.
    resetGameState();
    c.change();
    Watcher* changed = nullptr;
    testing::internal::CaptureStdout();
    ASSERT_EQ(runWatched(text, host::Options{}, changed), 0);
    testing::internal::GetCapturedStdout();
    const pc::Frame differs = firstDifference(*original, *changed);
    ASSERT_LT(differs, 1100u) << "the change shows within the run";

    // The demo made to fit the changed data file, then replayed.
    host::Demo patched = recorded;
    const std::vector<std::uint8_t> bytes = readBytes(data);
    patched.dataChecksum = host::hash64(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(sys::saveFile(demo, host::writeDemo(patched), error)) << error;
    resetGameState();
    c.change();
    host::Options play;
    play.timedemoFile = demo;
    play.maxFrames = UINT64_MAX;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    host::HeadlessHost headless(host::Script{}, play);
    EXPECT_EQ(host::runGame(headless, data.string(), play), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, std::regex("left sync at frame (\\d+): "))) << err;
    const std::uint64_t reported = std::stoull(m[1]);
    // No sooner than it differs, and at the next state hash at the latest.
    const std::uint64_t interval = recorded.checkpointInterval;
    EXPECT_GE(reported, differs) << err;
    EXPECT_LE(reported, std::max<std::uint64_t>(interval, (differs + interval - 1) / interval * interval)) << err;
    EXPECT_NE(out.find(", out of sync at frame " + std::string(m[1]) + "\n"), std::string::npos) << out;
  }
}

TEST_F(DemoRun, ARecordingThatCannotBeMadeStartsNothing) {
  const std::string started = scriptFile("started.script", "at 0 state " + at("started.json") + "\n");
  struct Case {
    const char* name;
    std::string demo, dataFile, reason;
  };
  const Case cases[] = {
      {"no such folder", at("missing/run.demo"), data.string(), "karvosel: cannot record to " + at("missing/run.demo")},
      {"no data file", at("run.demo"), at("none.dat"), "karvosel: cannot record: cannot read the data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = program({"--headless", "--record", c.demo, "--data", c.dataFile, "--script", started});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind(c.reason, 0), 0u) << o.err;
    EXPECT_FALSE(fs::exists(at("started.json")));
    EXPECT_FALSE(fs::exists(c.demo));
    EXPECT_FALSE(fs::exists(c.demo + ".part"));
  }
  const Outcome both = program({"--headless", "--record", at("a.demo"), "--playback", at("b.demo")});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("one at a time"), std::string::npos) << both.err;
}

TEST_F(DemoRun, ARecordingHoldsOnlyWhatTheGameAskedFor) {
  // Keys typed in play, each read by the frame's key test and one read.
  std::string text = std::string(kPlay);
  for (int f = 805; f < 900; f += 10) text += "at " + std::to_string(f) + " key a\n";
  text += "at 950 key esc\n";
  const std::string demo = at("keys.demo");
  ASSERT_EQ(record(demo, text), 0);
  const host::Demo d = readDemoFile(demo);
  host::DemoPlayer player(d.runs);
  std::vector<host::DemoAnswer> answers;
  while (const auto a = player.next()) answers.push_back(*a);
  int reads = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const bool found = answers[i].kind == pc::InputPoll::keyTest && answers[i].value != 0;
    if (answers[i].kind == pc::InputPoll::keyRead) {
      ++reads;
      ASSERT_GT(i, 0u);
      EXPECT_EQ(answers[i - 1].kind, pc::InputPoll::keyTest) << "answer " << i;
      EXPECT_EQ(answers[i - 1].value, 0x10000 | answers[i].value) << "the read gives the key the test found, at once";
    }
    if (found) {
      ASSERT_LT(i + 1, answers.size());
      EXPECT_EQ(answers[i + 1].kind, pc::InputPoll::keyRead) << "answer " << i;
    }
  }
  EXPECT_EQ(reads, 11) << "ten keys and the Esc";

  const Outcome o = program({"--timedemo", demo, "--data", data.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(", in sync\n"), std::string::npos) << o.out;
}

TEST_F(DemoRun, AnIdleWaitCostsNothingPerFrame) {
  // The intro waits for a click that never comes.
  std::vector<host::Demo> demos;
  for (const char* frames : {"2000", "20000"}) {
    const std::string demo = at(std::string(frames) + ".demo");
    ASSERT_EQ(record(demo, "", {"--max-frames", frames}), 3);
    demos.push_back(readDemoFile(demo));
  }
  EXPECT_GT(demos[1].end.answerCount, 5 * demos[0].end.answerCount);
  EXPECT_LE(demos[1].runs.size(), demos[0].runs.size() + 2);
}

// A demo that holds more answers than its run took (2^62 repeats of the
// last) ends where the recorded run ended, instead of replaying for ever.
TEST_F(DemoRun, AReplayStopsAtItsRecordedEnd) {
  const std::string demo = at("idle.demo");
  ASSERT_EQ(record(demo, "", {"--max-frames", "300"}), 3);
  host::Demo endless = readDemoFile(demo);
  ASSERT_FALSE(endless.runs.empty());
  // The run's end now lies in the game, which never comes.
  endless.end.how = host::DemoEnd::How::game;
  endless.end.hostCall = 0;
  host::DemoRun& last = endless.runs.back();
  ASSERT_GT(last.period, 0) << "an idle intro ends in a repeat";
  const std::uint64_t more = (std::uint64_t{1} << 62) - last.count;
  last.count += more;
  endless.end.answerCount += more;
  std::string error;
  ASSERT_TRUE(sys::saveFile(demo, host::writeDemo(endless), error)) << error;
  ASSERT_TRUE(host::readDemo(readBytes(demo), error)) << error;

  // The frame limit only bounds the test: the replay must stop well before.
  const Outcome o = program({"--headless", "--max-frames", "5000", "--data", data.string(), "--playback", demo});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("left sync at frame " + std::to_string(endless.end.frame + 1) +
                       ": the game runs on past the recorded end at frame " + std::to_string(endless.end.frame)),
            std::string::npos)
      << o.err;
}

TEST_F(DemoRun, TheTimedemoPrintsItsFigures) {
  const std::string demo = at("run.demo");
  ASSERT_EQ(record(demo, std::string(kPlay) + "at 900 key esc\n"), 0);
  const host::Demo d = readDemoFile(demo);
  // Headless without being told.
  const Outcome o = program({"--timedemo", demo, "--data", data.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(o.out, m,
                                std::regex("\ntimedemo " + demo +
                                           ": (\\d+) frames in (\\d+\\.\\d{3}) s, (\\d+) "
                                           "frames/s, in sync\n$")))
      << o.out;
  EXPECT_EQ(std::stoull(m[1]), d.end.frame);
  // The seconds are shown to the millisecond.
  const double seconds = std::stod(m[2]), fps = std::stod(m[3]), frames = static_cast<double>(d.end.frame);
  if (seconds > 0.01) {
    EXPECT_GE(fps, frames / (seconds + 0.0005) - 1);
    EXPECT_LE(fps, frames / (seconds - 0.0005) + 1);
  }
  EXPECT_EQ(o.out.rfind("Thanks for playing! Karvosel, v1.01\n", 0), 0u) << "the game's own end comes first";
}

}  // namespace
