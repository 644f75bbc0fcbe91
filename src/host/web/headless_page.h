// SPDX-License-Identifier: GPL-2.0-or-later
// The page's second program, for scripts and checks: the whole command
// line, run headless on the virtual clock (a script, a demo's replay),
// showing its picture now and then and letting the page breathe.
#pragma once

namespace host::web {

// Tells the page the exit status at the end.
int runHeadlessPage(int argc, char** argv);

}  // namespace host::web
