// SPDX-License-Identifier: GPL-2.0-or-later
// The player's own copy of the installed data file: made on the first run,
// and made afresh whenever the installed art changes (an upgrade), keeping
// the player's high scores.
#pragma once
#include <string>

#include "host/sdl/data_lookup.h"

namespace host::window {

struct CopyOutcome {
  enum class Kind { kept, made, refreshed, failed };
  Kind kind = Kind::failed;
  std::string error;  // for failed
};

// Brings `copy` in line with `installed`: made whole if missing; kept if
// its art is the installed art; else the installed art with the copy's own
// score table, read and written under the lock that every save of the copy
// takes. Always in one safe replace, so a copy is never half-made; when it
// fails the copy is as it was.
CopyOutcome followInstalled(const std::string& installed, const std::string& copy);

// The line that tells the player what happened (empty when the copy was
// kept).
std::string describeCopy(const CopyOutcome& outcome, const std::string& copy);

// What plays once the copy has followed the installed file, and the line
// that tells the player so (empty when nothing needs saying).
struct CopyPlay {
  std::string path;
  std::string said;
};

// Brings the copy in line; the copy plays, even one that could not be
// brought up to date, if the game can play it. Else (none could be made,
// whatever the reason) the installed file plays read-only, with the
// warning that high scores will not be kept.
CopyPlay playFollowing(const std::string& installed, const std::string& copy);

}  // namespace host::window
