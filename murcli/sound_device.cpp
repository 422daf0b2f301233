#include "murcli/sound_device.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <thread>

namespace wb::murcli {
namespace {

class PulseDevice : public SoundDevice {
 public:
  ~PulseDevice() override {
    if (stream_) pa_simple_free(stream_);
  }
  bool Open(const WaveFormat& format, std::string& error) override {
    pa_sample_spec spec{};
    spec.format = format.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = format.SamplesPerSec;
    spec.channels = static_cast<uint8_t>(format.Channels);
    int err = 0;
    stream_ = pa_simple_new(nullptr, "murcli", PA_STREAM_PLAYBACK, nullptr, "speech", &spec, nullptr, nullptr, &err);
    if (!stream_) error = pa_strerror(err);
    return stream_ != nullptr;
  }
  bool Play(std::span<const uint8_t> bytes, std::string& error) override {
    int err = 0;
    if (pa_simple_write(stream_, bytes.data(), bytes.size(), &err) < 0) {
      error = pa_strerror(err);
      return false;
    }
    return true;
  }
  void Drain() override {
    int err = 0;
    pa_simple_drain(stream_, &err);
  }
  void Flush() override {
    int err = 0;
    pa_simple_flush(stream_, &err);
  }

 private:
  pa_simple* stream_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundDevice> MakePulseDevice() { return std::make_unique<PulseDevice>(); }

void DeviceTarget::poll() {
  if (pause_) pause_->poll(flags_);
}

bool DeviceTarget::keep_playing() {
  poll();
  while (true) {
    if (flags_.StopRequested) {
      device_.Flush();
      return false;
    }
    if (flags_.PauseChanged && flags_.SkipRequested) {
      flags_.PauseChanged = flags_.SkipRequested = false;
      flags_.Paused = false;
      if (tray_) tray_->ResetPauseState();
      device_.Flush();
      skipping_ = true;
      return false;
    }
    if (!flags_.Paused) {
      flags_.PauseChanged = false;
      return !skipping_;
    }
    std::this_thread::sleep_for(pause_poll);
    if (on_wait) on_wait();
    poll();
  }
}

bool DeviceTarget::Write(std::span<const uint8_t> bytes, std::string& error) {
  // Blocks of a tenth of a second, so that the flags take effect soon.
  const size_t block = std::max<size_t>(format_.AvgBytesPerSec / 10 / std::max<size_t>(format_.BlockAlign, 1), 1) *
                       std::max<size_t>(format_.BlockAlign, 1);
  for (size_t at = 0; at < bytes.size(); at += block) {
    if (!keep_playing()) return true;
    const auto part = bytes.subspan(at, std::min(block, bytes.size() - at));
    if (!device_.Play(part, error)) return false;
    played_ += part.size();
  }
  return true;
}

bool DeviceTarget::EndOfChunk(std::string&) {
  skipping_ = false;
  return true;
}

}  // namespace wb::murcli
