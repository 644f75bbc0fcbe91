// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/player_copy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "host/sdl/data_check.h"
#include "res/rledat_layout.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace host::window {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> readAll(const std::string& path, std::string& error) {
  sys::ReadError why;
  auto bytes = sys::readWholeFile(path, why, rledat::kMaxFileBytes);
  if (!bytes) error = "cannot read " + path + ": " + why.text;
  return bytes;
}

// The archive's last bytes are the high-score table; everything before is art.
std::size_t artSize(const Bytes& archive) { return rledat::scoreTailOffset(archive.size()); }

bool sameArt(const Bytes& fresh, const Bytes& mine) {
  const std::size_t art = artSize(fresh);
  return artSize(mine) == art &&
         std::equal(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(art), mine.begin());
}

// The installed art with the player's scores; a copy too short to hold a
// table takes the installed one.
Bytes withScoresOf(const Bytes& fresh, const Bytes& mine) {
  Bytes next = fresh;
  constexpr auto kTable = static_cast<std::ptrdiff_t>(rledat::kScoreTailBytes);
  if (mine.size() >= rledat::kScoreTailBytes && fresh.size() >= rledat::kScoreTailBytes)
    std::copy(mine.end() - kTable, mine.end(), next.end() - kTable);
  return next;
}

CopyOutcome failed(std::string error) { return {CopyOutcome::Kind::failed, std::move(error)}; }

}  // namespace

CopyOutcome followInstalled(const std::string& installed, const std::string& copy) {
  using Kind = CopyOutcome::Kind;
  std::string error;
  const auto fresh = readAll(installed, error);
  if (!fresh) return failed(error);
  std::error_code ec;
  if (!fs::exists(copy, ec)) {
    fs::create_directories(fs::path(copy).parent_path(), ec);
    if (ec) return failed("cannot make " + fs::path(copy).parent_path().string() + ": " + ec.message());
    if (!sys::saveFile(copy, *fresh, error)) return failed("cannot write " + copy + ": " + error);
    return {Kind::made, {}};
  }
  // A copy that follows already is only read.
  auto mine = readAll(copy, error);
  if (!mine) return failed(error);
  if (sameArt(*fresh, *mine)) return {Kind::kept, {}};
  // Read again under the lock that every save of the copy takes, and
  // written under it: an entry another game saved while this one waited
  // for the lock is in what is read, and kept.
  sys::FileLock lock;
  if (!lock.acquire(copy, error)) return failed("cannot write " + copy + ": " + error);
  mine = readAll(copy, error);
  if (!mine) return failed(error);
  if (sameArt(*fresh, *mine)) return {Kind::kept, {}};
  if (!sys::saveFile(copy, withScoresOf(*fresh, *mine), error, &lock))
    return failed("cannot write " + copy + ": " + error);
  return {Kind::refreshed, {}};
}

std::string describeCopy(const CopyOutcome& outcome, const std::string& copy) {
  using Kind = CopyOutcome::Kind;
  switch (outcome.kind) {
    case Kind::kept: return {};
    case Kind::made: return "made your own copy of the game data, " + copy;
    case Kind::refreshed:
      return "the installed game data is new: your copy " + copy + " follows it, with your high scores";
    case Kind::failed: break;
  }
  return "cannot bring your own copy of the game data up to date (" + outcome.error +
         "): playing it as it was, with your high scores";
}

CopyPlay playFollowing(const std::string& installed, const std::string& copy) {
  const CopyOutcome outcome = followInstalled(installed, copy);
  // A copy that could not be brought up to date still plays if the game
  // can play it; else (none made, or one the game cannot read) the
  // installed file plays, and nothing can be kept.
  if (outcome.kind != CopyOutcome::Kind::failed || !checkDataFile(copy)) return {copy, describeCopy(outcome, copy)};
  return {installed, installedWarning(fs::path(copy).parent_path().string(), outcome.error, installed)};
}

}  // namespace host::window
