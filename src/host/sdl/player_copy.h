// SPDX-License-Identifier: GPL-2.0-or-later
// The player's own copy of the installed data file: made on the first run,
// and made afresh whenever the installed art changes (an upgrade), keeping
// the player's high scores.
#pragma once
#include <string>

namespace host::window {

struct CopyOutcome {
  enum class Kind { kept, made, refreshed, failed };
  Kind kind = Kind::failed;
  std::string error;  // for failed
};

// Brings `copy` in line with `installed`: made whole if missing; kept if
// its art is the installed art; else the installed art with the copy's own
// score table. Always in one safe replace, so a copy is never half-made.
CopyOutcome followInstalled(const std::string& installed, const std::string& copy);

// The line that tells the player what happened (empty when the copy was
// kept).
std::string describeCopy(const CopyOutcome& outcome, const std::string& copy);

}  // namespace host::window
