// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a whole file so that a crash or a full disk never leaves a mix of
// old and new bytes: the one way every part of the program writes a file
// that must never be seen half-written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Writes `bytes` to a new file next to `path` (same directory; the old
// file's permissions, or the usual ones for a new file), flushes it to disk
// and renames it over `path`. Returns false, with errno set, `path`
// untouched and no temporary file left, when any step fails.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pc
