// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/scaler.h"

#include <algorithm>
#include <cstring>

#include "pc/vga.h"

namespace host::window {

namespace {

std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  const std::uint32_t rb = ((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w) >> 8;
  const std::uint32_t g = ((p & 0x00FF00u) * (256 - w) + (q & 0x00FF00u) * w) >> 8;
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

void mixRow(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = mix(a[i], b[i], w);
}

}  // namespace

std::vector<Scaler::Tap> Scaler::taps(int inSize, int outSize, bool smooth) {
  std::vector<Tap> t(static_cast<std::size_t>(std::max(outSize, 0)));
  if (inSize <= 0) return t;
  const long long n = inSize, m = outSize;
  if (!smooth) {
    for (long long i = 0; i < m; ++i) {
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
    const auto w = a == b ? 0u : static_cast<std::uint32_t>(((num % den) * 256 + den / 2) / den);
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
  plainCols_ = std::all_of(cols_.begin(), cols_.end(), [](const Tap& t) { return t.weight == 0; });
  wide_.assign(plainCols_ ? 0 : static_cast<std::size_t>(pc::kScreenHeight) * cols_.size(), 0);
  for (int i = 0; i < w; ++i) {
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
    const int end = std::min(endCol_[g], cols.end);
    std::fill(out + x, out + end, weight == 0 ? a[g] : mix(a[g], b[g], weight));
    x = end;
  }
}

std::vector<Rect> Scaler::scale(const std::uint32_t* picture, std::uint32_t* out, int pitch,
                                const std::vector<RowChange>* changed) {
  constexpr std::size_t kMostRects = 256;
  std::vector<Rect> rects;
  const int w = width();
  if (w == 0) return rects;
  const RowChange wholeRow = RowChange::whole(pc::kScreenWidth);
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const RowChange& c = changed ? (*changed)[static_cast<std::size_t>(y)] : wholeRow;
    RowChange& made = wideChanged_[static_cast<std::size_t>(y)];
    made = {};
    for (int k = 0; k < c.count; ++k) {
      const Span run = c.runs[static_cast<std::size_t>(k)];
      // The taps only go rightwards: both ends of the run say which output
      // columns show it.
      const Span cols{firstCol_[static_cast<std::size_t>(run.first)], endCol_[static_cast<std::size_t>(run.end - 1)]};
      made.add(cols);
      // Whole multiples across are made straight from the picture below.
      if (plainCols_) continue;
      const std::uint32_t* src = picture + y * pc::kScreenWidth;
      std::uint32_t* dst = wide_.data() + static_cast<std::size_t>(y) * w;
      for (int x = cols.first; x < cols.end; ++x) {
        const Tap& t = cols_[static_cast<std::size_t>(x)];
        dst[x] = t.weight == 0 ? src[t.a] : mix(src[t.a], src[t.b], t.weight);
      }
    }
  }
  above_.clear();
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Tap& t = rows_[y];
    const RowChange& first = wideChanged_[static_cast<std::size_t>(t.a)];
    const RowChange& more = wideChanged_[static_cast<std::size_t>(t.b)];
    if (first.empty() && (t.b == t.a || more.empty())) {
      above_.clear();
      continue;
    }
    RowChange runs = first;
    if (t.b != t.a) {
      for (int k = 0; k < more.count; ++k) runs.add(more.runs[static_cast<std::size_t>(k)]);
    }
    const int row = static_cast<int>(y);
    here_.clear();
    for (int k = 0; k < runs.count; ++k) {
      const Span cols = runs.runs[static_cast<std::size_t>(k)];
      bool joined = false;
      for (std::size_t i : above_) {
        Rect& r = rects[i];
        if (r.x == cols.first && r.w == cols.end - cols.first) {
          ++r.h;
          here_.push_back(i);
          joined = true;
          break;
        }
      }
      if (!joined) {
        here_.push_back(rects.size());
        rects.push_back({cols.first, row, cols.end - cols.first, 1});
      }
      if (plainCols_) {
        plainRow(picture + t.a * pc::kScreenWidth, picture + t.b * pc::kScreenWidth, t.weight, cols,
                 out + y * static_cast<std::size_t>(pitch));
        continue;
      }
      std::uint32_t* dst = out + y * static_cast<std::size_t>(pitch) + cols.first;
      const std::size_t n = static_cast<std::size_t>(cols.end - cols.first);
      const std::uint32_t* a = wide_.data() + static_cast<std::size_t>(t.a) * w + cols.first;
      if (t.weight == 0) std::memcpy(dst, a, n * sizeof *dst);
      else mixRow(a, wide_.data() + static_cast<std::size_t>(t.b) * w + cols.first, t.weight, dst, static_cast<int>(n));
    }
    std::swap(above_, here_);
  }
  if (rects.size() > kMostRects) {
    // Too many to send one by one: their bounding box instead.
    Rect box = rects.front();
    for (const Rect& r : rects) {
      const int x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
      box.x = std::min(box.x, r.x), box.y = std::min(box.y, r.y);
      box.w = x1 - box.x, box.h = y1 - box.y;
    }
    rects.assign(1, box);
  }
  return rects;
}

}  // namespace host::window
