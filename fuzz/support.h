// SPDX-License-Identifier: GPL-2.0-or-later
// What every fuzz target shares: a powered-on PC for the game's code, the
// input written to a file for the readers that take a file name, and the
// game's orderly refusals told apart from faults.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"

namespace fuzz {

// A PC on a host that does nothing, with the game state at its start values
// and the static initialisation done. Once per process.
void powerOnOnce();

// This process's own scratch folder (on tmpfs where there is one), removed
// as it exits.
const std::filesystem::path& scratchDir();

// Writes the bytes to this process's own scratch file (on tmpfs where there
// is one) and returns its name.
const std::string& writeInput(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> readFile(const std::string& path);

// Runs game code. The readers refuse a damaged file by ending the program
// (fatalExit), which is no fault: that returns false.
template <class Body>
bool survives(Body&& body) {
  try {
    body();
    return true;
  } catch (const pc::ProgramExit&) {
    return false;
  }
}

// A property the code under test must keep does not hold: report and stop.
[[noreturn]] void broken(const std::string& what);

}  // namespace fuzz
