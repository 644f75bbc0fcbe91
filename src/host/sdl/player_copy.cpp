// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/player_copy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "res/rledat_layout.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace host::window {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> readAll(const std::string& path, std::string& error) {
  sys::ReadError why;
  auto bytes = sys::readWholeFile(path, why);
  if (!bytes) error = "cannot read " + path + ": " + why.text;
  return bytes;
}

// The archive's last bytes are the high-score table; everything before is art.
std::size_t artSize(const Bytes& archive) { return rledat::scoreTailOffset(archive.size()); }

}  // namespace

CopyOutcome followInstalled(const std::string& installed, const std::string& copy) {
  using Kind = CopyOutcome::Kind;
  CopyOutcome out;
  const auto fresh = readAll(installed, out.error);
  if (!fresh) return out;
  std::error_code ec;
  const bool exists = fs::exists(copy, ec);
  Bytes next = *fresh;
  if (exists) {
    const auto mine = readAll(copy, out.error);
    if (!mine) return out;
    const std::size_t art = artSize(*fresh);
    const bool sameArt = artSize(*mine) == art && std::equal(fresh->begin(), fresh->begin() + art, mine->begin());
    if (sameArt) {
      out.kind = Kind::kept;
      return out;
    }
    // The player's scores go on with the new art; a copy too short to hold
    // a table takes the installed one.
    constexpr auto kTable = static_cast<std::ptrdiff_t>(rledat::kScoreTailBytes);
    if (mine->size() >= rledat::kScoreTailBytes && fresh->size() >= rledat::kScoreTailBytes) {
      std::copy(mine->end() - kTable, mine->end(), next.end() - kTable);
    }
  }
  fs::create_directories(fs::path(copy).parent_path(), ec);
  if (ec) {
    out.error = "cannot make " + fs::path(copy).parent_path().string() + ": " + ec.message();
    return out;
  }
  std::string why;
  if (!sys::saveFile(copy, next, why)) {
    out.error = "cannot write " + copy + ": " + why;
    return out;
  }
  out.kind = exists ? Kind::refreshed : Kind::made;
  return out;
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
  return "cannot bring your own copy of the game data up to date: " + outcome.error;
}

}  // namespace host::window
