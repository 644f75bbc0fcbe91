// SPDX-License-Identifier: GPL-2.0-or-later
// Finds the tones in recorded speaker samples and measures them: when each
// starts, how long it lasts (between the points where it passes half its
// steady loudness) and its pitch (from its rising zero crossings).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace window_test {

struct MeasuredTone {
  double start = 0;      // seconds
  double length = 0;     // seconds
  double frequency = 0;  // Hz
};

// Silence of at least `gapSeconds` separates two tones.
inline std::vector<MeasuredTone> findTones(const std::vector<float>& x, int rate, double gapSeconds = 0.001) {
  std::vector<MeasuredTone> tones;
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::abs(v));
  if (peak == 0) return tones;
  const float audible = 0.02f * peak;
  const auto gap = static_cast<std::size_t>(gapSeconds * rate);

  std::size_t i = 0;
  while (i < x.size()) {
    while (i < x.size() && std::abs(x[i]) < audible) ++i;
    if (i == x.size()) break;
    const std::size_t a = i;
    std::size_t last = i, quiet = 0;
    for (; i < x.size() && quiet < gap; ++i) {
      if (std::abs(x[i]) >= audible) {
        last = i;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    const std::size_t b = last + 1;  // the tone is [a, b)

    // Steady loudness: the median level of the middle half.
    std::vector<float> middle;
    for (std::size_t n = a + (b - a) / 4; n < b - (b - a) / 4; ++n) middle.push_back(std::abs(x[n]));
    if (middle.empty()) continue;
    std::nth_element(middle.begin(), middle.begin() + middle.size() / 2, middle.end());
    const float half = middle[middle.size() / 2] / 2;
    std::size_t m0 = a, m1 = b - 1;
    while (m0 < b && std::abs(x[m0]) < half) ++m0;
    while (m1 > m0 && std::abs(x[m1]) < half) --m1;

    std::vector<double> rising;
    for (std::size_t n = a + 1; n < b; ++n) {
      if (x[n - 1] < 0 && x[n] >= 0) rising.push_back(static_cast<double>(n - 1) + x[n - 1] / (x[n - 1] - x[n]));
    }
    MeasuredTone t;
    t.start = static_cast<double>(m0) / rate;
    t.length = static_cast<double>(m1 - m0 + 1) / rate;
    if (rising.size() >= 2) t.frequency = (rising.size() - 1) * rate / (rising.back() - rising.front());
    tones.push_back(t);
  }
  return tones;
}

}  // namespace window_test
