// SPDX-License-Identifier: GPL-2.0-or-later
#include "sys/save_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "sys/read_file.h"

namespace sys {
namespace {

std::string reason() { return std::strerror(errno); }

// Why a path that stat cannot follow cannot be saved: an error other than a
// missing file, or a link to nothing. Empty when the file is simply not
// there yet.
std::string unreachableReason(const std::string& path) {
  if (errno != ENOENT) return reason();
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return "it is a symbolic link to a file that does not exist";
  return {};
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void removeOurCopy(int dirFd, const std::string& name) {
  struct stat st {};
  if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
    unlinkat(dirFd, name.c_str(), 0);
}

bool syncFile(int fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Only the final rename may not be interrupted by a signal that ends the
// program between naming the copy and putting it in place.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Where the new bytes differ from those of the file, which is as long:
// [first, end) must be written.
struct Change {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
};

bool findChange(int fd, std::span<const std::uint8_t> bytes, Change& change) {
  std::uint64_t first = bytes.size(), last = 0;
  std::vector<std::uint8_t> block(1 << 16);
  for (std::uint64_t at = 0; at < bytes.size(); at += block.size()) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), bytes.size() - at));
    if (!readFully(fd, block.data(), n, at)) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (block[i] == bytes[at + i]) continue;
      if (first == bytes.size()) first = at + i;
      last = at + i + 1;
    }
  }
  change.first = first;
  change.end = first == bytes.size() ? first : last;
  return true;
}

// Whether a write that ends at `end` stays within the file-size limit of
// this process (RLIMIT_FSIZE): a write past it fails halfway, and without
// SIGXFSZ ignored it ends the program there.
bool withinSizeLimit(std::uint64_t end) {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  return end <= limit.rlim_cur;
}

// Mended: the DOS game wrote its table in place, so a write cut short left
// it torn. A file is written in place here only where the new bytes fit in
// it as it stands (its size unchanged), so that the write takes no room it
// does not already have; should it fail all the same, the old bytes are put
// back. False with `error`, and `restored` true when the file holds what it
// held.
bool writeInPlace(int fd, std::span<const std::uint8_t> bytes, const Change& change, std::string& error,
                  bool& restored) {
  restored = true;
  const std::size_t length = static_cast<std::size_t>(change.end - change.first);
  if (!withinSizeLimit(change.end)) {
    error = std::strerror(EFBIG);
    return false;
  }
  std::vector<std::uint8_t> old(length);
  if (!readFully(fd, old.data(), length, change.first)) {
    error = reason();
    return false;
  }
  if (writeFully(fd, bytes.data() + change.first, length, change.first) && syncFile(fd)) return true;
  error = reason();
  restored = writeFully(fd, old.data(), length, change.first) && syncFile(fd);
  return false;
}

// A new file, not yet in the directory where the platform allows it
// (O_TMPFILE), else under its copy name.
int makeCopy(int dirFd, const std::string& copyName, mode_t mode, bool& named) {
  named = false;
  const int fd = openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  named = true;
  removeOurCopy(dirFd, copyName);
  return openat(dirFd, copyName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool nameCopy(int copyFd, int dirFd, const std::string& name) {
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", copyFd);
  if (linkat(AT_FDCWD, proc, dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return linkat(copyFd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

// The whole new file beside the old, then renamed over it. False, with
// nothing changed and nothing left, whenever that cannot keep what the old
// file is or cannot be finished; `why` then says why, for a file whose size
// changes (one as long is written in place instead).
bool replaceWhole(const std::string& target, const struct stat& old, std::span<const std::uint8_t> bytes,
                  std::string& why) {
  if (old.st_nlink != 1) {
    why = "its size changes, and a new copy of it would part its " + std::to_string(old.st_nlink) + " hard links";
    return false;
  }
  if (old.st_uid != geteuid() && geteuid() != 0) {
    why = "its size changes, and a new copy of it could not be given back to its owner";
    return false;
  }
  Fd dir;
  dir.fd = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0) {
    why = reason();
    return false;
  }
  struct statvfs space {};
  if (fstatvfs(dir.fd, &space) == 0 &&
      static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < bytes.size() + 4 * space.f_frsize) {
    why = std::strerror(ENOSPC);
    return false;
  }
  if (!withinSizeLimit(bytes.size())) {
    why = std::strerror(EFBIG);
    return false;
  }

  const std::string base = baseNameOf(target);
  const std::string copyName = replacementCopyName(base);
  bool named = false;
  Fd copy;
  copy.fd = makeCopy(dir.fd, copyName, 0600, named);
  if (copy.fd < 0) {
    why = "no new copy can be made in " + directoryOf(target) + ": " + reason();
    return false;
  }
  struct stat made {};
  bool ok = fstat(copy.fd, &made) == 0;
  if (ok && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
    ok = fchown(copy.fd, made.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) == 0;
  ok = ok && fchmod(copy.fd, old.st_mode & 07777) == 0 && writeFully(copy.fd, bytes.data(), bytes.size(), 0) &&
       syncFile(copy.fd);
  if (ok && !named) {
    removeOurCopy(dir.fd, copyName);
    ok = nameCopy(copy.fd, dir.fd, copyName);
    named = ok;
  }
  if (ok) {
    const SignalsHeld held;
    ok = renameat(dir.fd, copyName.c_str(), dir.fd, base.c_str()) == 0;
    if (ok) named = false;
  }
  if (!ok) why = reason();
  if (named) unlinkat(dir.fd, copyName.c_str(), 0);
  if (ok) syncFile(dir.fd);  // the rename itself made lasting; the new table is in place either way
  return ok;
}

// A file where there was none: complete before it takes the name.
bool createNew(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  Fd dir;
  dir.fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0) {
    error = reason();
    return false;
  }
  const std::string base = baseNameOf(path);
  const std::string copyName = replacementCopyName(base);
  bool named = false;
  Fd copy;
  if (withinSizeLimit(bytes.size())) {
    copy.fd = makeCopy(dir.fd, copyName, 0666, named);  // less the umask, as any new file
  } else {
    errno = EFBIG;
  }
  bool ok = copy.fd >= 0 && writeFully(copy.fd, bytes.data(), bytes.size(), 0) && syncFile(copy.fd);
  if (ok && !named) {
    ok = nameCopy(copy.fd, dir.fd, base);
  } else if (ok) {
    ok = renameat(dir.fd, copyName.c_str(), dir.fd, base.c_str()) == 0;
    if (ok) named = false;
  }
  if (!ok) error = reason() + "; " + base + " was not made";
  if (named) unlinkat(dir.fd, copyName.c_str(), 0);
  if (ok) syncFile(dir.fd);
  return ok;
}

}  // namespace

bool writeFully(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}

// A copy left by a killed save is removed by the next save of the same file,
// which holds the same lock: no other save can be using it.
std::string replacementCopyName(const std::string& fileName) {
  std::uint64_t h = 14695981039346656037u;
  for (unsigned char c : fileName) h = (h ^ c) * 1099511628211u;
  char name[40];
  std::snprintf(name, sizeof name, ".karvosel-%016llx.new", static_cast<unsigned long long>(h));
  return name;
}

bool FileLock::acquire(const std::string& path, std::string& error) {
  release();
  // The lock is on the file, not the name: when another save has replaced
  // the file while this one waited, the lock held is on the old file, and
  // the new one is locked instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    ReadError opened;
    const int fd = openRegular(path, O_RDWR, opened);
    if (fd < 0) {
      error = opened.text;
      return false;
    }
    int locked = 0;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // A file system that has no locks (some network and FUSE ones) still
    // takes the save, as it did before saves were locked.
    if (locked != 0 && (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)) locked = 0;
    struct stat held {
    }, named{};
    if (locked != 0 || fstat(fd, &held) != 0) {
      error = reason();
      ::close(fd);
      return false;
    }
    if (::stat(path.c_str(), &named) != 0 || !sameFile(held, named)) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    target_.clear();
    if (char* real = realpath(path.c_str(), nullptr)) {
      struct stat resolved {};
      if (::stat(real, &resolved) == 0 && sameFile(resolved, held)) target_ = real;
      std::free(real);
    }
    return true;
  }
  error = "it keeps being replaced";
  return false;
}

void FileLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  target_.clear();
}

bool saveFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error, FileLock* lock,
              SaveWay* way) {
  SaveWay done = SaveWay::unchanged;
  if (way) *way = done;
  FileLock own;
  if (lock == nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      if (std::string why = unreachableReason(path); !why.empty()) {
        error = std::move(why);
        return false;
      }
      if (!createNew(path, bytes, error)) return false;
      if (way) *way = SaveWay::created;
      return true;
    }
    if (!S_ISREG(st.st_mode)) {
      error = notRegularReason(st.st_mode);
      return false;
    }
    if (!own.acquire(path, error)) return false;
    lock = &own;
  }
  // From here on every failure leaves the file as it was, and says so.
  const std::string asItWas = "; " + baseNameOf(path) + " is as it was";
  struct stat old {};
  Change change;
  if (fstat(lock->fd(), &old) != 0) {
    error = reason() + asItWas;
    return false;
  }
  const bool sameSize = static_cast<std::uint64_t>(old.st_size) == bytes.size();
  if (sameSize && !findChange(lock->fd(), bytes, change)) {
    error = reason() + asItWas;
    return false;
  }
  if (sameSize && change.first == change.end) return true;
  std::string notReplaced = "its size changes, and it has no name for a new copy to take";
  if (!lock->target().empty() && replaceWhole(lock->target(), old, bytes, notReplaced)) {
    done = SaveWay::replaced;
  } else if (!sameSize) {
    // A file whose size changes is replaced whole or not at all: written in
    // place, it would have to grow or shrink, and could be left halfway.
    error = notReplaced + asItWas;
    return false;
  } else {
    bool restored = true;
    if (!writeInPlace(lock->fd(), bytes, change, error, restored)) {
      error += restored ? asItWas : "; " + baseNameOf(path) + " may be left half written";
      return false;
    }
    done = SaveWay::inPlace;
  }
  if (way) *way = done;
  return true;
}

bool canSave(const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error = notRegularReason(st.st_mode);
      return false;
    }
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      error = reason();
      return false;
    }
    return true;
  }
  if (std::string why = unreachableReason(path); !why.empty()) {
    error = std::move(why);
    return false;
  }
  const std::string dir = directoryOf(path);
  if (::stat(dir.c_str(), &st) != 0) {
    error = reason();
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = std::strerror(ENOTDIR);
    return false;
  }
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    error = reason();
    return false;
  }
  return true;
}

}  // namespace sys
