// The one-line summary of an English word (in the dictionary or not, rank,
// word sets, hard and deleted markers, the head of its definition) and the
// same for its other spellings: a hyphenated word written solid and as a
// phrase, or a compound split into two headwords. Words are Windows-1251.
#pragma once

#include <cstddef>
#include <string>

#include "base/handle_types.h"

namespace wb {

// Bytes of the definition head a summary line shows.
inline constexpr size_t kSummaryHeadBytes = 49;
// Longest summary line, in UTF-16 units.
inline constexpr size_t kSummaryLineMax = 1024;

// Appends the word's summary line.
void PrintH(Pane pane, const char* word);
// Appends the lines of the word and of its other spellings and sets
// gl_transcription to the transcriptions of the parts of an accepted split.
void PrintH_Triple(Pane pane, const char* word);
// The other spelling (the word solid, or "head-tail" of a split), or empty.
std::string get_hyphen_info(const char* word);
// Buffer form: out holds out_size bytes (cut to fit).
void get_hyphen_info(char* out, size_t out_size, const char* word);

}  // namespace wb
