// How a recorded syllable is said inside a word read by its syllables.
// Each syllable of the pack was recorded alone, as a word of its own, and
// so stressed: joined as recorded, a word sounds stressed on every
// syllable. The word's stressed syllable is said a little longer, the
// others shorter, softer and lower, as unstressed syllables are in speech.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wb {

enum class SyllableStress { as_recorded, stressed, unstressed };

// The sound (16-bit mono samples at 48,000 Hz) said as `how` asks; as
// recorded, the same bytes.
std::vector<uint8_t> said_with_stress(std::span<const uint8_t> sound, SyllableStress how);

// While one lives, the parts that read_8 and read_8_no_search write are
// said as `how` asks (the previous way comes back when it ends).
class SyllableStressScope {
 public:
  explicit SyllableStressScope(SyllableStress how);
  ~SyllableStressScope();
  SyllableStressScope(const SyllableStressScope&) = delete;
  SyllableStressScope& operator=(const SyllableStressScope&) = delete;

 private:
  SyllableStress before_;
};
// The way parts are said now.
SyllableStress current_syllable_stress();
void reset_syllable_stress();

}  // namespace wb
