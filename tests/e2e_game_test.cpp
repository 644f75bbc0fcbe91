// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games, headless, over the built data file: held-button play from the
// start to the high-score entry and Quit, a short level cleared into the
// planet screen and the next level's start, the menu's pages, and the same
// input giving the same pictures, state and tones twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "base/game_state.h"
#include "host/common/capture.h"
#include "host/common/run_game.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "pc/rom_font.h"
#include "res/rledat_layout.h"
#include "shell/shell.h"
#include "support/files.h"
#include "support/small_archive.h"

namespace fs = std::filesystem;

namespace {

using testfiles::readBytes;
using testfiles::readText;
using testfiles::writeBytes;

// A moment of a run, found by watching the game's variables at every retrace.
struct Moment {
  std::string name;
  std::function<bool()> reached;
};

// Forwards everything to the headless host and notes the first frame of each
// moment; once all are found the run ends (status 3).
class MomentWatcher final : public pc::ForwardingHost {
 public:
  MomentWatcher(pc::Host& inner, std::vector<Moment> moments) : ForwardingHost(inner), moments_(std::move(moments)) {}
  void retrace(pc::Machine& m, pc::Frame frame) override {
    for (const Moment& moment : moments_)
      if (!found.count(moment.name) && moment.reached()) {
        found[moment.name] = frame;
        scores[moment.name] = game.score;
      }
    if (found.size() == moments_.size()) pc::exitProgram(3);
    ForwardingHost::retrace(m, frame);
  }

  std::map<std::string, pc::Frame> found;
  std::map<std::string, std::int32_t> scores;

 private:
  std::vector<Moment> moments_;
};

// The records in order: initials, points / 500, the level mark.
std::vector<std::uint8_t> tailOf(const std::vector<std::tuple<std::string, std::int32_t, char>>& entries) {
  std::vector<std::uint8_t> out(entries.size() * rledat::kScoreRecordBytes);
  std::uint8_t* r = out.data();
  for (const auto& [initials, units, mark] : entries) {
    rledat::putRecord(r, initials.c_str(), units, mark);
    r += rledat::kScoreRecordBytes;
  }
  return out;
}

constexpr auto kTail = static_cast<std::ptrdiff_t>(rledat::kScoreTailBytes);

// Pixel and colour-table reads of a vga capture.
struct VgaDump {
  std::vector<std::uint8_t> bytes;
  std::uint8_t at(int x, int y) const { return bytes[static_cast<std::size_t>((y * 320 + x) & 0xFFFF)]; }
  std::array<std::uint8_t, 3> colour(int i) const {
    const std::size_t o = pc::kWindowSize + 3 * static_cast<std::size_t>(i);
    return {bytes[o], bytes[o + 1], bytes[o + 2]};
  }
  bool text(int x, int y, const std::string& s, std::uint8_t fg, std::uint8_t bg) const {
    for (std::size_t i = 0; i < s.size(); ++i)
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          const bool set = (pc::kRomFont[static_cast<std::uint8_t>(s[i]) * 8 + r] >> (7 - c) & 1) != 0;
          if (at(x + 8 * static_cast<int>(i) + c, y + r) != (set ? fg : bg)) return false;
        }
    return true;
  }
};

VgaDump loadDump(const fs::path& path) {
  VgaDump d{readBytes(path)};
  EXPECT_EQ(d.bytes.size(), host::kVgaDumpSize) << path;
  d.bytes.resize(host::kVgaDumpSize);
  return d;
}

bool isPng(const fs::path& path) {
  const std::string s = readText(path);
  return s.size() > 8 && s.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

class E2eGame : public testing::Test {
 protected:
  void SetUp() override {
    root = scratch.path();
    original = readBytes(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT");
    ASSERT_GT(original.size(), rledat::kScoreTailBytes);
  }
  // KARVOSEL_E2E_KEEP=DIR keeps each run's captures in DIR, for looking at.
  void TearDown() override {
    resetGameState();
    pc::powerOff();
    if (const char* keep = std::getenv("KARVOSEL_E2E_KEEP")) {
      fs::create_directories(keep);
      const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
      fs::copy(root, fs::path(keep) / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }

  // A directory of its own for one run, holding a copy of the data file
  // whose high-score tail is `tail` (the built one if empty).
  fs::path newRun(const std::string& name, const std::vector<std::uint8_t>& tail = {}) {
    fs::path dir = root / name;
    fs::create_directories(dir);
    std::vector<std::uint8_t> bytes = original;
    if (!tail.empty()) std::copy(tail.begin(), tail.end(), bytes.end() - kTail);
    writeBytes(dir / "KARVOSEL.DAT", bytes);
    return dir;
  }

  static std::string scriptText(const std::string& name) {
    return readText(fs::path(KARVOSEL_SOURCE_DIR) / "tests/data/e2e" / name);
  }

  // The script with `$` as the run's directory and `@name+N` resolved from
  // the moments known, its events put in frame order. Lines that need a
  // moment not known yet are left out: they all come after it.
  static host::Script resolve(const std::string& text, const fs::path& dir,
                              const std::map<std::string, pc::Frame>& moments) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::pair<pc::Frame, std::string>> events;
    const std::regex ref(R"(@(\w+)\+(\d+))");
    const std::regex event(R"(^at (\d+) )");
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, ref)) {
        const auto known = moments.find(m[1].str());
        if (known == moments.end()) continue;
        line = m.prefix().str() + std::to_string(known->second + std::stoull(m[2].str())) + m.suffix().str();
      }
      if (!std::regex_search(line, m, event)) continue;  // comments and blank lines
      const pc::Frame frame = std::stoull(m[1].str());
      for (std::size_t at; (at = line.find('$')) != std::string::npos;) line.replace(at, 1, dir.string());
      events.emplace_back(frame, line);
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& e : events) out += e.second + "\n";
    std::string error;
    auto script = host::parseScript(out, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(host::Script{});
  }

  // Finds the moments in order, one run each, every run with the input that
  // the moments found before it have placed.
  std::map<std::string, pc::Frame> discover(const std::string& text, const fs::path& dir,
                                            const std::vector<Moment>& moments, const std::optional<std::string>& mode,
                                            const std::function<void()>& prepare) {
    std::map<std::string, pc::Frame> found;
    for (const Moment& moment : moments) {
      resetGameState();
      prepare();
      host::HeadlessHost headless(resolve(text, dir, found), host::Options{});
      MomentWatcher watcher(headless, {moment});
      testing::internal::CaptureStdout();
      const int status = host::runGame(watcher, (dir / "KARVOSEL.DAT").string(), mode);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(status, 3) << moment.name << " was never reached";
      if (watcher.found.count(moment.name) == 0) break;
      found[moment.name] = watcher.found.at(moment.name);
      discoveredScores[moment.name] = watcher.scores.at(moment.name);
    }
    return found;
  }

  struct Result {
    int status;
    std::string out;
  };
  Result run(const std::string& text, const fs::path& dir, const std::map<std::string, pc::Frame>& moments,
             const std::optional<std::string>& mode, const std::function<void()>& prepare) {
    resetGameState();
    prepare();
    host::Options options;
    options.toneLog = (dir / "tones.log").string();
    host::HeadlessHost headless(resolve(text, dir, moments), options);
    testing::internal::CaptureStdout();
    const int status = host::runGame(headless, (dir / "KARVOSEL.DAT").string(), mode);
    return {status, testing::internal::GetCapturedStdout()};
  }

  testfiles::ScratchDir scratch;
  fs::path root;
  std::vector<std::uint8_t> original;
  std::map<std::string, std::int32_t> discoveredScores;
};

const auto nothing = [] {};

TEST_F(E2eGame, HeldButtonPlaysLevelOneToTheEntryScreenAndQuits) {
  std::vector<std::tuple<std::string, std::int32_t, char>> old;
  old.reserve(10);
  for (int i = 0; i < 10; ++i) old.emplace_back("Q0" + std::to_string(i), 0, static_cast<char>('1' + i % 8));
  const fs::path dir = newRun("game", tailOf(old));
  const std::string text = scriptText("game_over.txt");
  const auto moments = discover(text, dir,
                                {{"play", [] { return game.lives == 4 && game.timeLeft == kCounterBias + 4100; }},
                                 {"over", [] { return game.lives == 0; }}},
                                std::nullopt, nothing);
  ASSERT_EQ(moments.size(), 2u);
  const std::int32_t points = (discoveredScores.at("over") - kCounterBias) / 10;
  EXPECT_GT(points, 0) << "no rock was shot";

  const Result r = run(text, dir, moments, std::nullopt, nothing);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Thanks for playing! Karvosel, v1.01\n");
  // Level 1 to the end: the mark is its digit; the old entries move down.
  std::vector<std::tuple<std::string, std::int32_t, char>> want = old;
  want.insert(want.begin(), {"ABC", points / 500, '1'});
  want.pop_back();
  const std::vector<std::uint8_t> after = readBytes(dir / "KARVOSEL.DAT");
  ASSERT_EQ(after.size(), original.size());
  EXPECT_TRUE(std::equal(original.begin(), original.end() - kTail, after.begin()));
  EXPECT_EQ(std::vector<std::uint8_t>(after.end() - kTail, after.end()), tailOf(want));
  EXPECT_TRUE(isPng(dir / "play.png"));
  EXPECT_TRUE(isPng(dir / "entry.png"));
  EXPECT_NE(readText(dir / "play.json").find("\"lives\": 4"), std::string::npos);
  // No temporary file is left beside the data file.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"KARVOSEL.DAT", "entry.png", "play.json", "play.png", "tones.log"}));
}

// A first level of 200 frames instead of 4200, so that it soon runs out.
void shortLevel() { game.levelTimeTable[1] = 200; }

// The planet screen of level 2, then a frame of play on level 2.
const std::vector<Moment> levelTwo = {
    {"planet", [] { return game.level == 2; }},
    {"play2", [] { return game.level == 2 && game.timeLeft == kCounterBias + 8400 - 60; }}};

TEST_F(E2eGame, ShortLevelClearsIntoThePlanetAndTheNextLevel) {
  const fs::path dir = newRun("clear");
  const std::string text = scriptText("level_clear.txt");
  const auto moments = discover(text, dir, levelTwo, "d", shortLevel);
  const Result r = run(text, dir, moments, "d", shortLevel);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Thanks for playing! Karvosel, v1.01\n");
  const VgaDump planet = loadDump(dir / "planet.vga");
  EXPECT_TRUE(planet.text(131, 4, "Cronopia", 30, 4));
  // Lit: the colour table holds the archive's palette.
  for (int i : {4, 30, 100})
    EXPECT_EQ(planet.colour(i), (std::array<std::uint8_t, 3>{game.gamePalette.red[i], game.gamePalette.green[i],
                                                             game.gamePalette.blue[i]}));
  const VgaDump start = loadDump(dir / "level_start.vga");
  EXPECT_TRUE(start.text(133, 97, "Level 2", 30, 4));
  EXPECT_NE(start.colour(30), (std::array<std::uint8_t, 3>{0, 0, 0}));
  const std::string state = readText(dir / "play2.json");
  EXPECT_NE(state.find("\"level\": 2"), std::string::npos);
  EXPECT_NE(state.find("\"rockCount\": 7"), std::string::npos);
  EXPECT_NE(state.find("\"livesText\": \"x4\""), std::string::npos);
  for (const char* png : {"planet.png", "level_start.png", "play2.png"}) EXPECT_TRUE(isPng(dir / png)) << png;
}

TEST_F(E2eGame, SameInputSamePicturesStateAndTones) {
  const std::string text = scriptText("level_clear.txt");
  // Both runs in the same place, so that even the data file's name agrees.
  fs::path dir = newRun("run");
  const auto moments = discover(text, dir, levelTwo, "d", shortLevel);
  EXPECT_EQ(run(text, dir, moments, "d", shortLevel).status, 0);
  const fs::path first = root / "first";
  fs::rename(dir, first);
  dir = newRun("run");
  EXPECT_EQ(run(text, dir, moments, "d", shortLevel).status, 0);
  for (const char* name : {"planet.png", "planet.vga", "level_start.png", "level_start.vga", "play2.png", "play2.json",
                           "tones.log", "KARVOSEL.DAT"}) {
    const std::string a = readText(first / name), b = readText(dir / name);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between the runs";
  }
  EXPECT_NE(readText(first / "tones.log").find(" 1200 10000"), std::string::npos);
}

TEST_F(E2eGame, MenuListAndInfoPages) {
  const fs::path dir = newRun("menu", tailOf({{"ABC", 20, '8'},
                                              {std::string("XY\0", 3), 10, 'C'},
                                              {"GHI", 0, '1'},
                                              {"JKL", 0, '1'},
                                              {"MNO", 0, '1'},
                                              {"PQR", 0, '1'},
                                              {"STU", 0, '1'},
                                              {"VWX", 0, '1'},
                                              {"YZ.", 0, '1'},
                                              {"END", -1, '2'}}));
  const std::vector<std::uint8_t> before = readBytes(dir / "KARVOSEL.DAT");
  const Result r = run(scriptText("menu_pages.txt"), dir, {}, std::nullopt, nothing);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Thanks for playing! Karvosel, v1.01\n");
  using C = std::array<std::uint8_t, 3>;
  const C plain{0, 12, 12}, lit{0, 63, 63};
  const VgaDump menu = loadDump(dir / "menu.vga");
  EXPECT_EQ(menu.colour(241), plain);
  EXPECT_EQ(menu.colour(242), lit);
  EXPECT_EQ(menu.colour(243), plain);
  EXPECT_EQ(menu.colour(244), plain);
  const VgaDump info = loadDump(dir / "menu_info.vga");
  EXPECT_EQ(info.colour(242), plain);
  EXPECT_EQ(info.colour(244), lit);
  const VgaDump list = loadDump(dir / "list.vga");
  EXPECT_TRUE(list.text(68, 45, "ABC", 0, 186));
  EXPECT_TRUE(list.text(137, 45, "10000", 0, 186));
  EXPECT_TRUE(list.text(241, 45, "8", 0, 186));
  EXPECT_TRUE(list.text(68, 54, "XY", 0, 186));
  EXPECT_TRUE(list.text(137, 54, "5000", 0, 186));
  EXPECT_TRUE(list.text(241, 54, "C", 0, 186));
  EXPECT_TRUE(list.text(137, 63, "0", 0, 186));
  EXPECT_TRUE(list.text(137, 126, "-500", 0, 186));
  for (const char* png : {"menu.png", "list.png", "info.png"}) EXPECT_TRUE(isPng(dir / png)) << png;
  // Looking at the list writes nothing.
  EXPECT_EQ(readBytes(dir / "KARVOSEL.DAT"), before);
}

}  // namespace
