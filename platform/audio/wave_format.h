// The format of PCM audio as WAV files describe it, shared by the console
// speech tool and the recorded-part speech of the workbench.
#pragma once

#include <cstdint>

namespace wb::audio {

struct WaveFormat {
  uint32_t SamplesPerSec = 22050;
  uint16_t BitsPerSample = 16;
  uint16_t Channels = 1;
  uint32_t AvgBytesPerSec = 44100;
  uint16_t BlockAlign = 2;
  uint16_t FormatTag = 1;  // PCM
};
WaveFormat PcmFormat(uint32_t samples_per_sec, uint16_t bits, uint16_t channels);
// Whole milliseconds that `bytes` of audio in the format last; 0 for a
// format without samples.
int64_t AudioMs(uint64_t bytes, const WaveFormat& format);

}  // namespace wb::audio
