// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/screenshot_place.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "host/common/environment.h"
#include "sys/read_file.h"

namespace host::window {

namespace fs = std::filesystem;

namespace {

// user-dirs.dirs is a few lines; a larger one is not the desktop's.
constexpr std::size_t kMaxUserDirs = std::size_t{64} << 10;

// The pictures folder that user-dirs.dirs names ("$HOME/Pictures" or an
// absolute path); nothing when it is not named, or names the home itself,
// which is how a desktop says it has none.
fs::path userDirsPictures(const ShotPlaces& p) {
  const fs::path config = !p.configHome.empty() ? fs::path(p.configHome) : fs::path(p.home) / ".config";
  if (config.empty()) return {};
  // Read as every outside file is: a FIFO or a device there is passed over
  // at once, never waited on nor read without end.
  sys::ReadError ignored;
  const auto bytes = sys::readWholeFile((config / "user-dirs.dirs").string(), ignored, kMaxUserDirs);
  if (!bytes) return {};
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) {
      if (p.home.empty()) return {};
      value = p.home + value.substr(5);
    }
    if (value.empty() || value.front() != '/') return {};
    if ((fs::path(value) / "").lexically_normal() == (fs::path(p.home) / "").lexically_normal()) return {};
    return value;
  }
  return {};
}

bool usable(const fs::path& dir) {
  std::error_code ec;
  if (dir.empty()) return false;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

}  // namespace

ShotPlaces shotPlaces() {
  return {envOrEmpty("XDG_PICTURES_DIR"), envOrEmpty("XDG_CONFIG_HOME"), envOrEmpty("XDG_DATA_HOME"),
          envOrEmpty("HOME")};
}

fs::path screenshotFolder(const ShotPlaces& p) {
  if (!p.picturesDir.empty() && usable(p.picturesDir)) return p.picturesDir;
  if (fs::path named = userDirsPictures(p); usable(named)) return named;
  std::error_code ec;
  if (!p.home.empty() && fs::is_directory(fs::path(p.home) / "Pictures", ec)) return fs::path(p.home) / "Pictures";
  const fs::path data = !p.dataHome.empty() ? fs::path(p.dataHome)
                        : !p.home.empty()   ? fs::path(p.home) / ".local" / "share"
                                            : fs::path();
  if (!data.empty() && usable(data / "karvosel" / "screenshots")) return data / "karvosel" / "screenshots";
  return {};
}

std::string screenshotName(std::time_t when, int n) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  char name[64];
  if (n > 1) std::snprintf(name, sizeof name, "karvosel-%s-%d.png", stamp, n);
  else std::snprintf(name, sizeof name, "karvosel-%s.png", stamp);
  return name;
}

}  // namespace host::window
