// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own writers as command lines, so that the disk tests run
// them as they run the game and the tool: with strace in front, under a
// file-size limit, in a folder that cannot be written.
//   save_writer settings FILE NAME VALUE  remembers one setting in FILE
//   save_writer copy INSTALLED COPY       brings the player's copy in line
// Status 0 when the file was written, 1 with the writer's message when not,
// 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "host/common/config_file.h"
#ifdef KARVOSEL_SAVE_WRITER_COPY
#include "host/sdl/player_copy.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  std::string error;
  if (words.size() == 4 && words[0] == "settings") {
    if (host::rememberSettings(words[1], {{words[2], words[3]}}, error)) return 0;
    std::fprintf(stderr, "karvosel: settings not remembered: %s\n", error.c_str());
    return 1;
  }
#ifdef KARVOSEL_SAVE_WRITER_COPY
  if (words.size() == 3 && words[0] == "copy") {
    const host::window::CopyOutcome outcome = host::window::followInstalled(words[1], words[2]);
    if (outcome.kind != host::window::CopyOutcome::Kind::failed) return 0;
    std::fprintf(stderr, "karvosel: %s\n", host::window::describeCopy(outcome, words[2]).c_str());
    return 1;
  }
#endif
  std::fprintf(stderr, "usage: save_writer settings FILE NAME VALUE | copy INSTALLED COPY\n");
  return 2;
}
