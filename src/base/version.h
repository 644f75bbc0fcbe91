// SPDX-License-Identifier: GPL-2.0-or-later
// The program's name and version, as its closing messages and its demos
// give it.
#pragma once

inline constexpr char kProgramVersion[] = "Karvosel, v1.01";
