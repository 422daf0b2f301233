// Lexical checks of the punctuation block: comparatives without a hyphen,
// щ/ш confusions, split words and risky word pairs and combinations,
// capitals inside a sentence and OCR letter confusions.
#pragma once

#include <string_view>

#include "pipeline/checks/punctuation_block.h"

namespace wb::lexical {

// Their switches.
bool words_loaded(const PunctuationPass&);  // LOAD_BG
bool sht_for_sh_on(const PunctuationPass&);  // FIND_SHT_SH and LOAD_BG
bool sh_for_sht_on(const PunctuationPass&);  // FIND_SH_SHT and LOAD_BG

// "по"/"най" and a blank before an adjective (counted; "по" needs
// LOAD_BG and FIND_PO_NAI, "най" always runs).
void comparatives(PunctuationPass& p);
// A participle in -щ where the verb form in -ш exists (counted).
void sht_for_sh(PunctuationPass& p);
// A verb form in -ш where the form in -щ exists (counted, its own summary).
void sh_for_sht(PunctuationPass& p);
// Split words and the two-word entries of the pair lists (counted).
void split_words(PunctuationPass& p);
// Three- to five-word entries of the pair lists.
void risky_combinations(PunctuationPass& p);

// Common words with a capital inside a sentence: the frequent ones (4 or
// more) as a counted list, the rare ones one by one with suggestions.
bool capitals_on(const PunctuationPass&);  // FIND_NO_STOP and LOAD_BG
void capitals_inside_sentence(PunctuationPass& p);

// Known words that turn into other known words when the letter c1 (or its
// other case) is exchanged for c2: a note and a summary in the report
// pane. Reads the main token table.
void check_ocr_char(Pane report, int c1, int c2);
// check_ocr_char for every pair of b_bulgarian_two_letters that has a value.
bool two_letters_on(const PunctuationPass&);  // FIND_TWO_LETTERS
void ocr_letter_pairs(PunctuationPass& p);

// A word repeated around one other word (X Y X). Returns at once without
// the Bulgarian word forms (LOAD_BG) and suggests nothing.
void repeated_around_word(PunctuationPass& p);

}  // namespace wb::lexical

namespace wb {
// An imperative where the words around it rule one out. Returns at once
// without the Bulgarian word forms (LOAD_BG) and suggests nothing.
void PUNC_wrong_imperative(PunctuationPass& p);
// The simple number words, "нула" to "деветнайсет".
extern const std::string_view gl_fx_num_simple[20];
}  // namespace wb
