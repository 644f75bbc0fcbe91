// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/desktop.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#endif

namespace host::window {

#if defined(SDL_VIDEO_DRIVER_X11)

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

bool saysPointerMoved(const SDL_Event& e) {
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  // SDL listens for XInput 2's motion where the server has it, else for the
  // core protocol's. Only the event's kind is read: by now SDL has let go
  // of an XInput 2 event's data.
  const XEvent& x = e.syswm.msg->msg.x11.event;
  return x.type == MotionNotify || (x.type == GenericEvent && x.xcookie.evtype == XI_Motion);
}

std::optional<Place> pointerInWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
    return std::nullopt;
  return Place{x, y};
}

#else
// An SDL built without X has no such desktop to ask.
bool hasWindowManager(SDL_Window*) { return true; }
bool saysPointerMoved(const SDL_Event&) { return false; }
std::optional<Place> pointerInWindow(SDL_Window*) { return std::nullopt; }
#endif

}  // namespace host::window
