// Clitics, particles and short words of the phrase stress: the words that
// take or lose the stress by their neighbours (н`а ти, н`е ми, кр`ай).
#include <cstring>
#include <optional>

#include "foundation/char_classes.h"
#include "stress/clitic_tables.h"
#include "stress/phrase_stress.h"
#include "stress/phrase_stress_internal.h"
#include "morphology/queries_compare.h"
#include "text/cp1251.h"

namespace wb::phrase {

namespace {

// Two kinds of answer run through the rules below. write hands back a form, with the last member
// false where class_stage sets it true; kGoOn, a default Written, leaves the word without one.
// Inside an optional kGoOn is still a value, so it must not be confused with nullopt.
Written write(std::string_view form) { return {true, std::string(form), false}; }
const Written kGoOn{};

// Only the word is lowered, so letters must be given in lower case. An empty word gives false,
// which callers that negate the result have to allow for.
bool starts_with_one_of(std::string_view w, std::string_view letters) {
  if (w.empty()) return false;
  const char c = cp1251::to_lower(w[0]);
  return letters.find(c) != std::string_view::npos;
}

constexpr std::string_view kVoicedStart = "бвгджз"_cp;

bool clitic_pronoun_i(std::string_view w) {
  return one_of(w, {"ти"_cp, "ми"_cp, "ви"_cp, "ни"_cp, "й"_cp, "и`"_cp, "му"_cp, "им"_cp});
}

// Both bounds are inclusive, and one fitting reading is enough even if the word has others. Slots
// 0 to 19 are the finite forms, as in class_of.
bool verb_with_suf(const std::string& w, int lo, int hi) {
  return some_analysis(w, [&](const Analysis& a) { return verb_type(a.type) && a.suf >= lo && a.suf <= hi; });
}

// The spelt English letter names that make "Си" a letter (case as written).
bool letter_name(const std::string& o) {
  // These count only with a capital first letter, whatever the case of the rest: Ей and ЕЙ match,
  // ей does not.
  static constexpr std::string_view kCapitalised[] = {"Ей"_cp, "Би"_cp, "Си"_cp, "Пи"_cp,
                                                      "Ти"_cp, "Ви"_cp, "Екс"_cp, "Зет"_cp};
  // Here the letters after the first must match exactly: ен and Ен pass, ЕН does not. The entry И
  // is itself a capital and is compared with a lowered letter, so only И matches and the
  // conjunction и stays out.
  static constexpr std::string_view kAsWritten[] = {
      "ди"_cp, "И"_cp,  "еф"_cp, "джи"_cp, "ейч"_cp, "ай"_cp, "джей"_cp, "кей"_cp, "ел"_cp,
      "ем"_cp, "ен"_cp, "оу"_cp, "кю"_cp,  "ар"_cp,  "ес"_cp, "ю"_cp,    "дабълю"_cp, "уай"_cp};
  for (std::string_view s : kCapitalised)
    if (o == s || (o.size() == s.size() && cp1251::icmp(o, s) == 0 && cp1251::is_upper(o[0])))
      return true;
  // As written, or with a capital first letter (Си Ен Ен).
  for (std::string_view s : kAsWritten)
    if (o == s || (o.size() == s.size() && !o.empty() && cp1251::to_lower(o[0]) == s[0] &&
                   o.compare(1, std::string::npos, s.substr(1)) == 0))
      return true;
  return false;
}

// Stresses "не" when it ends the clause or stands before something that cannot be a verb, and
// leaves it open before a verb. Doubtful next words set kPhraseNe and write nothing.
Written ne_rule(Context& c) {
  if (c.last()) return write("н`е"_cp);
  const std::string& n1 = c.N(1);
  const std::string& n1m = c.Nm(1);
  // Decided before the verb tests, since a pronoun here says nothing yet about the word that "не"
  // negates.
  if (one_of(n1, {"те"_cp, "ти"_cp})) {
    c.flags |= kPhraseNe;
    return kGoOn;
  }
  const bool verb_like =
      only_verb(n1) || is_in_fixed_without_stress_ne(n1.c_str()) || one_of(n1, {"бе"_cp, "би"_cp}) ||
      one_of(n1m, {"ще"_cp, "щ`е"_cp, "можал"_cp, "проб`уди"_cp, "проб`удите"_cp, "срещна"_cp, "стига"_cp,
                   "бил`а"_cp, "щеше"_cp, "рачи"_cp, "рача"_cp, "рачите"_cp}) ||
      in_b(rows::b_str_verb, n1m);
  if (!verb_like) {
    // po_nai returns a pointer into the string it is given, moved past a по or най prefix, so an
    // unequal pointer means that there was one. A prefixed word is a comparison and gets н`е at
    // once.
    const bool prefixed = po_nai(n1m.c_str()) != n1m.c_str();
    // A word may still be a verb if it has a verb reading among others or is not in b_bulgarian at
    // all. The noun table and the listed forms overrule that, so before them "не" is stressed.
    if (!prefixed && (has_verb(n1) || one_of(n1m, {"сака"_cp, "с`ака"_cp}) || !in_b(rows::b_bulgarian, n1)) &&
        !in_b(rows::b_str_noun, n1m) &&
        !one_of(n1m, {"гл`авен"_cp, "гол`еми"_cp, "л`ети"_cp, "л`етите"_cp, "пар`и"_cp, "преди"_cp,
                      "тв`ърди"_cp, "тв`ърдите"_cp, "зарад"_cp}) &&
        !is(n1, "големи"_cp)) {
      c.flags |= kPhraseNe;
      return kGoOn;
    }
    return write("н`е"_cp);
  }
  // In "едва ли не" the particle keeps its stress even before a verb. late_clitic_stage makes the
  // same exception, so the two tests must stay in step.
  if (c.i() >= 2 && is(c.Pm(1), "ли"_cp) && is(c.Pm(2), "едва"_cp)) return write("н`е"_cp);
  // Before a lone participle the participle takes the stress.
  if (single_participle(n1)) return write("не"_cp);
  return kGoOn;
}

// The flag is set for stressed and unstressed "ще" alike. The stress comes after "да", in "ще ми
// се" turned round (му се ще, but not струва му се ще), after a relative word with "си" (както си
// ще), and on both halves of "ще не ще": the first looks ahead for "не ще", the second looks back
// for "ще не".
Written shte_rule(Context& c) {
  c.flags |= kPhraseShte;
  const bool stressed =
      is(c.P(1), "да"_cp) ||
      (is(c.Pm(1), "се"_cp) &&
       one_of(c.Pm(2),
              {"ми"_cp, "ти"_cp, "т'и"_cp, "му"_cp, "и"_cp, "й"_cp, "ни"_cp, "н'и"_cp, "ви"_cp, "им"_cp}) &&
       !is(c.P(3), "струва"_cp)) ||
      (is(c.Pm(1), "си"_cp) &&
       one_of(c.Pm(2), {"колкото"_cp, "каквото"_cp, "каквито"_cp, "когато"_cp, "където"_cp, "както"_cp,
                        "когото"_cp, "който"_cp, "която"_cp, "които"_cp, "докъдето"_cp, "додето"_cp,
                        "дордето"_cp, "закъдето"_cp, "накъдето"_cp, "откъдето"_cp, "отдето"_cp})) ||
      (one_of(c.Nm(1), {"не"_cp, "н'е"_cp}) && is(c.N(2), "ще"_cp)) ||
      (one_of(c.Pm(1), {"не"_cp, "н'е"_cp}) && is(c.P(2), "ще"_cp));
  return stressed ? write("щ`е"_cp) : kGoOn;
}

Written po_rule(Context& c) {
  const std::string& n1 = c.N(1);
  if ((is(c.P(1), "колкото"_cp) && is(n1, "се"_cp)) ||
      one_of(n1, {"ще"_cp, "ви"_cp, "в"_cp, "във"_cp, "пред"_cp, "зад"_cp, "ти"_cp}) ||
      (is(n1, "му"_cp) &&
       one_of(c.N(2),
              {"изток"_cp,       "запад"_cp,       "югоизток"_cp, "югозапад"_cp, "север"_cp,  "юг"_cp,
               "североизток"_cp, "северозапад"_cp, "долу"_cp,     "надолу"_cp,   "горе"_cp,   "нагоре"_cp,
               "ляво"_cp,        "наляво"_cp,      "дясно"_cp,    "надясно"_cp,  "пред"_cp,   "нанапред"_cp,
               "зад"_cp,         "назад"_cp,       "там"_cp,      "натам"_cp,    "татък"_cp,  "нататък"_cp,
               "вътре"_cp,       "навътре"_cp,     "вън"_cp,      "навън"_cp,    "вънка"_cp,  "навънка"_cp,
               "място"_cp,       "намясто"_cp,     "време"_cp,    "навреме"_cp,  "страна"_cp, "настрана"_cp,
               "страни"_cp,      "настрани"_cp,    "тясно"_cp,    "натясно"_cp,  "ясно"_cp,   "наясно"_cp,
               "щрек"_cp,        "нащрек"_cp,      "яве"_cp,      "наяве"_cp,    "криво"_cp,  "накриво"_cp,
               "сигурно"_cp,     "насигурно"_cp})))
    return write("п`о"_cp);
  // Before a finite verb "по" compares (п`о обичам) and is stressed. Having only verb readings is
  // not enough: one of them must lie in slots 0 to 19, so a word with participle slots alone goes
  // on.
  if (only_verb(n1) && !is(n1, "рейте"_cp) && verb_with_suf(n1, 0, 19)) return write("п`о"_cp);
  return kGoOn;
}

// 5, 11 and 17 are the slots pronoun_slots gives for "те"; 27 and 36 lie above 19, where class_of
// counts a verb form as a participle.
bool third_plural(int suf) { return suf == 5 || suf == 11 || suf == 17 || suf == 27 || suf == 36; }

// "Те" is either the stressed subject "they" or the unstressed object "you". Cases that the
// neighbours do not settle get kPhraseTe and no form.
Written te_rule(Context& c) {
  const std::string& n1 = c.N(1);
  if (is(c.P(1), "не"_cp)) return write("т`е"_cp);
  if (c.first()) {
    // A verb reading outside the third person plural means that "те" may be its object, so the
    // stress is withheld. "Няма" is exempt because it serves all persons: "Те няма да" still has a
    // subject.
    const bool other_verb =
        !is(n1, "няма"_cp) &&
        some_analysis(n1, [](const Analysis& a) { return verb_type(a.type) && !third_plural(a.suf); });
    if (!in_b(rows::b_str_auto_te_0, n1) && !other_verb) return write("т`е"_cp);
  }
  // Only listed words without an adjective reading are settled here; late_clitic_stage decides
  // other words after "те бяха" by their class.
  if (!c.Nm(2).empty() && is(c.Nm(1), "бяха"_cp) && in_b(rows::b_str_auto_te_100, c.N(2)) &&
      !has_adj(c.N(2)))
    return write("т`е"_cp);
  c.flags |= kPhraseTe;
  return kGoOn;
}

Written bez_rule(Context& c) {
  const std::string& n1 = c.N(1);
  const std::string& n2 = c.N(2);
  if (c.last()) return write("б`ез"_cp);
  if (one_of(n1, {"да"_cp, "и"_cp, "с"_cp, "дори"_cp, "обаче"_cp, "съмнение"_cp, "изключение"_cp}))
    return write("б`ез"_cp);
  // These pairs must be tested before the plain "много" below, which would also set kPhraseBez:
  // "без много да" leaves the flag clear, while "без много" before an unlisted word sets it.
  if ((one_of(n1, {"много"_cp, "изобщо"_cp, "нищо"_cp, "някой"_cp, "никой"_cp}) && is(n2, "да"_cp)) ||
      (is(n1, "много"_cp) && one_of(n2, {"приказки"_cp, "думи"_cp, "пазарене"_cp})) ||
      (is(n1, "изобщо"_cp) && one_of(n2, {"някой"_cp, "никой"_cp})))
    return write("б`ез"_cp);
  if (one_of(n1, {"много"_cp, "значение"_cp}) || (is(c.Pm(1), "и"_cp) && is(n1, "това"_cp))) {
    c.flags |= kPhraseBez;
    return write("б`ез"_cp);
  }
  const auto numeral = [](const Analysis& a) { return numeral_type(a.type); };
  // Between two numerals, as in the clock time "десет без пет", the flag stays clear; one numeral
  // alone is not enough to prevent it.
  if (!(some_analysis(c.Pm(1), numeral) && some_analysis(n1, numeral))) c.flags |= kPhraseBez;
  return kGoOn;
}

// The same type number as kPrepositionType in phrase_classes.cpp; the two must agree.
bool preposition_analysis(const std::string& w) { return has_type(w, 484); }

Written krai_rule(Context& c) {
  const std::string& n1 = c.N(1);
  // A second preposition right after "край" means that it has no noun of its own, so it is
  // stressed as an adverb. The listed words and a "По" written with a capital do not count as that
  // preposition.
  if (!c.Nm(1).empty() && preposition_analysis(n1) &&
      !one_of(n1, {"пряко"_cp, "преди"_cp, "низ"_cp, "свръх"_cp, "помимо"_cp}) && c.No(1) != "По"_cp)
    return write("кр`ай"_cp);
  if (!c.last()) {
    c.flags |= kPhraseKrai;
    return kGoOn;
  }
  return write("кр`ай"_cp);
}

// Works like krai_rule but also takes pronouns and particles as the next word (допред`и това). It
// sets no flag; what goes on from here is written without stress by late_clitic_stage.
Written dopredi_rule(Context& c) {
  const std::string& n1 = c.N(1);
  if (!c.Nm(1).empty() &&
      (one_of(n1, {"да"_cp,  "не"_cp, "това"_cp, "аз"_cp, "ти"_cp, "той"_cp, "тя"_cp,  "то"_cp,
                   "ние"_cp, "ви"_cp, "те"_cp,   "ми"_cp, "го"_cp, "й"_cp,   "нас"_cp, "вас"_cp,
                   "тях"_cp, "ме"_cp, "му"_cp,   "я"_cp,  "ни"_cp, "ги"_cp,  "и"_cp,   "или"_cp}) ||
       (preposition_analysis(n1) && !one_of(n1, {"около"_cp, "низ"_cp, "свръх"_cp, "помимо"_cp}) &&
        c.No(1) != "По"_cp)))
    return write("допред`и"_cp);
  if (c.last()) return write("допред`и"_cp);
  return kGoOn;
}

}  // namespace

// The short function words: да, на, в, не, за, ще, й, по, а, бе.
std::optional<Written> clitic_short_words(Context& c) {
  const std::string& W = c.W();
  const std::string& n1 = c.N(1);
  const std::string& n1m = c.Nm(1);
  if (is(W, "да"_cp)) {
    if (c.last()) return write("д`а"_cp);
    if (every_analysis(n1, [](const Analysis& a) { return a.type == 480; }) ||
        one_of(n1, {"защото"_cp, "щото"_cp, "де"_cp}))
      return write("д`а"_cp);
    return kGoOn;
  }
  if (is(W, "на"_cp)) {
    if (c.last()) return write("н`а"_cp);
    // Both pronoun groups set kPhraseNa, but only this one puts the stress on "на"; before ти, ви
    // and ни it is written plain.
    if (one_of(n1, {"ми"_cp, "му"_cp, "й"_cp, "и"_cp, "им"_cp})) {
      c.flags |= kPhraseNa;
      return write("н`а"_cp);
    }
    if (one_of(n1, {"ти"_cp, "ви"_cp, "ни"_cp})) {
      c.flags |= kPhraseNa;
      return write("на"_cp);
    }
    return kGoOn;
  }
  if (is(W, "в"_cp)) {
    // The sound в becomes ф unless the next word starts with a letter of kVoicedStart, so "в
    // парка" gives ф and "в града" goes on. A last "в" has no next sound to follow and is left
    // alone.
    if (!n1m.empty() && !starts_with_one_of(n1m, kVoicedStart)) return write("ф"_cp);
    return kGoOn;
  }
  if (is(W, "не"_cp)) return ne_rule(c);
  if (is(W, "за"_cp)) {
    if (one_of(n1, {"и"_cp, "или"_cp}) && is(c.N(2), "против"_cp)) return write("з`а"_cp);
    return kGoOn;
  }
  if (is(W, "ще"_cp)) return shte_rule(c);
  if (one_of(W, {"й"_cp, "и`"_cp})) {
    // The pronoun is written as the vowel it is said with, and it carries the stress only after
    // "не".
    return write(one_of(c.Pm(1), {"не"_cp, "н'е"_cp}) ? "`и"_cp : "и"_cp);
  }
  if (is(W, "по"_cp)) return po_rule(c);
  if (is(W, "а"_cp)) return c.last() ? write("`а"_cp) : kGoOn;
  if (is(W, "бе"_cp)) {
    // Covers "бе" beside a stressed "да" and the phrase "да бе да", where the particle stays
    // unstressed. This comes before the test for the verb "бе" below.
    if (is(c.Pm(1), "д`а"_cp) || is(n1m, "д`а"_cp) || (is(c.P(1), "да"_cp) && is(n1m, "да"_cp))) {
      c.flags |= kPhraseBe;
      return write("бе"_cp);
    }
    if (one_of(c.Pm(1), {"д'а"_cp, "н'е"_cp})) return write("б`е"_cp);
    c.flags |= kPhraseBe;
    return kGoOn;
  }
  return std::nullopt;
}

// Pronouns and "съм": аз, само, ти, те, съм, със, ни, Ви, Си.
std::optional<Written> clitic_pronouns(Context& c) {
  const std::string& W = c.W();
  const std::string& O = c.O();
  const std::string& n1 = c.N(1);
  const std::string& n1m = c.Nm(1);
  // "Аз съм" is said as one word: this writes both, and the "съм" rule below writes an empty form
  // after "аз". Change the two together, or "съм" is doubled or lost.
  if (is(W, "аз"_cp)) return is(n1, "съм"_cp) ? write("`асъм"_cp) : kGoOn;
  if (is(W, "само"_cp)) {
    return is(c.P(1), "от"_cp) && is(n1, "себе"_cp) ? write("само"_cp) : kGoOn;
  }
  if (is(W, "ти"_cp)) {
    if (is(c.P(1), "не"_cp)) return write("т`и"_cp);
    // At the start of a clause "ти" is the stressed subject unless the next word can be slot 0
    // (first person present) or slot 7 (second person aorist), or is a listed form of "казах" or
    // "казвам", before which it may mean "to you".
    if (c.first() && (n1.empty() || !(verb_with_suf(n1, 0, 0) || verb_with_suf(n1, 7, 7))) &&
        !one_of(n1, {"казах"_cp, "казаха"_cp, "казваха"_cp, "казваше"_cp, "казвал"_cp, "казвали"_cp,
                     "казвала"_cp}))
      return write("т`и"_cp);
    c.flags |= kPhraseTi;
    return kGoOn;
  }
  if (is(W, "те"_cp)) return te_rule(c);
  if (is(W, "съм"_cp)) {
    if (is(c.P(1), "аз"_cp)) return write("");
    return kGoOn;
  }
  if (is(W, "със"_cp)) {
    return one_of(n1, {"или"_cp, "и"_cp}) && is(c.N(2), "без"_cp) ? write("с`ъс"_cp) : kGoOn;
  }
  if (is(W, "ни"_cp)) {
    // The flag needs a next word and no "да" before. "Ни в клин, ни в ръкав" is stressed outright,
    // with the flag set as well.
    if (!is(c.P(1), "да"_cp) && !n1m.empty()) {
      c.flags |= kPhraseNi;
      if (is(n1m, "в"_cp) && one_of(c.N(2), {"клин"_cp, "ръкав"_cp})) return write("н`и"_cp);
    }
    return kGoOn;
  }
  // The case as written matters: a small "ви" does not enter. After one of these letter names and
  // a small "ти", Ви is a spelt letter and is stressed.
  if (O == "Ви"_cp || O == "ВИ"_cp) {
    if (c.Po(1) == "ти"_cp && one_of(c.P(2), {"ай"_cp, "си"_cp, "ем"_cp, "би"_cp})) return write("В`и"_cp);
    return kGoOn;
  }
  if (O == "Си"_cp || O == "СИ"_cp) {
    // The second word ahead is looked at too, so a word that is no letter name may stand between.
    if (!c.last() && (letter_name(c.No(1)) || letter_name(c.No(2)))) return write("С`и"_cp);
    return kGoOn;
  }
  return std::nullopt;
}

// Prepositions (без, във, върху, над, под, край, допреди, помежду, около,
// срещу) and "добър" before "ден" or "вечер".
std::optional<Written> clitic_prepositions(Context& c) {
  const std::string& W = c.W();
  const std::string& n1 = c.N(1);
  const std::string& n1m = c.Nm(1);
  if (is(W, "без"_cp)) return bez_rule(c);
  // Unlike "в", a last "във" also becomes въф: starts_with_one_of gives false for an empty word,
  // and the test is negated.
  if (is(W, "във"_cp)) return !starts_with_one_of(n1m, kVoicedStart) ? write("въф"_cp) : kGoOn;
  if (is(W, "върху"_cp)) {
    if (one_of(n1m, {"му"_cp, "ми"_cp, "й"_cp, "и`"_cp, "им"_cp, "ви"_cp}) ||
        one_of(n1, {"ни"_cp, "ти"_cp, "си"_cp}))
      return write("върх`у"_cp);
    return kGoOn;
  }
  if (is(W, "над"_cp)) {
    if (in_b(rows::b_bulgarian_192_verb, c.P(1)) && !is(c.P(1), "освен"_cp)) return write("н`ад"_cp);
    return kGoOn;
  }
  if (one_of(W, {"под"_cp, "п'од"_cp})) {
    // At the end of a clause the final д is said as т and the preposition is stressed. Elsewhere
    // the choice of д or т is left to late_clitic_stage.
    if (c.last()) return write("п`от"_cp);
    c.flags |= kPhrasePod;
    return kGoOn;
  }
  if (is(W, "край"_cp)) return krai_rule(c);
  if (is(W, "допреди"_cp)) return dopredi_rule(c);
  if (is(W, "добър"_cp)) return one_of(n1, {"ден"_cp, "вечер"_cp}) ? write("д`обър"_cp) : kGoOn;
  // Before other words this goes on, and late_clitic_stage writes the unstressed form.
  if (is(W, "помежду"_cp)) {
    if (c.last() || one_of(n1m, {"си"_cp, "им"_cp}) || one_of(n1, {"ви"_cp, "ни"_cp}))
      return write("помежд`у"_cp);
    return kGoOn;
  }
  if (is(W, "около"_cp)) return clitic_pronoun_i(n1m) ? write("`около"_cp) : kGoOn;
  if (is(W, "срещу"_cp)) return clitic_pronoun_i(n1m) ? write("срещ`у"_cp) : kGoOn;
  return std::nullopt;
}

// Words stressed in set phrases: во веки, божа работа, Карлови вари, ...
std::optional<Written> clitic_set_phrases(Context& c) {
  const std::string& W = c.W();
  const std::string& n1 = c.N(1);
  const std::string& n1m = c.Nm(1);
  if (is(W, "во"_cp)) return one_of(n1m, {"веки"_cp, "`истина"_cp}) ? write("во"_cp) : kGoOn;
  if (is(W, "божа"_cp)) {
    return one_of(n1m, {"работа"_cp, "кравичка"_cp, "кравица"_cp, "крава"_cp, "кравичке"_cp, "кравицее"_cp,
                        "майко"_cp, "майчице"_cp})
               ? write("бож`а"_cp)
               : kGoOn;
  }
  if (is(W, "вари"_cp)) return is(c.Pm(1), "карлови"_cp) ? write("в`ари"_cp) : kGoOn;
  if (is(W, "вода"_cp)) return is(c.Pm(1), "гола"_cp) ? write("в`ода"_cp) : kGoOn;
  if (is(W, "имения"_cp)) {
    if (is(n1, "ден"_cp) ||
        (one_of(n1, {"ми"_cp, "ти"_cp, "му"_cp, "й"_cp, "ни"_cp, "ви"_cp, "им"_cp}) && is(c.N(2), "ден"_cp)))
      return write("`имениЙЪ"_cp);
    return kGoOn;
  }
  if (is(W, "кума"_cp)) return one_of(n1, {"лиса"_cp, "лисо"_cp, "лиске"_cp}) ? write("к`ума"_cp) : kGoOn;
  // This name and the two below are written with a capital whatever the case in the text.
  if (is(W, "махал"_cp)) return is(c.Pm(1), "тадж"_cp) ? write("Мах`ал"_cp) : kGoOn;
  if (is(W, "нормал"_cp)) return is(c.Pm(1), "екол"_cp) ? write("Норм`ал"_cp) : kGoOn;
  if (is(W, "телеграф"_cp)) return is(c.P(1), "дейли"_cp) ? write("Т`елегр'аф"_cp) : kGoOn;
  if (is(W, "прилика"_cp)) {
    return one_of(c.Pm(1), {"лика"_cp, "л`ика"_cp}) ? write("прил`ика"_cp) : kGoOn;
  }
  if (is(W, "щат"_cp)) {
    // After "да" this is the verb form, written as it is said, with Ъ for the stressed vowel;
    // otherwise the flag alone is set.
    if (is(c.P(1), "да"_cp)) return write("щ`Ът"_cp);
    c.flags |= kPhraseShtat;
    return kGoOn;
  }
  return std::nullopt;
}

// Particles of names and speech (ди, дьо, дел, де, ла, ле) and the written
// "п`од" and "Ли".
std::optional<Written> clitic_particles(Context& c) {
  const std::string& W = c.W();
  const std::string& O = c.O();
  const std::string& n1 = c.N(1);
  // Only marks the word here. late_clitic_stage repeats the test and writes the form, stressed for
  // a capital spelling and plain for "ди", so both lists must hold the same words.
  if (O == "Ди"_cp || O == "ДИ"_cp || O == "дИ"_cp || O == "ди"_cp || one_of(W, {"дьо"_cp, "дю"_cp}) ||
      one_of(W, {"дер"_cp, "дез"_cp})) {
    c.flags |= kPhraseDe;
    return kGoOn;
  }
  if (is(W, "дел"_cp)) {
    c.flags |= kPhraseDe;
    return O == "дел"_cp ? write("дел"_cp) : kGoOn;
  }
  if (is(W, "де"_cp)) {
    if (is(n1, "да"_cp)) return write("д`е"_cp);
    c.flags |= kPhraseDe;
    return kGoOn;
  }
  if (one_of(W, {"ла"_cp, "ле"_cp, "лез"_cp, "льо"_cp})) {
    c.flags |= kPhraseLe;
    return kGoOn;
  }
  // Compared with ==, not through is, so it catches only a small "под" that already carries its
  // stress mark.
  if (W == "п`од"_cp) return write("п`от"_cp);
  if (O == "Ли"_cp) return write("Л`и"_cp);
  return std::nullopt;
}

// Tries the groups in order and stops at the first that returns a value, even kGoOn. A word named
// in two groups is therefore handled by the earlier one alone, and a new rule for a word already
// claimed must go into that word's own branch. Only nullopt passes the word to the next group.
Written clitic_stage(Context& c) {
  for (auto step :
       {clitic_short_words, clitic_pronouns, clitic_prepositions, clitic_set_phrases, clitic_particles})
    if (std::optional<Written> r = step(c)) return *r;
  return kGoOn;
}

// Gives a final form to words that clitic_stage let go on, such as де, ла, под and допреди, mostly
// the unstressed one. Words that it does not settle get an empty answer.
Written late_clitic_stage(Context& c) {
  const std::string& W = c.W();
  const std::string& O = c.O();
  if (is(W, "де"_cp)) {
    if (is(c.N(1), "да"_cp)) return write("д`е"_cp);
    c.flags |= kPhraseDe;
    return write("де"_cp);
  }
  if (O == "Ди"_cp || O == "ДИ"_cp || O == "дИ"_cp) {
    c.flags |= kPhraseDe;
    return write("Д`и"_cp);
  }
  if (O == "ди"_cp || one_of(W, {"дьо"_cp, "дю"_cp, "дер"_cp, "дез"_cp})) {
    c.flags |= kPhraseDe;
    return write(W);
  }
  if (one_of(W, {"ла"_cp, "ле"_cp, "лез"_cp, "льо"_cp})) {
    c.flags |= kPhraseLe;
    return write(W);
  }
  if (one_of(W, {"под"_cp, "п'од"_cp}) && !c.last()) {
    // The д is said as т before these voiceless letters: "под стола" gives пот, "под масата" gives
    // под.
    return write(starts_with_one_of(c.N(1), "кпсчшщ"_cp) ? "пот"_cp : "под"_cp);
  }
  if (is(W, "те"_cp) && !c.Nm(2).empty() && is(c.Nm(1), "бяха"_cp)) {
    // Drops a по or най prefix so that the comparative is looked up as its base word. "Те" is then
    // the stressed subject if what follows "бяха" can be its predicate: all readings adjective or
    // type 480, all numeral, all noun, or at least one participle.
    const std::string rest = po_nai(c.N(2).c_str());
    const bool fits =
        every_analysis(rest, [](const Analysis& a) { return adj_type(a.type); }) ||
        every_analysis(rest, [](const Analysis& a) { return a.type == 480; }) ||
        every_analysis(rest, [](const Analysis& a) { return numeral_type(a.type); }) ||
        every_analysis(rest, [](const Analysis& a) { return adj_type(a.type) || a.type == 480; }) ||
        every_analysis(rest, [](const Analysis& a) { return noun_type(a.type); }) ||
        some_analysis(rest, [](const Analysis& a) { return is_participle_suf(a.suf) && verb_type(a.type); });
    if (fits) return write("т`е"_cp);
  }
  if (is(W, "допреди"_cp)) return write("допреди"_cp);
  if (is(W, "помежду"_cp)) return write("помежду"_cp);
  // Unstressed words after "не" take the stress (н`е м`и is said не м`и).
  if (!c.first() && is_in_fixed_without_stress_ne(W.c_str()) && one_of(c.Pm(1), {"не"_cp, "н'е"_cp}) &&
      !(is(c.Pm(2), "ли"_cp) && is(c.Pm(3), "едва"_cp))) {
    // These three are written as they are said and bypass the search for a vowel below.
    if (is(W, "са"_cp)) return write("с`Ъ"_cp);
    if (is(W, "сьм"_cp)) return write("с`ъм"_cp);
    if (is(W, "й"_cp)) return write("`и"_cp);
    std::string form = W;
    // A form that already has its mark is kept, since the loop would add a second one.
    if (has_grave(form)) return write(form);
    // The mark goes before the first vowel: in "ми" the loop passes м, finds и at index 1 and
    // makes м`и. The break is needed because the insertion pushes the vowel one place on, where
    // the next step would find it again. A form without a vowel is written unchanged.
    for (size_t k = 0; k < form.size(); ++k)
      if (ascii_cyrillic_vowel.has(form[k])) {
        form.insert(k, 1, '`');
        break;
      }
    return write(form);
  }
  return {};
}

}  // namespace wb::phrase
