// Replacing a whole file so that a crash or a full disk never leaves a mix of
// old and new bytes.
#pragma once
#include <cstdint>
#include <vector>

// Writes `bytes` to a new file next to `path` (same directory, the old
// file's permissions), flushes it to disk and renames it over `path`.
// Returns false, with `path` untouched and no temporary file left, when any
// step fails.
bool replaceFile(const char* path, const std::vector<std::uint8_t>& bytes);
