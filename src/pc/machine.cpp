// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/machine.h"

#include <memory>

namespace pc {

namespace {
// What a poll asked, for telling a busy wait from a loop that does work.
enum PollKind : std::uint32_t {
  kPollStatus = 1,    // port 3DAh
  kPollKeyboard = 2,  // INT 16h function 01h
  kPollMouse = 3,     // INT 33h function 03h
  kPollMotion = 4,    // INT 33h function 0Bh
  kPollKbhit = 5,
};
}  // namespace

Machine::Machine(Host& host) : host_(host) {}

void Machine::start() {
  if (started_) return;
  started_ = true;
  host_.retrace(*this, 0);
}

void Machine::advanceTo(Micros t) {
  start();
  while (true) {
    const Frame next = frameAt(now_) + 1;
    const Micros at = retraceStart(next);
    if (at > t) break;
    host_.waitUntil(*this, at);
    now_ = at;
    host_.retrace(*this, next);
  }
  if (t > now_) {
    host_.waitUntil(*this, t);
    now_ = t;
  }
}

void Machine::idle() { advanceTo(nextRetraceEdge(now_)); }

template <class Live>
std::uint64_t Machine::answer(InputPoll poll, Live live) {
  if (tap_) {
    if (const auto replayed = tap_->replay(poll)) return *replayed;
  }
  const std::uint64_t v = live();
  if (tap_) tap_->record(poll, v);
  return v;
}

// The keyboard test of INT 16h function 01h, as the program sees it.
bool Machine::keyWaiting() {
  const std::uint64_t a = answer(InputPoll::keyTest, [&]() -> std::uint64_t {
    const auto k = keyboard.peek();
    return k ? 0x10000u | k->word() : 0u;
  });
  notePoll(kPollKeyboard, a);
  return a != 0;
}

void Machine::notePoll(std::uint32_t what, std::uint64_t answer) {
  if (what == lastPollKind_ && answer == lastPoll_) {
    idle();
  } else {
    lastPollKind_ = what;
    lastPoll_ = answer;
  }
}

std::uint8_t Machine::in(std::uint16_t port) {
  switch (port) {
    case 0x3DA: {
      // Bit 3: vertical retrace; bit 0: display disabled (also set then).
      const std::uint8_t v = inRetrace(now_) ? 0x09 : 0x00;
      notePoll(kPollStatus, v);
      return v;
    }
    case 0x61:
      noteAccess();
      return speaker.readGate();
    case 0x3C6:
    case 0x3C7:
    case 0x3C8:
    case 0x3C9:
      noteAccess();
      return vga.read(port);
    default:
      noteAccess();
      return 0xFF;
  }
}

void Machine::toneEnded(const std::optional<Tone>& t) {
  if (t) host_.tone(*this, *t);
}

void Machine::out(std::uint16_t port, std::uint8_t value) {
  noteAccess();
  switch (port) {
    case 0x43: speaker.writeCommand(value); break;
    case 0x42: {
      const bool wasSounding = speaker.sounding();
      const std::uint16_t before = speaker.divisor();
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
    case 0x10: noteAccess(); int10(r); break;
    case 0x15: noteAccess(); int15(r); break;
    case 0x16: int16(r); break;
    case 0x33: int33(r); break;
    default: noteAccess(); break;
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
  const Micros wait = static_cast<Micros>(r.cx) << 16 | r.dx;
  advanceTo(now_ + wait);
}

void Machine::int16(Regs& r) {
  switch (r.ah()) {
    case 0x00:
    case 0x10: {
      // A test that finds nothing new twice lets the clock run on.
      while (!keyWaiting()) {
      }
      noteAccess();
      r.ax = static_cast<std::uint16_t>(answer(InputPoll::keyRead, [&] { return keyboard.pop()->word(); }));
      break;
    }
    case 0x01:
    case 0x11: {
      const std::uint64_t a = answer(InputPoll::keyTest, [&]() -> std::uint64_t {
        const auto k = keyboard.peek();
        return k ? 0x10000u | k->word() : 0u;
      });
      r.zf = a == 0;
      if (a) r.ax = static_cast<std::uint16_t>(a);
      notePoll(kPollKeyboard, a);
      break;
    }
    case 0x02:
      noteAccess();
      r.setAl(static_cast<std::uint8_t>(answer(InputPoll::shiftFlags, [&] { return keyboard.shiftFlags; })));
      break;
    default: noteAccess(); break;
  }
}

void Machine::int33(Regs& r) {
  switch (r.ax) {
    case 0x00:
      noteAccess();
      mouse.reset();
      r.ax = 0xFFFF;
      r.bx = 3;
      break;
    case 0x01: noteAccess(); mouse.show(); break;
    case 0x02: noteAccess(); mouse.hide(); break;
    case 0x03: {
      const std::uint64_t a = answer(InputPoll::mouseState, [&] {
        return static_cast<std::uint64_t>(mouse.buttons()) << 32 |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(mouse.x())) << 16 |
               static_cast<std::uint16_t>(mouse.y());
      });
      r.bx = static_cast<std::uint16_t>(a >> 32);
      r.cx = static_cast<std::uint16_t>(a >> 16);
      r.dx = static_cast<std::uint16_t>(a);
      notePoll(kPollMouse, a);
      break;
    }
    case 0x04: noteAccess(); mouse.setPosition(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)); break;
    case 0x07: noteAccess(); mouse.setRangeX(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)); break;
    case 0x08: noteAccess(); mouse.setRangeY(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)); break;
    case 0x09:
      noteAccess();
      mouse.setCursorShape(static_cast<std::int16_t>(r.bx), static_cast<std::int16_t>(r.cx),
                           static_cast<const std::uint16_t*>(r.ptr));
      break;
    case 0x0B: {
      const std::uint64_t a = answer(InputPoll::mouseMotion, [&] {
        std::int16_t dx = 0, dy = 0;
        mouse.readMotion(dx, dy);
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(dx)) << 16 | static_cast<std::uint16_t>(dy);
      });
      r.cx = static_cast<std::uint16_t>(a >> 16);
      r.dx = static_cast<std::uint16_t>(a);
      notePoll(kPollMotion, a);
      break;
    }
    case 0x1A: noteAccess(); mouse.setSensitivity(r.bx, r.cx, r.dx); break;
    case 0x1B:
      noteAccess();
      r.bx = static_cast<std::uint16_t>(mouse.speedX());
      r.cx = static_cast<std::uint16_t>(mouse.speedY());
      r.dx = static_cast<std::uint16_t>(mouse.threshold());
      break;
    default: noteAccess(); break;
  }
}

bool Machine::kbhit() {
  const bool hit = answer(InputPoll::kbhit, [&] { return pendingScan_ >= 0 || keyboard.peek().has_value(); }) != 0;
  notePoll(kPollKbhit, hit ? 1 : 0);
  return hit;
}

int Machine::getch() {
  while (!kbhit()) {
  }
  noteAccess();
  return static_cast<int>(answer(InputPoll::getch, [&]() -> std::uint64_t {
    if (pendingScan_ >= 0) {
      const int scan = pendingScan_;
      pendingScan_ = -1;
      return static_cast<std::uint64_t>(scan);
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
  current = std::make_unique<Machine>(host);
  return *current;
}

void powerOff() { current.reset(); }
bool poweredOn() { return current != nullptr; }

}  // namespace pc
