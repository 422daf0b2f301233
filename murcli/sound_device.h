// Speaking to the sound device: a SoundDevice plays samples (PulseAudio on
// this system), and DeviceTarget feeds it from the write loop in short
// blocks, between which it acts on the run-control flags: stop drops the
// rest, pause waits until resume, next drops the rest of the chunk.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "murcli/copies.h"
#include "murcli/progress.h"
#include "murcli/speech_engine.h"
#include "murcli/write_loop.h"
#include "platform/audio/sound_device.h"

namespace wb::murcli {

using audio::MakePulseDevice;
using audio::SoundDevice;

struct AudioOutput {
  std::string name;           // what the server calls it
  std::u16string description;  // what a person reads
};
// The outputs of the PulseAudio server; none when there is no server.
std::vector<AudioOutput> ListPulseOutputs();

class DeviceTarget : public AudioTarget {
 public:
  DeviceTarget(SoundDevice& device, const WaveFormat& format, RunFlags& flags, PauseReceiver* pause = nullptr,
               TrayControl* tray = nullptr)
      : device_(device), format_(format), flags_(flags), pause_(pause), tray_(tray) {}

  bool Write(std::span<const uint8_t> bytes, std::string& error) override;
  bool EndOfChunk(std::string& error) override;
  uint64_t size() const override { return played_; }

  std::chrono::milliseconds pause_poll{20};
  // Called at every round of waiting while paused (tests resume from here).
  std::function<void()> on_wait;

 private:
  // Acts on the flags; false when the rest of the chunk is to be dropped.
  bool keep_playing();
  void poll();

  SoundDevice& device_;
  WaveFormat format_;
  RunFlags& flags_;
  PauseReceiver* pause_;
  TrayControl* tray_;
  bool skipping_ = false;
  uint64_t played_ = 0;
};

}  // namespace wb::murcli
