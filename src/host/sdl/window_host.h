// SPDX-License-Identifier: GPL-2.0-or-later
// The front end that plays the game in a real window: it paces the virtual
// clock by the host's, shows the display at the retraces that changed it,
// turns the mouse and the keyboard into the PC's devices and the speaker
// into sound, and freezes the game while the window has no focus or the
// player has paused it.
#pragma once
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/common/button_latch.h"
#include "host/common/config_file.h"
#include "host/common/mickeys.h"
#include "host/common/options.h"
#include "host/common/pacer.h"
#include "host/common/pad_buttons.h"
#include "host/common/pad_motion.h"
#include "host/common/picture_cache.h"
#include "host/common/pointer_trail.h"
#include "host/sdl/display.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/pads.h"
#include "host/sdl/settings_menu.h"
#include "host/sdl/sound_out.h"
#include "pc/host.h"

namespace host::window {

// When a retrace came on the host's clock (one that showed a picture: as it
// was shown), and when it was due there.
struct RetraceMoment {
  Pacer::Clock::time_point came;
  Pacer::Clock::time_point due;
};

class WindowHost final : public pc::Host {
 public:
  explicit WindowHost(const Options& options);
  ~WindowHost() override;

  void waitUntil(pc::Machine& pc, pc::Micros t) override;
  void beforeInput(pc::Machine& pc) override;
  void retrace(pc::Machine& pc, pc::Frame frame) override;
  void tone(pc::Machine& pc, const pc::Tone& t) override;
  void toneStart(pc::Machine& pc, std::uint16_t divisor) override;
  void videoMode(pc::Machine& pc, std::uint8_t mode) override;

  // Called once, when the window has opened: the game is about to play.
  // Called when the game first asks for the window, before it opens.
  void beforeOpen(std::function<void()> f) { beforeOpen_ = std::move(f); }
  void whenOpen(std::function<void()> f) { whenOpen_ = std::move(f); }

  // The PC as the program left it: a text screen that the game ended on in
  // the open window is kept for holdLastScreen.
  void keepLastScreen(const pc::Machine& pc);
  // Shows the kept text screen until the player has read it, if any.
  void holdLastScreen();

  // The settings the player changed, to be remembered.
  const ChangedSettings& changedSettings() const { return changed_; }
  // The latest retrace's moments, for whoever measures the pacing.
  const RetraceMoment& latestRetrace() const { return latestRetrace_; }

 private:
  using Clock = Pacer::Clock;

  void openWindow(pc::Machine& pc);
  // The window closed, or the desktop asked the program to end.
  [[noreturn]] void quitFromDesktop();
  // Shows the display at retrace `frame` if it changed; returns the moment
  // the retrace came on the host's clock.
  Clock::time_point present(pc::Machine& pc, pc::Frame frame);
  // Sleeps until virtual time t is due, handling what comes meanwhile.
  void sleepUntil(pc::Machine& pc, pc::Micros t);
  // Whether the clock may go on to t at once, ahead of the host's.
  bool mayRunAhead(pc::Micros t) const;
  // Handles what came; returns whether anything did.
  bool pumpEvents(pc::Machine& pc, bool fromDisplay);
  void handle(pc::Machine& pc, const SDL_Event& e);
  void windowEvent(pc::Machine& pc, const SDL_WindowEvent& e);
  void keyDown(pc::Machine& pc, const SDL_KeyboardEvent& e);
  void motion(pc::Machine& pc, int dx, int dy);
  // Asks where the pointer is after a move no mouse made, and counts the
  // change as motion; false when the desktop does not say.
  bool followPointer(pc::Machine& pc);
  void button(pc::Machine& pc, Uint8 which, bool down);
  // Looks at the pads: their buttons and keys go to the PC.
  void lookAtPads(pc::Machine& pc);
  // The pads' motion of one retrace.
  void padMotion(pc::Machine& pc);
  void setFocus(pc::Machine& pc, bool focused);
  void togglePause(pc::Machine& pc);
  // Freezes or thaws the game for the focus and the pause as they now are.
  void applyFreeze(pc::Machine& pc);
  bool frozen() const { return !focused_ || paused_ || menuOpen_; }
  void toggleMenu(pc::Machine& pc);
  // A key or a click while the settings menu is open.
  void menuKey(pc::Machine& pc, SDL_Keycode key);
  void menuClick(pc::Machine& pc, const SDL_MouseButtonEvent& e);
  // Carries out the change of a setting, which is remembered.
  void settingChanged(pc::Machine& pc, const SettingRow& row);
  void overlayChanged();
  std::string plainTitle() const;
  void updateMouseScale();
  void saveScreenshot(pc::Machine& pc);
  void flashTitle(const std::string& text);
  void changeVolume(pc::Machine& pc, int by);

  // SDL itself, which outlives the window and the sound (members go in
  // the reverse order).
  struct SdlLibrary {
    SdlLibrary() = default;
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary() { SDL_Quit(); }
  };
  SdlLibrary sdl_;
  Options options_;
  Display display_;
  SoundOut sound_;
  Pacer pacer_;
  EventWaiter waiter_;
  MickeyCounter mickeys_;
  PointerTrail trail_;
  ButtonLatch buttons_;
  Pads pads_;
  PadState pad_;
  PadMotion padMotion_;
  PadButtons padButtons_;
  bool focused_ = false;
  bool everFocused_ = false;  // before the first focus the game just waits
  bool paused_ = false;
  bool menuOpen_ = false;
  // The key that closed the menu, whose repeats are the menu's too.
  SDL_Keycode closedBy_ = SDLK_UNKNOWN;
  SettingsMenu menu_;
  Clock::time_point focusedAt_{};
  std::array<bool, ButtonLatch::kButtons> swallowed_{};  // the click that gave focus
  PictureCache pictures_;
  bool skipped_ = false;  // the last retrace went unshown
  // Nothing has spoken to the display since it was last read, and every
  // wait since ended with nothing from it: whatever comes next is still on
  // the connection, where the next wait sees it.
  bool displayQuiet_ = false;
  Clock::time_point lastRead_{};
  Clock::time_point lastMotion_{};
  Clock::time_point titleUntil_{};
  bool titleFlashed_ = false;
  ChangedSettings changed_;
  std::function<void()> beforeOpen_;
  std::function<void()> whenOpen_;
  RetraceMoment latestRetrace_;
  bool quitAsked_ = false;  // the desktop asked the window to go
  std::vector<std::uint32_t> lastScreen_;
};

}  // namespace host::window
