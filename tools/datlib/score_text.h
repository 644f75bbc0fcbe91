// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score tail of the data file as text. Bytes that are not
// printable ASCII, and space, '#' and '\', are written \xHH so that every
// tail survives the trip through text.
#pragma once
#include <string>

#include "res/rledat_layout.h"

namespace dat {

using rledat::ScoreTail;

// The tail as scores.txt: one line "initials points level" per record.
std::string formatScoreFile(const ScoreTail& tail);
// DataError naming `name` and the line unless the text holds exactly ten
// records, each with three initials, points that are a multiple of 500 in
// the stored range, and a one-byte level mark.
ScoreTail parseScoreFile(const std::string& text, const std::string& name);

// The table for people: rank, initials, points and level, best first.
std::string formatScoreTable(const ScoreTail& tail);

}  // namespace dat
