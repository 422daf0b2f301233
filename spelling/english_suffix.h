// English suffix analysis: whether a word is a regular derivative (plural,
// past form, adverb, -ness noun, -ise spelling...) of a word of wl_english,
// from a fixed table of 200 suffixes and the stem repairs tried for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/word_pair.h"

namespace wb {

// Size of the stem and suffix-text buffers of issuffix.
inline constexpr size_t kSuffixTextSize = 1024;

// One stem repair: the candidate stem is the word without its suffix (P),
// changed as named; `guard` limits it by the letter before the suffix (b).
enum class StemRepair : uint8_t {
  strip,      // P; suffix text T
  plus_e,     // P + "e"; "e->T"
  plus_y,     // P + "y"; "y->T"
  keep2,      // P + the first two letters of T; "<2>->T"
  plus_ion,   // P + "ion"; "ion->T"
  plus_ity,   // P + "ity"; "ity->T"
  plus_ian,   // P + "ian"; "ian->T"
  plus_ial,   // P + "ial"; "ial->T"
  plus_ia,    // P + "ia"; "ia->T"
  plus_et,    // P + "et"; "et->T"
  e_for_b,    // P without b, + "e"; "e->T"
};
enum class RepairGuard : uint8_t {
  none,
  not_aeoy,  // b not one of "AaEeOoYy"
  not_aeoi,  // b not one of "AaEeOoIi"
};
struct RepairStep {
  StemRepair repair;
  RepairGuard guard;
};

// An extra condition a suffix of a group must meet to match.
enum class SuffixCondition : uint8_t {
  none,
  plural_s,      // b not one of "sSzZxX", the two letters before not ch / sh
  after_sibilant,  // b one of "sSzZxX", or the two letters before are ch / sh
};

// One group of the rule table. `suffixes` is blank-separated; a suffix
// written "ity^bl" does not match after the letters "bl".
struct SuffixGroup {
  uint8_t length;
  SuffixCondition condition;
  const char* suffixes;
  std::span<const RepairStep> repairs;
};

// The rule table, groups in test order (ascending length).
std::span<const SuffixGroup> english_suffix_groups();

// 1 when a group's repair reduces the word to a stem found in wl_english:
// stem_out then holds that stem, suffix_out the suffix text, *entry_out the
// stem's pair. Else 0. Both buffers (kSuffixTextSize bytes) are emptied
// first; the word is only read. Lengths are tried from 1 to 10; a suffix of
// length k needs a word of k + 4 letters or more.
int issuffix(const char* word, char* stem_out, char* suffix_out, const WordPair** entry_out);

// The 23 common two-letter words, in test order.
inline constexpr int kCommonTwoCount = 23;
extern const char* const kCommonTwo[kCommonTwoCount];
// 1 when the first two characters of the text are one of them (case ignored).
int iscommontwo(const char* text);

}  // namespace wb
