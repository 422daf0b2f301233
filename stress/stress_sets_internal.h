// List numbers of the store that the stress-set code reads.
#pragma once

#include "stress/spoken_spelling_tables.h"

namespace wb::stress_rows {

using spoken::b_list_row;

// These constants are constexpr, so the list names are turned into row numbers at compile time and
// find_in_b receives plain integers.
inline constexpr int kBulgarian = b_list_row("b_bulgarian");
inline constexpr int kBulgarianNew = b_list_row("b_bulgarian_new");
// Searched by lemma, underscore and code joined together, not by the word itself.
inline constexpr int kStressFile32 = b_list_row("b_stress_file32");
// In the word-information line this list blocks the built form only for words with several
// analyses, while b_S3_manual blocks it for every word it holds.
inline constexpr int kBulk = b_list_row("b_S3_bulk");
inline constexpr int kManual = b_list_row("b_S3_manual");
inline constexpr int kPrefer = b_list_row("b_S3_prefer");
inline constexpr int kAudioReduction = b_list_row("b_audio_reduction");
inline constexpr int kAudioReplace = b_list_row("b_audio_replace");
// From here to kNotFound come the thirteen stress sets.
inline constexpr int kSingle = b_list_row("b_S_single");
inline constexpr int kRisk = b_list_row("b_S_risk");
inline constexpr int kSf = b_list_row("b_S_sf");
inline constexpr int kMisspelling = b_list_row("b_S_misspelling");
inline constexpr int kMissFast = b_list_row("b_S_miss_fast");
inline constexpr int kUnsorted = b_list_row("b_S_unsorted");
inline constexpr int kAlt = b_list_row("b_S_alt");
inline constexpr int kBroken = b_list_row("b_S_broken");
inline constexpr int kDial = b_list_row("b_S_dial");
inline constexpr int kLog = b_list_row("b_S_log");
inline constexpr int kLog2 = b_list_row("b_S_log2");
inline constexpr int kLog3 = b_list_row("b_S_log3");
inline constexpr int kNotFound = b_list_row("b_S_not_found");

}  // namespace wb::stress_rows
