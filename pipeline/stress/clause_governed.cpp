/*
 * Decides whether a verb one to eleven words before W lets it take the value listed for it in the
 * forbidden row, and writes the outcome to chosen in the window. governed_by_verb asks accepted
 * whether W and its neighbours rule the value out, then walks outwards from the nearest word,
 * testing each verb with f2_one, f2_two or f2_far by its distance and with f3 for auxiliaries. A
 * plain verb form ends the search, while a participle is only remembered and counts if aux_before
 * finds support in front of it. Words are read through View, which counts leftwards from W.
 */
#include "pipeline/stress/clause_governed.h"

#include <string>

#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "pipeline/stress/clause_context.h"
#include "pipeline/stress/clause_rules.h"
#include "stress/clause_word_tables.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// Also sizes the array of remembered participles in governed_by_verb, which is indexed by
// distance.
constexpr int kMaxDistance = 11;
const int kForbidden = list_tables::b_list_row("b_str_verb_forbidden");
const int k192Verb = list_tables::b_list_row("b_bulgarian_192_verb");

bool in_list_row(int row, const std::string& word) { return clause_list_value(row, word) != nullptr; }

// The window seen from the group: T-j tests with their bounds.
class View {
 public:
  explicit View(const ClauseWindow& w) : w_(w) {}
  int before() const { return w_.before; }
  // Distances are positive to the left, hence the minus sign: tok(1) is the token just before W
  // and tok(0) is W's own.
  const TextToken* tok(int j) const { return w_.at(-j); }
  bool iz2(int j, std::string_view p) const { return test(j, p, false); }
  bool iz3(int j, std::string_view p) const { return test(j, p, true); }
  // w-j for any j the clause reaches (beyond the window's twelve words
  // from the table).
  std::string word(int j) const {
    if (j == 0) return w_.W;
    if (j > w_.before) return {};
    if (j <= kWordsBefore) return w_.wm[size_t(j)];
    const TextToken* t = tok(j);
    return t && t->word ? std::string(t->word) : std::string();
  }
  // Indexes the array directly, without the range check that word makes, so the caller must first
  // know that the window reaches j.
  const std::string& bare(int j) const { return w_.barem[size_t(j)]; }
  const std::string& lem(int j) const { return w_.lemma(-j); }
  // Compares the whole word with each alternative between the bars. A distance beyond the window
  // gives an empty word, which matches nothing as long as no alternative is empty.
  bool is(int j, std::string_view alts) const {
    const std::string x = word(j);
    for (size_t p = 0;;) {
      const size_t q = alts.find('|', p);
      if (cp1251::icmp(alts.substr(p, q == alts.npos ? q : q - p), x) == 0) return true;
      if (q == alts.npos) return false;
      p = q + 1;
    }
  }
  bool type(int j, int id) const {
    const std::string x = word(j);
    return !x.empty() && TypeHas(x.c_str(), id) != 0;
  }
  bool cyr_upper(int j) const {
    const std::string x = word(j);
    return !x.empty() && ascii_cyrillic_upper.has(x[0]);
  }
  bool in_table(int j, ClauseTable t) const { return in_clause_table(t, word(j)); }
  const ClauseWindow& w() const { return w_; }

 private:
  // A missing token answers false, so a pattern test past the start of the window is harmless and
  // needs no check of before. The copy supplies the terminating NUL that a string_view does not
  // promise.
  bool test(int j, std::string_view p, bool strict) const {
    const TextToken* t = tok(j);
    if (!t) return false;
    const std::string pattern(p);
    return (strict ? wb::iz3(t, pattern.c_str()) : wb::iz2(t, pattern.c_str())) != 0;
  }
  const ClauseWindow& w_;
};

bool any_iz2(const View& v, int j, std::initializer_list<std::string_view> ps) {
  for (std::string_view p : ps)
    if (v.iz2(j, p)) return true;
  return false;
}

// ------------------------------------------------------------ ACC

bool accepted(const View& v) {
  // False means the listed value must not be used for W, whatever verb stands before it. First go
  // words with a capital at the front and small letters after it; a word wholly in capitals passes
  // on to the patterns.
  const std::string& W = v.w().W;
  bool has_lower = false;
  for (char c : W) has_lower = has_lower || ascii_lower.has(c);
  if (!W.empty() && !ascii_lower.has(W[0]) && has_lower) return false;
  // A pattern starts at the given distance and runs to the right, with spaces between words and
  // bars between alternatives. At distance 0 it starts on W itself, so these lines refuse W alone
  // or together with the words that follow it.
  if (any_iz2(v, 0,
              {"брани"_cp, "усети|имам|улови|чуваш|казах|казаха|отврати|говори|шумоли|подлуди|възхити"_cp,
               "показа|отстъпи"_cp, "поясни"_cp, "щат не|н'е щат"_cp, "огледа|появи|отказа|бие се"_cp,
               "води до"_cp, "притвори очи"_cp, "наклони глава"_cp, "причини болка|голямо"_cp,
               "пристъпи към"_cp, "почина от охтика"_cp, "помисли|отговори|обяви той|тя"_cp,
               "огледа внимателно"_cp, "опъна докрай|нервите"_cp, "изгори роклята"_cp,
               "изгори ми душичката"_cp, "изгори ги в камината"_cp, "изгори с тора"_cp,
               "води номадско|номадски"_cp, "смени насоката|посоката"_cp, "катери по стълбове"_cp}))
    return false;
  // The token after W: a following question particle refuses the value.
  const TextToken* t1 = v.w().at(1);
  if (t1 && iz1(t1, "ли"_cp.data())) return false;
  // Started one word back, the second word of each pattern falls on W: "се появи" refuses W =
  // "появи" after "се".
  if (any_iz2(v, 1,
              {"не|н'е върви"_cp, "бавно пристъпи"_cp, "го|я|'я покруси"_cp, "последно|моето прости"_cp,
               "се появи"_cp, "се провали"_cp, "се огледа"_cp, "се поклони"_cp, "се отказа"_cp,
               "се замисли"_cp, "се говори"_cp, "се наклони"_cp, "се бие"_cp, "се устреми"_cp,
               "се породи"_cp, "се замени"_cp, "се приема"_cp, "се измени"_cp, "се шири"_cp,
               "се отбива"_cp, "се разреди"_cp, "се хвали"_cp, "се кълна"_cp, "се прицели"_cp,
               "се сгоди"_cp, "се отплати"_cp, "се наниза"_cp, "се призове"_cp, "се потопи"_cp,
               "се подкрепите"_cp, "се добива"_cp, "ме|те|т'е|т`е|го|я|'я|`я|ви|ги|ни|н'и карат"_cp,
               "ме|те|т'е|т`е|го|я|'я|`я|ви|ги|ни|н'и посети"_cp, "му|й|и` причини|изби"_cp,
               "се|ме|го|я|'я|ни|н'и|ви|ги принуди"_cp, "й|и`|го|я|'я|ги огледа"_cp,
               "й|и`|го|я|'я|ги потопи"_cp, "ти|т'и|й|и` изневери"_cp, "й|и` заговори"_cp,
               "й|и` опъна"_cp, "й|и` изгледа"_cp, "й|и` изгори"_cp, "й|и` нагласи"_cp,
               "й|и` наклони"_cp, "й|и` пристъпи"_cp, "й|и` опита"_cp, "ме|я|'я|го застави"_cp,
               "ме|те|т'е|го|я|'я|ви прави"_cp}))
    return false;
  if (v.before() >= 2) {
    if (any_iz2(v, 2,
                {"щат не|н'е щат"_cp, "глава й|и` отговори"_cp, "нещо|опашката я|'я удари"_cp,
                 "заспи си представи"_cp}) ||
        v.iz3(2, "побърза се"_cp) || v.iz3(2, "едва не"_cp))
      return false;
  }
  // A word that can only be a noun, then a short object pronoun, then W reads as a clause with its
  // own subject, so the value is refused. With fewer than two words before W there is no such
  // noun, and the test on before also keeps bare(2) from being read.
  if (v.before() < 2 || !IsOnlyAsciiType(v.bare(2).c_str(), ascii_noun)) return true;
  return !v.iz2(1, "ме|те|т'е|т`е|го|я|'я|ги|се"_cp);
}

// ------------------------------------------------------------ F2

constexpr std::string_view kSubord =
    "ако|когато|щом|докато|доколкото|колкото|който|която|което|които|понеже|както|като|откакто|дето|какво"_cp;
// A two-word pattern, a question word and then "казваш" or "смяташ". It is tested one word beyond
// the verb, so that its second word falls on the verb: for a verb at distance 2 the test starts at
// 3.
constexpr std::string_view kAskSay =
    "къде|как|кога|какво|що|защо|колко|откъде|откога|докъде|докога|закъде|закога|доколко казваш|смяташ"_cp;
constexpr std::string_view kWhereWant = "където|каквото|както|квото щеш|искаш"_cp;
constexpr std::string_view kLabels =
    "надпис|надписа|думата|надраскано|надрасканото|написано|написаното|речено"_cp;
constexpr std::string_view kCliticsN =
    "ме|те|т'е|го|я|'я|ни|н'е|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си"_cp;

// Looks at no more than the first two characters of a separator. For a verb at distance k the
// callers check separators 0 to k-1, so a quotation mark anywhere between the verb and W breaks
// the link.
bool quote_or_underscore(const std::string& sep, bool underscore) {
  for (size_t i = 0; i < 2 && i < sep.size(); ++i) {
    const char c = sep[i];
    if (ascii_right_quote.has(c) || ascii_left_quote.has(c) || (underscore && c == '_')) return true;
  }
  return false;
}

// Last test for verbs two or more words back. A word just before W that can only be a noun blocks
// the verb, unless it is in the noun table, W can be an adjective or, with wider set, the word two
// back gives an exception. "може би" starting at the verb refuses it in any case, since there
// "може" is no governing verb.
bool f2_final(const View& v, int k, bool wider) {
  const std::string w1 = v.word(1);
  const bool ok = !IsOnlyAsciiType(w1.c_str(), ascii_noun) ||
                  in_clause_table(ClauseTable::gl_fixed_2nouns, w1) ||
                  TypeHasAscii(v.w().W.c_str(), ascii_adj) != -1 ||
                  (wider && (v.type(2, 484) || v.iz2(2, "още|само миг|секудна"_cp)));
  return ok && !v.iz2(k, "може би"_cp);
}

// True when W is in the counting table and a numeral stands strictly between the verb and W. The
// form then goes with the numeral, so the callers drop the verb. For k = 2 only distance 1 is
// looked at.
bool numeral_between(const View& v, int k) {
  if (!in_clause_table(ClauseTable::gl_fx_broini, v.w().W)) return false;
  for (int j = 1; j < k; ++j)
    if (v.in_table(j, ClauseTable::gl_fx_num00_chlen) || v.in_table(j, ClauseTable::gl_fx_num1) ||
        v.iz3(j, "няколко|няколкото"_cp))
      return true;
  return false;
}

bool personal_numeral_between(const View& v, int k) {
  if (!v.iz2(0, "сина|типа"_cp)) return false;
  for (int j = 1; j < k; ++j)
    if (v.in_table(j, ClauseTable::gl_fx_num_sina)) return true;
  return false;
}

// For verbs three or more words back; true if nothing around or between breaks the link with W.
// Any pattern that starts at k+1 or farther describes what leads into the verb, and those at
// smaller distances what separates it from W.
bool f2_far(const View& v, int k) {
  const int b = v.before();
  auto reach = [&](int j) { return b >= j; };
  // A capital on the verb is accepted only where no word precedes it in the window; otherwise it
  // looks like a name.
  if (v.cyr_upper(k) && reach(k + 1)) return false;
  if (v.iz2(2, "да|д'а|д-да"_cp)) return false;
  for (int j : {k + 2, k + 3})
    if (reach(j) && (v.iz2(j, "след|тъй|още като"_cp) || v.iz2(j, "преди|без да|д'а|д-да"_cp)))
      return false;
  // A conjunction or relative word one or two words before the verb puts the verb in a subordinate
  // clause, so W is not taken as governed by it.
  for (int j : {k + 1, k + 2})
    if (reach(j) && v.iz2(j, kSubord)) return false;
  // Up to distance 4 the lemma decides, so every form of the verb counts; farther back only the
  // forms listed in the patterns do.
  if (k <= 4) {
    const std::string& lem = v.lem(k);
    auto lem_is = [&](std::string_view x) { return cp1251::icmp(lem, x) == 0; };
    if (k == 3 && (lem_is("мога"_cp) || lem_is("гледам"_cp))) return false;
    if (k == 4 && lem_is("гледам"_cp)) return false;
    // These two verbs are refused unless "се" stands next to them on either side. For k = 3 that
    // means distance 2, after the verb, or distance 4, before it.
    if ((lem_is("виждам"_cp) || lem_is("чувам"_cp)) && !v.iz2(k - 1, "се"_cp) &&
        !(reach(k + 1) && v.iz2(k + 1, "се"_cp)))
      return false;
    if (lem_is("съглеждам"_cp)) return false;
  } else if (v.iz2(k, "гледам|виждам|съглеждам|чувам"_cp) || v.iz2(k, "гледах|виждах|съглеждах|чувах"_cp)) {
    return false;
  }
  // Words strictly between the verb and W that open a new clause or question. The two-word
  // patterns start at distance 2 at the nearest, because from 1 their second word would fall on W.
  for (int j = 1; j < k; ++j) {
    if (v.in_table(j, ClauseTable::gl_fixed_quest) || v.iz2(j, "дано"_cp) ||
        (j >= 2 && v.iz2(j, "все едно"_cp)) || v.iz2(j, "че|но|а|та"_cp) ||
        v.iz2(j, "н|де|ла|дъ|дa|исе"_cp) || (j >= 2 && v.iz2(j, "надпис|надписа"_cp)))
      return false;
  }
  if (v.iz2(1, "си помисли той|тя"_cp) || v.iz2(1, kLabels)) return false;
  if (numeral_between(v, k) || personal_numeral_between(v, k)) return false;
  if (any_iz2(v, k, {"гой|гои|а|ла|вях|вяха|вяхме|вяхте|вя|вят"_cp, "ся|вий|напреде|сека|бае"_cp,
                     "ви|в'и|вие|ми|три"_cp}))
    return false;
  if (v.iz2(2, k == 8 ? "до|де|й|на|не ме|те|т'е|го|я|'я|ни|н'е|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си"_cp
                      : "до|де|й|и`|на|не ме|те|т'е|го|я|'я|ни|н'е|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си"_cp))
    return false;
  if (v.type(2, 480) && v.iz2(1, kCliticsN)) return false;
  if (any_iz2(v, k, {"значи|изглежда|мисля|смятам|предполагам|гледам|гледаме"_cp, "разбира|види се"_cp,
                     "виж|вижте"_cp, "стори XXX се"_cp, "иди|отиди|върви|седни|вземи"_cp,
                     "отива|помага|ходи"_cp, "трябва"_cp, "светува|речем"_cp}))
    return false;
  if (reach(k + 1)) {
    if (any_iz2(v, k + 1, {"не щеш ли"_cp, "нотр|нотър дам"_cp, kAskSay})) return false;
    if (k == 3 && v.iz2(k + 1, kWhereWant)) return false;
  }
  if (quote_or_underscore(v.w().sepm[0], true)) return false;
  // The bound on kWordsBefore keeps the index inside the separator array.
  for (int j = 1; j < k; ++j)
    if (j <= kWordsBefore && quote_or_underscore(v.w().sepm[size_t(j)], true)) return false;
  // Stops at k-2, so "ли" directly after the verb is allowed: for k = 4 distances 1 and 2 are
  // checked and 3 is not.
  for (int j = 1; j <= k - 2; ++j)
    if (v.is(j, "ли"_cp)) return false;
  // A capitalised verb gets this far only as the first word of the window, where the capital
  // proves nothing, so the table of names decides.
  if ((v.cyr_upper(k) || v.iz2(k, "пи чиен"_cp)) && v.in_table(k, ClauseTable::gl_fixed_verb_name))
    return false;
  return f2_final(v, k, true);
}

// The f2_far tests fitted to one word between verb and W. Conjunctions are looked for one word
// farther out, at distances 3 to 5, and more verbs are refused by pattern.
bool f2_two(const View& v) {
  const int b = v.before();
  auto reach = [&](int j) { return b >= j; };
  if (v.cyr_upper(2) && reach(3)) return false;
  for (int j : {4, 5})
    if (reach(j) && (v.iz2(j, "след|тъй|още като"_cp) || v.iz2(j, "преди|без да|д'а|д-да"_cp)))
      return false;
  for (int j : {3, 4, 5})
    if (reach(j) && v.iz2(j, kSubord)) return false;
  const std::string& lem = v.lem(2);
  auto lem_is = [&](std::string_view x) { return cp1251::icmp(lem, x) == 0; };
  if (lem_is("мога"_cp) || lem_is("гледам"_cp) || lem_is("съглеждам"_cp)) return false;
  if ((lem_is("виждам"_cp) || lem_is("чувам"_cp)) && !v.iz2(1, "се"_cp) &&
      !(reach(3) && v.iz2(3, "се"_cp)))
    return false;
  if (v.iz2(2, "няма|нямаше|нямало|трябва|трябваше|трябвало се"_cp) ||
      v.in_table(1, ClauseTable::gl_fixed_quest) || v.iz2(1, "че|но|а|та"_cp) ||
      v.iz2(1, "н|де|ла|дъ|дa|исе"_cp) || v.iz2(1, kLabels) || v.iz2(1, "си помисли той|тя"_cp))
    return false;
  if (numeral_between(v, 2) || personal_numeral_between(v, 2)) return false;
  if (any_iz2(v, 2,
              {"гой|гои|а|щя|ла|вях|вяха|вяхме|вяхте|вя|вят"_cp, "ся|вий|напреде|сека|бае"_cp,
               "ви|в'и|вие|ми|три"_cp, "значи|изглежда|мисля|смятам|предполагам|гледам|гледаме"_cp,
               "разбира|види се"_cp, "виж|вижте"_cp, "иди|отиди|върви|седни|вземи"_cp,
               "отива|помага|ходи"_cp, "трябва"_cp, "светува|речем"_cp, "мислиш|смяташ"_cp,
               "повдигна глава"_cp,
               "опитваше|обича|намръщи|задоволяваше|предавам|обърна|постара се"_cp, "успя ме"_cp,
               "продължи я"_cp, "няма нужда"_cp, "включи осветлението"_cp}))
    return false;
  if (reach(3) && any_iz2(v, 3, {"не щеш ли"_cp, "нотр|нотър дам"_cp, kAskSay, kWhereWant,
                                 "се налагаше я"_cp}))
    return false;
  if (quote_or_underscore(v.w().sepm[0], true) || quote_or_underscore(v.w().sepm[1], true)) return false;
  // Here "ли" between the verb and W refuses only together with "да" three or four words back. No
  // reach test is needed, as a missing token never matches.
  if (v.is(1, "ли"_cp) && (v.iz2(3, "да|д'а"_cp) || v.iz2(4, "да|д'а"_cp))) return false;
  if ((v.cyr_upper(2) || v.iz2(2, "пи чиен"_cp)) && v.in_table(2, ClauseTable::gl_fixed_verb_name))
    return false;
  return f2_final(v, 2, false);
}

// With nothing between verb and W, the tests for intervening words and f2_final drop out. An
// underscore in the separator does not break the link here, unlike at the longer distances.
bool f2_one(const View& v) {
  if (v.cyr_upper(1) && v.before() >= 2) return false;
  if (cp1251::icmp(v.lem(1), "мога"_cp) == 0) return false;
  if (any_iz2(v, 1, {"гой|гои|щя|ла|вях|вяха|вяхме|вяхте|вя|вят"_cp, "ся|вий|напреде|сека|бае"_cp,
                     "ви|в'и|вие|ми|три"_cp, "значи|изглежда|мисля|смятам|предполагам"_cp, "кажа"_cp,
                     "сякаш"_cp, "иди|отиди|върви|седни|вземи"_cp, "отива|помага|ходи"_cp, "трябва"_cp}))
    return false;
  if (quote_or_underscore(v.w().sepm[0], false)) return false;
  if (v.cyr_upper(1) && v.in_table(1, ClauseTable::gl_fixed_verb_name)) return false;
  if (v.before() >= 2 &&
      any_iz2(v, 2, {"ме|т'е|го|я|'я|ги"_cp, "нотр|нотър дам"_cp, kAskSay, kWhereWant}))
    return false;
  return true;
}

// ------------------------------------------------------------ F3

bool aux(const View& v, int j) { return v.type(j, 250) || v.type(j, 251); }

// Not interchangeable with kCl2: this list has "ли" and "н'и", the other "в'и" and "н'е".
constexpr std::string_view kCl1 = "ме|те|т'е|го|я|'я|ни|н'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си|ли"_cp;
constexpr std::string_view kCl2 = "ме|те|т'е|го|я|'я|ни|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|н'е|се|си"_cp;

// An exact comparison, so only the capitalised forms count and "бил" does not.
bool bil(const View& v, int j) {
  const std::string x = v.word(j);
  return x == "Бил"_cp || x == "Били"_cp;
}

// Refuses the verb when a nearer auxiliary may claim W. This matters only if W can be a participle
// or if "си", "Бил" or "Били" is among the last three words up to the verb; otherwise the answer
// is true. With a participle W and k = 5, an auxiliary at distance 1, 2 or 3 refuses; without a
// participle, one at 2 or 3 needs a clitic right after it.
bool f3(const View& v, int k, bool participle) {
  const int upto = k >= 3 ? 3 : k;
  bool si_or_bil = false;
  for (int j = 1; j <= upto; ++j) si_or_bil = si_or_bil || v.is(j, "си"_cp) || bil(v, j);
  if (k == 1) return (!participle && !si_or_bil) || !aux(v, 1);
  if (!participle && !si_or_bil) return true;
  if (k >= 3 && aux(v, 1)) return false;
  if (aux(v, 2) && (v.iz2(1, kCl1) || participle)) return false;
  if (k >= 3 && aux(v, 3) && (v.iz2(2, kCl1) || participle)) return false;
  return true;
}

// ------------------------------------------------------------ participles

bool aux_before(const View& v, int j, bool se_always) {
  // Besides auxiliaries, "той" and "тя" support a participle. "се" does so too, but unless
  // se_always is set not when the word before it passes TypeVerb20_55, since it may then belong to
  // that verb.
  const int b = v.before();
  if (aux(v, j) || v.iz2(j, "той|тя"_cp)) return true;
  if (v.iz2(j, "се"_cp)) {
    if (se_always) return true;
    const std::string next = v.word(j + 1);
    return !(b >= j + 1 && TypeVerb20_55(next.c_str()));
  }
  return false;
}

}  // namespace

// Without a list entry or a word before W, chosen stays as the caller left it.
void governed_by_verb(ClauseWindow& w) {
  const View v(w);
  const char* entry = clause_list_value(kForbidden, w.W);
  if (!entry || w.before < 1) return;
  const std::string value = entry;
  const bool acc = accepted(v);
  const bool participle = TypeVerb_PRICH(w.W.c_str()) != 0;

  bool p[kMaxDistance + 1] = {};
  for (int k = 1; k <= kMaxDistance && k <= w.before; ++k) {
    const std::string& bare = w.barem[size_t(k)];
    // The listed forms are let in beside the words that can only be verbs. A verb is skipped when
    // the word before it is in the k192Verb row.
    const bool f1 = (IsTypeVerbOnly(bare.c_str()) ||
                     v.iz2(k, "няма|пробуди|проб`уди|пробуд`и|направи|напр`ави|направ`и|направите|напр`авите"_cp)) &&
                    !(w.before >= k + 1 && in_list_row(k192Verb, v.word(k + 1)));
    if (!f1) continue;
    const bool f2 = k == 1 ? f2_one(v) : k == 2 ? f2_two(v) : f2_far(v, k);
    // A verb that fails here does not end the search; the next word farther back is tried.
    if (!f2 || !f3(v, k, participle)) continue;
    const bool f4 = TypeVerb_NO_PRICH(bare.c_str()) || v.iz2(k, "имали"_cp);
    if (f4) {
      w.chosen = value;
      const ContextListHooks& h = clause_context_hooks();
      std::string cv;
      // Asks the exception list about W with two words on each side. The hook may be unset, and an
      // empty value changes nothing.
      if (h.concat_no &&
          h.concat_no(w.before, w.after, w.barem[2].c_str(), w.barem[1].c_str(), w.W.c_str(),
                      w.barep[1].c_str(), w.barep[2].c_str(), cv) &&
          !cv.empty()) {
        const bool marked = cv[0] == '#' || cv[0] == '@';
        std::string_view vv = cv;
        bool exists = true;
        if (marked) {
          vv.remove_prefix(1);
          exists = !vv.empty() && vv[0] != '#' && vv[0] != '@';
        }
        // Only an unmarked exception value that differs from the entry withdraws the choice; one
        // that starts with # or @ leaves it standing.
        if (exists && cp1251::icmp(vv, value) != 0 && !marked) w.chosen.clear();
      }
      // Clears chosen rather than leaving it, so an earlier value does not survive when W was
      // refused.
      if (!acc) w.chosen.clear();
      break;
    }
    p[k] = true;
  }
  if (!acc) return;
  // Runs after the break too, so a participle nearer than the deciding verb can still set chosen.
  // For a participle at distance 2 the support must stand at 3, or at 4 with a clitic at 3.
  for (int k = 1; k <= kMaxDistance; ++k) {
    if (!p[k] || w.before < k + 1) continue;
    const bool direct = aux_before(v, k + 1, k == 3);
    const bool one_clitic = w.before >= k + 2 && v.iz2(k + 1, kCl2) && aux_before(v, k + 2, false);
    if (direct || one_clitic) w.chosen = value;
  }
}

}  // namespace wb
