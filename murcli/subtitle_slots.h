// Subtitle entries after reading: runs of entries that continue a sentence
// and are close in time are joined, every entry is widened by 50 ms at both
// ends, and the renderers ask how long the speech of an entry may last.
#pragma once

#include <cstdint>

#include "murcli/subtitle_input.h"

namespace wb::murcli {

// The next entry starts less than 1,600 ms after entry i ends (an overlap
// counts as close); false for the last entry.
bool CloseInTime(const TSubtitleList& list, size_t i);
// Entry i's text begins a sentence: a digit met first, an upper-case letter
// met first, or neither a digit nor a letter at all.
bool StartsSentence(const TSubtitleList& list, size_t i);
// Entries i and i + 1 must not be joined, judged on their texts.
bool MustStaySeparate(const TSubtitleList& list, size_t i);

// Joins, in place, runs of entries that continue a sentence; a run stops
// once its text has grown past 700 characters.
void MergeContinuedEntries(TSubtitleList& list);
// Every start 50 ms earlier (not below 0), every end 50 ms later.
void AddTimingMargins(TSubtitleList& list);

// The allowed length of entry i's speech, tolerance included, when it would
// begin at the output position p (ms); slot receives the bare slot length.
int64_t SubtitleSlot(const TSubtitleList& list, size_t i, int64_t p, int64_t& slot);

inline void MergeContinuedEntries() { MergeContinuedEntries(SubtitleList()); }
inline void AddTimingMargins() { AddTimingMargins(SubtitleList()); }

}  // namespace wb::murcli
