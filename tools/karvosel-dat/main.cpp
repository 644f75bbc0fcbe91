// SPDX-License-Identifier: GPL-2.0-or-later
// karvosel-dat: the game's data file for people who want to look inside it
// or change it. The archive is read with the game's own readers, so the PC
// they reach is powered on first.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "datlib/data_error.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

constexpr const char* kHelp =
    "Usage: karvosel-dat COMMAND ...\n"
    "Looks inside the game's data file (KARVOSEL.DAT) and changes it.\n"
    "\n"
    "  list FILE            entries (number, use, size, run-length bytes), palette\n"
    "                       summary and high-score table\n"
    "  extract FILE DIR     every entry as DIR/entry-NN.png (8-bit indexed, in the\n"
    "                       archive's colours), DIR/palette.txt (256 lines \"r g b\",\n"
    "                       0 to 63), DIR/palette.png (its 256 colours, 16 x 16),\n"
    "                       DIR/scores.txt and DIR/manifest.txt\n"
    "  build DIR FILE       the reverse: FILE from what extract wrote; an entry may\n"
    "                       instead be a 256-colour PCX file, DIR/entry-NN.pcx.\n"
    "                       A PNG may be indexed in any order or true colour: each\n"
    "                       pixel becomes palette.txt's index of its colour, and a\n"
    "                       colour not in palette.txt is refused (palette.txt holds\n"
    "                       0 to 63, as the VGA). To change an entry's size, change\n"
    "                       it in manifest.txt too\n"
    "  scores FILE          print the high-score table\n"
    "  scores --reset FILE  put back the table the game ships with\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 done, 1 bad or missing data, 2 wrong command line.\n"
    "Output files are written whole or not at all.\n";

int run(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command given");
  const std::string& command = args[0];
  const std::size_t operands = args.size() - 1;
  auto need = [&](std::size_t count, const char* form) {
    if (operands != count) throw UsageError(std::string("usage: karvosel-dat ") + form);
  };
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (command == "list") {
    need(1, "list FILE");
    return listArchive(args[1]);
  }
  if (command == "extract") {
    need(2, "extract FILE DIR");
    return extractArchive(args[1], args[2]);
  }
  if (command == "build") {
    need(2, "build DIR FILE");
    return buildArchive(args[1], args[2]);
  }
  if (command == "scores") {
    if (operands == 2 && args[1] == "--reset") return resetScores(args[2]);
    need(1, "scores [--reset] FILE");
    if (args[1].starts_with('-')) throw UsageError("unknown option \"" + args[1] + "\" for scores");
    return showScores(args[1]);
  }
  throw UsageError("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  static pc::NullHost host;
  pc::powerOn(host);
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const pc::ProgramExit& e) {
    return e.status;  // the game's reader has said what is wrong
  } catch (const UsageError& e) {
    std::fprintf(stderr, "karvosel-dat: %s\nTry 'karvosel-dat --help'.\n", e.what());
    return 2;
  } catch (const dat::DataError& e) {
    std::fprintf(stderr, "karvosel-dat: %s\n", e.what());
    return 1;
  }
}
