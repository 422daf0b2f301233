// The clause stress pass: walks a token table sentence by sentence and
// clause by clause, decides a stressed form for every word whose stress
// depends on its context, and writes the whole text, separator by
// separator and word by word, with those forms.
//
// The rules are tables in the rule language (clause_rules.h), compiled in
// from pipeline/stress/rules/; the decision order and the flags the rules
// read are fixed here. A word that no rule decides is written as the text
// has it (its marks put before their vowels).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/token_bounds.h"
#include "pipeline/stress/clause_context.h"
#include "pipeline/stress/clause_rules.h"

namespace wb {

inline constexpr int kClausesPerSentence = 100;

// Appends a separator and a word to the output; false once the output is
// full (the pass then stops writing).
using StressSink = std::function<bool(std::string_view separator, std::string_view word)>;
// Shows progress: percent done, the token index that closed the sentence,
// the token count and the bar of 0x95 bullets.
using ProgressSink =
    std::function<void(double percent, long index, long count, std::string_view bar)>;

// The hooks the rule tables of the pass may name (predicates name_guard,
// noun_veto, context_veto, ...; actions comparative, ...).
const RuleHooks& clause_rule_hooks();
// The compiled-in rule texts (UTF-8) and the book made of them.
std::string_view clause_rules_source();
const RuleBook& clause_rule_book();
// Problems met while compiling the built-in rules (empty when sound).
const std::string& clause_rule_errors();

struct ClausePassOptions {
  ProgressSink progress;     // null: no progress
  const RuleBook* book = nullptr;  // null: the built-in rules
  // Told of each token just before its separator and word go to the sink.
  std::function<void(const TextToken* token)> writing;
};

// Runs the pass over [first, end): end is the table's first guard token,
// never written. Returns false when the sink refused a token.
bool run_clause_stress(const TextToken* first, const TextToken* end, const StressSink& sink,
                       const ClausePassOptions& options = {});

// The decision for one token in a prepared window (tests): the rule groups
// in their order; the chosen form is left in w.chosen.
void decide_clause_token(ClauseWindow& w, const RuleBook& book);

// The word the output step writes for a token and its chosen form.
std::string clause_output_word(std::string_view word, std::string_view chosen);

// Whether progress is shown when a sentence closes at token `index` of a
// text of `count` tokens, and its bar.
bool clause_progress_due(long index, long count);
std::string clause_progress_bar(double percent);

}  // namespace wb
