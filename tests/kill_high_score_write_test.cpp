// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table on disk when things go wrong. The real program plays
// a game to its end and types initials, so that it writes the table; it is
// killed (SIGKILL) at many moments of that write, which strace slows down to
// leave room between its steps, and the data file must each time hold the
// old table or the new one, whole. A data file that cannot be written, or is
// gone, at the high-score entry ends the program with its message and
// status 1 and is left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/common/run_game.h"
#include "host/common/script.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/game_state.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char kProgram[] = KARVOSEL_BINARY_DIR "/src/karvosel";
const char kFailure[] = "High scores failed to write!";

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The built data file with a table that any finished game beats: ten
// different entries of -500 to -5000 points, so that the new best entry
// moves every record down and changes each of them.
Bytes dataWithLowScores() {
  Bytes bytes = readBytes(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT");
  if (bytes.size() < 80) return bytes;
  for (int i = 0; i < 10; ++i) {
    std::uint8_t* r = bytes.data() + bytes.size() - 80 + 8 * i;
    r[0] = 'O', r[1] = 'L', r[2] = static_cast<std::uint8_t>('0' + i);
    const auto units = static_cast<std::uint32_t>(-(i + 1));
    for (int k = 0; k < 4; ++k) r[3 + k] = static_cast<std::uint8_t>(units >> (8 * k));
    r[7] = '1';
  }
  return bytes;
}

// The left button held with the cursor on Play clicks through to the first
// level and keeps firing from a ship that never moves, until the last ship
// is lost. Meanwhile a key now and then: play reads and drops them, and the
// entry screen takes three as initials. By then the cursor is on Quit, for
// the title menu that follows.
std::string gameOverScript() {
  std::string s = "at 1 cursor 150 80\nat 1 press left\nat 900 cursor 150 120\n";
  for (int frame = 1000; frame <= 60000; frame += 40) s += "at " + std::to_string(frame) + " type A\n";
  return s;
}

std::optional<std::string> findStrace() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/strace";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// A scratch directory: the script, and a directory of its own for the data
// file so that every file the program makes there can be seen.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::path(testing::TempDir()) / "karvosel-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    root_ = pattern;
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(dataDir());
    std::ofstream(script()) << gameOverScript();
  }
  ~Scratch() {
    std::error_code ignored;
    fs::permissions(dataDir(), fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  fs::path script() const { return root_ / "game_over.txt"; }
  fs::path dataDir() const { return root_ / "data"; }
  fs::path data() const { return dataDir() / "KARVOSEL.DAT"; }
  fs::path log() const { return root_ / "output.txt"; }

 private:
  fs::path root_;
};

// The program started in a process group of its own (with strace in front
// when given), its output in `log`, run as `uid` when that is set.
pid_t startProgram(const Scratch& s, const std::vector<std::string>& tracer, std::optional<uid_t> uid) {
  std::vector<std::string> args = tracer;
  for (const char* a : {kProgram, "--headless", "--script"}) args.push_back(a);
  args.push_back(s.script().string());
  args.push_back("--data");
  args.push_back(s.data().string());
  const pid_t pid = fork();
  // Both sides make the group, so that it exists whichever runs first.
  if (pid != 0) {
    setpgid(pid, pid);
    return pid;
  }
  setpgid(0, 0);
  const int out = open(s.log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  dup2(out, 2);
  // The leak checker cannot work under strace.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  if (uid && (setgid(*uid) != 0 || setuid(*uid) != 0)) _exit(120);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for every process of the group (strace's tracee comes back to this
// process, the subreaper, when strace goes first) and gives the leader's
// exit status.
int waitGroup(pid_t leader) {
  int leaderStatus = 0, status = 0;
  for (pid_t done; (done = waitpid(-leader, &status, 0)) > 0;)
    if (done == leader) leaderStatus = status;
  return WIFEXITED(leaderStatus) ? WEXITSTATUS(leaderStatus) : 128 + WTERMSIG(leaderStatus);
}

// What happens in the data file's directory while the table is written,
// however the program goes about it: the write begins with the first file
// created or changed there, and is done once the data file has been renamed
// over, or closed after being changed in place.
class DirWatch {
 public:
  explicit DirWatch(const fs::path& dir) : fd_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~DirWatch() { close(fd_); }
  // Reads what has come, waiting up to `wait` for something.
  void take(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return;
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = e->len ? e->name : "";
      const bool data = name == "KARVOSEL.DAT";
      if ((e->mask & (IN_CREATE | IN_MODIFY)) && !began) began = Clock::now();
      if (e->mask & IN_MODIFY) ++changes;
      if ((e->mask & IN_MODIFY) && data) changedInPlace = true;
      if (((e->mask & IN_MOVED_TO) && data) || ((e->mask & IN_CLOSE_WRITE) && data && changedInPlace))
        done = Clock::now();
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  std::optional<Clock::time_point> began, done;
  int changes = 0;  // how far the write had got
  bool changedInPlace = false;

 private:
  int fd_;
};

struct KillResult {
  bool began = false;
  bool done = false;  // the write was complete when the kill came
  int changes = 0;
};

class HighScoreDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    ASSERT_EQ(access(kProgram, X_OK), 0) << kProgram << " is not built (target karvosel)";
    oldBytes = dataWithLowScores();
    ASSERT_GT(oldBytes.size(), 80u);
  }
  void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

  // With strace: every write, fsync, fchmod and rename waits `delay` first.
  std::vector<std::string> slowWrites(const std::string& strace) const {
    return {strace, "-f", "-qq", "-o", "/dev/null", "--seccomp-bpf", "-e", "trace=write,fsync,fchmod,rename",
            "-e", "inject=write,fsync,fchmod,rename:delay_enter=" + std::to_string(kDelay.count())};
  }

  // One run; killed `after` the write begins, when that is set.
  KillResult run(const Scratch& s, const std::vector<std::string>& tracer, std::optional<std::chrono::microseconds> after,
                 int& status) {
    writeBytes(s.data(), oldBytes);
    DirWatch watch(s.dataDir());
    const pid_t pid = startProgram(s, tracer, std::nullopt);
    // Watched as it runs, so that the moments are those the events came.
    const auto ended = [pid] {
      siginfo_t info{};
      return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    };
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (!(after && watch.began) && !ended() && Clock::now() < deadline)
      watch.take(std::chrono::milliseconds(after ? 20 : 1));
    if (after && !watch.began) ADD_FAILURE() << "the program ended before it wrote the table:\n" << readText(s.log());
    if (after && watch.began) {
      const Clock::time_point at = *watch.began + *after;
      while (Clock::now() < at) watch.take(std::chrono::milliseconds(1));
    }
    // What the watch has seen by now is what came before the kill (the
    // kill itself closes the program's files).
    watch.take(std::chrono::milliseconds(0));
    const KillResult seen{watch.began.has_value(), watch.done.has_value(), watch.changes};
    if (after || Clock::now() >= deadline) kill(-pid, SIGKILL);
    status = waitGroup(pid);
    if (after) return seen;
    watch.take(std::chrono::milliseconds(0));
    window = watch.done && watch.began ? *watch.done - *watch.began : Clock::duration{};
    return {watch.began.has_value(), watch.done.has_value(), watch.changes};
  }

  static std::string readText(const fs::path& p) {
    const Bytes b = readBytes(p);
    return {b.begin(), b.end()};
  }

  static constexpr std::chrono::microseconds kDelay{15000};
  Bytes oldBytes;
  Clock::duration window{};
};

TEST_F(HighScoreDiskTest, KilledWhileWritingLeavesTheOldTableOrTheNewWhole) {
  const auto strace = findStrace();
  if (!strace) GTEST_SKIP() << "strace is not installed (scripts/setup.sh --tests installs it)";
  Scratch s;

  // A run left alone gives the new table and how long its write takes.
  int status = -1;
  run(s, slowWrites(*strace), std::nullopt, status);
  ASSERT_EQ(status, 0) << readText(s.log());
  const Bytes newBytes = readBytes(s.data());
  ASSERT_EQ(newBytes.size(), oldBytes.size());
  ASSERT_NE(newBytes, oldBytes) << "the game wrote no new entry";
  ASSERT_TRUE(std::equal(oldBytes.begin(), oldBytes.end() - 80, newBytes.begin())) << "bytes before the tail moved";
  ASSERT_GT(window, 3 * kDelay) << "the write was not slowed down";

  // Kills spread over the write from its first step, and one well after.
  constexpr int kKills = 16;
  int beforeDone = 0, afterDone = 0;
  std::set<int> stages;  // how far the write had got at the kills that came before its end
  for (int k = 0; k < kKills; ++k) {
    const auto after = std::chrono::duration_cast<std::chrono::microseconds>(
        k < kKills - 1 ? window * k / (kKills - 1) : window * 3);
    const KillResult r = run(s, slowWrites(*strace), after, status);
    ASSERT_TRUE(r.began);
    const Bytes now = readBytes(s.data());
    EXPECT_TRUE(now == oldBytes || now == newBytes)
        << "killed " << after.count() << " us into the write: the data file holds neither table";
    if (r.done) {
      EXPECT_EQ(now, newBytes) << "killed " << after.count() << " us, after the write was complete";
    } else {
      stages.insert(r.changes);
    }
    (r.done ? afterDone : beforeDone) += 1;
    for (const std::string& name : namesIn(s.dataDir()))
      if (name != "KARVOSEL.DAT") fs::remove(s.dataDir() / name);  // the copy a kill left behind
  }
  std::printf("kills: %d inside the write, at %zu different stages of it; %d after\n", beforeDone, stages.size(),
              afterDone);
  EXPECT_GE(beforeDone, kKills / 4) << "too few kills landed inside the write";
  EXPECT_GE(stages.size(), 2u) << "the kills did not land between different steps of the write";
  EXPECT_GE(afterDone, 1) << "no kill came after the write";
}

// The program run as a user who cannot write the file or its directory
// (root is let write anything, so it plays as "nobody" then).
struct Unwritable {
  const char* name;
  fs::perms file;
  fs::perms dir;
};

TEST_F(HighScoreDiskTest, UnwritableDataFileEndsWithTheMessageAndStaysAsItWas) {
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const Unwritable& c : {Unwritable{"read-only file", r, rx | fs::perms::owner_write},
                              Unwritable{"read-only directory", r | fs::perms::owner_write, rx}}) {
    SCOPED_TRACE(c.name);
    Scratch s;
    writeBytes(s.data(), oldBytes);
    const std::optional<uid_t> user = geteuid() == 0 ? std::optional<uid_t>(65534) : std::nullopt;
    if (user) {
      ASSERT_EQ(chown(s.data().c_str(), *user, *user), 0);
      ASSERT_EQ(chown(s.dataDir().c_str(), *user, *user), 0);
    }
    fs::permissions(s.data(), c.file);
    fs::permissions(s.dataDir(), c.dir);
    const auto namesBefore = namesIn(s.dataDir());

    const int status = waitGroup(startProgram(s, {}, user));
    EXPECT_EQ(status, 1) << readText(s.log());
    EXPECT_NE(readText(s.log()).find(kFailure), std::string::npos) << readText(s.log());
    EXPECT_EQ(readBytes(s.data()), oldBytes);
    EXPECT_EQ(fs::status(s.data()).permissions(), c.file);
    EXPECT_EQ(namesIn(s.dataDir()), namesBefore);
  }
}

// Plays the game-over script and takes the data file away once the last
// ship is in play: between then and the high-score entry nothing reads it.
class RemovingHost final : public pc::Host {
 public:
  RemovingHost(host::Script script, fs::path data) : inner_(std::move(script), host::Options{}), data_(std::move(data)) {}
  void retrace(pc::Machine& pc, pc::Frame frame) override {
    if (!removed && game.lives == 1 && game.shipDied == 0) removed = fs::remove(data_);
    inner_.retrace(pc, frame);
  }
  bool removed = false;

 private:
  host::HeadlessHost inner_;
  fs::path data_;
};

TEST_F(HighScoreDiskTest, DataFileGoneAtTheEntryEndsWithTheMessageAndNothingAppears) {
  Scratch s;
  writeBytes(s.data(), oldBytes);
  std::string error;
  auto script = host::parseScript(gameOverScript(), error);
  ASSERT_TRUE(script) << error;
  resetGameState();
  RemovingHost removing(std::move(*script), s.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = host::runGame(removing, s.data().string(), std::nullopt);
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  pc::powerOff();
  resetGameState();

  ASSERT_TRUE(removing.removed) << "the last ship never came into play";
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(kFailure), std::string::npos) << err;
  EXPECT_TRUE(namesIn(s.dataDir()).empty()) << "the failed write left a file behind";
}

}  // namespace
