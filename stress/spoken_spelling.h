// Spoken spelling of word endings.
//
// A stressed word (grave marks before stressed vowels) is rewritten into the
// letters that are actually said: an unstressed final а becomes Ъ, я ЙЪ, ат
// ЪТ, ят ЙЪТ; a stressed ending of certain verbs and of the short article
// of masculine nouns is said with `Ъ, Й`Ъ, `ЪТ or Й`ЪТ; consonants are
// devoiced and assimilated as in speech. The rewritten letters are the only
// capitals the rewrite writes, so the spoken spelling can be told apart
// and turned back (unreduction, unreduction2, unreduction3).
//
// Texts are Windows-1251. Words and list entries compare without regard to
// case unless a rule names a byte. A rewrite may lengthen a word by two
// bytes: the in-place operations are told their buffer size and never write
// past it.
#pragma once

#include <cstddef>
#include <string>

#include "base/handle_types.h"

namespace wb {

// Results of reduction.
inline constexpr int kReductionUndecidable = -1;  // the ending cannot be decided here
inline constexpr int kReductionNothing = 1;       // nothing to decide
inline constexpr int kReductionReduced = 2;       // a stressed ending was rewritten

inline constexpr size_t kSpokenWordMax = 127;     // longer words are left as they are
inline constexpr size_t kReductionInfoSize = 128;  // out of GetReductionInfo
inline constexpr size_t kReductionLineMax = 127;   // a PrintReductionInfo line

// Rewrites the stressed word into its spoken spelling, deciding by its
// readings and its neighbours (null reads as ""). Returns 2, 1 or -1 (see
// above); an undecidable word keeps whatever other rewrites were made. An
// empty word, or one longer than 127 bytes, is left alone with 1. When the
// spoken spelling would not fit `cap`, the word is left unchanged and the
// result is -1.
int reduction(const char* prev, const char* next, char* word, size_t cap);
template <size_t N>
int reduction(const char* prev, const char* next, char (&word)[N]) {
  return reduction(prev, next, word, N);
}
int reduction(const char* prev, const char* next, std::string& word);

// Rewrites the ending of a word stressed on its last vowel without any
// decision: `я -> Й`Ъ, а -> Ъ, `ят -> Й`ЪТ, ат -> ЪТ. 1, or -1 when no
// ending matched or the result does not fit; a null or empty word shows
// "DDD" and gives -1.
int force_reduction(char* word, size_t cap);
template <size_t N>
int force_reduction(char (&word)[N]) {
  return force_reduction(word, N);
}

// Turns a stressed or spoken ending back into the plain unmarked ending
// (in place; never lengthens). 1 when an ending was replaced, else 0.
int unreduction(char* word);
// A spoken form in small letters back to its written form (йъ -> я,
// ъ -> а, йът -> ят; ът -> ат only for прокълнът and врът). 1 or 0.
int unreduction2(char* word);
// As unreduction2, with ът -> ат for any word longer than 2 bytes.
int unreduction3(char* word);
// 1 when the word is one of the spoken forms that are turned back.
int is_for_unreduction(const char* word);

// Appends one coloured line with the word's spoken spelling to the end of
// the pane (the spelling in 0x271FCA, the rest in 0x878787), or nothing.
void PrintReductionInfo(Pane pane, const char* word);
// out (128 bytes) = the word's spoken-spelling text for the information
// panel, or "". Returns the length written.
int GetReductionInfo(const char* word, char* out);

}  // namespace wb
