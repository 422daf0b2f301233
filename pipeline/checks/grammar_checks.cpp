// Grammar checks of the punctuation block: an imperative where the words
// around it rule one out, and a word repeated around one other word
// (X Y X), a faulty expression or a missing comma.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_verb.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/lexical_checks.h"
#include "text/cp1251.h"

namespace wb {

// The simple number words, "нула" to "деветнайсет".
const std::string_view gl_fx_num_simple[20] = {
    "нула"_cp,       "едно"_cp,         "две"_cp,         "три"_cp,         "четири"_cp,
    "пет"_cp,        "шест"_cp,         "седем"_cp,       "осем"_cp,        "девет"_cp,
    "десет"_cp,      "единайсет"_cp,    "дванайсет"_cp,   "тринайсет"_cp,   "четиринайсет"_cp,
    "петнайсет"_cp,  "шестнайсет"_cp,   "седемнайсет"_cp, "осемнайсет"_cp,  "деветнайсет"_cp,
};

}  // namespace wb

namespace wb::lexical {

using namespace punct;

// ------------------------------------------------------------ data

// (X, Y) pairs of fixed expressions.
struct WordPairRule {
  // x is the repeated outer word and y the one between it, so {"те", "са"} exempts "те са те" but
  // not "са те са".
  std::string_view x, y;
};
const WordPairRule kXyxExpressions[] = {
    {"рано"_cp, "пиле"_cp},       {"било"_cp, "каквото"_cp},  {"кой"_cp, "знае"_cp},
    {"ду"_cp, "ю"_cp},            {"струва"_cp, "колкото"_cp}, {"всеки"_cp, "познава"_cp},
    {"всеки"_cp, "познаваше"_cp}, {"те"_cp, "са"_cp},          {"те"_cp, "ще"_cp},
    {"те"_cp, "не"_cp},           {"те"_cp, "много"_cp},
};

// Words before "е да е" that make it a fixed expression.
const std::string_view kBeforeEDaE[] = {
    "възможно"_cp, "невъзможно"_cp,   "невероятно"_cp, "вероятно"_cp,     "по-вероятно"_cp,
    "по-вероятното"_cp, "най-вероятно"_cp, "най-вероятното"_cp, "достатъчно"_cp, "свикнал"_cp,
    "свикнала"_cp, "можело"_cp,       "изключено"_cp,  "по-добре"_cp,     "най-добре"_cp,
};

const std::string_view kQuestionWords =
    "кой|коя|кое|какъв|каква|какво|к’ва|к’во|к'ва|к'во|как|кога|откога|закога|колко|кому|къде|накъде|"
    "откъде|закъде|дали|чия|чие|чий|защо|що"_cp;

const std::string_view kRelativeWhat[] = {"каквото"_cp, "каквато"_cp, "каквито"_cp, "какъвто"_cp};
const std::string_view kLetterNames[] = {"ейч"_cp, "ай"_cp};
// These go through exactly_one_of, with their case, because "си", "би" and "ем" in small letters
// are ordinary words. The two names above are compared in any case by one_of.
const std::string_view kLetterNamesExact[] = {"Ей"_cp, "ЕЙ"_cp, "Ем"_cp, "ЕМ"_cp, "Би"_cp, "БИ"_cp, "Си"_cp, "СИ"_cp};
const std::string_view kXNever[] = {"да"_cp, "си"_cp, "се"_cp, "й"_cp};
const std::string_view kXBeforeNe[] = {
    "щеш"_cp, "щем"_cp, "ще"_cp,  "щат"_cp, "щете"_cp, "ща"_cp,   "ти"_cp,    "му"_cp,     "им"_cp,
    "ми"_cp,  "ви"_cp,  "ни"_cp,  "срам"_cp, "мина"_cp, "мине"_cp, "минат"_cp, "минали"_cp, "минала"_cp,
};
const std::string_view kShortPronouns[] = {"ви"_cp, "му"_cp, "ми"_cp, "ти"_cp, "им"_cp, "ни"_cp};
const std::string_view kAfterNeFixed[] = {"само"_cp, "просто"_cp, "че"_cp};

namespace {

constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");

// Makes an owned, null-terminated copy, which the type queries need because they take a C string
// and a view need not end in a null.
std::string s(std::string_view v) { return std::string(v); }

// The words around a finding as they stand in the text: L2 L1 K.
std::string fault_text(const PunctuationPass& p, long k) {
  // separator(k) stands before word k, so the three words come out with the spacing and
  // punctuation they have in the text.
  return s(p.word(k - 2)) + s(p.separator(k - 1)) + s(p.word(k - 1)) + s(p.separator(k)) + s(p.word(k));
}

constexpr std::string_view kNoSuggestions = " -> no suggestions";

}  // namespace

namespace {

// Whether X Y X at token i (the second X) is a finding.
bool xyx(const PunctuationPass& p, long i, int conjunction, int preposition) {
  // The window is w4 w3 x1 y x n, with x at token i. For i = 2, w3 and w4 have the indexes -1 and
  // -2, so these reads rely on word() answering for indexes outside the table.
  const std::string_view x = p.word(i), y = p.word(i - 1), x1 = p.word(i - 2);
  const std::string_view w3 = p.word(i - 3), w4 = p.word(i - 4), n = p.word(i + 1);
  // A comma or any other mark on either side of Y ends the test, since then no comma is missing
  // there.
  if (!blank_only(p.separator(i)) || !blank_only(p.separator(i - 1))) return false;
  // The empty words must go first because the next test reads x[0] and y[0]. The last condition
  // leaves out a word written three times in a row, which is not X Y X.
  if (x.empty() || y.empty() || !same_word(x, x1) || same_word(x, y)) return false;
  if (ascii_latin.has(x[0]) && ascii_latin.has(y[0])) return false;
  const std::string xs = s(x), ys = s(y);
  // One known word of the two is enough to go on. Two unknown words are more likely foreign text
  // or names.
  if (!punct::find_b(kBulgarian, xs) && !punct::find_b(kBulgarian, ys)) return false;
  if (one_of(x, gl_fx_num_simple) && one_of(y, gl_fx_num_simple)) return false;
  // Pairs joined by a conjunction or preposition are normal repetition, as in "ръка за ръка", so
  // either word having such a type is enough to pass over the finding.
  for (int type : {conjunction, preposition})
    if (type > 0 && (TypeHas(xs.c_str(), type) || TypeHas(ys.c_str(), type))) return false;
  // Covers "от време на време": x is "време", y is "на" and w3 is "от".
  if ((same_word(y, "на"_cp) || same_word(y, "в"_cp) || same_word(y, "до"_cp)) && same_word(w3, "от"_cp))
    return false;
  for (const WordPairRule& r : kXyxExpressions)
    if (same_word(x, r.x) && same_word(y, r.y)) return false;
  // In "може би той би" the first "би" belongs to "може би", so the second one is no repetition.
  if (same_word(x, "би"_cp) && same_word(w3, "може"_cp)) return false;
  if (same_word(x, "е"_cp) && same_word(y, "да"_cp)) {
    // For "възможно е да е" the listed word is w3. With "ли" in between, as in "възможно ли е да
    // е", it moves one token back to w4, which the next test reads.
    if (one_of(w3, kBeforeEDaE)) return false;
    if (same_word(w3, "ли"_cp) && one_of(w4, kBeforeEDaE)) return false;
  }
  if (same_word(x, "е"_cp) && same_word(w3, "въпросът"_cp) && iz2(&p.token(i - 1), s(kQuestionWords).c_str()))
    return false;
  if (same_word(x, "не"_cp) && same_word(n, "само"_cp)) return false;
  if (same_word(y, "енд"_cp)) return false;
  // Lets through a verb repeated around a relative word, such as "прави каквото прави".
  if (one_of(y, kRelativeWhat) && TypeVerb_0_37(xs.c_str())) return false;
  for (std::string_view v : {x, y})
    if (one_of(v, kLetterNames) || exactly_one_of(v, kLetterNamesExact) || v == "\x7F") return false;
  if (one_of(x, kXNever)) return false;
  if (same_word(y, "по"_cp) || same_word(y, "ли"_cp)) return false;
  // Here the outer word is repeated around a negation, as in "ще не ще".
  if (same_word(y, "не"_cp) && one_of(x, kXBeforeNe)) return false;
  if (one_of(x, kShortPronouns)) return false;
  if (same_word(x, "не"_cp) && one_of(y, kAfterNeFixed)) return false;
  return true;
}

}  // namespace

void repeated_around_word(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"потенциално грешен израз (X Y X) или липсваща запетая");
  constexpr int conjunction = 481, preposition = 484;  // type ids
  // i is the second X, so the scan needs two tokens before it. Each token is judged alone, and "A
  // B A B" can therefore give two lines, one for A B A and one for B A B.
  for (long i = p.from(2); i < p.to(); ++i)
    if (xyx(p, i, conjunction, preposition)) section.line(fault_text(p, i), kNoSuggestions);
}

}  // namespace wb::lexical

namespace wb {

using namespace punct;
using namespace lexical;

void PUNC_wrong_imperative(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"потенциално грешна заповедна форма");
  // The keys are views of the words in the pass, not copies, so the token text must stay unchanged
  // while the loop runs. Spellings that differ in case are separate keys.
  std::unordered_map<std::string_view, bool> imperative;  // each distinct word asked once
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    // The empty test has to come before w[0] is read. A capital at the start excludes the word
    // altogether, even at the beginning of a sentence.
    if (w.empty() || ascii_cyrillic_upper.has(w[0]) || same_word(w, "вий"_cp)) continue;
    // The words that rule an imperative out stand in its paragraph.
    if (!blank_only(p.separator(i)) || line_break(p.separator(i - 1))) continue;
    // try_emplace stores false only for a word not met before. A word already in the map keeps its
    // earlier answer, and the type query below is skipped.
    auto [known, fresh] = imperative.try_emplace(w, false);
    if (fresh) known->second = TypeVerbImperativeOnly(s(w).c_str()) != 0;
    if (!known->second) continue;
    // This answer depends on the neighbouring words, so it is asked for each occurrence and is
    // never kept in the map.
    if (!forbidden_imperative(&p.token(i))) continue;
    section.line(fault_text(p, i), kNoSuggestions);
  }
}

}  // namespace wb
