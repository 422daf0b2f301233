// Fitting a spoken passage into a subtitle's time slot by raising its tempo
// (SoundTouch: tempo without a change of pitch).
#pragma once

#include <cstdint>
#include <vector>

#include "murcli/speech_engine.h"

namespace wb::murcli {

// Time-stretches the samples in place so that they last about slot_ms x
// 1.02. The tempo is at most 1.8 and at most (max_percent - 110) x 0.0084 +
// 1.05. False when the slot or the passage is 200 ms or shorter, or no
// samples came back; true and unchanged when the passage already fits.
// The tempo used is stored in tempo when given.
bool FitWaveToSlot(std::vector<uint8_t>& samples, uint32_t slot_ms, const WaveFormat& format, int max_percent,
                   float* tempo = nullptr);

}  // namespace wb::murcli
