// What the lemma induction (lemma_induction.h) takes and gives: its
// options and sources, the lemmas it makes and its counts.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/start_folder/affix_groups.h"

namespace wb::start_folder {

struct InducedLemma {
  std::string lemma;  // Windows-1251, as in the list
  int type = 0;       // type id
  int found = 0;      // forms in the list
  int forms = 0;      // distinct forms generated
};

struct InductionOptions {
  double min_share = 0.85;  // of a candidate's forms, in the list
  int min_found = 2;        // forms in the list, the citation form included
  int min_new = 2;          // found forms no chosen lemma has yet
  double min_new_share = 0.5;  // of the found forms, new ones
  // Words known to be lemmas (as the list writes them), or null.
  const std::unordered_set<std::string>* attested = nullptr;
  // Words a dictionary gives only as the verb of a verb's translation, or
  // null: an invariable word among them (знам) is a verb, of the verb type
  // whose forms the list holds most of, not an adverb (rule 7).
  const std::unordered_set<std::string>* verbs = nullptr;
  // Lemmas with their types given (rule 5; found and forms are filled in),
  // or null.
  const std::vector<InducedLemma>* given = nullptr;
  // Occurrences of words (folded to lower case) in running text, or null:
  // of two candidates that the list cannot tell apart, the one whose forms
  // occur more often wins (небеса before небета).
  const std::unordered_map<std::string, long>* counts = nullptr;
  // The rank sources' figures of words (folded, per million running
  // words), or null: of two verb tables of one word that the lists hold
  // equally well, the one whose forms they show more wins (реша, решиш
  // "decide" before реша, решеш "comb").
  const std::unordered_map<std::string, double>* figures = nullptr;
  // Entries of a dictionary that groups the list's forms by lemma (rules 6
  // to 8), or null.
  const AffixData* affix = nullptr;
  // Lemmas whose type for their kind is given by hand (irregular
  // paradigms), or null: the word takes that type for its kind whether or
  // not a candidate of the kind fits, the forms the type makes are no
  // other lemma's of the kind, and the list's forms of the word's best
  // candidate of the kind are still its forms (a list's wrong вървил makes
  // no lemma). Its other kinds are induced as usual (видим the adjective
  // beside the verb видя). A word given twice for one kind takes its first
  // type for the kind and the second as a table beside it, for the few
  // verbs no one type conjugates (бележа: бележиш, but белязах).
  const std::vector<InducedLemma>* fixed = nullptr;
  // Verbs (1251, as the list writes them) that take no object: of their
  // class they take the variant without the passive participle (the code
  // ending in "_") when it fits too; or null.
  const std::unordered_set<std::string>* intransitive = nullptr;
  // Perfective verbs without a prefix: they take the perfective variant of
  // their class when it fits too, as prefixed verbs do; or null.
  const std::unordered_set<std::string>* perfective = nullptr;
};

struct InductionResult {
  std::vector<InducedLemma> lemmas;  // sorted by lemma (icmp), then type id
  long words = 0;             // distinct words of the list (folded to lower case)
  long candidates = 0;        // candidates that fit (rule 2)
  long explained = 0;         // distinct words that are a form of some lemma
  long grouped = 0;           // lemmas typed by their group (rule 6)
  long adverbs = 0;           // invariable words taken as adverbs (rule 7)
  long invariable_verbs = 0;  // invariable words a dictionary gives as verbs (rule 7)
  long names = 0;             // proper names (rule 8)
};

}  // namespace wb::start_folder
