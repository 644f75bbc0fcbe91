// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's calls to its host, by kind, and a host that counts them on their
// way to another: for tests that follow what reaches a front end.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/forwarding_host.h"

namespace testpc {

// Counts the calls that a PC makes to its host, by kind, while passing them on. Each override in
// CountingHost raises its kind's counter before it hands the same arguments to ForwardingHost, so
// a call is counted even if the host behind it throws. The enumerators double as array indexes,
// from waitUntil at 0 to videoMode at 5, and count reads the totals back.
enum class HostCall : std::uint8_t { waitUntil, beforeInput, retrace, tone, toneStart, videoMode };
// The length of this list sizes counts_, so a new kind must be added here too, or its index would
// fall past the end.
inline constexpr std::array kHostCalls = {HostCall::waitUntil, HostCall::beforeInput, HostCall::retrace,
                                          HostCall::tone,      HostCall::toneStart,   HostCall::videoMode};

inline const char* nameOf(HostCall call) {
  switch (call) {
    case HostCall::waitUntil: return "waitUntil";
    case HostCall::beforeInput: return "beforeInput";
    case HostCall::retrace: return "retrace";
    case HostCall::tone: return "tone";
    case HostCall::toneStart: return "toneStart";
    case HostCall::videoMode: return "videoMode";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

class CountingHost final : public pc::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  void waitUntil(pc::Machine& pc, pc::Micros t) override {
    ++counted(HostCall::waitUntil);
    ForwardingHost::waitUntil(pc, t);
  }
  void beforeInput(pc::Machine& pc) override {
    ++counted(HostCall::beforeInput);
    ForwardingHost::beforeInput(pc);
  }
  void retrace(pc::Machine& pc, pc::Frame frame) override {
    ++counted(HostCall::retrace);
    ForwardingHost::retrace(pc, frame);
  }
  void tone(pc::Machine& pc, const pc::Tone& t) override {
    ++counted(HostCall::tone);
    ForwardingHost::tone(pc, t);
  }
  void toneStart(pc::Machine& pc, std::uint16_t divisor) override {
    ++counted(HostCall::toneStart);
    ForwardingHost::toneStart(pc, divisor);
  }
  void videoMode(pc::Machine& pc, std::uint8_t mode) override {
    ++counted(HostCall::videoMode);
    ForwardingHost::videoMode(pc, mode);
  }

  std::uint64_t count(HostCall call) const { return counts_[static_cast<std::size_t>(call)]; }

 private:
  std::uint64_t& counted(HostCall call) { return counts_[static_cast<std::size_t>(call)]; }
  // The braces start every counter at zero; nothing resets them later, so totals run for the
  // object's lifetime.
  std::array<std::uint64_t, kHostCalls.size()> counts_{};
};

}  // namespace testpc
