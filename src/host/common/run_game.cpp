// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/run_game.h"

#include <cstdio>
#include <vector>

#include "base/game_state.h"
#include "host/common/demo_session.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/shell.h"

namespace host {

int runGame(pc::Host& host, const std::string& dataFile, const Options& options, const AtEnd& atEnd) {
  if (!wantsDemo(options)) {
    const int status = runGame(host, dataFile, options.mode);
    if (atEnd) atEnd(pc::machine());
    return status;
  }
  int refused = 1;
  const auto demo = DemoSession::open(options, dataFile, host, refused);
  if (!demo) return refused;
  int status = 1;
  try {
    status = runGame(demo->host(), demo->dataFile(), demo->mode(), &demo->tap());
    if (atEnd) atEnd(pc::machine());
  } catch (...) {
    demo->finish(std::nullopt);
    pc::powerOff();
    throw;
  }
  status = demo->finish(status);
  // The PC was attached to the session, which goes now.
  pc::powerOff();
  return status;
}

int runGame(pc::Host& host, const std::string& dataFile, const std::optional<std::string>& mode, pc::InputTap* tap) {
  pc::Machine& pc = pc::powerOn(host);
  pc.setInputTap(tap);
  // The game keeps only the pointers, for the whole run: the PC holds the
  // strings, as DOS held them in the program's memory.
  game.dataFileName = pc.keepText(dataFile);
  std::vector<char*> argv{pc.keepText("karvosel")};
  if (mode) argv.push_back(pc.keepText(*mode));
  // Frame 0 is power-on: what is due then (a script's input, a capture)
  // is there before the game's first step.
  pc.start();
  argv.push_back(nullptr);

  int status = 1;
  try {
    gameMain(static_cast<int>(argv.size()) - 1, argv.data());
  } catch (const pc::ProgramExit& end) {
    status = end.status;
  }
  std::fflush(stdout);
  // The game's own message is out; the file call that failed, if that is
  // what ended the game, follows it with the file and why.
  if (const auto& failure = pc.clib.fileFailure; status != 0 && failure)
    pc::fprintf(stderr, "%s\n", problemLine(failure->path, failure->reason).c_str());
  std::fflush(stderr);
  return status;
}

std::string problemLine(const std::string& path, const std::string& reason) { return path + ": " + reason; }

void endRunWithError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  pc::exitProgram(1);
}

}  // namespace host
