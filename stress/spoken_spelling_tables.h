// Compiled-in word tables of the spoken spelling and the stress sets.
//
// Each table is written once as a UTF-8 text of words separated by ";"
// (blanks around a word do not count) and turned into sorted Windows-1251
// words on first use. Look-ups ignore case (cp1251::icmp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/list_tables.h"

namespace wb::spoken {

using list_tables::b_list_row;

class WordTable {
 public:
  explicit WordTable(std::string_view utf8_words);
  bool contains(std::string_view word) const;
  size_t size() const { return sorted_.size(); }
  // The words in the order given (1251).
  const std::vector<std::string>& words() const { return words_; }
  // The words of this table that `left_out` does not hold, in order.
  WordTable without(const WordTable& left_out) const;

 private:
  WordTable() = default;
  void sort_words();

  std::vector<std::string> words_;
  std::vector<std::string_view> sorted_;
};

// Pairs "word spoken" separated by ";", the word looked up without regard
// to case.
class SpellingTable {
 public:
  explicit SpellingTable(std::string_view utf8_pairs);
  // The spoken spelling of the word; null when the word is not listed.
  const std::string* find(std::string_view word) const;
  size_t size() const { return pairs_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;  // sorted by word
};

// Splits a ";" list into its trimmed UTF-8 words.
std::vector<std::string_view> split_word_list(std::string_view utf8_words);

// The tables of the ending rules, by rule.
const SpellingTable& fixed_spellings();        // fixed spoken spellings
const WordTable& rewrite_ya_words();           // always Й`Ъ
const WordTable& rewrite_a_words();            // always Ъ
const WordTable& particle_ya_words();          // Й`Ъ after a particle, else undecidable
const WordTable& particle_a_words();           // Ъ after a particle, else undecidable
const WordTable& nothing_words();              // left as they are
const WordTable& particle_at_words();          // ЪТ after a particle, else undecidable
const WordTable& undecided_words();            // always undecidable
const WordTable& type151_words();              // type 151 present forms said with Ъ
const WordTable& nomer_words();                // номер`а and its compounds
const WordTable& two_noun_a_words();           // two noun readings, said with Ъ
const WordTable& vrata_before_words();         // words before врат`а that settle it
const WordTable& two_noun_undecided();         // two noun readings, undecidable
const WordTable& mixed_yat_words();            // mixed readings in `ят, said Й`ЪТ
const WordTable& mixed_reduced_words();        // mixed readings said with Ъ / Й`Ъ
const WordTable& mixed_undecided_words();      // mixed readings, undecidable
const WordTable& for_unreduction_words();      // spoken forms turned back
const WordTable& particle_words();             // да, ще and their spoken spellings
const WordTable& preposition_words();          // prepositions of the end-devoicing rule

}  // namespace wb::spoken
