#include "speech/player.h"

#include <span>

#include "speech/wav_output.h"

namespace wb {

bool play_wav_image(const std::vector<uint8_t>& wav, std::string& error, audio::SoundDevice* device) {
  if (wav.size() < kWavHeaderSize || std::string(wav.begin(), wav.begin() + 4) != "RIFF") {
    error = "not a WAV image";
    return false;
  }
  std::unique_ptr<audio::SoundDevice> own;
  if (!device) {
    own = audio::MakePulseDeviceFor("wordbench");
    device = own.get();
  }
  std::string why;
  if (!device->Open(audio::PcmFormat(kWavRate, 16, 1), why)) {
    error = "No sound device (" + why + "); the WAV file is still written.";
    return false;
  }
  const std::span<const uint8_t> sound(wav.data() + kWavHeaderSize, wav.size() - kWavHeaderSize);
  if (!device->Play(sound, why)) {
    error = "The sound device failed: " + why;
    return false;
  }
  device->Drain();
  return true;
}

}  // namespace wb
