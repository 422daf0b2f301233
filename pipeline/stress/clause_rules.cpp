#include "pipeline/stress/clause_rules.h"

#include <cctype>
#include <cstring>
#include <algorithm>
#include <map>
#include <unordered_set>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/address_forms.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "stress/clause_word_tables.h"
#include "text/cp1251.h"
#include "text/word_bits.h"

namespace wb {

const char* clause_list_value(int row, std::string_view word) {
  if (row < 0 || word.empty() || word.size() > kBareMax) return nullptr;
  char key[kBareMax + 1];
  std::memcpy(key, word.data(), word.size());
  key[word.size()] = 0;
  const WordPair* p = find_in_b(row, key);
  if (!p) return nullptr;
  return p->value ? p->value : "";
}

int clause_list_row(std::string_view name) {
  for (int i = 0; i < list_tables::kBCount; ++i)
    if (name == list_tables::kBRows[size_t(i)].name) return i;
  return -1;
}

namespace {

// ------------------------------------------------------------ words

enum class WordKind : int8_t { word, bare, lem, sep, gen, chosen, rest };

struct WordRef {
  WordKind kind = WordKind::word;
  int8_t off = 0;
};

const std::string& empty_text() {
  static const std::string e;
  return e;
}

const std::string& word_of(const ClauseWindow& w, WordRef r) {
  const int k = r.off;
  switch (r.kind) {
    case WordKind::word:
      return w.word(k);
    case WordKind::bare:
      if (k < 0 && -k <= kBareBefore) return w.barem[size_t(-k)];
      if (k > 0 && k <= kWindowAfter) return w.barep[size_t(k)];
      return k == 0 ? w.W : empty_text();
    case WordKind::lem:
      return w.lemma(k);
    case WordKind::sep:
      if (k <= 0 && -k <= kWordsBefore) return w.sepm[size_t(-k)];
      if (k > 0 && k <= kWindowAfter) return w.sepp[size_t(k)];
      return empty_text();
    case WordKind::gen:
      return w.generated;
    case WordKind::chosen:
      return w.chosen;
    case WordKind::rest:
      return w.rest;
  }
  return empty_text();
}

// "w-3" -> off -3; "W" -> 0. false when the text is no word name.
bool parse_offset(std::string_view s, int lo, int hi, int8_t& off) {
  if (s.size() < 2 || (s[0] != '-' && s[0] != '+')) return false;
  int v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (!std::isdigit(uint8_t(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 99) return false;
  }
  if (s[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  off = int8_t(v);
  return true;
}

bool parse_word_ref(std::string_view s, WordRef& r) {
  r = {};
  if (s == "W") return true;
  if (s == "lemW") {
    r.kind = WordKind::lem;
    return true;
  }
  if (s == "sep0") {
    r.kind = WordKind::sep;
    return true;
  }
  if (s == "gen") {
    r.kind = WordKind::gen;
    return true;
  }
  if (s == "chosen") {
    r.kind = WordKind::chosen;
    return true;
  }
  if (s == "rest") {
    r.kind = WordKind::rest;
    return true;
  }
  struct Prefix {
    std::string_view p;
    WordKind k;
    int lo, hi;
  };
  static constexpr Prefix kPrefixes[] = {{"bare", WordKind::bare, -kBareBefore, kWindowAfter},
                                         {"lem", WordKind::lem, -4, 2},
                                         {"sep", WordKind::sep, -kWordsBefore, kWindowAfter},
                                         {"w", WordKind::word, -kWordsBefore, kWindowAfter}};
  for (const Prefix& p : kPrefixes)
    if (s.substr(0, p.p.size()) == p.p && parse_offset(s.substr(p.p.size()), p.lo, p.hi, r.off) &&
        r.off != 0) {
      r.kind = p.k;
      return true;
    }
  return false;
}

bool parse_token_ref(std::string_view s, int8_t& off) {
  if (s == "T0") {
    off = 0;
    return true;
  }
  return s.size() > 1 && s[0] == 'T' && parse_offset(s.substr(1), -kWindowBefore, kWindowAfter, off);
}

// ------------------------------------------------------------ lexer

enum class Tok : uint8_t { end, ident, number, text, lpar, rpar, comma, arrow, cmp };

struct Token {
  Tok kind = Tok::end;
  std::string text;
  int number = 0;
  int line = 0;
};

bool ident_char(char c) {
  return std::isalnum(uint8_t(c)) || c == '_' || c == '.';
}

bool lex(std::string_view s, std::vector<Token>& out, std::string* error) {
  int line = 1;
  size_t i = 0;
  auto fail = [&](const std::string& m) {
    if (error) *error = "line " + std::to_string(line) + ": " + m;
    return false;
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    Token t;
    t.line = line;
    if (c == '"') {
      ++i;
      t.kind = Tok::text;
      for (;;) {
        if (i >= s.size() || s[i] == '\n') return fail("text without its closing quote");
        char d = s[i++];
        if (d == '"') break;
        if (d == '\\' && i < s.size()) {
          const char e = s[i++];
          d = e == 'r' ? '\r' : e == 't' ? '\t' : e == 'n' ? '\n' : e;
        }
        t.text.push_back(d);
      }
    } else if (c == '(' || c == ')' || c == ',') {
      t.kind = c == '(' ? Tok::lpar : c == ')' ? Tok::rpar : Tok::comma;
      ++i;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') {
      t.kind = Tok::arrow;
      i += 2;
    } else if (c == '>' || c == '<' || c == '=' || c == '!') {
      t.kind = Tok::cmp;
      t.text.push_back(c);
      ++i;
      if (i < s.size() && s[i] == '=') t.text.push_back(s[i++]);
      if (t.text == "!") return fail("'!' alone");
    } else if (std::isdigit(uint8_t(c))) {
      t.kind = Tok::number;
      while (i < s.size() && std::isdigit(uint8_t(s[i]))) t.number = t.number * 10 + (s[i++] - '0');
    } else if (ident_char(c)) {
      t.kind = Tok::ident;
      // Signed offsets belong to the name: w-1, T+2, adj-1.pl.
      while (i < s.size() &&
             (ident_char(s[i]) ||
              ((s[i] == '-' || s[i] == '+') && i + 1 < s.size() && std::isdigit(uint8_t(s[i + 1])))))
        t.text.push_back(s[i++]);
    } else {
      return fail(std::string("unexpected character '") + c + "'");
    }
    out.push_back(std::move(t));
  }
  Token e;
  e.line = line;
  out.push_back(e);
  return true;
}

// ------------------------------------------------------------ conditions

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

struct Pred1 {
  const char* name;
  int (*fn)(const char*);
};
constexpr Pred1 kPred1[] = {
    {"IsNounEdinChisloChlenuvano", IsNounEdinChisloChlenuvano},
    {"IsNounEdinChislo", IsNounEdinChislo},
    {"IsTypeProperOnly", IsTypeProperOnly},
    {"IsTypeNameOnly", IsTypeNameOnly},
    {"IsTypeVerbOnly", IsTypeVerbOnly},
    {"TypeVerb_NO_PRICH", TypeVerb_NO_PRICH},
    {"TypeVerb_NO_PRICH_Only", TypeVerb_NO_PRICH_Only},
    {"TypeVerb_PRICH", TypeVerb_PRICH},
    {"TypeVerb20_55", TypeVerb20_55},
    {"TypeVerbImperative", TypeVerbImperative},
    {"TypeVerbImperativeOnly", TypeVerbImperativeOnly},
    {"IsLemma", IsLemma},
    {"TypeVerbDA", TypeVerbDA},
    {"TypeVerbSH", TypeVerbSH},
    {"TypeVerbLI27", TypeVerbLI27},
    {"TypeVerb_0_37", TypeVerb_0_37},
    {"TypeVerb_minal_vr_nechlen_prich", TypeVerb_minal_vr_nechlen_prich},
    {"TypeVerb27_36_45_54", TypeVerb27_36_45_54},
    {"TypeVerb_0_46", TypeVerb_0_46},
    {"TypeVerb_nechlen_prich", TypeVerb_nechlen_prich},
    {"TypeVerb38_55_NE_SEGASHNO", TypeVerb38_55_NE_SEGASHNO},
    {"is_obrasht", is_obrasht},
    {"is_obrasht2", is_obrasht2},
};

const TypeFlagTable* class_table(std::string_view name) {
  if (name == "noun" || name == "ascii_noun") return &ascii_noun;
  if (name == "adj" || name == "ascii_adj") return &ascii_adj;
  if (name == "verb" || name == "ascii_verb") return &ascii_verb;
  if (name == "proper" || name == "ascii_proper") return &ascii_proper;
  if (name == "name" || name == "ascii_name") return &ascii_name;
  if (name == "numeral" || name == "ascii_numeral") return &ascii_numeral;
  return nullptr;
}

bool flag_kind(std::string_view s, FlagKind& f) {
  static const std::map<std::string_view, FlagKind> kFlags = {
      {"midsentence", FlagKind::midsentence}, {"after_dash", FlagKind::after_dash},
      {"dash-1", FlagKind::dash1}, {"dash-2", FlagKind::dash2},
      {"def_trigger", FlagKind::def_trigger}, {"count_trigger", FlagKind::count_trigger},
      {"count_trigger_num", FlagKind::count_trigger_num}, {"conc_decided", FlagKind::conc_decided},
      {"last_in_clause", FlagKind::last_in_clause}, {"last_in_sentence", FlagKind::last_in_sentence},
      {"aggressive", FlagKind::aggressive}};
  auto it = kFlags.find(s);
  if (it == kFlags.end()) return false;
  f = it->second;
  return true;
}

bool flag_value(const ClauseWindow& w, FlagKind f) {
  switch (f) {
    case FlagKind::midsentence: return w.midsentence;
    case FlagKind::after_dash: return w.after_dash;
    case FlagKind::dash1: return w.dash1;
    case FlagKind::dash2: return w.dash2;
    case FlagKind::def_trigger: return w.def_trigger;
    case FlagKind::count_trigger: return w.count_trigger;
    case FlagKind::count_trigger_num: return w.count_trigger_num;
    case FlagKind::conc_decided: return w.conc_decided;
    case FlagKind::last_in_clause: return w.last_in_clause;
    case FlagKind::last_in_sentence: return w.last_in_sentence;
    case FlagKind::aggressive: return w.aggressive;
  }
  return false;
}

// The alternatives of a "|" list.
std::vector<std::string> split_alts(std::string_view s) {
  std::vector<std::string> out;
  size_t p = 0;
  for (;;) {
    const size_t q = s.find('|', p);
    out.emplace_back(s.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p));
    if (q == std::string_view::npos) break;
    p = q + 1;
  }
  return out;
}

// A pattern longer than the matcher takes (it would be cut, losing its
// later alternatives and positions) is split at its position with the most
// alternatives into patterns that fit; the condition holds when one does.
std::vector<std::string> fitting_patterns(const std::string& pattern) {
  if (pattern.size() <= size_t(kPatternMax)) return {pattern};
  std::vector<std::string> pos;
  size_t p = 0;
  while (p < pattern.size()) {
    const size_t q = pattern.find_first_of(" ,", p);
    const size_t e = q == std::string::npos ? pattern.size() : q;
    if (e > p) pos.push_back(pattern.substr(p, e - p));
    p = e + 1;
  }
  size_t widest = pos.size(), most = 1;
  for (size_t i = 0; i < pos.size(); ++i) {
    const size_t n = size_t(std::count(pos[i].begin(), pos[i].end(), '|')) + 1;
    if (n > most) most = n, widest = i;
  }
  if (widest == pos.size()) return {pattern};  // nothing to split: the matcher cuts it
  const std::vector<std::string> alts = split_alts(pos[widest]);
  std::vector<std::string> out;
  for (size_t from : {size_t(0), alts.size() / 2}) {
    const size_t to = from == 0 ? alts.size() / 2 : alts.size();
    std::string half;
    for (size_t k = from; k < to; ++k) half += (k > from ? "|" : "") + alts[k];
    std::string part;
    for (size_t i = 0; i < pos.size(); ++i) part += (i ? " " : "") + (i == widest ? half : pos[i]);
    for (std::string& f : fitting_patterns(part)) out.push_back(std::move(f));
  }
  return out;
}

// The alternatives of an iz test's first position, in lower case, for a
// quick refusal; a wildcard or a malformed start leaves the full test alone.
Node first_position(Node n) {
  const std::string& p = n.text;
  if (p.empty() || p[0] == ' ' || p[0] == ',' || p[0] == '|') return n;
  const std::string first = p.substr(0, std::min(p.find_first_of(" ,"), p.size()));
  if (first.find("||") != std::string::npos || first.back() == '|') return n;
  std::unordered_set<std::string> alts;
  cp1251::FoldedWordBits bits;
  for (std::string a : split_alts(first)) {
    if (a == "XXX") return n;
    bits.add(a);
    cp1251::lower_in_place(a);
    alts.insert(std::move(a));
  }
  n.lower_alts = std::move(alts);
  n.alt_bits = bits;
  n.first_any = false;
  return n;
}

// ------------------------------------------------------------ rules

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

}  // namespace

struct RuleBook::Impl {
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

namespace {

bool is_in(const std::vector<std::string>& alts, const std::string& word) {
  for (const std::string& a : alts)
    if (cp1251::icmp(a, word) == 0) return true;
  return false;
}

}  // namespace

int RuleBook::Impl::num(const Num& x, const ClauseWindow& w) const {
  switch (x.kind) {
    case NumKind::literal: return x.value;
    case NumKind::before: return w.before;
    case NumKind::after: return w.after;
    case NumKind::clen: return w.clen;
    case NumKind::cidx: return w.cidx;
    case NumKind::ccount: return w.ccount;
    case NumKind::reduction_kind: return w.reduction_kind;
    case NumKind::len: return int(word_of(w, x.ref).size());
    case NumKind::count: return clause_name_count(w.names, x.name);
    case NumKind::speech_kind: return w.speech.kind;
    case NumKind::phase_kind: return w.phase.kind;
  }
  return 0;
}

bool RuleBook::Impl::eval(int n, const ClauseWindow& w) const {
  const Node& x = nodes[size_t(n)];
  switch (x.op) {
    case Op::all:
      for (int k : x.kids)
        if (!eval(k, w)) return false;
      return true;
    case Op::any:
      for (int k : x.kids)
        if (eval(k, w)) return true;
      return false;
    case Op::negate: return !eval(x.kids[0], w);
    case Op::always: return true;
    case Op::iz: {
      const TextToken* t = w.at(x.tok);
      if (!t) return false;
      if (!x.first_any) {
        // The first position decides most tests: one look-up, not a scan.
        if (!x.alt_bits.may_hold(cp1251::FoldedWordBits::bit_of(t->word))) return false;
        static thread_local std::string low;
        low.assign(t->word ? t->word : "");
        cp1251::lower_in_place(low);
        if (!x.lower_alts.count(low)) return false;
      }
      const char* p = x.text.c_str();
      return (x.iz_kind == 1 ? iz1(t, p) : x.iz_kind == 2 ? iz2(t, p) : iz3(t, p)) != 0;
    }
    case Op::is: {
      const std::string& v = word_of(w, x.ref);
      if (x.lower_alts.empty()) return is_in(x.alts, v);
      if (!x.alt_bits.may_hold(cp1251::FoldedWordBits::bit_of(std::string_view(v)))) return false;
      std::string low = v;
      cp1251::lower_in_place(low);
      return x.lower_alts.count(low) != 0;
    }
    case Op::is_exact: {
      const std::string& v = word_of(w, x.ref);
      for (const std::string& a : x.alts)
        if (a == v) return true;
      return false;
    }
    case Op::upper: {
      const std::string& v = word_of(w, x.ref);
      return !v.empty() && ascii_upper.has(v[0]);
    }
    case Op::white: return white_only_plus(word_of(w, x.ref).c_str()) != 0;
    case Op::has: return word_of(w, x.ref).find(x.text) != std::string::npos;
    case Op::starts: return word_of(w, x.ref).rfind(x.text, 0) == 0;
    case Op::in_list: return clause_list_value(x.row, word_of(w, x.ref)) != nullptr;
    case Op::in_table: return in_clause_table(x.table, std::string_view(word_of(w, x.ref)));
    case Op::type: {
      const std::string& v = word_of(w, x.ref);
      return !v.empty() && TypeHas(v.c_str(), x.number) != 0;
    }
    case Op::cls: {
      const std::string& v = word_of(w, x.ref);
      if (v.empty()) return false;
      switch (x.cls_mode) {
        case ClsMode::some: return TypeHasAscii(v.c_str(), *x.cls) != -1;
        case ClsMode::only: return IsOnlyAsciiType(v.c_str(), *x.cls) != 0;
        case ClsMode::none: return TypeDoesNotHaveAscii(v.c_str(), *x.cls) != 0;
      }
      return false;
    }
    case Op::pred1: {
      const std::string& v = word_of(w, x.ref);
      return !v.empty() && x.pred1(v.c_str()) != 0;
    }
    case Op::pred2: {
      const std::string& v = word_of(w, x.ref);
      return !v.empty() && x.pred2(v.c_str(), x.number) != 0;
    }
    case Op::flag: return flag_value(w, x.flag);
    case Op::agree_flag:
      return (x.agree_k == 0 ? w.noun1 : w.adj[size_t(x.agree_k)]).get(x.text);
    case Op::cmp: {
      const int a = num(x.lhs, w), b = num(x.rhs, w);
      if (x.cmp == ">=") return a >= b;
      if (x.cmp == "<=") return a <= b;
      if (x.cmp == ">") return a > b;
      if (x.cmp == "<") return a < b;
      if (x.cmp == "==" || x.cmp == "=") return a == b;
      return a != b;
    }
    case Op::hook: return x.hook(w, x.args);
  }
  return false;
}

void RuleBook::Impl::act(const Rule& r, ClauseWindow& w) const {
  switch (r.act) {
    case Act::form: w.chosen = r.form; break;
    case Act::none: break;
    case Act::pass: break;
    case Act::speech: w.chosen = w.speech.c; break;
    case Act::phase_a: w.chosen = w.phase.a; break;
    case Act::phase_b: w.chosen = w.phase.b; break;
    case Act::generated: w.chosen = w.generated; break;
    case Act::list:
      if (const char* v = clause_list_value(r.row, w.W)) w.chosen = v;
      break;
    case Act::defer_phase:
      w.phase.kind = uint8_t(r.kind);
      w.phase.a = r.form.substr(0, kSlotFormMax);
      w.phase.b = r.form2.substr(0, kSlotFormMax);
      break;
    case Act::defer_speech:
      w.speech.kind = uint8_t(r.kind);
      w.speech.c = r.form.substr(0, kSlotFormMax);
      break;
    case Act::call: r.action(w, r.args); break;
  }
  if (w.chosen.size() > kFormMax) w.chosen.resize(kFormMax);
}

bool RuleBook::Impl::run(const Group& g, ClauseWindow& w) const {
  bool held = false;
  for (const Rule& r : g.rules) {
    if (r.cond >= 0 && !eval(r.cond, w)) continue;
    if (r.act == Act::pass) break;
    held = true;
    if (g.ends) w.verbs_ended = true;
    act(r, w);
    if (!g.all) break;
  }
  return held;
}

namespace {

// ------------------------------------------------------------ parser

class Parser {
 public:
  Parser(std::vector<Token> toks, RuleBook::Impl& book, const RuleHooks& hooks)
      : t_(std::move(toks)), b_(book), hooks_(hooks) {}

  bool file(std::string* error) {
    try {
      while (peek().kind != Tok::end) declaration();
    } catch (const std::string& e) {
      if (error) *error = e;
      return false;
    }
    return true;
  }
  int condition_only(std::string* error) {
    try {
      const int n = expr();
      if (peek().kind != Tok::end) fail("text after the condition");
      return n;
    } catch (const std::string& e) {
      if (error) *error = e;
      return -1;
    }
  }

 private:
  const Token& peek(size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
  const Token& next() {
    const Token& t = t_[p_];
    if (p_ + 1 < t_.size()) ++p_;
    return t;
  }
  [[noreturn]] void fail(const std::string& m) const {
    throw "line " + std::to_string(peek().line) + ": " + m;
  }
  bool is_ident(std::string_view s, size_t ahead = 0) const {
    return peek(ahead).kind == Tok::ident && peek(ahead).text == s;
  }
  void expect(Tok k, const char* what) {
    if (peek().kind != k) fail(std::string("expected ") + what);
    next();
  }
  std::string ident(const char* what) {
    if (peek().kind != Tok::ident) fail(std::string("expected ") + what);
    return next().text;
  }
  // One text, or (join) several written side by side: their pattern
  // positions one after another, a blank between.
  std::string text(bool join = true) {
    std::string out;
    if (!text_piece(out)) fail("expected a text in double quotes or a let name");
    std::string more;
    while (join && text_piece(more)) out += " " + more;
    return out;
  }
  bool text_piece(std::string& out) {
    if (peek().kind == Tok::text) {
      out = next().text;
      return true;
    }
    if (peek().kind == Tok::ident) {
      auto it = b_.lets.find(peek().text);
      if (it != b_.lets.end()) {
        next();
        out = it->second;
        return true;
      }
    }
    return false;
  }
  int number() {
    if (peek().kind != Tok::number) fail("expected a number");
    return next().number;
  }
  WordRef word() {
    WordRef r;
    if (peek().kind != Tok::ident || !parse_word_ref(peek().text, r)) fail("expected a word (W, w-1, bare+1 ...)");
    next();
    return r;
  }

  void declaration() {
    const std::string kw = ident("a declaration (let, cond, group, chain, target)");
    if (kw == "let") {
      const std::string name = ident("a name");
      if (peek().kind != Tok::cmp || peek().text != "=") fail("expected '='");
      next();
      b_.lets[name] = text();
    } else if (kw == "rewrite") {
      std::string word = text(false);
      b_.rewrites.emplace_back(std::move(word), text(false));
    } else if (kw == "cond") {
      const std::string name = ident("a name");
      if (peek().kind != Tok::cmp || peek().text != "=") fail("expected '='");
      next();
      const int n = expr();
      b_.conds[name] = n;
    } else if (kw == "group") {
      const std::string name = ident("a group name");
      if (b_.groups.count(name)) fail("group given twice: " + name);
      Group g;
      for (;;) {
        if (is_ident("all")) g.all = true;
        else if (is_ident("ends")) g.ends = true;
        else break;
        next();
      }
      rules(g);
      b_.groups.emplace(name, std::move(g));
      chain_ = nullptr;
    } else if (kw == "chain") {
      // A chain may be continued by a later text: its targets follow.
      chain_ = &b_.chains[ident("a chain name")];
    } else if (kw == "target") {
      if (!chain_) fail("target outside a chain");
      Target tg;
      if (is_ident("exact")) {
        next();
        tg.exact = true;
      }
      tg.words = split_alts(text());
      rules(tg.rules);
      const int index = int(chain_->targets.size());
      for (const std::string& s : tg.words) {
        std::string low = s;
        cp1251::lower_in_place(low);
        auto& v = chain_->index[low];
        if (v.empty() || v.back() != index) v.push_back(index);
      }
      chain_->targets.push_back(std::move(tg));
    } else {
      fail("unknown declaration: " + kw);
    }
  }

  bool at_declaration() const {
    if (peek().kind == Tok::end) return true;
    if (peek().kind != Tok::ident) return false;
    const std::string& s = peek().text;
    return s == "let" || s == "cond" || s == "rewrite" || s == "group" || s == "chain" ||
           s == "target";
  }

  void rules(Group& g) {
    while (!at_declaration()) {
      Rule r;
      if (is_ident("otherwise")) {
        next();
      } else {
        r.cond = expr();
      }
      expect(Tok::arrow, "'->'");
      action(r);
      g.rules.push_back(std::move(r));
    }
  }

  void action(Rule& r) {
    if (peek().kind == Tok::text) {
      r.act = Act::form;
      r.form = next().text;
      return;
    }
    const std::string a = ident("an action");
    if (a == "none") {
      r.act = Act::none;
    } else if (a == "pass") {
      r.act = Act::pass;
    } else if (a == "speech") {
      r.act = Act::speech;
    } else if (a == "phase") {
      const std::string which = ident("a or b");
      if (which != "a" && which != "b") fail("phase a or phase b");
      r.act = which == "a" ? Act::phase_a : Act::phase_b;
    } else if (a == "generated") {
      r.act = Act::generated;
    } else if (a == "list") {
      r.act = Act::list;
      r.row = list_row(ident("a list name"));
    } else if (a == "defer") {
      const std::string which = ident("phase or speech");
      r.kind = number();
      if (which == "phase") {
        r.act = Act::defer_phase;
        r.form = text(false);
        r.form2 = peek().kind == Tok::text ? text(false) : std::string();
      } else if (which == "speech") {
        r.act = Act::defer_speech;
        r.form = text(false);
      } else {
        fail("defer phase or defer speech");
      }
    } else if (a == "call") {
      const int line = peek().line;
      const std::string name = ident("an action name");
      auto it = hooks_.actions.find(name);
      if (it == hooks_.actions.end()) fail("unknown action: " + name);
      r.act = Act::call;
      r.action = it->second;
      // Arguments stand on the action's line; a bracket on the next line
      // opens the next rule.
      if (peek().kind == Tok::lpar && peek().line == line) r.args = hook_args();
    } else {
      fail("unknown action: " + a);
    }
  }

  int list_row(const std::string& name) {
    const int row = clause_list_row(name);
    if (row < 0) fail("unknown list: " + name);
    return row;
  }

  int add(Node n) {
    b_.nodes.push_back(std::move(n));
    return int(b_.nodes.size() - 1);
  }

  int expr() {
    Node n;
    n.op = Op::any;
    n.kids.push_back(conj());
    while (is_ident("or")) {
      next();
      n.kids.push_back(conj());
    }
    return n.kids.size() == 1 ? n.kids[0] : add(std::move(n));
  }
  int conj() {
    Node n;
    n.op = Op::all;
    n.kids.push_back(unary());
    while (is_ident("and")) {
      next();
      n.kids.push_back(unary());
    }
    return n.kids.size() == 1 ? n.kids[0] : add(std::move(n));
  }
  int unary() {
    if (is_ident("not")) {
      next();
      Node n;
      n.op = Op::negate;
      n.kids.push_back(unary());
      return add(std::move(n));
    }
    if (peek().kind == Tok::lpar) {
      next();
      const int n = expr();
      expect(Tok::rpar, "')'");
      return n;
    }
    return atom();
  }

  bool number_start() const {
    if (peek().kind == Tok::number) return true;
    if (peek().kind != Tok::ident) return false;
    const std::string& s = peek().text;
    return s == "before" || s == "after" || s == "clen" || s == "cidx" || s == "ccount" ||
           s == "reduction_kind" || s == "speech_kind" || s == "phase_kind" ||
           ((s == "len" || s == "count") && peek(1).kind == Tok::lpar);
  }
  Num numeric() {
    Num x;
    if (peek().kind == Tok::number) {
      x.value = number();
      return x;
    }
    const std::string s = ident("a number");
    static const std::map<std::string_view, NumKind> kNums = {
        {"before", NumKind::before}, {"after", NumKind::after}, {"clen", NumKind::clen},
        {"cidx", NumKind::cidx}, {"ccount", NumKind::ccount},
        {"reduction_kind", NumKind::reduction_kind}, {"speech_kind", NumKind::speech_kind},
        {"phase_kind", NumKind::phase_kind}};
    auto it = kNums.find(s);
    if (it != kNums.end()) {
      x.kind = it->second;
      return x;
    }
    expect(Tok::lpar, "'('");
    if (s == "len") {
      x.kind = NumKind::len;
      x.ref = word();
    } else {
      x.kind = NumKind::count;
      x.name = text();
    }
    expect(Tok::rpar, "')'");
    return x;
  }

  std::vector<RuleArg> hook_args() {
    std::vector<RuleArg> args;
    expect(Tok::lpar, "'('");
    while (peek().kind != Tok::rpar) {
      RuleArg a;
      WordRef r;
      if (peek().kind == Tok::number) {
        a.number = number();
      } else if (peek().kind == Tok::text) {
        a.kind = RuleArg::Kind::text;
        a.text = next().text;
      } else if (peek().kind == Tok::ident && parse_word_ref(peek().text, r)) {
        next();
        a.kind = RuleArg::Kind::word;
        a.word_kind = int8_t(r.kind);
        a.word_offset = r.off;
      } else if (peek().kind == Tok::ident && b_.lets.count(peek().text)) {
        a.kind = RuleArg::Kind::text;
        a.text = text();
      } else {
        a.kind = RuleArg::Kind::name;
        a.text = ident("an argument");
      }
      args.push_back(std::move(a));
      if (peek().kind == Tok::comma) next();
      else if (peek().kind != Tok::rpar) fail("expected ',' or ')'");
    }
    next();
    return args;
  }

  // A comparison of two numbers: "before >= 1".
  int comparison() {
    Node n;
    n.op = Op::cmp;
    n.lhs = numeric();
    if (peek().kind != Tok::cmp) fail("expected a comparison");
    n.cmp = next().text;
    n.rhs = numeric();
    return add(std::move(n));
  }

  // A test of a word of the window: "w-1 upper", "w+1 is ...", "W is exactly ...".
  int word_test(Node n, const WordRef& r) {
    n.ref = r;
    if (is_ident("upper")) {
      next();
      n.op = Op::upper;
      return add(std::move(n));
    }
    if (!is_ident("is")) fail("expected 'is' or 'upper' after a word");
    next();
    n.op = Op::is;
    if (is_ident("exactly")) {
      next();
      n.op = Op::is_exact;
    }
    n.alts = split_alts(text());
    if (n.op == Op::is && n.alts.size() > 3)
      for (std::string a : n.alts) {
        n.alt_bits.add(a);
        cp1251::lower_in_place(a);
        n.lower_alts.insert(std::move(a));
      }
    return add(std::move(n));
  }

  // iz1, iz2, iz3 (a token, a pattern): a pattern of several fitting
  // forms becomes any of them.
  int iz_call(const std::string& name, Node n) {
    next();
    n.op = Op::iz;
    n.iz_kind = uint8_t(name[2] - '0');
    if (peek().kind != Tok::ident || !parse_token_ref(peek().text, n.tok)) fail("expected a token (T0, T-1, T+2)");
    next();
    expect(Tok::comma, "','");
    n.text = text();
    expect(Tok::rpar, "')'");
    const std::vector<std::string> parts = fitting_patterns(n.text);
    if (parts.size() == 1) return add(first_position(std::move(n)));
    Node any;
    any.op = Op::any;
    for (const std::string& part : parts) {
      Node k = n;
      k.text = part;
      any.kids.push_back(add(first_position(std::move(k))));
    }
    return add(std::move(any));
  }

  // has, starts, in, type, some, only, none (a word, an argument).
  int word_call(const std::string& name, Node n) {
    next();
    n.ref = word();
    expect(Tok::comma, "','");
    if (name == "has" || name == "starts") {
      n.op = name == "has" ? Op::has : Op::starts;
      n.text = text();
    } else if (name == "in") {
      const std::string list = ident("a list or table name");
      if (find_clause_table(list, n.table)) {
        n.op = Op::in_table;
      } else {
        n.op = Op::in_list;
        n.row = list_row(list);
      }
    } else if (name == "type") {
      n.op = Op::type;
      n.number = number();
    } else {
      n.op = Op::cls;
      n.cls_mode = name == "some" ? ClsMode::some : name == "only" ? ClsMode::only : ClsMode::none;
      const std::string c = ident("a class (noun, adj, verb, proper, name, numeral)");
      n.cls = class_table(c);
      if (!n.cls) fail("unknown class: " + c);
    }
    expect(Tok::rpar, "')'");
    return add(std::move(n));
  }

  // A predicate of the compiled-in table, TypeVerbSUF_ID, or one of the
  // hooks the pass gives.
  int predicate_call(const std::string& name, Node n) {
    for (const Pred1& p : kPred1)
      if (name == p.name) {
        next();
        n.op = Op::pred1;
        n.pred1 = p.fn;
        n.ref = word();
        expect(Tok::rpar, "')'");
        return add(std::move(n));
      }
    if (name == "TypeVerbSUF_ID") {
      next();
      n.op = Op::pred2;
      n.pred2 = TypeVerbSUF_ID;
      n.ref = word();
      expect(Tok::comma, "','");
      n.number = number();
      expect(Tok::rpar, "')'");
      return add(std::move(n));
    }
    auto it = hooks_.predicates.find(name);
    if (it == hooks_.predicates.end()) fail("unknown predicate: " + name);
    n.op = Op::hook;
    n.hook = it->second;
    n.args = hook_args();
    return add(std::move(n));
  }

  int atom() {
    if (number_start()) return comparison();
    const std::string name = ident("a condition");
    Node n;
    if (auto c = b_.conds.find(name); c != b_.conds.end()) return c->second;
    FlagKind f;
    if (flag_kind(name, f)) {
      n.op = Op::flag;
      n.flag = f;
      return add(std::move(n));
    }
    // adj-k.flag, noun+1.flag
    if ((name.rfind("adj-", 0) == 0 && name.size() > 6 && name[5] == '.') ||
        name.rfind("noun+1.", 0) == 0) {
      n.op = Op::agree_flag;
      n.agree_k = name[0] == 'n' ? 0 : int8_t(name[4] - '0');
      n.text = name.substr(name.find('.') + 1);
      if (n.agree_k > 4 || !AgreeFlags{}.known(n.text)) fail("unknown flag: " + name);
      return add(std::move(n));
    }
    WordRef r;
    if (parse_word_ref(name, r)) return word_test(std::move(n), r);
    if (peek().kind != Tok::lpar) fail("unknown condition: " + name);
    if (name == "white") {
      next();
      n.op = Op::white;
      n.ref = word();
      expect(Tok::rpar, "')'");
      return add(std::move(n));
    }
    if (name == "iz1" || name == "iz2" || name == "iz3") return iz_call(name, std::move(n));
    if (name == "has" || name == "starts" || name == "in" || name == "type" || name == "some" || name == "only" ||
        name == "none")
      return word_call(name, std::move(n));
    return predicate_call(name, std::move(n));
  }

  std::vector<Token> t_;
  size_t p_ = 0;
  RuleBook::Impl& b_;
  const RuleHooks& hooks_;
  Chain* chain_ = nullptr;
};

}  // namespace

RuleBook::RuleBook() : impl_(std::make_unique<Impl>()) {}
RuleBook::~RuleBook() = default;
RuleBook::RuleBook(RuleBook&&) noexcept = default;
RuleBook& RuleBook::operator=(RuleBook&&) noexcept = default;

bool RuleBook::add(std::string_view text, const RuleHooks& hooks, std::string* error) {
  std::vector<Token> toks;
  if (!lex(text, toks, error)) return false;
  Impl copy = *impl_;
  Parser p(std::move(toks), copy, hooks);
  if (!p.file(error)) return false;
  *impl_ = std::move(copy);
  return true;
}

bool RuleBook::has_group(std::string_view name) const { return impl_->groups.count(name) != 0; }
bool RuleBook::has_chain(std::string_view name) const { return impl_->chains.count(name) != 0; }

bool RuleBook::run_group(std::string_view name, ClauseWindow& w) const {
  auto it = impl_->groups.find(name);
  return it != impl_->groups.end() && impl_->run(it->second, w);
}

bool RuleBook::run_chain(std::string_view name, ClauseWindow& w) const {
  auto it = impl_->chains.find(name);
  if (it == impl_->chains.end() || w.W.empty()) return false;
  const Chain& c = it->second;
  std::string low = w.W;
  cp1251::lower_in_place(low);
  auto hit = c.index.find(low);
  if (hit == c.index.end()) return false;
  for (int i : hit->second) {
    const Target& t = c.targets[size_t(i)];
    if (t.exact && std::find(t.words.begin(), t.words.end(), w.W) == t.words.end()) continue;
    impl_->run(t.rules, w);
    return true;
  }
  return false;
}

const std::vector<std::pair<std::string, std::string>>& RuleBook::letter_rewrites() const {
  return impl_->rewrites;
}

std::vector<RuleBook::TargetForm> RuleBook::chain_forms(std::string_view chain) const {
  std::vector<TargetForm> out;
  auto it = impl_->chains.find(chain);
  if (it == impl_->chains.end()) return out;
  for (const Target& t : it->second.targets)
    for (const Rule& r : t.rules.rules) {
      if (r.act == Act::form || r.act == Act::defer_phase || r.act == Act::defer_speech)
        out.push_back({t.words, r.form});
      if (r.act == Act::defer_phase && !r.form2.empty()) out.push_back({t.words, r.form2});
    }
  return out;
}

bool RuleBook::evaluate(std::string_view condition, const RuleHooks& hooks, const ClauseWindow& w,
                        std::string* error) const {
  std::vector<Token> toks;
  if (!lex(condition, toks, error)) return false;
  Impl copy = *impl_;
  Parser p(std::move(toks), copy, hooks);
  const int n = p.condition_only(error);
  return n >= 0 && copy.eval(n, w);
}

}  // namespace wb
