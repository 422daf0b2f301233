// Small helpers shared by the stress of unknown, hyphenated and
// context-decided words.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/list_store.h"
#include "foundation/word_pair.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb::word_stress {

inline constexpr int kSecondPart = list_tables::b_list_row("b_bulgarian_secondpart");
inline constexpr int kComma1 = list_tables::b_list_row("b_bulgarian_comma1");
inline constexpr int kComma2 = list_tables::b_list_row("b_bulgarian_comma2");
inline constexpr int kReplaceNum = list_tables::b_list_row("b_audio_replace_num");
inline constexpr int kAdjNounPl = list_tables::b_list_row("b_str_adj_noun_pl");
inline constexpr int kAdjNounFem = list_tables::b_list_row("b_str_adj_noun_fem");
inline constexpr int kAdjNounNeuter = list_tables::b_list_row("b_str_adj_noun_sreden");
inline constexpr int kAdjNounMale = list_tables::b_list_row("b_str_adj_noun_male");
inline constexpr int kProblem = list_tables::b_list_row("b_S3_problem");

inline std::string_view view(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// The entry of the list for the word (without regard to case), or null.
inline const WordPair* entry(int row, const char* word) {
  return word && *word ? find_in_b(row, word) : nullptr;
}
inline bool in_list(int row, const char* word) { return entry(row, word) != nullptr; }
// The entry's value when there is one.
inline const char* value_of(int row, const char* word) {
  const WordPair* e = entry(row, word);
  return e && e->value ? e->value : nullptr;
}

inline bool has_grave(std::string_view s) { return s.find(kGrave) != std::string_view::npos; }
inline bool has_mark(std::string_view s) {
  return s.find_first_of("`'") != std::string_view::npos;
}
inline bool ieq(std::string_view a, std::string_view b) { return cp1251::icmp(a, b) == 0; }
inline bool iends_with(std::string_view word, std::string_view ending) {
  return word.size() >= ending.size() && ieq(word.substr(word.size() - ending.size()), ending);
}
inline bool istarts_with(std::string_view word, std::string_view start) {
  return word.size() >= start.size() && ieq(word.substr(0, start.size()), start);
}

// Whether the word is one of the ";"-separated words (1251).
inline bool one_of(std::string_view word, std::string_view list) {
  size_t p = 0;
  while (p <= list.size()) {
    size_t e = list.find(';', p);
    if (e == std::string_view::npos) e = list.size();
    if (ieq(word, list.substr(p, e - p))) return true;
    p = e + 1;
  }
  return false;
}

// The text in the model's capitalisation (capitalize_suggestion2).
inline std::string capitalised_like(const char* model, std::string text) {
  capitalize_suggestion2(model, text.data());
  return text;
}

// The stressed form of a known word; -1 when the word-form dictionary does
// not know it.
inline int nonlemma_form(const char* word, std::string& out) {
  char form[kStressWordSize] = "";
  int r = get_stress_from_nonlemma(word, form);
  out = form;
  return r;
}

}  // namespace wb::word_stress
