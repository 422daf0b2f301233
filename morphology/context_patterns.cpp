#include "morphology/context_patterns.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "text/word_bits.h"
#include "platform/message_box.h"

namespace wb {

// ------------------------------------------------------ separator classes

namespace {

bool is_white(char c) { return ascii_space.has(c) || ascii_nl.has(c); }

// The marks that may stand alone next to a blank between two words.
bool lone_mark(char c) { return c == '_' || c == '\'' || c == '\x92' || c == '|'; }

}  // namespace

int white_only(const char* s) {
  if (!s || !*s) return 0;
  for (; *s; ++s)
    if (!is_white(*s)) return 0;
  return 1;
}

int white_only_plus(const char* s) {
  if (white_only(s)) return 1;
  if (!s || !s[0] || !s[1] || s[2]) return 0;
  if (ascii_space.has(s[0]) && (ascii_left_quote.has(s[1]) || lone_mark(s[1]))) return 1;
  if ((ascii_right_quote.has(s[0]) || lone_mark(s[0])) && ascii_space.has(s[1])) return 1;
  return 0;
}

int white_comma_only(const char* s) {
  if (!s) return 1;
  for (; *s; ++s)
    if (!is_white(*s) && *s != ',') return 0;
  return 1;
}

int has_nl(const char* s) {
  if (!s) return 0;
  for (; *s; ++s)
    if (ascii_nl.has(*s)) return 1;
  return 0;
}

int strict_quote(const char* s) {
  if (!s || !s[0] || !s[1] || s[2]) return 0;
  if (s[0] == ' ' && ascii_left_quote.has(s[1])) return 1;
  if (ascii_right_quote.has(s[0]) && s[1] == ' ') return 1;
  return 0;
}

// ---------------------------------------------------------------- matcher

namespace {

enum class Variant { iz1, iz2, iz3 };

struct Captions {
  const char* bad_start;     // empty pattern, or one that begins with a blank or '|'
  const char* match_bars;    // a matching alternative followed by "||"
  const char* skip_bars;     // two or more bars after a failed alternative
  const char* bar_position;  // a position that begins with '|'
};
constexpr Captions kCaptions[] = {
    {"1Oops!", "11 Oops!", "12 Oops!", "1 || Oops!"},
    {"2Oops!", "21 Oops!", "22 Oops!", "2 || Oops!"},
    {"3Oops!", "31 Oops!", "32 Oops!", "3 || Oops!"},
};

void pattern_box(std::string_view text, const char* caption) {
  platform::message_box_a(0, text, caption, platform::MB_OK | platform::MB_ICONERROR);
}

bool position_end(char c) { return c == ' ' || c == ','; }

// The alternative equals the word without regard to case.
bool same_word(std::string_view alt, const char* word) {
  size_t i = 0;
  for (; i < alt.size(); ++i) {
    const char w = word[i];
    if (!w || cp1251::to_lower(w) != cp1251::to_lower(alt[i])) return false;
  }
  return word[i] == 0;
}

bool is_wildcard(std::string_view alt) { return alt == "XXX"; }

int match(const TextToken* t, const char* pattern, Variant v) {
  if (!t || !pattern) return 0;
  const TokenTableBounds b = owning_token_table(t);
  if (b.kind == TokenTableKind::none) return 0;
  if (!t->word[0]) return 0;
  const Captions& cap = kCaptions[int(v)];

  std::string_view p(pattern);
  if (p.size() > size_t(kPatternMax)) {
    p = p.substr(0, kPatternMax);
    pattern_box(p, platform::kOopsTitle.data());
  }
  if (p.empty() || p[0] == ' ' || p[0] == '|') pattern_box(p, cap.bad_start);

  // Readers may step at most two tokens past the table's last one (its
  // guards); a longer pattern fails there instead of reading further.
  const ptrdiff_t last_readable = (b.end - t) + 1;
  ptrdiff_t i = 0;
  size_t ps = 0;
  while (ps < p.size()) {
    if (i > last_readable) return 0;
    const TextToken& tok = t[i];
    if ((v == Variant::iz1 || i > 0) && !white_only_plus(tok.separator)) return 0;

    size_t pe = ps + 1;
    while (pe < p.size() && !position_end(p[pe])) ++pe;

    size_t a = ps;
    for (;;) {
      size_t ae = a + 1;
      while (ae < pe && p[ae] != '|') ++ae;
      const std::string_view alt = p.substr(a, ae - a);
      if (is_wildcard(alt) || same_word(alt, tok.word)) {
        if (ae + 1 < pe && p[ae] == '|' && p[ae + 1] == '|')
          pattern_box(p.substr(0, pe), cap.match_bars);
        break;
      }
      size_t bars = 0;
      while (ae + bars < pe && p[ae + bars] == '|') ++bars;
      if (bars >= 2) pattern_box(p.substr(0, pe), cap.skip_bars);
      a = ae + bars;
      if (a >= pe) return 0;
    }

    ++i;
    ps = pe;
    while (ps < p.size() && position_end(p[ps])) ++ps;
    if (ps < p.size() && p[ps] == '|') pattern_box(p, cap.bar_position);
  }
  if (v != Variant::iz3) return 1;
  if (i > last_readable) return 0;
  return white_only_plus(t[i].separator);
}

}  // namespace

int iz1(const TextToken* token, const char* pattern) { return match(token, pattern, Variant::iz1); }
int iz2(const TextToken* token, const char* pattern) { return match(token, pattern, Variant::iz2); }
int iz3(const TextToken* token, const char* pattern) { return match(token, pattern, Variant::iz3); }

// ------------------------------------------------------ imperative context

namespace {

// The rule set as rows read in order. A group row opens a group (its test
// is the entry condition; none for the groups that always apply), except
// rows take the group back out; a rule row starts a rule, or rows add
// alternatives to it, unless rows start a clause that cancels it, and rows
// join tests to the clause before them.
enum class Op : uint8_t { group, except, except_and, rule, or_, unless, unless_and };
enum class Mode : uint8_t { strict, loose };  // iz3 / iz2

struct Row {
  Op op;
  int8_t at;  // token distance from the given one
  Mode mode;
  const char* pattern;  // null: no test (a group that always applies)
};

constexpr Mode S = Mode::strict;
constexpr Mode L = Mode::loose;

// Shared pattern lists.
constexpr const char* kConjPairs = "след|тъй|щом|че|но|ама|пък|обаче|едва като"_cp.data();
constexpr const char* kShortConjPairs = "след|тъй|щом|че|но|ама|пък|обаче като"_cp.data();
constexpr const char* kParticlePairs =
    "ала|ама|баш|дали|дал`и|добре|затова|затуй|ей|както|като|май|например|не|н`е|независимо|"
    "нито|нищо|но|освен|примерно|пък|сякаш|тоест|т.е.|ту|уж|хем че"_cp.data();
constexpr const char* kPhrase1 = "в случай|смисъл че"_cp.data();
constexpr const char* kPhrase2 = "все едно че"_cp.data();
constexpr const char* kPhrase3 = "още повече че"_cp.data();
constexpr const char* kPhrase4 = "при все|положение|условие че"_cp.data();
constexpr const char* kPhrase5 = "поради|заради това че"_cp.data();
constexpr const char* kPhrase6 = "като че ли"_cp.data();
constexpr const char* kSum = "съм|е|сме|сте|са|бях|беше|бяхме|бяхте|бяха"_cp.data();
constexpr const char* kBuda =
    "бъде|бъдеш|бъде|бъдем|бъдете|бъдат|бъдех|бъдеше|бъдехме|бъдехте|бъдеха|бъдел|бъдела|"
    "бъдело|бъдели"_cp.data();
constexpr const char* kClitics =
    "ми|т'и|й|и`|му|ме|т'е|го|я|'я|ни|н'и|ви|в'и|им|ги|се|си"_cp.data();
constexpr const char* kEto = "ето"_cp.data();
constexpr const char* kZashto = "защо"_cp.data();
constexpr const char* kYa = "я|'я"_cp.data();

// Any of the three-word phrases, as alternatives of a rule at distance d.
#define WB_PHRASES(d)                                                                   \
  {Op::rule, d, S, kPhrase1}, {Op::or_, d, S, kPhrase2}, {Op::or_, d, S, kPhrase3},    \
      {Op::or_, d, S, kPhrase4}, {Op::or_, d, S, kPhrase5}, {Op::or_, d, S, kPhrase6}

constexpr Row kImperativeRules[] = {
    // Group A (always).
    {Op::group, 0, S, nullptr},
    {Op::rule, +1, L, "ли"_cp.data()},                                              // A1
    {Op::rule, -1, S, "да|д'а|д-да|ще|щ'е"_cp.data()},                              // A2
    {Op::rule, -1, S, kSum},                                                        // A3
    {Op::rule, -2, S,                                                               // A4
     "съм|сме|сте|са|бях|беше|бяхме|бяхте|бяха|бих|би|бихме|бихте|биха се"_cp.data()},
    {Op::rule, -1, S, kBuda},                                                       // A5
    {Op::rule, -1, S,                                                               // A6
     "ако|дано|доколкото|как|какво|к’во|к'во|кога|кого|кой|коя|кое|къде|откъде|откога|"
     "откогато|когато|ли|мигар|н`адали|надали|нека|нима|откак|откакто|сякаш|хич|щом|дали|"
     "дал`и|докато|вместо"_cp.data()},
    {Op::rule, -2, S,                                                               // A7
     "ако|дано|доколкото|н`адали|надали|нека|нима|откак|откакто|сякаш|хич|щом|вместо "
     "вие|пък"_cp.data()},
    {Op::rule, -1, S, kZashto},                                                     // A8
    {Op::unless, -2, S, kEto},
    {Op::rule, -2, S,                                                               // A9
     "ако|дали|дал`и|дано|защо|как|какво|к’во|к'во|кого|кой|коя|кое|къде|откъде|откога|"
     "откогато|ли|мигар|н`адали|надали|нека|нима|откак|откакто|когато|сякаш|хич|щом|докато "
     "някога|въобще|изобщо|ви"_cp.data()},
    {Op::rule, -3, S,                                                               // A10
     "ако|дали|дал`и|дано|защо|как|какво|к’во|к'во|кого|кой|коя|кое|къде|откъде|откога|"
     "откогато|ли|мигар|н`адали|надали|нека|нима|откак|откакто|когато|сякаш|хич|щом това "
     "се"_cp.data()},
    {Op::rule, -2, S, kConjPairs},                                                  // A11
    {Op::rule, -3, S, "само|след|тъй|щом|че|но|ама|пък|обаче|едва като се|си"_cp.data()},  // A12
    {Op::rule, -2, S, kParticlePairs},                                              // A13
    WB_PHRASES(-3),                                                                 // A14
    {Op::rule, -2, S,                                                               // A15
     "ако|дано|докато|доколкото|защо|как|който|когато|защото|какво|к’во|к'во|кога|кого|кой|"
     "коя|кое|къде|откъде|откога|откогато|ли|мигар|н`адали|надали|нека|нима|откак|откакто|"
     "сякаш|хич|щом ме|те|т'е|ги|'я|н'и|ви|в'и|се"_cp.data()},
    {Op::rule, -2, S, "защо те|т'е|ви|в'и"_cp.data()},                              // A16
    {Op::rule, -2, S, "защо ме|ги|'я|н'и|се"_cp.data()},                            // A17
    {Op::unless, -3, S, kEto},
    {Op::rule, -2, S, "не|н'е ви|те|т`е"_cp.data()},                                // A18
    {Op::rule, -2, S, "едва ме|ми|ме|му|й|и`|го|ви|ни|те|т'е|им|ги|се|си"_cp.data()},  // A19
    {Op::rule, -2, S, "че ме|ми|ме|му|й|и`|го|ви|ни|те|т'е|им|ги|се|си"_cp.data()},    // A20
    {Op::unless, -3, L, "така|тъй|само"_cp.data()},
    {Op::unless, -3, L, "иди|върви|върв`и|вземи"_cp.data()},
    {Op::unless, -4, L, "иди|върви|върв`и|вземи после|сега"_cp.data()},

    // Group B: after "не".
    {Op::group, -1, S, "не|н'е"_cp.data()},
    {Op::rule, -2, S, "да|д'а|д-да"_cp.data()},                                     // B1
    {Op::rule, -2, S, kSum},                                                        // B2
    {Op::rule, -2, S, kBuda},                                                       // B3
    {Op::rule, -2, S,                                                               // B4
     "ако|вместо|дали|дал`и|дано|докато|доколкото|как|какво|к’во|к'во|кога|кого|кой|коя|кое|"
     "къде|откъде|откога|откогато|мигар|н`адали|надали|нека|нима|откак|откакто|когато|сякаш|"
     "щом|едва"_cp.data()},
    {Op::rule, -2, S, kZashto},                                                     // B5
    {Op::unless, -3, S, kEto},
    {Op::rule, -2, S, "ли"_cp.data()},                                              // B6
    {Op::unless, -3, S, "едва"_cp.data()},
    {Op::unless_and, -1, S, "не|н`е"_cp.data()},
    {Op::rule, -3, S, kConjPairs},                                                  // B7
    {Op::rule, -3, S, kParticlePairs},                                              // B8
    WB_PHRASES(-4),                                                                 // B9

    // Group C: after a short pronoun, unless "я" follows a clause opener.
    {Op::group, -1, S, kClitics},
    {Op::except, -1, S, kYa},
    {Op::except_and, -2, S, "докато|като|например|примерно|пък|тоест|т.е."_cp.data()},
    {Op::except, -1, S, kYa},
    {Op::except_and, -3, S, "тъй като"_cp.data()},
    {Op::except, -1, S, kYa},
    {Op::except_and, -4, S, "в смисъл че"_cp.data()},
    {Op::except, -1, S, kYa},
    {Op::except_and, -4, S, kPhrase3},
    {Op::except, -1, S, kYa},
    {Op::except_and, -4, S, kPhrase4},
    {Op::except, -1, S, kYa},
    {Op::except_and, -4, S, kPhrase5},
    {Op::rule, -2, S, "да|д'а|д-да|ще|щ'е"_cp.data()},                              // C1
    {Op::rule, -2, S, "аз|т'и|той|тя|ние|те|т`е"_cp.data()},                        // C2
    {Op::rule, -2, S,                                                               // C3
     "ако|дали|дал`и|дано|докато|доколкото|как|какво|к’во|к'во|кога|кого|кой|коя|кое|къде|"
     "откъде|откога|откогато|ли|мигар|н`адали|надали|нека|нима|откак|откакто|когато|сякаш|"
     "хич|щом"_cp.data()},
    {Op::rule, -2, S, kZashto},                                                     // C4
    {Op::unless, -3, S, kEto},
    {Op::rule, -3, S, kShortConjPairs},                                             // C5
    {Op::rule, -3, S, kParticlePairs},                                              // C6
    WB_PHRASES(-4),                                                                 // C7

    // Group D: after "не" and a short pronoun.
    {Op::group, -2, S, "не|н'е ми|т'и|й|и`|му|ме|т'е|го|я|'я|ни|н'и|ви|в'и|им|ги|се|си"_cp.data()},
    {Op::rule, -3, S, "да|д'а|д-да"_cp.data()},                                     // D1
    {Op::rule, -3, S,                                                               // D2
     "ако|дали|дал`и|дано|докато|доколкото|как|какво|к’во|к'во|кога|кого|кой|коя|кое|къде|"
     "откъде|откога|откогато|мигар|н`адали|надали|нека|нима|откак|откакто|когато|сякаш|щом|"
     "едва"_cp.data()},
    {Op::rule, -3, S, kZashto},                                                     // D3
    {Op::unless, -4, S, kEto},
    {Op::rule, -3, S, "ли"_cp.data()},                                              // D4
    {Op::unless, -4, S, "едва"_cp.data()},
    {Op::unless_and, -2, S, "не|н`е"_cp.data()},
    {Op::rule, -4, S, kShortConjPairs},                                             // D5
    {Op::rule, -4, S, kParticlePairs},                                              // D6
    WB_PHRASES(-5),                                                                 // D7

    // Group E (always, last).
    {Op::group, 0, S, nullptr},
    {Op::rule, -3, S,                                                               // E1
     "да|д'а|д-да|ще|щ'е ни|н'и|ви|в'и|ми|ти|т'и|му|й|и`|им|си се|го|ги|я|'я"_cp.data()},
    {Op::rule, -3, S,                                                               // E2
     "да|д'а|д-да не|н'е ме|те|т`е|го|я|`я|ни|н`и|ви|в`и|ги|ми|м`и|ти|т`и|му|й|и`|им|се|"
     "си"_cp.data()},
    {Op::rule, -4, S,                                                               // E3
     "да|д'а|д-да не|н'е ни|н`и|ви|в`и|ми|м`и|ти|т`и|му|й|и`|им|си се|го|ги|я|'я"_cp.data()},
};
#undef WB_PHRASES

constexpr size_t kRowCount = sizeof(kImperativeRules) / sizeof(kImperativeRules[0]);

constexpr int kFarthest = 8;  // no row looks farther back
constexpr bool rows_in_reach() {
  for (const Row& r : kImperativeRules)
    if (r.at < -kFarthest) return false;
  return true;
}
static_assert(rows_in_reach());

// The words of a row's first position, for a quick refusal: a row whose
// first position cannot take the word fails without the matcher. Patterns
// the matcher would report (or cut), and wildcards, are left to it.
struct FirstWords {
  bool any = true;
  cp1251::FoldedWordBits bits;
};

FirstWords first_words(const char* pattern) {
  FirstWords f;
  if (!pattern) return f;
  const std::string_view p(pattern);
  if (p.empty() || p.size() > size_t(kPatternMax) || p[0] == ' ' || p[0] == ',' || p[0] == '|')
    return f;
  const std::string_view first = p.substr(0, std::min(p.find_first_of(" ,"), p.size()));
  if (first.find("||") != std::string_view::npos || first.back() == '|') return f;
  for (size_t a = 0;;) {
    const size_t e = first.find('|', a);
    const std::string_view alt = first.substr(a, e == std::string_view::npos ? e : e - a);
    if (is_wildcard(alt)) return f;
    f.bits.add(alt);
    if (e == std::string_view::npos) break;
    a = e + 1;
  }
  f.any = false;
  return f;
}

const std::array<FirstWords, kRowCount>& first_words_of_rows() {
  static const std::array<FirstWords, kRowCount> rows = [] {
    std::array<FirstWords, kRowCount> out;
    for (size_t i = 0; i < kRowCount; ++i) out[i] = first_words(kImperativeRules[i].pattern);
    return out;
  }();
  return rows;
}

class ImperativeContext {
 public:
  ImperativeContext(const TextToken* t, const TokenTableBounds& b)
      : t_(t), before_(t - b.first), first_(first_words_of_rows()) {
    bit_.fill(-1);
  }

  // A test on a token before the table's first one fails; +1 goes to the
  // matcher as it is (past the table's last token it refuses it).
  bool holds(const Row& r) const {
    if (!r.pattern) return true;
    if (r.at < 0 && -ptrdiff_t(r.at) > before_) return false;
    const TextToken* at = t_ + r.at;
    if (r.at <= 0) {
      const FirstWords& f = first_[size_t(&r - kImperativeRules)];
      if (!f.any && !f.bits.may_hold(bit_at(r.at))) return false;
    }
    return (r.mode == Mode::strict ? iz3(at, r.pattern) : iz2(at, r.pattern)) != 0;
  }

 private:
  // The folded word bit of the token at distance k (k <= 0, in the table).
  unsigned bit_at(int k) const {
    int& b = bit_[size_t(k + kFarthest)];
    if (b < 0) b = int(cp1251::FoldedWordBits::bit_of(t_[k].word));
    return unsigned(b);
  }

  const TextToken* t_;
  ptrdiff_t before_;  // tokens of the table before the given one
  const std::array<FirstWords, kRowCount>& first_;
  mutable std::array<int, kFarthest + 1> bit_;
};

// Evaluates the clause that starts at row i (its first row's op is `head`,
// the joined rows `and_op`) when `live`; returns whether all tests held and
// moves i past the clause.
bool clause(const ImperativeContext& c, size_t& i, Op and_op, bool live) {
  bool all = live && c.holds(kImperativeRules[i]);
  for (++i; i < kRowCount && kImperativeRules[i].op == and_op; ++i)
    if (all) all = c.holds(kImperativeRules[i]);
  return all;
}

}  // namespace

int forbidden_imperative(const TextToken* token) {
  if (!token) return 0;
  const TokenTableBounds b = owning_token_table(token);
  if (b.kind == TokenTableKind::none) return 0;
  const ImperativeContext c(token, b);

  size_t i = 0;
  while (i < kRowCount) {
    const bool entry = c.holds(kImperativeRules[i++]);  // a group row
    bool entered = entry;
    while (i < kRowCount && kImperativeRules[i].op == Op::except)
      if (clause(c, i, Op::except_and, entered)) entered = false;
    while (i < kRowCount && kImperativeRules[i].op == Op::rule) {
      bool holds = entered && c.holds(kImperativeRules[i]);
      for (++i; i < kRowCount && kImperativeRules[i].op == Op::or_; ++i)
        if (entered && !holds) holds = c.holds(kImperativeRules[i]);
      while (i < kRowCount && kImperativeRules[i].op == Op::unless)
        if (clause(c, i, Op::unless_and, holds)) holds = false;
      if (holds) return 1;
    }
  }
  return 0;
}

}  // namespace wb
