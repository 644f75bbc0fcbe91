// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <sys/stat.h>

namespace host::web {

// The browser's C library starts with every permission masked, so that new
// files (a recorded demo) could not be read back; a program started from a
// shell has 022.
inline void openFilesAsAShellWould() { umask(022); }

}  // namespace host::web
