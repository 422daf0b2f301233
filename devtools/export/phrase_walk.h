// The phrase walk of the exporter's later phases: the main table from
// sen_floorR to its trailing token cut into phrases by the final marks,
// with numbers and a few clitics respelt, and the phrase set built from it
// and numbered.
//
// A phrase is the words joined by "_" (1251), at most kPhraseMaxLength
// characters. A word that begins with a digit enters as itself only when
// one of the audio replacement or stress lists holds it, else as "число";
// before a kept comma "да", "не", "о" (and "е" after a sentence or inserted
// break) take their stressed spelling. Bytes that file names cannot hold
// become "Е". The walk ends a phrase at every break (1, 3, 31), before a
// word that would make it kPhraseMaxLength or longer (forced), and at the
// end of the text, so the last words are never lost.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "foundation/token_bounds.h"

namespace wb {

struct WalkedPhrase {
  std::string text;                   // cut to kPhraseMaxLength
  size_t length = 0;                  // before the cut
  const TextToken* first = nullptr;   // the token of its first word
  const TextToken* last = nullptr;    // the token of its last word
  bool forced = false;                // ended by the length limit
  int words = 0;
  bool dropped = false;  // no word (the trailing text alone): not a phrase
};

// Calls on_phrase for every phrase in text order (and once for the trailing
// text, dropped set). report_bytes: a byte file names cannot hold is named
// in a box before it is replaced.
void walk_phrases(bool report_bytes, const std::function<void(const WalkedPhrase&)>& on_phrase);

// The text again with the final marks written back as phrasing codes
// (",-" for a kept comma, ".-" for an inserted break); CR as the loaded
// text's line end. The trailing text is not written.
void write_marked_text(std::FILE* out);

// The fixed entries that lead the phrase set.
std::string opening_phrase();
std::string end_of_text_phrase();
std::string credit_phrase();

// Whether a text gets the end-of-text and credit phrases.
bool wants_end_of_text(const char* text, const std::string& export_name);

// The phrase set of one export: fixed entries, the walk's phrases, finished
// (frequency order, written to the frequency list when given), then sorted
// by text, which numbers the phrases from 10,000. Returns the number of
// phrases the walk completed (repeats counted).
// walked: receives every completed phrase (null: not kept).
long build_phrase_set(bool end_of_text, bool report_bytes, std::FILE* frequency_list,
                      std::vector<WalkedPhrase>* walked = nullptr);

// The phrase number of a text in the sorted set (-1: not in it).
long phrase_number(const char* phrase);
// The entry of a phrase number (null when out of range).
const TokenCounter* phrase_entry(long number);
long phrase_set_size();

inline constexpr long kFirstPhraseNumber = 10'000;

}  // namespace wb
