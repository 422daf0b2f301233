// The sound device: samples played through the PulseAudio server of the
// session. Without a server, Open fails at once with the server's message.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/audio/wave_format.h"

namespace wb::audio {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // False with a message when there is no device to play on.
  virtual bool Open(const WaveFormat& format, std::string& error) = 0;
  // Blocks until the samples are queued.
  virtual bool Play(std::span<const uint8_t> bytes, std::string& error) = 0;
  // Waits until everything queued has been heard.
  virtual void Drain() = 0;
  // Drops what is queued.
  virtual void Flush() = 0;
};

// The PulseAudio server of the session; sink: the output to play on (its
// name), empty for the default; client: the name the server shows.
std::unique_ptr<SoundDevice> MakePulseDeviceFor(const std::string& client, const std::string& sink = {});
// The same for murcli.
std::unique_ptr<SoundDevice> MakePulseDevice(const std::string& sink = {});

}  // namespace wb::audio
