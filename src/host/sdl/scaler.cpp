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
  wide_.assign(static_cast<std::size_t>(pc::kScreenHeight) * cols_.size(), 0);
  wideChanged_.assign(pc::kScreenHeight, {});
  firstCol_.assign(pc::kScreenWidth, w);
  endCol_.assign(pc::kScreenWidth, 0);
  for (int i = 0; i < w; ++i) {
    for (int c : {cols_[static_cast<std::size_t>(i)].a, cols_[static_cast<std::size_t>(i)].b}) {
      firstCol_[static_cast<std::size_t>(c)] = std::min(firstCol_[static_cast<std::size_t>(c)], i);
      endCol_[static_cast<std::size_t>(c)] = std::max(endCol_[static_cast<std::size_t>(c)], i + 1);
    }
  }
}

Span Scaler::outputCols(Span s) const {
  Span out;
  for (int c = s.first; c < s.end; ++c)
    out = out.with({firstCol_[static_cast<std::size_t>(c)], endCol_[static_cast<std::size_t>(c)]});
  return out;
}

std::vector<Rect> Scaler::scale(const std::uint32_t* picture, std::uint32_t* out, int pitch,
                                const std::vector<Span>* changed) {
  std::vector<Rect> rects;
  const int w = width();
  if (w == 0) return rects;
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const Span c = changed ? (*changed)[static_cast<std::size_t>(y)] : Span{0, pc::kScreenWidth};
    // Both ends of the changed run, to keep the work small for the stars.
    const Span cols = c.empty() ? Span{} : outputCols({c.first, c.first + 1}).with(outputCols({c.end - 1, c.end}));
    wideChanged_[static_cast<std::size_t>(y)] = cols;
    const std::uint32_t* src = picture + y * pc::kScreenWidth;
    std::uint32_t* dst = wide_.data() + static_cast<std::size_t>(y) * w;
    for (int x = cols.first; x < cols.end; ++x) {
      const Tap& t = cols_[static_cast<std::size_t>(x)];
      dst[x] = t.weight == 0 ? src[t.a] : mix(src[t.a], src[t.b], t.weight);
    }
  }
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Tap& t = rows_[y];
    const Span cols = wideChanged_[static_cast<std::size_t>(t.a)].with(wideChanged_[static_cast<std::size_t>(t.b)]);
    if (cols.empty()) continue;
    const int row = static_cast<int>(y);
    if (!rects.empty() && rects.back().y + rects.back().h == row && rects.back().x == cols.first &&
        rects.back().w == cols.end - cols.first)
      ++rects.back().h;
    else
      rects.push_back({cols.first, row, cols.end - cols.first, 1});
    std::uint32_t* dst = out + y * static_cast<std::size_t>(pitch) + cols.first;
    const std::size_t n = static_cast<std::size_t>(cols.end - cols.first);
    const std::uint32_t* a = wide_.data() + static_cast<std::size_t>(t.a) * w + cols.first;
    if (t.weight == 0)
      std::memcpy(dst, a, n * sizeof *dst);
    else
      mixRow(a, wide_.data() + static_cast<std::size_t>(t.b) * w + cols.first, t.weight, dst, static_cast<int>(n));
  }
  return rects;
}

}  // namespace host::window
