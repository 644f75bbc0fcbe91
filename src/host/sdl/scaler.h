// SPDX-License-Identifier: GPL-2.0-or-later
// Scales the 320x200 picture to the size it has in the window. Smooth
// scaling first repeats every game pixel a whole number of times, to at
// least the target size, and then steps down to it with linear filtering:
// every game pixel comes out the same size, and only its edges are
// blended, so no row or column is a screen pixel thicker than its
// neighbours. Plain scaling takes the nearest game pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/rect_merge.h"
#include "host/sdl/geometry.h"

namespace host::window {

class Scaler {
 public:
  // The picture becomes w x h pixels.
  void setSize(int w, int h, bool smooth);
  int width() const { return static_cast<int>(cols_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // `picture` is 320x200 of 0xRRGGBB; `out` gets width() x height()
  // pixels, `pitch` pixels from one row to the next. With `changed` (the
  // changed runs of each game row) only the output pixels that show them
  // are made again, and the rectangles of those are returned (a few).
  std::vector<Rect> scale(const std::uint32_t* picture, std::uint32_t* out, int pitch,
                          const std::vector<RowChange>* changed = nullptr);

  // Where output pixel i of a side of `outSize` takes its colour from, on a
  // side of `inSize` game pixels: game pixels `a` and `b`, b weighing
  // `weight` of 256.
  struct Tap {
    int a = 0;
    int b = 0;
    std::uint32_t weight = 0;
  };
  static std::vector<Tap> taps(int inSize, int outSize, bool smooth);

 private:
  // The three steps of a pass. First the changed runs of every game row
  // become output columns, and where columns blend, those columns of the
  // row are made at the output width.
  void widenRows(const std::uint32_t* picture, const std::vector<RowChange>* changed);
  // Then every output row that shows a change is made, from the one or two
  // game rows it shows, and kept in made_ with its runs; mergeRects then
  // gathers those into rectangles.
  void emitRows(const std::uint32_t* picture, std::uint32_t* out, int pitch);
  // Output pixels `cols` of a row made from game rows a and b (b weighing
  // `weight`), when every output column shows one game column.
  void plainRow(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, Span cols,
                std::uint32_t* out) const;

  std::vector<Tap> cols_, rows_;
  std::vector<int> firstCol_, endCol_;  // each game column's output columns
  bool plainCols_ = false;              // no output column is a blend
  std::vector<std::uint32_t> wide_;     // each game row at the output width (blended columns only)
  std::vector<RowChange> wideChanged_;  // what the last pass made of each game row
  std::vector<MadeRow> made_;           // and the output rows it made
};

}  // namespace host::window
