// SPDX-License-Identifier: GPL-2.0-or-later
// The command line, with a config file beneath it, on any words. Input: the
// config file's text up to the first zero byte, then the words, each ended
// by a zero byte. A refusal must say something, and it and a warning about
// the config file are each one line of printable characters, whatever the
// words they echo hold.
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

  std::string error, warning;
  const auto options = host::parseOptions(static_cast<int>(words.size()), argv.data(), error, &config, &warning);
  if (!options && error.empty()) fuzz::broken("a refusal that says nothing");
  for (const std::string* said : {&error, &warning}) {
    for (const char c : *said) {
      if (static_cast<unsigned char>(c) < 0x20) fuzz::broken("a message with a control character: \"" + *said + "\"");
    }
  }
  return 0;
}
