// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/common/hand_motion.h"
#include "host/common/run_game.h"
#include "host/common/tone_gate.h"
#include "host/web/page.h"
#include "host/web/page_pads.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host::web {

namespace {
constexpr const char* kCanvas = "#screen";
// A frozen game looks at the page this often.
constexpr int kFrozenWaitMs = 100;
}  // namespace

WebHost::WebHost() : input_(kCanvas) {}

WebHost::~WebHost() {
  if (!picker_.empty()) pageShowPicker("");
}

// Port: a hidden tab, or a page that lost the focus during play, stands the
// game still, as the window does without the focus.
void WebHost::setState(pc::Machine& pc, PageState state) {
  // The player's hand and keys count only once the player has started.
  input_.setListening(state == PageState::playing);
  const bool running = state != PageState::frozen;
  if (running == running_) return;
  running_ = running;
  const auto now = Clock::now();
  if (running) {
    mickeys_.clearFractions();
    touch_.forget();
    pacer_.thaw(now);
    return;
  }
  pacer_.freeze(now);
  buttons_.releaseHeld(pc.mouse);
}

void WebHost::deliverButtons(pc::Machine& pc) {
  buttons_.deliver(pc.now(), [&pc](int bit, bool down) { pc.mouse.setButton(bit, down); });
}

void WebHost::pump(pc::Machine& pc) {
  const PageState state = pageState();
  // Ended as a closed window ends the game, once: the game's own way out
  // goes on from there.
  if (state == PageState::quit && !quitAsked_) {
    quitAsked_ = true;
    pc::requestQuit();
  }
  setState(pc, state);
  lookAtPads(pc, state);
  double w = 0, h = 0;
  input_.canvasSize(w, h);
  mickeys_.setScale(w / pc::kScreenWidth, h / pc::kScreenHeight, 1.0);
  touch_.setPictureWidth(w);
  touch_.setSpeed(input_.touchSpeed());
  PageInput::Taken in = input_.take();
  if (in.dx != 0 || in.dy != 0) {
    const Mickeys m = mickeys_.add(in.dx, in.dy);
    moveHand(pc.mouse, m.dx, m.dy);
  }
  if (in.dragX != 0 || in.dragY != 0) touch_.drag(pc.mouse, in.dragX, in.dragY);
  if (in.point) TouchFeed::point(pc.mouse, in.point->first, in.point->second);
  for (const auto& [bit, down] : in.buttons) buttons_.press(bit, down);
  for (int i = 0; i < in.taps; ++i) TouchFeed::tap(pc, buttons_);
  deliverButtons(pc);
  for (const pc::Keystroke& k : in.keys) pc.keyboard.push(k);
  pc.keyboard.shiftFlags = in.shiftFlags;
}

void WebHost::lookAtPads(pc::Machine& pc, PageState state) {
  pad_ = readPagePads();
  const bool playing = state == PageState::playing;
  const PadTurn turn = padButtons_.step(pad_, {pc.now(), pc.waitingForKeys(), !playing});
  for (const auto& [bit, down] : turn.buttons) buttons_.press(bit, down);
  if (playing) {
    for (const pc::Keystroke& k : turn.keys) pc.keyboard.push(k);
  }
  // Port: Start on a page that waits starts or goes on, as its button does;
  // in play it pauses, and a pad pulled out pauses, as in the window.
  if (turn.togglePause && state != PageState::quit) {
    if (playing) pagePadPause();
    else pagePadStart();
  } else if (turn.pulledOut && playing) {
    pagePadPause();
  }
  const std::string picker = padButtons_.picking() ? padButtons_.picker().label() : "";
  if (picker != picker_) pageShowPicker(picker_ = picker);
}

void WebHost::waitUntil(pc::Machine& pc, pc::Micros t) {
  if (!anchored_) {
    anchored_ = true;
    // The moment the program first waits for is due at once: the PC was
    // switched on just as long before, and the first picture waits no
    // longer than the page's own loading.
    pacer_.anchor(Clock::now(), t);
    if (!running_) pacer_.freeze(Clock::now());
  }
  while (true) {
    pump(pc);
    if (!running_) {
      emscripten_sleep(kFrozenWaitMs);
      continue;
    }
    const auto now = Clock::now();
    if (pacer_.reached(now, t)) return;
    // The browser's timers count whole milliseconds: round up, so that one
    // sleep a frame reaches the moment instead of spinning up to it.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(pacer_.due(t) - now).count();
    emscripten_sleep(static_cast<unsigned>(std::max<long long>(wait, 1)));
  }
}

// Port: the DOS game's intro waited for a click of its own; the page's
// click that starts it (sound, pointer) or plays again is that click too,
// pressed and let go through the driver when the game first looks at the
// input after it, so that the intro sees it and a recording holds it.
void WebHost::beforeInput(pc::Machine& pc) {
  if (!input_.listening() || !pageTakeClick()) return;
  buttons_.press(0, true);
  buttons_.press(0, false);
  deliverButtons(pc);
}

void WebHost::retrace(pc::Machine& pc, pc::Frame frame) {
  if (running_ && input_.listening()) {
    padMotion_.setSpeed(pagePadSpeed());
    const Mickeys m = padMotion_.step(pad_);
    moveHand(pc.mouse, m.dx, m.dy);
  }
  if (pc.vga.mode() != 0x13) return;
  const std::vector<Rect>& changed = picture_->take(pc.vga, &pc.mouse);
  pagePresent(*picture_, changed, frame, pc.mouse.visible(), pc.mouse.x() / 2, pc.mouse.y());
}

void WebHost::toneStart(pc::Machine& pc, std::uint16_t divisor) { pageSpeaker(pc.now(), divisor); }

void WebHost::tone(pc::Machine& pc, const pc::Tone&) { gateAfterTone(pc, pageSpeaker); }

int playPage() {
  const PageRun chosen = pageRun();
  Options options;
  options.mode = chosen.mode;
  options.playbackFile = chosen.playbackFile;
  options.recordFile = chosen.recordFile;
  int status = 1;
  {
    WebHost host;
    status = runGame(host, "KARVOSEL.DAT", options);
    pc::powerOff();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  pageEnded(status);
  return status;
}

}  // namespace host::web
