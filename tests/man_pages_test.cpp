// SPDX-License-Identifier: GPL-2.0-or-later
// The manual pages say what the programs do: every option a program's
// --help names is in its page and every option its page names is one the
// program has, the tool's page has each of its commands, and each key the
// window's help names is one of the game page's controls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"

#ifndef KARVOSEL_DAT_TOOL
#define KARVOSEL_DAT_TOOL KARVOSEL_BINARY_DIR "/tools/karvosel-dat/karvosel-dat"
#endif

namespace {

using Words = std::set<std::string>;

const char kGame[] = KARVOSEL_BINARY_DIR "/src/karvosel";
const char kTool[] = KARVOSEL_DAT_TOOL;

// What `program --help` prints; empty, with a failure, if it does not end well.
std::string helpOf(const std::string& program) {
  std::FILE* p = popen(("'" + program + "' --help").c_str(), "r");
  if (p == nullptr) {
    ADD_FAILURE() << "cannot run " << program;
    return {};
  }
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program << " --help ended with " << status;
  return out;
}

// A page's text without its comments, fonts and escapes, one source line a
// line, each section from its heading on.
struct Page {
  std::vector<std::pair<std::string, std::string>> sections;  // name, text
  std::string section(const std::string& name) const {
    for (const auto& [n, text] : sections)
      if (n == name) return text;
    return {};
  }
};

Page readPage(const std::string& name) {
  const std::string roff = testfiles::readText(std::string(KARVOSEL_SOURCE_DIR) + "/dist/" + name);
  EXPECT_FALSE(roff.empty()) << "no page " << name;
  const std::regex font(R"(\\f[BIRP])");
  Page page{{{"", ""}}};
  std::size_t at = 0;
  for (std::size_t end; at < roff.size(); at = end + 1) {
    end = roff.find('\n', at);
    if (end == std::string::npos) end = roff.size();
    std::string line = roff.substr(at, end - at);
    if (line.starts_with(".\\\"")) continue;
    line = std::regex_replace(line, font, "");
    for (std::size_t dash; (dash = line.find("\\-")) != std::string::npos;) line.replace(dash, 2, "-");
    if (line.starts_with(".SH ")) page.sections.emplace_back(line.substr(4), "");
    page.sections.back().second += line + "\n";
  }
  return page;
}

// The options named in a text: a word that starts with one or two dashes
// and a letter, not inside a longer word.
Words optionsIn(const std::string& text) {
  static const std::regex option(R"((?:^|[^\w-])(--?[A-Za-z][\w-]*))");
  Words found;
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) found.insert((*it)[1]);
  return found;
}

std::string listed(const Words& words) {
  std::string s;
  for (const std::string& w : words) s += " " + w;
  return s;
}

Words without(const Words& a, const Words& b) {
  Words rest;
  for (const std::string& w : a)
    if (!b.contains(w)) rest.insert(w);
  return rest;
}

TEST(ManPages, NameEveryOptionOfTheirProgramsAndNoOther) {
  struct Case {
    const char* program;
    const char* page;
  };
  for (const Case& c : {Case{kGame, "karvosel.6"}, Case{kTool, "karvosel-dat.1"}}) {
    SCOPED_TRACE(c.page);
    const Words help = optionsIn(helpOf(c.program));
    ASSERT_TRUE(help.contains("--help")) << "no options found in the help of " << c.program;
    const Page page = readPage(c.page);
    // The examples call other programs too, with options of their own.
    Words named;
    for (const auto& [name, text] : page.sections)
      if (name != "EXAMPLES") named.merge(optionsIn(text));
    EXPECT_EQ(without(help, named), Words{}) << "in --help but not in the page:" << listed(without(help, named));
    EXPECT_EQ(without(named, help), Words{}) << "in the page but not in --help:" << listed(without(named, help));
  }
}

TEST(ManPages, TheToolsPageShowsEachOfItsCommands) {
  const std::string help = helpOf(kTool);
  Words commands, shown;
  static const std::regex command(R"((?:^|\n)  ([a-z]+) [A-Z-])");
  for (std::sregex_iterator it(help.begin(), help.end(), command), end; it != end; ++it) commands.insert((*it)[1]);
  ASSERT_FALSE(commands.empty()) << help;
  const std::string synopsis = readPage("karvosel-dat.1").section("SYNOPSIS");
  static const std::regex form(R"(\n\.B karvosel-dat ([a-z]+)\n)");
  for (std::sregex_iterator it(synopsis.begin(), synopsis.end(), form), end; it != end; ++it) shown.insert((*it)[1]);
  EXPECT_EQ(commands, shown) << synopsis;
}

// The keys the window's help names: function keys, chords, named keys, and
// a letter offered beside one of those ("P or Pause").
TEST(ManPages, TheGamesPageHasEveryKeyOfTheWindowAmongItsControls) {
  const std::string help = helpOf(kGame);
  static const std::regex key(R"(\b(F[0-9]{1,2}|(?:Alt|Ctrl|Shift)\+\w+|Esc|Pause|Backspace)\b|\b([A-Z]) or )");
  Words keys;
  for (std::sregex_iterator it(help.begin(), help.end(), key), end; it != end; ++it)
    keys.insert((*it)[1].matched ? (*it)[1] : (*it)[2]);
  if (keys.empty()) GTEST_SKIP() << "this build has no window, and its help names no keys";
  // A control is the first line of each entry, after .TP.
  const std::string controls = readPage("karvosel.6").section("CONTROLS");
  Words headings;
  static const std::regex heading(R"(\.TP\n\.BR? ([^\n]*))");
  static const std::regex word(R"([A-Za-z0-9+]+)");
  for (std::sregex_iterator it(controls.begin(), controls.end(), heading), end; it != end; ++it) {
    const std::string line = (*it)[1];
    for (std::sregex_iterator w(line.begin(), line.end(), word); w != end; ++w) headings.insert(w->str());
  }
  EXPECT_EQ(without(keys, headings), Words{})
      << "keys of the window's help that the page's controls lack:" << listed(without(keys, headings));
}

}  // namespace
