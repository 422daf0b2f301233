// Word frequencies over running Bulgarian text, and frequency ranks of the
// words of a word list (1 = the most frequent).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wb::start_folder {

// The translations (msgstr texts) of a PO catalogue as msgunfmt writes it,
// one per line, in UTF-8, escapes undone. The header entry (empty msgid)
// and the msgid texts are left out; every plural form is kept.
std::string po_translations(std::string_view po_utf8);

// Counts of words folded to lower case.
struct WordCounts {
  std::unordered_map<std::string, long> counts;
  long tokens = 0;  // Cyrillic words counted
};

// Adds the Cyrillic words of a Windows-1251 text. A word is a run of
// Cyrillic letters, with single hyphens inside it ("по-добре"); a run that
// holds a Latin letter or a digit is no Bulgarian word and is skipped.
// `known` (folded forms) decides hyphenated words: one the list lacks is
// counted as its parts.
void count_words(std::string_view text_1251, WordCounts& into,
                 const std::unordered_set<std::string>* known = nullptr);

// Ranks of the counted words that are in `known` (keys folded to lower
// case; the values are ignored): the more frequent word gets the smaller
// rank, and words of equal count share a rank, the next rank skipping as
// many places ("1 2 2 4"). Words never seen get none.
std::unordered_map<std::string, long> rank_words(
    const WordCounts& counts, const std::unordered_set<std::string>& known);

}  // namespace wb::start_folder
