// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the made seed files of the fuzzers into DIR (fuzz/corpus):
//   karvosel-fuzz-corpus DIR
// Small archives with one tiny picture per entry, PCX files, data files
// with a new high-score entry in front, and demos. Each is a few hundred bytes to 1 KB,
// so that the fuzzers spend their time on the codes, not on copying.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datlib/archive_writer.h"
#include "datlib/file_bytes.h"
#include "datlib/shipped_scores.h"
#include "host/common/demo_format.h"
#include "res/rledat_layout.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

dat::Picture picture(int width, int height, int seed) {
  dat::Picture p{width, height, {}};
  // Stripes of two colours, one of them a run code (C0h and up), so that
  // runs cross row ends and single high colours need a run of one.
  for (int i = 0; i < width * height; ++i)
    p.pixels.push_back(static_cast<std::uint8_t>((i / 5 + seed) % 2 ? 0xC0 + seed % 64 : seed % 0xC0));
  return p;
}

dat::Archive archive(int entries) {
  dat::Archive a;
  for (std::size_t i = 0; i < a.palette.size(); ++i) a.palette[i] = static_cast<std::uint8_t>(i % 64);
  for (int e = 0; e < entries; ++e) a.entries.push_back(picture(1 + e % 4, 1 + e % 3, e));
  a.scores = dat::shippedScores();
  return a;
}

void put16(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A 256-colour PCX file: the size in its header, the codes at 128, the
// marker and 768 bytes of 8-bit colours at the end.
Bytes pcx(int width, int height, const Bytes& codes) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  put16(b, 8, width - 1);
  put16(b, 10, height - 1);
  b[65] = 1;
  put16(b, 66, width);
  b.insert(b.end(), codes.begin(), codes.end());
  b.push_back(12);
  for (std::size_t i = 0; i < rledat::kPaletteBytes; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

// The new entry (initials, points, mark) the fuzzer inserts, then the file.
Bytes scoreInput(const char* initials, std::int32_t points, char mark, const Bytes& file) {
  Bytes b(initials, initials + 3);
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(points) >> (8 * k)));
  b.push_back(static_cast<std::uint8_t>(mark));
  b.insert(b.end(), file.begin(), file.end());
  return b;
}

// A short demo: a frame of play polled over and over (keyboard, mouse,
// motion), a key, a click, and checkpoints on the way.
host::Demo demo(char mode) {
  using pc::InputPoll;
  host::Demo d;
  d.mode = mode;
  d.dataSize = 4000;
  d.dataChecksum = 0x0123456789ABCDEFULL;
  const auto tail = dat::shippedScores();
  d.scoreTail.assign(tail.begin(), tail.end());
  d.checkpointInterval = 16;
  d.runs = {{0, {InputPoll::keyTest, 0}, 1},
            {0, {InputPoll::mouseState, 0x1'0140'0064ULL}, 1},
            {0, {InputPoll::mouseMotion, 0x0003'FFFEULL}, 1},
            {3, {}, 60},
            {0, {InputPoll::keyTest, 0x1'1E61ULL}, 1},
            {0, {InputPoll::keyRead, 0x1E61}, 1},
            {0, {InputPoll::keyRead, pc::waitedAnswer(140, 0x011B)}, 1},
            {2, {}, 5},
            {0, {InputPoll::kbhit, 1}, 1},
            {0, {InputPoll::getch, 'A'}, 1}};
  for (const host::DemoRun& r : d.runs) d.end.answerCount += r.count;
  d.checkpoints = {{16, 0x1111}, {32, 0x2222}};
  d.end = {host::DemoEnd::How::host, 40, 40, 0x3333, 3, d.end.answerCount};
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: karvosel-fuzz-corpus DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  auto write = [&](const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories((dir / name).parent_path());
    dat::writeFileOrThrow((dir / name).string(), bytes);
  };

  const Bytes full = dat::serialize(archive(34));
  write("archive/all_entries.dat", full);
  write("archive/three_entries.dat", dat::serialize(archive(3)));
  // The last entry's codes end early: its pixels past the end are 255.
  dat::Archive cut = archive(2);
  cut.entries.push_back(picture(16, 8, 7));
  Bytes cutBytes = dat::serialize(cut);
  cutBytes.resize(rledat::scoreTailOffset(cutBytes.size()) - 6);
  write("archive/entry_cut_short.dat", cutBytes);

  write("pcx/run_across_rows.pcx", pcx(3, 4, {0xCA, 0x07, 0x01, 0xC1, 0xFE}));
  write("pcx/single_pixel.pcx", pcx(1, 1, {0xC0, 0x2A}));

  const auto tail = dat::shippedScores();
  Bytes small(40, 0x5A);
  small.insert(small.end(), tail.begin(), tail.end());
  write("high_scores/qualifies.bin", scoreInput("NEW", 12000, '3', small));
  write("high_scores/below_tenth.bin", scoreInput("LOW", 500, '1', small));
  Bytes reversed;
  for (std::size_t i = rledat::kScoreRecords; i-- > 0;) {
    const auto record = tail.begin() + static_cast<std::ptrdiff_t>(rledat::kScoreRecordBytes * i);
    reversed.insert(reversed.end(), record, record + rledat::kScoreRecordBytes);
  }
  write("high_scores/out_of_order.bin", scoreInput("MID", 9000, 'C', reversed));
  write("high_scores/short_file.bin", scoreInput("ABC", 2500, '2', Bytes(tail.begin(), tail.begin() + 30)));
  write("demo/short.demo", host::writeDemo(demo(0)));
  write("demo/mode_d.demo", host::writeDemo(demo('d')));
  return 0;
}
