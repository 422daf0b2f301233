// The agreement of the translation's verbs with their subjects in person,
// number and tense, the number of nouns the English writes in the plural,
// and the sentence's end mark.
#include <algorithm>
#include <string>
#include <string_view>

#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "pipeline/translation/english_forms.h"
#include "pipeline/translation/sentence_translator_steps.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::translation_steps {

namespace {

using cp1251::one_of;

constexpr int kWork = 128;

// The first slots of the finite tenses and of the past active (aorist)
// participle in a verb's table; a tense's slots run person 1 to 3
// singular, then plural.
constexpr int kPresent = 0, kAorist = 6, kImperfect = 12, kTenseEnd = 18, kParticiple = 20;

bool same(std::string_view a, std::string_view b) { return cp1251::icmp(a, b) == 0; }
bool any_of_ci(std::string_view w, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view x) { return same(w, x); });
}

struct Subject {
  int person = 0;  // 0: none
  bool plural = false;
  int gender = 0;  // 0 masculine, 1 feminine, 2 neuter
};

int person_slot(const Subject& s) { return (s.person - 1) + (s.plural ? 3 : 0); }
// The participle's (and adjective's) slot for the subject: masculine,
// feminine, neuter, plural.
int gender_slot(const Subject& s) { return s.plural ? 7 : s.gender == 1 ? 3 : s.gender == 2 ? 5 : 0; }

// The person, number and gender an English subject gives its verb.
Subject subject_of(const TranslationToken& r) {
  const std::string_view e = r.english;
  if (same(e, "I")) return {1, false, 0};
  if (same(e, "you")) return {2, false, 0};
  if (same(e, "he")) return {3, false, 0};
  if (same(e, "she")) return {3, false, 1};
  if (same(e, "it")) return {3, false, 2};
  if (same(e, "we")) return {1, true, 0};
  if (same(e, "they")) return {3, true, 0};
  if (same(e, "this") || same(e, "that")) return {3, false, 2};  // това е, онова е
  if (r.noun) return {3, r.agreement.plural != 0, r.agreement.gender > 2 ? 0 : int(r.agreement.gender)};
  return {};
}

// The first word of a text and the rest after it.
std::pair<std::string, std::string> first_word(const std::string& text) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return {text, {}};
  return {text.substr(0, blank), text.substr(blank)};
}

bool is_have(std::string_view e) { return any_of_ci(e, {"have", "has", "had"}); }
bool is_verb_record(const TranslationToken& r) {
  return r.set_index == mt_class::az || r.set_index == mt_class::da || be_word(r.english);
}

// A verb reading of a word: its type and slot, a present one first, then a
// finite one, then any.
struct VerbReading {
  int type = -1, suf = -1;
  explicit operator bool() const { return type >= 0; }
};
VerbReading verb_reading(const std::string& word) {
  VerbReading present, finite, any;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    if (!ascii_verb[a.type]) return false;
    VerbReading r{a.type, a.suf};
    if (a.suf < kAorist && !present) present = r;
    if (a.suf < kTenseEnd && !finite) finite = r;
    if (!any) any = r;
    return false;
  });
  return present ? present : finite ? finite : any;
}

std::string form_of(const std::string& word, int type, int slot) {
  char lemma[kWork], form[kWork] = {};
  if (GetBgLemma(word.c_str(), type, lemma) < 0) return {};
  GetBgForm(lemma, type, slot, form);
  return form;
}

// "съм" or "бъда" in a slot.
std::string be_form(std::string_view lemma, int slot) {
  const std::string l(lemma);
  const int type = GetType(l.c_str());
  if (type < 0) return {};
  char form[kWork] = {};
  GetBgForm(l.c_str(), type, slot, form);
  return form;
}

// A key's first verb, of its main readings or else of its rare ones.
const char* any_verb_value(const SentenceTranslator& t, const std::string& key) {
  const char* v = t.verb_value(key);
  return v ? v : t.rare_verb_value(key);
}

// Whether an English verb form is a past (went, played) or a past
// participle (gone, played): irregular ones by the table, regular ones by
// -ed on a base the verb sets hold.
bool regular_past(const SentenceTranslator& t, std::string_view e) {
  for (const std::string& base : regular_past_bases(e))
    if (any_verb_value(t, base)) return true;
  return false;
}
bool english_past(const SentenceTranslator& t, std::string_view e) {
  return irregular_past(e) || regular_past(t, e);
}
bool english_participle(const SentenceTranslator& t, std::string_view e) {
  return irregular_participle(e) || regular_past(t, e);
}

// The perfective the dictionary pairs with an English verb form's verb
// (lost: загубя), or empty.
std::string perfective_of(const SentenceTranslator& t, const std::string& e) {
  std::vector<std::string> keys{e};
  for (const std::string& b : regular_past_bases(e)) keys.push_back(b);
  for (const std::string& k : keys)
    if (any_verb_value(t, cp1251::to_lower(k))) return verb_translation(k);
  return {};
}

// The imperfective translation of an English verb form or of its base
// (closed: затварям), or empty.
std::string imperfective_of(std::string_view e) {
  if (std::string v = imperfective_translation(std::string(e)); !v.empty()) return v;
  for (const std::string& b : regular_past_bases(e))
    if (std::string v = imperfective_translation(b); !v.empty()) return v;
  return {};
}

// A verb's word for the participle of an English verb: the record's own
// translation when it reads as a verb, else the verb sets' translation of
// the English word or of its base.
std::string participle_source(const SentenceTranslator& t, const TranslationToken& r, VerbReading& reading) {
  const std::string own = first_word(r.bulgarian).first;
  const bool verb = r.set_index == mt_class::az || r.set_index == mt_class::da || be_word(r.english);
  if (verb && (reading = verb_reading(own))) return own;
  std::vector<std::string> keys{r.english};
  for (const std::string& b : regular_past_bases(r.english)) keys.push_back(b);
  for (const std::string& k : keys)
    if (const char* v = any_verb_value(t, k)) {
      const std::string word = first_word(v).first;
      if ((reading = verb_reading(word))) return word;
    }
  return {};
}

// The subject a form of "be" finds after it, as in questions (where are
// the children?): the next subject before another verb.
Subject subject_after(const std::vector<TranslationToken>& rec, size_t i) {
  for (size_t k = i + 1; k < rec.size(); ++k) {
    if (is_verb_record(rec[k])) break;
    if (const Subject s = subject_of(rec[k]); s.person) return s;
  }
  return {};
}

// "have" with a past participle after it (adverbs between): the perfect,
// "съм" in the subject's person (imperfect for "had") and the participle
// in its gender and number. False when the record is no such "have".
bool perfect(const SentenceTranslator& t, std::vector<TranslationToken>& rec, size_t i, const Subject& s,
             std::vector<uint8_t>& done) {
  if (!is_have(rec[i].english)) return false;
  size_t p = i + 1;
  while (p < rec.size() && (rec[p].set_index == mt_class::adv || same(rec[p].english, "not"))) ++p;
  if (p >= rec.size()) return false;
  TranslationToken& v = rec[p];
  if (!english_participle(t, v.english)) return false;
  VerbReading reading;
  std::string word = participle_source(t, v, reading);
  if (word.empty()) return false;
  // A done thing with its object (have lost the key): the perfective.
  if (p + 1 < rec.size() && determiner(rec[p + 1].english) && !tells_habit(rec)) {
    const std::string pf = first_word(perfective_of(t, v.english)).first;
    if (const VerbReading r = pf.empty() ? VerbReading{} : verb_reading(pf); r && r.type != reading.type) {
      word = pf;
      reading = r;
    }
  }
  const std::string participle = form_of(word, reading.type, kParticiple + gender_slot(s));
  const std::string aux = be_form("съм"_cp, (same(rec[i].english, "had") ? kImperfect : kPresent) + person_slot(s));
  if (participle.empty() || aux.empty()) return false;
  rec[i].bulgarian = aux;
  v.bulgarian = participle + first_word(v.bulgarian).second;
  done[p] = 1;
  return true;
}

}  // namespace

bool be_word(std::string_view e) { return any_of_ci(e, {"am", "is", "are", "was", "were", "be", "been"}); }
bool modal_verb(std::string_view e) { return any_of_ci(e, {"can", "could", "may", "might", "must", "should"}); }

bool tells_habit(const std::vector<TranslationToken>& rec) {
  for (const TranslationToken& r : rec)
    for (size_t at = 0; at <= r.english.size();) {
      const size_t end = std::min(r.english.find('_', at), r.english.size());
      if (any_of_ci(std::string_view(r.english).substr(at, end - at),
                    {"every", "always", "often", "usually", "sometimes", "never", "each", "daily"}))
        return true;
      at = end + 1;
    }
  return false;
}

bool determiner(std::string_view e) {
  return any_of_ci(e, {"the", "a", "an", "my", "your", "his", "her", "its", "our", "their", "this", "that", "these",
                       "those"});
}

void plural_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    if (!r.noun || r.set_index != mt_class::noun || r.agreement.plural) continue;
    if (irregular_singular(r.english).empty()) {
      // Right after a subject an -s word is its verb (my mother cooks), read
      // as a noun or not.
      if (i > 0 && (rec[i - 1].noun || subject_of(rec[i - 1]).person)) continue;
      if (!english_plural(t, r.english)) continue;
    }
    auto [word, rest] = first_word(r.bulgarian);
    // The reading whose singular the word is (кола the car, not the count
    // form of кол).
    AgreementInfo a = r.agreement;
    bool bare = a.suf == 0;
    for (const AgreementInfo& n : AllNounInfo(word.c_str()))
      if (!bare && n.suf == 0) {
        a = n;
        bare = true;
      }
    if (!bare) continue;
    const int slot = a.gender == 0 ? 3 : 2;
    char lemma[kWork], form[kWork] = {};
    if (GetBgLemma(word.c_str(), a.type, lemma) < 0) continue;
    GetBgForm(lemma, a.type, slot, form);
    if (!form[0] || std::string_view(form) == lemma) continue;
    r.bulgarian = form + rest;
    a.suf = uint16_t(slot);
    a.plural = 1;
    r.agreement = a;
  }
}

bool english_plural(const SentenceTranslator& t, const std::string& english) {
  if (const std::string s = irregular_singular(english); !s.empty()) return t.is_noun_key(s);
  if (english.size() < 4 || english.back() != 's' || english.find('_') != std::string::npos) return false;
  if (english.ends_with("ss") || english.ends_with("us") || english.ends_with("is")) return false;
  // The English singular is a key of the sets too: the word is its plural.
  if (t.is_noun_key(english.substr(0, english.size() - 1))) return true;
  if (english.size() > 4 && english.ends_with("ies") && t.is_noun_key(english.substr(0, english.size() - 3) + "y"))
    return true;
  return english.ends_with("es") && t.is_noun_key(english.substr(0, english.size() - 2));
}

void verbs_agree_with_subjects(const SentenceTranslator& t, std::vector<TranslationToken>& rec) {
  Subject s;
  Subject carried;  // the last verb's subject: a verb after "to" takes it too (искаме да играем)
  const bool habitual = tells_habit(rec);
  std::vector<uint8_t> done(rec.size(), 0);
  bool after_preposition = false;  // a noun there is no subject when one came before it
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    if (r.set_index == mt_class::prep) after_preposition = true;
    if (done[i] || one_of(r.english, {"the", "a", "an"})) continue;
    if (const Subject here = subject_of(r); here.person) {
      // The car of my brother is: the car's verb (Колата на моя брат е).
      if (!after_preposition || !s.person) s = here;
      after_preposition = false;
      continue;
    }
    const bool be = be_word(r.english);
    if (!be && r.set_index != mt_class::az && r.set_index != mt_class::da) continue;
    // A verb after "to" or a modal verb takes the subject of the verb
    // before it (искаме да играем; мога да плувам).
    const bool modal = i >= 1 && modal_verb(rec[i - 1].english);
    const bool after_to = i >= 1 && (same(rec[i - 1].english, "to") || modal) && carried.person && !s.person;
    const Subject subject = after_to ? carried
                            : s.person ? s
                            : be || is_have(r.english) ? subject_after(rec, i)
                                                       : Subject{};
    if (!subject.person) continue;
    if (perfect(t, rec, i, subject, done)) {
      s = {};
      continue;
    }
    // A single act bound by да, its object determined, is told by the
    // perfective where the dictionary pairs one (мога да отворя прозореца).
    if (after_to && !be && !habitual && i + 1 < rec.size() &&
        (determiner(rec[i + 1].english) || object_pronoun_word(rec[i + 1].english)))
      if (const std::string pf = perfective_of(t, r.english); !pf.empty()) r.bulgarian = pf.substr(0, kTranslationTextMax);
    auto [word, rest] = first_word(r.bulgarian);
    std::string form;
    if (be) {
      const std::string_view e = r.english;
      const bool future = i > 0 && any_of_ci(rec[i - 1].english, {"will", "shall", "'ll"});
      if (same(e, "been"))
        form = be_form("съм"_cp, kParticiple + gender_slot(subject));
      else if (same(e, "be") && future)
        form = be_form("бъда"_cp, kPresent + person_slot(subject));
      else
        form = be_form("съм"_cp, (any_of_ci(e, {"was", "were"}) ? kImperfect : kPresent) + person_slot(subject));
    } else if (VerbReading v = verb_reading(word)) {
      // The tense of the word itself (беше, имаше), or of the English.
      int tense = v.suf < kAorist ? kPresent : v.suf < kImperfect ? kAorist : v.suf < kTenseEnd ? kImperfect : -1;
      const bool past = tense == kPresent && (english_past(t, r.english) || r.settled == kSettledPast ||
                                               r.settled == kSettledPastGoingOn);
      if (past) tense = kAorist;
      if (tense < 0) continue;
      // A past habit, or a past going on, is told in the imperfect
      // (отваряше всяка сутрин; спеше).
      const bool habit = past && (habitual || r.settled == kSettledPastGoingOn);
      if (habit) tense = kImperfect;
      // A single act to come is told by the perfective (ще видиш), a habit
      // by the imperfective.
      const bool future = i > 0 && any_of_ci(rec[i - 1].english, {"will", "shall", "'ll"});
      if (future && tense == kPresent && !habitual && !ascii_verb_da[v.type])
        if (const std::string pf = first_word(perfective_of(t, r.english)).first; !pf.empty())
          if (const VerbReading a = verb_reading(pf); a && ascii_verb_da[a.type]) word = pf, v = a;
      // A perfective has no present of its own (Той вземе is no sentence),
      // nor a habit: the verb's imperfective translation, unless ще or да
      // comes before.
      const bool bound = future || (i > 0 && any_of_ci(rec[i - 1].english, {"to", "can", "could", "must", "may",
                                                                             "should", "would"}));
      if ((tense == kPresent || habit) && !bound && ascii_verb_da[v.type])
        if (const std::string az = imperfective_of(r.english); !az.empty()) {
          const auto [alt, alt_rest] = first_word(az);
          if (const VerbReading a = verb_reading(alt)) word = alt, rest = alt_rest, v = a;
        }
      // трябва of "must" has no person (Аз трябва да отида; трябвах is "I
      // was needed").
      const bool impersonal = same(word, "трябвам"_cp) || same(word, "трябва"_cp);
      form = form_of(word, v.type, tense + person_slot(impersonal ? Subject{3, false, 0} : subject));
    } else {
      continue;
    }
    if (!form.empty()) r.bulgarian = form + rest;
    // да joins a modal verb to the verb after it (мога да плувам).
    if (modal && !be) r.bulgarian = (std::string("да "_cp) + r.bulgarian).substr(0, kTranslationTextMax);
    carried = subject;
    s = {};  // one verb a subject
  }
}

void completed_pasts(const SentenceTranslator& t, std::vector<TranslationToken>& rec) {
  if (tells_habit(rec)) return;
  for (size_t i = 1; i + 1 < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    const std::string& e = r.english;
    if (r.settled || e.find('_') != std::string::npos || be_word(e) || is_have(e) || !english_past(t, e) ||
        !subject_of(rec[i - 1]).person || !determiner(rec[i + 1].english))
      continue;
    if (const std::string v = perfective_of(t, e); !v.empty()) {
      r.bulgarian = v.substr(0, kTranslationTextMax);
      r.set_index = mt_class::da;
      r.noun = 0;
    }
  }
}

void be_questions(std::vector<TranslationToken>& rec, std::string_view end) {
  const size_t at = end.find_first_not_of(' ');
  if (at == std::string_view::npos || end[at] != '?' || rec.size() < 3 || !be_word(rec[0].english)) return;
  TranslationToken& last = rec.back();
  if (last.bulgarian.empty() || is_verb_record(last) ||
      any_of_ci(last.english, {"I", "you", "he", "she", "it", "we", "they"}))
    return;
  last.bulgarian += " " + std::string("ли"_cp) + " " + rec[0].bulgarian;
  rec[0].bulgarian.clear();
  rec[1].separator = " ";
}

void one_end_mark(std::string& text, std::string_view end) {
  const size_t at = end.find_first_not_of(' ');
  if (at == std::string_view::npos || text.empty()) return;
  const char mark = end[at];
  if ((mark == '?' || mark == '!' || mark == '.') && text.back() == mark) text.pop_back();
}

}  // namespace wb::translation_steps
