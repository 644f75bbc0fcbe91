// SPDX-License-Identifier: GPL-2.0-or-later
// Code run in a child process under limits that would hurt the test
// program itself: another user, a file-size limit (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write past it fails as on a disk with a
// quota). And whether a process waits for a file's lock.
#pragma once
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace testfiles {

struct ChildLimits {
  std::optional<uid_t> user;  // its group too, with `groups` besides
  std::vector<gid_t> groups;
  std::optional<rlim_t> fileSize;
};

// What the child's body gave back, or why it gave nothing.
struct ChildOutcome {
  bool ran = false;
  std::string text;
};

inline ChildOutcome runInChild(const ChildLimits& limits, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {false, "no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (limits.user && (setgroups(limits.groups.size(), limits.groups.data()) != 0 || setgid(*limits.user) != 0 ||
                        setuid(*limits.user) != 0))
      _exit(120);
    if (limits.fileSize) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*limits.fileSize, *limits.fileSize};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
    }
    const std::string text = body();
    if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(122);
    _exit(0);
  }
  close(fds[1]);
  ChildOutcome out;
  char block[256];
  for (ssize_t got; (got = read(fds[0], block, sizeof block)) > 0;)
    out.text.append(block, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  out.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!out.ran) out.text = "the child ended with status " + std::to_string(status);
  return out;
}

// Whether some process waits for a flock on the file at `path` (as
// /proc/locks shows it, by the file's inode).
inline bool lockAwaited(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  std::istringstream lines(readText("/proc/locks"));
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  for (std::string line; std::getline(lines, line);)
    if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
  return false;
}

}  // namespace testfiles
