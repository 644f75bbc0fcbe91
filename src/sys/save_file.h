// SPDX-License-Identifier: GPL-2.0-or-later
// Saving a file so that people can trust it. A save never mixes with another
// save of the same file (both take an exclusive lock on it), writes through
// symbolic links, and keeps what the file is: its links, owner, group and
// mode. It replaces the file whole (a new copy in the same directory,
// flushed, renamed over the old one) when that keeps all of those and there
// is room for the copy; otherwise, if the file keeps its size, it writes
// only the bytes that change, in place. A file whose size changes is
// replaced whole or not at all. A save that fails leaves the file as it
// was. Anything at the path that is not a regular file is refused.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace sys {

// An exclusive lock (flock) on an existing regular file, from acquire until
// release or destruction. A caller that reads, changes and writes a file
// under one lock takes it first and hands it to saveFile.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { release(); }

  // Opens `path` for update, through symbolic links, and waits for the lock.
  // False with `error` when the path is no regular file or cannot be
  // written.
  bool acquire(const std::string& path, std::string& error);
  void release();
  bool held() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The locked file's own path, symbolic links resolved; empty when it has
  // none that leads back to it (a file already removed, a memory file).
  const std::string& target() const { return target_; }

 private:
  int fd_ = -1;
  std::string target_;
};

enum class SaveWay { unchanged, created, replaced, inPlace };

// Makes `bytes` the content of the file at `path`: a new file when there is
// none, else as said above, under `lock` when given (it must hold the same
// file) or a lock of its own. False with `error` (the reason, for a
// message) when the file could not be written; it then holds what it held.
bool saveFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
              FileLock* lock = nullptr, SaveWay* way = nullptr);

// The name a replacement is built under in the file's directory once it
// has one: hidden, short (any file name leaves room for it), one per file
// name, so that a copy a killed save left is known as ours.
std::string replacementCopyName(const std::string& fileName);

// All of `size` bytes at `offset` of an open file, retried over short
// writes and interruptions; false (errno set) otherwise. For a file no one
// else has yet, such as a new scratch file; any other goes through saveFile.
bool writeFully(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset);

// Whether saveFile could write `path`: an existing regular file that may be
// written, or a new file in a directory that may be written. Creates and
// removes nothing.
bool canSave(const std::string& path, std::string& error);

}  // namespace sys
