// SPDX-License-Identifier: GPL-2.0-or-later
// Every writer of the game, the tool and the window, made to fail as disks
// and systems fail: out of room at each step of its save (strace makes the
// call fail with ENOSPC), under a file-size limit, in a folder that cannot
// be written, with a second name for each of its files. Afterwards every
// file it writes holds exactly what it held or the new bytes whole, under
// each of its names; nothing else is left beside them; and a writer that
// failed said so of a file that is indeed as it was.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "res/rledat_layout.h"
#include "support/case_names.h"
#include "support/files.h"
#include "support/traced_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, Bytes>;  // by name in the writer's folder

const char kProgram[] = KARVOSEL_BINARY_DIR "/src/karvosel";
const char kTool[] = KARVOSEL_DAT_TOOL;
const char kWriter[] = KARVOSEL_SAVE_WRITER;

Files filesIn(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = testfiles::readBytes(e.path());
  return files;
}

// What the writers read, made once: the built data file, the same with a
// table that any finished game beats, its pictures as extract gives them,
// and the game-over script.
struct Inputs {
  testfiles::ScratchDir dir;
  fs::path data() const { return dir / "KARVOSEL.DAT"; }
  fs::path lowScores() const { return dir / "LOW.DAT"; }
  fs::path parts() const { return dir / "parts"; }
  fs::path script() const { return dir / "game_over.txt"; }
};

void makeInputs(const Inputs& in) {
  fs::copy_file(KARVOSEL_BINARY_DIR "/KARVOSEL.DAT", in.data());
  testfiles::writeBytes(in.lowScores(), testfiles::dataWithLowScores());
  std::ofstream(in.script()) << testfiles::gameOverScript();
  testfiles::waitGroup(
      testfiles::startInGroup({kTool, "extract", in.data().string(), in.parts().string()}, in.dir / "extract.log"));
}

const Inputs& inputs() {
  static const Inputs in;
  static const bool made = (makeInputs(in), true);
  static_cast<void>(made);
  return in;
}

// One writer: the files it writes, as they are before, put in `out` (the
// folder that the failures hit), what it reads put in `in`, and its
// command line.
struct Writer {
  const char* name;
  std::function<void(const fs::path& in, const fs::path& out)> setUp;
  std::function<std::vector<std::string>(const fs::path& in, const fs::path& out)> command;
};

std::string str(const fs::path& p) { return p.string(); }

const Writer kWriters[] = {
    {"GameSave",
     [](const fs::path&, const fs::path& out) { fs::copy_file(inputs().lowScores(), out / "KARVOSEL.DAT"); },
     [](const fs::path&, const fs::path& out) {
       return std::vector<std::string>{
           kProgram, "--headless", "--script", str(inputs().script()), "--data", str(out / "KARVOSEL.DAT")};
     }},
    {"WindowSettings",
     [](const fs::path&, const fs::path& out) {
       std::ofstream(out / "karvosel.conf") << "# the player's own\nfullscreen = true\nvolume = 30\n";
     },
     [](const fs::path&, const fs::path& out) {
       return std::vector<std::string>{kWriter, "settings", str(out / "karvosel.conf"), "volume", "7"};
     }},
    {"PlayersCopy",
     // An upgrade whose art is larger: the old copy's art is 1000 bytes
     // shorter, its table the player's.
     [](const fs::path& in, const fs::path& out) {
       fs::copy_file(inputs().data(), in / "KARVOSEL.DAT");
       Bytes mine = testfiles::readBytes(inputs().lowScores());
       mine.erase(mine.begin() + 1000, mine.begin() + 2000);
       testfiles::writeBytes(out / "KARVOSEL.DAT", mine);
     },
     [](const fs::path& in, const fs::path& out) {
       return std::vector<std::string>{kWriter, "copy", str(in / "KARVOSEL.DAT"), str(out / "KARVOSEL.DAT")};
     }},
    {"ToolBuild",
     [](const fs::path&, const fs::path& out) {
       Bytes old = testfiles::readBytes(inputs().lowScores());
       old.resize(100000);
       testfiles::writeBytes(out / "KARVOSEL.DAT", old);
     },
     [](const fs::path&, const fs::path& out) {
       return std::vector<std::string>{kTool, "build", str(inputs().parts()), str(out / "KARVOSEL.DAT")};
     }},
    {"ToolExtract",
     // Over an earlier extract whose files differ: half of them in their
     // last byte, half by one byte more.
     [](const fs::path&, const fs::path& out) {
       bool longer = false;
       for (const auto& [name, bytes] : filesIn(inputs().parts())) {
         Bytes old = bytes;
         if (longer) {
           old.push_back('x');
         } else {
           old.back() ^= 0xFF;
         }
         longer = !longer;
         testfiles::writeBytes(out / name, old);
       }
     },
     [](const fs::path&, const fs::path& out) {
       return std::vector<std::string>{kTool, "extract", str(inputs().data()), str(out)};
     }},
    {"ToolScoresReset",
     [](const fs::path&, const fs::path& out) { fs::copy_file(inputs().lowScores(), out / "KARVOSEL.DAT"); },
     [](const fs::path&, const fs::path& out) {
       return std::vector<std::string>{kTool, "scores", "--reset", str(out / "KARVOSEL.DAT")};
     }},
    {"RecordedDemo",
     [](const fs::path& in, const fs::path& out) {
       fs::copy_file(inputs().data(), in / "KARVOSEL.DAT");
       std::ofstream(out / "played.demo") << "an older demo\n";
     },
     [](const fs::path& in, const fs::path& out) {
       return std::vector<std::string>{kProgram,   "--headless",
                                       "--script", str(inputs().script()),
                                       "--data",   str(in / "KARVOSEL.DAT"),
                                       "--record", str(out / "played.demo")};
     }},
};

// One way to fail.
struct Fault {
  std::string name;
  testfiles::StartHow how;
  bool closedFolder = false;
  bool secondNames = false;
};

class FailedSave : public testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (const char* program : {kProgram, kTool, kWriter})
      ASSERT_EQ(access(program, X_OK), 0) << program << " is not built";
    ASSERT_TRUE(fs::exists(inputs().parts() / "manifest.txt")) << "the built data file could not be extracted";
  }
  void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

  fs::path in() const { return scratch_ / "in"; }
  fs::path out() const { return scratch_ / "out"; }
  fs::path links() const { return scratch_ / "links"; }

  // The writer's folders made afresh, as they are before it writes.
  Files setUpWriter() {
    std::error_code ignored;
    fs::remove_all(scratch_.path() / "in", ignored);
    fs::remove_all(scratch_.path() / "out", ignored);
    fs::remove_all(scratch_.path() / "links", ignored);
    for (const fs::path& d : {in(), out(), links()}) fs::create_directories(d);
    GetParam().setUp(in(), out());
    return filesIn(out());
  }

  // Each file of the writer's folder gets a second name, in another folder.
  void addSecondNames() {
    for (const auto& [name, bytes] : filesIn(out())) fs::create_hard_link(out() / name, links() / name);
  }

  int run(const testfiles::StartHow& how) {
    return testfiles::waitGroup(testfiles::startInGroup(GetParam().command(in(), out()), log(), how));
  }
  fs::path log() const { return scratch_ / "output.txt"; }

  testfiles::ScratchDir scratch_;
};

// The folder made one that cannot be written: immutable as root (whom
// modes do not stop), read-only otherwise. False when that cannot be done.
bool closeFolder(const fs::path& dir, bool close) {
  if (geteuid() != 0) {
    fs::permissions(dir, close ? fs::perms(0555) : fs::perms(0755));
    return true;
  }
  const std::string command = std::string("chattr ") + (close ? "+i" : "-i") + " '" + dir.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST_P(FailedSave, LeavesEachFileAsItWasOrWhollyNew) {
  const auto strace = testfiles::findStrace();
  if (!strace) GTEST_SKIP() << "strace is not installed (scripts/setup.sh --tests installs it)";
  const auto traced = [&](std::vector<std::string> options) {
    options.insert(options.begin(), {*strace, "-qq"});
    return testfiles::StartHow{options, std::nullopt, std::nullopt};
  };

  // Left alone: the new bytes.
  const Files old = setUpWriter();
  ASSERT_EQ(run({}), 0) << testfiles::readText(log());
  const Files fresh = filesIn(out());
  ASSERT_NE(fresh, old) << "the writer changed nothing";

  // Out of room at each step of its saves: the first, the second and the
  // last time each call is made (each step of the first save, the second
  // and the last), as each file is replaced whole and, with a second name
  // for each, as it is written in place (where it keeps its size).
  std::vector<Fault> faults;
  for (const bool secondNames : {false, true}) {
    setUpWriter();
    if (secondNames) addSecondNames();
    const fs::path calls = scratch_ / "calls.txt";
    run(traced({"-o", calls.string(), "-e", std::string("trace=") + testfiles::kSpaceCalls}));
    std::map<std::string, int> times;
    for (const std::string& step : testfiles::callsIn(testfiles::readText(calls))) ++times[step];
    ASSERT_TRUE(secondNames || !times.empty()) << "the writer made none of the calls of a save";
    for (const auto& [call, count] : times) {
      for (const int n : std::set<int>{1, std::min(2, count), count}) {
        const std::string name =
            (secondNames ? "with a second name, no room at " : "no room at ") + call + " number " + std::to_string(n);
        faults.push_back({name,
                          traced({"-o", "/dev/null", "-e", "trace=" + call, "-e",
                                  "inject=" + call + ":error=ENOSPC:when=" + std::to_string(n)}),
                          false, secondNames});
      }
    }
  }
  // A limit 40 bytes short of the largest file it had (half of a small
  // one): writes there fail partway, and the table of a data file lies
  // across the limit.
  std::size_t largest = 0;
  for (const auto& [name, bytes] : old) largest = std::max(largest, bytes.size());
  faults.push_back({"a file-size limit", {{}, std::nullopt, largest > 80 ? largest - 40 : largest / 2}});
  faults.push_back({"a folder that cannot be written", {}, true});
  faults.push_back({"a second name for each file", {}, false, true});

  int saved = 0, refused = 0;
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const Files before = setUpWriter();
    if (fault.secondNames) addSecondNames();
    if (fault.closedFolder && !closeFolder(out(), true)) {
      std::printf("skipped \"%s\": chattr +i does not work here\n", fault.name.c_str());
      continue;
    }
    const int status = run(fault.how);
    if (fault.closedFolder) closeFolder(out(), false);
    const std::string said = testfiles::readText(log());

    const Files now = filesIn(out());
    std::vector<std::string> asTheyWere;
    for (const auto& [name, bytes] : now) {
      const auto was = before.find(name);
      const bool same = was != before.end() && was->second == bytes;
      const auto made = fresh.find(name);
      EXPECT_TRUE(same || (made != fresh.end() && made->second == bytes))
          << name << " holds neither what it held nor the new bytes";
      if (same) asTheyWere.push_back(name);
      if (fault.secondNames && was != before.end()) {
        EXPECT_TRUE(testfiles::readBytes(links() / name) == bytes) << name << "'s two names came apart";
      }
    }
    for (const auto& [name, bytes] : before) EXPECT_TRUE(now.count(name)) << name << " is gone";
    for (const auto& e : fs::directory_iterator(out())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(before.count(name) || fresh.count(name)) << name << " was left";
    }
    (status == 0 ? saved : refused) += 1;
    if (status == 0) {
      EXPECT_EQ(now, fresh) << "the writer said nothing of what it did not write";
    } else {
      const bool saysSo = std::any_of(asTheyWere.begin(), asTheyWere.end(), [&](const std::string& name) {
        return said.find("; " + name + " is as it was") != std::string::npos;
      });
      EXPECT_TRUE(saysSo) << "status " << status << ", and no file it left was said to be as it was:\n" << said;
    }
  }
  std::printf("%s: %zu failures; written whole %d times, refused %d times\n", GetParam().name, faults.size(), saved,
              refused);
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedSave, testing::ValuesIn(kWriters), testsupport::byName);

}  // namespace
