/*
 * Plays PCM bytes through PulseAudio's simple, blocking interface, whose functions are bound when
 * first needed. A device holds one stream: Open creates it, Play feeds it, Drain or Flush settles
 * what is still queued, and the destructor frees it. Play before a successful Open fails with a
 * message, while Drain and Flush then do nothing.
 */
#include "platform/audio/sound_device.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include "platform/shared_library.h"

namespace wb::audio {
namespace {

// PulseAudio's client libraries (and the tree behind them) are opened when
// a device is first opened, not at every start of the programs that could
// play.
struct PulseSimple {
  decltype(&pa_simple_new) open = nullptr;
  decltype(&pa_simple_free) free = nullptr;
  decltype(&pa_simple_write) write = nullptr;
  decltype(&pa_simple_drain) drain = nullptr;
  decltype(&pa_simple_flush) flush = nullptr;
  decltype(&pa_strerror) strerror = nullptr;
  std::string error;
};

// Shared by all devices and filled once, so a load failure is kept and each later Open reports the
// same error.
const PulseSimple& pulse_simple() {
  static platform::SharedLibrary library("libpulse-simple.so.0");
  static const PulseSimple api = [] {
    PulseSimple a;
    library.bind("pa_simple_new", a.open);
    library.bind("pa_simple_free", a.free);
    library.bind("pa_simple_write", a.write);
    library.bind("pa_simple_drain", a.drain);
    library.bind("pa_simple_flush", a.flush);
    library.bind("pa_strerror", a.strerror);  // libpulse's, found through libpulse-simple
    a.error = library.error();
    return a;
  }();
  return api;
}

class PulseDevice : public SoundDevice {
 public:
  PulseDevice(std::string sink, std::string client) : sink_(std::move(sink)), client_(std::move(client)) {}
  ~PulseDevice() override {
    // Freeing does not wait for queued sound, so call Drain first when the end must be heard.
    if (stream_) pulse_simple().free(stream_);
  }
  bool Open(const WaveFormat& format, std::string& error) override {
    const PulseSimple& pa = pulse_simple();
    if (!pa.error.empty()) {
      error = pa.error;
      return false;
    }
    pa_sample_spec spec{};
    // Any size other than 8 bits is sent as signed 16-bit little-endian, so the format should be
    // one of the two.
    spec.format = format.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = format.SamplesPerSec;
    spec.channels = static_cast<uint8_t>(format.Channels);
    int err = 0;
    // The null arguments choose the default server, channel map and buffering; a null sink chooses
    // the default output, which is why an empty name is not passed on as it is.
    stream_ = pa.open(nullptr, client_.c_str(), PA_STREAM_PLAYBACK, sink_.empty() ? nullptr : sink_.c_str(),
                            "speech", &spec, nullptr, nullptr, &err);
    if (!stream_) error = pa.strerror(err);
    return stream_ != nullptr;
  }
  bool Play(std::span<const uint8_t> bytes, std::string& error) override {
    int err = 0;
    if (!stream_) {
      error = "the sound device is not open";
      return false;
    }
    // The size is in bytes, not samples, and must cover whole frames of the opened format.
    if (pulse_simple().write(stream_, bytes.data(), bytes.size(), &err) < 0) {
      error = pulse_simple().strerror(err);
      return false;
    }
    return true;
  }
  void Drain() override {
    int err = 0;
    if (stream_) pulse_simple().drain(stream_, &err);
  }
  void Flush() override {
    int err = 0;
    if (stream_) pulse_simple().flush(stream_, &err);
  }

 private:
  std::string sink_, client_;
  pa_simple* stream_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundDevice> MakePulseDeviceFor(const std::string& client, const std::string& sink) {
  // The constructor takes the sink first, the reverse of this function. Both are strings, so the
  // compiler would not notice a swap.
  return std::make_unique<PulseDevice>(sink, client);
}

std::unique_ptr<SoundDevice> MakePulseDevice(const std::string& sink) { return MakePulseDeviceFor("murcli", sink); }

}  // namespace wb::audio
