// Homographs of the phrase stress decided by the word class their
// neighbours call for: a noun after a preposition, a number, a quantifier
// or an adjective, an adjective or participle after the copula, a verb of
// the subject's person after a personal pronoun or a subject noun, a
// present after "да", a preposition before a noun phrase (пр`еди това /
// пред`и), an object noun after a verb (плащам н`аема / фирмата на`ема).
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "foundation/char_classes.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_compare.h"
#include "stress/inflected_stress.h"
#include "stress/phrase_stress_internal.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb::phrase {

namespace {

enum class ClassKind { finite, participle, noun, adjective, preposition, other };

constexpr int kPrepositionType = 484;

// A reading of the word: its class, slot, whether it is of a perfective
// verb, and the form its paradigm stresses.
struct ClassReading {
  ClassKind kind;
  int suf;
  bool perfective;
  std::string form;
};

ClassKind class_of(const Analysis& a) {
  if (verb_type(a.type)) return a.suf <= 19 ? ClassKind::finite : ClassKind::participle;
  if (a.type == kPrepositionType) return ClassKind::preposition;
  if (noun_type(a.type) || numeral_type(a.type)) return ClassKind::noun;
  if (adj_type(a.type)) return ClassKind::adjective;
  return ClassKind::other;
}

// The readings of a word whose paradigms stress it in two or more ways
// (names only when it is written with a capital); empty otherwise.
std::vector<ClassReading> class_readings(const std::string& word, bool capital) {
  std::vector<ClassReading> out;
  int analyses = 0;
  walk_analyses(word.c_str(), [&](const Analysis&) { return ++analyses > 1; });
  if (analyses < 2) return out;  // most words: one reading, nothing to choose
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    if (ascii_proper[a.type] && !capital) return false;  // a name is written with its capital
    char built[kStressWordSize] = {};
    const std::u16string lemma = cp1251::to_utf16(std::string(a.lemma));
    if (stressed_form_of_lemma(lemma.c_str(), built, a.type, a.suf) == 1 && has_grave(built))
      out.push_back({class_of(a), a.suf, ascii_verb_da[a.type] != 0, built});
    return false;
  });
  const bool differ = std::any_of(out.begin(), out.end(), [&](const ClassReading& r) {
    return cp1251::icmp(r.form, out.front().form) != 0;
  });
  if (!differ) out.clear();
  return out;
}

// The one form the readings that pass `keep` give; none when they give
// none or several.
template <class Keep>
std::optional<std::string> single_form(const std::vector<ClassReading>& readings, Keep&& keep) {
  std::optional<std::string> form;
  for (const ClassReading& r : readings) {
    if (!keep(r)) continue;
    if (form && cp1251::icmp(*form, r.form) != 0) return std::nullopt;
    form = r.form;
  }
  return form;
}

bool all_digits(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool copula_form(const std::string& w) {
  return one_of(w, {"съм"_cp, "е"_cp, "сме"_cp, "сте"_cp, "са"_cp, "бях"_cp, "беше"_cp, "бе"_cp, "бяхме"_cp,
                    "бяхте"_cp, "бяха"_cp, "бил"_cp, "била"_cp, "било"_cp, "били"_cp, "бъде"_cp, "бъдат"_cp});
}

bool short_object(const std::string& w) {
  return one_of(w, {"ме"_cp, "те"_cp, "го"_cp, "я"_cp, "ни"_cp, "ви"_cp, "ги"_cp, "ми"_cp, "ти"_cp, "му"_cp,
                    "й"_cp, "им"_cp, "се"_cp, "си"_cp});
}

// The verb slots (present, aorist, imperfect, imperative) of a personal
// or relative pronoun's person and number; empty for no such pronoun.
std::vector<int> pronoun_slots(const std::string& w) {
  if (is(w, "аз"_cp)) return {0, 6, 12};
  if (is(w, "ти"_cp)) return {1, 7, 13, 18};
  if (one_of(w, {"той"_cp, "тя"_cp, "то"_cp, "който"_cp, "която"_cp, "което"_cp, "кой"_cp, "коя"_cp, "кое"_cp,
                 "никой"_cp, "някой"_cp, "всеки"_cp}))
    return {2, 8, 14};
  if (is(w, "ние"_cp)) return {3, 9, 15};
  if (is(w, "вие"_cp)) return {4, 10, 16, 19};
  if (one_of(w, {"те"_cp, "които"_cp, "кои"_cp, "всички"_cp, "някои"_cp})) return {5, 11, 17};
  return {};
}

// A quantifier, demonstrative or possessive that stands before a noun
// phrase (всички отговори, няколко промени).
bool determiner(const std::string& w) {
  return one_of(w, {"всички"_cp, "всичките"_cp, "няколко"_cp, "някои"_cp, "тези"_cp, "тия"_cp, "онези"_cp,
                    "други"_cp, "другите"_cp, "много"_cp, "малко"_cp, "повече"_cp, "едни"_cp, "някакви"_cp,
                    "такива"_cp, "всякакви"_cp, "моите"_cp, "твоите"_cp, "нашите"_cp, "вашите"_cp,
                    "техните"_cp, "неговите"_cp, "нейните"_cp});
}

bool finite_form(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return verb_type(a.type) && a.suf <= 19; });
}

// A noun that can be the clause's subject: a definite noun or a name,
// first in the clause; its slots as pronoun_slots gives them (the third
// person, singular when the noun is).
std::vector<int> subject_noun_slots(const Context& c) {
  const std::string& p = c.P(1);
  if (c.i() != 2 || p.empty() || finite_form(p) || !some_analysis(p, [](const Analysis& a) {
        return noun_type(a.type) || ascii_proper[a.type] != 0;
      }))
    return {};
  if (only_definite_singular_noun(p) || only_name(p)) return {2, 8, 14};
  return {2, 5, 8, 11, 14, 17};
}

bool slot_fits(const ClassReading& r, const std::vector<int>& slots) {
  return r.kind == ClassKind::finite && std::find(slots.begin(), slots.end(), r.suf) != slots.end();
}

// The verb of the subject's person: the one form of those slots; where
// its present and aorist both fit, a perfective verb's aorist (its present
// stands only after да, ще, ако ...) and an imperfective verb's present.
std::optional<std::string> subject_form(const std::vector<ClassReading>& readings, const std::vector<int>& slots) {
  if (auto f = single_form(readings, [&](const ClassReading& r) { return slot_fits(r, slots); })) return f;
  const bool perfective = std::all_of(readings.begin(), readings.end(), [&](const ClassReading& r) {
    return !slot_fits(r, slots) || r.perfective;
  });
  return single_form(readings, [&](const ClassReading& r) {
    return slot_fits(r, slots) && (perfective ? r.suf >= 6 && r.suf <= 11 : r.suf <= 5);
  });
}

// A short pronoun before the word that is a verb's object (Той ми разказа,
// Казах ти), not a possessive after a noun (всичките му пари): the word
// before it opens the clause or is a personal pronoun or a word of no
// noun, adjective or verb reading (да, не, че).
bool object_before(const Context& c) {
  if (!short_object(c.P(1))) return false;
  const std::string& p2 = c.P(2);
  return p2.empty() || !pronoun_slots(p2).empty() ||
         (!has_noun(p2) && !has_adj(p2) && !finite_form(p2) &&
          !some_analysis(p2, [](const Analysis& a) { return numeral_type(a.type); }));
}

// The word before a verb once the short pronouns between are passed over
// (да се в`идя, ще го к`упя).
const std::string& before_clitics(const Context& c) {
  int k = 1;
  while (k < 4 && short_object(c.P(k))) ++k;
  return c.P(k);
}

// The tense a time word earlier in the clause calls for: the present after
// сега, винаги, често ..., the aorist after вчера, снощи, миналата ...
enum class Tense { none, present, past };

Tense clause_tense(const Context& c) {
  for (int k = 1; k <= 6; ++k) {
    const std::string& p = c.P(k);
    if (p.empty()) break;
    if (one_of(p, {"вчера"_cp, "завчера"_cp, "снощи"_cp, "миналата"_cp, "миналия"_cp, "миналото"_cp, "миналите"_cp,
                   "тогава"_cp, "някога"_cp}))
      return Tense::past;
    if (one_of(p, {"сега"_cp, "винаги"_cp, "често"_cp, "обикновено"_cp, "всяка"_cp, "всеки"_cp, "понякога"_cp,
                   "рядко"_cp, "никога"_cp, "постоянно"_cp, "редовно"_cp, "напоследък"_cp}))
      return Tense::present;
  }
  return Tense::none;
}

// A personal pronoun or a copula of the first or second person: the
// subject is a person (Вие сте прав`и).
bool person_subject(const std::string& copula, const std::string& before) {
  return one_of(copula, {"съм"_cp, "си"_cp, "сме"_cp, "сте"_cp}) ||
         one_of(before, {"аз"_cp, "ти"_cp, "той"_cp, "тя"_cp, "ние"_cp, "вие"_cp, "те"_cp});
}

// Words whose readings no class tells apart, decided by the words around
// them: по време на п`олета, преди п`олета (the flight, not полет`а the
// fields), прав`ата на (the rights of), пр`авата линия, пр`ава линия;
// прав`и "right" of a person, пр`ави "straight" of a thing.
std::optional<std::string> word_decision(const Context& c) {
  const std::string& w = c.U();
  const std::string& prev = c.P(1);
  const std::string& next = c.N(1);
  if (is(w, "полета"_cp)) {
    if ((is(c.P(2), "време"_cp) && is(prev, "на"_cp)) ||
        (is(prev, "на"_cp) && one_of(c.P(2), {"височина"_cp, "височината"_cp, "дължина"_cp, "дължината"_cp,
                                              "продължителност"_cp, "продължителността"_cp})) ||
        is(prev, "разузнавателни"_cp) || one_of(prev, {"преди"_cp, "след"_cp}))
      return std::string("п`олета"_cp);
    if (one_of(prev, {"две"_cp, "двете"_cp, "ловни"_cp, "ловните"_cp, "широки"_cp, "широките"_cp}))
      return std::string("пол`ета"_cp);
    return std::nullopt;
  }
  // въ́лна the wool after "от" or a material's adjective (пуловер от
  // въ́лна, овча въ́лна), else вълна́ the wave (вълна́ от протести);
  // ко́са (slanting) before черта or линия, as пра́ва линия, else коса́
  // the hair.
  if (is(w, "вълна"_cp)) {
    if (!is(next, "от"_cp) && one_of(prev, {"от"_cp, "овча"_cp, "агнешка"_cp, "камилска"_cp, "кашмирска"_cp, "мериносова"_cp,
                      "непрана"_cp, "прана"_cp, "чиста"_cp}))
      return std::string("в`ълна"_cp);
    return std::nullopt;
  }
  if (is(w, "коса"_cp)) {
    if (one_of(next, {"черта"_cp, "линия"_cp, "чертичка"_cp})) return std::string("к`оса"_cp);
    return std::nullopt;
  }
  // само́ (alone) after the copula or остана, оставам with nothing after it
  // that "only" would stand before (Детето остана само́ вкъщи); са́мо before
  // a noun phrase, a number or a preposition (беше са́мо дете, остана са́мо
  // един, са́мо за теб) and elsewhere, where "only" is far the more used.
  if (is(w, "само"_cp)) {
    const bool link = copula_form(prev) || one_of(prev, {"остана"_cp, "останах"_cp, "останахме"_cp,
                                                          "останаха"_cp, "остане"_cp, "останат"_cp, "остава"_cp,
                                                          "оставаше"_cp, "оставам"_cp});
    if (link && (next.empty() || !(all_digits(next) || determiner(next) || has_noun(next) || has_adj(next) ||
                                   has_type(next, kPrepositionType) ||
                                   some_analysis(next, [](const Analysis& a) { return numeral_type(a.type); }))))
      return std::string("сам`о"_cp);
    return std::string("с`амо"_cp);
  }
  if (is(w, "права"_cp) || is(w, "правата"_cp)) {
    const bool articled = is(w, "правата"_cp);
    if (one_of(next, {"линия"_cp, "посока"_cp, "линии"_cp, "черта"_cp, "отсечка"_cp, "ъгъл"_cp}))
      return std::string(articled ? "пр`авата"_cp : "пр`ава"_cp);
    if (articled && is(next, "на"_cp)) return std::string("прав`ата"_cp);
    if (!articled && (determiner(prev) || one_of(prev, {"човешки"_cp, "собственически"_cp, "юридически"_cp,
                                                        "исторически"_cp, "равни"_cp, "граждански"_cp})))
      return std::string("прав`а"_cp);
    return std::nullopt;
  }
  if (is(w, "прави"_cp) && copula_form(prev)) {
    if (person_subject(prev, c.P(2)) || one_of(next, {"за"_cp, "в"_cp})) return std::string("прав`и"_cp);
    if (has_noun(c.P(2)) && pronoun_slots(c.P(2)).empty()) return std::string("пр`ави"_cp);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> class_decision(const Context& c, const std::vector<ClassReading>& readings) {
  const auto kind_in = [&](std::initializer_list<ClassKind> kinds) {
    return single_form(readings, [&](const ClassReading& r) { return std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end(); });
  };
  const std::string& prev = c.P(1);
  const std::string& next = c.N(1);
  // A verb after "да", "ще", "нека", "ако" (its short pronouns between):
  // the present.
  if (one_of(before_clitics(c), {"да"_cp, "ще"_cp, "нека"_cp, "дано"_cp, "ако"_cp}))
    if (auto f = single_form(readings, [](const ClassReading& r) { return r.kind == ClassKind::finite && r.suf <= 5; }))
      return f;
  if (one_of(prev, {"да"_cp, "ще"_cp, "нека"_cp, "дано"_cp})) return std::nullopt;
  if (all_digits(prev) || some_analysis(prev, [](const Analysis& a) { return numeral_type(a.type); }))
    return kind_in({ClassKind::noun});
  if (has_type(prev, kPrepositionType) && !finite_form(prev)) return kind_in({ClassKind::noun, ClassKind::adjective, ClassKind::other});
  if (copula_form(prev)) {
    if (auto f = kind_in({ClassKind::adjective, ClassKind::participle})) return f;
    return kind_in({ClassKind::noun, ClassKind::adjective, ClassKind::participle});
  }
  // The subject before: a personal pronoun (past object clitics) or a noun
  // first in the clause.
  std::vector<int> slots;
  for (int k = 1; k <= 3 && slots.empty(); ++k) {
    slots = pronoun_slots(c.P(k));
    if (k < 3 && !short_object(c.P(k))) break;
  }
  if (slots.empty()) slots = subject_noun_slots(c);
  // A time word of the clause: the present or the aorist of the verb.
  if (const Tense tense = clause_tense(c); tense != Tense::none) {
    const auto of_tense = [&](const ClassReading& r) {
      return r.kind == ClassKind::finite && (slots.empty() || slot_fits(r, slots)) &&
             (tense == Tense::present ? r.suf <= 5 : r.suf >= 6 && r.suf <= 11);
    };
    if (auto f = single_form(readings, of_tense)) return f;
  }
  if (!slots.empty())
    if (auto f = subject_form(readings, slots)) return f;
  // A determiner or an adjective of no other reading before: a noun or
  // adjective (тежки рани); a neuter adjective in -о or -е stands for an
  // adverb as often (бързо отговори), so it decides nothing.
  const bool adjective_before = !prev.empty() && !short_object(prev) && has_adj(prev) && !has_noun(prev) &&
                                !finite_form(prev) && !one_of(prev.substr(prev.size() - 1), {"о"_cp, "е"_cp});
  if (determiner(prev) || adjective_before)
    if (auto f = kind_in({ClassKind::noun, ClassKind::adjective})) return f;
  // A word opening its clause right before a verb: its subject noun, not
  // an articled adjective, which would stand before its noun (Кози́те
  // пасат, though пасат is a noun too; ко́зите кожи).
  if (c.first() && !next.empty() && finite_form(next))
    if (auto f = kind_in({ClassKind::noun})) return f;
  // The imperative at the start of a clause, before its object (Сложи́
  // книгата, Купи́ ми хляб).
  if (c.first() && !next.empty() && !finite_form(next) &&
      (has_noun(next) || short_object(next) || determiner(next)))
    if (auto f = single_form(readings, [](const ClassReading& r) { return r.kind == ClassKind::finite && r.suf == 18; }))
      return f;
  if (object_before(c) || (c.first() && short_object(next) && !finite_form(c.N(2))))
    return kind_in({ClassKind::finite});
  // A preposition before a noun phrase (пр`еди това, пр`еди да).
  if (!next.empty() && !finite_form(next) && kind_in({ClassKind::preposition})) return kind_in({ClassKind::preposition});
  // After a verb: an object or an adjective before it, not a second verb.
  if (!prev.empty() && finite_form(prev) && !short_object(prev))
    if (auto f = kind_in({ClassKind::noun, ClassKind::adjective, ClassKind::other})) return f;
  if (!next.empty() && has_noun(next)) return kind_in({ClassKind::adjective});
  return std::nullopt;
}

}  // namespace

Written class_stage(Context& c) {
  const std::string& W = c.U();
  if (W.empty() || has_grave(c.W()) || has_apostrophe(c.W())) return {};
  if (std::optional<std::string> f = word_decision(c)) return {true, *f, true};
  const std::vector<ClassReading> readings = class_readings(W, !c.O().empty() && cp1251::is_upper(c.O()[0]));
  if (readings.empty()) return {};
  if (std::optional<std::string> f = class_decision(c, readings)) return {true, *f, true};
  return {};
}

}  // namespace wb::phrase
