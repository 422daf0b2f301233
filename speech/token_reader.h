// Speaking numbers and short tokens: read_number speaks the words of a
// number (number_words.h) into the current WAV output; read_3_7 speaks a
// token from pack 8, or lists it as a whole clip of packs 3, 7 or 6 for the
// encoder run (the clip list and counting set 98), or as a number, or byte
// by byte.
#pragma once

#include <cstdio>
#include <string>

namespace wb {

// The clip list of the current reading (one "file '...'" line per clip),
// or null.
extern std::FILE* gl_fl_audio_bulk;
inline constexpr int kClipChoiceSet = 98;  // counting set of the chosen clips

// The clip list line of a clip of list number list (80..88).
void print_to_gl_fl_audio_bulk(const std::string& word, int list);

void read_number(const std::string& text, std::FILE* log);

// 1 when the key was spoken or listed, -1 when none applies and spell is 0.
int read_3_7(const std::string& key, int spell);

void reset_token_reader();

}  // namespace wb
