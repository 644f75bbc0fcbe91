// SPDX-License-Identifier: GPL-2.0-or-later
// A program run as the disk tests need it: in a process group of its own,
// with strace in front to see or break its calls, as another user, under a
// file-size limit; and a finished game that saves its high scores.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "res/rledat_layout.h"
#include "support/files.h"

namespace testfiles {

inline std::optional<std::string> findStrace() {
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

// The calls a save makes that nothing else in a game makes.
inline constexpr char kSaveCalls[] =
    "flock,pwrite64,fsync,fchown,fchmod,ftruncate,linkat,rename,renameat,renameat2,unlinkat";
// Those of them that can run out of room on a disk.
inline constexpr char kSpaceCalls[] = "pwrite64,fsync,ftruncate,linkat,rename,renameat,renameat2";

// The names of the calls in an strace log, in order.
inline std::vector<std::string> callsIn(const std::string& log) {
  std::vector<std::string> calls;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('(');
    if (open != std::string::npos && line.rfind("+++", 0) != 0 && line.rfind("---", 0) != 0)
      calls.push_back(line.substr(0, open));
  }
  return calls;
}

// How a program is started: strace and its options in front of it (the
// leak checker, which cannot work under strace, is then off), as `uid`
// (its group too), under a file-size limit (SIGXFSZ ignored, so that a
// write past it fails as on a disk with a quota).
struct StartHow {
  std::vector<std::string> tracer;
  std::optional<uid_t> uid;
  std::optional<rlim_t> fileSizeLimit;
};

// Starts `args` in a process group of its own, its output (both streams)
// in `log`.
inline pid_t startInGroup(const std::vector<std::string>& args, const std::filesystem::path& log,
                          const StartHow& how = {}) {
  std::vector<std::string> words = how.tracer;
  words.insert(words.end(), args.begin(), args.end());
  const pid_t pid = fork();
  // Both sides make the group, so that it exists whichever runs first.
  if (pid != 0) {
    setpgid(pid, pid);
    return pid;
  }
  setpgid(0, 0);
  int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int toCopier[2];
  if (how.fileSizeLimit && pipe(toCopier) == 0) {
    // The limit must not cut the log short: the output goes through a pipe
    // to a process of the group that writes it.
    if (fork() == 0) {
      close(toCopier[1]);
      char block[4096];
      for (ssize_t got; (got = read(toCopier[0], block, sizeof block)) > 0;)
        if (write(out, block, static_cast<std::size_t>(got)) != got) break;
      _exit(0);
    }
    close(toCopier[0]);
    close(out);
    out = toCopier[1];
  }
  dup2(out, 1);
  dup2(out, 2);
  close(out);
  if (!how.tracer.empty()) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  }
  if (how.fileSizeLimit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*how.fileSizeLimit, *how.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
  }
  if (how.uid && (setgid(*how.uid) != 0 || setuid(*how.uid) != 0)) _exit(120);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for every process of the group (strace's tracee comes back to this
// process when it is the subreaper and strace goes first) and gives the
// leader's exit status, or 128 + its signal.
inline int waitGroup(pid_t leader) {
  int leaderStatus = 0, status = 0;
  for (pid_t done; (done = waitpid(-leader, &status, 0)) > 0;)
    if (done == leader) leaderStatus = status;
  return WIFEXITED(leaderStatus) ? WEXITSTATUS(leaderStatus) : 128 + WTERMSIG(leaderStatus);
}

// The built data file with a table that any finished game beats: ten
// different entries of -500 to -5000 points, so that the new best entry
// moves every record down and changes each of them.
inline std::vector<std::uint8_t> dataWithLowScores() {
  std::vector<std::uint8_t> bytes = readBytes(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT");
  if (bytes.size() < rledat::kScoreTailBytes) return bytes;
  std::uint8_t* tail = bytes.data() + rledat::scoreTailOffset(bytes.size());
  for (int i = 0; i < static_cast<int>(rledat::kScoreRecords); ++i) {
    const char initials[] = {'O', 'L', static_cast<char>('0' + i)};
    rledat::putRecord(tail + rledat::kScoreRecordBytes * static_cast<std::size_t>(i), initials, -(i + 1), '1');
  }
  return bytes;
}

// The left button held with the cursor on Play clicks through to the first
// level and keeps firing from a ship that never moves, until the last ship
// is lost. Meanwhile a key now and then: play reads and drops them, and the
// entry screen takes three as initials. By then the cursor is on Quit, for
// the title menu that follows.
inline std::string gameOverScript(char letter = 'A') {
  std::string s = "at 1 cursor 150 80\nat 1 press left\nat 900 cursor 150 120\n";
  for (int frame = 1000; frame <= 60000; frame += 40) s += "at " + std::to_string(frame) + " type " + letter + "\n";
  return s;
}

}  // namespace testfiles
