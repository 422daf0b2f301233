// English phrases whose Bulgarian is built otherwise than word by word:
// time phrases (in the morning: сутринта), the plural senses of "men", the
// imperative of a sentence opened by a verb's base, and the perfective
// partner of a verb that the sets pair.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/list_tables.h"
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
namespace lt = list_tables;

using lt::c_set_row;

constexpr int kBytes = 128;
// A verb's slot of the imperative singular; a noun's of its short article.
constexpr int kImperative = 18, kArticled = 1;

constexpr std::array kAzRows = {c_set_row("c_az11"), c_set_row("c_az12"), c_set_row("c_az13"), c_set_row("c_az14"),
                                c_set_row("c_az15"), c_set_row("c_az16"), c_set_row("c_az17"), c_set_row("c_az18"),
                                c_set_row("c_az19")};
constexpr int kDaRow = c_set_row("c_da11");
constexpr std::array kRareVerbRows = {c_set_row("c_r_v11"), c_set_row("c_r_v12"), c_set_row("c_r_v13"),
                                      c_set_row("c_r_v14")};
constexpr std::array kNounSenses = {c_set_row("c_c11"), c_set_row("c_c12"), c_set_row("c_c13"), c_set_row("c_c14"),
                                    c_set_row("c_c15"), c_set_row("c_c16"), c_set_row("c_c17"), c_set_row("c_c18"),
                                    c_set_row("c_c19")};

bool equal_ci(std::string_view a, std::string_view b) { return cp1251::icmp(a, b) == 0; }

std::string lowered(std::string_view s) { return cp1251::to_lower(std::string(s)); }

std::string first_word_of(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

std::string value_in(int row, const std::string& key) {
  const WordPair* p = find_in_c(row, key.c_str());
  return p && p->value && p->value[0] ? std::string(p->value) : std::string();
}

size_t common_start(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && cp1251::to_lower(a[n]) == cp1251::to_lower(b[n])) ++n;
  return n;
}

// The lemma of the word's first verb reading, and its type; empty when it
// reads as no verb.
std::string verb_lemma(const std::string& word, int& type) {
  type = -1;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    if (ascii_verb[a.type]) type = a.type;
    return type >= 0;
  });
  char lemma[kBytes];
  if (type < 0 || GetBgLemma(word.c_str(), type, lemma) < 0) return {};
  return lemma;
}

// The verb's word in a slot, or empty (GetBgForm gives the lemma for a
// slot the type lacks).
std::string verb_form(const std::string& word, int slot) {
  int type = -1;
  const std::string lemma = verb_lemma(word, type);
  if (lemma.empty()) return {};
  char form[kBytes] = {};
  GetBgForm(lemma.c_str(), type, slot, form);
  if (!form[0] || (slot != 0 && std::string_view(form) == lemma)) return {};
  return form;
}

// A key whose verbs are its rare reading (finish: завършвам, завърша):
// the perfective that shares the first one's start, else the first.
std::string rare_verb_translation(const std::string& key) {
  std::string first, perfective;
  for (int row : kRareVerbRows) {
    const std::string v = value_in(row, key);
    const std::string w = first_word_of(v);
    if (w.empty()) continue;
    if (first.empty()) first = v;
    else if (perfective.empty() && TypeHasAscii(w.c_str(), ascii_verb_da) != -1 &&
             common_start(first_word_of(first), w) >= 3)
      perfective = v;
  }
  return perfective.empty() ? first : perfective;
}

}  // namespace

std::string verb_translation(const std::string& english_key) {
  const std::string key = lowered(english_key);
  const std::string az = value_in(kAzRows[0], key);
  if (az.empty() && !value_in(kDaRow, key).empty()) return value_in(kDaRow, key);
  if (az.empty()) return rare_verb_translation(key);
  const std::string da = value_in(kDaRow, key);
  const std::string a = first_word_of(az), d = first_word_of(da);
  // The partner must read as a perfective verb.
  if (d.empty() || equal_ci(a, d) || TypeHasAscii(d.c_str(), ascii_verb_da) == -1) return az;
  // A perfective made by a prefix (на-пиша, за-губя), or one that shares
  // the stem's start (отворя: отварям, видя: виждам).
  const bool prefixed = d.size() > a.size() && d.size() <= a.size() + 4 && equal_ci(d.substr(d.size() - a.size()), a);
  if (!prefixed && common_start(a, d) < 2) return az;
  if (prefixed) {
    // Unless another sense is its own partner (запиша: записвам, not пиша)
    // and it is no sense of its own (загубя is, for "lose").
    bool own_sense = false, other_partner = false;
    for (size_t i = 1; i < kAzRows.size(); ++i) {
      const std::string w = first_word_of(value_in(kAzRows[i], key));
      if (w.empty()) continue;
      if (equal_ci(w, d)) own_sense = true;
      else if (!equal_ci(w, a) && common_start(w, d) >= 3) other_partner = true;
    }
    if (other_partner && !own_sense) return az;
  }
  return da;
}

std::string imperfective_translation(const std::string& english_key) {
  const std::string key = lowered(english_key);
  for (int row : kAzRows) {
    const std::string v = value_in(row, key);
    const std::string w = first_word_of(v);
    bool imperfective = false;  // as its own first person (вземам; взема is its third)
    walk_analyses(w.c_str(), [&](const Analysis& a) { return imperfective = ascii_verb_az[a.type] && a.suf == 0; });
    if (imperfective) return v;
  }
  return {};
}

void plural_senses(std::vector<TranslationToken>& rec) {
  const std::string person = first_word_of(value_in(kNounSenses[0], "person"));
  if (person.empty()) return;
  for (TranslationToken& r : rec) {
    const std::string singular = irregular_singular(r.english);
    if (r.set_index != mt_class::noun || singular.empty() || equal_ci(singular, "person") ||
        !equal_ci(first_word_of(r.bulgarian), person))
      continue;
    const std::string key = r.english;
    for (size_t i = 1; i < kNounSenses.size(); ++i) {
      const std::string v = value_in(kNounSenses[i], key);
      if (v.empty()) break;
      if (!equal_ci(first_word_of(v), person)) {
        r.bulgarian = v.substr(0, kTranslationTextMax);
        break;
      }
    }
  }
}

namespace {

bool sentence_mark(std::string_view end, std::string_view marks) {
  const size_t at = end.find_first_not_of(' ');
  return at != std::string_view::npos && marks.find(end[at]) != std::string_view::npos;
}

// Words after which an English verb's base opening a sentence is an
// order: its object's determiner, a pronoun, a place or time word.
bool opens_order_rest(const TranslationToken& next) {
  const std::string e = lowered(next.english);
  return determiner(e) ||
         one_of(e, {"me", "him", "us", "them", "it", "here", "there", "now", "home", "away", "back", "in", "out", "up",
                    "down", "on", "off", "to", "at", "for", "with", "please"}) ||
         next.set_index == mt_class::adv || next.set_index == mt_class::where || next.set_index == mt_class::when;
}

// Imperatives the language takes from another stem: дойда's is ела (real
// text uses ела many times as often as the regular дойди).
constexpr std::pair<std::string_view, std::string_view> kSuppletiveOrders[] = {{"дойди"_cp, "ела"_cp}};

// Verbs whose person is in the dative (помогни ми, кажи ми, прости ми):
// `only` when that person is their one object (помагам на хората,
// отговарям на въпроса), else when a thing follows it (кажи ми истината).
struct PersonVerb {
  std::string_view lemma;
  bool only;
};
constexpr PersonVerb kPersonVerbs[] = {
    {"помогна"_cp, true},    {"помагам"_cp, true},   {"отговоря"_cp, true}, {"отговарям"_cp, true},
    {"благодаря"_cp, true},  {"звъня"_cp, true},     {"звънна"_cp, true},   {"позвъня"_cp, true},
    {"преча"_cp, true},      {"попреча"_cp, true},   {"вярвам"_cp, true},   {"повярвам"_cp, true},
    {"простя"_cp, true},     {"прощавам"_cp, true},  {"кажа"_cp, false},    {"казвам"_cp, false},
    {"покажа"_cp, false},    {"показвам"_cp, false}, {"обясня"_cp, false},  {"обяснявам"_cp, false},
    {"донеса"_cp, false},    {"донасям"_cp, false},  {"изпратя"_cp, false}, {"пращам"_cp, false},
    {"изпращам"_cp, false},  {"пиша"_cp, false},     {"напиша"_cp, false},  {"дам"_cp, false},
    {"давам"_cp, false},     {"купя"_cp, false},     {"купувам"_cp, false}, {"предложа"_cp, false},
    {"предлагам"_cp, false}, {"обещая"_cp, false},   {"обещавам"_cp, false}};
const PersonVerb* person_verb(std::string_view lemma) {
  for (const PersonVerb& v : kPersonVerbs)
    if (v.lemma == lemma) return &v;
  return nullptr;
}
// Each English object pronoun with its short accusative and dative.
struct ObjectPronoun {
  std::string_view english, accusative, dative, full;
};
constexpr ObjectPronoun kObjectPronouns[] = {
    {"me", "ме"_cp, "ми"_cp, "мен"_cp},   {"you", "те"_cp, "ти"_cp, "теб"_cp}, {"him", "го"_cp, "му"_cp, "него"_cp},
    {"her", "я"_cp, "й"_cp, "нея"_cp},    {"it", "го"_cp, "му"_cp, "него"_cp}, {"us", "ни"_cp, "ни"_cp, "нас"_cp},
    {"them", "ги"_cp, "им"_cp, "тях"_cp}};
const ObjectPronoun* object_pronoun(std::string_view english) {
  for (const ObjectPronoun& p : kObjectPronouns)
    if (equal_ci(english, p.english)) return &p;
  return nullptr;
}
// Words of time that stand alone after an object (saw her yesterday).
bool time_word(std::string_view english) {
  return one_of(lowered(english), {"yesterday", "today", "tomorrow", "tonight", "now", "again", "later", "often"});
}

}  // namespace

void imperatives(const SentenceTranslator& t, std::vector<TranslationToken>& rec, std::string_view end) {
  if (rec.empty() || !sentence_mark(end, ".!")) return;
  TranslationToken& r = rec[0];
  const std::string e = lowered(r.english);
  if (e.find('_') != std::string::npos || e.ends_with("ing") || be_word(e) ||
      one_of(e, {"do", "let", "have", "will", "can", "may", "must", "shall", "please"}) || !t.verb_value(e) ||
      !regular_past_bases(e).empty() || irregular_past(e) || english_plural(t, e))
    return;
  if (rec.size() == 1 ? !sentence_mark(end, "!") : !opens_order_rest(rec[1])) return;
  // A form of "be" later makes the word a subject (fish in the river are cold).
  if (std::any_of(rec.begin() + 1, rec.end(), [](const TranslationToken& x) { return be_word(x.english); })) return;
  const std::string v = verb_translation(e);
  const size_t blank = v.find(' ');
  std::string order = verb_form(v.substr(0, blank), kImperative);
  if (order.empty()) return;
  for (const auto& [regular, own] : kSuppletiveOrders)
    if (order == regular) order = own;
  r.bulgarian = (order + (blank == std::string::npos ? std::string() : v.substr(blank))).substr(0, kTranslationTextMax);
  r.set_index = mt_class::da;
  // The person after such an order, in the dative (Help me: Помогни ми).
  if (rec.size() < 2 || blank != std::string::npos || !person_verb(v)) return;
  if (const ObjectPronoun* p = object_pronoun(rec[1].english)) rec[1].bulgarian = std::string(p->dative);
}

namespace {

enum class TimeShape { articled, bare };

// An English time noun, the prepositions it takes, and the Bulgarian
// preposition ("" none) and shape of the noun that stand for them.
struct TimePhrase {
  std::string_view noun;
  std::array<std::string_view, 4> english;
  std::string_view bulgarian;
  TimeShape shape;
};

const TimePhrase* time_phrase(std::string_view noun, std::string_view preposition, bool the) {
  static constexpr TimePhrase kPhrases[] = {
      {"morning", {"in"}, "", TimeShape::articled},          {"evening", {"in"}, "", TimeShape::articled},
      {"afternoon", {"in"}, "", TimeShape::bare},            {"night", {"at", "in", "during"}, "през"_cp,
                                                               TimeShape::articled},
      {"weekend", {"at", "on", "over", "during"}, "през"_cp, TimeShape::articled},
      {"spring", {"in", "during"}, "през"_cp, TimeShape::articled},
      {"summer", {"in", "during"}, "през"_cp, TimeShape::articled},
      {"autumn", {"in", "during"}, "през"_cp, TimeShape::articled},
      {"winter", {"in", "during"}, "през"_cp, TimeShape::articled},
      {"midnight", {"at"}, "в"_cp, TimeShape::bare},
      {"monday", {"on"}, "в"_cp, TimeShape::bare},          {"tuesday", {"on"}, "в"_cp, TimeShape::bare},
      {"wednesday", {"on"}, "в"_cp, TimeShape::bare},       {"thursday", {"on"}, "в"_cp, TimeShape::bare},
      {"friday", {"on"}, "в"_cp, TimeShape::bare},          {"saturday", {"on"}, "в"_cp, TimeShape::bare},
      {"sunday", {"on"}, "в"_cp, TimeShape::bare},
  };
  std::string n = lowered(noun);
  // On Mondays: the day's name.
  if (n.ends_with("days") && n.size() > 6) n.pop_back();
  for (const TimePhrase& p : kPhrases) {
    if (p.noun != n) continue;
    // "the" before parts of the day, none before a day's name or at night.
    const bool day_name = n.ends_with("day");
    if (day_name && the) return nullptr;
    if (n == "night" && equal_ci(preposition, "at") && the) return nullptr;
    if ((n == "morning" || n == "evening" || n == "afternoon") && !the) return nullptr;
    for (std::string_view e : p.english)
      if (!e.empty() && equal_ci(preposition, e)) return &p;
  }
  return nullptr;
}

}  // namespace

void time_phrases(std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i + 1 < rec.size(); ++i) {
    TranslationToken& prep = rec[i];
    if (prep.english.find('_') != std::string::npos) continue;
    const bool the = equal_ci(rec[i + 1].english, "the");
    const size_t k = the ? i + 2 : i + 1;
    if (k >= rec.size()) continue;
    TranslationToken& noun = rec[k];
    const TimePhrase* p = time_phrase(noun.english, prep.english, the);
    if (!p || noun.bulgarian.empty()) continue;
    const size_t blank = noun.bulgarian.find(' ');
    std::string word = noun.bulgarian.substr(0, blank);
    std::string rest = blank == std::string::npos ? std::string() : noun.bulgarian.substr(blank);
    // A translation that holds its preposition already (в неделя).
    if (!rest.empty() && equal_ci(word, p->bulgarian)) {
      word = rest.substr(1, rest.find(' ', 1) - 1);
      rest = rest.substr(1 + word.size());
    }
    // The noun's reading (лято, not the participle of лея).
    int type = noun.noun && noun.agreement.type >= 0 && ascii_noun[noun.agreement.type] ? noun.agreement.type : -1;
    if (type < 0)
      for (const AgreementInfo& n : AllNounInfo(word.c_str()))
        if (type < 0 || n.suf == 0) type = n.type;
    char lemma[kBytes], form[kBytes] = {};
    if (type < 0 || GetBgLemma(word.c_str(), type, lemma) < 0) continue;
    if (p->shape == TimeShape::articled) GetBgForm(lemma, type, kArticled, form);
    else std::snprintf(form, sizeof form, "%s", lemma);
    if (!form[0]) continue;
    std::string before(p->bulgarian);
    // в before в or ф: във (във вторник).
    if (equal_ci(before, "в"_cp) && one_of(std::string_view(form, 1), {"в"_cp, "ф"_cp}))
      before = "във"_cp;
    prep.bulgarian = before;
    prep.set_index = mt_class::prep;
    noun.bulgarian = (form + rest).substr(0, kTranslationTextMax);
  }
}

bool object_pronoun_word(std::string_view english) { return object_pronoun(english) != nullptr; }

void to_before_nouns(std::vector<TranslationToken>& rec) {
  static constexpr std::string_view kMotion[] = {
      "go",    "goes",    "went",      "gone",     "going",  "come",   "comes", "came",  "coming", "drive",
      "drives", "drove",  "driven",    "driving",  "walk",   "walks",  "walked", "walking", "run", "runs",
      "ran",   "running", "travel",    "travels",  "travelled", "traveled", "fly", "flies", "flew", "flown",
      "return", "returns", "returned", "move",     "moves",  "moved",  "ride",  "rides", "rode",  "hurry",
      "hurried", "from"};
  for (size_t i = 1; i + 1 < rec.size(); ++i) {
    TranslationToken& to = rec[i];
    if (!equal_ci(to.english, "to")) continue;
    const TranslationToken& next = rec[i + 1];
    const std::string n = lowered(next.english);
    const bool number = !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool noun = next.noun || next.set_index == mt_class::noun || determiner(n);
    if (!noun && !number) continue;
    // Phrases of place (close to the city: близо до града; next to the bed:
    // до леглото) and "listen to" (слушам радиото), whose "to" is no word.
    const std::string before = lowered(rec[i - 1].english);
    if (one_of(before, {"close", "near", "next"})) {
      rec[i - 1].bulgarian = before == "next" ? std::string() : std::string("близо"_cp);
      rec[i - 1].set_index = mt_class::adv;
      to.bulgarian = "до"_cp;
      to.set_index = mt_class::prep;
      continue;
    }
    if (one_of(before, {"listen", "listens", "listened", "listening"})) {
      to.bulgarian.clear();
      continue;
    }
    // A verb of motion before it (or "from": from 9 to 5) says where to
    // (до); else it is a person or thing given to (на).
    bool motion = number;
    for (size_t k = i; k-- > 0 && !motion;)
      for (std::string_view m : kMotion)
        if (equal_ci(rec[k].english, m)) motion = true;
    to.bulgarian = std::string(motion ? "до"_cp : "на"_cp);
    to.set_index = mt_class::prep;
  }
}

namespace {

// The verb "do" stands before: a single act in the past (did not see: не
// видя; did you write: написа ли), else the imperfective (does not see: не
// вижда).
std::string do_verb(const std::string& base, bool past) {
  std::string v = past ? verb_translation(base) : imperfective_translation(base);
  if (v.empty()) v = past ? imperfective_translation(base) : verb_translation(base);
  return v;
}

// The imperfective translation of an -ing form, its base into `base`
// (reading: чета, read); empty when none of its bases is a verb.
std::string ing_verb(std::string_view english, std::string& base) {
  for (const std::string& b : ing_bases(english))
    if (std::string v = do_verb(b, false); !v.empty()) {
      base = b;
      return v;
    }
  return {};
}

// A word lowered with the typographic apostrophe (0x92 in 1251) made
// plain: don\x92t reads as don't.
std::string plain_word(std::string_view english) {
  std::string e = lowered(english);
  std::replace(e.begin(), e.end(), '\x92', '\'');
  return e;
}

constexpr std::string_view kSubjectPronouns[] = {"i", "you", "he", "she", "it", "we", "they"};

// A record that a rule has made say nothing, and that no later step reads
// as the English it stood for ("be" in "is reading").
void silence(TranslationToken& r) {
  r.english.clear();
  r.bulgarian.clear();
  r.set_index = mt_class::none;
  r.noun = 0;
}

// A record a rule has made a verb of: its translation, settled so.
void make_verb(TranslationToken& r, const std::string& bulgarian, uint8_t settled = kSettled) {
  r.bulgarian = bulgarian.substr(0, kTranslationTextMax);
  r.set_index = mt_class::az;
  r.noun = 0;
  r.settled = settled;
}

}  // namespace

void possessives(std::vector<TranslationToken>& rec) {
  for (size_t k = 0; k + 1 < rec.size(); ++k) {
    const std::string e = plain_word(rec[k].english);
    // my brother's car, the children's room, my parents' house.
    const size_t cut = e.ends_with("'s") ? 2 : e.ends_with("s'") ? 1 : 0;
    if (!cut || e.size() <= cut + 1 || e.find('_') != std::string::npos) continue;
    const std::string owner = rec[k].english.substr(0, e.size() - cut);
    // let's, it's, that's, he's: a verb after them, no owner.
    if (one_of(lowered(owner), {"let", "it", "that", "this", "what", "who", "where", "when", "why", "how", "he",
                                "she", "there", "here"}))
      continue;
    // The thing owned: the first noun after it, adjectives before it.
    size_t j = k + 1;
    while (j < rec.size() && j <= k + 3 && !rec[j].noun && rec[j].set_index != mt_class::noun) ++j;
    if (j >= rec.size() || j > k + 3) continue;
    const size_t first = k > 0 && determiner(rec[k - 1].english) ? k - 1 : k;
    // The order of "the car of my brother", whose words the rest reads as
    // it reads them: колата на моя брат.
    TranslationToken the, of;
    the.english = the.bulgarian = "the";
    the.separator = rec[first].separator;
    of.english = "of";
    of.bulgarian = "на"_cp;
    of.set_index = mt_class::prep;
    of.separator = " ";
    TranslationToken who = rec[k];
    who.english = owner;
    if (const std::string noun = value_in(kNounSenses[0], lowered(owner)); !noun.empty()) {
      who.bulgarian = noun.substr(0, kTranslationTextMax);
      who.set_index = mt_class::noun;
    } else {
      who.bulgarian = owner;  // a name keeps its spelling
    }
    std::vector<TranslationToken> phrase{std::move(the)};
    for (size_t i = k + 1; i <= j; ++i) phrase.push_back(std::move(rec[i]));
    phrase[1].separator = " ";
    phrase.push_back(std::move(of));
    for (size_t i = first; i < k; ++i) {
      phrase.push_back(std::move(rec[i]));
      phrase.back().separator = " ";
    }
    who.separator = " ";
    phrase.push_back(std::move(who));
    rec.erase(rec.begin() + long(first), rec.begin() + long(j) + 1);
    rec.insert(rec.begin() + long(first), std::make_move_iterator(phrase.begin()), std::make_move_iterator(phrase.end()));
    k = first + phrase.size() - 1;
  }
}

void negations_with_do(std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i + 1 < rec.size(); ++i) {
    const std::string e = plain_word(rec[i].english);
    // don't, doesn't, didn't.
    const bool contracted = e.ends_with("n't");
    const std::string_view d = std::string_view(e).substr(0, e.size() - (contracted ? 3 : 0));
    if (!one_of(d, {"do", "does", "did"}) || (!contracted && !equal_ci(rec[i + 1].english, "not"))) continue;
    const size_t v = contracted ? i + 1 : i + 2;
    if (v >= rec.size()) continue;
    TranslationToken& verb = rec[v];
    const std::string base = lowered(verb.english);
    if (be_word(base) || base.find('_') != std::string::npos) continue;
    std::string bulgarian = do_verb(base, d == "did");
    if (bulgarian.empty()) continue;
    // "do" says nothing and "not" is не; the verb takes the tense "do" had.
    // имам says it in one word: нямам (I don't have: нямам).
    const bool has_not = first_word_of(bulgarian) == "имам"_cp;
    if (has_not) bulgarian = std::string("ня"_cp) + bulgarian.substr(1);
    const std::string no = has_not ? std::string() : std::string("не"_cp);
    TranslationToken& aux = rec[i];
    aux.set_index = mt_class::none;
    aux.noun = 0;
    aux.bulgarian = contracted ? no : std::string();
    if (!contracted) rec[i + 1].bulgarian = no;
    make_verb(verb, bulgarian, d == "did" ? kSettledPast : kSettled);
    if (d == "did") verb.english = simple_past(base);
    // "any" after it goes unsaid (We don't have any money: Нямаме пари).
    if (v + 1 < rec.size() && equal_ci(rec[v + 1].english, "any")) rec[v + 1].bulgarian.clear();
    // Opening the sentence, it forbids: не and the imperfective's order
    // (Don't go! Не отивай!; Don't worry. Не се тревожи.).
    if (i == 0 && d == "do" && !has_not) {
      const std::string v_az = imperfective_translation(base);
      const size_t blank = v_az.find(' ');
      if (const std::string order = verb_form(v_az.substr(0, blank), kImperative); !order.empty())
        verb.bulgarian = (order + (blank == std::string::npos ? std::string() : v_az.substr(blank))).substr(0, kTranslationTextMax);
    }
  }
}

void continuous_tenses(std::vector<TranslationToken>& rec) {
  for (size_t i = 1; i + 1 < rec.size(); ++i) {
    const std::string be = lowered(rec[i].english);
    const bool past = one_of(be, {"was", "were"});
    if (!past && !one_of(be, {"am", "is", "are", "'m", "'re"})) continue;
    const bool negated = equal_ci(rec[i + 1].english, "not");
    const size_t v = negated ? i + 2 : i + 1;
    if (v >= rec.size()) continue;
    TranslationToken& verb = rec[v];
    std::string base;
    const std::string bulgarian = ing_verb(verb.english, base);
    if (bulgarian.empty()) continue;
    // "going to" and a verb: what will be (I am going to buy a car: Ще
    // купя кола).
    if (base == "go" && !negated && v + 2 < rec.size() && equal_ci(rec[v + 1].english, "to") &&
        !do_verb(lowered(rec[v + 2].english), false).empty() && !determiner(rec[v + 2].english)) {
      silence(rec[i]);
      silence(rec[v]);
      rec[v + 1].english = "will";
      rec[v + 1].bulgarian = "ще"_cp;
      rec[v + 1].set_index = mt_class::none;
      make_verb(rec[v + 2], do_verb(lowered(rec[v + 2].english), false));
      continue;
    }
    // "be" says nothing; the verb is in the present, or in the imperfect
    // for a past going on (was sleeping: спеше).
    silence(rec[i]);
    if (negated) rec[i + 1].bulgarian = "не"_cp;
    verb.english = past ? simple_past(base) : base;
    make_verb(verb, bulgarian, past ? kSettledPastGoingOn : kSettled);
  }
}

void there_is(std::vector<TranslationToken>& rec, std::string_view end) {
  auto word = [&](size_t i) { return i < rec.size() ? lowered(rec[i].english) : std::string(); };
  auto say = [&](size_t i, std::string_view bulgarian) {
    silence(rec[i]);
    rec[i].bulgarian = std::string(bulgarian);
  };
  auto present = [](const std::string& be) { return one_of(be, {"is", "are", "'s"}); };
  auto past = [](const std::string& be) { return one_of(be, {"was", "were"}); };
  // A question: "Is there any milk?" Има ли мляко?
  if (end.find('?') != std::string_view::npos && word(1) == "there" && (present(word(0)) || past(word(0)))) {
    say(0, std::string(present(word(0)) ? "има"_cp : "имаше"_cp) + " " + std::string("ли"_cp));
    say(1, "");
    if (word(2) == "any") say(2, "");
    return;
  }
  for (size_t i = 0; i < rec.size(); ++i) {
    const std::string w = word(i);
    if (!w.starts_with("there") || (i > 0 && !one_of(word(i - 1), {"and", "but", "because", "when", "if", "so"})))
      continue;
    // "there" and "be" apart, or one window (there_is).
    const bool joined = w.starts_with("there_");
    const std::string be = joined ? w.substr(6) : word(i + 1);
    const bool will = !joined && be == "will" && word(i + 2) == "be";
    if ((!joined && w != "there") || (!will && !present(be) && !past(be))) continue;
    const size_t last = joined ? i : will ? i + 2 : i + 1;
    // "no", "not" or "not any" after it: няма (There is no time: Няма време).
    const bool none = word(last + 1) == "no" || word(last + 1) == "not";
    say(i, "");
    if (will) say(i + 1, "ще"_cp);
    say(last, none ? (past(be) ? "нямаше"_cp : "няма"_cp) : past(be) ? "имаше"_cp : "има"_cp);
    size_t k = last + 1;
    if (none) say(k++, "");
    if (word(k) == "any") say(k, "");
  }
}

void modal_verbs(std::vector<TranslationToken>& rec, std::string_view end) {
  auto word = [&](size_t i) { return i < rec.size() ? plain_word(rec[i].english) : std::string(); };
  // "let's" and a verb: хайде да and the verb for "we" (Let's go: Хайде да вървим).
  if (word(0) == "let's" && rec.size() >= 2) {
    const std::string v = do_verb(word(1), false);
    const size_t blank = v.find(' ');
    if (const std::string we = verb_form(v.substr(0, blank), 3); !we.empty()) {
      rec[0].bulgarian = "хайде да"_cp;
      make_verb(rec[1], we + (blank == std::string::npos ? std::string() : v.substr(blank)));
      rec[1].english.clear();  // agreed already
    }
  }
  for (size_t i = 0; i < rec.size(); ++i) {
    const std::string e = word(i);
    // The word after a modal verb is a verb (can't sleep: не може да спи,
    // not the noun сън).
    const bool cannot = one_of(e, {"can't", "cannot", "couldn't"});
    if ((cannot || modal_verb(e)) && i + 1 < rec.size() &&
        !rec[i + 1].settled && !object_pronoun(rec[i + 1].english) && !one_of(word(i + 1), kSubjectPronouns) &&
        word(i + 1) != "not")
      if (const std::string v = do_verb(word(i + 1), false); !v.empty()) make_verb(rec[i + 1], v);
    // can't, cannot: не before the modal verb, which says "can" (I can't
    // find: Аз не мога да намеря).
    if (i > 0 && cannot) {
      rec[i].english = e.starts_with("could") ? "could" : "can";
      rec[i].bulgarian = "мога"_cp;
      rec[i].set_index = mt_class::az;
      rec[i].noun = 0;
      rec[i - 1].bulgarian = (rec[i - 1].bulgarian + " " + std::string("не"_cp)).substr(0, kTranslationTextMax);
      continue;
    }
    // A question opened by a modal verb and its subject pronoun: the modal
    // verb in the subject's person, ли, and the verb with да (Can I help
    // you? Мога ли да ти помогна?); "could" asks as politely in the present.
    if (i == 0 && end.find('?') != std::string_view::npos && one_of(e, {"can", "could"}) && rec.size() >= 3 &&
        one_of(word(1), kSubjectPronouns) && !do_verb(word(2), false).empty()) {
      std::swap(rec[0].english, rec[1].english);
      std::swap(rec[0].bulgarian, rec[1].bulgarian);
      std::swap(rec[0].set_index, rec[1].set_index);
      rec[0].bulgarian.clear();  // the subject pronoun goes unsaid
      rec[1].english = "can";
      rec[1].bulgarian = "мога ли"_cp;
      rec[1].set_index = mt_class::az;
      rec[1].noun = 0;
    }
  }
}

void questions_with_do(std::vector<TranslationToken>& rec, std::string_view end) {
  if (rec.size() < 3 || end.find('?') == std::string_view::npos) return;
  // "do" first (Do you know her?), or after a question word (Where do you
  // live?), which asks without ли; or "be" before an -ing form (Are you
  // coming? Where are you going?).
  const bool asked = one_of(lowered(rec[0].english), {"what", "where", "when", "why", "how", "who", "which"});
  const size_t at = asked ? 1 : 0;
  const std::string d = lowered(rec[at].english);
  const bool continuous = one_of(d, {"am", "is", "are", "was", "were"});
  if ((!continuous && !one_of(d, {"do", "does", "did"})) || at + 2 >= rec.size()) return;
  const bool past = one_of(d, {"did", "was", "were"});
  // The verb after the subject: the first word past it that is an English
  // verb, not a noun after its article or owner (Do the children play?).
  for (size_t j = at + 2; j < rec.size(); ++j) {
    TranslationToken& verb = rec[j];
    std::string base = lowered(verb.english);
    if (determiner(base) || base == "not" || be_word(base) ||
        base.find('_') != std::string::npos)
      continue;
    if (determiner(rec[j - 1].english)) continue;
    const std::string bulgarian = continuous ? ing_verb(verb.english, base) : do_verb(base, past);
    if (bulgarian.empty()) return;
    silence(rec[at]);
    // "how" before a verb asks the way: как (How do you know? Как знаеш?).
    if (asked && equal_ci(rec[0].english, "how")) rec[0].bulgarian = "как"_cp;
    // The question's ли follows the verb (Ти познаваш ли го?); after a
    // question word a subject pronoun goes unsaid (Къде живееш?).
    if (asked && j == at + 2 && one_of(lowered(rec[at + 1].english), kSubjectPronouns)) rec[at + 1].bulgarian.clear();
    make_verb(verb, asked ? bulgarian : bulgarian + " " + std::string("ли"_cp),
              !past ? kSettled : continuous ? kSettledPastGoingOn : kSettledPast);
    if (past) verb.english = simple_past(base);
    else if (continuous) verb.english = base;
    // "any" or "some" before a noun asks for some of it: unsaid (Do you
    // want some tea? Искаш ли чай?).
    for (size_t k = j + 1; k + 1 < rec.size(); ++k)
      if (one_of(lowered(rec[k].english), {"any", "some"}) && (rec[k + 1].noun || rec[k + 1].set_index == mt_class::noun))
        rec[k].bulgarian.clear();
    return;
  }
}

void object_pronouns(std::vector<TranslationToken>& rec) {
  static constexpr std::string_view kAuxiliaries[] = {"do",    "does",   "did",  "will", "would", "shall",
                                                      "should", "can",   "could", "may", "might", "must",
                                                      "let",    "have",  "has",  "had"};
  static constexpr std::string_view kPerfectBe[] = {"съм"_cp, "си"_cp, "е"_cp, "сме"_cp, "сте"_cp, "са"_cp};
  for (size_t i = 0; i + 1 < rec.size(); ++i) {
    TranslationToken& v = rec[i];
    if ((v.set_index != mt_class::az && v.set_index != mt_class::da) || v.bulgarian.empty() ||
        be_word(v.english) || one_of(lowered(v.english), kAuxiliaries))
      continue;
    const ObjectPronoun* p = object_pronoun(rec[i + 1].english);
    if (!p) continue;
    const TranslationToken* after = i + 2 < rec.size() ? &rec[i + 2] : nullptr;
    // The subject of a clause after it (I know you are tired), or "her"
    // before its noun (reads her book), is no object.
    if (after && (be_word(after->english) || after->set_index == mt_class::az ||
                  after->set_index == mt_class::da || one_of(lowered(after->english), kAuxiliaries)))
      continue;
    if (equal_ci(p->english, "her") && after && (after->noun || after->set_index == mt_class::noun) &&
        !time_word(after->english))
      continue;
    // The dative for a verb whose person it is: its one object, or one a
    // thing follows (tells me the truth: ми казва истината).
    // A verb bound by да keeps it first (да ти помогна).
    std::string da("да"_cp);
    da += ' ';
    const bool bound = v.bulgarian.starts_with(da);
    int type = -1;
    const PersonVerb* verb = person_verb(verb_lemma(first_word_of(v.bulgarian.substr(bound ? da.size() : 0)), type));
    const bool thing_follows = after && (after->noun || after->set_index == mt_class::noun ||
                                         one_of(lowered(after->english), {"everything", "something"}) ||
                                         determiner(after->english));
    const std::string clitic(verb && (verb->only || thing_follows) ? p->dative : p->accusative);
    TranslationToken& object = rec[i + 1];
    object.set_index = mt_class::pron;
    object.noun = 0;
    // An order opens the sentence: the short form follows it (Изпрати ги).
    if (i == 0) {
      object.bulgarian = clitic;
      continue;
    }
    // After a question's ли (Познаваш ли я?); else before the verb, or
    // before the "be" of a perfect (ми е казала), after a binding да.
    TranslationToken& host = one_of(std::string_view(rec[i - 1].bulgarian), kPerfectBe) && i > 1 ? rec[i - 1] : v;
    if (v.bulgarian.find(std::string(" ") + std::string("ли"_cp)) != std::string::npos)
      v.bulgarian = (v.bulgarian + " " + clitic).substr(0, kTranslationTextMax);
    else if (bound && &host == &v)
      v.bulgarian = (da + clitic + " " + v.bulgarian.substr(da.size())).substr(0, kTranslationTextMax);
    else
      host.bulgarian = (clitic + " " + host.bulgarian).substr(0, kTranslationTextMax);
    object.bulgarian.clear();
    // The blank before a word that prints nothing goes with it at the end.
    if (i + 2 == rec.size()) object.separator.clear();
  }
}

void pronouns_after_prepositions(std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i + 1 < rec.size(); ++i) {
    const bool preposition = rec[i].set_index == mt_class::prep ||
                             one_of(lowered(rec[i].english), {"than", "with", "for", "about", "from", "without"});
    const ObjectPronoun* p = preposition ? object_pronoun(rec[i + 1].english) : nullptr;
    // "her" before its noun is its owner (with her friend).
    if (!p || (equal_ci(p->english, "her") && i + 2 < rec.size() && rec[i + 2].noun)) continue;
    rec[i + 1].bulgarian = std::string(p->full);
    rec[i + 1].set_index = mt_class::pron;
  }
}

void reflexive_particles(std::vector<TranslationToken>& rec) {
  constexpr std::string_view se = "се"_cp, si = "си"_cp, li = "ли"_cp;
  bool said = false;  // a word of the clause comes before
  for (TranslationToken& r : rec) {
    if (r.separator.find_first_of(",;:") != std::string::npos) said = false;
    if ((r.set_index == mt_class::az || r.set_index == mt_class::da) && !r.bulgarian.empty()) {
      // The words of the record, and the particle after its verb.
      std::vector<std::string> words;
      for (size_t a = 0; a < r.bulgarian.size();) {
        const size_t b = std::min(r.bulgarian.find(' ', a), r.bulgarian.size());
        if (b > a) words.push_back(r.bulgarian.substr(a, b - a));
        a = b + 1;
      }
      for (size_t k = 1; k < words.size(); ++k) {
        if (words[k] != se && words[k] != si) continue;
        // A question's ли comes first after the verb (Смееш ли се?).
        if (k + 1 < words.size() && words[k + 1] == li) std::swap(words[k], words[k + 1]);
        // Else it goes before the verb unless the verb opens the clause
        // (Тя се смее; Смей се!).
        else if (said || k >= 2) std::rotate(words.begin() + long(k) - 1, words.begin() + long(k), words.begin() + long(k) + 1);
        break;
      }
      std::string text;
      for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
      r.bulgarian = text;
    }
    if (!r.bulgarian.empty()) said = true;
  }
}

void weather_and_when(std::vector<TranslationToken>& rec, std::string_view end) {
  const bool question = end.find('?') != std::string_view::npos;
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    const std::string e = lowered(r.english);
    // Weather has no subject (It is raining: Вали).
    if (e == "it") {
      size_t k = i + 1;
      while (k < rec.size() && rec[k].english.empty()) ++k;
      if (k < rec.size() && one_of(lowered(rec[k].english), {"rain", "rains", "rained", "raining", "snow", "snows",
                                                             "snowed", "snowing"}))
        r.bulgarian.clear();
    }
    // "when" that asks nothing joins a clause: когато, a comma before it
    // inside the sentence (четях, когато той дойде).
    if (e == "when" && (i > 0 || !question)) {
      r.bulgarian = "когато"_cp;
      if (i > 0 && r.separator.find(',') == std::string::npos) r.separator = ", ";
    }
  }
}

void objects_in_the_dative(std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i + 1 < rec.size(); ++i) {
    const TranslationToken& v = rec[i];
    if (v.set_index != mt_class::az && v.set_index != mt_class::da) continue;
    int type = -1;
    const PersonVerb* verb = person_verb(verb_lemma(first_word_of(v.bulgarian), type));
    if (!verb || !verb->only || object_pronoun(rec[i + 1].english)) continue;
    const std::string next = lowered(rec[i + 1].english);
    // The object's first printed word, a determiner's or the noun's.
    size_t k = i + 1;
    while (k < rec.size() && (rec[k].bulgarian.empty() || one_of(lowered(rec[k].english), {"the", "a", "an"}))) ++k;
    if (k >= rec.size() || rec[k].set_index == mt_class::prep) continue;
    // A determiner before the noun (нашия учител), not a pronoun alone.
    const bool owner = determiner(rec[k].english);
    if (rec[k].set_index == mt_class::pron && !owner) continue;
    const bool nominal = owner || rec[k].noun || rec[k].set_index == mt_class::noun ||
                         rec[k].set_index == mt_class::adj || one_of(next, {"the", "a", "an"});
    if (!nominal) continue;
    rec[k].bulgarian = (std::string("на "_cp) + rec[k].bulgarian).substr(0, kTranslationTextMax);
  }
}

void going_places(std::vector<TranslationToken>& rec) {
  const bool where = !rec.empty() && equal_ci(rec[0].english, "where");
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    const std::string e = lowered(r.english), next = i + 1 < rec.size() ? lowered(rec[i + 1].english) : "";
    if (!one_of(e, {"go", "goes", "went", "gone"}) ||
        !(where || one_of(next, {"to", "home", "there", "here", "back", "away"})))
      continue;
    const bool future = i > 0 && one_of(lowered(rec[i - 1].english), {"will", "shall", "'ll"});
    const bool once = (e == "went" || e == "gone" || future) && !tells_habit(rec);
    r.bulgarian = std::string(once ? "отида"_cp : "отивам"_cp);
    r.set_index = once ? mt_class::da : mt_class::az;
    r.noun = 0;
    if (next == "home") {
      rec[i + 1].bulgarian = "вкъщи"_cp;
      rec[i + 1].set_index = mt_class::where;
      rec[i + 1].noun = 0;
    }
  }
}

void need_before_nouns(std::vector<TranslationToken>& rec) {
  for (size_t i = 1; i + 1 < rec.size(); ++i) {
    const std::string e = lowered(rec[i].english), next = lowered(rec[i + 1].english);
    if (e != "need" && e != "needs") continue;
    const bool noun = rec[i + 1].noun || rec[i + 1].set_index == mt_class::noun || determiner(next) ||
                      one_of(next, {"some", "more"});
    if (!noun) continue;
    static constexpr std::pair<std::string_view, std::string_view> kSubjectDatives[] = {
        {"I", "ми"_cp},  {"you", "ти"_cp}, {"he", "му"_cp},  {"she", "й"_cp},
        {"it", "му"_cp}, {"we", "ни"_cp},  {"they", "им"_cp}};
    for (const auto& [pronoun, dative] : kSubjectDatives) {
      if (!equal_ci(rec[i - 1].english, pronoun)) continue;
      rec[i - 1].bulgarian = "трябва"_cp;
      rec[i - 1].set_index = mt_class::az;
      rec[i].bulgarian = std::string(dative);
      rec[i].set_index = mt_class::pron;
      break;
    }
  }
}

void prepositions_of_measure_and_way(std::vector<TranslationToken>& rec) {
  static constexpr std::string_view kMeasures[] = {
      "glass", "glasses", "cup",   "cups",   "bottle", "bottles", "piece", "pieces", "slice", "slices",
      "kilo",  "kilos",   "litre", "litres", "liter",  "liters",  "bowl",  "bowls",  "plate", "plates",
      "pair",  "pairs",   "box",   "boxes",  "bag",    "bags",    "jar",   "jars",   "spoon", "spoons"};
  static constexpr std::string_view kWays[] = {"bus",  "car",   "train", "plane", "boat", "ship",
                                               "bike", "bicycle", "taxi", "tram",  "metro", "subway"};
  for (size_t i = 1; i + 1 < rec.size(); ++i) {
    TranslationToken& p = rec[i];
    const std::string e = lowered(p.english), before = lowered(rec[i - 1].english), after = lowered(rec[i + 1].english);
    const auto in = [](const std::string& w, const auto& list) {
      return std::find(std::begin(list), std::end(list), w) != std::end(list);
    };
    // a glass of milk: чаша мляко.
    if (e == "of" && in(before, kMeasures)) {
      p.bulgarian.clear();
      continue;
    }
    // more time: повече време; more and most before an adjective or an
    // adverb are its degree, written with a hyphen (по-красива, най-бързо).
    if (e == "more" && (rec[i + 1].noun || rec[i + 1].set_index == mt_class::noun)) {
      p.bulgarian = "повече"_cp;
      p.set_index = mt_class::adv;
      continue;
    }
    TranslationToken& n = rec[i + 1];
    if ((e == "more" || e == "most") && (n.set_index == mt_class::adj || n.set_index == mt_class::adv) &&
        !n.bulgarian.empty() && !n.bulgarian.starts_with("по-"_cp) && !n.bulgarian.starts_with("най-"_cp)) {
      n.bulgarian = (std::string(e == "more" ? "по-"_cp : "най-"_cp) + n.bulgarian).substr(0, kTranslationTextMax);
      p.bulgarian.clear();
      continue;
    }
    // over the lake: над езерото (over the weekend is a time phrase's).
    const bool the = after == "the" && i + 2 < rec.size();
    if (e == "over" && p.set_index != mt_class::prep && !time_phrase(rec[the ? i + 2 : i + 1].english, e, the) &&
        (n.noun || n.set_index == mt_class::noun || determiner(after))) {
      p.bulgarian = "над"_cp;
      p.set_index = mt_class::prep;
      continue;
    }
    // by bus: с автобус.
    if (e == "by" && in(after, kWays)) {
      p.bulgarian = "с"_cp;
      p.set_index = mt_class::prep;
    }
  }
}

}  // namespace wb::translation_steps
