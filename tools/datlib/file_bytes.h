// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files in and out of memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dat {

// The file's bytes; DataError naming the file when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::string& path);

// A data file's bytes, within the bound every reader of one keeps
// (rledat::kMaxFileBytes).
std::vector<std::uint8_t> readArchiveBytes(const std::string& path);

// sys::saveFile, with DataError naming the file when it fails.
void writeFileOrThrow(const std::string& path, const std::vector<std::uint8_t>& bytes);

bool fileExists(const std::string& path);

}  // namespace dat
