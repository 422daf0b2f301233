// Entry points that put an English word's entries and data into a pane:
// the full entry with its apostrophe-free form and the headwords it refers
// to (two levels), the info window's upper pane, the detail views, the
// one-line entry with the headword it refers to, and the bulk pair line.
// Words are Windows-1251.
#pragma once

#include <cstdint>

#include "foundation/word_pair.h"
#include "base/handle_types.h"

namespace wb {

void print_multiline_english_definition_to_re(Pane pane, const char* word);
// Empties the info window's upper pane and fills it; nothing while the
// info window does not exist.
void print_in_info(const char* word);
// The short detail view: the word's coloured lines in the translation sets
// (and, in maintainer mode, the stress sources of their translations),
// summary lines, deleted and hard entries, corpus lines, the bulk pair,
// statistics and forms.
void print_EN_detailed_SHORTER(Pane pane, const char* word, uint8_t force_corpus, uint8_t freeze,
                               uint8_t redraw_at_end);
// The short view, then the searches in the translation and sentence sets
// (for the word, and for the headword it refers to when SEARCH_IN_C_LEMMA
// is on), the Bulgarian words the word translates and the partial matches.
void print_EN_detailed(Pane pane, const char* word, uint8_t force_corpus);
// The entry's one-line form at `start` (the pane's end) and, on the next
// line, "word -> " with the one-line entry of the headword it refers to.
// The entry must have a value.
void WriteOneLineKeyPlusStem(Pane pane, const char* word, const WordPair& entry, long start);
// "bulk: <key> <value>" from the bulk English-Bulgarian pairs.
void print_bulk(Pane pane, const char* word);

}  // namespace wb
