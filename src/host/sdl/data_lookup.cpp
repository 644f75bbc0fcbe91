// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/data_lookup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/common/environment.h"

namespace host::window {

namespace fs = std::filesystem;

namespace {

// Decides which data file to play from by trying places in a fixed order: the option, the working
// directory, the player's copy of an installed archive, that archive itself, then a copy with no
// archive behind it. dataPlaces gathers the candidates, chooseDataFile turns them into a
// DataChoice, and fileToCheck and describeDataFile read that result. The file system is only
// queried, and a file query that fails counts as not found instead of throwing.
bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Empty when there is neither an absolute XDG folder nor a home, which callers take as no place
// for a copy.
std::string userDataDir(const DataPlaces& places) {
  // A relative $XDG_DATA_HOME is to be ignored, like an unset one.
  if (!places.xdgDataHome.empty() && fs::path(places.xdgDataHome).is_absolute()) {
    return (fs::path(places.xdgDataHome) / "karvosel").string();
  }
  if (places.home.empty()) return {};
  return (fs::path(places.home) / ".local" / "share" / "karvosel").string();
}

// Whether the folder could be made (if missing) and written, judged by its
// nearest existing ancestor; makes nothing. Empty, else the reason.
std::string cannotWriteIn(const fs::path& dir) {
  std::error_code ec;
  fs::path p = dir;
  // With only /home/u present, /home/u/.local/share/karvosel climbs three steps and /home/u is
  // judged.
  while (!fs::exists(p, ec)) {
    // The root is its own parent and a relative path runs out of parents; either would keep the
    // loop from ending.
    if (!p.has_parent_path() || p.parent_path() == p) return "no such folder";
    p = p.parent_path();
  }
  if (!fs::is_directory(p, ec)) return p.string() + " is not a folder";
  // Making an entry in a folder takes both write and search permission.
  if (::access(p.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// The order counts, since chooseDataFile takes the first that is a regular file. Empty when
// neither macro is defined.
std::vector<std::string> installedPlaces() {
  std::vector<std::string> out;
#ifdef KARVOSEL_DATA_FROM_BINDIR
  // The installation this program belongs to comes first, wherever it was
  // moved as a whole (or staged from the build tree).
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back((exe.parent_path() / KARVOSEL_DATA_FROM_BINDIR).lexically_normal().string());
#endif
#ifdef KARVOSEL_INSTALLED_DATA
  out.emplace_back(KARVOSEL_INSTALLED_DATA);
#endif
  return out;
}

}  // namespace

DataPlaces dataPlaces(const Options& options) {
  DataPlaces p;
  p.option = options.dataFile;
  p.xdgDataHome = envOrEmpty("XDG_DATA_HOME");
  p.home = envOrEmpty("HOME");
  p.installed = installedPlaces();
  return p;
}

DataChoice chooseDataFile(const DataPlaces& places) {
  using Source = DataChoice::Source;
  DataChoice c;
  // Taken without looking whether it exists, so a mistyped name is never replaced by another file.
  if (places.option) {
    c.source = Source::option;
    c.path = *places.option;
    return c;
  }
  const fs::path local = fs::path(places.workingDir) / kDataFileName;
  if (isFile(local)) {
    c.source = Source::workingDir;
    c.path = places.workingDir == "." ? kDataFileName : local.string();
    return c;
  }
  const std::string dir = userDataDir(places);
  if (!dir.empty()) c.userCopy = (fs::path(dir) / kDataFileName).string();
  for (const std::string& installed : places.installed) {
    if (!isFile(installed)) continue;
    c.installed = installed;
    break;
  }
  // An installed archive outranks an existing copy, and c.userCopy may name a file that is not
  // there yet.
  if (!c.installed.empty()) {
    const std::string why = dir.empty() ? "no home folder" : cannotWriteIn(dir);
    if (why.empty()) {
      c.source = Source::userCopy;
      c.path = c.userCopy;
      return c;
    }
    c.source = Source::installed;
    c.path = c.installed;
    c.warning = installedWarning(dir, why, c.installed);
    return c;
  }
  // Without an installed archive an existing copy still plays.
  if (!c.userCopy.empty() && isFile(c.userCopy)) {
    // c.installed stays empty here, which is how fileToCheck and describeDataFile tell this copy
    // from one that follows an archive.
    c.source = Source::userCopy;
    c.path = c.userCopy;
    return c;
  }
  c.source = Source::missing;
  c.path = kDataFileName;
  return c;
}

std::string installedWarning(const std::string& dir, const std::string& why, const std::string& installed) {
  return "cannot keep your own copy of the game data" + (dir.empty() ? "" : " in " + dir) + " (" + why +
         "): playing the installed " + installed + ", and high scores will not be kept";
}

std::string fileToCheck(const DataChoice& choice) {
  return choice.source == DataChoice::Source::userCopy && !choice.installed.empty() ? choice.installed : choice.path;
}

std::string describeDataFile(const Options& options) {
  using Source = DataChoice::Source;
  const DataChoice c = chooseDataFile(dataPlaces(options));
  switch (c.source) {
    case Source::option: return "Data file: " + c.path + " (given with --data)";
    case Source::workingDir: return "Data file: " + c.path + " (in the working directory)";
    case Source::userCopy:
      if (!c.installed.empty()) return "Data file: " + c.path + " (your own copy, following " + c.installed + ")";
      return "Data file: " + c.path + " (your own copy)";
    case Source::installed: return "Data file: " + c.path + " (installed, read-only: high scores are not kept)";
    case Source::missing: break;
  }
  return std::string("Data file: none found (looked for ") + kDataFileName +
         " here, in ~/.local/share/karvosel/ and with the installed game)";
}

}  // namespace host::window
