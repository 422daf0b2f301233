#include "platform/audio/sound_device.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace wb::audio {
namespace {

class PulseDevice : public SoundDevice {
 public:
  PulseDevice(std::string sink, std::string client) : sink_(std::move(sink)), client_(std::move(client)) {}
  ~PulseDevice() override {
    if (stream_) pa_simple_free(stream_);
  }
  bool Open(const WaveFormat& format, std::string& error) override {
    pa_sample_spec spec{};
    spec.format = format.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = format.SamplesPerSec;
    spec.channels = static_cast<uint8_t>(format.Channels);
    int err = 0;
    stream_ = pa_simple_new(nullptr, client_.c_str(), PA_STREAM_PLAYBACK, sink_.empty() ? nullptr : sink_.c_str(),
                            "speech", &spec, nullptr, nullptr, &err);
    if (!stream_) error = pa_strerror(err);
    return stream_ != nullptr;
  }
  bool Play(std::span<const uint8_t> bytes, std::string& error) override {
    int err = 0;
    if (!stream_) {
      error = "the sound device is not open";
      return false;
    }
    if (pa_simple_write(stream_, bytes.data(), bytes.size(), &err) < 0) {
      error = pa_strerror(err);
      return false;
    }
    return true;
  }
  void Drain() override {
    int err = 0;
    if (stream_) pa_simple_drain(stream_, &err);
  }
  void Flush() override {
    int err = 0;
    if (stream_) pa_simple_flush(stream_, &err);
  }

 private:
  std::string sink_, client_;
  pa_simple* stream_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundDevice> MakePulseDeviceFor(const std::string& client, const std::string& sink) {
  return std::make_unique<PulseDevice>(sink, client);
}

std::unique_ptr<SoundDevice> MakePulseDevice(const std::string& sink) { return MakePulseDeviceFor("murcli", sink); }

}  // namespace wb::audio
