// SPDX-License-Identifier: GPL-2.0-or-later
// A recorded game as it lies on disk: every answer that the game's input
// polls received, and what tells whether a replay is the same game (program,
// mode, data file) and stays so (hashes of the game's state on the way).
//
// Layout. "varint" is an unsigned LEB128 number in its shortest form; other
// numbers are little-endian of the size given.
//   "KARVDEMO"                8 bytes
//   format                    varint, kDemoFormat
//   payload size              varint
//   payload:
//     program                 varint length, then the text, kProgramVersion
//     mode                    1 byte: the first character of the game's argument, 0 for none
//     data size               varint
//     data checksum           8 bytes: hash64 of the whole data file when the run began
//     score tail              varint length (at most the score table's 80 bytes), then
//                             the file's last bytes
//     checkpoint interval     varint, frames
//     answers                 varint number of runs, then each run:
//                               tag 1 to 7 (a pc::InputPoll): one answer, varint (a key
//                                 read's or getch's with the retrace edges it waited)
//                               tag 10h + P - 1 (P 1 to 8): varint N; N more answers,
//                                 each the same as the one P answers before it
//     checkpoints             varint count, then each: varint frames since the previous
//                             (since 0 for the first), 8-byte state hash
//     end                     1 byte how, varint host call, varint frame, 8-byte state
//                             hash, varint exit status, varint number of answers
//   checksum                  8 bytes: hash64 of everything before it
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/version.h"
#include "pc/input_tap.h"
#include "res/rledat_layout.h"

namespace host {

inline constexpr char kDemoMagic[8] = {'K', 'A', 'R', 'V', 'D', 'E', 'M', 'O'};
inline constexpr std::uint64_t kDemoFormat = 2;
inline constexpr int kMaxPeriod = 8;

struct DemoAnswer {
  pc::InputPoll kind = pc::InputPoll::keyTest;
  std::uint64_t value = 0;
  bool operator==(const DemoAnswer&) const = default;
};

// One run of the answer stream: a single answer (period 0), or `count`
// answers each repeating the one `period` places before it.
struct DemoRun {
  int period = 0;
  DemoAnswer answer;
  std::uint64_t count = 1;
  bool operator==(const DemoRun&) const = default;
};

struct DemoCheckpoint {
  std::uint64_t frame = 0;
  std::uint64_t hash = 0;
  bool operator==(const DemoCheckpoint&) const = default;
};

// How the recorded run ended: in the game (its own end, or an error), or in
// a call of the PC to the front end (frame limit, window closed, the
// script's quit). `hostCall` numbers that call, counting from 1 every call
// the PC made to the front end; the state hash is taken as the call began.
struct DemoEnd {
  enum class How : std::uint8_t { game = 1, host = 2 };
  How how = How::game;
  std::uint64_t hostCall = 0;
  std::uint64_t frame = 0;
  std::uint64_t hash = 0;
  int status = 0;
  std::uint64_t answerCount = 0;
  bool operator==(const DemoEnd&) const = default;
};

struct Demo {
  std::string program = kProgramVersion;
  char mode = 0;
  std::uint64_t dataSize = 0;
  std::uint64_t dataChecksum = 0;
  std::vector<std::uint8_t> scoreTail;
  std::uint64_t checkpointInterval = 256;
  std::vector<DemoRun> runs;
  std::vector<DemoCheckpoint> checkpoints;
  DemoEnd end;
  bool operator==(const Demo&) const = default;
};

std::vector<std::uint8_t> writeDemo(const Demo& demo);

// Reads and checks the structure; on failure returns nullopt and fills
// `error` with what is wrong, e.g. "it is truncated".
std::optional<Demo> readDemo(std::span<const std::uint8_t> bytes, std::string& error);

// The checksum field for these bytes, for callers that build a demo file
// by hand (the fuzz target, tests).
std::uint64_t demoChecksum(std::span<const std::uint8_t> bytesBeforeChecksum);

// The largest value each poll kind can give (of a call that waits, the
// value without the edges it waited); 0 for a tag that is no kind.
std::uint64_t maxAnswer(std::uint8_t kind);
// Whether a poll of this kind can give this answer.
bool answerFits(std::uint8_t kind, std::uint64_t value);

}  // namespace host
