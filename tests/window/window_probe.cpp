// SPDX-License-Identifier: GPL-2.0-or-later
// Looks at what the window test recorded: pixels of a window capture (PPM)
// and the tones of the recorded sound (SDL's disk driver: 32-bit floats,
// one channel).
//
//   window_probe pixels FILE.ppm X,Y ...     one RRGGBB line for each place
//   window_probe count FILE.ppm RRGGBB X0 Y0 X1 Y1
//                                            pixels of that colour in the box
//   window_probe bounds FILE.ppm X0 Y0 X1 Y1 [RRGGBB]
//                                            the smallest box holding every
//                                            pixel but black (or every pixel
//                                            of that colour) in that box, as
//                                            X Y W H ("none" for none)
//   window_probe light FILE.ppm X0 Y0 X1 Y1  how bright that box is: the sum
//                                            of its pixels' channels, which
//                                            every step of a fade-out lowers
//   window_probe tones FILE.raw RATE         one line per tone
//   window_probe shot FILE.raw RATE          checks the nine tones of a shot
//   window_probe coverage CAPTURE.ppm GAME.ppm X0 Y0 W H
//                                            how much of the screen each game
//                                            row and column of the picture at
//                                            (X0, Y0, W x H) covers: prints
//                                            the largest departure from
//                                            H / 200 rows and W / 320 columns
//   window_probe cells FILE.ppm RRGGBB X0 Y0 W H
//                                            the 80x25 text screen shown at
//                                            (X0, Y0, W x H): a line a row,
//                                            '#' for a cell holding that
//                                            colour, '.' for one without,
//                                            blank cells at a line's end left
//                                            off; only colours that and black
//                                            on the whole screen, or it fails
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tone_analysis.h"

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  unsigned at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return static_cast<unsigned>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

bool readPpm(const char* path, Image& img) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.w >> img.h >> maxval;
  if (!in || magic != "P6" || maxval != 255 || img.w <= 0 || img.h <= 0) return false;
  in.get();
  img.rgb.resize(static_cast<std::size_t>(img.w) * img.h * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return static_cast<bool>(in);
}

bool readSamples(const char* path, std::vector<float>& x) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  x.resize(bytes.size() / sizeof(float));
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(x.size() * sizeof(float)),
            reinterpret_cast<char*>(x.data()));
  return static_cast<bool>(in) || in.eof();
}

int usage() {
  std::fprintf(stderr, "usage: window_probe pixels|count|bounds|light|tones|shot|coverage|cells ...\n");
  return 2;
}

// The nine rising tones of one shot, divisors 1200 down to 400, 10 ms each:
// somewhere in the recording, nine tones in a row that match.
int checkShot(const std::vector<window_test::MeasuredTone>& tones) {
  for (std::size_t first = 0; first + 9 <= tones.size(); ++first) {
    bool all = true;
    for (int i = 0; i < 9 && all; ++i) {
      const auto& t = tones[first + i];
      const double f = 1193182.0 / (1200 - 100 * i);
      all = std::abs(t.frequency - f) <= 0.01 * f && std::abs(t.length - 0.010) <= 0.001;
    }
    if (all) {
      std::printf("shot found at %.3f s\n", tones[first].start);
      return 0;
    }
  }
  std::printf("no shot among %zu tones\n", tones.size());
  return 1;
}

int channel(unsigned v, int c) { return static_cast<int>(v >> (16 - 8 * c) & 0xFF); }

// Each screen line of the picture is a blend of two neighbouring game
// lines; the blend that fits it best says how much of each it shows. A
// game line's coverage is what all screen lines give it. Lines next to a
// line just like them cannot be told apart and are left out.
double worstCoverage(const Image& shot, const Image& game, int x0, int y0, int w, int h, bool rows) {
  const int lines = rows ? 200 : 320, across = rows ? 320 : 200, screen = rows ? h : w;
  auto gameAt = [&](int line, int k) { return rows ? game.at(k, line) : game.at(line, k); };
  auto shotAt = [&](int s, int k) {
    const int along = (rows ? w : h) * (2 * k + 1) / (2 * across);
    return rows ? shot.at(x0 + along, y0 + s) : shot.at(x0 + s, y0 + along);
  };
  std::vector<double> cover(static_cast<std::size_t>(lines), 0);
  std::vector<bool> unclear(static_cast<std::size_t>(lines), false);
  for (int a = 0; a + 1 < lines; ++a) {
    long d = 0;
    for (int k = 0; k < across; ++k)
      for (int c = 0; c < 3; ++c) d += std::abs(channel(gameAt(a, k), c) - channel(gameAt(a + 1, k), c));
    if (d < 40 * across) unclear[static_cast<std::size_t>(a)] = unclear[static_cast<std::size_t>(a) + 1] = true;
  }
  for (int s = 0; s < screen; ++s) {
    const int centre = static_cast<int>((s + 0.5) * lines / screen);
    double best = 1e300, bestW = 0;
    int bestA = 0;
    for (int a = std::max(centre - 1, 0); a <= std::min(centre, lines - 2); ++a) {
      double num = 0, den = 0;
      for (int k = 0; k < across; ++k)
        for (int c = 0; c < 3; ++c) {
          const double ga = channel(gameAt(a, k), c), gb = channel(gameAt(a + 1, k), c), v = channel(shotAt(s, k), c);
          num += (v - ga) * (gb - ga);
          den += (gb - ga) * (gb - ga);
        }
      const double wt = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 0.5;
      double err = 0;
      for (int k = 0; k < across; ++k)
        for (int c = 0; c < 3; ++c) {
          const double ga = channel(gameAt(a, k), c), gb = channel(gameAt(a + 1, k), c), v = channel(shotAt(s, k), c);
          err += (v - ga - wt * (gb - ga)) * (v - ga - wt * (gb - ga));
        }
      if (err < best) best = err, bestW = wt, bestA = a;
    }
    cover[static_cast<std::size_t>(bestA)] += 1 - bestW;
    cover[static_cast<std::size_t>(bestA) + 1] += bestW;
  }
  double worst = 0;
  for (int g = 1; g + 1 < lines; ++g) {
    const auto i = static_cast<std::size_t>(g);
    if (unclear[i] || unclear[i - 1] || unclear[i + 1]) continue;
    worst = std::max(worst, std::abs(cover[i] - static_cast<double>(screen) / lines));
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string what = argv[1];
  if (what == "pixels" || what == "count" || what == "bounds" || what == "light") {
    Image img;
    if (!readPpm(argv[2], img)) {
      std::fprintf(stderr, "window_probe: cannot read %s\n", argv[2]);
      return 1;
    }
    if (what == "pixels") {
      for (int i = 3; i < argc; ++i) {
        int x = -1, y = -1;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= img.w || y >= img.h) {
          std::fprintf(stderr, "window_probe: %s is not a place in the %dx%d picture\n", argv[i], img.w, img.h);
          return 1;
        }
        std::printf("%06X\n", img.at(x, y));
      }
      return 0;
    }
    if (what == "bounds") {
      if (argc != 7 && argc != 8) return usage();
      const bool anyColour = argc == 7;
      const unsigned colour = anyColour ? 0 : static_cast<unsigned>(std::strtoul(argv[7], nullptr, 16));
      const int x0 = std::max(std::atoi(argv[3]), 0), y0 = std::max(std::atoi(argv[4]), 0);
      const int x1 = std::min(std::atoi(argv[5]), img.w - 1), y1 = std::min(std::atoi(argv[6]), img.h - 1);
      int left = x1 + 1, right = -1, top = y1 + 1, bottom = -1;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (anyColour ? img.at(x, y) != 0 : img.at(x, y) == colour) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      if (right < 0) std::printf("none\n");
      else std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
      return 0;
    }
    if (what == "light") {
      if (argc != 7) return usage();
      const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), x1 = std::atoi(argv[5]), y1 = std::atoi(argv[6]);
      long long sum = 0;
      for (int y = std::max(y0, 0); y <= y1 && y < img.h; ++y) {
        for (int x = std::max(x0, 0); x <= x1 && x < img.w; ++x) {
          for (int c = 0; c < 3; ++c) sum += channel(img.at(x, y), c);
        }
      }
      std::printf("%lld\n", sum);
      return 0;
    }
    if (argc != 8) return usage();
    const unsigned colour = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 16));
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), x1 = std::atoi(argv[6]), y1 = std::atoi(argv[7]);
    long n = 0;
    for (int y = std::max(y0, 0); y <= y1 && y < img.h; ++y) {
      for (int x = std::max(x0, 0); x <= x1 && x < img.w; ++x) n += img.at(x, y) == colour ? 1 : 0;
    }
    std::printf("%ld\n", n);
    return 0;
  }
  if ((what == "tones" || what == "shot") && argc == 4) {
    std::vector<float> x;
    if (!readSamples(argv[2], x)) {
      std::fprintf(stderr, "window_probe: cannot read %s\n", argv[2]);
      return 1;
    }
    const auto tones = window_test::findTones(x, std::atoi(argv[3]));
    if (what == "shot") return checkShot(tones);
    for (const auto& t : tones) std::printf("%.4f s  %.2f ms  %.1f Hz\n", t.start, t.length * 1000, t.frequency);
    return 0;
  }
  if (what == "coverage" && argc == 8) {
    Image shot, game;
    if (!readPpm(argv[2], shot) || !readPpm(argv[3], game) || game.w != 320 || game.h != 200) {
      std::fprintf(stderr, "window_probe: cannot read %s and a 320x200 %s\n", argv[2], argv[3]);
      return 1;
    }
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), w = std::atoi(argv[6]), h = std::atoi(argv[7]);
    if (x0 < 0 || y0 < 0 || w < 320 || h < 200 || x0 + w > shot.w || y0 + h > shot.h) return usage();
    std::printf("rows %.3f columns %.3f\n", worstCoverage(shot, game, x0, y0, w, h, true),
                worstCoverage(shot, game, x0, y0, w, h, false));
    return 0;
  }
  if (what == "cells" && argc == 8) {
    Image shot;
    if (!readPpm(argv[2], shot)) {
      std::fprintf(stderr, "window_probe: cannot read %s\n", argv[2]);
      return 1;
    }
    const unsigned colour = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 16));
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), w = std::atoi(argv[6]), h = std::atoi(argv[7]);
    if (x0 < 0 || y0 < 0 || w < 80 || h < 25 || x0 + w > shot.w || y0 + h > shot.h) return usage();
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        if (shot.at(x, y) != colour && shot.at(x, y) != 0) {
          std::fprintf(stderr, "window_probe: (%d, %d) is %06X, neither %06X nor black\n", x, y, shot.at(x, y), colour);
          return 1;
        }
      }
    }
    // A cell's top and bottom pixel rows are left out: a glyph's lowest row
    // may reach a pixel into the cell below where the rows scale unevenly.
    for (int row = 0; row < 25; ++row) {
      std::string line;
      for (int column = 0; column < 80; ++column) {
        const int left = x0 + column * w / 80, right = x0 + (column + 1) * w / 80;
        const int top = y0 + row * h / 25, bottom = y0 + (row + 1) * h / 25;
        bool lit = false;
        for (int y = top + 1; y < bottom - 1 && !lit; ++y) {
          for (int x = left; x < right && !lit; ++x) lit = shot.at(x, y) == colour;
        }
        line += lit ? '#' : '.';
      }
      std::printf("%s\n", line.substr(0, line.find_last_not_of('.') + 1).c_str());
    }
    return 0;
  }
  return usage();
}
