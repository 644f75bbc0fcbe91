// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/machine.h"

#include <memory>
#include <utility>

#include "pc/dos.h"

namespace pc {

// Runs the virtual PC's clock and answers the program's port accesses, interrupts and console
// input from the device objects. Time moves only in advanceTo, which hands each retrace to the
// host; idle and INT 15h go through it. Input calls use answer or answerWhenReady, which take a
// replayed value if the tap has one, and otherwise let the host catch up, read the device and
// record the result. powerOn must run before machine(), which dereferences the current instance.
Machine::Machine(Host& host) : host_(host) {}

void Machine::start() {
  if (started_) return;
  // Set before the host is called, so a call back into start or advanceTo does not deliver retrace
  // 0 twice.
  started_ = true;
  host_.retrace(*this, 0);
}

void Machine::advanceTo(Micros t) {
  start();
  while (true) {
    const Frame next = frameAt(now_) + 1;
    const Micros at = retraceStart(next);
    // An edge exactly at t is still handled by the loop; the step after it then has nothing left
    // to do.
    if (at > t) break;
    host_.waitUntil(*this, at);
    now_ = at;
    // Rolled over before the host's retrace call, so waitingForKeys and readingMotion already
    // describe the frame that has just ended.
    askedLastFrame_ = std::exchange(askedThisFrame_, 0);
    host_.retrace(*this, next);
  }
  if (t > now_) {
    host_.waitUntil(*this, t);
    now_ = t;
  }
}

void Machine::idle() { advanceTo(nextRetraceEdge(now_)); }

void Machine::asked(InputPoll poll) {
  const bool ofMouse = poll == InputPoll::mouseState || poll == InputPoll::mouseMotion;
  askedThisFrame_ |= ofMouse ? kAskedMouse : kAskedKeys;
  if (poll == InputPoll::mouseMotion) askedThisFrame_ |= kAskedMotion;
}

template <class Live>
std::uint64_t Machine::answer(InputPoll poll, Live live) {
  asked(poll);
  if (tap_) {
    // A replayed answer returns before the host or the device is touched, and is not recorded
    // again.
    if (const auto replayed = tap_->replay(poll)) return *replayed;
  }
  host_.beforeInput(*this);
  const std::uint64_t v = live();
  if (tap_) tap_->record(poll, v);
  return v;
}

// Waits, edge by edge, until `ready`, then takes the value; the tap keeps
// one answer for the whole call, with the edges waited.
template <class Ready, class Take>
std::uint64_t Machine::answerWhenReady(InputPoll poll, Ready ready, Take take) {
  if (tap_) {
    if (const auto replayed = tap_->replay(poll)) {
      // Must be tested before the shift below, which would read this marker as a huge count of
      // edges. The loop has no exit of its own.
      if (*replayed == kNeverAnswered) {
        while (true) {
          asked(poll);
          idle();
        }
      }
      // An answer of 31E61h means three edges waited, then the value 1E61h.
      for (std::uint64_t edges = *replayed >> kWaitedShift; edges > 0; --edges) {
        asked(poll);
        idle();
      }
      return *replayed & 0xFFFF;
    }
  }
  std::uint64_t edges = 0;
  for (;; ++edges) {
    asked(poll);
    // Repeated on every pass, since input may arrive during the wait; ready is tested only after
    // the host has caught up.
    host_.beforeInput(*this);
    if (ready()) break;
    idle();
  }
  const std::uint16_t v = take();
  if (tap_) tap_->record(poll, waitedAnswer(edges, v));
  return v;
}

std::uint8_t Machine::in(std::uint16_t port) {
  switch (port) {
    case 0x3DA:
      // Bit 3: vertical retrace; bit 0: display disabled (also set then).
      return inRetrace(now_) ? 0x09 : 0x00;
    case 0x61: return speaker.readGate();
    case 0x3C6:
    case 0x3C7:
    case 0x3C8:
    case 0x3C9: return vga.read(port);
    default: return 0xFF;
  }
}

void Machine::toneEnded(const std::optional<Tone>& t) {
  if (t) host_.tone(*this, *t);
}

void Machine::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x43: speaker.writeCommand(value); break;
    case 0x42: {
      const bool wasSounding = speaker.sounding();
      const std::uint16_t before = speaker.divisor();
      // The finished tone is reported before the new one starts. A low byte alone leaves the
      // divisor unchanged, so it triggers neither call.
      toneEnded(speaker.writeData(value, now_));
      if (wasSounding && speaker.divisor() != before) host_.toneStart(*this, speaker.divisor());
      break;
    }
    case 0x61: {
      const bool wasSounding = speaker.sounding();
      toneEnded(speaker.writeGate(value, now_));
      if (!wasSounding && speaker.sounding()) host_.toneStart(*this, speaker.divisor());
      break;
    }
    case 0x3C6:
    case 0x3C7:
    case 0x3C8:
    case 0x3C9: vga.write(port, value); break;
    default: break;
  }
}

void Machine::interrupt(std::uint8_t number, Regs& r) {
  switch (number) {
    case 0x10: int10(r); break;
    case 0x15: int15(r); break;
    case 0x16: int16(r); break;
    case 0x33: int33(r); break;
    default: break;
  }
}

void Machine::int10(Regs& r) {
  switch (r.ah()) {
    case 0x00:
      vga.setMode(r.al());
      host_.videoMode(*this, vga.mode());
      break;
    case 0x05: vga.setPage(r.al()); break;
    case 0x0F:
      r.setAl(vga.mode());
      r.setAh(vga.mode() == 0x13 ? 40 : 80);
      r.bx = static_cast<std::uint16_t>((r.bx & 0x00FF) | vga.page() << 8);
      break;
    default: break;
  }
}

void Machine::int15(Regs& r) {
  if (r.ah() != 0x86) return;
  // CX:DX is a 32-bit count of microseconds: CX = 1 and DX = 86A0h wait 65536 + 34464 = 100000.
  const Micros wait = static_cast<Micros>(r.cx) << 16 | r.dx;
  advanceTo(now_ + wait);
}

void Machine::int16(Regs& r) {
  switch (r.ah()) {
    case 0x00:
    case 0x10:
      r.ax = static_cast<std::uint16_t>(answerWhenReady(
          InputPoll::keyRead, [&] { return keyboard.size() > 0; }, [&] { return keyboard.pop()->word(); }));
      break;
    case 0x01:
    case 0x11: {
      const std::uint64_t a = answer(InputPoll::keyTest, [&]() -> std::uint64_t {
        const auto k = keyboard.peek();
        // Bit 16 marks a key as present, so even a keystroke word of 0 differs from an empty
        // buffer. The cast to 16 bits below drops it.
        return k ? 0x10000u | k->word() : 0u;
      });
      r.zf = a == 0;
      if (a) r.ax = static_cast<std::uint16_t>(a);
      break;
    }
    case 0x02:
      r.setAl(static_cast<std::uint8_t>(answer(InputPoll::shiftFlags, [&] { return keyboard.shiftFlags; })));
      break;
    default: break;
  }
}

void Machine::int33(Regs& r) {
  switch (r.ax) {
    case 0x00:
      mouse.reset();
      r.ax = 0xFFFF;
      r.bx = 3;
      break;
    case 0x01: mouse.show(); break;
    case 0x02: mouse.hide(); break;
    case 0x03: {
      // x and y pass through 16 bits before widening; otherwise a negative coordinate would
      // sign-extend over the fields above it. An x of -1 is packed as FFFFh.
      const std::uint64_t a = answer(InputPoll::mouseState, [&] {
        return static_cast<std::uint64_t>(mouse.buttons()) << 32 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(mouse.x())) << 16 |
               static_cast<std::uint16_t>(mouse.y());
      });
      r.bx = static_cast<std::uint16_t>(a >> 32);
      r.cx = static_cast<std::uint16_t>(a >> 16);
      r.dx = static_cast<std::uint16_t>(a);
      break;
    }
    case 0x04: mouse.setPosition(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)); break;
    case 0x07: mouse.setRangeX(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)); break;
    case 0x08: mouse.setRangeY(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)); break;
    case 0x09: break;  // the cursor's shape: each front end draws its own arrow
    case 0x0B: {
      const std::uint64_t a = answer(InputPoll::mouseMotion, [&] {
        std::int16_t dx = 0, dy = 0;
        // Reading clears the counters, so one call must fetch both axes.
        mouse.readMotion(dx, dy);
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(dx)) << 16 | static_cast<std::uint16_t>(dy);
      });
      r.cx = static_cast<std::uint16_t>(a >> 16);
      r.dx = static_cast<std::uint16_t>(a);
      break;
    }
    case 0x1A: mouse.setSensitivity(r.bx, r.cx, r.dx); break;
    case 0x1B:
      r.bx = static_cast<std::uint16_t>(mouse.speedX());
      r.cx = static_cast<std::uint16_t>(mouse.speedY());
      r.dx = static_cast<std::uint16_t>(mouse.threshold());
      break;
    default: break;
  }
}

bool Machine::kbhit() {
  return answer(InputPoll::kbhit, [&] { return pendingScan_ >= 0 || keyboard.size() > 0; }) != 0;
}

int Machine::getch() {
  return static_cast<int>(answerWhenReady(
      InputPoll::getch, [&] { return pendingScan_ >= 0 || keyboard.size() > 0; },
      [&]() -> std::uint16_t {
        // The owed scan code goes out before the buffer is looked at, which keeps the two halves
        // of an extended key together. Scan 48h with character 0 returns 0 now and 48h on the next
        // call.
        if (pendingScan_ >= 0) {
          const int scan = pendingScan_;
          pendingScan_ = -1;
          return static_cast<std::uint16_t>(scan);
        }
        const Keystroke k = *keyboard.pop();
        if (k.ch == 0 || k.ch == 0xE0) {
          pendingScan_ = k.scan;
          return 0;
        }
        return k.ch;
      }));
}

namespace {
std::unique_ptr<Machine> current;
}

Machine& machine() { return *current; }

Machine& powerOn(Host& host) {
  // The new machine is fully built before the assignment destroys the old one.
  current = std::make_unique<Machine>(host);
  return *current;
}

void powerOff() { current.reset(); }
bool poweredOn() { return current != nullptr; }

}  // namespace pc
