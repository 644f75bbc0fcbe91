// SPDX-License-Identifier: GPL-2.0-or-later
// A host that passes every call of the PC on to another host. A host that
// stands between the PC and a front end (a demo session, a watcher, a log)
// derives from it and overrides only the calls it changes, so that none is
// forgotten.
#pragma once
#include <cstdint>
#include <type_traits>

#include "pc/host.h"

namespace pc {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  void waitUntil(Machine& pc, Micros t) override { inner_.waitUntil(pc, t); }
  void beforeInput(Machine& pc) override { inner_.beforeInput(pc); }
  void retrace(Machine& pc, Frame frame) override { inner_.retrace(pc, frame); }
  void tone(Machine& pc, const Tone& t) override { inner_.tone(pc, t); }
  void toneStart(Machine& pc, std::uint16_t divisor) override { inner_.toneStart(pc, divisor); }
  void videoMode(Machine& pc, std::uint8_t mode) override { inner_.videoMode(pc, mode); }

 private:
  Host& inner_;
};

// A call added to Host stops the build here until it is passed on too.
static_assert(!std::is_abstract_v<ForwardingHost>, "ForwardingHost passes on every call of Host");

}  // namespace pc
