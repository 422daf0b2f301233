// Translation-form sets: which Bulgarian words may stand for an English
// word. A set is a G4 counting set (foundation/gmake.h) filled with the
// lemmas, chosen forms and whole translation texts that the translation
// sets of c_glob give for the word, run through the word-form dictionary.
//
// A finished set holds texts unique without regard to case, sorted in the
// case-insensitive order, so that check_in_G4_X (membership.h) can search
// it. Every contribution goes through PutInG4, which drops texts longer
// than MAX_TOKEN_LENGTH4 and, unless DIGITS_ONLY_TOKENS, digits-only texts.
//
// Words are Windows-1251. Nothing here keeps state besides the set filled.
#pragma once

#include <cstdint>
#include <cstdio>

namespace wb {

// Fills set `slot` with the translation forms of one English word. With
// append 0 the set is emptied first and finished at the end; with append
// set the caller finishes it. loose takes "the", group 62 and the forms of
// "съм"/"бъда" as well; with_not adds group 60.
void make_G4_X(const char* word, int slot, uint8_t append, uint8_t loose, uint8_t with_not);

// Finishes set `slot` (merged and sorted) when it holds anything; an
// empty set stays unfinished. For callers that fill a set with append set.
void finish_translation_set(int slot);

// The same from one negative group only: kind 0 group 62, 1 group 61,
// 2 group 60 (another kind shows "DDD" and adds nothing).
void make_G4_X_Real_NotNot(const char* word, int slot, uint8_t append, uint8_t kind);

// Empties set `slot`, adds the forms of every Latin word of the text (with
// exclude set, of every word but `excluded`, compared without regard to
// case) and finishes the set. The text is not changed.
void make_G4_X_from_array(const char* text, int slot, const char* excluded, uint8_t exclude);

// The word without its possessive ending as the builders look it up
// ("John's" -> "John", "girls'" -> "girls"); the listed contractions and
// words of 4 characters or fewer stay as they are. out: 128 bytes.
void strip_possessive(const char* word, char* out);

// The word without a leading "най-" or "по-" as the builders and the
// membership test strip it (lower-case а, й, о only).
const char* strip_comparative(const char* word);

// The aligner's reading of the translation sets: every non-empty row but
// those of groups 58, 59, 61 and 62 and the single lists (all_fem, all_neu,
// all_pl, hard, hard2, hard3).
bool row_read_by_aligner(int row);

// Puts into set `slot` what one translation T of row group `group` gives
// for the English key, by the group rules above with loose 0 (T itself when
// a rule adds nothing without passing to the word split). For a single
// word, a form of "съм" in group 13 or of "бъда" in group 14 gives nothing
// and a key of b_bulgarian_lemma gives its value alone. Returns the number
// of texts added. log (may be null) gets a line, flushed, whenever a noun
// type is read from b_english_types ("N1 SWITCH <key>  <T> <type>") and
// whenever a noun, adjective or adverb, verb or "се"-verb row passes T to
// the word split ("- N ", "- AD ", "- ", "- SE " before "<key>  <T>").
int contribute_translation(int slot, int group, const char* english, const char* t, bool single_word,
                           std::FILE* log = nullptr);

}  // namespace wb
