// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/window_host.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "host/common/capture.h"
#include "host/common/cursor_arrow.h"
#include "host/common/hand_motion.h"
#include "host/common/run_game.h"
#include "host/common/tone_gate.h"
#include "host/sdl/desktop.h"
#include "host/sdl/keymap.h"
#include "host/sdl/last_screen.h"
#include "host/sdl/screenshot_place.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host::window {

namespace {
constexpr const char* kTitle = "Karvosel";
constexpr int kFrozenWaitMs = 250;
// A click that comes with the focus was meant for the window, not the game.
constexpr auto kFocusClick = std::chrono::milliseconds(150);
constexpr auto kTitleFlash = std::chrono::seconds(3);
constexpr auto kLateToShow = std::chrono::milliseconds(7);
constexpr auto kQuietestRead = std::chrono::milliseconds(500);
// While the game only counts retraces the clock may run this far ahead of
// the host's; and not at all for a while after the hand moved the arrow.
constexpr auto kMostAhead = std::chrono::milliseconds(60);
constexpr auto kArrowSettles = std::chrono::milliseconds(250);

int driverBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

WindowHost::WindowHost(const Options& options)
    : options_(options),
      display_({options.fullscreen, options.scale, options.aspect,
                scalingNamed(options.scaling).value_or(Scaling::even),
                rendererNamed(options.renderer).value_or(Renderer::automatic)}) {
  // Raw relative motion: left to itself SDL scales it by the picture's size
  // and drops the fractions, so slow hands would not move the ship at all.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
}

WindowHost::~WindowHost() {
  if (display_.isOpen()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void WindowHost::videoMode(pc::Machine& pc, std::uint8_t mode) {
  if (mode == 0x13) openWindow(pc);
}

void WindowHost::keepLastScreen(const pc::Machine& pc) {
  // A window the player closed is gone at once, and a program that never
  // opened one (the banner, a data file refused) leaves none behind.
  if (!display_.isOpen() || quitAsked_ || !pc.vga.inTextMode()) return;
  lastScreen_.resize(static_cast<std::size_t>(pc::kTextWidth) * pc::kTextHeight);
  pc.vga.textToRgb(lastScreen_.data());
}

void WindowHost::holdLastScreen() {
  if (lastScreen_.empty()) return;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  window::holdLastScreen(display_.window(), lastScreen_, options_.aspect,
                         scalingNamed(options_.scaling).value_or(Scaling::even));
}

void WindowHost::quitFromDesktop() {
  quitAsked_ = true;
  pc::requestQuit();
}

void WindowHost::openWindow(pc::Machine& pc) {
  if (display_.isOpen()) return;
  if (beforeOpen_) std::exchange(beforeOpen_, nullptr)();
  std::string error;
  if (!display_.open(error)) {
    endRunWithError("karvosel: " + error + " (without a display, --headless runs the game)");
  }
  if (whenOpen_) whenOpen_();
  displayQuiet_ = false;
  waiter_.attach(display_.window());
  // The desktop's own events tell of a pointer moved to a place.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  updateMouseScale();
  padMotion_.setSpeed(options_.padSpeed);
  if (!pads_.start()) std::fprintf(stderr, "karvosel: no gamepads: %s\n", SDL_GetError());
  if (!options_.mute) sound_.open(options_.volume, pc.now());
  // The clock waits for the focus, which the window manager gives soon.
  const auto now = Clock::now();
  pacer_.anchor(now, pc.now());
  pacer_.freeze(now);
}

bool WindowHost::mayRunAhead(pc::Micros t) const {
  // Port: the PC kept step with real time at every moment; here it may run
  // a little ahead where no one can tell. Nothing the game does while it
  // only waits for retraces can be seen or heard until it reads the mouse
  // or the keys, shows a picture that differs, or sounds the speaker, and
  // each of those catches up first. The host's arrow follows the hand at
  // every retrace, though, and sound on its way to the device keeps to its
  // timeline.
  const auto now = Clock::now();
  if (frozen() || (sound_.active() && !sound_.asleep())) return false;
  if (now - lastMotion_ < kArrowSettles) return false;
  return pacer_.due(t) - now < kMostAhead;
}

void WindowHost::beforeInput(pc::Machine& pc) { sleepUntil(pc, pc.now()); }

void WindowHost::waitUntil(pc::Machine& pc, pc::Micros t) {
  if (mayRunAhead(t)) return;
  sleepUntil(pc, t);
}

void WindowHost::sleepUntil(pc::Machine& pc, pc::Micros t) {
  if (!display_.isOpen()) return;
  sound_.fillUntil(pc.now(), t);
  // The display is read unless nothing can be waiting in what was read of
  // it before; SDL's own chores there (keeping the screen saver off) still
  // come round now and then.
  bool read = !displayQuiet_ || Clock::now() - lastRead_ > kQuietestRead;
  bool quiet = true;
  while (true) {
    // Whatever was handled may have spoken to the display.
    if (pumpEvents(pc, read)) quiet = false;
    SDL_Event e;
    if (frozen()) {
      // Nothing of the game moves until the focus or the player is back.
      if (SDL_WaitEventTimeout(&e, kFrozenWaitMs)) handle(pc, e);
      quiet = false;
      read = true;
      continue;
    }
    if (pacer_.reached(Clock::now(), t)) {
      displayQuiet_ = quiet;
      return;
    }
    // Asleep until the deadline or the next event. A wait that ends with
    // nothing from the display leaves nothing new to read there.
    read = waiter_.wait(pacer_.due(t));
  }
}

void WindowHost::retrace(pc::Machine& pc, pc::Frame frame) {
  padMotion(pc);
  const Clock::time_point came = present(pc, frame);
  latestRetrace_ = {came, pacer_.due(pc::retraceStart(frame))};
}

WindowHost::Clock::time_point WindowHost::present(pc::Machine& pc, pc::Frame frame) {
  // A retrace passed ahead of the host's clock comes early (late < 0); one
  // that shows a picture comes when it is due.
  const auto reached = Clock::now();
  if (pc.vga.mode() != 0x13) return reached;
  openWindow(pc);
  // A display that holds every picture back to its own refresh (forced
  // vsync) must not slow the game: a retrace that comes late goes
  // unshown, though never two in a row.
  const bool late = reached - pacer_.due(pc::retraceStart(frame)) > kLateToShow;
  if (late && !skipped_) {
    skipped_ = true;
    return reached;
  }
  skipped_ = false;
  std::optional<CursorSpot> cursor;
  if (pc.mouse.visible()) cursor = CursorSpot{pc.mouse.x() / 2, pc.mouse.y()};
  if (!pictures_.update(pc.vga, cursor)) return reached;
  sleepUntil(pc, pc.now());
  const auto shownAt = Clock::now();
  display_.show(pictures_.rgb(), pictures_.changes());
  // Showing waits for the display, which may bring events along.
  displayQuiet_ = false;
  return shownAt;
}

void WindowHost::toneStart(pc::Machine& pc, std::uint16_t divisor) {
  // A tone starts when it is due; the device may have to wake for it.
  sleepUntil(pc, pc.now());
  sound_.gate(pc.now(), divisor);
}

void WindowHost::tone(pc::Machine& pc, const pc::Tone&) {
  gateAfterTone(pc, [this](pc::Micros at, std::uint16_t divisor) { sound_.gate(at, divisor); });
}

bool WindowHost::pumpEvents(pc::Machine& pc, bool fromDisplay) {
  // One read of the display, then what SDL holds (events from its other
  // threads too), without reading the display again for each event.
  if (fromDisplay) {
    SDL_PumpEvents();
    lastRead_ = Clock::now();
  }
  bool any = false;
  SDL_Event e;
  do {
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(pc, e);
      any = true;
    }
    // Asking reads the display: what came with the answer is taken too.
  } while (trail_.wantsPlace() && followPointer(pc));
  lookAtPads(pc);
  buttons_.deliver(pc.now(), [&pc](int bit, bool down) { pc.mouse.setButton(bit, down); });
  if (titleFlashed_ && Clock::now() >= titleUntil_) {
    display_.setTitle(plainTitle());
    titleFlashed_ = false;
    any = true;
  }
  return any;
}

void WindowHost::handle(pc::Machine& pc, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quitFromDesktop();
    case SDL_WINDOWEVENT: windowEvent(pc, e.window); break;
    case SDL_KEYDOWN: keyDown(pc, e.key); break;
    case SDL_KEYUP:
      if (e.key.keysym.sym == closedBy_) closedBy_ = SDLK_UNKNOWN;
      pc.keyboard.shiftFlags = biosShiftFlags(SDL_GetModState());
      break;
    case SDL_TEXTINPUT:
      // While paused the game takes no keys: its letter goes on.
      if (focused_ && !menuOpen_ && isPauseText(e.text.text, !paused_ && pc.waitingForKeys())) {
        togglePause(pc);
      } else if (!frozen() && !(SDL_GetModState() & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
        for (const pc::Keystroke& k : keystrokesForText(e.text.text)) pc.keyboard.push(k);
      }
      break;
    case SDL_MOUSEMOTION:
      lastMotion_ = Clock::now();
      if (e.motion.xrel != 0 || e.motion.yrel != 0) trail_.relativeMotion();
      if (!frozen() && SDL_GetRelativeMouseMode()) motion(pc, e.motion.xrel, e.motion.yrel);
      break;
    case SDL_SYSWMEVENT:
      if (saysPointerMoved(e)) trail_.pointerMoved();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (menuOpen_) menuClick(pc, e.button);
      button(pc, e.button.button, true);
      break;
    case SDL_MOUSEBUTTONUP: button(pc, e.button.button, false); break;
    case SDL_CONTROLLERDEVICEADDED: pads_.added(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: pads_.removed(e.cdevice.which); break;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture) sound_.deviceRemoved(e.adevice.which);
      break;
    default: break;
  }
}

void WindowHost::windowEvent(pc::Machine& pc, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: setFocus(pc, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: setFocus(pc, false); break;
    case SDL_WINDOWEVENT_CLOSE: quitFromDesktop();
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      updateMouseScale();
      display_.redraw();
      break;
    default: break;
  }
}

void WindowHost::setFocus(pc::Machine& pc, bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (focused) {
    focusedAt_ = Clock::now();
    everFocused_ = true;
  }
  applyFreeze(pc);
}

// Port: the DOS game had no pause; p (as isPauseText says) and Pause freeze
// the clock as losing the focus does, and the game never knows.
void WindowHost::togglePause(pc::Machine& pc) {
  paused_ = !paused_;
  applyFreeze(pc);
}

void WindowHost::applyFreeze(pc::Machine& pc) {
  const auto now = Clock::now();
  const bool still = frozen();
  if (still) pacer_.freeze(now);
  else pacer_.thaw(now);
  SDL_SetRelativeMouseMode(still ? SDL_FALSE : SDL_TRUE);
  if (!still) mickeys_.clearFractions();
  // Where the pointer went meanwhile is no motion of the game's.
  trail_.forget();
  sound_.pause(still);
  if (still) buttons_.releaseHeld(pc.mouse);
  overlayChanged();
  if (!titleFlashed_) display_.setTitle(plainTitle());
}

void WindowHost::lookAtPads(pc::Machine& pc) {
  pads_.update();
  pad_ = pads_.state();
  const PadTurn turn = padButtons_.step(pad_, {pc.now(), pc.waitingForKeys(), frozen()});
  for (const auto& [bit, down] : turn.buttons) buttons_.press(bit, down);
  if (!frozen()) {
    for (const pc::Keystroke& k : turn.keys) pc.keyboard.push(k);
  }
  // Port: a pad pulled out pauses the game, as losing the focus does, so
  // that a loose cable never loses a ship.
  if ((turn.togglePause && focused_ && !menuOpen_) || (turn.pulledOut && !paused_)) togglePause(pc);
  overlayChanged();
}

void WindowHost::padMotion(pc::Machine& pc) {
  if (frozen()) return;
  const Mickeys m = padMotion_.step(pad_);
  if (m.dx == 0 && m.dy == 0) return;
  lastMotion_ = Clock::now();
  moveHand(pc.mouse, m.dx, m.dy);
}

void WindowHost::overlayChanged() {
  if (menuOpen_) display_.setOverlay(menu_.overlay(options_));
  // A pause says how to go on; a freeze by the focus alone goes on with the
  // focus, so its label names no key.
  else if (frozen())
    display_.setOverlay(everFocused_ ? Overlay{{paused_ ? "PAUSED: P to go on" : "PAUSED"}} : Overlay{});
  // Port: the pad types through a letter picker, which the window shows over
  // the picture, never in the display memory, so the game never knows.
  else if (padButtons_.picking()) display_.setOverlay(Overlay{{padButtons_.picker().label()}});
  else display_.setOverlay(Overlay{});
}

std::string WindowHost::plainTitle() const {
  if (menuOpen_) return std::string(kTitle) + " - settings";
  return frozen() && everFocused_ ? std::string(kTitle) + " - paused" : kTitle;
}

// Port: F1 reached the DOS game as any function key (an initial, in the
// high-score entry); here it opens the window's settings, over the picture,
// with the clock frozen as in a pause. While the menu is open no key or
// click reaches the game, and the Esc that closes it is the menu's.
void WindowHost::toggleMenu(pc::Machine& pc) {
  menuOpen_ = !menuOpen_;
  if (!menuOpen_) {
    // Remembered as the menu closes, in case the game never ends its way.
    rememberChanges(options_, changed_);
    changed_ = {};
  }
  applyFreeze(pc);
}

void WindowHost::menuKey(pc::Machine& pc, SDL_Keycode key) {
  using Key = SettingsMenu::Key;
  std::optional<Key> k;
  switch (key) {
    case SDLK_ESCAPE:
      toggleMenu(pc);
      closedBy_ = key;
      return;
    case SDLK_UP: k = Key::up; break;
    case SDLK_DOWN: k = Key::down; break;
    case SDLK_LEFT: k = Key::less; break;
    case SDLK_RIGHT:
    case SDLK_RETURN:
    case SDLK_KP_ENTER: k = Key::more; break;
    default: return;
  }
  if (const auto row = menu_.press(*k, options_)) settingChanged(pc, settingRows()[*row]);
  overlayChanged();
}

void WindowHost::menuClick(pc::Machine& pc, const SDL_MouseButtonEvent& e) {
  if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT) return;
  const auto cell = display_.overlayCellAt(e.x, e.y);
  if (!cell) return;
  if (const auto row = menu_.click(*cell, e.button == SDL_BUTTON_RIGHT, options_))
    settingChanged(pc, settingRows()[*row]);
  overlayChanged();
}

void WindowHost::settingChanged(pc::Machine& pc, const SettingRow& row) {
  switch (row.effect) {
    case SettingEffect::scaling:
      display_.setScaling(scalingNamed(options_.scaling).value_or(Scaling::even));
      updateMouseScale();
      break;
    case SettingEffect::fullscreen:
      display_.setFullscreen(options_.fullscreen);
      updateMouseScale();
      break;
    case SettingEffect::volume: sound_.setVolume(options_.volume); break;
    case SettingEffect::mute:
      if (options_.mute) sound_.close();
      else sound_.open(options_.volume, pc.now());
      break;
    case SettingEffect::mouseSpeed: updateMouseScale(); break;
    case SettingEffect::padSpeed: padMotion_.setSpeed(options_.padSpeed); break;
    case SettingEffect::nextStart: break;
  }
  changed_.set(row.name, row.value(options_));
}

void WindowHost::keyDown(pc::Machine& pc, const SDL_KeyboardEvent& e) {
  pc.keyboard.shiftFlags = biosShiftFlags(e.keysym.mod);
  if (e.repeat && e.keysym.sym == closedBy_) return;
  switch (shortcutFor(e.keysym.sym, e.keysym.mod)) {
    case Shortcut::settings:
      if (!e.repeat && focused_) toggleMenu(pc);
      return;
    case Shortcut::fullscreen:
      if (!e.repeat) {
        options_.fullscreen = !display_.isFullscreen();
        settingChanged(pc, *settingRow("fullscreen"));
        overlayChanged();
      }
      return;
    case Shortcut::screenshot:
      if (!e.repeat) saveScreenshot(pc);
      return;
    case Shortcut::pause:
      if (!e.repeat && focused_ && !menuOpen_) togglePause(pc);
      return;
    case Shortcut::volumeDown:
    case Shortcut::volumeUp:
      changeVolume(pc, shortcutFor(e.keysym.sym, e.keysym.mod) == Shortcut::volumeUp ? 1 : -1);
      return;
    case Shortcut::none: break;
  }
  if (menuOpen_) {
    menuKey(pc, e.keysym.sym);
    return;
  }
  if (frozen()) return;
  if (const auto k = keystrokeForKey(e.keysym.sym, e.keysym.mod)) pc.keyboard.push(*k);
}

void WindowHost::motion(pc::Machine& pc, int dx, int dy) {
  const Mickeys m = mickeys_.add(dx, dy);
  moveHand(pc.mouse, m.dx, m.dy);
}

bool WindowHost::followPointer(pc::Machine& pc) {
  const std::optional<Place> at = pointerInWindow(display_.window());
  if (!at) {
    trail_.forget();
    return false;
  }
  const Motion m = trail_.place(*at);
  if (m.dx != 0 || m.dy != 0) {
    lastMotion_ = Clock::now();
    if (!frozen() && SDL_GetRelativeMouseMode()) motion(pc, m.dx, m.dy);
  }
  SDL_PumpEvents();
  lastRead_ = Clock::now();
  return true;
}

void WindowHost::button(pc::Machine&, Uint8 which, bool down) {
  const int bit = driverBit(which);
  if (bit < 0) return;
  if (down && (frozen() || Clock::now() - focusedAt_ < kFocusClick)) {
    swallowed_[bit] = true;
    return;
  }
  if (!down && swallowed_[bit]) {
    swallowed_[bit] = false;
    return;
  }
  buttons_.press(bit, down);
}

void WindowHost::updateMouseScale() {
  const Rect r = display_.pictureInWindow();
  mickeys_.setScale(static_cast<double>(r.w) / pc::kScreenWidth, static_cast<double>(r.h) / pc::kScreenHeight,
                    options_.mouseSpeed);
}

void WindowHost::saveScreenshot(pc::Machine& pc) {
  namespace fs = std::filesystem;
  const fs::path folder = screenshotFolder(shotPlaces());
  std::string error = "no folder for screenshots (no home)";
  fs::path path;
  if (!folder.empty()) {
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
      path = folder / screenshotName(now, n);
      if (!fs::exists(path, ec)) break;
    }
  }
  if (!path.empty() && writeScreenshot(pc.vga, path.string(), error)) {
    std::fprintf(stderr, "karvosel: screenshot saved to %s\n", path.c_str());
    flashTitle(std::string(kTitle) + " - screenshot saved to " + path.string());
  } else {
    std::fprintf(stderr, "karvosel: screenshot not saved: %s\n", error.c_str());
    flashTitle(std::string(kTitle) + " - screenshot not saved: " + error);
  }
}

void WindowHost::changeVolume(pc::Machine& pc, int by) {
  options_.volume = steppedVolume(options_.volume, by);
  settingChanged(pc, *settingRow("volume"));
  flashTitle(std::string(kTitle) + " - volume " + std::to_string(options_.volume));
  overlayChanged();
}

void WindowHost::flashTitle(const std::string& text) {
  display_.setTitle(text);
  titleUntil_ = Clock::now() + kTitleFlash;
  titleFlashed_ = true;
}

}  // namespace host::window
