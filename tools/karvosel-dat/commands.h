// SPDX-License-Identifier: GPL-2.0-or-later
// The commands of karvosel-dat. Each returns the exit status; bad data
// throws dat::DataError, a wrong command line UsageError.
#pragma once
#include <stdexcept>
#include <string>

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int listArchive(const std::string& file);
int extractArchive(const std::string& file, const std::string& dir);
int buildArchive(const std::string& dir, const std::string& file);
int showScores(const std::string& file);
int resetScores(const std::string& file);
