// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/page_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "host/web/dom_keys.h"

namespace host::web {

namespace {

// DOM buttons: 0 left, 1 middle, 2 right; the driver's bits: 0 left,
// 1 right, 2 middle.
constexpr int kDriverBit[] = {0, 2, 1};

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* self) {
  static_cast<PageInput*>(self)->motion(e->movementX, e->movementY);
  return EM_TRUE;
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* e, void* data) {
  auto* self = static_cast<PageInput*>(data);
  const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  if (down && self->listening()) {
    // Play wants the hand, not the page's pointer: lock it at the click
    // that the browser asks for.
    EmscriptenPointerlockChangeEvent lock{};
    if (emscripten_get_pointerlock_status(&lock) == EMSCRIPTEN_RESULT_SUCCESS && !lock.isActive) {
      emscripten_request_pointerlock(self->canvas(), EM_TRUE);
    }
  }
  self->button(e->button, down);
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  auto* self = static_cast<PageInput*>(data);
  const std::uint8_t flags = shiftFlagsFor(e->shiftKey, e->ctrlKey, e->altKey);
  if (type != EMSCRIPTEN_EVENT_KEYDOWN) {
    self->modifiers(flags);
    return EM_FALSE;
  }
  const auto k = keystrokeForDomKey(e->key, e->ctrlKey || e->altKey || e->metaKey);
  if (!k || !self->listening()) {
    self->modifiers(flags);
    return EM_FALSE;
  }
  self->key(*k, flags);
  // Taken by the game: Space and the arrows must not scroll the page, Tab
  // must not move the focus.
  return EM_TRUE;
}

// The page's touch controls reach the input of the run on the page.
PageInput* touched = nullptr;

}  // namespace

// What web/touch.js hands in: a finger's drag in CSS pixels, a finger on
// the picture at a game pixel, a tap, the fire (0) and shield (1) buttons
// held or let go, and the player's touch speed.
extern "C" {
EMSCRIPTEN_KEEPALIVE void karvosel_touch_drag(double dx, double dy) {
  if (touched) touched->touchDrag(dx, dy);
}
EMSCRIPTEN_KEEPALIVE void karvosel_touch_point(int x, int y) {
  if (touched) touched->touchPoint(x, y);
}
EMSCRIPTEN_KEEPALIVE void karvosel_touch_tap() {
  if (touched) touched->touchTap();
}
EMSCRIPTEN_KEEPALIVE void karvosel_touch_button(int which, int down) {
  if (touched) touched->button(which == 0 ? 0 : 2, down != 0, host::web::PageInput::Source::touch);
}
EMSCRIPTEN_KEEPALIVE void karvosel_touch_speed(double speed) {
  if (touched) touched->setTouchSpeed(speed);
}
}

PageInput::PageInput(const char* canvas) : canvas_(canvas) {
  touched = this;
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouseMove);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouseButton);
  // A release may happen anywhere once the press was on the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseButton);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
}

PageInput::~PageInput() {
  if (touched == this) touched = nullptr;
  emscripten_set_mousemove_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_exit_pointerlock();
}

PageInput::Taken PageInput::take() {
  Taken out = std::move(pending_);
  pending_ = {};
  pending_.shiftFlags = out.shiftFlags;
  return out;
}

void PageInput::canvasSize(double& w, double& h) const { emscripten_get_element_css_size(canvas_, &w, &h); }

void PageInput::motion(long dx, long dy) {
  if (!listening_) return;
  pending_.dx += static_cast<int>(dx);
  pending_.dy += static_cast<int>(dy);
}

void PageInput::button(int which, bool down, Source from) {
  if (which < 0 || which > 2) return;
  // A press is taken only while listening; its release always, so that no
  // button stays down.
  if (down && !listening_) return;
  const int bit = kDriverBit[which];
  const unsigned mask = 1u << bit;
  unsigned& mine = held_[from == Source::mouse ? 0 : 1];
  const unsigned other = held_[from == Source::mouse ? 1 : 0];
  mine = down ? (mine | mask) : (mine & ~mask);
  // Port: the mouse and the touch controls may hold the same button; it is
  // let go when neither holds it any more.
  if (!down && (other & mask)) return;
  pending_.buttons.emplace_back(bit, down);
}

void PageInput::touchDrag(double dx, double dy) {
  if (!listening_) return;
  pending_.dragX += dx;
  pending_.dragY += dy;
}

void PageInput::touchPoint(int x, int y) {
  if (!listening_) return;
  pending_.point = std::make_pair(x, y);
}

void PageInput::touchTap() {
  if (!listening_) return;
  pending_.taps += 1;
}

void PageInput::key(pc::Keystroke k, std::uint8_t shiftFlags) {
  pending_.keys.push_back(k);
  pending_.shiftFlags = shiftFlags;
}

}  // namespace host::web
