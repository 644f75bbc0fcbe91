// SPDX-License-Identifier: GPL-2.0-or-later
// The front end that plays the game in a web page: what changed of the
// picture into the canvas at every retrace, the virtual clock paced by the browser's at
// 70.086 Hz with the program asleep (yielding to the page) between frames,
// the mouse and keyboard into the PC's devices, and the speaker into Web
// Audio. While the page says the game may not run (a hidden tab, or a page
// that lost the focus during play), the clock stands still.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/common/button_latch.h"
#include "host/common/mickeys.h"
#include "host/common/pacer.h"
#include "host/common/pad_buttons.h"
#include "host/common/pad_motion.h"
#include "host/common/touch_feed.h"
#include "host/web/page.h"
#include "host/web/page_input.h"
#include "host/web/picture.h"
#include "pc/host.h"

namespace host::web {

class WebHost final : public pc::Host {
 public:
  WebHost();
  // A run that ends with the letter picker up takes it away.
  ~WebHost() override;

  void waitUntil(pc::Machine& pc, pc::Micros t) override;
  // The clock never runs ahead of the browser's; the page's starting click
  // goes to the game here.
  void beforeInput(pc::Machine& pc) override;
  // The canvas is always there.
  void videoMode(pc::Machine&, std::uint8_t) override {}
  void retrace(pc::Machine& pc, pc::Frame frame) override;
  void tone(pc::Machine& pc, const pc::Tone& t) override;
  void toneStart(pc::Machine& pc, std::uint16_t divisor) override;

 private:
  using Clock = Pacer::Clock;
  void pump(pc::Machine& pc);
  void deliverButtons(pc::Machine& pc);
  void setState(pc::Machine& pc, PageState state);
  // The gamepads: their buttons and keys to the PC, their Start and their
  // going to the page.
  void lookAtPads(pc::Machine& pc, PageState state);

  PageInput input_;
  Pacer pacer_;
  MickeyCounter mickeys_;
  TouchFeed touch_;
  ButtonLatch buttons_;
  PadState pad_;
  PadMotion padMotion_;
  PadButtons padButtons_;
  std::string picker_;  // the label the page shows
  std::unique_ptr<Picture> picture_ = std::make_unique<Picture>();
  bool running_ = false;
  bool anchored_ = false;
  bool quitAsked_ = false;
};

// The player's program behind the page: the game as the page chose it (its
// mode, a demo played back or recorded), played with the page's input.
// Tells the page the exit status at the end.
int playPage();

}  // namespace host::web
