// The working state of one English check, shared by the generator files.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common.h"
#include "foundation/key_filter.h"
#include "foundation/word_pair.h"
#include "spelling/suggestion_results.h"

namespace wb::english_detail {

inline bool in_set(std::string_view set, char c) {
  return c && set.find(c) != std::string_view::npos;
}
bool same_letter(char a, char b);  // case ignored
bool upper_latin(char c);
// The word ends in `tail` (case ignored).
bool ends_in(std::string_view w, std::string_view tail);
// The two letters before position `at` are "ch" or "sh" (case ignored);
// letters before the start of the word do not match.
bool ch_or_sh_before(std::string_view w, size_t at);

struct Checker {
  std::string_view word;
  size_t n = 0;
  bool capitalised = false;  // upper-case Latin first letter, none later
  const WordPair* list = nullptr;
  long count = 0;
  // The list's key filter (null for a small or unsorted list): a variant
  // it rules out is not searched for.
  std::shared_ptr<const KeyFilter> filter;
  bool list_is_english = false;  // values are the ranks themselves
  std::vector<SuggestionCandidate> candidates;
  bool found_false_positive = false;

  const WordPair* lookup(const std::string& variant) const;
  // The score rule: a wl_english value (500,000 without one), or for
  // another list the English rank, then the corpus rank.
  int score_of(const WordPair& hit) const;
  // Appends a candidate unless the table is full.
  void add(int score, const char* fmt, ...) WB_PRINTF(3, 4);
};

// The one-edit generators and the spelling-rule swaps, first of the passes.
void run_edit_generators(Checker& c);
// False-positive rules of the edit generators (exposed for the tests).
bool fp_drop_last(std::string_view w);
bool fp_add_last(std::string_view w, char added);
bool fp_change_last(std::string_view w, char put);
// p is the 1-based position of the changed letter.
bool fp_ise_ize(std::string_view w, size_t p, char put);

}  // namespace wb::english_detail
