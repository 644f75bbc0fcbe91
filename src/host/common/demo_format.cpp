// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_format.h"

#include <algorithm>
#include <cstring>

#include "host/common/demo_hash.h"

namespace host {
namespace {

// Turns a Demo into the bytes of a demo file and back, refusing bytes that break the format's
// rules. writeDemo builds the payload in one Writer, because its size must come before it, then
// wraps it in magic, format, size and checksum in a second. readDemo peels that envelope off first
// and matches the checksum before a Reader looks into the payload. The read helpers share that
// Reader, which keeps its position and its first error, and they must run in the order in which
// writePayload writes the fields, since later checks use what earlier ones stored in the Demo.
constexpr std::uint8_t kRepeatTag = 0x10;
constexpr std::size_t kMaxProgramText = 64;

class Writer {
 public:
  // Low seven bits go first, and the top bit marks that more follow: 300 becomes ACh 02h. The loop
  // tests at its end, so that 0 still gives one byte.
  void varint(std::uint64_t v) {
    do {
      std::uint8_t b = v & 0x7F;
      v >>= 7;
      if (v) b |= 0x80;
      out.push_back(b);
    } while (v);
  }
  void fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void byte(std::uint8_t b) { out.push_back(b); }
  template <class Bytes>
  void sized(const Bytes& bytes) {
    varint(bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
  }

  std::vector<std::uint8_t> out;
};

std::uint64_t getLe64(const std::uint8_t* b) {
  std::uint64_t v = 0;
  // Starts at the highest byte, so that b[0] ends up lowest, whatever the machine's own byte
  // order.
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

enum class VarintFault { none, pastEnd, tooLarge, notShortest, tooLong };

// The unsigned LEB128 number at `pos` into `v`, `pos` moved past what was
// read, and what is wrong with it, if anything; a number not in its
// shortest form still gives its value.
VarintFault decodeVarint(std::span<const std::uint8_t> bytes, std::size_t& pos, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (pos >= bytes.size()) return VarintFault::pastEnd;
    const std::uint8_t b = bytes[pos++];
    // Nine bytes have filled 63 bits by now, so the tenth has room for a single bit; anything
    // above 1 would be shifted out and lost.
    if (shift == 63 && b > 1) return VarintFault::tooLarge;
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    // A last byte of 0 after others adds nothing to the value: 80h 00h is 0 in two bytes where one
    // would do.
    if (!(b & 0x80)) return b == 0 && shift > 0 ? VarintFault::notShortest : VarintFault::none;
  }
  return VarintFault::tooLong;
}

// Reads a payload whose checksum has been found good: anything wrong now is
// a demo made wrongly, said with the offset in the file.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, std::size_t offset) : bytes_(bytes), offset_(offset) {}

  bool varint(std::uint64_t& v) {
    // Errors name where the number starts, not where decoding stopped.
    const std::size_t at = pos_;
    switch (decodeVarint(bytes_, pos_, v)) {
      case VarintFault::none: return true;
      case VarintFault::pastEnd: return fail("a number runs past the end", at);
      case VarintFault::tooLarge: return fail("a number too large", at);
      case VarintFault::notShortest: return fail("a number not in its shortest form", at);
      case VarintFault::tooLong: break;
    }
    return fail("a number too long", at);
  }
  bool fixed64(std::uint64_t& v) {
    // Subtracts rather than adding 8 to pos_; pos_ never passes the size, so the difference cannot
    // wrap.
    if (bytes_.size() - pos_ < 8) return fail("a hash runs past the end", pos_);
    v = getLe64(bytes_.data() + pos_);
    pos_ += 8;
    return true;
  }
  bool byte(std::uint8_t& b) {
    if (pos_ >= bytes_.size()) return fail("a field runs past the end", pos_);
    b = bytes_[pos_++];
    return true;
  }
  // A length, then that many bytes, at most `limit`.
  template <class Bytes>
  bool sized(Bytes& out, std::size_t limit, const char* what) {
    const std::size_t at = pos_;
    std::uint64_t n = 0;
    if (!varint(n)) return false;
    // Checked before anything is copied, so a huge length from the file cannot cause a huge
    // allocation. `what` is the message for this case alone.
    if (n > limit) return fail(what, at);
    if (bytes_.size() - pos_ < n) return fail("a field runs past the end", at);
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }
  // Keeps the first message only and returns false, so that callers can return the call itself.
  // The offset turns a payload position into one in the file: with the payload at byte 10,
  // position 5 is reported as byte 15.
  bool fail(const std::string& what, std::size_t at) {
    if (error_.empty()) error_ = "it is damaged: " + what + " at byte " + std::to_string(offset_ + at);
    return false;
  }

  std::size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }
  const std::string& error() const { return error_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_;
  std::size_t pos_ = 0;
  std::string error_;
};

void writePayload(Writer& w, const Demo& d) {
  w.sized(d.program);
  w.byte(static_cast<std::uint8_t>(d.mode));
  w.varint(d.dataSize);
  w.fixed64(d.dataChecksum);
  w.sized(d.scoreTail);
  w.varint(d.checkpointInterval);
  w.varint(d.runs.size());
  for (const DemoRun& r : d.runs) {
    // A single answer writes its kind as the tag and leaves out its count, which readRuns takes
    // from DemoRun's default of 1.
    if (r.period == 0) {
      w.byte(static_cast<std::uint8_t>(r.answer.kind));
      w.varint(r.answer.value);
    } else {
      // Period 3 gives tag 12h. The period must lie between 1 and kMaxPeriod, or readRuns will not
      // know the tag again.
      w.byte(static_cast<std::uint8_t>(kRepeatTag + r.period - 1));
      w.varint(r.count);
    }
  }
  w.varint(d.checkpoints.size());
  std::uint64_t previous = 0;
  for (const DemoCheckpoint& c : d.checkpoints) {
    // Only the distance is stored, so the frames must rise strictly from above 0: 256 and 512 are
    // written as 256 and 256. A frame that did not rise would give a step that readCheckpoints
    // refuses.
    w.varint(c.frame - previous);
    w.fixed64(c.hash);
    previous = c.frame;
  }
  w.byte(static_cast<std::uint8_t>(d.end.how));
  w.varint(d.end.hostCall);
  w.varint(d.end.frame);
  w.fixed64(d.end.hash);
  w.varint(static_cast<std::uint64_t>(d.end.status));
  w.varint(d.end.answerCount);
}

bool readRuns(Reader& r, Demo& d) {
  std::uint64_t count = 0;
  if (!r.varint(count)) return false;
  // Counts the answers that the runs stand for, not the runs: one single answer and a repeat of 9
  // make 10.
  std::uint64_t answers = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = r.pos();
    std::uint8_t tag = 0;
    if (!r.byte(tag)) return false;
    DemoRun run;
    if (tag >= kRepeatTag && tag < kRepeatTag + kMaxPeriod) {
      run.period = tag - kRepeatTag + 1;
      if (!r.varint(run.count)) return false;
      if (run.count == 0) return r.fail("an empty repeat", at);
      // A repeat copies from `period` places back, so at least that many answers must exist:
      // period 3 after two answers has no source.
      if (answers < static_cast<std::uint64_t>(run.period)) return r.fail("a repeat before its answers", at);
      // Compares with the room left, since the sum itself could wrap round and look small.
      if (run.count > UINT64_MAX - answers) return r.fail("too many answers", at);
    } else if (maxAnswer(tag) != 0) {
      run.answer.kind = static_cast<pc::InputPoll>(tag);
      if (!r.varint(run.answer.value)) return false;
      if (!answerFits(tag, run.answer.value)) return r.fail("an answer out of range for its poll", at);
    } else {
      return r.fail("unknown poll kind " + std::to_string(tag), at);
    }
    answers += run.count;
    d.runs.push_back(run);
  }
  // Kept here for readEnd, which compares it with the count stored in the file.
  d.end.answerCount = answers;
  return true;
}

bool readCheckpoints(Reader& r, Demo& d) {
  std::uint64_t count = 0;
  if (!r.varint(count)) return false;
  std::uint64_t frame = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = r.pos();
    std::uint64_t step = 0;
    DemoCheckpoint c;
    if (!r.varint(step) || !r.fixed64(c.hash)) return false;
    // A step of 0 would repeat a frame, or put the first checkpoint at frame 0; a step too large
    // would wrap round to an earlier frame.
    if (step == 0 || step > UINT64_MAX - frame) return r.fail("checkpoints out of order", at);
    frame += step;
    c.frame = frame;
    d.checkpoints.push_back(c);
  }
  return true;
}

bool readEnd(Reader& r, Demo& d) {
  const std::size_t at = r.pos();
  std::uint8_t how = 0;
  std::uint64_t status = 0, answers = 0;
  if (!r.byte(how) || !r.varint(d.end.hostCall) || !r.varint(d.end.frame) || !r.fixed64(d.end.hash) ||
      !r.varint(status) || !r.varint(answers)) {
    return false;
  }
  if (how != 1 && how != 2) return r.fail("an unknown way of ending", at);
  d.end.how = static_cast<DemoEnd::How>(how);
  // The two must agree: an end in the host names its call, numbered from 1, and an end in the game
  // has 0 there.
  if ((d.end.how == DemoEnd::How::host) != (d.end.hostCall != 0)) return r.fail("an end without its call", at);
  if (status > 255) return r.fail("an exit status out of range", at);
  d.end.status = static_cast<int>(status);
  // Looks only at the last checkpoint, which is enough because readCheckpoints has made them rise.
  if (!d.checkpoints.empty() && d.checkpoints.back().frame > d.end.frame)
    return r.fail("a checkpoint after the end", at);
  if (answers != d.end.answerCount) return r.fail("an answer count that does not match the answers", at);
  return true;
}

bool readPayload(Reader& r, Demo& d) {
  std::uint8_t mode = 0;
  if (!r.sized(d.program, kMaxProgramText, "a program name too long") || !r.byte(mode) || !r.varint(d.dataSize) ||
      !r.fixed64(d.dataChecksum) || !r.sized(d.scoreTail, rledat::kScoreTailBytes, "a score tail too long") ||
      !r.varint(d.checkpointInterval)) {
    return false;
  }
  d.mode = static_cast<char>(mode);
  if (d.checkpointInterval == 0) return r.fail("a checkpoint interval of 0", r.pos());
  // Replaying copies the tail over the end of a data file of this size, so a longer tail would
  // begin before the file does.
  if (d.scoreTail.size() > d.dataSize) return r.fail("a score tail longer than the data file", r.pos());
  // The order is that of the file, and readEnd also relies on the answer count and the checkpoints
  // that the first two leave in the Demo.
  if (!readRuns(r, d) || !readCheckpoints(r, d) || !readEnd(r, d)) return false;
  if (!r.atEnd()) return r.fail("bytes left over after the end", r.pos());
  return true;
}

// The envelope's numbers: a wrong one here is not a damaged payload but a
// file cut short or not a demo at all.
std::optional<std::uint64_t> envelopeVarint(std::span<const std::uint8_t> bytes, std::size_t& pos) {
  std::uint64_t v = 0;
  const VarintFault fault = decodeVarint(bytes, pos, v);
  // A longer form than needed is let through here, unlike in the payload, where Reader refuses it.
  if (fault == VarintFault::none || fault == VarintFault::notShortest) return v;
  return std::nullopt;
}

}  // namespace

// Each known kind has a largest answer above 0, so 0 is free to mean that the tag is no kind;
// readRuns and answerFits depend on this.
std::uint64_t maxAnswer(std::uint8_t kind) {
  switch (static_cast<pc::InputPoll>(kind)) {
    case pc::InputPoll::keyTest: return 0x1FFFF;
    case pc::InputPoll::keyRead: return 0xFFFF;
    case pc::InputPoll::shiftFlags: return 0xFF;
    case pc::InputPoll::mouseState: return 0xFFFF'FFFF'FFFFULL;
    case pc::InputPoll::mouseMotion: return 0xFFFF'FFFFULL;
    case pc::InputPoll::kbhit: return 1;
    case pc::InputPoll::getch: return 0xFF;
  }
  return 0;
}

bool answerFits(std::uint8_t kind, std::uint64_t value) {
  const std::uint64_t most = maxAnswer(kind);
  if (most == 0) return false;
  // Without a wait the whole value is the answer. With one, the bits from kWaitedShift up hold the
  // edges waited, so only those below are compared with the largest.
  if (!pc::waits(static_cast<pc::InputPoll>(kind))) return value <= most;
  return value != pc::kNeverAnswered && (value & ((1u << pc::kWaitedShift) - 1)) <= most;
}

std::uint64_t demoChecksum(std::span<const std::uint8_t> bytes) { return hash64(bytes.data(), bytes.size()); }

std::vector<std::uint8_t> writeDemo(const Demo& demo) {
  Writer payload;
  writePayload(payload, demo);
  Writer w;
  w.out.assign(std::begin(kDemoMagic), std::end(kDemoMagic));
  w.varint(kDemoFormat);
  w.sized(payload.out);
  // The checksum is worked out before its own bytes are appended, so it covers magic, format, size
  // and payload.
  w.fixed64(demoChecksum(w.out));
  // w.out is a member, not a local variable, so without the move it would be copied.
  return std::move(w.out);
}

std::optional<Demo> readDemo(std::span<const std::uint8_t> bytes, std::string& error) {
  constexpr std::size_t kMagicSize = sizeof kDemoMagic;
  // Compares only as many bytes as there are, so that a file cut inside the magic, say after
  // "KARV", is called truncated rather than no demo. An empty file is no demo.
  const std::size_t head = std::min(bytes.size(), kMagicSize);
  if (head == 0 || std::memcmp(bytes.data(), kDemoMagic, head) != 0) {
    error = "it is not a Karvosel demo";
    return std::nullopt;
  }
  std::size_t pos = head;
  const auto format = envelopeVarint(bytes, pos);
  const auto size = format ? envelopeVarint(bytes, pos) : std::nullopt;
  if (!size) {
    error = "it is truncated";
    return std::nullopt;
  }
  // Comes before the size is used, so that a demo of another format is named as such even if its
  // remaining bytes follow other rules.
  if (*format != kDemoFormat) {
    error = "it is in demo format " + std::to_string(*format) + "; this program plays format " +
            std::to_string(kDemoFormat);
    return std::nullopt;
  }
  const std::size_t available = bytes.size() - pos;
  // The first test keeps the subtraction in the second from wrapping. A payload of 100 bytes needs
  // 108 here; 120 would leave 12 of trailing garbage.
  if (available < 8 || *size > available - 8) {
    error = "it is truncated";
    return std::nullopt;
  }
  if (available - 8 > *size) {
    error = "it has " + std::to_string(available - 8 - *size) + " bytes of trailing garbage after its end";
    return std::nullopt;
  }
  const std::size_t checksumAt = pos + *size;
  if (getLe64(bytes.data() + checksumAt) != demoChecksum(bytes.first(checksumAt))) {
    error = "it is damaged: its checksum does not match";
    return std::nullopt;
  }
  Demo demo;
  // The span ends where the checksum starts, so no field can run into it.
  Reader reader(bytes.subspan(pos, *size), pos);
  if (!readPayload(reader, demo)) {
    error = reader.error();
    return std::nullopt;
  }
  return demo;
}

}  // namespace host
