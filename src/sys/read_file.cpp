// SPDX-License-Identifier: GPL-2.0-or-later
#include "sys/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sys {

namespace {

// Opens a path, checks its type on the open descriptor and reads the content in blocks.
// readWholeFile takes its descriptor from openRegular and closes it on every way out, while
// readFully works on one its caller owns and leaves its file position alone. The first two report
// failures through ReadError, readFully through its result and errno.
std::string describeFileType(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a directory";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
  }
  return "not a regular file";
}

}  // namespace

std::string notRegularReason(unsigned mode) { return "it is " + describeFileType(mode) + ", not a regular file"; }

std::string sizeText(std::size_t bytes) {
  // Only exact multiples of 2^20 are given in MiB, so nothing is rounded: 67108864 gives "64 MiB",
  // 1572864 stays "1572864 bytes".
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

int openRegular(const std::string& path, int flags, ReadError& error) {
  // Non-blocking, so that opening a FIFO with no writer returns at once
  // instead of waiting for one; the type is checked before any read.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = {ReadError::Kind::open, std::strerror(errno), errno};
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    // The reason is stored before close, which may itself change errno.
    error = {ReadError::Kind::open, std::strerror(errno), errno};
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = {ReadError::Kind::notRegular, notRegularReason(st.st_mode)};
    ::close(fd);
    return -1;
  }
  const int status = fcntl(fd, F_GETFL);
  // Clears just the one flag, leaving the other status flags as they were.
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    error = {ReadError::Kind::open, std::strerror(errno), errno};
    ::close(fd);
    return -1;
  }
  return fd;
}

bool readFully(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) {
      errno = EIO;
      return false;
    }
    out += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, ReadError& error, std::size_t limit) {
  const int fd = openRegular(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  struct stat st {};
  // The size serves only to reserve room, capped by the limit so that a huge file cannot claim
  // more memory up front.
  if (fstat(fd, &st) == 0 && st.st_size > 0)
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
  // Read to the end rather than to the size given: some regular files
  // (those of /proc) give 0 as their size.
  std::uint8_t block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = {ReadError::Kind::read, std::strerror(errno), errno};
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    // bytes never exceeds limit, so the subtraction cannot wrap. With a limit of 100000, a first
    // block of 65536 leaves 34464, and a second full block is refused before it is stored. A file
    // of exactly limit bytes passes, since the next read returns 0.
    if (static_cast<std::size_t>(got) > limit - bytes.size()) {
      error = {ReadError::Kind::tooLarge, "it is larger than " + sizeText(limit)};
      ::close(fd);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), block, block + got);
  }
  ::close(fd);
  return bytes;
}

}  // namespace sys
