// SPDX-License-Identifier: GPL-2.0-or-later
// Tests that play another user: as root they run code as "nobody", in a
// folder that user can reach, and the program from where that user can run
// it (the build tree may lie in a home folder that only its owner may
// enter).
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testfiles {

inline constexpr uid_t kNobody = 65534;

// The group a shared table belongs to: "games" where there is one.
inline gid_t gamesGroup() {
  const group* g = getgrnam("games");
  return g ? g->gr_gid : 60;
}

// Runs `body` in a child process with these ids (supplementary groups
// `groups`); its exit status, or 128 + the signal.
inline int runAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(120);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether every folder above `dir` lets "nobody" through.
inline bool nobodyReaches(const std::filesystem::path& dir) {
  return runAs(kNobody, kNobody, {}, [&] { return access(dir.c_str(), X_OK) == 0 ? 0 : 1; }) == 0;
}

// A new folder (mode 0755) that "nobody" can reach: under the tests' own
// scratch folder when that user reaches it, else under /tmp. Nullopt when
// neither can be made; `why` then says so.
inline std::optional<std::filesystem::path> folderNobodyReaches(const std::string& stem, std::string& why) {
  for (const std::string& base : {std::filesystem::path(testing::TempDir()).string(), std::string("/tmp")}) {
    std::string pattern = (std::filesystem::path(base) / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) continue;
    std::filesystem::permissions(pattern, std::filesystem::perms(0755));
    if (nobodyReaches(pattern)) return std::filesystem::path(pattern);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
  }
  why = "the user nobody cannot reach " + testing::TempDir() + " nor /tmp";
  return std::nullopt;
}

// The program at `program` where "nobody" can run it: the program itself
// when that user can, else a copy in `folder` (which that user reaches).
// Nullopt when neither works; `why` then says so.
inline std::optional<std::filesystem::path> programNobodyRuns(const std::filesystem::path& program,
                                                              const std::filesystem::path& folder, std::string& why) {
  const auto runs = [](const std::filesystem::path& p) {
    return runAs(kNobody, kNobody, {}, [&] { return access(p.c_str(), X_OK) == 0 ? 0 : 1; }) == 0;
  };
  if (runs(program)) return program;
  const std::filesystem::path copy = folder / program.filename();
  std::error_code error;
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
  if (!error && runs(copy)) return copy;
  why = "the user nobody cannot run " + program.string() + " nor a copy of it in " + folder.string();
  return std::nullopt;
}

}  // namespace testfiles
