// SPDX-License-Identifier: GPL-2.0-or-later
// The files around a demo: reading one whole, writing one so that it is
// either all there or not at all, and the data file as a demo knows it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// On failure nullopt, with `error` saying why (the system's reason).
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path, std::string& error);

// Writes through a temporary file in the same directory, renamed over
// `path` once complete.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

// Whether a file can be created in the directory of `path` (tried with the
// temporary name, which is removed again).
bool canCreate(const std::string& path, std::string& error);

// The high-score table is the tail of the data file; a demo carries the one
// its run began with, and a replay plays on a scratch copy of the data file
// with that table put back, so that it finds the same scores and leaves the
// player's own untouched.
std::size_t scoreTailSize(std::size_t fileSize);

class ScratchFile {
 public:
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();
  // A new file in the system's temporary directory holding `bytes`.
  bool create(const std::vector<std::uint8_t>& bytes, std::string& error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace host
