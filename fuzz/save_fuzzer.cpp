// SPDX-License-Identifier: GPL-2.0-or-later
// A save of a full-size data file, to each kind of file the game may be
// given. Input: one byte for the kind (a file alone, one of two hard links,
// the target of a symbolic link), one signed byte by which the length
// changes, then bytes that replace the end of the file. Afterwards every
// name must show exactly the new bytes (or, for two hard links of a file
// whose length changes, which only a new copy could take, the old ones and
// a refusal that says so), a link must still be a link, and the folder must
// hold nothing else.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support.h"
#include "sys/save_file.h"

namespace fs = std::filesystem;

namespace {

// An archive the size of the game's: the header, 34 pictures of 320 x 200
// in runs of 16, and the score table.
const std::vector<std::uint8_t>& fullSizeArchive() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> b = {'R', 'L', 'E', 'D', 'A', 'T', 0, 0};
    for (int i = 0; i < 768; ++i) b.push_back(static_cast<std::uint8_t>(i % 64));
    for (int e = 0; e < 34; ++e) {
      const std::uint32_t length = 2 * 4000;
      for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
      for (std::uint8_t v : {319 & 0xFF, 319 >> 8, 199, 0}) b.push_back(v);
      for (int r = 0; r < 4000; ++r) {
        b.push_back(0xD0);
        b.push_back(static_cast<std::uint8_t>(e * 7 + r));
      }
    }
    b.resize(b.size() + 80, 0x20);
    return b;
  }();
  return bytes;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  fs::remove(path);
  if (!sys::saveFile(path.string(), bytes, error)) fuzz::broken("cannot set up " + path.string() + ": " + error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int kind = data[0] % 3;
  const int change = static_cast<std::int8_t>(data[1]);
  const std::vector<std::uint8_t>& old = fullSizeArchive();
  std::vector<std::uint8_t> next(old.begin(), old.end() + std::min(change, 0));
  next.resize(next.size() + static_cast<std::size_t>(std::max(change, 0)), 0x55);
  const std::size_t tail = std::min(size - 2, next.size());
  std::copy(data + 2, data + 2 + tail, next.end() - static_cast<std::ptrdiff_t>(tail));

  const fs::path dir = fuzz::scratchDir() / "save";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir / "real");
  const fs::path file = dir / "real" / "KARVOSEL.DAT";
  writeFile(file, old);
  std::vector<fs::path> names = {file};
  fs::path saved = file;
  if (kind == 1) {
    fs::create_hard_link(file, dir / "real" / "OTHER.DAT");
    names.push_back(dir / "real" / "OTHER.DAT");
  } else if (kind == 2) {
    fs::create_symlink("real/KARVOSEL.DAT", dir / "link.dat");
    saved = dir / "link.dat";
  }

  std::string error;
  sys::SaveWay way = sys::SaveWay::unchanged;
  const bool refused = kind == 1 && next.size() != old.size();
  if (sys::saveFile(saved.string(), next, error, nullptr, &way) == refused)
    fuzz::broken(refused ? "two hard links were parted" : "the save failed: " + error);
  if (refused && error.find("is as it was") == std::string::npos) fuzz::broken("the refusal does not say so: " + error);
  for (const fs::path& name : names)
    if (fuzz::readFile(name.string()) != (refused ? old : next))
      fuzz::broken(name.string() + " does not hold the " + (refused ? "old" : "new") + " bytes");
  if (kind == 2 && !fs::is_symlink(saved)) fuzz::broken("the link became a file");
  if (!refused && (way == sys::SaveWay::unchanged) != (next == old))
    fuzz::broken("a change was not saved, or no change was");
  if (kind == 1 && way == sys::SaveWay::replaced) fuzz::broken("a file with two names was replaced");
  const std::vector<std::string> expected =
      kind == 1 ? std::vector<std::string>{"KARVOSEL.DAT", "OTHER.DAT"} : std::vector<std::string>{"KARVOSEL.DAT"};
  if (namesIn(dir / "real") != expected) fuzz::broken("the save left something in the folder");
  return 0;
}
