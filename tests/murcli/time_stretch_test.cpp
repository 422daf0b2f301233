/*
 * Feeds sine tones of known length to FitWaveToSlot and checks when it declines, when it leaves
 * the samples alone and how far it speeds them up. Lengths are worked out from the byte count, so
 * the format given to the tone and to the check must be the same.
 */
#include "murcli/time_stretch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wb::murcli {
namespace {

// A 440 Hz tone of ms milliseconds, 16-bit mono at 22,050 Hz.
std::vector<uint8_t> tone(int ms, const WaveFormat& f) {
  std::vector<uint8_t> b;
  const int frames = ms * static_cast<int>(f.SamplesPerSec) / 1000;
  for (int i = 0; i < frames; ++i) {
    // The step through int16_t keeps the sign of the sample, and the unsigned type then lets it be
    // split into low and high byte. Each channel gets the same value.
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / f.SamplesPerSec)));
    for (int c = 0; c < f.Channels; ++c) {
      b.push_back(static_cast<uint8_t>(v & 0xFF));
      b.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return b;
}

double ms_of(const std::vector<uint8_t>& b, const WaveFormat& f) { return b.size() * 1000.0 / f.AvgBytesPerSec; }

TEST(FitWaveToSlot, ShortSlotsAndPassagesAreLeftAlone) {
  const WaveFormat f = PcmFormat(22050, 16, 1);
  auto passage = tone(1000, f);
  EXPECT_FALSE(FitWaveToSlot(passage, 200, f, 200));
  auto short_one = tone(200, f);
  EXPECT_FALSE(FitWaveToSlot(short_one, 1000, f, 200));
  auto fits = tone(1020, f);
  const auto before = fits;
  EXPECT_TRUE(FitWaveToSlot(fits, 1000, f, 200));
  EXPECT_EQ(fits, before) << "1000 x 1.02 is not below 1020";
}

TEST(FitWaveToSlot, TempoCappedByTheLimitAndTheRate) {
  const WaveFormat f = PcmFormat(22050, 16, 2);
  struct Case {
    int max_percent;
    float tempo;
  };
  // Fitting 3000 ms into 1000 would need a tempo of 3000 / 1020, about 2.94, so in all three cases
  // the cap decides. The 1500 ms passage below needs only 1.47 and gets just that.
  for (const Case c : {Case{200, 1.8f}, Case{150, 1.386f}, Case{110, 1.05f}}) {
    SCOPED_TRACE(c.max_percent);
    auto passage = tone(3000, f);
    float tempo = 0;
    ASSERT_TRUE(FitWaveToSlot(passage, 1000, f, c.max_percent, &tempo));
    EXPECT_NEAR(tempo, c.tempo, 0.001);
    // What the processor keeps back is dropped: a little shorter.
    EXPECT_NEAR(ms_of(passage, f), 3000 / c.tempo, 120);
    EXPECT_LE(ms_of(passage, f), 3000 / c.tempo + 1);
    EXPECT_EQ(passage.size() % f.BlockAlign, 0u);
  }
  auto slightly = tone(1500, f);
  float tempo = 0;
  ASSERT_TRUE(FitWaveToSlot(slightly, 1000, f, 200, &tempo));
  EXPECT_NEAR(tempo, 1500.0 / 1020.0, 0.001);
}

}  // namespace
}  // namespace wb::murcli
