// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_tape.h"

#include <algorithm>

namespace host {
namespace {

// Answers are folded in batches of this many, so that a long game keeps
// little of them in memory; a run cut at a batch's end goes on in the next.
constexpr std::size_t kBatch = 1 << 16;

// Folds a[from..] into runs, a[0..from) being the answers before them. At
// each place the period that repeats longest wins.
void foldAnswers(const std::vector<DemoAnswer>& a, std::size_t from, std::vector<DemoRun>& out) {
  std::size_t i = from;
  while (i < a.size()) {
    std::size_t bestLength = 0;
    int bestPeriod = 0;
    for (int period = 1; period <= kMaxPeriod && static_cast<std::size_t>(period) <= i; ++period) {
      const std::size_t back = static_cast<std::size_t>(period);
      std::size_t length = 0;
      while (i + length < a.size() && a[i + length] == a[i + length - back]) ++length;
      if (length > bestLength) {
        bestLength = length;
        bestPeriod = period;
      }
    }
    if (bestLength >= 2) {
      out.push_back({bestPeriod, {}, bestLength});
      i += bestLength;
    } else {
      out.push_back({0, a[i], 1});
      ++i;
    }
  }
}

}  // namespace

void DemoRecorder::add(const DemoAnswer& answer) {
  pending_.push_back(answer);
  ++count_;
  if (pending_.size() - folded_ >= kBatch) fold();
}

void DemoRecorder::fold() {
  foldAnswers(pending_, folded_, runs_);
  const std::size_t keep = std::min<std::size_t>(pending_.size(), kMaxPeriod);
  pending_.erase(pending_.begin(), pending_.end() - static_cast<std::ptrdiff_t>(keep));
  folded_ = pending_.size();
}

std::vector<DemoRun> DemoRecorder::runs() {
  fold();
  return runs_;
}

std::optional<DemoAnswer> DemoPlayer::next() {
  while (run_ < runs_.size() && playedInRun_ == runs_[run_].count) {
    ++run_;
    playedInRun_ = 0;
  }
  if (run_ == runs_.size()) return std::nullopt;
  const DemoRun& run = runs_[run_];
  const DemoAnswer answer =
      run.period == 0 ? run.answer : recent_[(played_ - static_cast<std::uint64_t>(run.period)) % kMaxPeriod];
  recent_[played_ % kMaxPeriod] = answer;
  ++played_;
  ++playedInRun_;
  return answer;
}

}  // namespace host
