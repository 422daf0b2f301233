// The reverse search: the English words whose Bulgarian translations hold a
// Bulgarian word (Windows-1251), over the translation sets that fit the
// word's part of speech, the bulk English-Bulgarian pairs, the English
// dictionary b_en_bg and the sentence sets. It is the dictionary's one long
// search: it takes one pending window message per set, shows its progress
// in the main window's status line and stops at Esc (gl_cancel_BG_in_c).
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dictionary/set_search_lines.h"
#include "dictionary/set_searches.h"
#include "foundation/word_pair.h"

namespace wb {

inline constexpr int kSetGroups = 69;  // groups 0 to 68
using GroupSet = std::bitset<kSetGroups>;

// The groups of the translation sets that may translate the word, by its
// analyses in the word-form dictionary; all groups for an open word (one
// b_bulgarian lacks, or whose every analysis is a proper name); for an open
// word with a capital first letter the name, place, miscellany, negative
// and error groups only.
GroupSet reverse_search_groups(const char* word);

// Prints into `out` every pair of the fitting sets whose value holds the
// word as a whole word ("label: key value [its full translation list]"),
// then "bulk: key value" for each bulk pair whose value is the word, then
// "dict: key sense" for each English entry of b_en_bg whose value holds
// the word, then the three sentence searches. `source` is the pane where
// the word was clicked. 1 when anything was printed. A call made while a
// search runs (through its message pumping) clears the busy flag and
// returns 0 at once; the running search goes on.
int search_BG_in_c_word(const char* word, Pane source, Pane out);

// The sentence pairs whose Bulgarian sentence holds the word, the four
// families interleaved by set position; header and title before the first.
int search_BG_in_c_sentence(const char* word, Pane out, const SentenceVariant& sets,
                            const char* title, COLORREF label_colour);

// Plain list of the hits of the name, place, abbreviation, miscellany,
// negative and error sets: "/key NK label: list" lines joined by CR LF.
// Returns the number of translation sets in use (gl_cct).
int get_EN_from_BG_in_c_word(const char* word, std::string& out);

// The entries of b_en_bg whose value holds the word as a whole word, in
// key order: visit(entry, offset of the first hit in the value). Returns
// the number of entries visited.
long for_each_entry_translating(const char* word,
                                const std::function<void(const WordPair&, size_t)>& visit);

// The sense of an entry value around a byte offset: from after the "# " or
// "@ " group mark before it (or the value's start) to before the next mark.
std::string_view sense_around(std::string_view value, size_t offset);

// The citations shown for the first hit when the search runs from the main
// text pane into the info window's lower pane; the corpus, which lies above
// this library, installs it at start-up. Empty: no citations.
using CitationShower = std::function<void(const char* key)>;
void set_reverse_search_citations(CitationShower shower);

}  // namespace wb
