// SPDX-License-Identifier: GPL-2.0-or-later
// The intro, the title menu and the high-score table.
#pragma once
#include <cstdint>

void showIntro();
void titleMenu();
void drawHighScoreRows();

void readHighScores(const char* fileName);
void writeHighScores(const char* fileName);
void insertHighScore(const char* initials, std::int32_t points, char levelMark);
void enterHighScore(char levelMark);
