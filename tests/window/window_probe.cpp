// SPDX-License-Identifier: GPL-2.0-or-later
// Looks at what the window test recorded: pixels of a window capture (PPM)
// and the tones of the recorded sound (SDL's disk driver: 32-bit floats,
// one channel).
//
//   window_probe pixels FILE.ppm X,Y ...     one RRGGBB line for each place
//   window_probe count FILE.ppm RRGGBB X0 Y0 X1 Y1
//                                            pixels of that colour in the box
//   window_probe tones FILE.raw RATE         one line per tone
//   window_probe shot FILE.raw RATE          checks the nine tones of a shot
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
  std::fprintf(stderr, "usage: window_probe pixels|count|tones|shot ...\n");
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string what = argv[1];
  if (what == "pixels" || what == "count") {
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
  return usage();
}
