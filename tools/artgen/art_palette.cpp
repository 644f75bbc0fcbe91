// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/art_palette.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "artgen/detmath.h"

namespace art {

std::uint8_t Ramp::operator[](int k) const {
  if (k < 0) k = 0;
  if (k >= count) k = count - 1;
  return static_cast<std::uint8_t>(first + k);
}

// Scaling by count - 1 rather than count puts 0 on the first entry and 1 on the last: in a ramp of
// 5, 0.6 gives 2.4 and so entry 2.
std::uint8_t Ramp::nearest(double v) const { return (*this)[roundI(clamp01(v) * (count - 1))]; }

double bayer4(int x, int y) {
  static constexpr int kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The & 3 repeats the table every four pixels both ways. The half step keeps thresholds between
  // 1/32 and 31/32, so a value exactly on an entry is never pushed to the next.
  return (kOrder[y & 3][x & 3] + 0.5) / 16.0;
}

std::uint8_t Ramp::dithered(double v, int x, int y) const {
  const double pos = clamp01(v) * (count - 1);
  const int base = floorI(pos);
  // The fraction is the share of pixels that take the next entry: at 2.25, four of the 16
  // thresholds lie below 0.25, so 4 pixels in 16 show entry 3 and the rest entry 2.
  return (*this)[pos - base > bayer4(x, y) ? base + 1 : base];
}

namespace {

using Triple = std::array<int, 3>;

Triple parseTriple(const std::string& token, const std::string& at) {
  Triple t{};
  char c1 = 0, c2 = 0;
  std::istringstream in(token);
  // The eof test refuses trailing characters: in "1,2,3x" the last number stops at the x, short of
  // the token's end.
  if (!(in >> t[0] >> c1 >> t[1] >> c2 >> t[2]) || c1 != ',' || c2 != ',' || !in.eof())
    throw std::runtime_error(at + ": colour '" + token + "' is not R,G,B");
  for (int v : t)
    if (v < 0 || v > 63) throw std::runtime_error(at + ": intensity out of 0..63 in '" + token + "'");
  return t;
}

int parseIndex(std::istringstream& in, const std::string& at) {
  int i = -1;
  if (!(in >> i) || i < 0 || i > 255) throw std::runtime_error(at + ": expected a palette index 0..255");
  return i;
}

// Entry k of n blended through stops spread evenly over the ramp, rounded
// to the nearest intensity in integers.
Triple blend(const std::vector<Triple>& stops, int k, int n) {
  // A one-entry ramp takes its first stop and ignores the others; n - 1 would be a zero divisor
  // below.
  if (stops.size() == 1 || n == 1) return stops.front();
  const int den = n - 1;
  // Counts in parts of 1/den of a segment. With 3 stops, n = 5 and k = 3, num is 6 and den 4:
  // segment 1, 2/4 of the way to the last stop.
  const int num = k * static_cast<int>(stops.size() - 1);
  const std::size_t seg = static_cast<std::size_t>(num / den);
  // The last entry lands exactly on the last stop, which has no stop after it to blend with.
  if (seg + 1 >= stops.size()) return stops.back();
  const int frac = num % den;
  Triple out{};
  // Adding den / 2 rounds instead of cutting off: a quarter of the way from 0 to 63 gives 65 / 4 =
  // 16, not 15.
  for (int c = 0; c < 3; ++c) out[c] = (stops[seg][c] * (den - frac) + stops[seg + 1][c] * frac + den / 2) / den;
  return out;
}

}  // namespace

ArtPalette ArtPalette::parse(std::string_view text, const std::string& where) {
  ArtPalette table;
  // Kept across all lines, so no two names can share an entry. Entries that no line names stay
  // 0,0,0.
  std::array<bool, 256> taken{};
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    const std::string at = where + ":" + std::to_string(lineNo);
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string kind, name;
    if (!(in >> kind)) continue;
    if (!(in >> name)) throw std::runtime_error(at + ": missing name");
    if (table.ramps_.count(name)) throw std::runtime_error(at + ": '" + name + "' defined twice");
    const int first = parseIndex(in, at);
    int last = first;
    if (kind == "ramp") {
      last = parseIndex(in, at);
      if (last < first) throw std::runtime_error(at + ": ramp ends before it starts");
    } else if (kind != "colour") {
      throw std::runtime_error(at + ": expected 'colour' or 'ramp', not '" + kind + "'");
    }
    std::vector<Triple> stops;
    for (std::string token; in >> token;) stops.push_back(parseTriple(token, at));
    if (stops.empty()) throw std::runtime_error(at + ": no colour given");
    if (kind == "colour" && stops.size() != 1) throw std::runtime_error(at + ": a colour takes one R,G,B");
    const int n = last - first + 1;
    for (int k = 0; k < n; ++k) {
      const int i = first + k;
      if (taken[i]) throw std::runtime_error(at + ": entry " + std::to_string(i) + " is already given");
      taken[i] = true;
      const Triple t = blend(stops, k, n);
      for (int c = 0; c < 3; ++c) table.triples_[i * 3 + c] = static_cast<std::uint8_t>(t[c]);
    }
    // A single colour is stored as a ramp of one entry, so one map and one lookup serve both kinds
    // and a name cannot be used for each.
    table.ramps_[name] = Ramp{first, n};
  }
  return table;
}

const Ramp& ArtPalette::ramp(const std::string& name) const {
  const auto it = ramps_.find(name);
  if (it == ramps_.end()) throw std::runtime_error("palette has no colour named '" + name + "'");
  return it->second;
}

std::array<std::uint8_t, 3> ArtPalette::rgb(int i) const {
  return {triples_[i * 3], triples_[i * 3 + 1], triples_[i * 3 + 2]};
}

}  // namespace art
