// SPDX-License-Identifier: GPL-2.0-or-later
// The game in a web page: web/page.js fetches the data file (and a script
// or a demo) into the program's files and starts it with the page's
// options, in the same form as the command line.
#include <sys/stat.h>

#include "host/web/web_host.h"

int main(int argc, char** argv) {
  // The browser's C library starts with every permission masked, so that
  // new files (a recorded demo) could not be read back; a program started
  // from a shell has 022.
  umask(022);
  return host::web::runPage(argc, argv);
}
