// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table a new data file carries.
#pragma once
#include <array>
#include <cstdint>

#include "res/rledat_layout.h"

namespace dat {

rledat::ScoreTail shippedScores();

}  // namespace dat
