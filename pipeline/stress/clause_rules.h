// The rule language of the clause stress pass: rule tables as text,
// compiled once into a RuleBook and evaluated against a ClauseWindow.
//
// A rule text (1251) is a sequence of declarations; '#' starts a comment.
//
//   let NAME = "pattern"          a named text, usable wherever a text is;
//                                 texts written side by side (ABLE "да")
//                                 join as pattern positions
//   cond NAME = CONDITION         a named condition, usable as a flag
//   group NAME [all] [ends]       rules tried in order; the first whose
//                                 condition holds acts and ends the group
//                                 ("all": every rule that holds acts, a
//                                 later form overwriting an earlier one;
//                                 "ends": a rule that holds also ends the
//                                 verb groups of the pass for the token)
//   chain NAME                    targets follow (a chain named again is
//                                 continued); the first target that
//   target "w1|w2"                matches W (any case; "target exact" for
//   target exact "Аби"            case-sensitive) ends the chain, whether
//                                 or not one of its rules holds
//   rewrite "word" "form"         a form of the rules that changes the
//                                 word's letters (kept for the restore)
//
// A rule is CONDITION -> ACTION, or "otherwise -> ACTION".
// Conditions: and, or, not, brackets and
//   iz1(T-2, "pat") iz2(..) iz3(..)   token patterns (morphology)
//   X is "a|b"   X is exactly "A"     equality without / with case
//   X upper                           first byte in ascii_upper
//   has(X, "text")  starts(X, "text") X contains / begins with the text
//   in(X, b_list)  in(X, gl_table)    list or built-in table membership
//   type(X, 480)  some(X, noun)  only(X, verb)  none(X, adj)
//   PREDICATE(X) PREDICATE(X, n)      morphology predicates by name
//   NUMBER-VALUE op NUMBER-VALUE      before after clen cidx ccount
//                                     reduction_kind speech_kind phase_kind
//                                     len(X) count("Name")
//   FLAG                              midsentence after_dash dash-1 dash-2
//                                     def_trigger count_trigger
//                                     count_trigger_num conc_decided
//                                     last_in_clause last_in_sentence
//                                     aggressive adj-k.pl noun+1.f_def ...
//   NAME(args)                        a predicate the pass registers
// X is a word of the window: W, w-k, w+k, bare-k, bare+k, lemW, lem-k,
// lem+k, sep0, sep-k, sep+k, gen (the generated form), chosen.
// Actions: "form"; none (no choice); pass (leave the group as if no rule
// held); generated; list b_name (the list's value for W, no choice when W
// is not in it); defer phase K "A" ["B"]; defer speech K "C"; speech,
// phase a, phase b (the slot's form); call NAME (an action the pass
// registers).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pipeline/stress/clause_window.h"

namespace wb {

// An argument of a registered predicate or action.
struct RuleArg {
  enum class Kind : uint8_t { number, text, word, name } kind = Kind::number;
  int number = 0;
  std::string text;  // text, or a name (a list name, a class)
  int8_t word_kind = 0, word_offset = 0;
};
using RulePredicate = std::function<bool(const ClauseWindow&, const std::vector<RuleArg>&)>;
using RuleAction = std::function<void(ClauseWindow&, const std::vector<RuleArg>&)>;

// Predicates and actions that rule texts may name; filled before parsing.
struct RuleHooks {
  std::unordered_map<std::string, RulePredicate> predicates;
  std::unordered_map<std::string, RuleAction> actions;
};

class RuleBook {
 public:
  RuleBook();
  ~RuleBook();
  RuleBook(RuleBook&&) noexcept;
  RuleBook& operator=(RuleBook&&) noexcept;

  // Adds the declarations of a rule text (1251). On error nothing of the
  // text is kept and `error` says where ("line N: ...").
  bool add(std::string_view text, const RuleHooks& hooks, std::string* error);

  bool has_group(std::string_view name) const;
  bool has_chain(std::string_view name) const;
  // Runs a group; true when some rule's condition held.
  bool run_group(std::string_view name, ClauseWindow& w) const;
  // Runs a chain; true when a target matched W.
  bool run_chain(std::string_view name, ClauseWindow& w) const;

  // The forms that change a word's letters (beyond stress marks and the
  // spoken-spelling capitals), declared as `rewrite "word" "form"` so that
  // the unstressed text can be restored.
  const std::vector<std::pair<std::string, std::string>>& letter_rewrites() const;
  // Every form a chain's targets may write, with the target's words.
  struct TargetForm {
    std::vector<std::string> words;
    std::string form;
  };
  std::vector<TargetForm> chain_forms(std::string_view chain) const;

  // Evaluates one condition text (tests and tools).
  bool evaluate(std::string_view condition, const RuleHooks& hooks, const ClauseWindow& w,
                std::string* error) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The value of W in list b_glob[row], or null.
const char* clause_list_value(int row, std::string_view word);
// The row of a list name of the store, -1 when there is none.
int clause_list_row(std::string_view name);

}  // namespace wb
