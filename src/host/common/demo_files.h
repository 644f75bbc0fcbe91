// SPDX-License-Identifier: GPL-2.0-or-later
// The data file as a demo knows it: the high-score tail it carries, and the
// copy a replay plays on.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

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
  // A file holding `bytes` that is nowhere in the file system, so that it
  // goes with the process however that ends; `path` opens it.
  bool create(const std::vector<std::uint8_t>& bytes, std::string& error);
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace host
