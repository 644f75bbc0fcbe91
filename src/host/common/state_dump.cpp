// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/state_dump.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "base/game_state_fields.h"

namespace host {
namespace {

// The score's and the timer's texts live in buffers of this size, which the
// game does not always terminate.
constexpr std::size_t kTextBufferSize = 11;

class JsonWriter {
 public:
  // Every variable but `leftOut`, one a line.
  std::string variables(const GameState& g, const void* leftOut) {
    members(g, leftOut, "{\n  \"", ",\n  \"", [&](const auto& field) { variable(field); });
    out_ += "\n}\n";
    return std::move(out_);
  }

 private:
  // "name": value for each field but `leftOut`, the first after `open`,
  // the others after `separator`; `write` writes the value.
  template <class R, class Write>
  void members(const R& record, const void* leftOut, const char* open, const char* separator, Write write) {
    bool first = true;
    forEachField(record, [&](const char* name, const auto& field) {
      if (static_cast<const void*>(&field) == leftOut) return;
      out_ += first ? open : separator;
      first = false;
      out_ += name;
      out_ += "\": ";
      write(field);
    });
  }

  // Arrays of records and of texts, and the high scores, one element a
  // line; any other variable inline.
  template <class T>
  void variable(const T& v) {
    if constexpr (std::is_same_v<T, HighScoreTable>) {
      // Parallel arrays, written entry by entry.
      lines(std::size(v.points), [&](std::size_t i) {
        fields(
            v, [i](const auto& column) -> const auto& { return column[i]; });
      });
    } else if constexpr (std::is_array_v<T> &&
                         (std::is_class_v<std::remove_extent_t<T>> || std::is_array_v<std::remove_extent_t<T>>)) {
      lines(std::extent_v<T>, [&](std::size_t i) { value(v[i]); });
    } else {
      value(v);
    }
  }

  template <class T>
  void value(const T& v) {
    if constexpr (std::is_same_v<T, char>) {
      text(&v, 1, true);
    } else if constexpr (std::is_integral_v<T>) {
      out_ += std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_same_v<std::remove_extent_t<T>, char>) {
      text(v, std::extent_v<T>);
    } else if constexpr (std::is_array_v<T>) {
      out_ += '[';
      for (std::size_t i = 0; i < std::extent_v<T>; ++i) {
        if (i > 0) out_ += ", ";
        value(v[i]);
      }
      out_ += ']';
    } else if constexpr (std::is_same_v<T, const char*>) {
      if (v == nullptr) out_ += "null";
      else text(v, std::strlen(v));
    } else if constexpr (std::is_same_v<T, char*>) {
      if (v == nullptr) out_ += "null";
      else text(v, kTextBufferSize);
    } else if constexpr (std::is_pointer_v<T>) {
      out_ += v != nullptr ? "true" : "false";
    } else if constexpr (std::is_same_v<T, Image>) {
      // A slot's size and whether it is loaded; its pixels are the picture's.
      fields(
          v, [](const auto& field) -> const auto& { return field; }, &v.pixels);
    } else {
      static_assert(std::is_class_v<T>);
      fields(
          v, [](const auto& field) -> const auto& { return field; });
    }
  }

  // A record inline, each field as `pick` gives it, but `leftOut`.
  template <class R, class Pick>
  void fields(const R& record, Pick pick, const void* leftOut = nullptr) {
    out_ += '{';
    members(record, leftOut, "\"", ", \"", [&](const auto& field) { value(pick(field)); });
    out_ += '}';
  }

  // `each(i)` writes element i.
  template <class Each>
  void lines(std::size_t count, Each each) {
    out_ += '[';
    for (std::size_t i = 0; i < count; ++i) {
      out_ += i > 0 ? ",\n    " : "\n    ";
      each(i);
    }
    out_ += count > 0 ? "\n  ]" : "]";
  }

  // At most `capacity` bytes, up to the first zero byte unless `whole`.
  void text(const char* s, std::size_t capacity, bool whole = false) {
    out_ += '"';
    for (std::size_t i = 0; i < capacity && (whole || s[i] != '\0'); ++i) byte(static_cast<unsigned char>(s[i]));
    out_ += '"';
  }
  void byte(unsigned char c) {
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
      out_ += escaped;
    } else {
      out_ += static_cast<char>(c);
    }
  }

  std::string out_;
};

}  // namespace

std::string gameStateJson(const GameState& state) { return JsonWriter().variables(state, nullptr); }

std::string replayStateJson(const GameState& state) { return JsonWriter().variables(state, &state.dataFileName); }

}  // namespace host
