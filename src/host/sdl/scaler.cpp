// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/scaler.h"

#include <algorithm>
#include <cstring>

#include "pc/vga.h"

namespace host::window {

namespace {

// Resizes the picture in two passes, columns first and then rows, so a pixel blended both ways is
// made from two simple blends. setSize must come first: it works out the taps and the output
// columns that each game column reaches. On each scale call widenRows then records the changed
// columns, emitRows makes the output rows that show them, and mergeRects turns those rows into
// rectangles. wide_ lives on between calls, because an output row may blend a changed game row
// with an unchanged one. The first call after setSize therefore has to cover the whole picture.
std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  // Red and blue share one multiplication: the weights add up to 256, so blue's product stays
  // within 16 bits and cannot reach red. Green goes separately because it lies between them.
  // Blending 0 with 255 at w = 64 gives 16320 >> 8 = 63.
  const std::uint32_t rb = ((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w) >> 8;
  const std::uint32_t g = ((p & 0x00FF00u) * (256 - w) + (q & 0x00FF00u) * w) >> 8;
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

void mixRow(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = mix(a[i], b[i], w);
}

}  // namespace

// Gives one tap per output pixel, with a <= b, both within the game side and neither ever
// decreasing along the output. widenRows relies on that order.
std::vector<Scaler::Tap> Scaler::taps(int inSize, int outSize, bool smooth) {
  std::vector<Tap> t(static_cast<std::size_t>(std::max(outSize, 0)));
  if (inSize <= 0) return t;
  const long long n = inSize, m = outSize;
  if (!smooth) {
    for (long long i = 0; i < m; ++i) {
      // Takes the game pixel under the output pixel's centre. From 320 to 800, outputs 0 and 1
      // show pixel 0 and outputs 2 to 4 show pixel 1.
      const int a = static_cast<int>(std::min((2 * i + 1) * n / (2 * m), n - 1));
      t[static_cast<std::size_t>(i)] = {a, a, 0};
    }
    return t;
  }
  // Each game pixel repeated k times gives `big` pixels; output pixel i's
  // centre lies at u = ((2i + 1) big - m) / 2m of them.
  const long long k = std::max<long long>((m + n - 1) / n, 1), big = n * k;
  for (long long i = 0; i < m; ++i) {
    const long long num = std::max<long long>((2 * i + 1) * big - m, 0), den = 2 * m;
    const long long u0 = std::min(num / den, big - 1), u1 = std::min(u0 + 1, big - 1);
    const int a = static_cast<int>(u0 / k), b = static_cast<int>(u1 / k);
    // Two repeats of the same game pixel need no blend. From 320 to 800, output 1 has num 2080 and
    // den 1600, so repeats 1 and 2, both of pixel 0. Output 2 has num 4000, so repeats 2 and 3, of
    // pixels 0 and 1, with w = (800 * 256 + 800) / 1600 = 128, an even blend.
    const auto w = a == b ? 0u : static_cast<std::uint32_t>(((num % den) * 256 + den / 2) / den);
    // A weight that rounds to 0 or 256 becomes a single pixel with a == b, so a weight of 0 always
    // means one source and no change in a neighbour that isn't shown remakes the output.
    t[static_cast<std::size_t>(i)] = w == 0 ? Tap{a, a, 0} : w >= 256 ? Tap{b, b, 0} : Tap{a, b, w};
  }
  return t;
}

void Scaler::setSize(int w, int h, bool smooth) {
  cols_ = taps(pc::kScreenWidth, w, smooth);
  rows_ = taps(pc::kScreenHeight, h, smooth);
  wideChanged_.assign(pc::kScreenHeight, {});
  firstCol_.assign(pc::kScreenWidth, w);
  endCol_.assign(pc::kScreenWidth, 0);
  // Smooth scaling to a whole multiple, such as 640 columns, is plain too: the centres fall
  // exactly on the repeats and leave no remainder.
  plainCols_ = std::all_of(cols_.begin(), cols_.end(), [](const Tap& t) { return t.weight == 0; });
  wide_.assign(plainCols_ ? 0 : static_cast<std::size_t>(pc::kScreenHeight) * cols_.size(), 0);
  for (int i = 0; i < w; ++i) {
    // A blended column counts for both its game columns, so a change in either one makes it again.
    for (int c : {cols_[static_cast<std::size_t>(i)].a, cols_[static_cast<std::size_t>(i)].b}) {
      firstCol_[static_cast<std::size_t>(c)] = std::min(firstCol_[static_cast<std::size_t>(c)], i);
      endCol_[static_cast<std::size_t>(c)] = std::max(endCol_[static_cast<std::size_t>(c)], i + 1);
    }
  }
}

void Scaler::plainRow(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, Span cols,
                      std::uint32_t* out) const {
  for (int x = cols.first; x < cols.end;) {
    const auto g = static_cast<std::size_t>(cols_[static_cast<std::size_t>(x)].a);
    // Fills all the output columns of one game column at once, so its colour is mixed once. At 640
    // wide, output 6 shows column 3, which ends at 8.
    const int end = std::min(endCol_[g], cols.end);
    std::fill(out + x, out + end, weight == 0 ? a[g] : mix(a[g], b[g], weight));
    x = end;
  }
}

void Scaler::widenRows(const std::uint32_t* picture, const std::vector<RowChange>* changed) {
  const int w = width();
  const RowChange wholeRow = RowChange::whole(pc::kScreenWidth);
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const RowChange& c = changed ? (*changed)[static_cast<std::size_t>(y)] : wholeRow;
    RowChange& made = wideChanged_[static_cast<std::size_t>(y)];
    // Reset even where nothing changed, or emitRows would make the last pass's runs again.
    made = {};
    for (int k = 0; k < c.count; ++k) {
      const Span run = c.runs[static_cast<std::size_t>(k)];
      // The taps only go rightwards: both ends of the run say which output
      // columns show it.
      const Span cols{firstCol_[static_cast<std::size_t>(run.first)], endCol_[static_cast<std::size_t>(run.end - 1)]};
      // Recorded in both modes, since emitRows takes its columns from here even when wide_ is
      // unused.
      made.add(cols);
      // Whole multiples across are made straight from the picture later.
      if (plainCols_) continue;
      const std::uint32_t* src = picture + y * pc::kScreenWidth;
      std::uint32_t* dst = wide_.data() + static_cast<std::size_t>(y) * w;
      for (int x = cols.first; x < cols.end; ++x) {
        const Tap& t = cols_[static_cast<std::size_t>(x)];
        dst[x] = t.weight == 0 ? src[t.a] : mix(src[t.a], src[t.b], t.weight);
      }
    }
  }
}

void Scaler::emitRows(const std::uint32_t* picture, std::uint32_t* out, int pitch) {
  // The output rows that show a change, with the columns they show it in.
  // (Read once: what is kept is written where the compiler cannot tell it
  // from these.)
  const std::size_t h = rows_.size();
  const Tap* taps = rows_.data();
  const RowChange* wide = wideChanged_.data();
  made_.clear();
  for (std::size_t y = 0; y < h; ++y) {
    const Tap& t = taps[y];
    const RowChange& first = wide[t.a];
    const RowChange& more = wide[t.b];
    // An output row is left alone only if no game row it shows has changed; a change in `b` alone
    // is enough to remake it.
    if (first.empty() && (t.b == t.a || more.empty())) continue;
    made_.push_back({static_cast<int>(y), first});
    if (t.b == t.a) continue;
    // The blend needs both rows over the joined columns, so the runs of `b` go in beside those of
    // `a`.
    for (int k = 0; k < more.count; ++k) made_.back().runs.add(more.runs[static_cast<std::size_t>(k)]);
  }
  // Those columns of those rows, from the picture itself where columns are
  // whole multiples, else from the game rows at the output width.
  const auto w = static_cast<std::size_t>(width());
  for (const MadeRow& made : made_) {
    const Tap& t = rows_[static_cast<std::size_t>(made.y)];
    std::uint32_t* row = out + static_cast<std::size_t>(made.y) * static_cast<std::size_t>(pitch);
    for (int k = 0; k < made.runs.count; ++k) {
      const Span cols = made.runs.runs[static_cast<std::size_t>(k)];
      if (plainCols_) {
        plainRow(picture + t.a * pc::kScreenWidth, picture + t.b * pc::kScreenWidth, t.weight, cols, row);
        continue;
      }
      const std::size_t n = static_cast<std::size_t>(cols.end - cols.first);
      // Where only one of the two rows changed, the other's pixels here come from an earlier pass.
      const std::uint32_t* a = wide_.data() + static_cast<std::size_t>(t.a) * w + cols.first;
      if (t.weight == 0) std::memcpy(row + cols.first, a, n * sizeof *row);
      else
        mixRow(a, wide_.data() + static_cast<std::size_t>(t.b) * w + cols.first, t.weight, row + cols.first,
               static_cast<int>(n));
    }
  }
}

// With `changed`, pixels outside the made runs are not written, so `out` must still hold the
// previous result. `picture` must be complete all the same, as unchanged game rows may be read for
// a blend.
std::vector<Rect> Scaler::scale(const std::uint32_t* picture, std::uint32_t* out, int pitch,
                                const std::vector<RowChange>* changed) {
  // Before setSize the column tables are empty and widenRows would index past them.
  if (width() == 0) return {};
  widenRows(picture, changed);
  emitRows(picture, out, pitch);
  return mergeRects(made_);
}

}  // namespace host::window
