// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host::window {

namespace {
// A manager that died leaves its window's id behind: asking about a
// window that is gone is an error, not an end of the program.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The window named by a window's _NET_SUPPORTING_WM_CHECK, or none.
Window supportingWindow(Display* d, Window of, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(d, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data) {
    named = *reinterpret_cast<Window*>(data);
  }
  if (data) XFree(data);
  return named;
}
}  // namespace

bool hasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Wayland and the rest always have their compositor.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // A running manager names a window of its own on the root, and that
  // window names itself.
  XSync(d, False);
  auto* before = XSetErrorHandler(ignoreError);
  const Window own = supportingWindow(d, DefaultRootWindow(d), check);
  const bool runs = own != None && supportingWindow(d, own, check) == own;
  XSync(d, False);
  XSetErrorHandler(before);
  return runs;
}

}  // namespace host::window
