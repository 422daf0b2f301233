/*
 * Shortens 8-bit or 16-bit PCM audio to fit a time slot by raising its tempo. The playing time is
 * worked out from the byte count, a tempo is chosen under two ceilings, and the samples pass
 * through SoundTouch as floats and come back in their own width. The caller's buffer is replaced
 * only once stretched output exists.
 */
#include "murcli/time_stretch.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace wb::murcli {

bool FitWaveToSlot(std::vector<uint8_t>& samples, uint32_t slot_ms, const WaveFormat& f, int max_percent,
                   float* tempo_out) {
  if (tempo_out) *tempo_out = 1.0f;
  if (slot_ms <= 200 || f.SamplesPerSec == 0 || f.Channels == 0 || (f.BitsPerSample != 8 && f.BitsPerSample != 16))
    return false;
  const int64_t limit = std::llround(slot_ms * 1.02);
  // Bytes x 8 bits x 1000 ms over bits per second: 44100 bytes of 16-bit mono at 22050 Hz are 1000
  // ms.
  const int64_t duration = static_cast<int64_t>(static_cast<double>(samples.size()) * 8000.0 /
                                                (static_cast<double>(f.BitsPerSample) * f.SamplesPerSec * f.Channels));
  if (duration <= 200) return false;
  if (limit >= duration) return true;
  // A passage of 1530 ms in a slot of 1000 ms has a limit of 1020 and so a tempo of 1.5.
  float tempo = static_cast<float>(duration) / static_cast<float>(limit);
  tempo = std::min(tempo, 1.8f);
  const float cap = static_cast<float>(max_percent - 110) * 0.0084f + 1.05f;
  tempo = std::min(tempo, cap);
  if (tempo_out) *tempo_out = tempo;

  // 8-bit samples go through the same processor as 16-bit ones.
  const bool eight = f.BitsPerSample == 8;
  const size_t values = eight ? samples.size() : samples.size() / 2;
  std::vector<float> in(values);
  for (size_t i = 0; i < values; ++i)
    in[i] = eight ? (samples[i] - 128) / 128.0f
                  : static_cast<int16_t>(static_cast<uint16_t>(samples[2 * i] | samples[2 * i + 1] << 8)) / 32768.0f;
  // SoundTouch counts frames, one sample for each channel, so an incomplete last frame is left
  // out.
  const unsigned frames = static_cast<unsigned>(values / f.Channels);

  soundtouch::SoundTouch processor;
  processor.setSampleRate(f.SamplesPerSec);
  processor.setChannels(f.Channels);
  processor.setTempo(tempo);
  processor.putSamples(in.data(), frames);
  std::vector<float> out;
  std::vector<float> buffer(static_cast<size_t>(frames) * f.Channels);
  // What stays inside the processor after the last receive is dropped.
  while (unsigned got = processor.receiveSamples(buffer.data(), frames))
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(got) * f.Channels);
  if (out.empty()) return false;
  samples.clear();
  for (float v : out) {
    if (eight) {
      samples.push_back(static_cast<uint8_t>(std::clamp<long>(std::lround(v * 128.0f), -128, 127) + 128));
    } else {
      // Stretched peaks can pass full scale; without the clamp 32768 would wrap round to -32768
      // and click.
      const auto s = static_cast<uint16_t>(std::clamp<long>(std::lround(v * 32768.0f), -32768, 32767));
      samples.push_back(static_cast<uint8_t>(s & 0xFF));
      samples.push_back(static_cast<uint8_t>(s >> 8));
    }
  }
  return true;
}

}  // namespace wb::murcli
