// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pc {

namespace {

// Writes the bytes to a temporary file beside the target, syncs it, and only then renames it over
// the target. Once the temporary file exists, a failed step goes through failWith, which removes
// that file and puts the saved error back in errno. The directory sync comes last, and its outcome
// is not reported.
bool writeAll(std::FILE* f, const std::vector<std::uint8_t>& bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
  return std::fflush(f) == 0 && fsync(fileno(f)) == 0;
}

// Makes the rename itself durable; a failure here changes nothing on disk.
void syncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(dir.c_str(), O_RDONLY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A new file gets what the process would give it: 0666 less the umask.
mode_t modeFor(const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  // The umask can only be read by setting it, so the old value goes straight back. A mask of 022
  // gives 0644.
  umask(mask);
  return 0666 & ~mask;
}

bool failWith(int error, const std::string& temp) {
  std::remove(temp.c_str());
  errno = error;
  return false;
}

}  // namespace

bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const mode_t mode = modeFor(path);
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    const int error = errno;
    close(fd);
    return failWith(error, temp);
  }
  // mkstemp creates the file with mode 0600, so the wanted mode must be set before the rename.
  bool ok = fchmod(fd, mode) == 0 && writeAll(f, bytes);
  // Taken before fclose, which may overwrite errno.
  int error = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) return failWith(error, temp);
  syncDirectoryOf(path);
  return true;
}

}  // namespace pc
