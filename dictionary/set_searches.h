// Where an English word occurs in the translation sets and the sentence
// sets, one coloured line per hit appended at the end of a pane (Windows-1251
// words). Lines are never cut, however long the key or value. None of these
// pumps messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary/set_search_lines.h"
#include "foundation/list_store_types.h"

namespace wb {

// The four families of one variant of the sentence sets, in the order
// cs, cse, csq, csc.
struct SentenceVariant {
  const SentenceFamilyTable* families[4];
};
SentenceVariant custom_sentence_sets();
SentenceVariant plain_sentence_sets();
SentenceVariant comma_sentence_sets();

// Set entries whose key is a phrase holding the word as a whole word (not
// the word itself), then the sentence pairs of the three variants. Needs
// SEARCH_IN_C_WORD and a word of 2 bytes or more. 1 when a line was printed.
int search_EN_in_c_word(const char* word, Pane pane);

// Keys that contain the word anywhere ("key value"), not the word itself.
// Needs SEARCH_IN_C_PART and a word of 4 bytes or more.
void print_EN_in_c_partial(Pane pane, const char* word);

// The sentence pairs whose English sentence equals the word (first pass,
// under `whole_title`), then those holding it as a whole word (second pass,
// under `title`). 1 when a hit was printed.
int search_EN_in_c_sentence(const char* word, size_t length, Pane pane,
                            const SentenceVariant& sets, const char* whole_title,
                            const char* title, COLORREF label_colour);

// For each set that translates the word: where its Bulgarian translation
// takes its stress from (b_bulgarian or the first stress list holding it).
// 1 when a line was printed.
int search_EN_BG_pairs(const char* word, Pane pane);

}  // namespace wb
