// The lemma induction's last two rules (lemma_induction.h, rules 7 and 8):
// the invariable words of the affix dictionary taken as adverbs, its
// capitalised words as proper names; and the word helpers the induction
// shares with them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/packed.h"
#include "morphology/inflection_types.h"
#include "tools/start_folder/affix_groups.h"
#include "tools/start_folder/lemma_induction.h"

namespace wb::start_folder::induction {

// Whether every byte of w is a letter the word forms can hold.
inline bool encodable(std::string_view w) {
  return std::all_of(w.begin(), w.end(), [](char c) { return ascii_co[uint8_t(c)].length != 0; });
}

// w's index in a sorted list; -1 when it is not there.
inline long index_of(const std::vector<std::string>& sorted, std::string_view w) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), w);
  return it != sorted.end() && *it == w ? long(it - sorted.begin()) : -1;
}

// Invariable words: bare words of the affix dictionary that are no other lemma's
// form: adverbs unless a strong lemma (grouped, given, three forms found)
// has them as its citation form, or they look like a lone form (the list
// holds them without their last vowel); the weak lemmas they replace go
// (отгоре of a plural-only noun with отгорете). A word of `verbs` is a
// verb instead, of the verb type that makes it as its citation form and
// whose forms the list holds most of (знам). With `attested`, the
// neuter of an adjective that is a one-word translation and no strong
// lemma is an adverb too (късно of късен).
struct InvariableWordSources {
  const std::vector<std::string>& known;
  const std::unordered_set<std::string>& given_words;
  const std::vector<uint8_t>& as_form;            // per form: another lemma's form
  const std::unordered_set<std::string>& strong;  // lemmas the invariable words keep
  const std::unordered_set<std::string>* attested;
  const std::unordered_set<std::string>* verbs;  // a dictionary's verbs, or null
};

void add_adverbs(const AffixData& affix, const InvariableWordSources& s, InductionResult& result);

// Proper names: the proper-name types of capitalised words.
void add_names(const AffixData& affix, InductionResult& result);

}  // namespace wb::start_folder::induction
