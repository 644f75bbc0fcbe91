// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a file whole: the old bytes or the new, never a mix, and never a
// temporary file left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "pc/file_replace.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Runs pc::replaceFile over an existing file, where there was no file, and on targets it cannot
// replace. Each test works in a folder named after itself, emptied before and removed after, so
// nothing left by another run is counted. Bytes and permissions are read back from the disk, and
// others() lists whatever else lies in the folder, which is how a temporary file left behind would
// show.
class FileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("replace_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Everything in the folder but the named file.
  std::vector<std::string> others(const fs::path& keep) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path() != keep) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir;
};

TEST_F(FileReplace, NewBytesReplaceTheOldAndKeepTheirPermissions) {
  const fs::path file = dir / "KARVOSEL.DAT";
  testfiles::writeBytes(file, {1, 2, 3, 4});
  // 0640 is not what a new file gets under the usual mask, so losing the old permissions would
  // show.
  chmod(file.c_str(), 0640);
  ASSERT_TRUE(pc::replaceFile(file.string(), {9, 8, 7}));
  EXPECT_EQ(testfiles::readBytes(file), (std::vector<std::uint8_t>{9, 8, 7}));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(others(file).empty());
}

TEST_F(FileReplace, ANewFileGetsTheUsualPermissions) {
  const fs::path file = dir / "fresh.dat";
  // The mask belongs to the whole process. Fixing it at 022 makes the expected mode 0666 less 022,
  // which is 0644, whoever runs the test.
  const mode_t mask = umask(022);
  ASSERT_TRUE(pc::replaceFile(file.string(), {}));
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(FileReplace, AFailureLeavesNothingAndSaysWhy) {
  struct Case {
    const char* what;
    fs::path target;
    int error;
  };
  fs::create_directories(dir / "a-folder");
  const Case cases[] = {
      {"no such folder", dir / "missing" / "file", ENOENT},
      {"a folder in the way", dir / "a-folder", EISDIR},
  };
  for (const Case& c : cases) {
    // Cleared so that an error left by an earlier call cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(pc::replaceFile(c.target.string(), {1, 2, 3})) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
    // This would also list the folder "missing", had the failed call created it.
    EXPECT_EQ(others(dir / "a-folder"), std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
