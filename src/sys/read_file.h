// SPDX-License-Identifier: GPL-2.0-or-later
// Reading files that come from outside: only regular files are opened (a
// FIFO or a device is refused at once, never waited on), every read is
// checked, and a whole-file read stops at a size bound instead of growing
// without end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// The most any whole-file read takes in: far above any script, demo or data
// file the game makes, far below what would hurt the machine.
inline constexpr std::size_t kMaxWholeFile = std::size_t{64} << 20;

// Why a read failed; `text` is the reason for a message ("it is a
// directory, not a regular file", "No such file or directory").
struct ReadError {
  enum class Kind { none, open, notRegular, tooLarge, read };
  Kind kind = Kind::none;
  std::string text;
  int code = 0;  // errno, for open and read
};

// Opens `path` read-only (flags may add O_RDWR instead, or O_CLOEXEC...)
// when it is a regular file, following symbolic links. The descriptor is
// blocking again once the file is known to be regular. -1 with `error` set
// otherwise.
int openRegular(const std::string& path, int flags, ReadError& error);

// Why a file of this mode is refused: "it is a directory, not a regular
// file", "it is a FIFO, not a regular file"...
std::string notRegularReason(unsigned mode);

// The whole file, if it is a regular file of at most `limit` bytes.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, ReadError& error,
                                                       std::size_t limit = kMaxWholeFile);

// All of [offset, offset + size) of an open file, retried over short reads
// and interruptions; false (errno set) on an error or an early end (EIO
// then).
bool readFully(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset);

// "64 MiB": a size bound as the messages give it.
std::string sizeText(std::size_t bytes);

}  // namespace sys
