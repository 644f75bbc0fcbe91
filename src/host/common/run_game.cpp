// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/run_game.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "base/game_state.h"
#include "host/common/demo_session.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/shell.h"

namespace host {

int runGame(pc::Host& host, const std::string& dataFile, const Options& options) {
  if (!wantsDemo(options)) return runGame(host, dataFile, options.mode);
  int refused = 1;
  const auto demo = DemoSession::open(options, dataFile, host, refused);
  if (!demo) return refused;
  int status = 1;
  try {
    status = runGame(demo->host(), demo->dataFile(), demo->mode(), &demo->tap());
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
  // The game keeps only the pointer, for the whole run.
  static std::string dataFileName;
  dataFileName = dataFile;

  pc::powerOn(host).setInputTap(tap);
  game.dataFileName = dataFileName.c_str();

  // Frame 0 is power-on: what is due then (a script's input, a capture)
  // is there before the game's first step.
  pc::machine().start();

  std::string program = "karvosel";
  std::string argument = mode.value_or("");
  std::vector<char*> argv{program.data()};
  if (mode) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int status = 1;
  try {
    gameMain(static_cast<int>(argv.size()) - 1, argv.data());
  } catch (const pc::ProgramExit& end) {
    status = end.status;
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}

void endRunWithError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  pc::exitProgram(1);
}

}  // namespace host
