// Latin text, English transcriptions and mixed codes respelt in stressed
// Cyrillic, as a Bulgarian speaker says them (speech reads Cyrillic only).
//
//   latin_to_bg_translit          a Latin word letter by letter, or the
//                                 name of a single letter or digit
//   transcription_to_bg_translit  an English transcription of the
//                                 dictionary ("[,teli'vi:n]") with its
//                                 stress marks carried over
//   mixed_to_bg                   a code of letters and digits (BG-42)
//                                 spelt symbol by symbol
//
// Texts are Windows-1251; each operation empties `out` first. No state.
//
// Outputs are bounded: at most kTranslitOutMax bytes. A respelling that
// would be longer is cut after its last whole symbol and ends with
// kTranslitCutMark (the mark always fits). A Latin word or code longer
// than kTranslitLongWord bytes is said with the word ДЪЛГО ("long") first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

inline constexpr size_t kTranslitOutMax = 255;
inline constexpr size_t kTranslitLongWord = 64;
inline constexpr std::string_view kTranslitCutMark = "[...]";

// The English name of a Latin letter (either case) or digit, with its
// stress mark (`ей, дж`и, з`ироу); empty for any other byte.
std::string_view latin_letter_name(char c);

// The stressed Bulgarian name of a digit (н`ула, едн`о); empty for any
// other byte.
std::string_view bulgarian_digit_name(char c);

// 1 with out = the respelling (small letters, no mark except in digit
// names); -1 for an empty word (box "DDD") or at the first byte it cannot
// respell (out keeps what was written before it).
int latin_to_bg_translit(const char* word, std::string& out);

// 1 with out = the code spelt symbol by symbol (letter names, Bulgarian
// digit names, Cyrillic letters with ъ or a mark); -1 for an empty code
// (box "DDD 7").
int mixed_to_bg(const char* code, std::string& out);

// 1 when out holds a stressed respelling; 2 or 3 when the stress of an
// unmarked two- or three-syllable transcription had to be guessed (for 2
// no mark is placed); 4 in maintainer mode for an unmarked transcription
// of four or more syllables; -1 for an empty transcription (box "DDD").
int transcription_to_bg_translit(const char* transcription, std::string& out);

}  // namespace wb
