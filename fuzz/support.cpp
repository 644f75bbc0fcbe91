// SPDX-License-Identifier: GPL-2.0-or-later
#include "support.h"

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/game_state.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "shell/shell.h"

namespace fuzz {

// Made on first use and removed as the process exits; kept on the heap so
// that it outlives the static objects destroyed before the exit handler.
const std::filesystem::path& scratchDir() {
  static const std::filesystem::path* dir = [] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
      base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "karvosel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) broken("cannot make a scratch directory under " + base.string());
    auto* made = new std::filesystem::path(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*dir, ignored);
    });
    return made;
  }();
  return *dir;
}

void powerOnOnce() {
  static pc::NullHost host;
  if (pc::poweredOn()) return;
  pc::powerOn(host);
  resetGameState();
}

const std::string& writeInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = (scratchDir() / "input").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) broken("cannot write " + path);
  return path;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) broken("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void broken(const std::string& what) {
  // The fuzzers run with the program's own output closed; the sanitizers'
  // report channel stays open.
  __sanitizer_report_error_summary(("FAULT: " + what).c_str());
  std::abort();
}

}  // namespace fuzz
