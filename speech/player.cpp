/*
 * Sends 16-bit mono sound to a sound device, from an image in memory with one call or from a file
 * in slices. Both ways check the header first, open the device with the same fixed format, play,
 * and drain at the end. Unless the caller of play_wav_image passes a device, it comes from
 * open_speech_sound_device, which prefers the one installed in g_device.
 */
#include "speech/player.h"

#include <cstdio>
#include <span>

#include "platform/regular_file.h"
#include "speech/wav_output.h"

namespace wb {

bool play_wav_image(const std::vector<uint8_t>& wav, std::string& error, audio::SoundDevice* device) {
  // The size is tested first, so taking four bytes is valid. Only the "RIFF" tag is checked; rate
  // and sample width are assumed.
  if (wav.size() < kWavHeaderSize || std::string(wav.begin(), wav.begin() + 4) != "RIFF") {
    error = "not a WAV image";
    return false;
  }
  std::unique_ptr<audio::SoundDevice> own;
  if (!device) {
    own = open_speech_sound_device();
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

namespace {

// Not owned: whoever installs a device must keep it alive while speech may use it.
audio::SoundDevice* g_device = nullptr;

// Forwards to an installed device that the caller does not own.
class Borrowed : public audio::SoundDevice {
 public:
  explicit Borrowed(audio::SoundDevice* d) : d_(d) {}
  bool Open(const audio::WaveFormat& f, std::string& e) override { return d_->Open(f, e); }
  bool Play(std::span<const uint8_t> b, std::string& e) override { return d_->Play(b, e); }
  void Drain() override { d_->Drain(); }
  void Flush() override { d_->Flush(); }

 private:
  audio::SoundDevice* d_;
};

}  // namespace

void set_speech_sound_device(audio::SoundDevice* device) { g_device = device; }

std::unique_ptr<audio::SoundDevice> open_speech_sound_device() {
  // The wrapper can be destroyed by its unique_ptr without deleting the installed device.
  if (g_device) return std::make_unique<Borrowed>(g_device);
  return audio::MakePulseDeviceFor("wordbench");
}

bool play_wav_file(const std::filesystem::path& file, std::string& error, uint8_t* stop,
                   const std::function<void()>& between) {
  platform::RegularFile opened;
  const platform::FileOpen kind = opened.open(file);
  std::FILE* f = kind == platform::FileOpen::regular ? opened.release_stream() : nullptr;
  if (!f) {
    error = "The file " + file.string() +
            (kind == platform::FileOpen::not_regular || kind == platform::FileOpen::folder ? " is not a regular file."
                                                                                        : " cannot be read.");
    return false;
  }
  // 48,000 samples x 2 bytes / 10 = 9600 bytes. The header is read into the same buffer, which
  // leaves the stream at the first sample.
  std::vector<uint8_t> slice(kWavRate * 2 / 10);
  const bool header = std::fread(slice.data(), 1, kWavHeaderSize, f) == kWavHeaderSize &&
                      std::string(slice.begin(), slice.begin() + 4) == "RIFF";
  if (!header) {
    std::fclose(f);
    error = "The file " + file.string() + " is not a WAV file.";
    return false;
  }
  std::unique_ptr<audio::SoundDevice> device = open_speech_sound_device();
  std::string why;
  if (!device->Open(audio::PcmFormat(kWavRate, 16, 1), why)) {
    std::fclose(f);
    error = "No sound device (" + why + "); the WAV file is still written.";
    return false;
  }
  bool ok = true;
  for (;;) {
    // Rounded down to whole 16-bit samples; a lone last byte becomes 0 and ends the loop.
    const size_t got = std::fread(slice.data(), 1, slice.size(), f) & ~size_t(1);
    if (got == 0) break;
    if (!device->Play(std::span<const uint8_t>(slice.data(), got), why)) {
      error = "The sound device failed: " + why;
      ok = false;
      break;
    }
    // Runs before the test of `stop`, so a stop set by the callback takes effect at once.
    if (between) between();
    if (stop && *stop) {
      *stop = 0;
      // Stopping flushes instead of draining, and counts as success.
      device->Flush();
      std::fclose(f);
      return true;
    }
  }
  std::fclose(f);
  if (ok) device->Drain();
  return ok;
}

}  // namespace wb
