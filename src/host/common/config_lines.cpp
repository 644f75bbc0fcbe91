// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/config_lines.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host {

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Where each line starts, and one past the text's end.
std::vector<std::size_t> lineStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    starts.push_back(at + 1);
  if (starts.back() != text.size()) starts.push_back(text.size());
  return starts;
}

}  // namespace

bool isSectionHeader(std::string_view line) {
  const std::string_view t = trimmed(line);
  return t.size() > 1 && t.front() == '[' && t.back() == ']';
}

std::string settingName(std::string_view line) {
  const std::string_view t = trimmed(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || isSectionHeader(t)) return {};
  const std::size_t equals = t.find('=');
  // A switch alone on its line may carry a comment.
  std::string_view name = trimmed(t.substr(0, equals == std::string_view::npos ? t.find(';') : equals));
  if (name.size() > 1 && (name.front() == '"' || name.front() == '\'') && name.front() == name.back())
    name = name.substr(1, name.size() - 2);
  return std::string(name);
}

std::string settingsText(std::string_view text, const SettingKey& key) {
  const std::vector<std::size_t> starts = lineStarts(text);
  const std::size_t count = starts.size() - 1;
  std::vector<bool> counts(count, true);
  std::unordered_set<std::string> later;
  std::unordered_map<std::string, std::string> keys;  // a file names few settings, however long it is
  for (std::size_t i = count; i-- > 0;) {
    const std::string_view line = text.substr(starts[i], starts[i + 1] - starts[i]);
    if (isSectionHeader(line)) {
      counts[i] = false;
    } else if (const std::string name = settingName(line); !name.empty()) {
      auto known = keys.find(name);
      if (known == keys.end()) known = keys.emplace(name, key(name)).first;
      counts[i] = later.insert(known->second).second;
    }
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = text.substr(starts[i], starts[i + 1] - starts[i]);
    if (counts[i]) out += line;
    else if (line.back() == '\n') out += '\n';
  }
  return out;
}

std::optional<BadLine> firstBadLine(std::string_view text, const LinesRefused& refused) {
  const std::vector<std::size_t> starts = lineStarts(text);
  const auto lines = [&](std::size_t from, std::size_t to) {
    return text.substr(starts[from], starts[to] - starts[from]);
  };
  // The lines [low, high) are refused together; the first half that is
  // refused alone holds the first bad line, else the second half does.
  std::size_t low = 0, high = starts.size() - 1;
  bool lowAlone = false;  // whether line `low` alone was seen refused
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (refused(lines(low, middle))) {
      high = middle;
      lowAlone = high - low == 1;
    } else {
      low = middle;
      lowAlone = false;
    }
  }
  if (high == low || (!lowAlone && !refused(lines(low, high)))) return std::nullopt;
  std::string_view line = lines(low, high);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return BadLine{low + 1, line};
}

}  // namespace host
