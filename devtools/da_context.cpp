/*
 * Decides from the one to four words before a token whether a да or ще standing there settles its
 * stress. after_da does the work: join_depth finds how many words back can be reached over blank
 * separators, deciding_row matches the table of particle phrases against that stretch, and
 * word_tests then judges the word itself. A row and a word test must both agree, otherwise the
 * result is 0. stress_verb_after_phrase takes its own path, with context patterns and a list of
 * verb forms.
 */
#include "devtools/da_context.h"

#include <initializer_list>
#include <string_view>

#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_core.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace {

constexpr int kAutoDa = list_tables::b_list_row("b_str_auto_da");
constexpr int kVerbUnique = list_tables::b_list_row("b_str_verb_unique");
constexpr int kAdverbType = 480;

bool in_main(const TextToken* t) { return sen_floorR != nullptr && t > sen_floorR && t < sen_ndR; }

bool blank(const TextToken& t) { return white_only_plus(t.separator) != 0; }

bool is(const char* word, std::string_view w) { return word != nullptr && cp1251::icmp(word, w.data()) == 0; }

bool one_of(const char* word, std::initializer_list<std::string_view> words) {
  return word != nullptr && cp1251::one_of(word, words);
}

// Only data() is passed on, so a pattern has to be a null-terminated literal; a default
// string_view would hand over a null pointer.
bool m3(const TextToken* t, std::string_view pattern) { return iz3(t, pattern.data()) != 0; }
bool m2(const TextToken* t, std::string_view pattern) { return iz2(t, pattern.data()) != 0; }

// Words joined to the token by blank separators, at most `most`; level k
// needs k tokens before it (level 2 of the phrase test needs three).
int join_depth(const TextToken* t, int most, int index_for_two) {
  const long index = t - sen_floorR;
  int d = 0;
  for (int k = 1; k <= most; ++k) {
    const long need = k == 2 ? index_for_two : k;
    // The separator tested belongs to the later word of each pair: k = 1 reads the token's own, k
    // = 2 that of the word before it. The index test comes first so that the words counted stay
    // inside the table.
    if (index < need || !blank(t[1 - k])) break;
    d = k;
  }
  return d;
}

enum class Rule { none, r1, r2, r3 };

// In each row depth, start and position are the same number, the particle's distance back from the
// token; a new row has to keep them in step, since the pattern is read from t - start and position
// is what callers get.
struct Row {
  int depth;  // join depth at least, and the start token's distance back
  int start;
  Rule rule;
  std::string_view pattern;
  std::string_view alternative;  // tried when the pattern fails ("" none)
  int position;
};

const Row kRows[] = {
    {1, 1, Rule::r1, "да|д'а|д-да|ще|щ'е"_cp, std::string_view{}, 1},
    {2, 2, Rule::r2, "да|д'а|д-да ме|те|т'е|го|я|'я|ни|н'и|ви|в'и|ги|ми|ти|т'и|му|й|и`|им"_cp,
     "да|д'а|д-да не|н'е|се|си|ше"_cp, 2},
    {2, 2, Rule::none, "ще|щ'е ме|те|т'е|го|я|'я|ни|н'и|ви|в'и|ги|ми|ти|т'и|му|й|и`|им|се|си|ше"_cp, std::string_view{}, 2},
    {3, 3, Rule::r3,
     "да|д'а|д-да не|н'е ме|м`е|те|т`е|го|я|`я|ни|н`и|ви|в`и|ги|ми|м`и|ти|т`и|му|й|и`|им|се|си|ше"_cp, std::string_view{}, 3},
    {3, 3, Rule::r3, "да|д'а|д-да ни|н'и|ви|в'и|ми|ти|т'и|му|й|и`|им се|си|ше|го|я|'я|ги"_cp, std::string_view{}, 3},
    {3, 3, Rule::none, "ще|щ'е ни|н'и|ви|в'и|ми|ти|т'и|му|й|и`|им се|си|ше|го|я|'я|ги"_cp, std::string_view{}, 3},
    {4, 4, Rule::r2, "да|д'а|д-да не|н'е ни|н`и|ви|в`и|ми|м`и|ти|т`и|му|й|и`|им се|си|ше|го|я|'я|ги"_cp, std::string_view{}, 4},
    {3, 3, Rule::r3, "да|д'а|д-да си се|си|ше|ме|те|т'е|го|я|'я|ви|в'и|ги"_cp, std::string_view{}, 3},
    {3, 3, Rule::none, "ще|щ'е си се|си|ше|ме|те|т'е|го|я|'я|ви|в'и|ги"_cp, std::string_view{}, 3},
    {4, 4, Rule::r3, "да|д'а|д-да не|н'е си се|си|ше|ме|м`е|те|т`е|го|я|`я|ви|в`и|ги"_cp, std::string_view{}, 4},
};

// Tells whether макар before the particle cancels the row. r1 looks only at the word right before
// да, and its pattern does not name ще, so "макар ще" still counts. r2 and r3 also look two words
// before the particle, unless за stands directly in front of it.
bool excluded(const TextToken* t, const Row& row) {
  const TextToken* s = t - row.start;
  switch (row.rule) {
    case Rule::none:
      return false;
    case Rule::r1:
      return m2(t - 2, "макар да|д'а|д-да"_cp);
    case Rule::r2:
    case Rule::r3: {
      const bool not_za = !m2(s - 1, "за"_cp);
      if (m3(s - 1, "макар"_cp) || (m3(s - 2, "макар XXX"_cp) && not_za)) return true;
      // r3 alone reaches a third word back, and gives up when another да stands two words before
      // the particle, because макар then belongs to that one.
      return row.rule == Rule::r3 && m3(s - 3, "макар XXX XXX"_cp) && !m2(s - 2, "да|д'а|д-да"_cp) && not_za;
    }
  }
  return false;
}

// The position of the first row that decides, or 0.
int deciding_row(const TextToken* t, bool makar_rules) {
  const int depth = join_depth(t, 4, 2);
  for (const Row& row : kRows) {
    if (depth < row.depth) continue;
    const TextToken* s = t - row.start;
    // The empty() test has to come before the second m3, because an absent alternative has a null
    // data().
    if (!m3(s, row.pattern) && (row.alternative.empty() || !m3(s, row.alternative))) continue;
    // An excluded row does not end the search; later rows may still decide.
    if (makar_rules && excluded(t, row)) continue;
    return row.position;
  }
  return 0;
}

// The word tests once a row has decided: `hit` on a stress the context
// settles, 0 otherwise.
int word_tests(const TextToken* t, int hit, bool strict) {
  const char* w = t->word;
  // The order counts from here on: this word is accepted before the rejections, and the rejections
  // come before the lists that could accept the same word.
  if (is(w, "било"_cp)) return hit;
  if (is(w, "тая"_cp) && m3(t - 2, "не|н'е|ако ще|щ'е"_cp)) return 0;
  if (is(w, "пречеше"_cp) || (strict && is(w, "разтуптя"_cp))) return 0;
  if (m2(t - 1, "се видя"_cp)) return 0;
  if (one_of(w, {"боя"_cp, "застоя"_cp, "престоя"_cp, "спомена"_cp, "докова"_cp, "окова"_cp, "залежа"_cp,
                 "зарева"_cp, "зова"_cp, "накова"_cp, "опра"_cp, "обкова"_cp, "подкова"_cp, "помена"_cp,
                 "призова"_cp, "основа"_cp, "рева"_cp, "пера"_cp}))
    return hit;
  // The exceptions only skip this test. Such a word can still be accepted by the b_str_auto_da
  // lookup below.
  if (is_stress_reduction_ONLY(w) && !is(w, "прозвуча"_cp) && !(strict && is(w, "пролича"_cp)) &&
      !(is(t[-1].word, "си"_cp) && is(w, "прокълнат"_cp)))
    return hit;
  if (find_in_b(kAutoDa, w) != nullptr || one_of(w, {"уплете"_cp, "изеде"_cp, "преподнесе"_cp})) return hit;
  return 0;
}

// The one flag switches on both the макар rules and the stricter word tests. For a word that
// passes after "да не го", the row at distance 3 decides: with checks the result is 1, without
// them 3.
int after_da(const TextToken* t, bool checks) {
  if (!in_main(t) || t->word == nullptr) return 0;
  if (join_depth(t, 4, 2) == 0 || is(t->word, "е"_cp)) return 0;
  const int position = deciding_row(t, checks);
  if (position == 0) return 0;
  return word_tests(t, checks ? 1 : position, checks);
}

}  // namespace

int stress_after_da(const TextToken* token) { return after_da(token, true); }

int stress_after_da_NO_CHECK(const TextToken* token) { return after_da(token, false); }

int stress_verb_after_phrase(const TextToken* t) {
  if (!in_main(t) || t->word == nullptr) return 0;
  // Any one of four contexts is enough. The adverb branch asks join_depth for index 3, so the
  // token needs at least three tokens before it, and both words back must be joined by blanks.
  const bool context =
      m3(t - 2,
         "и|че|а|ала|ама|но|понеже|защо|защото|щото|па|та|тоест|т.е.|сиреч|доколкото|колкото|колко|не|н'е|кога|"
         "когато|кого|когото|как|както|като|кой|който|коя|която|което|които|къде|откъде|откъдето|закъде|"
         "закъдето|докъдето|додето|дордето|където|накъде|накъдето|отдето|даже|дори "
         "ме|т'е|го|я|'я|н'и|ви|в'и|ги|ми|т'и|му|й|и`|им|се"_cp) ||
      m3(t - 2, "аз|т`и|той|тя|то|ние|т`е ме|т'е|го|я|'я|н'и|ви|в'и|ги|ми|т'и|му|й|и`|им|се"_cp) ||
      m3(t - 2, "насмалко не"_cp) ||
      (join_depth(t, 2, 3) == 2 && TypeHas(t[-2].word, kAdverbType) && !is(t[-2].word, "подире"_cp) &&
       m3(t - 1, "ме|т'е|го|я|'я|ни|н'и|ви|в'и|ги|ми|т'и|му|й|и`|им|се"_cp));
  return context && find_in_b(kVerbUnique, t->word) != nullptr ? 1 : 0;
}

}  // namespace wb
