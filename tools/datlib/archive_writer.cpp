#include "datlib/archive_writer.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace dat {

namespace {
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

std::vector<std::uint8_t> encodeRle(const std::uint8_t* pixels, std::size_t count) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < count) {
    const std::uint8_t v = pixels[i];
    std::size_t run = 1;
    while (i + run < count && run < 63 && pixels[i + run] == v) ++run;
    if (run == 1 && (v & 0xC0) != 0xC0) {
      out.push_back(v);
    } else {
      out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(v);
    }
    i += run;
  }
  return out;
}

std::vector<std::uint8_t> serialize(const Archive& archive) {
  std::vector<std::uint8_t> out(archive.magic.begin(), archive.magic.end());
  put16(out, archive.word6);
  out.insert(out.end(), archive.palette.begin(), archive.palette.end());
  for (const Picture& p : archive.entries) {
    const std::vector<std::uint8_t> rle = encodeRle(p.pixels.data(), p.pixels.size());
    put32(out, static_cast<std::uint32_t>(rle.size()));
    put16(out, static_cast<std::uint16_t>(p.width - 1));
    put16(out, static_cast<std::uint16_t>(p.height - 1));
    out.insert(out.end(), rle.begin(), rle.end());
  }
  out.insert(out.end(), archive.scores.begin(), archive.scores.end());
  return out;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !flushed || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    std::remove(temp.c_str());
    errno = saved;
    return false;
  }
  return true;
}

}  // namespace dat
