// SPDX-License-Identifier: GPL-2.0-or-later
// The game in a web page, for the player: web/page.js fetches the data file
// (and a demo) into the program's files and starts it with the run it has
// chosen.
#include "host/web/shell_umask.h"
#include "host/web/web_host.h"

int main() {
  host::web::openFilesAsAShellWould();
  return host::web::playPage();
}
