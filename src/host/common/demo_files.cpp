// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/common/demo_format.h"
#include "pc/file_replace.h"

namespace host {
namespace {

std::string temporaryNameFor(const std::string& path) { return path + ".part"; }

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  if (!ok) error = std::strerror(errno);
  if (std::fclose(f) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
  const bool failed = std::ferror(f) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (pc::replaceFile(path, bytes)) return true;
  error = std::strerror(errno);
  return false;
}

bool canCreate(const std::string& path, std::string& error) {
  const std::string temp = temporaryNameFor(path);
  if (!writeBytes(temp, {}, error)) return false;
  std::remove(temp.c_str());
  return true;
}

std::size_t scoreTailSize(std::size_t fileSize) { return std::min(fileSize, kMaxScoreTail); }

ScratchFile::~ScratchFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

bool ScratchFile::create(const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  std::string name = (dir / "karvosel-replay-XXXXXX").string();
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  path_ = name;
  if (!writeBytes(path_, bytes, error)) {
    error = path_ + ": " + error;
    return false;
  }
  return true;
}

}  // namespace host
