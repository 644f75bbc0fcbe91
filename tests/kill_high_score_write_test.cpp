// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table on disk when things go wrong. The real program plays
// a game to its end and types initials, so that it saves the table; strace
// kills it (SIGKILL) at each step of that save in turn, and the data file
// must each time hold the old table or the new one, whole, with nothing of
// the save left behind by the next save. Two games saving at once both keep
// their entries. A data file that cannot be written, or is gone, at the
// high-score entry ends the program with its message, a line naming the
// file and why, and status 1, and is left as it was; one in a folder the
// player cannot write is saved in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/game_state.h"
#include "host/common/run_game.h"
#include "host/common/script.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "res/rledat_layout.h"
#include "shell/shell.h"
#include "support/other_user.h"
#include "support/traced_run.h"
#include "sys/save_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char kProgram[] = KARVOSEL_BINARY_DIR "/src/karvosel";
const char kFailure[] = "High scores failed to write!";
const char kQuitMessage[] = "Thanks for playing! Karvosel, v1.01";

using Bytes = std::vector<std::uint8_t>;

constexpr auto kTail = static_cast<std::ptrdiff_t>(rledat::kScoreTailBytes);
// The high-score table at the end of a data file's bytes.
std::uint8_t* tailOf(Bytes& bytes) { return bytes.data() + rledat::scoreTailOffset(bytes.size()); }

using testfiles::callsIn;
using testfiles::dataWithLowScores;
using testfiles::findStrace;
using testfiles::gameOverScript;
using testfiles::kSaveCalls;
using testfiles::readBytes;
using testfiles::waitGroup;
using testfiles::writeBytes;

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A scratch directory: the scripts, and a directory of its own for the data
// file so that every file the program makes there can be seen. As root it
// lies where the user "nobody" can reach it, with the program where that
// user can run it.
class Scratch {
 public:
  Scratch() {
    std::string why;
    std::optional<fs::path> reached;
    if (geteuid() == 0) reached = testfiles::folderNobodyReaches("karvosel-kill", why);
    if (reached) {
      root_ = *reached;
      if (const auto runs = testfiles::programNobodyRuns(kProgram, root_, why)) {
        nobodysProgram_ = *runs;
      } else {
        nobodyCannotReach_ = why;
      }
    } else {
      std::string pattern = (fs::path(testing::TempDir()) / "karvosel-kill-XXXXXX").string();
      if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
      root_ = pattern;
      nobodyCannotReach_ = why;
    }
    fs::create_directory(dataDir());
    std::ofstream(script()) << gameOverScript('A');
    std::ofstream(script('B')) << gameOverScript('B');
  }
  ~Scratch() {
    std::error_code ignored;
    fs::permissions(dataDir(), fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  fs::path script(char letter = 'A') const { return root_ / (std::string("game_over_") + letter + ".txt"); }
  fs::path dataDir() const { return root_ / "data"; }
  fs::path data() const { return dataDir() / "KARVOSEL.DAT"; }
  fs::path log(char letter = 'A') const { return root_ / (std::string("output_") + letter + ".txt"); }
  // Why "nobody" cannot play here; empty when it can.
  const std::string& nobodyCannotReach() const { return nobodyCannotReach_; }
  // The program as "nobody" runs it.
  const fs::path& nobodysProgram() const { return nobodysProgram_; }

 private:
  fs::path root_;
  std::string nobodyCannotReach_;
  fs::path nobodysProgram_ = kProgram;
};

// The program started in a process group of its own (with strace in front
// when given), its output in `log`, run as `uid` when that is set.
pid_t startProgram(const Scratch& s, const std::vector<std::string>& tracer, std::optional<uid_t> uid,
                   char letter = 'A') {
  return testfiles::startInGroup({uid ? s.nobodysProgram().string() : kProgram, "--headless", "--script",
                                  s.script(letter).string(), "--data", s.data().string()},
                                 s.log(letter), {tracer, uid, std::nullopt});
}

class HighScoreDisk : public testing::Test {
 protected:
  void SetUp() override {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    ASSERT_EQ(access(kProgram, X_OK), 0) << kProgram << " is not built (target karvosel)";
    oldBytes = dataWithLowScores();
    ASSERT_GT(oldBytes.size(), rledat::kScoreTailBytes);
  }
  void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

  static std::string readText(const fs::path& p) {
    const Bytes b = readBytes(p);
    return {b.begin(), b.end()};
  }

  Bytes oldBytes;
};

// The data file as it is set up for a save: alone, or with a second name
// (so that the save goes in place).
struct SaveSetUp {
  const char* name;
  bool secondName;
};

TEST_F(HighScoreDisk, KilledAtEachStepOfTheSaveLeavesOneTableWholeAndNothingElse) {
  const auto strace = findStrace();
  if (!strace) GTEST_SKIP() << "strace is not installed (scripts/setup.sh --tests installs it)";
  for (const SaveSetUp& c : {SaveSetUp{"replaced whole", false}, SaveSetUp{"written in place", true}}) {
    SCOPED_TRACE(c.name);
    Scratch s;
    const fs::path calls = s.dataDir().parent_path() / "calls.txt";
    const auto setUp = [&] {
      writeBytes(s.data(), oldBytes);
      if (c.secondName && !fs::exists(s.dataDir() / "OTHER.DAT"))
        fs::create_hard_link(s.data(), s.dataDir() / "OTHER.DAT");
    };
    const std::set<std::string> mine = {"KARVOSEL.DAT", c.secondName ? "OTHER.DAT" : "KARVOSEL.DAT"};

    // A run left alone gives the new table and the steps of its save.
    setUp();
    int status = waitGroup(startProgram(
        s, {*strace, "-qq", "-o", calls.string(), "-e", std::string("trace=") + kSaveCalls}, std::nullopt));
    ASSERT_EQ(status, 0) << readText(s.log());
    const Bytes newBytes = readBytes(s.data());
    ASSERT_EQ(newBytes.size(), oldBytes.size());
    ASSERT_NE(newBytes, oldBytes) << "the game wrote no new entry";
    ASSERT_TRUE(std::equal(oldBytes.begin(), oldBytes.end() - kTail, newBytes.begin()))
        << "bytes before the tail moved";
    if (c.secondName) {
      EXPECT_EQ(readBytes(s.dataDir() / "OTHER.DAT"), newBytes);
    }
    const std::vector<std::string> steps = callsIn(readText(calls));
    ASSERT_GE(steps.size(), 3u) << readText(calls);
    std::printf("%s: the save takes %zu steps:", c.name, steps.size());
    for (const std::string& step : steps) std::printf(" %s", step.c_str());
    std::printf("\n");

    // Killed as each step begins in turn.
    std::map<std::string, int> seen;
    int leftOld = 0, leftNew = 0, leftCopy = 0;
    for (const std::string& step : steps) {
      const int n = ++seen[step];
      SCOPED_TRACE("killed at " + step + " number " + std::to_string(n));
      setUp();
      status = waitGroup(startProgram(s,
                                      {*strace, "-qq", "-o", "/dev/null", "-e", "trace=" + step, "-e",
                                       "inject=" + step + ":signal=KILL:when=" + std::to_string(n)},
                                      std::nullopt));
      EXPECT_EQ(status, 128 + SIGKILL) << readText(s.log());
      const Bytes now = readBytes(s.data());
      EXPECT_TRUE(now == oldBytes || now == newBytes) << "the data file holds neither table";
      (now == oldBytes ? leftOld : leftNew) += 1;
      if (c.secondName) {
        EXPECT_EQ(readBytes(s.dataDir() / "OTHER.DAT"), now) << "the two names came apart";
      }
      for (const std::string& name : namesIn(s.dataDir())) {
        if (mine.count(name)) continue;
        // Only the copy of a save killed just before it took the data
        // file's place; the next save removes it.
        EXPECT_EQ(name, sys::replacementCopyName("KARVOSEL.DAT"));
        ++leftCopy;
      }
    }
    std::printf("%s: %zu kills left the old table %d times, the new one %d times, a copy %d times\n", c.name,
                steps.size(), leftOld, leftNew, leftCopy);
    EXPECT_GE(leftOld, 1);
    EXPECT_GE(leftNew, 1);

    // The next save leaves nothing behind.
    setUp();
    status = waitGroup(startProgram(s, {}, std::nullopt));
    EXPECT_EQ(status, 0) << readText(s.log());
    EXPECT_EQ(readBytes(s.data()), newBytes);
    EXPECT_EQ(namesIn(s.dataDir()), std::vector<std::string>(mine.begin(), mine.end()));
  }
}

// Where the file system has no locks, the game saves all the same.
TEST_F(HighScoreDisk, AFileSystemWithoutLocksStillTakesTheSave) {
  const auto strace = findStrace();
  if (!strace) GTEST_SKIP() << "strace is not installed (scripts/setup.sh --tests installs it)";
  Scratch s;
  writeBytes(s.data(), oldBytes);
  const int status =
      waitGroup(startProgram(s, {*strace, "-qq", "-o", "/dev/null", "-e", "inject=flock:error=ENOLCK"}, std::nullopt));
  EXPECT_EQ(status, 0) << readText(s.log());
  const Bytes now = readBytes(s.data());
  EXPECT_NE(now, oldBytes) << "no entry was saved";
  EXPECT_TRUE(std::equal(oldBytes.begin(), oldBytes.end() - 80, now.begin()));
}

// Two games that end together: each read the table as its entry screen
// opened, and another save came in between (held back here by the test,
// which holds the lock and adds an entry of its own meanwhile). Every entry
// must end in the table, in order.
TEST_F(HighScoreDisk, TwoGamesSavingAtOnceKeepEveryEntry) {
  Scratch s;
  writeBytes(s.data(), oldBytes);
  const int held = open(s.data().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const pid_t a = startProgram(s, {}, std::nullopt, 'A');
  const pid_t b = startProgram(s, {}, std::nullopt, 'B');
  // Until both wait for the lock (or a minute has passed, when a game has
  // gone wrong: the checks below then say how).
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  for (;;) {
    std::ifstream locks("/proc/locks");
    std::string text((std::istreambuf_iterator<char>(locks)), std::istreambuf_iterator<char>());
    int waiting = 0;
    for (std::size_t at = 0; (at = text.find("-> FLOCK", at)) != std::string::npos; ++at) ++waiting;
    if (waiting >= 2 || Clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Another save, made while both waited: the best entry.
  Bytes withBest = oldBytes;
  std::uint8_t* best = tailOf(withBest);
  std::memmove(best + rledat::kScoreRecordBytes, best, rledat::kScoreTailBytes - rledat::kScoreRecordBytes);
  rledat::putRecord(best, "TST", 0x0F4240, 'C');
  ASSERT_EQ(pwrite(held, best, rledat::kScoreTailBytes, static_cast<off_t>(best - withBest.data())), kTail);
  close(held);
  EXPECT_EQ(waitGroup(a), 0) << readText(s.log('A'));
  EXPECT_EQ(waitGroup(b), 0) << readText(s.log('B'));

  const Bytes now = readBytes(s.data());
  ASSERT_EQ(now.size(), oldBytes.size());
  std::vector<std::string> initials;
  std::vector<std::int32_t> units;
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i) {
    const std::uint8_t* r = now.data() + rledat::scoreTailOffset(now.size()) + rledat::kScoreRecordBytes * i;
    initials.emplace_back(reinterpret_cast<const char*>(r), rledat::kInitials);
    units.push_back(rledat::recordUnits(r));
  }
  EXPECT_EQ(initials[0], "TST");
  EXPECT_TRUE((initials[1] == "AAA" && initials[2] == "BBB") || (initials[1] == "BBB" && initials[2] == "AAA"))
      << initials[1] << ", " << initials[2];
  EXPECT_EQ(initials[3], "OL0");
  EXPECT_TRUE(std::is_sorted(units.begin(), units.end(), std::greater<>())) << "the table is out of order";
  EXPECT_EQ(namesIn(s.dataDir()), std::vector<std::string>{"KARVOSEL.DAT"});
}

// The program run as a user who cannot write the file, or only the file and
// not its directory (root is let write anything, so it plays as "nobody").
struct Unwritable {
  const char* name;
  fs::perms file;
  fs::perms dir;
  bool saved;  // in place, as the file itself may be written
};

TEST_F(HighScoreDisk, AFileThatCannotBeWrittenEndsWithTheMessageOneInAClosedFolderIsSavedInPlace) {
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                       fs::perms::others_read | fs::perms::others_exec;
  const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const Unwritable& c : {Unwritable{"read-only file", r, rx | fs::perms::owner_write, false},
                              Unwritable{"read-only directory", r | fs::perms::owner_write, rx, true}}) {
    SCOPED_TRACE(c.name);
    Scratch s;
    if (!s.nobodyCannotReach().empty()) GTEST_SKIP() << "cannot play as nobody: " << s.nobodyCannotReach();
    writeBytes(s.data(), oldBytes);
    const std::optional<uid_t> user = geteuid() == 0 ? std::optional<uid_t>(testfiles::kNobody) : std::nullopt;
    if (user) {
      ASSERT_EQ(chown(s.data().c_str(), *user, *user), 0);
      ASSERT_EQ(chown(s.dataDir().c_str(), *user, *user), 0);
    }
    fs::permissions(s.data(), c.file);
    fs::permissions(s.dataDir(), c.dir);
    const auto namesBefore = namesIn(s.dataDir());

    const int status = waitGroup(startProgram(s, {}, user));
    EXPECT_EQ(status, c.saved ? 0 : 1) << readText(s.log());
    // The game's message, then the file and why its save failed, and
    // nothing more; a game that saved ends as the player left it.
    EXPECT_EQ(readText(s.log()), c.saved ? std::string(kQuitMessage) + "\n"
                                         : std::string(kFailure) + "\n" + s.data().string() + ": Permission denied\n");
    const Bytes now = readBytes(s.data());
    EXPECT_EQ(now != oldBytes, c.saved);
    EXPECT_TRUE(std::equal(oldBytes.begin(), oldBytes.end() - kTail, now.begin()));
    EXPECT_EQ(fs::status(s.data()).permissions(), c.file);
    EXPECT_EQ(namesIn(s.dataDir()), namesBefore);
  }
}

// Plays the game-over script and takes the data file away once the last
// ship is in play: between then and the high-score entry nothing reads it.
class RemovingHost final : public pc::ForwardingHost {
 public:
  RemovingHost(pc::Host& inner, fs::path data) : ForwardingHost(inner), data_(std::move(data)) {}
  void retrace(pc::Machine& pc, pc::Frame frame) override {
    if (!removed && game.lives == 1 && game.shipDied == 0) removed = fs::remove(data_);
    ForwardingHost::retrace(pc, frame);
  }
  bool removed = false;

 private:
  fs::path data_;
};

TEST_F(HighScoreDisk, DataFileGoneAtTheEntryEndsWithTheMessageAndNothingAppears) {
  Scratch s;
  writeBytes(s.data(), oldBytes);
  std::string error;
  auto script = host::parseScript(gameOverScript(), error);
  ASSERT_TRUE(script) << error;
  resetGameState();
  host::HeadlessHost headless(std::move(*script), host::Options{});
  RemovingHost removing(headless, s.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = host::runGame(removing, s.data().string(), std::nullopt);
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  pc::powerOff();
  resetGameState();

  ASSERT_TRUE(removing.removed) << "the last ship never came into play";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, std::string(kFailure) + "\n" + s.data().string() + ": No such file or directory\n");
  EXPECT_TRUE(namesIn(s.dataDir()).empty()) << "the failed write left a file behind";
}

}  // namespace
