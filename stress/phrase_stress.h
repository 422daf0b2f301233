// Phrase stress for speech: a short Bulgarian phrase (a key of the
// recorded-part packs, a replacement text, a phrase of the exporter) turned
// into the text a voice reads. Every word gets its stress mark and its
// spoken spelling, foreign words and abbreviations are respelt in Cyrillic,
// clitics and short words take or lose the stress by their neighbours.
//
// The result is a set of flag bits naming the uncertain rules that fired,
// so that doubtful phrases can be checked.
//
// Texts are Windows-1251; words are separated by blanks, commas or "_".
// The output is bounded: at most kPhraseOutMax bytes; a phrase whose
// spoken form is longer is cut after its last whole word and ends with
// kPhraseCutMark.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace wb {

inline constexpr size_t kPhraseOutMax = 1023;
inline constexpr std::string_view kPhraseCutMark = "[...]";

// Flag bits of the result.
enum PhraseFlag : int {
  kPhraseNe = 0x2,          // "не" before a word that may take the stress
  kPhraseTi = 0x4,          // "ти" of uncertain stress
  kPhraseTe = 0x8,          // "те" of uncertain stress
  kPhraseKrai = 0x10,       // "край" of uncertain stress
  kPhraseShte = 0x20,       // "ще" of uncertain stress
  kPhrasePod = 0x40,        // "под" before another word
  kPhraseDe = 0x80,         // a Romance name particle (де, ди, дьо ...)
  kPhraseLe = 0x100,        // ле, ла, льо, лез
  kPhraseShtat = 0x200,     // "щат" not after "да"
  kPhraseNa = 0x400,        // "на" before a clitic pronoun
  kPhraseBe = 0x800,        // "бе": particle or past tense
  kPhraseBez = 0x1000,      // "без" of uncertain stress
  kPhraseNi = 0x2000,       // "ни": particle or pronoun
  kPhraseReduction = 0x4000,  // a spoken ending could not be decided
  kPhrasePrefer = 0x8000,     // a word of variable stress took its preferred form
  kPhraseGuessed = 0x10000,   // an unknown word was guessed or spelt out
};

// Counting sets the stresser fills (gmake4 slots; the caller resets them).
inline constexpr int kPhraseSetGuessed = 94;    // guessed from the suggestions
inline constexpr int kPhraseSetSpelt = 95;      // the phrase word and its spelling
inline constexpr int kPhraseSetNoGuess = 96;    // no stress could be guessed
inline constexpr int kPhraseSetMissing = 97;    // words no list stresses

// The open custom pronunciation dictionaries of the phrase exporter. The
// exporter opens and closes them; the stresser writes one line into each
// open one for every phrase stressed with an index and no ready text.
struct PhraseDictionaries {
  std::FILE* custom_wide = nullptr;        // "custom.dic": number, TAB, final form (UTF-16 BE)
  std::FILE* custom_new_wide = nullptr;    // number, TAB, stressed form (UTF-16 BE)
  std::FILE* custom_clean_wide = nullptr;  // final form (UTF-16 BE)
  std::FILE* dictionary_tsv = nullptr;     // number, TAB, stressed form without blanks (UTF-8, LF)
  std::FILE* custom_ansi_split = nullptr;  // split number, TAB, final form (1251)
  std::FILE* custom_ansi = nullptr;        // number, TAB, final form (1251)
  // Number, TAB, the stressed form up to the first word that only a
  // fall-back (a guess, a spelling, no stress found) could stress (1251).
  std::FILE* custom_missing = nullptr;
};
extern PhraseDictionaries gl_phrase_dictionaries;

// Stresses the phrase into out (emptied first) and returns the flag bits.
//   ready       a phrase already stressed (null or "": none); it is taken
//               as the stressed form, and no dictionary line is written
//   index       the phrase's number for the caller; -1 for a nested or
//               throw-away call (dots kept, no dictionary line)
//   mode        1: plain text; 0: words that carry their marks already
//               (only the spoken spelling and the rules that need no
//               look-up apply)
//   word_after  the word after the phrase, read by the spoken spelling of
//               the last word in mode 0 (null: none)
int put_stress_on_phrase(const char* phrase, const char* ready, std::string& out, int index,
                         int mode, const char* word_after);
// The same without a ready text.
inline int put_stress_on_phrase(const char* phrase, std::string& out, int index, int mode,
                                const char* word_after) {
  return put_stress_on_phrase(phrase, nullptr, out, index, mode, word_after);
}

// Forgets the dictionary handles (does not close them).
void reset_phrase_stress_state();

}  // namespace wb
