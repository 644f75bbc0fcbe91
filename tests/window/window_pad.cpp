// SPDX-License-Identifier: GPL-2.0-or-later
// The game in its real window, played with nothing but a gamepad: SDL's
// virtual joysticks, made and driven inside the program, frame by frame.
//
//   window_pad [the game's options]
//
// The first pad is a plain joystick that only the mapping this program puts
// in SDL_GAMECONTROLLERCONFIG (as a player would) makes a game controller,
// with its buttons in an order of its own; the second, plugged in mid-game,
// is one that SDL maps itself. A third joystick that no mapping names only
// ticks: SDL asks it for its state whenever it reads the joysticks, frozen
// or not, and each tick plays the next step. It goes from the title through
// the menu (the stick moves the arrow onto Play), steers, fires, shields,
// pauses and goes on, pulls its pad out and plugs the other in, loses every
// ship, types CAB with the letter picker and, in a second game, holds Back
// until the game ends. Each step says "ok: ..." on standard output, a failed
// one "FAIL: ..." with status 1. With PAD_SHOT=FILE it says "picker up" once
// the picker shows and waits for FILE (a test's capture) before it types.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "host/common/program.h"
#include "host/headless/headless_host.h"
#include "host/sdl/run_window.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

enum class Control { a, b, start, back, up, down, left, right, count };

// A pad's buttons and axes by SDL's own numbering (a mapped pad), or in the
// mapping written below (the plain one).
struct Layout {
  int button[static_cast<int>(Control::count)];
  int leftX, leftY, leftTrigger, rightTrigger;
};
constexpr Layout kOwnOrder{{3, 2, 0, 1, 4, 5, 6, 7}, 0, 1, 2, 3};
constexpr Layout kSdlOrder{{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
                            SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                           SDL_CONTROLLER_AXIS_LEFTX,
                           SDL_CONTROLLER_AXIS_LEFTY,
                           SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                           SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr const char* kOwnMapping =
    "a:b3,b:b2,start:b0,back:b1,dpup:b4,dpdown:b5,dpleft:b6,dpright:b7,leftx:a0,lefty:a1,lefttrigger:a2,"
    "righttrigger:a3,";

[[noreturn]] void fail(const std::string& why) {
  std::printf("FAIL: %s\n", why.c_str());
  std::fflush(stdout);
  std::_Exit(1);
}
void ok(const char* what) {
  std::printf("ok: %s\n", what);
  std::fflush(stdout);
}

int deviceIndexOf(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  }
  return -1;
}

// One virtual joystick, attached and held open.
struct VirtualStick {
  SDL_Joystick* joystick = nullptr;
  const Layout* layout = nullptr;

  void attach(const SDL_VirtualJoystickDesc& desc, const Layout* l) {
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0 || !(joystick = SDL_JoystickOpen(index))) fail(std::string("no virtual joystick: ") + SDL_GetError());
    layout = l;
    if (layout) {
      // A trigger at rest reads its lowest.
      SDL_JoystickSetVirtualAxis(joystick, layout->leftTrigger, SDL_JOYSTICK_AXIS_MIN);
      SDL_JoystickSetVirtualAxis(joystick, layout->rightTrigger, SDL_JOYSTICK_AXIS_MIN);
    }
  }
  void detach() {
    const int index = deviceIndexOf(SDL_JoystickInstanceID(joystick));
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    if (index < 0 || SDL_JoystickDetachVirtual(index) != 0) fail("the pad could not be pulled out");
  }
  void set(Control c, bool down) const {
    SDL_JoystickSetVirtualButton(joystick, layout->button[static_cast<int>(c)], down ? 1 : 0);
  }
  void stick(double x, double y) const {
    SDL_JoystickSetVirtualAxis(joystick, layout->leftX, static_cast<Sint16>(std::lround(x * 32767)));
    SDL_JoystickSetVirtualAxis(joystick, layout->leftY, static_cast<Sint16>(std::lround(y * 32767)));
  }
  void trigger(bool right, bool down) const {
    SDL_JoystickSetVirtualAxis(joystick, right ? layout->rightTrigger : layout->leftTrigger,
                               down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
  }
  void releaseAll() const {
    for (int c = 0; c < static_cast<int>(Control::count); ++c) set(static_cast<Control>(c), false);
    stick(0, 0);
    trigger(false, false);
    trigger(true, false);
  }
};

SDL_VirtualJoystickDesc padDesc(SDL_JoystickType type, Uint16 product, const char* name, int axes, int buttons) {
  SDL_VirtualJoystickDesc d;
  std::memset(&d, 0, sizeof d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = static_cast<Uint16>(type);
  d.naxes = static_cast<Uint16>(axes);
  d.nbuttons = static_cast<Uint16>(buttons);
  d.vendor_id = 0x1209;
  d.product_id = product;
  d.name = name;
  return d;
}

bool titleSaysPaused() {
  for (Uint32 id = 0; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return std::strstr(SDL_GetWindowTitle(w), " - paused") != nullptr;
  }
  return false;
}

// The steps, one after another; each knows when it is done.
enum class Step {
  intro,
  toPlay,
  choosePlay,
  steerRight,
  fireA,
  fireTrigger,
  shieldB,
  shieldTrigger,
  pause,
  paused,
  goOn,
  pullOut,
  pulledOut,
  pluggedIn,
  dpadLeft,
  loseShips,
  pick,
  afterEntry,
  toPlayAgain,
  choosePlayAgain,
  holdBack
};

class Player {
 public:
  void start();
  void tick();
  // The game has ended: only Back's Esc may have ended it.
  void finish() const {
    if (step_ != Step::holdBack || since_ < 70)
      fail("the game ended at step " + std::to_string(static_cast<int>(step_)));
    ok("Back held ended the game");
  }

 private:
  // On to step s, with `mark` to keep (a place to steer from).
  void next(Step s, int mark = 0) {
    step_ = s;
    since_ = 0;
    polls_ = 0;
    mark_ = mark;
  }
  // Presses A for 8 frames every 40, for as long as a step asks.
  void tapA() { pad_.set(Control::a, since_ % 40 < 8); }
  // Steers the arrow to (x, y); true once it is there.
  bool arrowTo(const pc::Mouse& mouse, int x, int y);
  void onFrame(pc::Machine& pc);
  void onPoll(pc::Machine& pc);
  void bound(long frames, const char* what) const {
    if (since_ > frames) fail(what);
  }

  VirtualStick ticker_, pad_;
  Step step_ = Step::intro;
  long since_ = 0, polls_ = 0;  // frames and ticks in this step
  pc::Frame frame_ = 0, heldFrame_ = 0, playedAt_ = 0;
  int phase_ = -1;
  int mark_ = 0;
  bool seen_ = false;
  bool recovering_ = false;
};

Player* player = nullptr;

void SDLCALL onTick(void*) {
  if (player) player->tick();
}

void Player::start() {
  // SDL reads SDL_GAMECONTROLLERCONFIG when its joysticks start: the plain
  // pad's GUID is learnt from a first start, and named before the second.
  const SDL_VirtualJoystickDesc plain = padDesc(SDL_JOYSTICK_TYPE_UNKNOWN, 0x4B50, "Karvosel plain pad", 4, 8);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) fail(std::string("no joysticks: ") + SDL_GetError());
  pad_.attach(plain, &kOwnOrder);
  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad_.joystick), guid, sizeof guid);
  pad_.detach();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  const std::string mapping = std::string(guid) + ",Karvosel plain pad," + kOwnMapping;
  setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) fail(std::string("no joysticks: ") + SDL_GetError());
  SDL_VirtualJoystickDesc tick = padDesc(SDL_JOYSTICK_TYPE_UNKNOWN, 0x5449, "Karvosel ticker", 0, 1);
  tick.Update = onTick;
  ticker_.attach(tick, nullptr);
  // The plain pad is in before the game starts.
  pad_.attach(plain, &kOwnOrder);
  pad_.releaseAll();
}

bool Player::arrowTo(const pc::Mouse& mouse, int x, int y) {
  const int dx = x - mouse.x() / 2, dy = y - mouse.y();
  if (std::abs(dx) <= 2 && std::abs(dy) <= 1) {
    pad_.stick(0, 0);
    return true;
  }
  pad_.stick(std::abs(dx) > 2 ? std::copysign(0.5, dx) : 0.0, std::abs(dy) > 1 ? std::copysign(0.5, dy) : 0.0);
  return false;
}

void Player::tick() {
  if (!pc::poweredOn()) return;
  pc::Machine& pc = pc::machine();
  const pc::Frame f = pc::frameAt(pc.now());
  ++polls_;
  if (f != frame_) {
    frame_ = f;
    ++since_;
    onFrame(pc);
  }
  onPoll(pc);
}

// The steps of a running game: one look a frame.
void Player::onFrame(pc::Machine& pc) {
  constexpr const char* kPicks = "uuauabdddaua";  // C, D, Backspace, A, B: CAB
  // In play the main loop turns its frame phase every frame; a lost ship
  // (its blast, the level start that waits for a click) stands it still,
  // and a step that needs play starts afresh once a click has gone on.
  if (game.framePhase != phase_) {
    phase_ = game.framePhase;
    playedAt_ = frame_;
  }
  const bool needsPlay = step_ >= Step::fireA && step_ <= Step::shieldTrigger;
  if ((needsPlay || step_ == Step::dpadLeft) && frame_ - playedAt_ > 4) {
    pad_.releaseAll();
    pad_.set(Control::a, frame_ % 40 < 8);
    next(step_, step_ == Step::dpadLeft ? game.shipX : 0);
    seen_ = false;
    recovering_ = true;
    return;
  }
  if (recovering_) {
    // The click that went on lets go before the step starts again.
    recovering_ = false;
    pad_.releaseAll();
  }
  switch (step_) {
    case Step::intro:
      tapA();
      if (pc.mouse.visible()) {
        pad_.set(Control::a, false);
        next(Step::toPlay);
      }
      bound(70 * 60, "the intro never gave way to the title menu");
      break;
    case Step::toPlay:
    case Step::toPlayAgain:
      // Play's label, above the arrow's first place.
      if (arrowTo(pc.mouse, 160, 82)) {
        if (step_ == Step::toPlay) ok("the stick moves the menu's arrow onto Play");
        next(step_ == Step::toPlay ? Step::choosePlay : Step::choosePlayAgain);
      }
      bound(70 * 20, "the stick never brought the arrow onto Play");
      break;
    case Step::choosePlay:
      pad_.set(Control::a, since_ < 8);
      if (since_ == 12) next(Step::steerRight, game.shipX);
      break;
    case Step::steerRight:
      // The level start waits for a click; then the ship follows the stick.
      tapA();
      pad_.stick(1.0, 0);
      if (game.shipX >= mark_ + 40) {
        ok("the stick steers the ship");
        pad_.releaseAll();
        next(Step::fireA);
      }
      bound(70 * 30, "the ship never followed the stick");
      break;
    case Step::fireA:
    case Step::fireTrigger: {
      const bool trigger = step_ == Step::fireTrigger;
      if (mark_ == 0 && game.shotActive == 0 && game.fireCooldown == 0 && since_ > 10) mark_ = 1;
      if (trigger) pad_.trigger(true, mark_ == 1);
      else pad_.set(Control::a, mark_ == 1);
      if (mark_ == 1 && game.shotActive != 0) {
        ok(trigger ? "the right trigger fires" : "A fires");
        pad_.releaseAll();
        next(trigger ? Step::shieldB : Step::fireTrigger);
      }
      bound(70 * 20, "no shot came from the pad");
      break;
    }
    case Step::shieldB:
    case Step::shieldTrigger: {
      const bool trigger = step_ == Step::shieldTrigger;
      const bool hold = since_ > 10 && since_ < 50;
      if (trigger) pad_.trigger(false, hold);
      else pad_.set(Control::b, hold);
      if (since_ == 60) {
        if (!seen_) fail(trigger ? "the left trigger raised no shield" : "B raised no shield");
        ok(trigger ? "the left trigger shields" : "B shields");
        seen_ = false;
        next(trigger ? Step::pause : Step::shieldTrigger);
      }
      break;
    }
    case Step::pause:
      pad_.set(Control::start, true);
      bound(30, "Start did not pause");
      break;
    case Step::pullOut:
      if (since_ == 10) {
        pad_.detach();
        next(Step::pulledOut);
      }
      break;
    case Step::pulledOut: bound(30, "the game went on with its pad pulled out"); break;
    case Step::dpadLeft:
      pad_.set(Control::left, true);
      if (game.shipX <= mark_ - 20) {
        ok("the pad plugged in mid-game steers with its d-pad");
        pad_.releaseAll();
        next(Step::loseShips);
      }
      bound(70 * 20, "the ship never followed the new pad's d-pad");
      break;
    case Step::loseShips:
      // Held, A fires and goes through each level start, from a ship that
      // never moves, until the last is lost.
      pad_.set(Control::a, true);
      if (pc.waitingForKeys()) {
        pad_.releaseAll();
        next(Step::pick);
      }
      bound(70 * 240, "the game never came to its high-score entry");
      break;
    case Step::pick: {
      if (mark_ == 0) {
        mark_ = 1;
        std::puts("picker up");
        std::fflush(stdout);
      }
      const char* shot = std::getenv("PAD_SHOT");
      if (mark_ == 1 && shot && !std::filesystem::exists(shot)) {
        since_ = 0;
        break;
      }
      mark_ = 2;
      // One press every 8 frames: 4 held, 4 let go.
      const std::size_t at = static_cast<std::size_t>(since_ / 8);
      const bool down = since_ % 8 < 4;
      if (at >= std::strlen(kPicks)) {
        pad_.releaseAll();
        ok("the letter picker typed the initials");
        next(Step::afterEntry);
        break;
      }
      const char p = kPicks[at];
      pad_.set(p == 'u' ? Control::up : p == 'd' ? Control::down : p == 'a' ? Control::a : Control::b, down);
      break;
    }
    case Step::afterEntry:
      if (pc.mouse.visible()) next(Step::toPlayAgain);
      bound(70 * 30, "the title menu never came back after the entry");
      break;
    case Step::choosePlayAgain:
      pad_.set(Control::a, since_ < 8);
      if (since_ == 12) next(Step::holdBack);
      break;
    case Step::holdBack:
      // Back held through the level start (a click goes on) into play,
      // where its Esc ends the game.
      tapA();
      pad_.set(Control::back, true);
      bound(70 * 30, "Back held never ended the game");
      break;
    default: break;
  }
}

// The steps that go on while the game stands still, at every look SDL takes.
void Player::onPoll(pc::Machine& pc) {
  const pc::Frame f = pc::frameAt(pc.now());
  switch (step_) {
    case Step::shieldB:
    case Step::shieldTrigger:
      // The game lowers the flag at the end of each frame; it is up while
      // the frame waits for its retrace.
      if (game.shieldActive != 0) seen_ = true;
      break;
    case Step::pause:
      if (titleSaysPaused()) {
        pad_.set(Control::start, false);
        heldFrame_ = f;
        next(Step::paused);
      }
      break;
    case Step::paused:
      if (f != heldFrame_) fail("the game ran on while paused");
      if (polls_ == 20) {
        pad_.set(Control::start, true);
        next(Step::goOn);
      }
      break;
    case Step::goOn:
      if (!titleSaysPaused()) {
        pad_.set(Control::start, false);
        ok("Start pauses and goes on");
        next(Step::pullOut);
      }
      if (polls_ > 1000000) fail("Start did not go on");
      break;
    case Step::pulledOut:
      if (titleSaysPaused()) {
        heldFrame_ = f;
        ok("the pad pulled out paused the game");
        SDL_VirtualJoystickDesc mapped = padDesc(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x4B51, "Karvosel mapped pad",
                                                 SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
        // Every button and axis, in SDL's own order.
        mapped.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        mapped.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        pad_.attach(mapped, &kSdlOrder);
        pad_.releaseAll();
        next(Step::pluggedIn);
      }
      break;
    case Step::pluggedIn:
      if (f != heldFrame_) fail("the game ran on before the new pad went on");
      // Once the window has opened the new pad, its Start goes on.
      if (SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad_.joystick)) && polls_ > 10) {
        pad_.set(Control::start, titleSaysPaused());
        if (!titleSaysPaused()) {
          ok("the pad plugged in goes on with Start");
          next(Step::dpadLeft, game.shipX);
        }
      }
      if (polls_ > 1000000) fail("the new pad never went on");
      break;
    default: break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Player p;
  p.start();
  player = &p;
  host::FrontEnds ends;
  ends.headless = &host::runHeadless;
  ends.window = &host::runWindowed;
  const int status = host::runProgram(argc, argv, ends);
  player = nullptr;
  p.finish();
  std::printf("status %d\n", status);
  return status;
}
