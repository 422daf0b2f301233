// Whether something before a harvested target settles its stress: a
// preposition-like word with a forbidden verb reading, да or ще, or the
// nearest verb candidate up to eight words back.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "devtools/context_harvester_internal.h"
#include "devtools/da_context.h"
#include "devtools/verb_forbidden.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/text_utils.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "stress/clause_word_tables.h"
#include "text/cp1251.h"

namespace wb::harvest {

namespace {

constexpr int k192Verbs = list_tables::b_list_row("b_bulgarian_192_verb");
constexpr int kForbiddenVerbs = list_tables::b_list_row("b_str_verb_forbidden");
constexpr int kSam = 250, kBada = 251, kAdverb = 480, kPreposition = 484;

using Patterns = std::initializer_list<std::string_view>;

bool is(const char* w, std::string_view x) { return w != nullptr && cp1251::icmp(w, std::string(x).c_str()) == 0; }
bool m1(const TextToken* t, std::string_view p) { return iz1(t, std::string(p).c_str()) != 0; }
bool m2(const TextToken* t, std::string_view p) { return iz2(t, std::string(p).c_str()) != 0; }
bool m3(const TextToken* t, std::string_view p) { return iz3(t, std::string(p).c_str()) != 0; }
// True at the first pattern that matches, so the order within a list affects only the work done,
// not the answer.
bool any2(const TextToken* t, Patterns ps) {
  for (std::string_view p : ps)
    if (m2(t, p)) return true;
  return false;
}

bool capitalised(const char* w) { return w != nullptr && ascii_cyrillic_upper.has(w[0]); }
bool quote(char ch) { return ascii_left_quote.has(ch) || ascii_right_quote.has(ch); }

// The lemma of a word's first analysis.
std::string lemma_of(const char* w) {
  // The buffer starts as an empty string, so a null word gives an empty lemma, which matches none
  // of the lemmas compared below.
  char out[128] = "";
  if (w != nullptr) GetBgLemma(w, -1, out);
  return out;
}

// There is no range check here. Callers must know that left_join reaches k, since tk may lie
// before the table.
const char* word_at(const HarvestContext& c, int k) { return c.t(k)->word; }
// The plain word of tk: without grave accents for k <= 4.
const char* plain_at(const HarvestContext& c, int k) {
  // prev_plain has room for indexes up to 4 only. From k = 5 on the token's own word is used, and
  // it may still carry accent marks.
  return k <= 4 ? c.prev_plain[k].c_str() : word_at(c, k);
}
bool aux(const char* w) { return w != nullptr && (TypeHas(w, kSam) || TypeHas(w, kBada)); }

// Words accepted as verb candidates even when IsTypeVerbOnly refuses them. The spellings with an
// accent mark are listed one by one because the match is made on the token.
constexpr std::string_view kVerbWords =
    "няма|пробуди|проб`уди|пробуд`и|направи|напр`ави|направ`и|направите|напр`авите"_cp;
constexpr std::string_view kClitics = "ме|те|т'е|го|я|'я|ни|н'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си|ли"_cp;
constexpr std::string_view kSubordinators =
    "ако|когато|щом|докато|доколкото|колкото|който|която|което|които|понеже|както|като|откакто|дето|какво"_cp;
constexpr std::string_view kQuestionSay =
    "къде|как|кога|какво|що|защо|колко|откъде|откога|докъде|докога|закъде|закога|доколко казваш|смяташ"_cp;
constexpr std::string_view kWhateverWant = "където|каквото|както|квото щеш|искаш"_cp;

bool target_open(const HarvestContext& c) {
  const char* w = c.target_word.c_str();
  // The target must start with a lower-case letter or be written wholly in capitals. "брани" and
  // "БРАНИ" get past this line, "Брани" does not.
  if (!(ascii_lower.has(w[0]) || is_all_upper(w))) return false;
  const TextToken* tg = c.target;
  const TextToken* t1 = c.t(1);
  const TextToken* t2 = c.t(2);
  // Patterns that start at the target itself, some taking in the words after it. A match closes
  // the target, so participle_tags adds nothing, whatever verb stands before.
  if (any2(tg, {"брани"_cp, "усети|имам|улови|чуваш|казах|казаха|отврати|говори|шумоли|подлуди|възхити"_cp,
                "показа|отстъпи"_cp, "поясни"_cp, "щат не|н'е щат"_cp, "огледа|появи|отказа|бие се"_cp, "води до"_cp,
                "притвори очи"_cp, "наклони глава"_cp, "причини болка|голямо"_cp, "пристъпи към"_cp,
                "почина от охтика"_cp, "помисли|отговори|обяви той|тя"_cp, "огледа внимателно"_cp,
                "опъна докрай|нервите"_cp, "изгори роклята"_cp, "изгори ми душичката"_cp, "изгори ги в камината"_cp,
                "изгори с тора"_cp, "води номадско|номадски"_cp, "смени насоката|посоката"_cp,
                "катери по стълбове"_cp}))
    return false;
  if (m1(c.u(1), "ли"_cp)) return false;
  if (any2(t1, {"не|н'е върви"_cp, "бавно пристъпи"_cp, "го|я|'я покруси"_cp, "последно|моето прости"_cp}))
    return false;
  // These patterns start at t2, so they are tried only when the join reaches two words back. The
  // patterns on t1 need no such test, as the caller has made sure that left_join is not 0.
  if (c.left_join >= 2 &&
      any2(t2, {"щат не|н'е щат"_cp, "глава й|и` отговори"_cp, "нещо|опашката я|'я удари"_cp, "заспи си представи"_cp}))
    return false;
  if (c.left_join >= 2 && (m3(t2, "побърза се"_cp) || m3(t2, "едва не"_cp))) return false;
  // Reflexive pairs: се right before the target together with one particular target word.
  if (any2(t1, {"се появи"_cp, "се провали"_cp, "се огледа"_cp, "се поклони"_cp, "се отказа"_cp, "се замисли"_cp,
                "се говори"_cp, "се наклони"_cp, "се бие"_cp, "се устреми"_cp, "се породи"_cp, "се замени"_cp,
                "се приема"_cp, "се измени"_cp, "се шири"_cp, "се отбива"_cp, "се разреди"_cp, "се хвали"_cp,
                "се кълна"_cp, "се прицели"_cp, "се сгоди"_cp, "се отплати"_cp, "се наниза"_cp, "се призове"_cp,
                "се потопи"_cp, "се подкрепите"_cp, "се добива"_cp}))
    return false;
  if (any2(t1, {"ме|те|т'е|т`е|го|я|'я|`я|ви|ги карат"_cp, "му|й|и` причини|изби"_cp,
                "се|ме|го|я|'я|ни|н'и|ви|ги принуди"_cp, "й|и`|го|я|'я|ги огледа"_cp, "й|и`|го|я|'я|ги потопи"_cp,
                "ти|т'и|й|и` изневери"_cp, "й|и` заговори"_cp, "й|и` опъна"_cp, "й|и` изгледа"_cp, "й|и` изгори"_cp,
                "й|и` нагласи"_cp, "й|и` наклони"_cp, "й|и` пристъпи"_cp, "й|и` опита"_cp, "ме|я|'я|го застави"_cp,
                "ме|те|т'е|го|я|'я|ви прави"_cp}))
    return false;
  // A word that is only a noun, then an object clitic or се, then the target: the noun can be the
  // subject of the target, which is then taken as a verb in its own right.
  if (c.left_join >= 2 && IsOnlyAsciiType(c.prev_plain[2].c_str(), ascii_noun) &&
      m2(t1, "ме|те|т'е|т`е|го|я|'я|ги|се"_cp))
    return false;
  return true;
}

// No "си", "Бил" or "Били" among the words and no participle reading of
// the target.
bool auxiliary_free(const HarvestContext& c, int upto) {
  // A participle reading of the target ends this at once. In no_participle_conflict the
  // auxiliaries around such a target are therefore always examined.
  if (TypeVerb_PRICH(c.target_word.c_str())) return false;
  for (int k = 1; k <= upto; ++k) {
    const char* w = word_at(c, k);
    // си is compared without regard to case, but Бил and Били must match exactly, so a lower-case
    // "бил" does not end the test.
    if (is(w, "си"_cp) || (w != nullptr && (std::strcmp(w, "Бил"_cp.data()) == 0 || std::strcmp(w, "Били"_cp.data()) == 0)))
      return false;
  }
  return true;
}

bool no_participle_conflict(const HarvestContext& c, int k) {
  const bool prich = TypeVerb_PRICH(c.target_word.c_str()) != 0;
  // For the nearest word there is a conflict only when it is an auxiliary and auxiliary_free has
  // failed. Either finding alone still lets the candidate through.
  if (k == 1) return auxiliary_free(c, 1) || !aux(word_at(c, 1));
  if (k == 2) {
    if (auxiliary_free(c, 2)) return true;
    // An auxiliary at t2 conflicts when a clitic stands between it and the target, or when the
    // target itself can be a participle.
    return !(aux(word_at(c, 2)) && (m2(c.t(1), kClitics) || prich));
  }
  // From k = 3 on only the three nearest words are examined, so the answer is the same for k = 3
  // and k = 8. All three belong to the joined run, because the caller checks left_join against k
  // first.
  if (auxiliary_free(c, 3)) return true;
  if (aux(word_at(c, 1))) return false;
  if (aux(word_at(c, 2)) && (m2(c.t(1), kClitics) || prich)) return false;
  if (aux(word_at(c, 3)) && (m2(c.t(2), kClitics) || prich)) return false;
  return true;
}

bool clear_path_1(const HarvestContext& c) {
  const TextToken* t1 = c.t(1);
  // A capital on a word that has another joined before it is taken as a sign of a name. The first
  // word of the run is let through.
  if (c.left_join >= 2 && capitalised(word_at(c, 1))) return false;
  // prev_lemma is filled by preceding_verb_test before its loop and must be up to date here.
  if (is(c.prev_lemma.c_str(), "мога"_cp)) return false;
  if (any2(t1, {"гой|гои|щя|ла|вях|вяха|вяхме|вяхте|вя|вят"_cp, "ся|вий|напреде|сека|бае"_cp, "ви|в'и|вие|ми|три"_cp,
                "значи|изглежда|мисля|смятам|предполагам"_cp, "кажа"_cp, "сякаш"_cp,
                "иди|отиди|върви|седни|вземи"_cp, "отива|помага|ходи"_cp, "трябва"_cp}))
    return false;
  const std::string_view s = c.sep_target;
  // Only the first two bytes of the separator before the target are read. The size test covers
  // empty and one-byte separators.
  for (size_t i = 0; i < 2 && i < s.size(); ++i)
    if (quote(s[i])) return false;
  // With two or more joined words a capitalised t1 has already been refused above, so this line
  // decides only for a t1 that is alone in the run.
  if (capitalised(word_at(c, 1)) && in_clause_table(ClauseTable::gl_fixed_verb_name, word_at(c, 1))) return false;
  if (c.left_join >= 2 && any2(c.t(2), {"ме|т'е|го|я|'я|ги"_cp, "нотр|нотър дам"_cp, kQuestionSay, kWhateverWant}))
    return false;
  return true;
}

// Whether pred(j) holds for some j of [from, to].
template <typename Pred>
bool between_any(int from, int to, Pred pred) {
  // An empty range gives false. Callers rely on it: for k = 2 a search from 2 to k - 1 looks at
  // nothing.
  for (int j = from; j <= to; ++j)
    if (pred(j)) return true;
  return false;
}

// The blocking rules of distances 2 to 8, by the words they look at. Each
// is true when the path from the verb candidate k words back to the
// target is blocked.

// A name at the candidate, да right before the target, or a clause that
// starts just after the candidate (след, преди, без да; a subordinator).
bool blocked_at_clause_starts(const HarvestContext& c, int k) {
  const int lj = c.left_join;
  // Guards each look beyond the candidate, so that words cut off from the target, or lying before
  // the table, are not read.
  auto reaches = [&](int j) { return lj >= j; };
  if (lj > k && capitalised(word_at(c, k))) return true;
  if (k >= 3 && m2(c.t(2), "да|д'а|д-да"_cp)) return true;
  // Since t counts backwards, these are the words two and three places before the candidate. For k
  // = 2 they are t4 and t5.
  for (int j : {k + 2, k + 3})
    if (reaches(j) && (m2(c.t(j), "след|тъй|още като"_cp) || m2(c.t(j), "преди|без да|д'а|д-да"_cp))) return true;
  // Distance 2 looks one word further back for a subordinator: t3 to t5. Other distances take the
  // two words before the candidate, so k = 5 reads t6 and t7.
  if (k == 2) {
    for (int j : {3, 4, 5})
      if (reaches(j) && m2(c.t(j), kSubordinators)) return true;
  } else {
    for (int j : {k + 1, k + 2})
      if (reaches(j) && m2(c.t(j), kSubordinators)) return true;
  }
  return false;
}

// A verb of seeing or hearing (or мога near by) as the candidate, and
// няма or трябва right before the target.
bool blocked_by_perception_verbs(const HarvestContext& c, int k) {
  const int lj = c.left_join;
  if (k <= 4) {
    // The lemma is that of tk, stored by the loop in preceding_verb_test just before this call. It
    // is kept for distances 2 to 4 only, so farther candidates are compared with listed word forms
    // instead.
    const std::string& lemma = c.scratch_lemma;
    const bool see_hear = is(lemma.c_str(), "виждам"_cp) || is(lemma.c_str(), "чувам"_cp);
    // се on either side of the candidate lifts the block for виждам and чувам. The word at k - 1
    // is always within the run, while the one at k + 1 has to be checked against the join.
    const bool se_around = m2(c.t(k - 1), "се"_cp) || (lj > k && m2(c.t(k + 1), "се"_cp));
    if ((k <= 3 && is(lemma.c_str(), "мога"_cp)) || is(lemma.c_str(), "гледам"_cp) ||
        is(lemma.c_str(), "съглеждам"_cp) || (see_hear && !se_around))
      return true;
  } else if (m2(c.t(k), "гледам|виждам|съглеждам|чувам"_cp) || m2(c.t(k), "гледах|виждах|съглеждах|чувах"_cp)) {
    return true;
  }
  return k == 2 && m2(c.t(2), "няма|нямаше|нямало|трябва|трябваше|трябвало се"_cp);
}

// Words between the candidate and the target: a fixed question word, дано
// or все едно, a conjunction (че, но, а, та), a written label (надпис), a
// numeral before a counted form, a numeral before сина or типа.
bool blocked_between(const HarvestContext& c, int k) {
  // The range 1 to k - 1 holds the words strictly between the candidate and the target, so the
  // candidate itself is not tested.
  if (between_any(1, k - 1, [&](int j) { return in_clause_table(ClauseTable::gl_fixed_quest, word_at(c, j)); }))
    return true;
  if (k >= 3 && (between_any(1, k - 1, [&](int j) { return m2(c.t(j), "дано"_cp); }) ||
                 between_any(2, k - 1, [&](int j) { return m2(c.t(j), "все едно"_cp); })))
    return true;
  if (between_any(1, k - 1, [&](int j) {
        // The escape \x61 is the Latin letter a, so this form differs from да written wholly in
        // Cyrillic.
        return m2(c.t(j), "че|но|а|та"_cp) || m2(c.t(j), "н|де|ла|дъ|д\x61|исе"_cp);
      }))
    return true;
  if (m2(c.t(1), "си помисли той|тя"_cp) ||
      m2(c.t(1), "надпис|надписа|думата|надраскано|надрасканото|написано|написаното|речено"_cp))
    return true;
  if (k >= 3 && between_any(2, k - 1, [&](int j) { return m2(c.t(j), "надпис|надписа"_cp); })) return true;
  // The numerals matter only for a target in the table of counted forms. Any numeral between the
  // candidate and the target then blocks, as няколко and няколкото do.
  if (in_clause_table(ClauseTable::gl_fx_broini, c.target_word.c_str()) &&
      between_any(1, k - 1, [&](int j) {
        const char* w = word_at(c, j);
        return in_clause_table(ClauseTable::gl_fx_num00_chlen, w) || in_clause_table(ClauseTable::gl_fx_num1, w) ||
               m3(c.t(j), "няколко|няколкото"_cp);
      }))
    return true;
  return m2(c.target, "сина|типа"_cp) &&
         between_any(1, k - 1, [&](int j) { return in_clause_table(ClauseTable::gl_fx_num_sina, word_at(c, j)); });
}

// A candidate that is a word of speech rather than a verb of the clause
// (гой, значи, виж, трябва...), a clitic right before the target, an adverb
// after a clitic, a set phrase after the candidate or a fixed phrase right
// before the target.
bool blocked_by_set_words(const HarvestContext& c, int k) {
  const int lj = c.left_join;
  // Distance 2 has a list of its own: it includes щя, while the list for greater distances leaves
  // that out and adds the pattern with стори.
  if (k == 2) {
    if (any2(c.t(2), {"гой|гои|а|щя|ла|вях|вяха|вяхме|вяхте|вя|вят"_cp, "ся|вий|напреде|сека|бае"_cp,
                      "ви|в'и|вие|ми|три"_cp, "значи|изглежда|мисля|смятам|предполагам|гледам|гледаме"_cp,
                      "разбира|види се"_cp, "виж|вижте"_cp, "иди|отиди|върви|седни|вземи"_cp, "отива|помага|ходи"_cp,
                      "трябва"_cp, "светува|речем"_cp}))
      return true;
  } else if (any2(c.t(k), {"гой|гои|а|ла|вях|вяха|вяхме|вяхте|вя|вят"_cp, "ся|вий|напреде|сека|бае"_cp,
                           "ви|в'и|вие|ми|три"_cp, "значи|изглежда|мисля|смятам|предполагам|гледам|гледаме"_cp,
                           "разбира|види се"_cp, "виж|вижте"_cp, "стори XXX се"_cp, "иди|отиди|върви|седни|вземи"_cp,
                           "отива|помага|ходи"_cp, "трябва"_cp, "светува|речем"_cp})) {
    return true;
  }
  if (k >= 3 && k <= 7 &&
      m2(c.t(2), "до|де|й|и`|на|не ме|те|т'е|го|я|'я|ни|н'е|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си"_cp))
    return true;
  if (k == 8 && m2(c.t(2), "до|де|й|на|не ме|те|т'е|го|я|'я|ни|н'е|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си"_cp))
    return true;
  // An adverb at t2 with a clitic at t1. Both words lie between the candidate and the target, as k
  // is at least 3.
  if (k >= 3 && TypeHas(word_at(c, 2), kAdverb) &&
      m2(c.t(1), "ме|те|т'е|го|я|'я|ни|н'е|в'и|ви|ги|ми|ти|т'и|му|й|и`|им|се|си"_cp))
    return true;
  if (lj > k) {
    // The word called next is one place farther back, that is, just before the candidate in the
    // text. It is read only when the join reaches past the candidate.
    const TextToken* next = c.t(k + 1);
    if (m2(next, "не щеш ли"_cp) || m2(next, "нотр|нотър дам"_cp) || m2(next, kQuestionSay) ||
        (k <= 3 && m2(next, kWhateverWant)))
      return true;
  }
  return k == 2 && (any2(c.t(2), {"мислиш|смяташ"_cp, "повдигна глава"_cp,
                                  "опитваше|обича|намръщи|задоволяваше|предавам|обърна|постара се"_cp, "успя ме"_cp,
                                  "продължи я"_cp, "няма нужда"_cp, "включи осветлението"_cp}) ||
                    (lj > 2 && m2(c.t(3), "се налагаше я"_cp)));
}

// A quote or "_" in a separator on the way, the particle ли on the way, a
// fixed verb-name as the candidate, a noun right before the target that
// no adjective target agrees with, or може би as the candidate.
bool blocked_by_marks_and_particles(const HarvestContext& c, int k) {
  const int lj = c.left_join;
  // Step 0 is the separator before the target, and the later steps take those of t1 to t(k-1). The
  // candidate's own separator is not read, so a quote mark in it does not block. A null separator
  // counts as empty.
  for (int j = 0; j < k; ++j) {
    const char* sep = j == 0 ? c.sep_target : c.t(j)->separator;
    const std::string_view s = sep != nullptr ? sep : "";
    for (size_t i = 0; i < 2 && i < s.size(); ++i)
      if (quote(s[i]) || s[i] == '_') return true;
  }
  // At distance 2 a ли before the target blocks only together with да at t3 or t4. At distance 3
  // any li in between is enough.
  if (k == 2 && is(word_at(c, 1), "ли"_cp) &&
      ((lj >= 3 && m2(c.t(3), "да|д'а"_cp)) || (lj >= 4 && m2(c.t(4), "да|д'а"_cp))))
    return true;
  if (k == 3 && (is(word_at(c, 1), "ли"_cp) || is(word_at(c, 2), "ли"_cp))) return true;
  // The range stops at k - 2, so a ли directly after the candidate does not block. For k = 5 the
  // words t1 to t3 are read and t4 is not.
  if (k >= 4 && between_any(1, k - 2, [&](int j) { return is(word_at(c, j), "ли"_cp); })) return true;
  if (in_clause_table(ClauseTable::gl_fixed_verb_name, word_at(c, k)) &&
      (capitalised(word_at(c, k)) || m2(c.t(k), "пи чиен"_cp)))
    return true;
  // A word that is only a noun blocks when the target has no adjective reading. Beyond distance 2
  // there is a way out: a preposition or one of the listed words at t2 keeps the path clear.
  if (IsOnlyAsciiType(word_at(c, 1), ascii_noun) && !in_clause_table(ClauseTable::gl_fixed_2nouns, word_at(c, 1)) &&
      TypeHasAscii(c.target_word.c_str(), ascii_adj) == -1 &&
      (k == 2 || (!TypeHas(word_at(c, 2), kPreposition) && !m2(c.t(2), "още|само миг|секудна"_cp))))
    return true;
  return m2(c.t(k), "може би"_cp);
}

bool clear_path_k(const HarvestContext& c, int k) {
  // One blocking group is enough. The groups change nothing in the record, so their order does not
  // affect the result, but scratch_lemma must already hold the lemma of tk when k is 4 or less.
  return !blocked_at_clause_starts(c, k) && !blocked_by_perception_verbs(c, k) && !blocked_between(c, k) &&
         !blocked_by_set_words(c, k) && !blocked_by_marks_and_particles(c, k);
}

}  // namespace

bool verb_notes(HarvestContext& c) {
  // Only the two flags are reset here. note and name_prefix are appended to, so they must be empty
  // before a new target.
  c.forbidden_hit = c.da_hit = false;
  if (find_in_b(k192Verbs, c.prev_word[1]) != nullptr || (c.left_join >= 2 && m2(c.t(2), "без повече"_cp))) {
    char scratch[128] = "";
    // The buffer is there only because verb_forbidden asks for one, and its content is not used
    // afterwards.
    if (verb_forbidden(c.target_word.c_str(), scratch)) {
      c.note += "(ПРЕДЛОГ С У-Е)"_cp.data();
      c.name_prefix += "___";
      c.forbidden_hit = c.has_prefix = true;
    } else {
      // The undecided case leaves a note but no hit, so the preceding-verb test can still run.
      c.note += "(ПРЕДЛОГ-НЕОПРЕДЕЛЕНО У-Е)"_cp.data();
    }
  }
  // Tested whatever came out above, so a target can collect both notes and "___" twice.
  if (stress_after_da(c.target)) {
    c.note += "(У-Е СЛЕД ДА)"_cp.data();
    c.name_prefix += "___";
    c.da_hit = c.has_prefix = true;
  }
  return !c.forbidden_hit && !c.da_hit;
}

void preceding_verb_test(HarvestContext& c) {
  for (int k = 1; k <= kVerbReach; ++k) {
    // Every slot is reset, since the loop below may stop early and participle_tags reads all
    // eight. finite_at starts as true, so an unvisited distance is not taken for a participle.
    c.verb_at[k] = c.clear_path[k] = c.no_participle_conflict[k] = c.verb_found[k] = false;
    c.finite_at[k] = true;
  }
  c.target_open = c.verb_found_any = false;
  c.forbidden_entry = find_in_b(kForbiddenVerbs, c.target_word.c_str());
  // A target outside the forbidden-verb table, or one with nothing joined before it, ends here
  // with target_open false, and participle_tags then adds nothing.
  if (c.forbidden_entry == nullptr || c.left_join == 0) return;
  c.prev_lemma = lemma_of(c.prev_plain[1].c_str());
  // The answer does not stop the loop below, which fills its arrays either way. participle_tags is
  // what reads it.
  c.target_open = target_open(c);
  // The search goes outwards from the target and ends at the first full match, at the end of the
  // joined run or after eight words.
  for (int k = 1; k <= kVerbReach && c.left_join >= k && !c.verb_found_any; ++k) {
    // This has to come before clear_path_k, which compares this lemma with the verbs of seeing and
    // hearing.
    if (k >= 2 && k <= 4) c.scratch_lemma = lemma_of(word_at(c, k));
    const TextToken* tk = c.t(k);
    // A candidate is a word with only verb readings or one of kVerbWords. It is dropped when the
    // joined word before it stands in the k192Verbs table.
    c.verb_at[k] = (IsTypeVerbOnly(plain_at(c, k)) || m2(tk, kVerbWords)) &&
                   !(c.left_join > k && find_in_b(k192Verbs, word_at(c, k + 1)) != nullptr);
    c.finite_at[k] = TypeVerb_NO_PRICH(plain_at(c, k)) || m2(tk, "имали"_cp);
    c.no_participle_conflict[k] = no_participle_conflict(c, k);
    c.clear_path[k] = k == 1 ? clear_path_1(c) : clear_path_k(c, k);
    // All four must hold. A non-finite verb at t2 that passes the other three is not a match, so
    // the search goes on to t3, but its flags remain and participle_tags reports distance 2.
    c.verb_found[k] = c.verb_at[k] && c.clear_path[k] && c.no_participle_conflict[k] && c.finite_at[k];
    if (c.verb_found[k]) c.verb_found_any = true;
  }
}

}  // namespace wb::harvest
