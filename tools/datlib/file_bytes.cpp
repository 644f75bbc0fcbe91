// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/file_bytes.h"
#include "pc/file_replace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "datlib/archive_writer.h"
#include "datlib/data_error.h"

namespace dat {

namespace {
struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
std::string failure(const char* what, const std::string& path) {
  return std::string("cannot ") + what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) throw DataError(failure("open", path));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(f.get())) throw DataError(failure("read", path));
  return bytes;
}

void writeFileOrThrow(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (!pc::replaceFile(path, bytes)) throw DataError(failure("write", path));
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace dat
