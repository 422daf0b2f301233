// What a whole text tells of the capitals inside its sentences: which of
// them are names the writer chose rather than slips of the shift key.
#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pipeline/checks/punctuation_block.h"

namespace wb::lexical {

// A capital where no sentence starts: a word after a word of the same
// sentence, with blanks or commas between them.
bool capital_inside(const PunctuationPass& p, long i);

// The lemma a word is counted under, in small letters: its first
// analysis's, else the word; `type` gets the analysis's type id (-1 for
// none).
std::string lemma_key(std::string_view w, int* type = nullptr);

// A slip of the shift key comes once, on any word; a name comes again, or
// stands among names, or cannot be the common word it looks like. Built
// once per pass over the tokens with a capital (`capitals`, in order);
// `common` tells the candidates of the capitals check (common words) among
// them, `frequent` holds the words the check lists as frequent (in small
// letters).
class TextNames {
 public:
  TextNames(const PunctuationPass& p, const std::vector<long>& capitals, const std::function<bool(long)>& common,
            const std::unordered_set<std::string>& frequent);

  // Whether the capital of the candidate at i is the text's own.
  bool name_at(long i) const;

 private:
  // What the dictionary says of a word, each asked once per distinct word
  // and only when needed.
  struct Facts {
    std::string lemma;
    int type = -1;                          // of the lemma's analysis
    signed char noun = -1, adjective = -1;  // -1 not asked yet
  };
  Facts& facts(std::string_view w) const;
  const std::string& lemma(std::string_view w) const { return facts(w).lemma; }
  bool noun(std::string_view w) const;
  bool adjective(std::string_view w) const;

  bool repeated(std::string_view w) const;
  bool capitalised_often(std::string_view w) const;
  bool addressed(std::string_view w) const;
  bool two_forms(std::string_view w) const;
  bool coordinated(long i) const;
  bool among_kinds(long i) const;
  bool named_pair(long i) const;
  bool disagrees(long i) const;
  std::string pair_at(long i) const;

  // A set of the first three letters of words (in small letters), hashed.
  using Starts = std::bitset<65536>;
  static size_t start_of(std::string_view w);

  struct PairUse {
    int capital = 0, small = 0;
  };

  const PunctuationPass& p_;
  mutable std::unordered_map<std::string_view, Facts> facts_;
  std::unordered_map<std::string, int> inside_, small_;                     // by lemma
  std::unordered_map<std::string, int> anywhere_;  // capitalised anywhere, by lemma
  std::unordered_set<std::string> addressed_;       // lemmas of nouns in address
  std::unordered_map<std::string, std::unordered_set<std::string>> forms_;  // candidates' forms, by lemma
  std::unordered_map<std::string, int> form_capitals_, form_small_;       // by form, in small letters
  std::vector<long> sentence_;                                            // each token's sentence
  std::unordered_set<long> kind_sentences_;
  std::unordered_map<std::string, PairUse> pairs_;
};

}  // namespace wb::lexical
