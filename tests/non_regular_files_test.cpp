// SPDX-License-Identifier: GPL-2.0-or-later
// Every reader and writer of the program and the data tool given what is no
// regular file (a directory, a FIFO that nobody writes, a device), or a file
// larger than a reader takes: each says so and ends with its status, at once
// (a run that takes longer than its bound is killed and fails), and leaves
// the thing as it was. And the copy a replay plays on is in no folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "datlib/archive_writer.h"
#include "res/rledat_layout.h"
#include "support/files.h"
#include "support/small_archive.h"
#include "sys/read_file.h"

#ifndef KARVOSEL_DAT_TOOL
#define KARVOSEL_DAT_TOOL KARVOSEL_BINARY_DIR "/tools/karvosel-dat/karvosel-dat"
#endif

namespace fs = std::filesystem;

namespace {

const char kProgram[] = KARVOSEL_BINARY_DIR "/src/karvosel";

struct Outcome {
  int status = -1;
  bool hung = false;
  std::string err;
};

// Runs the command with its output in files; killed after `bound`.
Outcome runBounded(const std::vector<std::string>& words, const fs::path& dir,
                   std::chrono::seconds bound = std::chrono::seconds(20)) {
  const fs::path err = dir / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(errFd, 2);
    std::vector<char*> argv;
    std::vector<std::string> copy = words;
    argv.reserve(copy.size());
    for (std::string& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome r;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      r.hung = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = testfiles::readText(err);
  return r;
}

class NonRegularFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) /
          ("nonregular_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    data = dir / "KARVOSEL.DAT";
    testfiles::writeBytes(data, dat::serialize(testfiles::smallArchive()));
    ASSERT_EQ(access(kProgram, X_OK), 0) << kProgram << " is not built";
  }
  void TearDown() override { fs::remove_all(dir); }

  // The three things no reader may take, with what the readers call them.
  struct Thing {
    fs::path path;
    const char* is;
  };
  std::vector<Thing> things() const {
    return {{dir / "folder", "a directory"}, {dir / "fifo", "a FIFO"}, {"/dev/zero", "a character device"}};
  }

  fs::path dir, data;
};

TEST_F(NonRegularFiles, EveryReaderRefusesThemAtOnce) {
  const std::string dataFile = data.string();
  struct Reader {
    const char* name;
    std::function<std::vector<std::string>(const std::string& path)> command;
    int status;
    std::function<std::string(const std::string& path)> says;
  };
  const std::string tool = KARVOSEL_DAT_TOOL;
  const std::vector<Reader> readers = {
      {"the game's data file",
       [&](const std::string& p) {
         return std::vector<std::string>{kProgram, "--headless", "--data", p};
       },
       1, [](const std::string&) { return std::string("Failed to open RLEDAT file!"); }},
      {"the script",
       [&](const std::string& p) {
         return std::vector<std::string>{kProgram, "--headless", "--data", dataFile, "--script", p};
       },
       2, [](const std::string& p) { return "karvosel: cannot read script " + p + ": "; }},
      {"a demo played back",
       [&](const std::string& p) {
         return std::vector<std::string>{kProgram, "--headless", "--data", dataFile, "--playback", p};
       },
       2, [](const std::string& p) { return "karvosel: cannot play the demo " + p + ": cannot read it: "; }},
      {"a timed demo",
       [&](const std::string& p) {
         return std::vector<std::string>{kProgram, "--data", dataFile, "--timedemo", p};
       },
       2, [](const std::string& p) { return "karvosel: cannot play the demo " + p + ": cannot read it: "; }},
      {"the data file of a recording",
       [&](const std::string& p) {
         return std::vector<std::string>{kProgram, "--headless", "--data", p, "--record", (dir / "out.demo").string()};
       },
       1, [](const std::string& p) { return "karvosel: cannot record: cannot read the data file " + p + ": "; }},
      {"the tool's list",
       [&](const std::string& p) {
         return std::vector<std::string>{tool, "list", p};
       },
       1, [](const std::string& p) { return "karvosel-dat: cannot read " + p + ": "; }},
      {"the tool's scores",
       [&](const std::string& p) {
         return std::vector<std::string>{tool, "scores", p};
       },
       1, [](const std::string& p) { return "karvosel-dat: cannot read " + p + ": "; }},
  };
  for (const Reader& reader : readers) {
    for (const Thing& thing : things()) {
      SCOPED_TRACE(std::string(reader.name) + " as " + thing.is);
      const Outcome r = runBounded(reader.command(thing.path.string()), dir);
      ASSERT_FALSE(r.hung) << "still running after 20 s";
      EXPECT_EQ(r.status, reader.status) << r.err;
      EXPECT_NE(r.err.find(reader.says(thing.path.string())), std::string::npos) << r.err;
      // The game's own message is its own; every other reader names the kind.
      if (reader.status == 2 || std::string(reader.name).find("tool") != std::string::npos ||
          std::string(reader.name).find("recording") != std::string::npos) {
        EXPECT_NE(r.err.find(std::string("it is ") + thing.is + ", not a regular file"), std::string::npos) << r.err;
      }
    }
  }
  EXPECT_FALSE(fs::exists(dir / "out.demo"));
}

TEST_F(NonRegularFiles, ScriptsAndDemosLargerThanTheBoundAreRefused) {
  // Sparse: it takes no room on the disk.
  const fs::path big = dir / "big";
  testfiles::writeBytes(big, {});
  fs::resize_file(big, sys::kMaxWholeFile + 1);
  for (const char* option : {"--script", "--playback"}) {
    SCOPED_TRACE(option);
    const Outcome r = runBounded({kProgram, "--headless", "--data", data.string(), option, big.string()}, dir);
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(big.string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("it is larger than 64 MiB"), std::string::npos) << r.err;
  }
}

// A data file larger than the save takes is refused where it is first
// opened, with its reason, by the game (before a game is played whose entry
// could not be kept) and by the tool. One of just the bound plays.
TEST_F(NonRegularFiles, DataFilesLargerThanTheSaveTakesAreRefusedAtOnce) {
  const fs::path big = dir / "BIG.DAT";
  testfiles::writeBytes(big, dat::serialize(testfiles::smallArchive()));
  fs::resize_file(big, rledat::kMaxFileBytes + 1);  // sparse: it takes no room on the disk
  struct Reader {
    const char* name;
    std::vector<std::string> command;
    std::string says;
  };
  const Reader readers[] = {
      {"the game",
       {kProgram, "--headless", "--data", big.string(), "--max-frames", "1"},
       "Damaged RLEDAT file: it is larger than 64 MiB!\n"},
      {"the tool",
       {KARVOSEL_DAT_TOOL, "list", big.string()},
       "karvosel-dat: cannot read " + big.string() + ": it is larger than 64 MiB\n"},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.name);
    const Outcome r = runBounded(reader.command, dir);
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, reader.says);
  }
  // Played up to the frame limit (status 3), past the first loads.
  fs::resize_file(big, rledat::kMaxFileBytes);
  const Outcome r = runBounded({kProgram, "--headless", "--data", big.string(), "--max-frames", "200"}, dir);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err.find("Damaged"), std::string::npos) << r.err;
}

TEST_F(NonRegularFiles, EveryWriterRefusesThemAndLeavesThemAsTheyWere) {
  const std::string tool = KARVOSEL_DAT_TOOL;
  const fs::path extracted = dir / "extracted";
  ASSERT_EQ(runBounded({tool, "extract", data.string(), extracted.string()}, dir).status, 0);
  const std::string script = (dir / "short.script").string();
  testfiles::writeBytes(script, {'a', 't', ' ', '5', ' ', 'q', 'u', 'i', 't', '\n'});
  std::vector<Thing> targets = {{dir / "folder", "a directory"}, {dir / "fifo", "a FIFO"}};
  // A device node that every write to fails, and that a replacement would turn into a file.
  if (geteuid() == 0) targets.push_back({"/dev/full", "a character device"});
  struct Writer {
    const char* name;
    std::function<std::vector<std::string>(const std::string& path)> command;
    std::function<std::string(const std::string& path)> says;
  };
  const std::vector<Writer> writers = {
      {"a recording",
       [&](const std::string& p) {
         return std::vector<std::string>{kProgram,   "--headless", "--data",   data.string(),
                                         "--script", script,       "--record", p};
       },
       [](const std::string& p) { return "karvosel: cannot record to " + p + ": "; }},
      {"a capture",
       [&](const std::string& p) {
         const std::string capture = (dir / "capture.script").string();
         const std::string line = "at 5 screenshot " + p + "\n";
         testfiles::writeBytes(capture, std::vector<std::uint8_t>(line.begin(), line.end()));
         return std::vector<std::string>{kProgram, "--headless", "--data", data.string(), "--script", capture};
       },
       [](const std::string& p) { return "cannot write " + p + ": "; }},
      {"the tool's build",
       [&](const std::string& p) {
         return std::vector<std::string>{tool, "build", extracted.string(), p};
       },
       [](const std::string& p) { return "karvosel-dat: cannot write " + p + ": "; }},
      {"the tool's score reset",
       [&](const std::string& p) {
         return std::vector<std::string>{tool, "scores", "--reset", p};
       },
       [](const std::string& p) { return "karvosel-dat: cannot read " + p + ": "; }},
  };
  for (const Writer& writer : writers) {
    for (const Thing& target : targets) {
      SCOPED_TRACE(std::string(writer.name) + " to " + target.is);
      struct stat before {};
      ASSERT_EQ(stat(target.path.c_str(), &before), 0);
      const Outcome r = runBounded(writer.command(target.path.string()), dir);
      ASSERT_FALSE(r.hung) << "still running after 20 s";
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(writer.says(target.path.string()) + "it is " + target.is + ", not a regular file"),
                std::string::npos)
          << r.err;
      struct stat after {};
      ASSERT_EQ(stat(target.path.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
  }
  EXPECT_TRUE(fs::is_empty(dir / "folder"));

  // A recording deletes nothing it did not make, even beside its own name.
  const fs::path demo = dir / "kept.demo";
  testfiles::writeBytes(demo.string() + ".part", {'m', 'i', 'n', 'e'});
  const Outcome r =
      runBounded({kProgram, "--headless", "--data", data.string(), "--script", script, "--record", demo.string()}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(demo));
  EXPECT_EQ(testfiles::readText(demo.string() + ".part"), "mine");
}

}  // namespace

namespace {

// A replay plays on a copy of the data file; killed in the middle, it
// leaves nothing in the temporary folder, where the copy never appears.
TEST(ReplayCopy, NeverAppearsInTheTemporaryFolder) {
  const fs::path demo = fs::path(KARVOSEL_SOURCE_DIR) / "demos" / "level1-clear.demo";
  const fs::path data = fs::path(KARVOSEL_BINARY_DIR) / "KARVOSEL.DAT";
  ASSERT_TRUE(fs::exists(demo) && fs::exists(data));
  const fs::path tmp = fs::path(testing::TempDir()) / "replay_tmp";
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", tmp.c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(kProgram, kProgram, "--headless", "--playback", demo.c_str(), "--data", data.c_str(), nullptr);
    _exit(127);
  }
  // Watched until it ends or has run a while, then killed.
  bool appeared = false;
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    appeared = appeared || !fs::is_empty(tmp);
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  EXPECT_FALSE(appeared) << "a copy appeared in the temporary folder";
  EXPECT_TRUE(fs::is_empty(tmp)) << "the replay left something behind";
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  fs::remove_all(tmp);
}

}  // namespace
