// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole program in-process, as its command line would, and keeps
// what it printed.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/program.h"
#include "host/headless/headless_host.h"

namespace testfiles {

// Runs host::runProgram inside the test process and returns its exit status with the captured
// stdout and stderr. The caller gives the arguments without the program name, which is put in
// front; without a window runner, only the headless front end is offered.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline Outcome runProgram(std::vector<std::string> words, host::WindowRunner window = nullptr,
                          host::WindowHelp windowHelp = nullptr) {
  words.insert(words.begin(), "karvosel");
  std::vector<char*> argv;
  // The pointers refer into words, so they are taken after the insertion above, which may move the
  // strings.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Outcome o;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  host::FrontEnds ends;
  ends.headless = &host::runHeadless;
  ends.window = window;
  ends.windowHelp = windowHelp;
  o.status = host::runProgram(static_cast<int>(words.size()), argv.data(), ends);
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

}  // namespace testfiles
