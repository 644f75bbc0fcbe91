// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_session.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <utility>

#include "host/common/demo_hash.h"
#include "pc/dos.h"
#include "pc/forwarding_host.h"
#include "pc/machine.h"
#include "res/rledat_layout.h"
#include "sys/read_file.h"
#include "sys/save_file.h"

namespace host {
namespace {

// Records a run of the game into a demo file, or replays one and checks that the run stays the
// same. open reads and checks the files first and gives back a session only if the run can start.
// From then on the PC must talk to host(), a wrapper that numbers its calls and reports each to
// enterHostCall before passing it on, while record and replay deal with the answers to input
// polls. A replay that differs goes through leaveSync, which keeps the first difference and ends
// the program. finish comes last: it writes the demo, or compares the ending and reports the
// result.
char modeCharacter(const std::optional<std::string>& mode) { return mode && !mode->empty() ? (*mode)[0] : '\0'; }

// A space does not count, so that a mode of one space shows as "mode 20h"; shown lets spaces
// through by itself. Bytes from 80h up fail one test or the other, whether char is signed or not.
bool printable(char c) { return c > ' ' && c < 0x7F; }

std::string describeMode(char c) {
  if (c == '\0') return "no mode";
  if (printable(c)) return std::string("mode '") + c + "'";
  char hex[16];
  // The cast keeps a negative char from being widened with its sign: E9h prints as "mode E9h", not
  // as eight digits.
  std::snprintf(hex, sizeof hex, "mode %02Xh", static_cast<unsigned char>(c));
  return hex;
}

// The text may come from a demo file and hold any bytes, so control characters are replaced before
// they reach the terminal.
std::string shown(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += printable(c) || c == ' ' ? c : '?';
  return out + "\"";
}

const char* pollName(pc::InputPoll poll) {
  switch (poll) {
    case pc::InputPoll::keyTest: return "the keyboard test";
    case pc::InputPoll::keyRead: return "a key read";
    case pc::InputPoll::shiftFlags: return "the shift flags";
    case pc::InputPoll::mouseState: return "the mouse";
    case pc::InputPoll::mouseMotion: return "the motion counters";
    case pc::InputPoll::kbhit: return "kbhit";
    case pc::InputPoll::getch: return "getch";
  }
  return "an unknown poll";
}

}  // namespace

bool wantsDemo(const Options& options) { return options.recordFile || options.playbackFile || options.timedemoFile; }

// Passes every call of the PC on to the front end's host, telling the
// session first of each call it numbers. Calls after the one the run ended
// in (the text mode of the game's closing message) only pass.
class DemoSession::FrontEnd final : public pc::ForwardingHost {
 public:
  FrontEnd(DemoSession& session, pc::Host& inner) : ForwardingHost(inner), session_(session) {}

  void waitUntil(pc::Machine& pc, pc::Micros t) override {
    call(pc, std::nullopt, [&] { ForwardingHost::waitUntil(pc, t); });
  }
  void retrace(pc::Machine& pc, pc::Frame frame) override {
    // The one call that hands on a frame, and so the one at which checkpoints are taken or
    // compared.
    call(pc, frame, [&] { ForwardingHost::retrace(pc, frame); });
  }
  void tone(pc::Machine& pc, const pc::Tone& t) override {
    call(pc, std::nullopt, [&] { ForwardingHost::tone(pc, t); });
  }
  void toneStart(pc::Machine& pc, std::uint16_t divisor) override {
    call(pc, std::nullopt, [&] { ForwardingHost::toneStart(pc, divisor); });
  }
  void videoMode(pc::Machine& pc, std::uint8_t mode) override {
    call(pc, std::nullopt, [&] { ForwardingHost::videoMode(pc, mode); });
  }
  // Not numbered: a replay answers the game's reads from the demo without
  // asking the devices, so it never makes this call. A run that the front
  // end ends here (the window closed while it caught up) ends at the next
  // numbered call instead, where its replay can end too.
  void beforeInput(pc::Machine& pc) override {
    // The run is over, so no numbered call would come to throw a kept exception; it passes
    // straight through.
    if (session_.endedIn_ != 0) {
      ForwardingHost::beforeInput(pc);
      return;
    }
    try {
      ForwardingHost::beforeInput(pc);
    } catch (...) {
      // Only the first ending is kept; the next numbered call throws it.
      if (!ending_) ending_ = std::current_exception();
    }
  }

 private:
  template <class Forward>
  void call(pc::Machine& pc, std::optional<pc::Frame> retrace, Forward forward) {
    if (session_.endedIn_ != 0) {
      forward();
      return;
    }
    // Counts from 1, which leaves 0 in endedIn_ to mean that the run did not end in a call.
    // Recording and replay must number the same calls, or hostCall would point at a different one.
    const std::uint64_t number = ++calls_;
    // Stands outside the try, so that an exit raised by the session's own checks is not taken for
    // the front end ending the run.
    session_.enterHostCall(pc, number, retrace);
    try {
      // Takes the kept ending out before throwing it. The call is not forwarded then, but its
      // number is recorded as the one the run ended in.
      if (ending_) std::rethrow_exception(std::exchange(ending_, nullptr));
      forward();
    } catch (...) {
      session_.endedInHostCall(number);
      throw;
    }
  }

  DemoSession& session_;
  std::uint64_t calls_ = 0;
  std::exception_ptr ending_;  // how the front end ended the run while the game read
};

// The wrapper gets *this while the session is still being built; that works because its
// constructor only stores the reference.
DemoSession::DemoSession(Kind kind, std::string demoFile, pc::Host& frontEnd)
    : kind_(kind), demoFile_(std::move(demoFile)), frontEnd_(std::make_unique<FrontEnd>(*this, frontEnd)) {}

DemoSession::~DemoSession() = default;

pc::Host& DemoSession::host() { return *frontEnd_; }

std::unique_ptr<DemoSession> DemoSession::open(const Options& options, const std::string& dataFile, pc::Host& frontEnd,
                                               int& status) {
  // If several files are given, recording wins over playback, and playback over timedemo.
  Kind kind = Kind::record;
  std::string file;
  if (options.recordFile) {
    file = *options.recordFile;
  } else if (options.playbackFile) {
    kind = Kind::playback;
    file = *options.playbackFile;
  } else {
    kind = Kind::timedemo;
    file = options.timedemoFile.value_or("");
  }
  std::unique_ptr<DemoSession> session(new DemoSession(kind, file, frontEnd));
  const bool ready = kind == Kind::record ? session->prepareRecording(options, dataFile, status)
                                          : session->prepareReplay(options, dataFile, status);
  // The prepare function has printed the reason and set status: 1 for a file that cannot be read,
  // written or copied, 2 for a demo that cannot be played.
  if (!ready) return nullptr;
  // Set after the preparation, so that reading and hashing the files do not count in the
  // timedemo's time.
  session->started_ = std::chrono::steady_clock::now();
  return session;
}

bool DemoSession::prepareRecording(const Options& options, const std::string& dataFile, int& status) {
  sys::ReadError readError;
  const auto data = sys::readWholeFile(dataFile, readError, rledat::kMaxFileBytes);
  if (!data) {
    std::fprintf(stderr, "karvosel: cannot record: cannot read the data file %s: %s\n", dataFile.c_str(),
                 readError.text.c_str());
    status = 1;
    return false;
  }
  std::string error;
  // Asked before the game starts, so that an unusable path shows up now and not after a whole run
  // has been played.
  if (!sys::canSave(demoFile_, error)) {
    std::fprintf(stderr, "karvosel: cannot record to %s: %s\n", demoFile_.c_str(), error.c_str());
    status = 1;
    return false;
  }
  demo_.mode = modeCharacter(options.mode);
  demo_.dataSize = data->size();
  // Covers the whole file as it is before the run, scores included. The tail saved next lets a
  // replay rebuild these bytes after the scores have changed.
  demo_.dataChecksum = hash64(data->data(), data->size());
  demo_.scoreTail.assign(data->end() - static_cast<std::ptrdiff_t>(scoreTailSize(data->size())), data->end());
  gameDataFile_ = dataFile;
  mode_ = options.mode;
  // One snapshot, allocated once and filled again at every numbered call.
  lastCall_ = std::make_unique<StateSnapshot>();
  return true;
}

bool DemoSession::prepareReplay(const Options& options, const std::string& dataFile, int& status) {
  // Returns false, so that each check can refuse and leave in one statement.
  auto refuse = [&](const std::string& reason) {
    std::fprintf(stderr, "karvosel: cannot play the demo %s: %s\n", demoFile_.c_str(), reason.c_str());
    status = 2;
    return false;
  };
  sys::ReadError readError;
  const auto bytes = sys::readWholeFile(demoFile_, readError);
  if (!bytes) return refuse("cannot read it: " + readError.text);
  std::string error;
  auto demo = readDemo(*bytes, error);
  if (!demo) return refuse(error);
  if (demo->program != kProgramVersion) {
    return refuse("it was recorded by " + shown(demo->program) + "; this is " + shown(kProgramVersion));
  }
  auto data = sys::readWholeFile(dataFile, readError, rledat::kMaxFileBytes);
  if (!data) return refuse("cannot read the data file " + dataFile + ": " + readError.text);
  // The game as it was, with the high scores it began with.
  if (data->size() == demo->dataSize) {
    // For a file of 1000 bytes and a tail of 80, bytes 920 to 999 are replaced. The hash below
    // then differs only if something before them does. Equal sizes, and readDemo's limit on the
    // tail, keep the copy inside the data.
    std::copy(demo->scoreTail.begin(), demo->scoreTail.end(),
              data->end() - static_cast<std::ptrdiff_t>(demo->scoreTail.size()));
  }
  if (data->size() != demo->dataSize || hash64(data->data(), data->size()) != demo->dataChecksum) {
    return refuse("it was recorded with another data file than " + dataFile);
  }
  const char mode = modeCharacter(options.mode);
  // Only a mode given by the user can clash; without one, the recorded mode is taken over below.
  if (options.mode && mode != demo->mode) {
    return refuse("it was recorded with " + describeMode(demo->mode) + ", not " + describeMode(mode));
  }
  // The game gets a copy holding the recorded scores, so the patched bytes never go into the
  // user's own data file.
  if (!scratch_.create(*data, error)) {
    std::fprintf(stderr, "karvosel: cannot play the demo %s: cannot copy the data file: %s\n", demoFile_.c_str(),
                 error.c_str());
    status = 1;
    return false;
  }
  demo_ = std::move(*demo);
  // Must follow the move above: the player is built from the runs in demo_, and those in the local
  // demo are gone.
  player_ = std::make_unique<DemoPlayer>(demo_.runs);
  gameDataFile_ = scratch_.path();
  if (demo_.mode != '\0') mode_ = std::string(1, demo_.mode);
  return true;
}

void DemoSession::enterHostCall(const pc::Machine& pc, std::uint64_t number, std::optional<pc::Frame> retrace) {
  if (kind_ == Kind::record) {
    // Any call may turn out to be the one the run ends in.
    lastCall_->take(pc);
    lastCallFrame_ = pc.frame();
    // With an interval of 256, frames 256, 512 and so on get a checkpoint. Frame 0 is left out, as
    // the file format cannot hold a first step of 0.
    if (retrace && *retrace > 0 && *retrace % demo_.checkpointInterval == 0) {
      demo_.checkpoints.push_back({*retrace, stateHash(pc)});
    }
    return;
  }
  if (retrace && nextCheckpoint_ < demo_.checkpoints.size()) {
    const DemoCheckpoint& checkpoint = demo_.checkpoints[nextCheckpoint_];
    // Uses >= so that a checkpoint whose frame was skipped is noticed: if 512 is due and the next
    // retrace is 513, the replay has left sync, whatever the state.
    if (*retrace >= checkpoint.frame) {
      ++nextCheckpoint_;
      if (*retrace != checkpoint.frame || checkedHash(pc) != checkpoint.hash) {
        leaveSync(*retrace, "the game's state differs from the recording");
      }
    }
  }
  // The recorded run ended as this call began, so the replay compares answers, frame and state
  // here, before the call is forwarded.
  if (demo_.end.how == DemoEnd::How::host && number == demo_.end.hostCall) {
    if (player_->played() != demo_.end.answerCount) {
      leaveSync(pc.frame(), "the game has asked for fewer answers than were recorded");
    }
    if (pc.frame() != demo_.end.frame || checkedHash(pc) != demo_.end.hash) {
      leaveSync(pc.frame(), "the game's state at the end differs from the recording");
    }
    // Set before the exit, since finishReplay reads it to know that the end has already been
    // checked.
    reachedEnd_ = true;
    pc::exitProgram(0);
  }
  // However many answers the demo holds, the recorded run went no further.
  if (retrace && *retrace > demo_.end.frame) {
    leaveSync(*retrace, "the game runs on past the recorded end at frame " + std::to_string(demo_.end.frame));
  }
}

// Hashes the state and adds the time spent to checking_, which finishReplay takes off the measured
// time.
std::uint64_t DemoSession::checkedHash(const pc::Machine& pc) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t h = stateHash(pc);
  checking_ += std::chrono::steady_clock::now() - start;
  return h;
}

std::optional<std::uint64_t> DemoSession::replay(pc::InputPoll poll) {
  if (kind_ == Kind::record) return std::nullopt;
  // Takes the next answer whatever its kind; the kind is compared below, so a game that asks in
  // another order is caught at the first wrong poll.
  const auto answer = player_->next();
  if (!answer) {
    // The recording ended in a call of the front end while the game waited
    // here: the replay waits too, and ends in that call.
    if (pc::waits(poll) && demo_.end.how == DemoEnd::How::host) return pc::kNeverAnswered;
    // The lines below use the answer without testing it again, so they depend on leaveSync not
    // returning.
    leaveSync(pc::machine().frame(), "the game asks for more answers than were recorded");
  }
  if (answer->kind != poll) {
    leaveSync(pc::machine().frame(),
              std::string("the game asks ") + pollName(poll) + " where the recording has " + pollName(answer->kind));
  }
  if (poll == pc::InputPoll::mouseState) {
    // The game never sees the driver's cursor now, but a window draws it:
    // it goes where the recorded one was.
    pc::machine().mouse.setPosition(static_cast<std::int16_t>(answer->value >> 16),
                                    static_cast<std::int16_t>(answer->value));
  }
  return answer->value;
}

void DemoSession::record(pc::InputPoll poll, std::uint64_t answer) {
  if (kind_ == Kind::record) recorder_.add({poll, answer});
}

void DemoSession::leaveSync(std::uint64_t frame, std::string reason) {
  // Later differences mostly follow from the first, so that one alone is kept for the report.
  if (!leftSyncAt_) {
    leftSyncAt_ = frame;
    syncReport_ = std::move(reason);
  }
  pc::exitProgram(1);
}

int DemoSession::finish(std::optional<int> status) {
  return kind_ == Kind::record ? finishRecording(status) : finishReplay(status);
}

int DemoSession::finishRecording(std::optional<int> status) {
  // A run that ended without a status counts as failed.
  const int exitStatus = status.value_or(1);
  DemoEnd& end = demo_.end;
  if (endedIn_ != 0) {
    end.how = DemoEnd::How::host;
    end.hostCall = endedIn_;
    // Frame and hash come from the snapshot taken as the call began, because the machine may have
    // changed during it. A replay compares at that same point.
    end.frame = lastCallFrame_;
    end.hash = lastCall_->hash();
  } else {
    end.how = DemoEnd::How::game;
    end.hostCall = 0;
    end.frame = pc::poweredOn() ? pc::machine().frame() : 0;
    // A run that ended before the machine was powered on has no state to hash, so frame and hash
    // are stored as 0.
    end.hash = pc::poweredOn() ? stateHash(pc::machine()) : 0;
  }
  // Keeps the low byte, since readDemo refuses anything above 255: -1 is stored as 255.
  end.status = exitStatus & 0xFF;
  demo_.runs = recorder_.runs();
  end.answerCount = recorder_.count();
  const std::vector<std::uint8_t> bytes = writeDemo(demo_);
  std::string error;
  if (!sys::saveFile(demoFile_, bytes, error)) {
    std::fprintf(stderr, "karvosel: cannot write the demo %s: %s\n", demoFile_.c_str(), error.c_str());
    // A demo that could not be written makes a good run fail, but a status that already tells of a
    // failure is kept.
    return exitStatus != 0 ? exitStatus : 1;
  }
  std::printf("demo recorded to %s: %" PRIu64 " frames, %zu bytes\n", demoFile_.c_str(), end.frame, bytes.size());
  std::fflush(stdout);
  return exitStatus;
}

int DemoSession::finishReplay(std::optional<int> status) {
  // The game's own time: the replay's checks of its state are not counted.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_ - checking_).count();
  const std::uint64_t frame = pc::poweredOn() ? pc::machine().frame() : 0;
  bool stoppedEarly = false;
  // Skipped if enterHostCall or replay has already decided the outcome, either way.
  if (!leftSyncAt_ && !reachedEnd_) {
    if (!status || endedIn_ != 0) {
      // The front end ended the run first: the window closed, a frame limit.
      stoppedEarly = true;
    } else if (demo_.end.how != DemoEnd::How::game || player_->played() != demo_.end.answerCount ||
               frame != demo_.end.frame || *status != demo_.end.status ||
               checkedHash(pc::machine()) != demo_.end.hash) {
      // Set directly, not through leaveSync, because the game is already over and there is no
      // program left to exit.
      leftSyncAt_ = frame;
      syncReport_ = "the game ended otherwise than in the recording";
    } else {
      reachedEnd_ = true;
    }
  }
  if (kind_ == Kind::timedemo) {
    const std::string how = leftSyncAt_    ? "out of sync at frame " + std::to_string(*leftSyncAt_)
                            : stoppedEarly ? "stopped before its end"
                                           : "in sync";
    std::printf("timedemo %s: %" PRIu64 " frames in %.3f s, %.0f frames/s, %s\n", demoFile_.c_str(), frame, seconds,
                seconds > 0 ? static_cast<double>(frame) / seconds : 0.0, how.c_str());
  }
  std::fflush(stdout);
  // Leaving sync gives 1 for playback and timedemo alike, whatever status the game itself ended
  // with.
  if (leftSyncAt_) {
    std::fprintf(stderr, "karvosel: the replay of %s left sync at frame %" PRIu64 ": %s\n", demoFile_.c_str(),
                 *leftSyncAt_, syncReport_.c_str());
    return 1;
  }
  if (stoppedEarly) {
    if (kind_ == Kind::playback) {
      std::printf("demo %s stopped at frame %" PRIu64 ", before its end at frame %" PRIu64 "\n", demoFile_.c_str(),
                  frame, demo_.end.frame);
    }
    // Stopping early is no fault of the replay, so the front end's status is passed on, or 1 if
    // there is none.
    return status.value_or(1);
  }
  if (kind_ == Kind::playback) {
    std::printf("demo %s played to its end at frame %" PRIu64 ", in sync\n", demoFile_.c_str(), frame);
  }
  std::fflush(stdout);
  // Success means that the replay matched: a recorded run that ended with status 3 still gives 0
  // here.
  return 0;
}

}  // namespace host
