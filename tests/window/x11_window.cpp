// SPDX-License-Identifier: GPL-2.0-or-later
// What a window manager would do to the game's window, for the window
// tests on a bare X server: ask it to close, take its focus away, give it
// back.
//
//   x11_window close WINDOW      WM_DELETE_WINDOW, as a close button sends
//   x11_window unfocus           the keyboard focus to nowhere
//   x11_window focus WINDOW      the keyboard focus to the window
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x11_window close WINDOW | unfocus | focus WINDOW\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11_window: no display\n");
    return 1;
  }
  const std::string what = argv[1];
  const Window w = argc > 2 ? static_cast<Window>(std::strtoul(argv[2], nullptr, 0)) : 0;
  int status = 0;
  if (what == "close" && w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
  } else if (what == "unfocus") {
    XSetInputFocus(d, None, RevertToNone, CurrentTime);
  } else if (what == "focus" && w) {
    XSetInputFocus(d, w, RevertToNone, CurrentTime);
  } else {
    std::fprintf(stderr, "x11_window: bad command\n");
    status = 2;
  }
  XSync(d, False);
  XCloseDisplay(d);
  return status;
}
