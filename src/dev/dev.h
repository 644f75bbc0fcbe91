// SPDX-License-Identifier: GPL-2.0-or-later
// Keyboard, mouse and speaker.
#pragma once
#include <cstdint>

std::uint16_t readKey();
// Returns 0 without waiting when no key is ready; otherwise it takes the key through readKey.
std::uint16_t pollKey();
std::uint16_t readShiftState();

void mouseReset();
void mouseShow();
void mouseHide();
void mousePoll();
void waitForClick();
void mouseReadMotion();
void mouseSetSensitivity(std::int16_t horizontal, std::int16_t vertical, std::int16_t threshold);
void mouseSetRange(std::int16_t minX, std::int16_t minY, std::int16_t maxX, std::int16_t maxY);
void mouseSetCursor(const std::uint16_t* mask, std::int16_t hotX, std::int16_t hotY);

// Returns only after the BIOS wait, then puts port 61h back as it found it.
void playTone(std::uint16_t divisor, std::int32_t microseconds);
void setTimerRate(std::uint16_t value);
