// SPDX-License-Identifier: GPL-2.0-or-later
// The game in a web page, headless: web/page.js fetches the data file and a
// script or a demo into the program's files and starts it with the command
// line they call for.
#include "host/web/headless_page.h"
#include "host/web/shell_umask.h"

int main(int argc, char** argv) {
  host::web::openFilesAsAShellWould();
  return host::web::runHeadlessPage(argc, argv);
}
