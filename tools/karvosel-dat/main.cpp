// SPDX-License-Identifier: GPL-2.0-or-later
// karvosel-dat: the game's data file for people who want to look inside it
// or change it. The archive is read with the game's own readers, so the PC
// they reach is powered on first.
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "commands.h"
#include "datlib/data_error.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

using Operands = std::span<const std::string>;

// One way to call a command: its option (if any), the names of its
// operands, and its lines of help, each within 80 columns once indented.
struct Form {
  const char* command;
  // An empty string, never null, when the form has no option: formText and usage read its first
  // character without a test.
  const char* option;
  // The length of this list is also the number of operands the form demands; runCommand accepts
  // neither fewer nor more.
  std::vector<const char*> operands;
  // Lines are parted by a newline, with none needed after the last. formsHelp puts 23 columns
  // before each, which leaves 57 of the 80.
  const char* help;
  // Called only after the operand count has been checked, so the functions in the table may index
  // o[0] and o[1] directly.
  int (*run)(Operands);
};

// Help lists the forms in this order. Forms of one command need different options, since
// runCommand finds a form by its option, and the same operands, since usage prints those of the
// first one.
const Form kForms[] = {
    {"list",
     "",
     {"FILE"},
     "entries (number, use, size, run-length bytes), palette\n"
     "summary and high-score table",
     [](Operands o) { return listArchive(o[0]); }},
    {"extract",
     "",
     {"FILE", "DIR"},
     "every entry as DIR/entry-NN.png (8-bit indexed, in the\n"
     "archive's colours), DIR/palette.txt (256 lines \"r g b\",\n"
     "0 to 63), DIR/palette.png (its 256 colours, 16 x 16),\n"
     "DIR/scores.txt and DIR/manifest.txt",
     [](Operands o) { return extractArchive(o[0], o[1]); }},
    {"build",
     "",
     {"DIR", "FILE"},
     "the reverse: FILE from what extract wrote; an entry may\n"
     "instead be a 256-colour PCX file, DIR/entry-NN.pcx.\n"
     "A PNG may be indexed in any order or true colour: each\n"
     "pixel becomes palette.txt's index of its colour, and a\n"
     "colour not in palette.txt is refused (palette.txt holds\n"
     "0 to 63, as the VGA). To change an entry's size, change\n"
     "it in manifest.txt too",
     [](Operands o) { return buildArchive(o[0], o[1]); }},
    {"scores", "", {"FILE"}, "print the high-score table", [](Operands o) { return showScores(o[0]); }},
    {"scores",
     "--reset",
     {"FILE"},
     "put back the table the game ships with",
     [](Operands o) { return resetScores(o[0]); }},
};

// Gives, for example, "scores --reset FILE"; both the help's left column and the error messages
// use it.
std::string formText(const Form& f) {
  std::string s = f.command;
  if (*f.option != '\0') s += std::string(" ") + f.option;
  for (const char* name : f.operands) s += std::string(" ") + name;
  return s;
}

// The forms' help in two columns, a command's alone or every one.
std::string formsHelp(const std::string& command) {
  constexpr std::size_t kColumn = 23;
  std::string text;
  for (const Form& f : kForms) {
    if (!command.empty() && command != f.command) continue;
    std::string line = "  " + formText(f);
    // resize pads a short label but would cut a long one. The longest now, "scores --reset FILE"
    // with its indent, takes 21 of the 23 columns, so a longer form needs a larger kColumn.
    line.resize(kColumn, ' ');
    for (const char* at = f.help; *at != '\0';) {
      const char* end = std::strchr(at, '\n');
      const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
      text += line + std::string(at, length) + "\n";
      // Only the first line of a form's help has the label beside it; those after it get blanks of
      // the same width.
      line.assign(kColumn, ' ');
      // Steps over the newline if there was one. After the last line it stops on the closing zero,
      // which ends the loop.
      at += length + (end ? 1 : 0);
    }
  }
  return text;
}

constexpr const char* kClosing =
    "\n"
    "Exit status: 0 done, 1 bad or missing data, 2 wrong command line.\n"
    "Output files are written whole or not at all.\n";

int printHelp() {
  std::fputs(("Usage: karvosel-dat COMMAND ...\n"
              "Looks inside the game's data file (KARVOSEL.DAT) and changes it.\n"
              "\n" +
              formsHelp("") +
              "  COMMAND --help       that command's part of this text\n"
              "  --help, -h           this text\n"
              "  --version            the tool's name and the port's version\n" +
              kClosing)
                 .c_str(),
             stdout);
  return 0;
}

// A command's own forms, its usage named after the first one.
std::vector<const Form*> formsOf(const std::string& command) {
  // These point into kForms, which lasts as long as the program, so they may be handed on freely.
  std::vector<const Form*> forms;
  for (const Form& f : kForms)
    if (command == f.command) forms.push_back(&f);
  return forms;
}

// Needs at least one form, as it reads forms[0]; runCommand has refused unknown commands by then.
// For scores it gives "usage: karvosel-dat scores [--reset] FILE".
std::string usage(const std::vector<const Form*>& forms) {
  std::string options;
  for (const Form* f : forms)
    if (*f->option != '\0') options += std::string(options.empty() ? "" : "|") + f->option;
  std::string s = "usage: karvosel-dat " + std::string(forms[0]->command);
  if (!options.empty()) s += " [" + options + "]";
  for (const char* name : forms[0]->operands) s += std::string(" ") + name;
  return s;
}

int runCommand(const std::string& command, const std::vector<std::string>& words) {
  const std::vector<const Form*> forms = formsOf(command);
  if (forms.empty()) throw UsageError("unknown command \"" + command + "\"");
  // Each word that begins with '-' is an option; the rest are operands.
  std::string option;
  std::vector<std::string> operands;
  for (const std::string& w : words) {
    // A request for help is answered as soon as it is met, before the option is looked up and the
    // operands are counted, so "extract --help" works without FILE and DIR.
    if (w == "--help" || w == "-h") {
      std::fputs(("Usage: karvosel-dat " + command + " ...\n" + formsHelp(command) + kClosing).c_str(), stdout);
      return 0;
    }
    // A file whose own name begins with '-' has to be given with a path, as in ./-name, or it is
    // taken for an option.
    if (!w.starts_with('-')) {
      operands.push_back(w);
      continue;
    }
    // This also refuses the same option given twice.
    if (!option.empty())
      throw UsageError(command + ": one option at a time, not \"" + w + "\" too (" + usage(forms) + ")");
    option = w;
  }
  const Form* form = nullptr;
  // Without an option the string is empty and matches the form whose option is "". "list --reset"
  // matches none, because only the forms of the command itself are searched.
  for (const Form* f : forms)
    if (option == f->option) form = f;
  if (form == nullptr) throw UsageError(command + ": unknown option \"" + option + "\" (" + usage(forms) + ")");
  const std::string called = formText(*form);
  const std::string named = command + (option.empty() ? "" : " " + option);
  // The number of operands given is also the index of the first one missing: "extract FILE" has
  // one, so the message names operands[1], DIR.
  if (operands.size() < form->operands.size())
    throw UsageError(named + ": no " + form->operands[operands.size()] + " given (usage: karvosel-dat " + called + ")");
  // Here the form's own count is the index of the first operand too many: for "list a b" that is
  // 1, so the message quotes "b".
  if (operands.size() > form->operands.size())
    throw UsageError(named + ": too many operands, from \"" + operands[form->operands.size()] +
                     "\" on (usage: karvosel-dat " + called + ")");
  // The span only refers to the operands vector, which lives until the command has returned.
  return form->run(operands);
}

int run(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") return printHelp();
  // "help scores" takes the same path as "scores --help", so an unknown name after help is
  // reported as an unknown command.
  if (command == "help") return args.size() > 1 ? runCommand(args[1], {"--help"}) : printHelp();
  if (command == "--version") {
    std::printf("karvosel-dat (Karvosel port) %s\n", KARVOSEL_PORT_VERSION);
    return 0;
  }
  // Tested before runCommand, so that a mistyped option in first place is called an option and not
  // a command.
  if (command.starts_with('-')) throw UsageError("unknown option \"" + command + "\"");
  return runCommand(command, std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace

int main(int argc, char** argv) {
  // Static, so the host outlives the try block and every command run in it.
  static pc::NullHost host;
  pc::powerOn(host);
  try {
    // Skips the program's name, so args[0] in run is the command.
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
