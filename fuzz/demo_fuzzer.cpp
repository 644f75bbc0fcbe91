// SPDX-License-Identifier: GPL-2.0-or-later
// The demo reader on any bytes: once as they come, and once with the last
// eight bytes made the checksum of those before them, so that the payload's
// reader is reached. What it accepts must write out and read back as the same demo,
// and its answers must unfold within their polls' ranges and fold again to
// the same answers.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "host/common/demo_format.h"
#include "host/common/demo_tape.h"
#include "support.h"

namespace {

constexpr std::uint64_t kUnfoldLimit = 1 << 16;

std::vector<host::DemoAnswer> unfold(const std::vector<host::DemoRun>& runs, std::uint64_t count) {
  std::vector<host::DemoAnswer> answers;
  host::DemoPlayer player(runs);
  while (const auto a = player.next()) {
    if (!host::answerFits(static_cast<std::uint8_t>(a->kind), a->value))
      fuzz::broken("answer " + std::to_string(answers.size()) + " out of its poll's range");
    answers.push_back(*a);
  }
  if (answers.size() != count) fuzz::broken("the runs unfold to another number of answers than the demo says");
  return answers;
}

void checkAccepted(const host::Demo& demo) {
  std::string error;
  const auto again = host::readDemo(host::writeDemo(demo), error);
  if (!again) fuzz::broken("a demo read and written again is refused: " + error);
  if (!(*again == demo)) fuzz::broken("a demo read and written again reads back differently");

  if (demo.end.answerCount > kUnfoldLimit) return;
  const std::vector<host::DemoAnswer> answers = unfold(demo.runs, demo.end.answerCount);
  host::DemoRecorder recorder;
  for (const host::DemoAnswer& a : answers) recorder.add(a);
  if (unfold(recorder.runs(), answers.size()) != answers) fuzz::broken("the answers fold to other answers");
}

void read(std::span<const std::uint8_t> bytes) {
  std::string error;
  const auto demo = host::readDemo(bytes, error);
  if (demo) {
    checkAccepted(*demo);
  } else if (error.empty()) {
    fuzz::broken("a demo refused without a reason");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  read(bytes);
  if (size < 8) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  const std::uint64_t checksum = host::demoChecksum(bytes.first(size - 8));
  for (int i = 0; i < 8; ++i) sealed[size - 8 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  if (std::memcmp(sealed.data() + size - 8, data + size - 8, 8) != 0) read(sealed);
  return 0;
}
