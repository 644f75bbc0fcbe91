// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "res/rledat_layout.h"
#include "sys/save_file.h"

namespace host {

std::size_t scoreTailSize(std::size_t fileSize) { return fileSize - rledat::scoreTailOffset(fileSize); }

ScratchFile::~ScratchFile() {
  if (fd_ >= 0) close(fd_);
#ifdef __EMSCRIPTEN__
  if (!path_.empty()) unlink(path_.c_str());
#endif
}

bool ScratchFile::create(const std::vector<std::uint8_t>& bytes, std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page's files are all in its memory and go with it; a file of its
  // own temporary folder serves, under a name nothing else uses.
  path_ = "/tmp/karvosel-replay-XXXXXX";
  fd_ = mkstemp(path_.data());
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
#else
  fd_ = memfd_create("karvosel-replay", MFD_CLOEXEC);
  if (fd_ < 0) {
    // Else a file of the temporary directory that has no name there.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (!ec) fd_ = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
#endif
  // The file is new and no one else's: nothing to lock, keep or replace.
  if (!sys::writeFully(fd_, bytes.data(), bytes.size(), 0)) {
    error = path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace host
