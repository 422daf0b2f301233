// Small operations on suggestion lists: items joined by " | ", an item one
// word or a split (words separated by blanks), optionally followed by a
// note that begins with " (".
//
// The item walk: an item ends at " |" or at the blank before a note "("
// (the note is then skipped up to the next "|"); blanks after a bar are
// skipped; items are cut to 127 bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace wb {

inline constexpr size_t kSuggestionItemMax = 127;
inline constexpr size_t kFirstSuggestionSize = 64;  // out of the first-suggestion look-ups

// Walks the items of a 1251 list one by one.
class SuggestionItemWalk {
 public:
  explicit SuggestionItemWalk(const char* list) : p_(list ? list : "") {}
  // The next item (cut to kSuggestionItemMax bytes) and the blanks that
  // followed its bar; false at the end of the list.
  bool next(std::string_view& item, std::string_view* gap = nullptr);

 private:
  const char* p_;
  bool done_ = false;
};

// 1 when every item of the list holds a blank (only splits); 0 otherwise
// and for an empty list.
int suggestion_is_splits_only(const char* list);

// The first suggestion of the word's verdict (get_lensug, mode 1, with
// gl_TREAT_AS_UNKNOWN off for the call): 1 and `out` (64 bytes: at most 63
// and the terminator) filled, else 0. Known, risky, synonym and dialect
// words give 0 unless gl_ALLWAYS_SUGGEST is on; so do verdicts without a
// list. The nonsplit form returns the first one-word item.
int get_first_nonsplit_suggestion(const char* word, char* out);
int get_first_suggestion(const char* word, char* out);

// Writes the list with every item followed by its count in the single
// counting set, " (%d)", or " (друга капитализация)" when the set holds
// it only in another capitalisation (or not at all); items joined by " | ",
// notes left out. `out` holds `cap` bytes; the text stops at the last item
// that fits. Expects the list of the verdict just made in glSug: a glSug
// with no list (" -> no suggestions", " (...") leaves out unchanged. Returns 0.
int add_rank_to_all_sugg(const char* list, char* out, size_t cap);

// Removes the item equal to `word` from a UTF-16 list in place: the whole
// list, the first middle item, then a first or last item.
void remove_word_from_suggestionW(char16_t* list, const char16_t* word);
// Removes every item that holds a blank (a split) from a UTF-16 list in place.
void remove_split_from_suggestionW(char16_t* list);

// 1 when the word is in b_bulgarian, b_S_single, b_S_risk or b_S_unsorted.
int IsBulgarianExtra(const char* word);

// Copies a list into `out` (cap bytes) with blanks added: pad_start puts
// one before the first item and after every "| "; pad_end puts one before
// every "(" of a note, before every "|" that does not follow ") ", and at
// the end unless the list ends with ")". A copy that does not fit stops at
// the last whole byte that does. Returns the length written.
int fix_sugg_start_end(const char* list, int pad_start, int pad_end, char* out, size_t cap);

// Slot of the G4 counting sets that check_missing_bg_in_sugg counts in.
inline constexpr int kMissingBgSlot = 98;
// Writes into `out` (cap bytes) "%s " for each word of the list's items
// that IsBulgarianExtra does not know once a leading "най-"/"по-" is dropped,
// then "(%s  %d) " for every item listed more than once (counted in G4
// slot kMissingBgSlot, reset first). Items of three or more words are
// tested word by word only when `word` contains "_"; otherwise everything
// after their first word is written untested. An empty list or the list
// "no suggestions" leaves out empty. Pieces that do not fit whole are
// dropped. Returns the length written.
int check_missing_bg_in_sugg(const char* list, const char* word, char* out, size_t cap);

}  // namespace wb
