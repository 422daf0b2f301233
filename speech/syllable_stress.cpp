#include "speech/syllable_stress.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace wb {
namespace {

SyllableStress g_current = SyllableStress::as_recorded;

// Length, loudness and pitch of each way against the recording. A stressed
// syllable is longer than an unstressed one and louder, on a higher pitch;
// the two lengths keep a word read by syllables about as long as the
// syllables as recorded.
struct Shape {
  double length;     // times the recording's
  double gain;       // amplitude
  double semitones;  // pitch
};
constexpr Shape kStressed{1.15, 1.0, 0.0};
constexpr Shape kUnstressed{0.88, 0.6, -1.5};

int16_t sample(std::span<const uint8_t> b, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8));
}

}  // namespace

std::vector<uint8_t> said_with_stress(std::span<const uint8_t> sound, SyllableStress how) {
  const size_t n = sound.size() / 2;
  if (how == SyllableStress::as_recorded || n == 0) return {sound.begin(), sound.end()};
  const Shape& shape = how == SyllableStress::stressed ? kStressed : kUnstressed;
  std::vector<float> in(n);
  for (size_t i = 0; i < n; ++i) in[i] = float(sample(sound, i)) / 32768.0f;
  soundtouch::SoundTouch processor;
  processor.setSampleRate(48000);
  processor.setChannels(1);
  processor.setTempo(float(1.0 / shape.length));
  processor.setPitchSemiTones(float(shape.semitones));
  // Short windows, as speech wants them.
  processor.setSetting(SETTING_SEQUENCE_MS, 40);
  processor.setSetting(SETTING_SEEKWINDOW_MS, 15);
  processor.setSetting(SETTING_OVERLAP_MS, 8);
  processor.putSamples(in.data(), unsigned(n));
  processor.flush();
  std::vector<float> out;
  std::vector<float> buffer(4096);
  while (unsigned got = processor.receiveSamples(buffer.data(), unsigned(buffer.size())))
    out.insert(out.end(), buffer.begin(), buffer.begin() + got);
  // The flush pads the end with silence: the new length is the shape's.
  out.resize(std::min(out.size(), size_t(std::lround(double(n) * shape.length))));
  std::vector<uint8_t> bytes;
  bytes.reserve(out.size() * 2);
  for (float v : out) {
    const auto s = static_cast<uint16_t>(std::clamp<long>(std::lround(v * shape.gain * 32768.0), -32768, 32767));
    bytes.push_back(static_cast<uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<uint8_t>(s >> 8));
  }
  return bytes;
}

SyllableStressScope::SyllableStressScope(SyllableStress how) : before_(g_current) { g_current = how; }
SyllableStressScope::~SyllableStressScope() { g_current = before_; }

SyllableStress current_syllable_stress() { return g_current; }
void reset_syllable_stress() { g_current = SyllableStress::as_recorded; }

}  // namespace wb
