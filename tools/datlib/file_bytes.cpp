// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/file_bytes.h"

#include <sys/stat.h>

#include "datlib/data_error.h"
#include "res/rledat_layout.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace dat {

namespace {

// Moves whole files between disk and memory and turns a failed read or write into a DataError that
// carries the path and the lower layer's reason. Both readers go through one bounded read and
// differ only in the limit they pass.
std::vector<std::uint8_t> readBounded(const std::string& path, std::size_t limit) {
  sys::ReadError error;
  auto bytes = sys::readWholeFile(path, error, limit);
  if (!bytes) throw DataError("cannot read " + path + ": " + error.text);
  return std::move(*bytes);
}

}  // namespace

std::vector<std::uint8_t> readFileBytes(const std::string& path) { return readBounded(path, sys::kMaxWholeFile); }

std::vector<std::uint8_t> readArchiveBytes(const std::string& path) { return readBounded(path, rledat::kMaxFileBytes); }

void writeFileOrThrow(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (!sys::saveFile(path, bytes, error)) throw DataError("cannot write " + path + ": " + error);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts, while a directory or a path
  // that stat fails on does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace dat
