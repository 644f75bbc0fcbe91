// SPDX-License-Identifier: GPL-2.0-or-later
// What a window manager would do to the game's window, for the window
// tests on a bare X server: ask it to close, take its focus away, give it
// back.
//
//   x11_window close WINDOW      WM_DELETE_WINDOW, as a close button sends
//   x11_window unfocus           the keyboard focus to nowhere
//   x11_window focus WINDOW      the keyboard focus to the window
//   x11_window first-picture RRGGBB|- PROGRAM ARGS...
//                                starts the program and prints its process
//                                id, then the milliseconds from its start
//                                until a window of it is shown and until
//                                that window first shows the colour given,
//                                or anything but black for - (the benchmark's time
//                                to first picture), -1 for what never came;
//                                a program that ends first adds a line
//                                "exit STATUS"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Whether some shown top-level window holds a pixel that is not black;
// `mapped` says whether any was shown at all.
bool somethingShown(Display* d, bool& mapped, long colour) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool lit = false;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
  for (unsigned i = 0; i < count && !lit; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable || a.width < 64 || a.height < 64)
      continue;
    mapped = true;
    XImage* image = XGetImage(d, children[i], 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) continue;
    for (int y = 0; y < a.height && !lit; y += 2)
      for (int x = 0; x < a.width && !lit; x += 2) {
        const long v = static_cast<long>(XGetPixel(image, x, y) & 0xFFFFFF);
        lit = colour < 0 ? v != 0 : v == colour;
      }
    XDestroyImage(image);
  }
  if (children) XFree(children);
  return lit;
}

int firstPicture(Display* d, long colour, char** program) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(program[0], program);
    _exit(127);
  }
  std::printf("%d\n", static_cast<int>(child));
  std::fflush(stdout);
  auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  double mappedAt = -1;
  while (ms() < 20000) {
    bool mapped = false;
    const bool lit = somethingShown(d, mapped, colour);
    if (mapped && mappedAt < 0) mappedAt = ms();
    if (lit) {
      std::printf("%.1f %.1f\n", mappedAt, ms());
      return 0;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::printf("%.1f -1\nexit %d\n", mappedAt, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("%.1f -1\n", mappedAt);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x11_window close WINDOW | unfocus | focus WINDOW | first-picture PROGRAM...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11_window: no display\n");
    return 1;
  }
  const std::string what = argv[1];
  if (what == "first-picture" && argc > 3) {
    const long colour = std::string(argv[2]) == "-" ? -1 : std::strtol(argv[2], nullptr, 16);
    const int status = firstPicture(d, colour, argv + 3);
    XCloseDisplay(d);
    return status;
  }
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
