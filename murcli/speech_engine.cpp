/*
 * Builds a PCM format and derives its sizes: 22050 Hz, 16 bits and 2 channels give 4-byte blocks,
 * 88200 bytes per second.
 */
#include "murcli/speech_engine.h"

namespace wb::murcli {

WaveFormat PcmFormat(uint32_t samples_per_sec, uint16_t bits, uint16_t channels) {
  WaveFormat f;
  f.SamplesPerSec = samples_per_sec;
  f.BitsPerSample = bits;
  f.Channels = channels;
  f.BlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.AvgBytesPerSec = samples_per_sec * f.BlockAlign;
  f.FormatTag = 1;
  return f;
}

}  // namespace wb::murcli
