// SPDX-License-Identifier: GPL-2.0-or-later
// The game's variables and the fields of its records as lists, in
// declaration order, for whatever has to walk them all: the state dump, the
// demos' checksum and their tests. A field added to a record and not to its
// list here breaks the build.
#pragma once
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "base/game_state.h"

// forEachField(record, visit) calls visit("name", record.name) for every
// field of the record, const or not, in declaration order.
#define KARVOSEL_FIELD(name) visit(#name, r.name)

template <class R, class Visit>
constexpr void forEachField(R& r, Visit&& visit) requires std::is_same_v<std::remove_const_t<R>, Rock> {
  KARVOSEL_FIELD(x);
  KARVOSEL_FIELD(y);
  KARVOSEL_FIELD(dx);
  KARVOSEL_FIELD(state);
  KARVOSEL_FIELD(tick);
  KARVOSEL_FIELD(variant);
}

template <class R, class Visit>
constexpr void forEachField(R& r, Visit&& visit) requires std::is_same_v<std::remove_const_t<R>, Star> {
  KARVOSEL_FIELD(x);
  KARVOSEL_FIELD(y);
  KARVOSEL_FIELD(speed);
}

template <class R, class Visit>
constexpr void forEachField(R& r, Visit&& visit) requires std::is_same_v<std::remove_const_t<R>, Image> {
  KARVOSEL_FIELD(width);
  KARVOSEL_FIELD(height);
  KARVOSEL_FIELD(loaded);
  KARVOSEL_FIELD(pixels);
}

template <class R, class Visit>
constexpr void forEachField(R& r, Visit&& visit) requires std::is_same_v<std::remove_const_t<R>, Palette> {
  KARVOSEL_FIELD(red);
  KARVOSEL_FIELD(green);
  KARVOSEL_FIELD(blue);
}

template <class R, class Visit>
constexpr void forEachField(R& r, Visit&& visit) requires std::is_same_v<std::remove_const_t<R>, HighScoreTable> {
  KARVOSEL_FIELD(initials);
  KARVOSEL_FIELD(points);
  KARVOSEL_FIELD(levelMarks);
}

template <class R, class Visit>
constexpr void forEachField(R& r, Visit&& visit) requires std::is_same_v<std::remove_const_t<R>, GameState> {
  KARVOSEL_FIELD(romFont);
  KARVOSEL_FIELD(vgaMemory);
  KARVOSEL_FIELD(backBuffer);
  KARVOSEL_FIELD(rockCount);
  KARVOSEL_FIELD(shipX);
  KARVOSEL_FIELD(shipY);
  KARVOSEL_FIELD(shotX);
  KARVOSEL_FIELD(shotY);
  KARVOSEL_FIELD(shotActive);
  KARVOSEL_FIELD(popupX);
  KARVOSEL_FIELD(popupY);
  KARVOSEL_FIELD(popupLength);
  KARVOSEL_FIELD(popupTimer);
  KARVOSEL_FIELD(popupActive);
  KARVOSEL_FIELD(framePhase);
  KARVOSEL_FIELD(score);
  KARVOSEL_FIELD(shipMinX);
  KARVOSEL_FIELD(shipMaxX);
  KARVOSEL_FIELD(shipMinY);
  KARVOSEL_FIELD(shipMaxY);
  KARVOSEL_FIELD(levelText);
  KARVOSEL_FIELD(timeLeft);
  KARVOSEL_FIELD(dataFileName);
  KARVOSEL_FIELD(levelTimeTable);
  KARVOSEL_FIELD(level);
  KARVOSEL_FIELD(lives);
  KARVOSEL_FIELD(soundOn);
  KARVOSEL_FIELD(livesText);
  KARVOSEL_FIELD(retiredRocks);
  KARVOSEL_FIELD(invulnerable);
  KARVOSEL_FIELD(fireCooldown);
  KARVOSEL_FIELD(shipFrame);
  KARVOSEL_FIELD(shipDied);
  KARVOSEL_FIELD(shieldEnergy);
  KARVOSEL_FIELD(shieldActive);
  KARVOSEL_FIELD(shipRestored);
  KARVOSEL_FIELD(shieldDrain);
  KARVOSEL_FIELD(fireDelay);
  KARVOSEL_FIELD(planetNames);
  KARVOSEL_FIELD(shotSound);
  KARVOSEL_FIELD(mouseButtons);
  KARVOSEL_FIELD(mouseX);
  KARVOSEL_FIELD(mouseY);
  KARVOSEL_FIELD(mouseDX);
  KARVOSEL_FIELD(mouseDY);
  KARVOSEL_FIELD(scoreText);
  KARVOSEL_FIELD(timeText);
  KARVOSEL_FIELD(dacRead);
  KARVOSEL_FIELD(surface);
  KARVOSEL_FIELD(highScores);
  KARVOSEL_FIELD(rocks);
  KARVOSEL_FIELD(stars);
  KARVOSEL_FIELD(rockImages);
  KARVOSEL_FIELD(shipImages);
  KARVOSEL_FIELD(gamePalette);
  KARVOSEL_FIELD(explosionImages);
  KARVOSEL_FIELD(backdropImage);
  KARVOSEL_FIELD(shotImage);
  KARVOSEL_FIELD(pictureImage);
}

#undef KARVOSEL_FIELD

namespace field_list {

// Converts to anything: a record initialised with N braced ones has at
// least N fields.
struct AnyValue {
  template <class T>
  operator T() const;
};
template <std::size_t>
using AnyAt = AnyValue;

template <class R, std::size_t... I>
constexpr bool initialisableWith(std::index_sequence<I...>) {
  return requires { R{{AnyAt<I>{}}...}; };
}

// How many fields the record has: each braced initialiser takes exactly one.
template <class R, std::size_t N = 0>
constexpr std::size_t declaredFields() {
  if constexpr (initialisableWith<R>(std::make_index_sequence<N + 1>{})) {
    return declaredFields<R, N + 1>();
  } else {
    return N;
  }
}

// True when the list names every field of the record, each once.
template <class R>
constexpr bool listsEveryField() {
  R record{};
  const void* seen[declaredFields<R>() + 1] = {};
  std::size_t listed = 0;
  bool once = true;
  forEachField(record, [&](const char*, const auto& field) {
    for (std::size_t i = 0; i < listed; ++i) once = once && seen[i] != &field;
    if (listed < std::size(seen)) seen[listed] = &field;
    ++listed;
  });
  return once && listed == declaredFields<R>();
}

static_assert(listsEveryField<Rock>(), "Rock: a field is missing from its list");
static_assert(listsEveryField<Star>(), "Star: a field is missing from its list");
static_assert(listsEveryField<Image>(), "Image: a field is missing from its list");
static_assert(listsEveryField<Palette>(), "Palette: a field is missing from its list");
static_assert(listsEveryField<HighScoreTable>(), "HighScoreTable: a field is missing from its list");
static_assert(listsEveryField<GameState>(), "GameState: a field is missing from its list");

}  // namespace field_list
