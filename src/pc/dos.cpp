// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/dos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "pc/machine.h"
#include "pc/rom_font.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace pc {

std::uint8_t inp(std::uint16_t port) { return machine().in(port); }
void outp(std::uint16_t port, std::uint8_t value) { machine().out(port, value); }
void int86(std::uint8_t number, Regs& r) { machine().interrupt(number, r); }
void spin() { machine().idle(); }

std::uint8_t* vgaWindow() { return machine().vga.memory(); }
const std::uint8_t* romFontTable() { return kRomFont; }

bool kbhit() { return machine().kbhit(); }
int getch() { return machine().getch(); }

void srand(std::uint32_t seed) { machine().clib.randState = seed; }

int rand() {
  std::uint32_t& state = machine().clib.randState;
  // The 32-bit state wraps on overflow, which is part of the sequence. From state 1 it becomes
  // 2745024, and the shift below gives 41.
  state = state * 214013u + 2531011u;
  // Bits 16 to 30 make the result, so it lies between 0 and 32767.
  return static_cast<int>(state >> 16 & 0x7FFF);
}

char* ltoa(std::int32_t value, char* buffer, int radix) {
  // A radix that digits and letters cannot express gives an empty string, and also keeps zero away
  // from the division.
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  // Radix 2 is the longest case, with 32 digits.
  char digits[33];
  int n = 0;
  // Radix 10 is signed; the others show the bits as an unsigned number.
  const bool negative = radix == 10 && value < 0;
  // Negating as unsigned keeps the lowest value defined: -2147483648 becomes 2147483648. In radix
  // 16, -1 comes out as ffffffff.
  std::uint32_t v = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // The body runs at least once, so zero yields "0". Digits come out lowest first, and the copy
  // below reverses them.
  do {
    const std::uint32_t d = v % static_cast<std::uint32_t>(radix);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    v /= static_cast<std::uint32_t>(radix);
  } while (v != 0);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (n > 0) *out++ = digits[--n];
  *out = 0;
  return buffer;
}

int fprintf(std::FILE* stream, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the formatting pass needs its own copy.
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return length;
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  const bool whole = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // poweredOn is tested before machine is reached, so text printed with no machine on goes to the
  // stream alone. A short write to the stream does not stop the echo.
  if ((stream == stdout || stream == stderr) && poweredOn() && machine().vga.inTextMode()) {
    TextScreen& screen = machine().vga.text();
    for (const char c : text) {
      if (c == '\n') screen.teletype('\r');
      screen.teletype(static_cast<std::uint8_t>(c));
    }
  }
  return whole ? length : -1;
}

namespace {

// Each file call leaves its outcome for the program's end to name.
bool kept(bool ok, const char* name, const std::string& reason) {
  // Success clears an earlier failure, so this field speaks only for the latest call. Passing ok
  // through lets callers test or return it directly.
  std::optional<FileFailure>& failure = machine().clib.fileFailure;
  if (ok) {
    failure.reset();
  } else {
    failure = FileFailure{name, reason};
  }
  return ok;
}

}  // namespace

// Mended: DOS opened anything it was given: a directory read as an empty
// file and a FIFO hung the game. Only regular files open here, without
// waiting; anything else fails as a missing file does.
std::FILE* fopen(const char* name, const char* mode) {
  // Modes such as "w" or "a" are refused before the file is touched.
  if (mode[0] != 'r') {
    kept(false, name, std::strerror(EINVAL));
    errno = EINVAL;
    return nullptr;
  }
  sys::ReadError error;
  const int fd = sys::openRegular(name, std::strchr(mode, '+') ? O_RDWR : O_RDONLY, error);
  if (fd < 0) {
    kept(false, name, error.text);
    if (error.kind == sys::ReadError::Kind::notRegular) errno = EINVAL;
    return nullptr;
  }
  std::FILE* f = fdopen(fd, mode);
  if (f == nullptr) {
    // The close and the record that follow may change errno, so the reason is saved first and put
    // back for the caller.
    const int why = errno;
    close(fd);
    kept(false, name, std::strerror(why));
    errno = why;
    return nullptr;
  }
  kept(true, name, {});
  return f;
}

// On failure bytes keeps its former content, since the move happens only after a successful read.
bool readFile(const char* name, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  sys::ReadError error;
  auto read = sys::readWholeFile(name, error, limit);
  if (!kept(read.has_value(), name, error.text)) return false;
  bytes = std::move(*read);
  return true;
}

// The machine has one lock, so any earlier one is dropped first and stays dropped even if this
// acquire fails.
bool lockFile(const char* name) {
  unlockFile();
  CLibrary& clib = machine().clib;
  std::string error;
  if (!kept(clib.lock.acquire(name, error), name, error)) return false;
  clib.lockName = name;
  return true;
}

void unlockFile() {
  CLibrary& clib = machine().clib;
  clib.lock.release();
  clib.lockName.clear();
}

bool saveFile(const char* name, const std::vector<std::uint8_t>& bytes) {
  CLibrary& clib = machine().clib;
  std::string error;
  // The held lock is passed on only if it was taken under exactly this name, compared as text;
  // otherwise the save gets a null pointer.
  sys::FileLock* lock = clib.lock.held() && clib.lockName == name ? &clib.lock : nullptr;
  return kept(sys::saveFile(name, bytes, error, lock), name, error);
}

// Leaving by exception runs the destructors of the frames in between.
void exitProgram(int status) { throw ProgramExit{status}; }

void requestQuit() { throw QuitRequest{}; }

}  // namespace pc
