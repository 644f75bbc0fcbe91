// SPDX-License-Identifier: GPL-2.0-or-later
// Saving a file that people share, link and fill disks with: each case
// checks the bytes, the owner, group and mode, the way the save went, and
// what is left in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "support/child_run.h"
#include "support/files.h"
#include "support/other_user.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Puts sys::saveFile, its probe canSave, the file lock and the whole-file reader to work on real
// files in a scratch folder. The two large tests are tables: for each case a "case" folder is
// made, setUp builds the file and returns the name to save to, the save runs, and the folder is
// compared with what the case expects and removed. Saves that need another user or a file-size
// limit run apart from the test's own identity and report back by status or text. Cases that need
// root are skipped for other users.
const Bytes kOld(300, 0x11);
Bytes newBytes() {
  Bytes b = kOld;
  // Only bytes 220 to 299 change, to 0 up to 79. The size stays 300, so this content may be
  // written in place as well as by replacement.
  for (int i = 0; i < 80; ++i) b[b.size() - 80 + i] = static_cast<std::uint8_t>(i);
  return b;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets the tests compare whole lists, which also shows
  // up a stray temporary copy.
  std::sort(names.begin(), names.end());
  return names;
}

struct stat statOf(const fs::path& p) {
  struct stat st {};
  // lstat describes a symbolic link itself and not its target, which the checks on links rely on.
  lstat(p.c_str(), &st);
  return st;
}

// The folder the cases are built in; the user "nobody" can reach it.
class SaveFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (geteuid() == 0) {
      // Root runs some saves as another user, who must be able to get through every parent of this
      // folder.
      auto reached = testfiles::folderNobodyReaches("save", why);
      ASSERT_TRUE(reached) << why;
      root = *reached;
    } else {
      root = fs::path(testing::TempDir()) /
             ("save_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
      // A run that was cut off may have left the folder behind.
      fs::remove_all(root);
      fs::create_directories(root);
    }
  }
  void TearDown() override {
    // A mount point cannot be removed, so the unmount comes first; a lazy detach works even while
    // something in it is still open.
    if (mounted) umount2(root.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
  bool mounted = false;
};

// One save: what is set up, the name it is given, the way it must take and
// where the new bytes must then be seen.
struct SaveCase {
  const char* name;
  bool needsRoot;
  std::function<fs::path(const fs::path& dir)> setUp;  // returns the name to save to
  std::vector<std::string> seeNew;                     // names, relative to dir, that must hold the new bytes
  sys::SaveWay way;
  std::vector<std::string> leftInDir;  // everything the folder must hold afterwards
  uid_t owner = 0;                     // expected owner and group ("0" means the tests' own ids)
  gid_t group = 0;
  mode_t mode = 0640;
  std::optional<uid_t> saveAs = std::nullopt;  // run the save as this user
  bool inGames = true;                         // ... with the games group among its groups
};

fs::path plainFile(const fs::path& dir, const std::string& name, mode_t mode) {
  testfiles::writeBytes(dir / name, kOld);
  // The mode is set after writing because the umask would narrow one given at creation, for
  // example 0664 to 0644.
  chmod((dir / name).c_str(), mode);
  return dir / name;
}

TEST_F(SaveFile, EachKindOfTargetKeepsWhatItIs) {
  const gid_t games = testfiles::gamesGroup();
  // File names on the usual Linux file systems end at 255 bytes, so a temporary name made by
  // adding more than five characters to this one would not fit.
  const std::string longName(250, 'k');
  const std::vector<SaveCase> cases = {
      {"a plain file",
       false,
       [](const fs::path& d) { return plainFile(d, "KARVOSEL.DAT", 0640); },
       {"KARVOSEL.DAT"},
       sys::SaveWay::replaced,
       {"KARVOSEL.DAT"}},
      {"a symbolic link: the target changes, the link stays",
       false,
       [](const fs::path& d) {
         fs::create_directory(d / "real");
         plainFile(d / "real", "KARVOSEL.DAT", 0640);
         // The link's text is relative and is resolved from the link's own folder, not from the
         // working directory of the test.
         fs::create_symlink("real/KARVOSEL.DAT", d / "link.dat");
         return d / "link.dat";
       },
       {"real/KARVOSEL.DAT", "link.dat"},
       sys::SaveWay::replaced,
       {"link.dat", "real"}},
      {"a hard link: both names see the new bytes",
       false,
       [](const fs::path& d) {
         plainFile(d, "a.dat", 0640);
         // Both names share one inode. Renaming a new file over a.dat would leave b.dat with the
         // old bytes, hence the in-place way expected here.
         fs::create_hard_link(d / "a.dat", d / "b.dat");
         return d / "a.dat";
       },
       {"a.dat", "b.dat"},
       sys::SaveWay::inPlace,
       {"a.dat", "b.dat"}},
      {"a name of 250 characters",
       false,
       [&](const fs::path& d) { return plainFile(d, longName, 0640); },
       {longName},
       sys::SaveWay::replaced,
       {longName}},
      {"another user's file saved by root: owner and group given back",
       true,
       [&](const fs::path& d) {
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0664);
         // The save itself runs as root, so a replacement starts out as root's; the owner and
         // group checks show that it was handed back.
         EXPECT_EQ(chown(f.c_str(), testfiles::kNobody, games), 0);
         return f;
       },
       {"KARVOSEL.DAT"},
       sys::SaveWay::replaced,
       {"KARVOSEL.DAT"},
       testfiles::kNobody,
       games,
       0664},
      {"a shared table (0664, group games) in a folder the player cannot write",
       true,
       [&](const fs::path& d) {
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0664);
         // The folder stays root's with mode 0755: the player may write the file through the games
         // group but cannot create a copy beside it.
         EXPECT_EQ(chown(f.c_str(), 0, games), 0);
         return f;
       },
       {"KARVOSEL.DAT"},
       sys::SaveWay::inPlace,
       {"KARVOSEL.DAT"},
       0,
       games,
       0664,
       testfiles::kNobody},
      {"the player's own file of a group the player is in: replaced, the group kept",
       true,
       [&](const fs::path& d) {
         // Owning the folder lets the player make and rename a copy, and a member of games may
         // give that copy the group.
         EXPECT_EQ(chown(d.c_str(), testfiles::kNobody, testfiles::kNobody), 0);
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0664);
         EXPECT_EQ(chown(f.c_str(), testfiles::kNobody, games), 0);
         return f;
       },
       {"KARVOSEL.DAT"},
       sys::SaveWay::replaced,
       {"KARVOSEL.DAT"},
       testfiles::kNobody,
       games,
       0664,
       testfiles::kNobody},
      {"the player's own file of a group the player is not in: the group cannot be given back",
       true,
       [&](const fs::path& d) {
         EXPECT_EQ(chown(d.c_str(), testfiles::kNobody, testfiles::kNobody), 0);
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0664);
         // Without games among its groups the player cannot set that group on a new file, though
         // as the owner it can still write the old one.
         EXPECT_EQ(chown(f.c_str(), testfiles::kNobody, games), 0);
         return f;
       },
       {"KARVOSEL.DAT"},
       sys::SaveWay::inPlace,
       {"KARVOSEL.DAT"},
       testfiles::kNobody,
       games,
       0664,
       testfiles::kNobody,
       false},
      {"a shared table in a sticky folder anyone may write",
       true,
       [&](const fs::path& d) {
         // In a sticky folder anyone can create a file, but only the owner of a file, the owner of
         // the folder or root may rename over it. The player can therefore make a copy but not put
         // it in place of root's file.
         chmod(d.c_str(), 01777);
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0664);
         EXPECT_EQ(chown(f.c_str(), 0, games), 0);
         return f;
       },
       {"KARVOSEL.DAT"},
       sys::SaveWay::inPlace,
       {"KARVOSEL.DAT"},
       0,
       games,
       0664,
       testfiles::kNobody},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) {
      // A printed note and not GTEST_SKIP, which would return from the test and drop the remaining
      // cases.
      std::printf("skipped \"%s\": it needs root, to own files for other users\n", c.name);
      continue;
    }
    const fs::path dir = root / "case";
    fs::create_directory(dir);
    // Set explicitly so that the umask has no say: other users can enter the folder but not write
    // to it.
    chmod(dir.c_str(), 0755);
    const fs::path target = c.setUp(dir);
    std::vector<struct stat> before;
    for (const std::string& n : c.seeNew) before.push_back(statOf(dir / n));

    // No case expects `unchanged`, so a save that reports no way at all fails the comparison.
    sys::SaveWay way = sys::SaveWay::unchanged;
    std::string error;
    const Bytes bytes = newBytes();
    if (c.saveAs) {
      const std::vector<gid_t> groups = c.inGames ? std::vector<gid_t>{games} : std::vector<gid_t>{};
      // The way is compared inside the callback and comes out as its status: 0 for the expected
      // way, 1 for a failed save, 2 for another way.
      const int status = testfiles::runAs(*c.saveAs, *c.saveAs, groups, [&] {
        if (!sys::saveFile(target.string(), bytes, error, nullptr, &way)) return 1;
        return way == c.way ? 0 : 2;
      });
      EXPECT_EQ(status, 0) << "1: the save failed, 2: it went another way";
    } else {
      EXPECT_TRUE(sys::saveFile(target.string(), bytes, error, nullptr, &way)) << error;
      EXPECT_EQ(static_cast<int>(way), static_cast<int>(c.way));
    }
    for (std::size_t i = 0; i < c.seeNew.size(); ++i) {
      const fs::path p = dir / c.seeNew[i];
      EXPECT_EQ(testfiles::readBytes(p), bytes) << c.seeNew[i];
      struct stat now {};
      // stat follows links, so the owner, group and mode are those of the file that holds the
      // bytes, while statOf below checks that the name itself is still a link or still none.
      ASSERT_EQ(stat(p.c_str(), &now), 0);
      // Cases with root as the expected owner leave the field at 0; they run only as root, where
      // geteuid() is 0 too.
      EXPECT_EQ(now.st_uid, c.owner ? c.owner : geteuid()) << c.seeNew[i];
      EXPECT_EQ(now.st_gid, c.group ? c.group : getegid()) << c.seeNew[i];
      EXPECT_EQ(now.st_mode & 07777, c.mode) << c.seeNew[i];
      EXPECT_EQ(S_ISLNK(statOf(p).st_mode), S_ISLNK(before[i].st_mode)) << c.seeNew[i] << " changed its kind";
      // An in-place save keeps the link count: two for the hard-link case, one for the others. A
      // replacement is a new file with a single name, even in the symbolic-link case, where seeNew
      // lists two paths to it.
      EXPECT_EQ(now.st_nlink, c.way == sys::SaveWay::inPlace ? c.seeNew.size() : 1u);
    }
    EXPECT_EQ(namesIn(dir), c.leftInDir);
    // Only the symbolic-link case makes this folder; a temporary copy left beside the target would
    // show here.
    if (fs::exists(dir / "real")) {
      EXPECT_EQ(namesIn(dir / "real"), std::vector<std::string>{"KARVOSEL.DAT"});
    }
    fs::remove_all(dir);
  }
}

TEST_F(SaveFile, AFullDiskTakesTheSaveInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "a small full disk needs root, to mount a tmpfs";
  if (mount("karvosel-test", root.c_str(), "tmpfs", 0, "size=128k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  // From here on TearDown has to unmount, also when an assertion ends the test early.
  mounted = true;
  // The file is written before the disk is filled, so it already owns its blocks and can be
  // rewritten when there is no room for a copy.
  const fs::path file = plainFile(root, "KARVOSEL.DAT", 0644);
  {
    // Everything else the disk holds.
    std::ofstream filler(root / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // The loop ends with the first write that fails, when the 128 KiB are used up.
    while (filler.write(block.data(), block.size())) {
    }
  }
  const auto left = namesIn(root);
  sys::SaveWay way = sys::SaveWay::unchanged;
  std::string error;
  ASSERT_TRUE(sys::saveFile(file.string(), newBytes(), error, nullptr, &way)) << error;
  EXPECT_EQ(static_cast<int>(way), static_cast<int>(sys::SaveWay::inPlace));
  EXPECT_EQ(testfiles::readBytes(file), newBytes());
  EXPECT_EQ(namesIn(root), left);
}

// A save run in a child process, as another user or under a file-size
// limit: whether it saved, how, and what it said.
struct ChildSave {
  bool saved = false;
  sys::SaveWay way = sys::SaveWay::unchanged;
  std::string error;
};

ChildSave saveInChild(const fs::path& path, const Bytes& bytes, const testfiles::ChildLimits& limits) {
  const testfiles::ChildOutcome run = testfiles::runInChild(limits, [&] {
    std::string error;
    sys::SaveWay way = sys::SaveWay::unchanged;
    const bool saved = sys::saveFile(path.string(), bytes, error, nullptr, &way);
    // The result travels as text: one digit for saved, one for the way, then the reason. The
    // parsing below takes the way from a single character, so its value must stay under 10.
    return std::to_string(saved) + std::to_string(static_cast<int>(way)) + error;
  });
  // A child that did not run, or whose text lacks the two digits, counts as not saved, and
  // whatever it did say becomes the error.
  if (!run.ran || run.text.size() < 2) return {false, sys::SaveWay::unchanged, run.text};
  return {run.text[0] == '1', static_cast<sys::SaveWay>(run.text[1] - '0'), run.text.substr(2)};
}

// Fills the disk at `dir` with one file, to its last block.
void fillDisk(const fs::path& dir) {
  std::ofstream filler(dir / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  // It stops only when a write fails, so `dir` must be a small disk mounted for the test and not
  // the machine's own.
  while (filler.write(block.data(), block.size())) {
  }
}

// A save that cannot be finished: the file keeps every byte it had, under
// each of its names, nothing is left beside it, and the reason says so. A
// file whose size changes is never written in place, where it would be
// left halfway; one that keeps its size is written in place only within
// the file-size limit.
TEST_F(SaveFile, ASaveThatCannotFinishLeavesTheFileAsItWas) {
  const gid_t games = testfiles::gamesGroup();
  const bool asRoot = geteuid() == 0;
  Bytes longer = newBytes();
  // The old file has 300 bytes, this one 400 and the shorter one 200. A limit of 350 therefore
  // cuts the longer file off and 400 just lets it through, while 250 falls inside the changed
  // bytes 220 to 299 of a same-size save.
  longer.resize(longer.size() + 100, 0x22);
  const Bytes shorter(kOld.begin() + 100, kOld.end());
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<fs::path(const fs::path& dir)> setUp;  // the name to save to
    Bytes bytes;
    testfiles::ChildLimits limits;
    std::function<std::string(const fs::path& dir)> says;  // empty: it saves
  };
  const auto asItWas = [](const std::string& why) {
    // The reason is captured by value because the returned function is called long after the
    // argument has gone.
    return [why](const fs::path&) { return why + "; KARVOSEL.DAT is as it was"; };
  };
  const auto linked = [](const fs::path& d) {
    fs::path f = plainFile(d, "KARVOSEL.DAT", 0644);
    // The second name brings the link count to the 2 that the expected message quotes.
    fs::create_hard_link(f, d / "OTHER.DAT");
    return f;
  };
  const std::vector<Case> cases = {
      {"two hard links, the file longer",
       false,
       linked,
       longer,
       {},
       asItWas("its size changes, and a new copy of it would part its 2 hard links")},
      {"two hard links, the file shorter",
       false,
       linked,
       shorter,
       {},
       asItWas("its size changes, and a new copy of it would part its 2 hard links")},
      {"a folder that cannot be written, the file longer",
       false,
       [&](const fs::path& d) {
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0644);
         // Root is not held back by permission bits, so under root the save runs as another user
         // who owns the file but not the folder. Otherwise the test's own user loses write
         // permission on the folder.
         if (asRoot) {
           EXPECT_EQ(chown(f.c_str(), testfiles::kNobody, testfiles::kNobody), 0);
         } else {
           chmod(d.c_str(), 0555);
         }
         return f;
       },
       longer,
       {asRoot ? std::optional<uid_t>(testfiles::kNobody) : std::nullopt, {}, std::nullopt},
       [](const fs::path& d) {
         // The message names the folder, which is known only when the case runs; this is why
         // `says` is a function of it.
         return "no new copy can be made in " + d.string() + ": " + std::strerror(EACCES) +
                "; KARVOSEL.DAT is as it was";
       }},
      {"a shared table another user owns, the file longer",
       true,
       [&](const fs::path& d) {
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0664);
         EXPECT_EQ(chown(f.c_str(), 0, games), 0);
         // The player can write the table through its group and create files here, but cannot give
         // a copy to root, and the changed size rules out writing in place.
         chmod(d.c_str(), 01777);
         return f;
       },
       longer,
       {testfiles::kNobody, {games}, std::nullopt},
       asItWas("its size changes, and a new copy of it could not be given back to its owner")},
      {"a file-size limit below the new end",
       false,
       [](const fs::path& d) { return plainFile(d, "KARVOSEL.DAT", 0644); },
       longer,
       {std::nullopt, {}, 350},
       asItWas(std::strerror(EFBIG))},
      {"a file-size limit across the table, the size the same",
       false,
       [](const fs::path& d) { return plainFile(d, "KARVOSEL.DAT", 0644); },
       newBytes(),
       {std::nullopt, {}, 250},
       asItWas(std::strerror(EFBIG))},
      {"a file-size limit above the new end",
       false,
       [](const fs::path& d) { return plainFile(d, "KARVOSEL.DAT", 0644); },
       longer,
       {std::nullopt, {}, 400},
       nullptr},
      {"a full disk, the file longer",
       true,
       [&](const fs::path& d) {
         // An empty path tells the loop that the mount failed, and the case is then reported as
         // skipped.
         if (mount("karvosel-test", d.c_str(), "tmpfs", 0, "size=128k") != 0) return fs::path();
         mounted = true;
         fs::path f = plainFile(d, "KARVOSEL.DAT", 0644);
         // Filling comes after the table is written and before the names are listed, so the filler
         // is among the files that must stay the same.
         fillDisk(d);
         return f;
       },
       longer,
       {},
       asItWas(std::strerror(ENOSPC))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !asRoot) {
      std::printf("skipped \"%s\": it needs root, to own files for other users or mount a small disk\n", c.name);
      continue;
    }
    const fs::path dir = root / "case";
    fs::create_directory(dir);
    chmod(dir.c_str(), 0755);
    const fs::path target = c.setUp(dir);
    if (target.empty()) {
      std::printf("skipped \"%s\": cannot mount a tmpfs here: %s\n", c.name, std::strerror(errno));
      fs::remove_all(dir);
      continue;
    }
    const auto namesBefore = namesIn(dir);
    std::map<std::string, Bytes> before;
    // Every name is read, so a second hard link is checked byte for byte as well.
    for (const std::string& n : namesBefore) before[n] = testfiles::readBytes(dir / n);

    const ChildSave out = saveInChild(target, c.bytes, c.limits);
    // A case may have taken write permission from the folder, and without it a user other than
    // root could not remove the files below.
    chmod(dir.c_str(), 0755);
    // A case without `says` is one where the save has to succeed.
    if (c.says) {
      EXPECT_FALSE(out.saved);
      EXPECT_EQ(out.error, c.says(dir));
      EXPECT_EQ(namesIn(dir), namesBefore);
      for (const auto& [n, bytes] : before) EXPECT_TRUE(testfiles::readBytes(dir / n) == bytes) << n << " changed";
    } else {
      EXPECT_TRUE(out.saved) << out.error;
      EXPECT_TRUE(testfiles::readBytes(target) == c.bytes) << "the new bytes are not all there";
    }
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
    // Cleared because the case has unmounted its own disk; TearDown would otherwise try to unmount
    // root.
    mounted = false;
    fs::remove_all(dir);
  }
}

TEST_F(SaveFile, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
  fs::create_directory(root / "folder");
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    fs::path path;
    const char* says;
  };
  for (const Case& c :
       {Case{"a directory", root / "folder", "it is a directory, not a regular file"},
        Case{"a FIFO", root / "fifo", "it is a FIFO, not a regular file"},
        Case{"a device", "/dev/null", "it is a character device, not a regular file"},
        Case{"a link to nothing", root / "dangling", "it is a symbolic link to a file that does not exist"}}) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "a link to nothing") fs::create_symlink("missing", root / "dangling");
    const struct stat before = statOf(c.path);
    std::string error;
    EXPECT_FALSE(sys::saveFile(c.path.string(), Bytes{1, 2, 3}, error));
    EXPECT_EQ(error, c.says);
    // Emptied so that canSave has to give the reason itself and cannot pass on the text left by
    // saveFile.
    error.clear();
    EXPECT_FALSE(sys::canSave(c.path.string(), error));
    EXPECT_EQ(error, c.says);
    const struct stat after = statOf(c.path);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // The same inode and mode show that nothing was renamed over the name; for the dangling link
    // this looks at the link itself.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  // "missing" is not in the list: the save must not create a file through the dangling link.
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"dangling", "fifo", "folder"}));
  EXPECT_TRUE(namesIn(root / "folder").empty());
}

TEST_F(SaveFile, ANewFileAppearsWholeAndTheProbeMakesNothing) {
  const fs::path file = root / "new.demo";
  testfiles::writeBytes(root / "new.demo.part", {7});  // someone else's
  std::string error;
  EXPECT_TRUE(sys::canSave(file.string(), error)) << error;
  // The probe must leave no trace, neither the file it was asked about nor a temporary one.
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"new.demo.part"});
  // The umask is fixed so that the mode checked below does not depend on who runs the test: 0666
  // without 022 is 0644. The old mask is put back right after the save.
  const mode_t mask = umask(022);
  sys::SaveWay way = sys::SaveWay::unchanged;
  EXPECT_TRUE(sys::saveFile(file.string(), newBytes(), error, nullptr, &way)) << error;
  umask(mask);
  EXPECT_EQ(static_cast<int>(way), static_cast<int>(sys::SaveWay::created));
  EXPECT_EQ(testfiles::readBytes(file), newBytes());
  EXPECT_EQ(statOf(file).st_mode & 07777, 0644u);
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"new.demo", "new.demo.part"}));
  EXPECT_EQ(testfiles::readBytes(root / "new.demo.part"), Bytes{7});
  // The last part of the path may be new, but its folder has to exist.
  EXPECT_FALSE(sys::saveFile((root / "no-folder" / "x").string(), Bytes{1}, error));
  EXPECT_EQ(error, std::strerror(ENOENT));
}

TEST_F(SaveFile, ACopyAKilledSaveLeftIsRemovedButNoOneElses) {
  const fs::path file = plainFile(root, "KARVOSEL.DAT", 0644);
  // The name comes from the code under test, so the file planted here is one the save itself would
  // use.
  const fs::path copy = root / sys::replacementCopyName("KARVOSEL.DAT");
  // This copy belongs to the user who saves, so it is cleared away and the save can still replace
  // the file.
  testfiles::writeBytes(copy, kOld);
  std::string error;
  sys::SaveWay way = sys::SaveWay::unchanged;
  ASSERT_TRUE(sys::saveFile(file.string(), newBytes(), error, nullptr, &way)) << error;
  EXPECT_EQ(static_cast<int>(way), static_cast<int>(sys::SaveWay::replaced));
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"KARVOSEL.DAT"});

  // The first half needs no special rights and has already been checked when this skips.
  if (geteuid() != 0) GTEST_SKIP() << "a copy owned by someone else needs root to make";
  testfiles::writeBytes(copy, kOld);
  // Root would be able to delete the stranger's copy, but it has to stay with its bytes unchanged;
  // with its name taken, the save goes in place.
  ASSERT_EQ(chown(copy.c_str(), testfiles::kNobody, testfiles::kNobody), 0);
  Bytes third = newBytes();
  // The file already holds newBytes() from the first save, so another first byte is needed to see
  // that this save wrote anything. The size is the same, which in-place writing requires.
  third[0] = 0x33;
  ASSERT_TRUE(sys::saveFile(file.string(), third, error, nullptr, &way)) << error;
  EXPECT_EQ(static_cast<int>(way), static_cast<int>(sys::SaveWay::inPlace));
  EXPECT_EQ(testfiles::readBytes(file), third);
  EXPECT_EQ(testfiles::readBytes(copy), kOld);
}

// Someone waiting for the lock while the file is replaced gets the new file.
TEST_F(SaveFile, AWaiterLocksTheFileThatReplacedTheOneItWaitedFor) {
  const fs::path file = plainFile(root, "KARVOSEL.DAT", 0644);
  sys::FileLock lock;
  std::string error;
  ASSERT_TRUE(lock.acquire(file.string(), error)) << error;
  const pid_t child = fork();
  if (child == 0) {
    lock.release();  // the parent's copy still holds the lock
    sys::FileLock waiter;
    std::string e;
    if (!waiter.acquire(file.string(), e)) _exit(100);
    std::uint8_t first = 0;
    // The exit status carries the first byte of the locked file: 0x42 for the new file, 0x11 for
    // the old one. 100 means the lock failed and 101 the read.
    _exit(sys::readFully(waiter.fd(), &first, 1, 0) ? first : 101);
  }
  // Until the child is seen waiting (or a while has passed: it then finds
  // the new file anyway).
  for (int i = 0; i < 500; ++i) {
    const std::string locks = testfiles::readText("/proc/locks");
    // In /proc/locks the arrow marks a request that is blocked behind a held lock. The wait is
    // bounded at 500 rounds of 10 ms, about five seconds.
    if (locks.find("-> FLOCK") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Bytes replaced = newBytes();
  // newBytes() leaves byte 0 at 0x11, so this value tells the two files apart for the child.
  replaced[0] = 0x42;
  sys::SaveWay way = sys::SaveWay::unchanged;
  ASSERT_TRUE(sys::saveFile(file.string(), replaced, error, &lock, &way)) << error;
  EXPECT_EQ(static_cast<int>(way), static_cast<int>(sys::SaveWay::replaced));
  // The release has to come before waitpid: the child is waiting for this lock, and both processes
  // would otherwise wait for each other.
  lock.release();
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0x42) << "the waiter held the old file";
}

TEST_F(SaveFile, ReadersTakeRegularFilesOnlyWithinTheirBound) {
  // Nobody opens the other end, so a reader that simply opened the FIFO for reading would hang the
  // test.
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0644), 0);
  fs::create_directory(root / "folder");
  // One file serves both sides of the bound: at 5000 bytes it is refused with a limit of 4999 and
  // read whole with a limit of 5000, so the limit itself is still allowed.
  testfiles::writeBytes(root / "big", Bytes(5000, 1));
  struct Case {
    fs::path path;
    std::size_t limit;
    sys::ReadError::Kind kind;
    const char* says;
  };
  for (const Case& c :
       {Case{root / "fifo", sys::kMaxWholeFile, sys::ReadError::Kind::notRegular, "it is a FIFO, not a regular file"},
        Case{root / "folder", sys::kMaxWholeFile, sys::ReadError::Kind::notRegular,
             "it is a directory, not a regular file"},
        Case{"/dev/zero", sys::kMaxWholeFile, sys::ReadError::Kind::notRegular,
             "it is a character device, not a regular file"},
        Case{root / "big", 4999, sys::ReadError::Kind::tooLarge, "it is larger than 4999 bytes"},
        Case{root / "missing", sys::kMaxWholeFile, sys::ReadError::Kind::open, "No such file or directory"}}) {
    SCOPED_TRACE(c.path.string());
    // A fresh error for each case, so that neither the kind nor the text can come from the one
    // before.
    sys::ReadError error;
    EXPECT_FALSE(sys::readWholeFile(c.path.string(), error, c.limit));
    EXPECT_EQ(static_cast<int>(error.kind), static_cast<int>(c.kind));
    EXPECT_EQ(error.text, c.says);
  }
  sys::ReadError error;
  const auto exact = sys::readWholeFile((root / "big").string(), error, 5000);
  ASSERT_TRUE(exact) << error.text;
  EXPECT_EQ(exact->size(), 5000u);
  EXPECT_EQ(sys::sizeText(sys::kMaxWholeFile), "64 MiB");
}

}  // namespace
