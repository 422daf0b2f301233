// Control of other running copies of the tool: end them (-k, -ka), wait
// until the ones running now have ended (-q), and pause or resume the copy
// that is speaking (-pr). Only copies of the same user are touched: a copy
// is a process with the same program name (its /proc "comm") owned by our
// user id. Pause messages go over per-user datagram sockets in
// $XDG_RUNTIME_DIR/murcli (a folder only the user can enter).
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wb::murcli {

// Flags shared by the render loops, the queue wait and the pause receiver.
struct RunFlags {
  bool StopRequested = false;
  bool Paused = false;
  bool PauseChanged = false;
  bool SkipRequested = false;
  // StopRequested, set first when a stop signal has come (see below); the
  // loops ask this between their steps.
  bool Stopping();
};

// Stop signals. Once CatchStopSignals has run, SIGINT, SIGTERM (what -k
// sends) and SIGHUP stop the run as the tray's Stop does while an output is
// being written (inside a StopSignalScope): the loops end after the audio
// in hand, and the output is closed whole under its name. Outside a scope,
// or at a second signal, they end the process at once as they would by
// default.
void CatchStopSignals();
class StopSignalScope {
 public:
  StopSignalScope();
  ~StopSignalScope();
  StopSignalScope(const StopSignalScope&) = delete;
  StopSignalScope& operator=(const StopSignalScope&) = delete;
};
// The signal that stopped the run; 0 for none.
int StopSignal();
// The end of the process: a run stopped by a signal ends by that signal
// (so that a shell or a parent sees why), any other returns exit_code.
int EndOfProcess(int exit_code);
// The default handlers and no signal seen (for tests).
void ResetStopSignals();

class CopyControl {
 public:
  virtual ~CopyControl() = default;
  // Ends other copies (only the first found with only_one); whether any was.
  virtual bool KillOtherCopies(bool only_one) = 0;
  // Returns when the copies running now have ended, or flags.StopRequested.
  virtual void WaitInQueue(RunFlags& flags) = 0;
  // Tells every speaking copy to pause or resume.
  virtual void PostPause() = 0;
};

// Same-user processes with our program name.
class ProcessCopies : public CopyControl {
 public:
  // name: the program name to match (lower-cased); empty: our own.
  explicit ProcessCopies(std::string name = {});
  bool KillOtherCopies(bool only_one) override;
  void WaitInQueue(RunFlags& flags) override;
  void PostPause() override;

  std::vector<pid_t> other_copies() const;
  std::chrono::milliseconds poll_interval{860};

 private:
  std::string name_;
};

// A speaking copy's end of the pause messages. poll() toggles Paused and sets
// PauseChanged once per message received.
class PauseReceiver {
 public:
  PauseReceiver();
  ~PauseReceiver();
  PauseReceiver(const PauseReceiver&) = delete;
  PauseReceiver& operator=(const PauseReceiver&) = delete;
  bool listening() const { return fd_ >= 0; }
  void poll(RunFlags& flags);

 private:
  int fd_ = -1;
  std::string path_;
};

// $XDG_RUNTIME_DIR/murcli, created with mode 0700 and checked to be ours;
// empty when there is no such folder.
std::string pause_folder();

}  // namespace wb::murcli
