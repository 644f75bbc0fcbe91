// SPDX-License-Identifier: GPL-2.0-or-later
// The command line, with a config file beneath it, on any words. Input: the
// config file's text up to the first zero byte, then the words, each ended
// by a zero byte. A refusal must say something, on one line unless a word
// it quotes holds a line break itself; a warning about the config file too.
#include <string>
#include <vector>

#include "host/common/options.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  const host::ConfigText config{"karvosel.ini", parts[0]};
  std::vector<std::string> words = {"karvosel"};
  words.insert(words.end(), parts.begin() + 1, parts.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  bool brokenWords = false;
  for (const std::string& part : parts) brokenWords = brokenWords || part.find('\n') != std::string::npos;
  std::string error, warning;
  const auto options = host::parseOptions(static_cast<int>(words.size()), argv.data(), error, &config, &warning);
  if (!options && error.empty()) fuzz::broken("a refusal that says nothing");
  if (!options && !brokenWords && error.find('\n') != std::string::npos)
    fuzz::broken("a refusal of more than one line: \"" + error + "\"");
  if (!brokenWords && warning.find('\n') != std::string::npos) fuzz::broken("a warning of more than one line");
  return 0;
}
