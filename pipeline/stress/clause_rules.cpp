/*
 * Holds the reading and running of the rule language. lex() cuts a rule text into tokens, and
 * RuleBook::add() has them parsed into condition nodes, groups and chains. When a group runs,
 * eval() tests the condition of each rule against a ClauseWindow and act() changes the window,
 * mostly its chosen form. A chain first picks a target by the word W and then runs that target's
 * rules the same way. Conditions read their words through word_of(), where a position outside the
 * window gives empty text.
 */
#include "pipeline/stress/clause_rules.h"
#include "pipeline/stress/clause_rules_internal.h"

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

// Null means that the word is not listed, while a listed word without a value gives "", so callers
// can use the pointer as a yes or no. The word is copied because a string_view need not end in a
// zero byte; one longer than kBareMax is refused, not cut.
const char* clause_list_value(int row, std::string_view word) {
  if (row < 0 || word.empty() || word.size() > kBareMax) return nullptr;
  char key[kBareMax + 1];
  std::memcpy(key, word.data(), word.size());
  key[word.size()] = 0;
  const WordPair* p = find_in_b(row, key);
  if (!p) return nullptr;
  return p->value ? p->value : "";
}

// Gives -1 for an unknown name, a row that clause_list_value() refuses.
int clause_list_row(std::string_view name) {
  for (int i = 0; i < list_tables::kBCount; ++i)
    if (name == list_tables::kBRows[size_t(i)].name) return i;
  return -1;
}

namespace clause_rules_detail {

// ------------------------------------------------------------ words

const std::string& empty_text() {
  // word_of() returns references, so the empty answer needs an object that outlives the call.
  static const std::string e;
  return e;
}

// Returns a reference into the window, valid only until that field changes. Offsets count from W,
// negative ones to the left.
const std::string& word_of(const ClauseWindow& w, WordRef r) {
  const int k = r.off;
  switch (r.kind) {
    case WordKind::word:
      return w.word(k);
    case WordKind::bare:
      if (k < 0 && -k <= kBareBefore) return w.barem[size_t(-k)];
      if (k > 0 && k <= kWindowAfter) return w.barep[size_t(k)];
      // Offset 0 has no bare copy of its own and gives W as it stands.
      return k == 0 ? w.W : empty_text();
    case WordKind::lem:
      return w.lemma(k);
    case WordKind::sep:
      // sepm[0] is the separator in front of W; the separator at offset k is the one before word
      // k, on either side.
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
  // The sign is required: "-3" gives -3, while "3" is refused. The limits lo and hi are both
  // allowed.
  if (s.size() < 2 || (s[0] != '-' && s[0] != '+')) return false;
  int v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (!std::isdigit(uint8_t(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    // Stopping at 99 keeps a long row of digits from overflowing the sum and the result within
    // int8_t.
    if (v > 99) return false;
  }
  if (s[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  off = int8_t(v);
  return true;
}

// The reset reference already stands for W, so that name needs nothing more; the other fixed names
// change only the kind.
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
  // The ranges match what the window holds, so an offset outside them fails when the rules are
  // compiled: "lem-5" is refused, as lemmas go from -4 to 2.
  static constexpr Prefix kPrefixes[] = {{"bare", WordKind::bare, -kBareBefore, kWindowAfter},
                                         {"lem", WordKind::lem, -4, 2},
                                         {"sep", WordKind::sep, -kWordsBefore, kWindowAfter},
                                         {"w", WordKind::word, -kWordsBefore, kWindowAfter}};
  // Offset 0 is refused in this form, so "w-0" is no name; the word itself is written W, and its
  // separator sep0.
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

bool ident_char(char c) {
  // The cast matters: isalnum() is undefined for negative values, which bytes above 127 are where
  // char is signed. The dot is part of a name, so a flag such as adj-1.pl stays one token.
  return std::isalnum(uint8_t(c)) || c == '_' || c == '.';
}

// Appends the tokens of s to out, with an end token last, and gives false with a line number at
// the first thing it cannot read. The order of the tests below decides how a character is taken
// when several would fit.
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
        // A text may not run over a line end, so a forgotten quote is reported on its own line and
        // does not swallow the rules after it.
        if (i >= s.size() || s[i] == '\n') return fail("text without its closing quote");
        char d = s[i++];
        if (d == '"') break;
        if (d == '\\' && i < s.size()) {
          const char e = s[i++];
          // \r, \t and \n stand for control characters; any other character after a backslash
          // stands for itself, which is how a quote or a backslash gets into a text.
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
      // An "=" directly after is taken as well, giving ">=", "<=", "==" and "!=". A single "=" is
      // allowed and means the same as "==" in eval().
      if (i < s.size() && s[i] == '=') t.text.push_back(s[i++]);
      if (t.text == "!") return fail("'!' alone");
    } else if (std::isdigit(uint8_t(c))) {
      // Tested before names, because ident_char() accepts digits too. So no name can start with a
      // digit: "12ab" gives the number 12 and then the name ab.
      t.kind = Tok::number;
      while (i < s.size() && std::isdigit(uint8_t(s[i]))) t.number = t.number * 10 + (s[i++] - '0');
    } else if (ident_char(c)) {
      // A sign joins the name only when a digit follows. In "w-1->" the name is w-1, and the
      // second "-" is left for the arrow.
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
  // The end token carries the last line number, so a message about a text that stops too early can
  // name a line.
  Token e;
  e.line = line;
  out.push_back(e);
  return true;
}

// ------------------------------------------------------------ conditions

struct Pred1 {
  const char* name;
  int (*fn)(const char*);
};
// The tests of one word that rules may call by name. A function added here can be used in rule
// texts without a change to eval(), which calls it through the pointer and only for a word that is
// not empty.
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

int (*find_pred1(std::string_view name))(const char*) {
  for (const Pred1& p : kPred1)
    if (name == p.name) return p.fn;
  return nullptr;
}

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
  // A new flag needs an entry here and a case in flag_value(). A name missing from the map makes
  // the function give false and leave f as it was.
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
  // Empty alternatives are kept: "a||b" gives three parts, and an empty text gives one empty part,
  // so the result is never empty.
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
  // widest keeps the value pos.size() when no position has more than one alternative. Among equals
  // the first is taken.
  size_t widest = pos.size(), most = 1;
  for (size_t i = 0; i < pos.size(); ++i) {
    const size_t n = size_t(std::count(pos[i].begin(), pos[i].end(), '|')) + 1;
    if (n > most) most = n, widest = i;
  }
  if (widest == pos.size()) return {pattern};  // nothing to split: the matcher cuts it
  const std::vector<std::string> alts = split_alts(pos[widest]);
  std::vector<std::string> out;
  // With five alternatives the halves hold the first two and the last three. Neither is empty, as
  // the position has at least two, and each has fewer than before, so the recursion ends.
  for (size_t from : {size_t(0), alts.size() / 2}) {
    const size_t to = from == 0 ? alts.size() / 2 : alts.size();
    std::string half;
    for (size_t k = from; k < to; ++k) half += (k > from ? "|" : "") + alts[k];
    std::string part;
    for (size_t i = 0; i < pos.size(); ++i) part += (i ? " " : "") + (i == widest ? half : pos[i]);
    // A half may still be too long, so it is split again, perhaps at another position.
    for (std::string& f : fitting_patterns(part)) out.push_back(std::move(f));
  }
  return out;
}

// The alternatives of an iz test's first position, in lower case, for a
// quick refusal; a wildcard or a malformed start leaves the full test alone.
Node first_position(Node n) {
  const std::string& p = n.text;
  // Returned unchanged, the node keeps its full test. An empty first position or an empty
  // alternative cannot be looked up as a word, so no quick refusal is built for it.
  if (p.empty() || p[0] == ' ' || p[0] == ',' || p[0] == '|') return n;
  // Only the text up to the first blank or comma counts: for "и|или да" the set holds "и" and
  // "или".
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
  // Turns the quick refusal on in eval(). It only refuses: a first word found in the set still
  // goes through the full match.
  n.first_any = false;
  return n;
}

// ------------------------------------------------------------ rules

}  // namespace clause_rules_detail
using namespace clause_rules_detail;

namespace {

// Compares without regard to case, one alternative after the other.
bool is_in(const std::vector<std::string>& alts, const std::string& word) {
  for (const std::string& a : alts)
    if (cp1251::icmp(a, word) == 0) return true;
  return false;
}

}  // namespace

// Gives the value of one side of a comparison. A literal comes from the rule; the rest is read
// from the window at the moment of the test, so the phase and speech kinds are those left by rules
// that ran before.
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

// Tests node n and what hangs below it. Kids are indexes into nodes, not pointers, so they stay
// right when the whole Impl is copied. "all" stops at the first false kid and "any" at the first
// true one, so later kids may not be tested.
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
      // A missing token makes the test false, and so a negated test at the edge of the table
      // holds.
      if (!t) return false;
      if (!x.first_any) {
        // The first position decides most tests: one look-up, not a scan.
        if (!x.alt_bits.may_hold(cp1251::FoldedWordBits::bit_of(t->word))) return false;
        // The buffer is kept from call to call to save an allocation on each test, and is one per
        // thread so that calls on different threads do not share it.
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
      // Without a prepared set the alternatives are compared one by one. With one, the bit test
      // comes first and refuses most cheaply, before the word is copied and lowered.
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
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // like "has" it minds the case.
    case Op::starts: return word_of(w, x.ref).rfind(x.text, 0) == 0;
    case Op::in_list: return clause_list_value(x.row, word_of(w, x.ref)) != nullptr;
    case Op::in_table: return in_clause_table(x.table, std::string_view(word_of(w, x.ref)));
    case Op::type: {
      const std::string& v = word_of(w, x.ref);
      return !v.empty() && TypeHas(v.c_str(), x.number) != 0;
    }
    case Op::cls: {
      const std::string& v = word_of(w, x.ref);
      // An empty word fails all three modes. So "none" is not the opposite of "some": beyond the
      // clause edge both are false.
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
      // agree_k 0 means the noun after W; any other value is the adjective that many places before
      // it.
      return (x.agree_k == 0 ? w.noun1 : w.adj[size_t(x.agree_k)]).get(x.text);
    case Op::cmp: {
      const int a = num(x.lhs, w), b = num(x.rhs, w);
      if (x.cmp == ">=") return a >= b;
      if (x.cmp == "<=") return a <= b;
      if (x.cmp == ">") return a > b;
      if (x.cmp == "<") return a < b;
      if (x.cmp == "==" || x.cmp == "=") return a == b;
      // lex() lets no other sign through, so what is left here is "!=".
      return a != b;
    }
    case Op::hook: return x.hook(w, x.args);
  }
  return false;
}

// Carries out one rule. The two defer actions store candidates and leave chosen alone, so groups
// that wait for an empty form still run and can pick one with speech, phase_a or phase_b.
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
      // A word missing from the list leaves chosen as it was; one listed without a value sets it
      // to empty.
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
  // Applied after each action, so a form set by a hook also keeps the limit.
  if (w.chosen.size() > kFormMax) w.chosen.resize(kFormMax);
}

// Runs the rules in order and stops at the first that holds, unless the group is marked all. There
// the later rules see what the earlier ones changed, and the last form set remains. The result
// tells whether a rule other than pass held, not whether a form was chosen.
bool RuleBook::Impl::run(const Group& g, ClauseWindow& w) const {
  bool held = false;
  for (const Rule& r : g.rules) {
    // A negative condition index marks a rule without a condition, which holds at once.
    if (r.cond >= 0 && !eval(r.cond, w)) continue;
    // A pass rule ends the group without acting, so it shields its case from the rules below it;
    // it neither counts as held nor sets verbs_ended.
    if (r.act == Act::pass) break;
    held = true;
    if (g.ends) w.verbs_ended = true;
    act(r, w);
    if (!g.all) break;
  }
  return held;
}

RuleBook::RuleBook() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, which users of the header
// do not have.
RuleBook::~RuleBook() = default;
RuleBook::RuleBook(RuleBook&&) noexcept = default;
RuleBook& RuleBook::operator=(RuleBook&&) noexcept = default;

bool RuleBook::add(std::string_view text, const RuleHooks& hooks, std::string* error) {
  std::vector<Token> toks;
  if (!lex(text, toks, error)) return false;
  // The text is parsed into a copy that replaces the book only when all of it was read. A text
  // with a mistake therefore changes nothing, and several texts can be added one after another.
  Impl copy = *impl_;
  if (!parse_rules(std::move(toks), copy, hooks, error)) return false;
  *impl_ = std::move(copy);
  return true;
}

bool RuleBook::has_group(std::string_view name) const { return impl_->groups.count(name) != 0; }
bool RuleBook::has_chain(std::string_view name) const { return impl_->chains.count(name) != 0; }

// An unknown group gives false and leaves the window alone, which is why callers may try names
// that the tables lack.
bool RuleBook::run_group(std::string_view name, ClauseWindow& w) const {
  auto it = impl_->groups.find(name);
  return it != impl_->groups.end() && impl_->run(it->second, w);
}

// Finds the targets for W in lower case and runs the rules of the first one that accepts it. The
// result is true as soon as a target was found, even if none of its rules held.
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
    // An exact target wants W in the very case it was written in; on a mismatch the next target
    // for the same lower-case word is tried.
    if (t.exact && std::find(t.words.begin(), t.words.end(), w.W) == t.words.end()) continue;
    impl_->run(t.rules, w);
    return true;
  }
  return false;
}

const std::vector<std::pair<std::string, std::string>>& RuleBook::letter_rewrites() const {
  return impl_->rewrites;
}

// Lists the forms written in the rules of a chain, each with the words of its target. A deferred
// phase rule gives up to two entries. Forms that come from a list, from gen or from a hook are not
// known without a window and are left out.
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
  // The condition is compiled into a copy, so its nodes do not stay in the book. False can mean a
  // condition that does not hold or one that could not be read; error is what tells them apart.
  Impl copy = *impl_;
  const int n = parse_condition(std::move(toks), copy, hooks, error);
  return n >= 0 && copy.eval(n, w);
}

}  // namespace wb
