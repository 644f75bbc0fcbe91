/*
 * Puts the new bytes in a temporary file beside the target, forces them to disk, then renames it
 * over the target, so the path leads to the old contents or the new.
 */
#include "screens/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool writeAll(std::FILE* f, const std::vector<std::uint8_t>& bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
  // Flush first: fsync reaches only what has left the stdio buffer.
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

}  // namespace

bool replaceFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  struct stat old {};
  if (stat(path, &old) != 0) return false;
  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    std::remove(temp.c_str());
    return false;
  }
  bool ok = fchmod(fd, old.st_mode & 07777) == 0 && writeAll(f, bytes);
  // fclose stands left of the && so that the stream, and fd with it, is closed even when the write
  // failed.
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  syncDirectoryOf(path);
  return true;
}
