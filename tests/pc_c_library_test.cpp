// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's C library: its random generator, ltoa, what a failed file call
// leaves for the program's end to name, and a PC powered on afresh keeping
// nothing of the last run.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pc_fixture.h"

namespace {

namespace fs = std::filesystem;

// Drives the PC's C library through a powered-on machine and checks both what the calls return and
// what they leave behind. SetUp puts a three-byte file and a folder in a scratch directory, which
// the tests read, lock and save, or fail on. The file calls share one record,
// machine().clib.fileFailure: a failed call fills it and the next one that succeeds empties it.
// The file lock and the random generator also outlast a call, and powering on again must reset all
// three.
class CLibrary : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    good = scratch / "good.dat";
    testfiles::writeBytes(good, {1, 2, 3});
    fs::create_directory(scratch / "folder");
  }
  // Whether another open of the file may take its lock now.
  bool lockIsFree() const {
    // A flock lock belongs to the open file, not to the process, so this second open conflicts
    // with the PC's lock even from within the same program. Closing it gives up the lock taken
    // here, so asking does not change the answer.
    const int fd = ::open(good.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
  }
  const std::optional<pc::FileFailure>& failure() { return machine().clib.fileFailure; }

  testfiles::ScratchDir scratch;
  fs::path good;
};

TEST_F(CLibrary, RandFollowsItsGenerator) {
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int e : expected) EXPECT_EQ(pc::rand(), e);
  // A fresh PC draws as if seeded with 1, so this seed brings back the first value, 41, after
  // eight draws.
  pc::srand(1);
  EXPECT_EQ(pc::rand(), 41);
}

TEST_F(CLibrary, APcPoweredOnAfreshKeepsNothingOfTheLastRun) {
  // Each kind of state is first made different from a fresh PC's, and asserted to be so. Without
  // that, the checks after powerOn could pass with nothing to reset.
  pc::srand(12345);
  pc::rand();
  ASSERT_TRUE(pc::lockFile(good.c_str()));
  ASSERT_FALSE(lockIsFree()) << "the lock was not taken";
  std::vector<std::uint8_t> bytes;
  ASSERT_FALSE(pc::readFile((scratch / "none.dat").c_str(), bytes, 1000));
  ASSERT_TRUE(failure());

  pc::powerOn(host);
  EXPECT_TRUE(lockIsFree()) << "the last run's lock is still held";
  EXPECT_FALSE(machine().clib.lock.held());
  EXPECT_FALSE(failure());
  // The generator's first values, as after srand(1).
  for (int e : {41, 18467, 6334}) EXPECT_EQ(pc::rand(), e);
}

TEST_F(CLibrary, AFailedFileCallKeepsItsFileAndReasonUntilOneSucceeds) {
  std::vector<std::uint8_t> bytes;
  const std::string missing = (scratch / "none.dat").string();
  const std::string folder = (scratch / "folder").string();
  const std::string unreachable = (scratch / "nowhere" / "new.dat").string();
  const auto opened = [](const std::string& path, const char* mode) {
    std::FILE* f = pc::fopen(path.c_str(), mode);
    if (f) std::fclose(f);
    return f != nullptr;
  };
  struct Case {
    const char* call;
    std::function<bool()> run;
    std::string path, reason;
  };
  // The "wb" case must fail without creating its file, since later cases still need none.dat to be
  // missing.
  const Case cases[] = {
      {"fopen", [&] { return opened(missing, "rb"); }, missing, "No such file or directory"},
      {"fopen", [&] { return opened(folder, "rb"); }, folder, "it is a directory, not a regular file"},
      {"fopen", [&] { return opened(missing, "wb"); }, missing, "Invalid argument"},
      {"readFile", [&] { return pc::readFile(missing.c_str(), bytes, 1000); }, missing, "No such file or directory"},
      {"readFile", [&] { return pc::readFile(folder.c_str(), bytes, 1000); }, folder,
       "it is a directory, not a regular file"},
      {"readFile", [&] { return pc::readFile(good.c_str(), bytes, 2); }, good.string(), "it is larger than 2 bytes"},
      {"lockFile", [&] { return pc::lockFile(missing.c_str()); }, missing, "No such file or directory"},
      // Opened for update, a directory fails before it is looked at.
      {"lockFile", [&] { return pc::lockFile(folder.c_str()); }, folder, "Is a directory"},
      {"saveFile", [&] { return pc::saveFile(unreachable.c_str(), {1}); }, unreachable, "No such file or directory"},
      {"saveFile", [&] { return pc::saveFile(folder.c_str(), {1}); }, folder, "it is a directory, not a regular file"},
  };
  // saveFile writes bytes back into good.dat, so they must still be more than two, or the readFile
  // case with a limit of 2 would stop failing.
  const std::function<bool()> succeeding[] = {
      [&] { return opened(good.string(), "rb"); },
      [&] { return pc::readFile(good.c_str(), bytes, 1000); },
      [&] { return pc::lockFile(good.c_str()); },
      [&] { return pc::saveFile(good.c_str(), bytes); },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + c.path);
    // The failure is made anew for each success, since one success empties the record: 10 failures
    // by 4 successes give 40 pairs.
    for (const auto& succeed : succeeding) {
      ASSERT_FALSE(c.run());
      ASSERT_TRUE(failure());
      EXPECT_EQ(failure()->path, c.path);
      EXPECT_EQ(failure()->reason, c.reason);
      ASSERT_TRUE(succeed());
      EXPECT_FALSE(failure()) << "a call that succeeded left the failure before it";
      // Releases what lockFile took, so that no round starts with the lock of the one before.
      pc::unlockFile();
    }
  }
}

TEST_F(CLibrary, LtoaWritesDecimalText) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {{1000000000, "1000000000"}, {1000004200, "1000004200"}, {0, "0"}, {-5, "-5"},
                        {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    // Twelve is the least that holds INT32_MIN: a sign, ten digits and the closing zero.
    char buffer[12];
    EXPECT_STREQ(pc::ltoa(c.value, buffer, 10), c.text);
  }
  char hex[12];
  // In base 16 the value is written as its 32 unsigned bits, without a minus sign.
  EXPECT_STREQ(pc::ltoa(-1, hex, 16), "ffffffff");
}

}  // namespace
