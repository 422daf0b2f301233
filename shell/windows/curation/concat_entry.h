// The concatenation entry tool: a phrase selected in the current pane
// becomes an entry of the stress-concatenation log b_S_log_conc. The
// phrase is put in key notation ("_" for blanks, 0xB6 for line breaks,
// 0x9B for tabs), the word whose stress it decides is found and its
// stressed form asked for (with an optional one-character prefix), and the
// entry "<position><phrase> <value>" is added, copied and the phrase
// coloured. Mode 1 looks for a change of stress, 2 for a clitic, 3 keeps
// the word's own stress; mode 4 only copies the phrase in key notation.
//
// The selection is read from the pane itself (not through the clipboard).
// A phrase over 127 bytes is refused, never cut. With the cancel flag set
// (Esc pressed before) no entry is made: the word the scan stops at has its
// example folders searched (concat_folders.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_types.h"

namespace wb {

// Modes 1-4; right_click: the buttons' right-click run (no questions where
// one answer is plain, nothing offered when no entry is formed).
void copy_concat(int mode, int right_click);

// The popup's "&Copy AND ADD _": the phrase in key notation on the
// clipboard; after Esc (the cancel flag) an entry of mode 1, the flag then
// cleared and its label emptied.
void concat_key_command();

// The buttons "промяна", "клитика", "същото" (1324-1326), clicked or
// right-clicked: an entry of mode 1, 2 or 3, then the current pane gets
// the focus back with its selection shown.
void concat_button(int id, int right_click);

// The selection as the tool takes it: blanks squeezed, the phrasing codes
// removed, dashes and quotes unified, line breaks and tabs marked, the
// marks trimmed from both ends (1251).
std::string concat_phrase(std::string_view selection);

// The steps of copy_concat, in order.

// The selection of the pane as the phrase's key ("_" for blanks), shown in
// the main window's title; none after a box (nothing selected, over 127
// bytes) and in mode 4, which copies the key and the phrase instead.
std::optional<std::string> concat_selection_key(Pane pane, int mode);
// Says so when the key is in the concatenation list already (the missing
// comment always, the entry unless Esc was pressed).
void report_existing_concat(const std::string& key);

struct ConcatWord {
  std::string text;
  int position;  // 1-based
  size_t end;    // offset after the word in the key
};
std::vector<ConcatWord> concat_words(const std::string& key);
// A word whose stress can move (after Esc also one of b_S3_skip).
bool concat_variable_word(const std::string& word);

struct ConcatCounter {
  int n = 0;
  int position = 0;  // of the last one counted
};
// The stress-variable words, the clitic candidates and the candidates for
// a change of stress.
struct ConcatCounts {
  ConcatCounter variable, clitic, change;
};
// The candidates a mode looks at: 1 change, 2 clitic, else every variable word.
const ConcatCounter& concat_candidates(const ConcatCounts& c, int mode);
// Counts the words; none after a refusal (a replaced word the maintainer
// keeps out, a byte between words that is no separator).
std::optional<ConcatCounts> scan_concat_words(const std::string& key, const std::vector<ConcatWord>& words);
// The refusals before the choice (with their boxes): on a right click no
// candidate or more than 7 words after the only one; more than 8 words.
bool concat_within_limits(const std::string& key, const std::vector<ConcatWord>& words, const ConcatCounts& c,
                          int mode, int right_click);

// The first word whose stressed form is chosen; after Esc the word whose
// example folders are searched (or the search cancelled).
struct ConcatChoice {
  std::string value;
  int chosen_at = 0;
  int stopped_at = 0;
  bool search_cancelled = false;
};
ConcatChoice choose_concat_stress(const std::string& key, const std::vector<ConcatWord>& words, const ConcatCounts& c,
                                  int mode, int right_click);

}  // namespace wb
