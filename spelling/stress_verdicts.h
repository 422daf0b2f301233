// Verdicts of the stress mode and the lemma mode: what the text pipeline
// shows after a Bulgarian token instead of the spelling verdict.
//
// get_lensug_stress gives the stressed spelling of the word and, for an
// ending said with ъ, its spoken spelling; get_lensug_input gives every
// stress placement of a lemma, coloured by how settled its stress is and by
// how many readings the word has. Both write " -> ..." into the caller's
// buffer (cut to `cap` bytes, always terminated), set the colour and return
// the length written. Nothing is kept between calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "spelling/bg_verdict.h"

namespace wb {

namespace stress_verdict_colour {
inline constexpr COLORREF kMarked = 0x888888;      // the word holds a grave mark; half stress
inline constexpr COLORREF kPlain = 0x007F00;       // an unmarked word; one reading
inline constexpr COLORREF kGuessed = 0xFF2AAA;     // ending marked as stressed by rule
inline constexpr COLORREF kSpoken = 0xFE2AAA;      // spoken spelling to check
inline constexpr COLORREF kSettled = 0xCDCDCD;     // no lemma, or stress already known
inline constexpr COLORREF kTwoReadings = 0xFF2A55;
inline constexpr COLORREF kManyReadings = 0x20C000;
}  // namespace stress_verdict_colour

// Bytes kept of the stressed form and of the half-stress copy.
inline constexpr size_t kStressVerdictFormMax = 127;
inline constexpr size_t kHalfStressCopyMax = 31;
// Room of the placements of get_lensug_input.
inline constexpr size_t kLemmaVariantsSize = 1024;

// The stress-mode verdict of `word` (1251). colour may be null.
int get_lensug_stress(const char* word, char* text, COLORREF* colour, size_t cap = kGlSugSize);

// The lemma-mode verdict of `word` (1251). `settled` (may be null) is only
// ever set to 1, never cleared.
int get_lensug_input(const char* word, char* text, COLORREF* colour, uint8_t* settled,
                     size_t cap = kGlSugSize);

}  // namespace wb
