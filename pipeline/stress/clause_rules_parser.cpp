// The parser of the rule language: declarations (let, cond, group,
// chain, rewrite) into a rule book.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "pipeline/stress/clause_rules_internal.h"
#include "text/cp1251.h"

namespace wb::clause_rules_detail {
namespace {

// Reads a token list by recursive descent into the named texts, conditions, groups and chains of a
// rule book. One position moves forward through the tokens; a condition descends from `or` through
// `and` and `not` to a single test, and each level hands back the index of a node in the book.
// Declarations take effect as they are read, so a let or cond must be known before its first use.
// An error at any depth is thrown as a string and caught at the two entry points, which turn it
// into false or -1.
class Parser {
 public:
  Parser(std::vector<Token> toks, RuleBook::Impl& book, const RuleHooks& hooks)
      : t_(std::move(toks)), b_(book), hooks_(hooks) {}

  // Only the strings thrown by fail() are caught here; other exceptions, such as a failed
  // allocation, pass through to the caller. `error` may be null.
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
      // expr() stops at the first token it can't use, so without this check a text such as `before
      // >= 1 )` would be accepted with its tail ignored.
      if (peek().kind != Tok::end) fail("text after the condition");
      return n;
    } catch (const std::string& e) {
      if (error) *error = e;
      return -1;
    }
  }

 private:
  // Looking past the end gives the last token again, so lookahead needs no bounds checks. The list
  // must hold at least one token, and the loops rely on the last being Tok::end.
  const Token& peek(size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
  const Token& next() {
    const Token& t = t_[p_];
    // The position stays on the last token instead of leaving the list. The returned reference
    // remains valid after the step because t_ isn't changed during parsing.
    if (p_ + 1 < t_.size()) ++p_;
    return t;
  }
  // The line reported is that of the token at the current position, so checks placed before next()
  // name the line of the token they refuse.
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
    // Joining goes on while quoted texts or let names follow: with A given as "x", `A "y"` yields
    // "x y". Any other token, such as a closing bracket, ends it.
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
      // A let is replaced by its value at this moment, so giving the name again later doesn't
      // alter rules already read.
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
      // The text is read before the entry is written, so a let may extend its own earlier value:
      // after `let A = "x"`, `let A = A "y"` stores "x y".
      b_.lets[name] = text();
    } else if (kw == "rewrite") {
      // Both texts are read without joining; otherwise the word would swallow the form that stands
      // beside it. The separate statement also fixes which of the two is read first.
      std::string word = text(false);
      b_.rewrites.emplace_back(std::move(word), text(false));
    } else if (kw == "cond") {
      const std::string name = ident("a name");
      if (peek().kind != Tok::cmp || peek().text != "=") fail("expected '='");
      next();
      const int n = expr();
      // Stored after its condition is read, so the name inside its own condition means an earlier
      // cond, if there is one. Giving the name again affects later uses only.
      b_.conds[name] = n;
    } else if (kw == "group") {
      const std::string name = ident("a group name");
      // Unlike a chain, a group can't be continued, and a let or cond given twice is simply
      // replaced.
      if (b_.groups.count(name)) fail("group given twice: " + name);
      Group g;
      // The options may come in either order. The first other token belongs to the first rule.
      for (;;) {
        if (is_ident("all")) g.all = true;
        else if (is_ident("ends")) g.ends = true;
        else break;
        next();
      }
      rules(g);
      b_.groups.emplace(name, std::move(g));
      // A target after a group needs a new `chain` line. A let, cond or rewrite between targets
      // leaves the current chain open.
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
      // The position this target will take once it is appended below. A continued chain that
      // already has two targets gives index 2, so earlier targets keep their places.
      const int index = int(chain_->targets.size());
      for (const std::string& s : tg.words) {
        std::string low = s;
        cp1251::lower_in_place(low);
        auto& v = chain_->index[low];
        // Words are indexed in lower case even for an exact target, so its case has to be compared
        // after the look-up. Checking the last entry is enough to keep a target from being listed
        // twice for "Аби|аби", as indices are added in rising order.
        if (v.empty() || v.back() != index) v.push_back(index);
      }
      chain_->targets.push_back(std::move(tg));
    } else {
      fail("unknown declaration: " + kw);
    }
  }

  // Rules have no closing mark, so these keywords, or the end of the tokens, are what finish a
  // group or target. A condition with one of these names could not begin a rule.
  bool at_declaration() const {
    if (peek().kind == Tok::end) return true;
    if (peek().kind != Tok::ident) return false;
    const std::string& s = peek().text;
    return s == "let" || s == "cond" || s == "rewrite" || s == "group" || s == "chain" ||
           s == "target";
  }

  void rules(Group& g) {
    // A rule ends where its action ends and the next token opens another rule. An empty list of
    // rules is accepted.
    while (!at_declaration()) {
      Rule r;
      // Leaves cond at -1, which marks a rule that holds without a test.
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
      // One quoted text and no joining: a let name here would be read as an action word and
      // refused, and a second text would be taken as the start of the next rule.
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
        // The second form must be in quotes. A name here is left alone because it may open the
        // next rule's condition; without a second form, form2 stays empty.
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

  // Nodes refer to each other by index because the vector may move as it grows. Operands are added
  // before the node that holds them, so a child's index is lower than its parent's.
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
    // A single operand is returned without a wrapper. In an empty book, `W upper or clen = 1 and
    // not midsentence` adds upper 0, comparison 1, flag 2, negate 3, all 4 and any 5, and returns
    // 5.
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
  // `not` takes just the next test or bracket, so `not a and b` means `(not a) and b`. Brackets
  // add no node; they only change the nesting.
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

  // Decides by lookahead, consuming nothing. `len` and `count` are numbers only before a bracket;
  // the other names are taken as numbers even if a cond bears the same name.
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
    // The kinds are tried in a fixed order, so a window word wins over a let of the same name, and
    // what is neither is passed on as a plain name. An empty list is allowed; running out of
    // tokens fails in ident().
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
    // The operator is kept as text. One comparison takes two numbers, so in `1 < before < 5` the
    // second `<` is left over and the caller refuses it.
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
    // The lower-case set is built for case-blind lists of four or more alternatives; shorter and
    // exact ones carry `alts` alone. The loop works on copies, so `alts` keeps its original case.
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
    // The digit in the name is the kind: "iz2" gives 2. The name has been checked by atom().
    n.iz_kind = uint8_t(name[2] - '0');
    if (peek().kind != Tok::ident || !parse_token_ref(peek().text, n.tok)) fail("expected a token (T0, T-1, T+2)");
    next();
    expect(Tok::comma, "','");
    n.text = text();
    expect(Tok::rpar, "')'");
    const std::vector<std::string> parts = fitting_patterns(n.text);
    if (parts.size() == 1) return add(first_position(std::move(n)));
    Node any;
    // Each part gets its own copy of the test with the same token and kind, and its own
    // first-position data, so a quick refusal of one part doesn't rule out the others.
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
      // Built-in tables are tried first, so a table hides a list of the same name. A list is
      // resolved to its row now, which makes an unknown name a parse error.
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
    // Built-in predicates come before registered ones, so a hook with a built-in's name is not
    // reached.
    if (int (*fn)(const char*) = find_pred1(name)) {
      next();
      n.op = Op::pred1;
      n.pred1 = fn;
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
    // The opening bracket is still unread here, since hook_args() expects it itself; the other
    // branches skip it with next().
    n.args = hook_args();
    return add(std::move(n));
  }

  int atom() {
    if (number_start()) return comparison();
    const std::string name = ident("a condition");
    Node n;
    // Returns the node the cond was compiled to, shared by its uses instead of copied. Conds are
    // looked up before flags and window words and so hide those of the same name.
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
      // `adj-2.pl` gives agree_k 2 and text "pl"; `noun+1.f_def` gives 0 and "f_def". The flag
      // name is checked here so that a misspelt one fails at parsing.
      n.op = Op::agree_flag;
      n.agree_k = name[0] == 'n' ? 0 : int8_t(name[4] - '0');
      n.text = name.substr(name.find('.') + 1);
      if (n.agree_k > 4 || !AgreeFlags{}.known(n.text)) fail("unknown flag: " + name);
      return add(std::move(n));
    }
    WordRef r;
    if (parse_word_ref(name, r)) return word_test(std::move(n), r);
    // What remains must be a call. The bracket is only peeked at, and each kind of call consumes
    // it.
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
  // Needed only while parsing: the functions found here are copied into the rules and nodes.
  const RuleHooks& hooks_;
  // The chain that targets are added to, null outside one. It points into a std::map, whose
  // entries stay in place when others are added.
  Chain* chain_ = nullptr;
};

}  // namespace

bool parse_rules(std::vector<Token> toks, RuleBook::Impl& book, const RuleHooks& hooks, std::string* error) {
  Parser p(std::move(toks), book, hooks);
  return p.file(error);
}

// The nodes are appended to `book`, and the returned index is meaningful only together with it.
// The condition may use the lets and conds the book already has.
int parse_condition(std::vector<Token> toks, RuleBook::Impl& book, const RuleHooks& hooks, std::string* error) {
  Parser p(std::move(toks), book, hooks);
  return p.condition_only(error);
}

}  // namespace wb::clause_rules_detail
