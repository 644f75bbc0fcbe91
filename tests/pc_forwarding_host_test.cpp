// SPDX-License-Identifier: GPL-2.0-or-later
// A host between the PC and a front end passes each call on as it came:
// to the same call of the inner host, with the same arguments, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "support/host_calls.h"

namespace {

using testpc::HostCall;

// Puts a forwarding host in front of one that writes each call down as a line of text, then makes
// each call once on the forwarding one. Exactly one line must arrive, with the same call and the
// same numbers, so a call dropped, doubled or passed to another fails. The three numbers of this
// tone differ, so swapping its start, divisor and duration would show as well.
constexpr pc::Tone kShot{700, 2711, 90000};

// Notes every call that reaches it, with its arguments.
class NotingHost final : public pc::Host {
 public:
  void waitUntil(pc::Machine&, pc::Micros t) override { note("waitUntil " + std::to_string(t)); }
  // The call has no argument besides the machine, so the line carries the machine's time, which is
  // 0 for one just built.
  void beforeInput(pc::Machine& pc) override { note("beforeInput " + std::to_string(pc.now())); }
  void retrace(pc::Machine&, pc::Frame frame) override { note("retrace " + std::to_string(frame)); }
  void tone(pc::Machine&, const pc::Tone& t) override {
    note("tone " + std::to_string(t.start) + " " + std::to_string(t.divisor) + " " + std::to_string(t.duration));
  }
  void toneStart(pc::Machine&, std::uint16_t divisor) override { note("toneStart " + std::to_string(divisor)); }
  // std::to_string takes the byte as an int, so mode 0x13 is noted as "19" and not as a character.
  void videoMode(pc::Machine&, std::uint8_t mode) override { note("videoMode " + std::to_string(mode)); }

  std::vector<std::string> calls;

 private:
  void note(std::string call) { calls.push_back(std::move(call)); }
};

TEST(ForwardingHost, PassesEachCallOnToTheSameCallWithItsArguments) {
  struct Case {
    HostCall call;
    std::function<void(pc::Host&, pc::Machine&)> make;
    const char* arrives;
  };
  const Case cases[] = {
      {HostCall::waitUntil, [](pc::Host& h, pc::Machine& m) { h.waitUntil(m, 123456); }, "waitUntil 123456"},
      {HostCall::beforeInput, [](pc::Host& h, pc::Machine& m) { h.beforeInput(m); }, "beforeInput 0"},
      {HostCall::retrace, [](pc::Host& h, pc::Machine& m) { h.retrace(m, 4242); }, "retrace 4242"},
      {HostCall::tone, [](pc::Host& h, pc::Machine& m) { h.tone(m, kShot); }, "tone 700 2711 90000"},
      {HostCall::toneStart, [](pc::Host& h, pc::Machine& m) { h.toneStart(m, 1193); }, "toneStart 1193"},
      {HostCall::videoMode, [](pc::Host& h, pc::Machine& m) { h.videoMode(m, 0x13); }, "videoMode 19"},
  };
  ASSERT_EQ(std::size(cases), testpc::kHostCalls.size()) << "a case for every call of the host";
  for (const Case& c : cases) {
    SCOPED_TRACE(testpc::nameOf(c.call));
    // A new host for each case, so its list holds the calls of this case alone. Building the
    // machine must add none, or the comparison with a single line fails.
    NotingHost front;
    pc::ForwardingHost between(front);
    pc::Machine machine(between);
    c.make(between, machine);
    EXPECT_EQ(front.calls, std::vector<std::string>{c.arrives});
  }
}

}  // namespace
