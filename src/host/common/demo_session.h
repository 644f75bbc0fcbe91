// SPDX-License-Identifier: GPL-2.0-or-later
// A run with a demo, the same in every front end: --record keeps every
// answer of the game's input polls and writes the demo when the run ends,
// however it ends; --playback and --timedemo give the recorded answers back
// instead of the devices and check the run against the recording.
//
// Built before the game starts, it refuses a demo that does not fit this
// program, mode and data file. It then stands between the PC and the front
// end's host (to take the state hashes at the retraces and to find where the
// recorded run ended), is the PC's input tap, and names the data file and
// mode the game is to run with.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/common/demo_files.h"
#include "host/common/demo_format.h"
#include "host/common/demo_state.h"
#include "host/common/demo_tape.h"
#include "host/common/options.h"
#include "pc/host.h"
#include "pc/input_tap.h"

namespace host {

// Whether the options ask for a demo at all.
bool wantsDemo(const Options& options);

class DemoSession final : public pc::InputTap {
 public:
  enum class Kind { record, playback, timedemo };

  // Nullptr when the demo cannot be, after its reason on standard error;
  // `status` is then 2 for a demo refused, 1 for a recording that cannot be
  // made. Nothing is started or written then.
  static std::unique_ptr<DemoSession> open(const Options& options, const std::string& dataFile, pc::Host& frontEnd,
                                           int& status);
  ~DemoSession() override;

  // What the game is to run with: the PC powered on with this host and tap.
  pc::Host& host();
  pc::InputTap& tap() { return *this; }
  const std::string& dataFile() const { return gameDataFile_; }
  const std::optional<std::string>& mode() const { return mode_; }

  // The run has ended with this exit status (nullopt: by an exception, which
  // goes on after this). Writes the recording, or tells how the replay went.
  // Returns the program's exit status.
  int finish(std::optional<int> status);

  std::optional<std::uint64_t> replay(pc::InputPoll poll) override;
  void record(pc::InputPoll poll, std::uint64_t answer) override;

 private:
  class FrontEnd;
  friend class FrontEnd;
  DemoSession(Kind kind, std::string demoFile, pc::Host& frontEnd);
  bool prepareRecording(const Options& options, const std::string& dataFile, int& status);
  bool prepareReplay(const Options& options, const std::string& dataFile, int& status);
  // At the start of every call of the PC to the front end up to the one the
  // run ends in; `retrace` for the retraces.
  void enterHostCall(const pc::Machine& pc, std::uint64_t number, std::optional<pc::Frame> retrace);
  void endedInHostCall(std::uint64_t number) { endedIn_ = number; }
  [[noreturn]] void leaveSync(std::uint64_t frame, std::string reason);
  std::uint64_t checkedHash(const pc::Machine& pc);
  int finishRecording(std::optional<int> status);
  int finishReplay(std::optional<int> status);

  Kind kind_;
  std::string demoFile_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::string gameDataFile_;
  std::optional<std::string> mode_;
  Demo demo_;

  // Recording: the state as the latest call to the front end began.
  DemoRecorder recorder_;
  std::unique_ptr<StateSnapshot> lastCall_;
  std::uint64_t lastCallFrame_ = 0;

  // Replaying.
  ScratchFile scratch_;
  std::unique_ptr<DemoPlayer> player_;
  std::size_t nextCheckpoint_ = 0;
  bool reachedEnd_ = false;
  std::optional<std::uint64_t> leftSyncAt_;
  std::string syncReport_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::duration checking_{};

  std::uint64_t endedIn_ = 0;  // the host call the run ended in, if any
};

}  // namespace host
