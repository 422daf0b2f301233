/*
 * Works out the derived fields of a PCM format and the playing time of a byte count.
 */
#include "platform/audio/wave_format.h"

namespace wb::audio {

WaveFormat PcmFormat(uint32_t samples_per_sec, uint16_t bits, uint16_t channels) {
  WaveFormat f;
  f.SamplesPerSec = samples_per_sec;
  f.BitsPerSample = bits;
  f.Channels = channels;
  // For 22050 Hz, 16 bits and mono this gives 2 bytes a frame and 44100 bytes a second.
  f.BlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.AvgBytesPerSec = samples_per_sec * f.BlockAlign;
  f.FormatTag = 1;
  return f;
}

int64_t AudioMs(uint64_t bytes, const WaveFormat& format) {
  const uint64_t per = static_cast<uint64_t>(format.SamplesPerSec) * format.BitsPerSample * format.Channels;
  // The factor 8000 is 8 bits times 1000 ms: 44100 bytes of that format give 1000.
  return per ? static_cast<int64_t>(bytes * 8000 / per) : 0;
}

}  // namespace wb::audio
