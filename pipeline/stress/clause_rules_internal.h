// The rule language's own parts, shared by its evaluation and the book's
// API (clause_rules.cpp) and its parser (clause_rules_parser.cpp). Not a
// contract: the pass reads pipeline/stress/clause_rules.h.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "morphology/inflection_types.h"
#include "pipeline/stress/clause_rules.h"
#include "stress/clause_word_tables.h"
#include "text/word_bits.h"

namespace wb {
namespace clause_rules_detail {

// ------------------------------------------------------------ words

enum class WordKind : int8_t { word, bare, lem, sep, gen, chosen, rest };

struct WordRef {
  WordKind kind = WordKind::word;
  int8_t off = 0;
};


enum class Tok : uint8_t { end, ident, number, text, lpar, rpar, comma, arrow, cmp };

struct Token {
  Tok kind = Tok::end;
  std::string text;
  int number = 0;
  int line = 0;
};


enum class Op : uint8_t {
  all, any, negate, always, iz, is, is_exact, upper, white, has, starts, in_list, in_table, type, cls,
  pred1, pred2, flag, agree_flag, cmp, hook
};
enum class ClsMode : uint8_t { some, only, none };
enum class NumKind : uint8_t {
  literal, before, after, clen, cidx, ccount, reduction_kind, len, count, speech_kind, phase_kind
};
enum class FlagKind : uint8_t {
  midsentence, after_dash, dash1, dash2, def_trigger, count_trigger, count_trigger_num,
  conc_decided, last_in_clause, last_in_sentence, aggressive
};

struct Num {
  NumKind kind = NumKind::literal;
  int value = 0;
  WordRef ref;
  std::string name;
};

struct Node {
  Op op = Op::always;
  std::vector<int> kids;
  int8_t tok = 0;
  uint8_t iz_kind = 0;
  WordRef ref;
  std::string text;
  std::vector<std::string> alts;
  std::unordered_set<std::string> lower_alts;  // alts in lower case (is; iz: the first position)
  cp1251::FoldedWordBits alt_bits;             // lower_alts' bits, refused before the look-up
  bool first_any = true;                       // iz: the first position takes any word
  int row = -1;
  ClauseTable table{};
  const TypeFlagTable* cls = nullptr;
  ClsMode cls_mode = ClsMode::some;
  int (*pred1)(const char*) = nullptr;
  int (*pred2)(const char*, int) = nullptr;
  int number = 0;
  FlagKind flag{};
  int8_t agree_k = 0;  // 1..4 adj-k, 0 noun+1
  Num lhs, rhs;
  std::string cmp;
  RulePredicate hook;
  std::vector<RuleArg> args;
};


enum class Act : uint8_t {
  form, none, pass, generated, list, defer_phase, defer_speech, speech, phase_a, phase_b, call
};

struct Rule {
  int cond = -1;  // -1: always
  Act act = Act::none;
  std::string form, form2;
  int row = -1;
  int kind = 0;
  RuleAction action;
  std::vector<RuleArg> args;
};

struct Group {
  bool all = false;
  bool ends = false;  // a rule that holds ends the verb groups
  std::vector<Rule> rules;
};

struct Target {
  std::vector<std::string> words;
  bool exact = false;
  Group rules;
};

struct Chain {
  std::vector<Target> targets;
  std::unordered_map<std::string, std::vector<int>> index;  // lower-case word -> targets
};

// The word a reference names in the window ("" past its ends).
const std::string& word_of(const ClauseWindow& w, WordRef r);
// "W", "w-3", "bare+1", "lem-2", "sep0" ...: false when the text is no word name.
bool parse_word_ref(std::string_view s, WordRef& r);
// "T0", "T-1", "T+2".
bool parse_token_ref(std::string_view s, int8_t& off);
// The tokens of a rule text; false with the line in `error`.
bool lex(std::string_view s, std::vector<Token>& out, std::string* error);
// The class tables a condition names (noun, adj, verb, proper, name, numeral).
const TypeFlagTable* class_table(std::string_view name);
bool flag_kind(std::string_view s, FlagKind& f);
bool flag_value(const ClauseWindow& w, FlagKind f);
// A one-word predicate of the compiled-in table by its name, or null.
int (*find_pred1(std::string_view name))(const char*);
// The alternatives of a "|" list.
std::vector<std::string> split_alts(std::string_view s);
// A pattern longer than the matcher takes split into patterns that fit.
std::vector<std::string> fitting_patterns(const std::string& pattern);
// The alternatives of an iz test's first position, for a quick refusal.
Node first_position(Node n);

// The rule texts into the book (false, the book untouched, with the line
// in `error`); one condition (its node, -1 on error).
bool parse_rules(std::vector<Token> toks, RuleBook::Impl& book, const RuleHooks& hooks, std::string* error);
int parse_condition(std::vector<Token> toks, RuleBook::Impl& book, const RuleHooks& hooks, std::string* error);

}  // namespace clause_rules_detail

struct RuleBook::Impl {
  using Node = clause_rules_detail::Node;
  using Num = clause_rules_detail::Num;
  using Rule = clause_rules_detail::Rule;
  using Group = clause_rules_detail::Group;
  using Chain = clause_rules_detail::Chain;

  std::vector<Node> nodes;
  std::map<std::string, std::string, std::less<>> lets;
  std::map<std::string, int, std::less<>> conds;
  std::vector<std::pair<std::string, std::string>> rewrites;
  std::map<std::string, Group, std::less<>> groups;
  std::map<std::string, Chain, std::less<>> chains;

  bool eval(int n, const ClauseWindow& w) const;
  int num(const Num& x, const ClauseWindow& w) const;
  void act(const Rule& r, ClauseWindow& w) const;
  bool run(const Group& g, ClauseWindow& w) const;
};

}  // namespace wb
