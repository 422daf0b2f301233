// The lemma candidates of a word list: every lower-case word, as the
// citation form of every inflection type whose forms the list holds
// enough of (lemma_induction.h says how many), with the numbers of its
// forms in the folded list; and their order for the choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/start_folder/induction_types.h"

namespace wb::start_folder::induction {

struct Candidate {
  int found = 0, forms = 0, type = 0, menu = 2;
  int kept_found = 0;  // forms of never generated slots in the list (after the found ones)
  int vocative_missing = 0;  // a vocative not in the list (not in `forms`)
  bool attested_noun = false;
  bool grouped = false;   // the word has a group (rule 6)
  bool primary = false;   // the group's best candidate
  int score = 0;          // group forms generated less generated forms the group lacks
  long weight = 0;        // occurrences of its found forms in running text
  double figure = 0;      // the rank sources' figures of its found forms
  int found_in_group = 0; // generated forms the group holds
  uint32_t word = 0;      // index into the lemma words
  uint64_t first_id = 0;  // the found forms' numbers: ids[first_id, first_id + found)
};

// Candidates with the numbers (indexes in the folded list) of their found
// forms.
struct Candidates {
  std::vector<Candidate> kept;
  std::vector<uint32_t> ids;
};

// Candidates and fit over slices of the words (distinct, sorted) on
// `threads` threads; the slices are put together in the words' order.
// `known`: the list folded, sorted and distinct.
Candidates candidates_on_cores(const std::vector<std::string>& lemma_words, const std::vector<std::string>& known,
                               const InductionOptions& options, unsigned threads);

// The candidates in the choice's order: attested nouns, then a group's
// primary, then more forms found, fewer forms, more weight, the menus, the
// type and the word (a total order).
void sort_candidates(std::vector<Candidate>& kept, unsigned threads);

}  // namespace wb::start_folder::induction
