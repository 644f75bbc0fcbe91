// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/data_lookup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host::window {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string userDataDir(const DataPlaces& places) {
  // A relative $XDG_DATA_HOME is to be ignored, like an unset one.
  if (!places.xdgDataHome.empty() && fs::path(places.xdgDataHome).is_absolute()) {
    return (fs::path(places.xdgDataHome) / "karvosel").string();
  }
  if (places.home.empty()) return {};
  return (fs::path(places.home) / ".local" / "share" / "karvosel").string();
}

// Copies through a temporary name so that a copy cut short is never taken
// for the archive; the copy is the player's own and writable.
bool makeUserCopy(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  const fs::path partial = to.string() + ".part";
  if (!ec) fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  if (!ec) fs::rename(partial, to, ec);
  if (ec) {
    error = "cannot make " + to.string() + ": " + ec.message();
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

std::string envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::vector<std::string> installedPlaces() {
  std::vector<std::string> out;
#ifdef KARVOSEL_INSTALLED_DATA
  out.emplace_back(KARVOSEL_INSTALLED_DATA);
#endif
#ifdef KARVOSEL_DATA_FROM_BINDIR
  // An installation moved elsewhere as a whole still finds its data.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back((exe.parent_path() / KARVOSEL_DATA_FROM_BINDIR).lexically_normal().string());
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

DataChoice chooseDataFile(const DataPlaces& places, bool makeCopy) {
  using Source = DataChoice::Source;
  DataChoice c;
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
  if (!dir.empty()) {
    c.userCopy = (fs::path(dir) / kDataFileName).string();
    if (isFile(c.userCopy)) {
      c.source = Source::userCopy;
      c.path = c.userCopy;
      return c;
    }
  }
  for (const std::string& installed : places.installed) {
    if (!isFile(installed)) continue;
    if (!c.userCopy.empty() && makeCopy && makeUserCopy(installed, c.userCopy, c.warning)) {
      c.source = Source::userCopy;
      c.path = c.userCopy;
      c.copied = true;
      return c;
    }
    c.source = Source::installed;
    c.path = installed;
    return c;
  }
  c.source = Source::missing;
  c.path = kDataFileName;
  return c;
}

std::string describeDataFile(const Options& options) {
  using Source = DataChoice::Source;
  const DataChoice c = chooseDataFile(dataPlaces(options), false);
  switch (c.source) {
    case Source::option: return "Data file: " + c.path + " (given with --data)";
    case Source::workingDir: return "Data file: " + c.path + " (in the working directory)";
    case Source::userCopy: return "Data file: " + c.path + " (your own copy)";
    case Source::installed:
      if (!c.userCopy.empty()) return "Data file: " + c.userCopy + " (to be copied from " + c.path + ")";
      return "Data file: " + c.path + " (installed, read-only: high scores are not kept)";
    case Source::missing: break;
  }
  return std::string("Data file: none found (looked for ") + kDataFileName +
         " here, in ~/.local/share/karvosel/ and with the installed game)";
}

}  // namespace host::window
