// Context keys and homographs of the phrase stress: forms decided by the
// neighbours (зап`иса / запис`а, спомен`а / сп`омена).
#include <cstring>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/word_forms.h"
#include "stress/clause_word_tables.h"
#include "stress/phrase_stress_internal.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"

namespace wb::phrase {

namespace {

// The third member asks stress_word to pass the form through reduced(), which respells it by its
// neighbours. concessive_da sets it to false, so its capitalised ending is written untouched.
Written form(std::string_view f) { return {true, std::string(f), true}; }

std::string cut(const std::string& w, size_t n) { return w.substr(0, n); }

// Adjective features of a word (its first adjective reading).
struct AdjFeatures {
  bool found = false;
  bool plural = false;
  bool definite_plural = false;
  bool feminine = false;
};

// Reads the word without its по- or най- prefix, so a comparative gives the features of its base
// adjective. With no adjective reading, or when GetAdjInfo fails, the flags stay false; callers
// test the flags they need without looking at found.
AdjFeatures adj_features(const std::string& word) {
  AdjFeatures f;
  if (word.empty()) return f;
  const std::string w = po_nai(word.c_str());
  int type = -1;
  walk_analyses(w.c_str(), [&](const Analysis& a) {
    // Returning true ends the walk, so the first adjective reading other than type 190 decides and
    // later readings are not weighed.
    if (ascii_adj[a.type] && a.type != 190) {
      type = a.type;
      return true;
    }
    return false;
  });
  if (type < 0) return f;
  AgreementInfo info;
  if (!GetAdjInfo(&info, type, w.c_str())) return f;
  // These three types also count as plural when their suf is 0, even if info.plural is not set.
  // The feminine flag looks at info.plural alone, so such a word can carry both flags when its
  // gender is 1.
  const bool epithet = type == 163 || type == 167 || type == 168;
  f.found = true;
  f.plural = info.plural || (epithet && info.suf == 0);
  f.definite_plural = f.plural && info.suf == 8;
  f.feminine = !info.plural && info.gender == 1;
  return f;
}

// Short pronoun forms that may stand between an adjective and its noun, as ми does in новите ми
// победи. The reflexive се is admitted on request: plural_context accepts it after a definite
// plural adjective but not after a word such as тези.
bool clitic_p(std::string_view w, bool with_reflexive) {
  if (one_of(w, {"ми"_cp, "ти"_cp, "й"_cp, "и`"_cp, "му"_cp, "ни"_cp, "ви"_cp, "им"_cp, "си"_cp}))
    return true;
  return with_reflexive && is(w, "се"_cp);
}

// Tells that the word follows a plural determiner and a clitic, as in новите си мини. Two earlier
// words are needed, hence the position of at least 3.
bool plural_context(const Context& c) {
  if (c.i() < 3) return false;
  if (adj_features(c.P(2)).definite_plural && clitic_p(c.P(1), true)) return true;
  return one_of(c.P(2), {"всичките"_cp, "някакви"_cp, "някои"_cp, "ония"_cp, "тези"_cp, "тез"_cp, "тия"_cp,
                         "няколкото"_cp}) &&
         clitic_p(c.P(1), false);
}

// One participle reading among several is enough, so a homograph that is also a noun or an
// adjective passes.
bool participle(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return verb_type(a.type) && is_participle_suf(a.suf); });
}

// Holds for мини written with a capital inside the phrase after a plural adjective, as in новите
// Мини. context_keys then drops an "@@" value of the following-words key, and second_lookups skips
// its following-word key altogether.
bool mini_blocked(const Context& c) {
  return is(c.U(), "мини"_cp) && c.i() >= 2 && c.O() == "Мини"_cp &&
         (adj_features(c.P(1)).plural || plural_context(c));
}

// The value of a context key as a form; empty when it gives none.
std::string key_form(const char* value, bool at_keys, bool bili_check) {
  // The prefix of a value says how it may be used. A plain value is the form itself; "##" before a
  // Cyrillic letter or a mark gives the rest; "@" or "@@" gives the rest when at_keys is set. So
  // "@зап`иса" yields зап`иса for a three-word key and nothing for a two-word key.
  if (!value || !value[0]) return {};
  const std::string v = value;
  if (v[0] != '#' && v[0] != '@') return v;
  if (v.size() > 2 && v[0] == '#' && v[1] == '#' &&
      (ascii_cyrillic.has(v[2]) || v[2] == '`' || v[2] == '\''))
    return v.substr(2);
  if (!at_keys || v[0] != '@') return {};
  if (v.size() > 1 && v[1] != '@') return v.substr(1);
  if (v.size() > 2 && v[1] == '@') {
    // The check holds back the doubled sign alone; a value with a single "@" has returned its form
    // above. The empty result lets context_keys go on to its next key.
    if (bili_check) return {};
    return v.substr(2);
  }
  return {};
}

bool bili_blocked(const Context& c) {
  if (!is(c.U(), "били"_cp)) return false;
  const bool after_se = is(c.Pm(2), "се"_cp) && participle(c.P(3));
  const bool listed =
      one_of(c.Nm(1), {"с"_cp,      "със"_cp,  "срещу"_cp, "в"_cp,      "във"_cp,    "и"_cp,     "на"_cp,
                       "по"_cp,     "за"_cp,   "до"_cp,    "от"_cp,     "под"_cp,    "пред"_cp,  "заради"_cp,
                       "през"_cp,   "след"_cp, "при"_cp,   "като"_cp,   "против"_cp, "редом"_cp, "тук"_cp,
                       "тогава"_cp, "едни"_cp, "цял"_cp,   "някъде"_cp, "докрай"_cp, "един"_cp,  "не"_cp,
                       "те"_cp,     "т`е"_cp,  "край"_cp,  "кр'ай"_cp,  "само"_cp,   "с`амо"_cp}) ||
      is(c.N(1), "помежду"_cp);
  if (after_se && !listed) return true;
  return c.i() >= 4 && one_of(c.Pm(3), {"сте"_cp, "са"_cp}) && participle(c.P(3));
}

// Tries three-word keys before two-word ones, and the first key that yields a form wins. The
// leading digit is the place of the word in its key: for записа in той го записа the keys are
// "3той_го_записа" and then "2го_записа", since the others need a following word.
std::string context_keys(const Context& c) {
  const std::string& W = c.U();
  struct Key {
    bool when;
    std::string key;
    bool at_keys;
    int kind;  // 1 K2a, 2 K1a
  };
  // Neighbours are cut to 38 bytes and the word to 22, so longer table keys must be cut the same
  // way to be found. The two-word keys refuse "@" values, which second_lookups can pick up later.
  const Key keys[] = {
      {c.i() > 2, "3" + cut(c.P(2), 38) + "_" + cut(c.P(1), 38) + "_" + cut(W, 22), true, 0},
      {c.i() > 1 && !c.N(1).empty(), "2" + cut(c.P(1), 38) + "_" + cut(W, 22) + "_" + cut(c.N(1), 38),
       true, 1},
      {!c.N(2).empty(), "1" + cut(W, 22) + "_" + cut(c.N(1), 38) + "_" + cut(c.N(2), 38), true, 2},
      {c.i() > 1, "2" + cut(c.P(1), 38) + "_" + cut(W, 22), false, 0},
      {!c.N(1).empty(), "1" + cut(W, 22) + "_" + cut(c.N(1), 38), false, 0},
  };
  for (const Key& k : keys) {
    if (!k.when) continue;
    const char* v = b_value(rows::b_str_concat_NO, k.key);
    // A block empties just the "@@" values of its own kind of key; the loop then tries the shorter
    // keys.
    const bool block = (k.kind == 1 && bili_blocked(c)) || (k.kind == 2 && mini_blocked(c));
    std::string f = key_form(v, k.at_keys, block);
    if (!f.empty()) return f;
  }
  return {};
}

// A second look-up: only values that begin with "@".
std::string at_value(const std::string& key) {
  const char* v = b_value(rows::b_str_concat_NO, key);
  // b_value returns null or a non-empty string, so v[0] and v[1] can both be read. For the value
  // "@" alone v[1] is the terminator and the result is empty, which callers take as no form.
  if (!v || v[0] != '@') return {};
  return std::string(v + (v[1] == '@' ? 2 : 1));
}

// Preceding words that cancel the preceding-word entry of бели when a noun follows, as in прави
// бели стени.
const std::string_view kPravya[] = {"прави"_cp, "правеше"_cp, "правиш"_cp, "правя"_cp, "правеха"_cp,
                                    "правех"_cp, "правил"_cp, "правят"_cp, "правим"_cp, "правите"_cp,
                                    "правели"_cp, "правете"_cp, "правила"_cp, "правела"_cp, "правили"_cp,
                                    "правило"_cp, "правел"_cp, "правейки"_cp, "правехме"_cp};

// Picks up the "@" values that context_keys refuses for two-word keys, first with the word before
// and then with the word after. Both keys have their own exceptions. The words go into these keys
// uncut, unlike in context_keys.
std::string second_lookups(const Context& c) {
  const std::string& W = c.U();
  if (c.i() >= 2) {
    // One matching context is enough to turn off the preceding-word key; the following-word key
    // below is still tried. For instance, спомена after също като skips "2като_спомена".
    bool blocked =
        (is(W, "заеми"_cp) && is(c.Pm(1), "се"_cp) && participle(c.P(2))) ||
        (is(W, "лъжа"_cp) &&
         one_of(c.Pm(1), {"се"_cp, "те"_cp, "т'е"_cp, "го"_cp, "я"_cp, "'я"_cp, "ги"_cp, "ви"_cp}) &&
         participle(c.P(2)) && !is(c.P(2), "дали"_cp)) ||
        (is(W, "спомена"_cp) && is(c.Pm(1), "като"_cp) && is(c.Pm(2), "също"_cp)) ||
        (is(W, "спомена"_cp) && is(c.Pm(1), "ли"_cp) && has_verb(c.Pm(2)) &&
         !one_of(c.Pm(2), {"ви"_cp, "ми"_cp})) ||
        (is(W, "спомена"_cp) &&
         one_of(c.Pm(1), {"ми"_cp, "му"_cp, "й"_cp, "и`"_cp, "ти"_cp, "ни"_cp, "ви"_cp}) &&
         (one_of(c.Pm(2),
                 {"паметта"_cp, "съзнанието"_cp, "душата"_cp, "сърцето"_cp, "главата"_cp, "въображението"_cp,
                  "гърдите"_cp, "тялото"_cp, "подсъзнанието"_cp, "мисълта"_cp, "мозъка"_cp, "очите"_cp}) ||
          one_of(c.P(2), {"мислите"_cp, "ума"_cp}) || (only_verb(c.P(2)) && !is(c.P(2), "спомням"_cp)))) ||
        (is(W, "бели"_cp) && !c.N(1).empty() && has_noun(c.N(1)) &&
         [&] {
           for (std::string_view p : kPravya)
             if (is(c.P(1), p)) return true;
           return false;
         }()) ||
        (is(W, "стоя"_cp) && is(c.Pm(1), "ако"_cp) && c.O() != "стоя"_cp);
    // After отново with a verb before it, сп`омена is given whether or not the key is blocked, and
    // before the table is asked.
    if (is(W, "спомена"_cp) && is(c.Pm(1), "отново"_cp) && has_verb(c.Pm(2))) return "сп`омена"_cp.data();
    if (!blocked) {
      std::string f = at_value("2" + c.P(1) + "_" + W);
      if (!f.empty()) return f;
    }
  }
  if (!c.N(1).empty()) {
    // A blocked key ends the search with no form, and context_stage moves on to its rule stages.
    const bool blocked =
        (is(W, "клони"_cp) && is(c.Nm(1), "към"_cp) && participle(c.P(1))) || mini_blocked(c) ||
        (is(W, "спомена"_cp) && is(c.Nm(1), "от"_cp) && one_of(c.Pm(1), {"не"_cp, "н'е"_cp}));
    if (!blocked) return at_value("1" + W + "_" + c.N(1));
  }
  return {};
}

// Both views point at string literals, so a Pair pointer handed out by find_pair stays valid for
// the whole run.
struct Pair {
  std::string_view word, form;
};

// Row order carries meaning: kAfterTi counts from the top, so the rows from спомена to съблазни
// also serve after т`и. A row put among them changes both contexts; one added below them affects
// не alone.
constexpr Pair kAfterNe[] = {
    {"спомена"_cp, "спомен`а"_cp},   {"пропуска"_cp, "проп`уска"_cp}, {"злоупотреби"_cp, "злоупотреб`и"_cp},
    {"пролива"_cp, "прол`ива"_cp},   {"скърби"_cp, "скърб`и"_cp},     {"породи"_cp, "пород`и"_cp},
    {"прояви"_cp, "прояв`и"_cp},     {"канела"_cp, "к`анела"_cp},     {"съблазни"_cp, "съблазн`и"_cp},
    {"лъжа"_cp, "л`ъжа"_cp},         {"храните"_cp, "хр`аните"_cp},   {"записа"_cp, "зап`иса"_cp},
    {"натиска"_cp, "нат`иска"_cp},   {"покрива"_cp, "покр`ива"_cp},   {"покривала"_cp, "покр`ивала"_cp},
    {"покривало"_cp, "покр`ивало"_cp}, {"спирала"_cp, "сп`ирала"_cp}, {"допира"_cp, "доп`ира"_cp},
    {"заема"_cp, "за`ема"_cp},       {"наема"_cp, "на`ема"_cp},       {"строя"_cp, "стро`я"_cp},
    {"разпита"_cp, "разп`ита"_cp},   {"мига"_cp, "м`ига"_cp},         {"отпуска"_cp, "отп`уска"_cp},
    {"подгъва"_cp, "подг`ъва"_cp},   {"бода"_cp, "бод`а"_cp}};
constexpr size_t kAfterTi = 9;  // the first nine also after т`и

// after_se searches the whole table, so its rows have no fixed order. Matching is on the full
// word, which is why пазари and пазарите need a row each.
constexpr Pair kAfterSe[] = {
    {"боят"_cp, "бо`ят"_cp}, {"броят"_cp, "бро`ят"_cp}, {"споделя"_cp, "спод`еля"_cp}, {"роят"_cp, "ро`ят"_cp},
    {"заеми"_cp, "заем`и"_cp}, {"залежи"_cp, "залеж`и"_cp}, {"канела"_cp, "к`анела"_cp},
    {"изроди"_cp, "изрод`и"_cp}, {"побоя"_cp, "побо`я"_cp}, {"побоят"_cp, "побо`ят"_cp},
    {"съюзи"_cp, "съюз`и"_cp}, {"съюзите"_cp, "съюз`ите"_cp}, {"храните"_cp, "хр`аните"_cp},
    {"съпротиви"_cp, "съпротив`и"_cp}, {"простуди"_cp, "простуд`и"_cp}, {"простудите"_cp, "простуд`ите"_cp},
    {"прояви"_cp, "прояв`и"_cp}, {"проявите"_cp, "прояв`ите"_cp}, {"пазари"_cp, "пазар`и"_cp},
    {"пазарите"_cp, "пазар`ите"_cp}, {"спомена"_cp, "спомен`а"_cp}, {"укори"_cp, "укор`и"_cp},
    {"укорите"_cp, "укор`ите"_cp}, {"разходи"_cp, "разх`оди"_cp}, {"разходите"_cp, "разх`одите"_cp},
    {"крила"_cp, "кр`ила"_cp}, {"запаси"_cp, "запас`и"_cp}, {"засади"_cp, "засад`и"_cp},
    {"горещи"_cp, "горещ`и"_cp}, {"горещите"_cp, "горещ`ите"_cp}, {"пробива"_cp, "проб`ива"_cp},
    {"натиска"_cp, "нат`иска"_cp}, {"наслади"_cp, "наслад`и"_cp}, {"обрива"_cp, "обр`ива"_cp},
    {"покривала"_cp, "покр`ивала"_cp}, {"покривало"_cp, "покр`ивало"_cp}, {"трупа"_cp, "тр`упа"_cp},
    {"примеси"_cp, "прим`еси"_cp}, {"катерите"_cp, "кат`ерите"_cp}, {"допира"_cp, "доп`ира"_cp},
    {"пропуска"_cp, "проп`уска"_cp}, {"кахъри"_cp, "кахър`и"_cp}, {"кахърите"_cp, "кахър`ите"_cp},
    {"прилепи"_cp, "прилеп`и"_cp}, {"прилепите"_cp, "прилеп`ите"_cp}, {"скъпи"_cp, "скъп`и"_cp},
    {"скъпите"_cp, "скъп`ите"_cp}, {"диви"_cp, "див`и"_cp}, {"дивите"_cp, "див`ите"_cp},
    {"огради"_cp, "оград`и"_cp}, {"разпра"_cp, "разпр`а"_cp}, {"огледала"_cp, "огл`едала"_cp},
    {"огледало"_cp, "огл`едало"_cp}, {"плашила"_cp, "пл`ашила"_cp}, {"плашило"_cp, "пл`ашило"_cp},
    {"стаи"_cp, "ста`и"_cp}, {"ударите"_cp, "уд`арите"_cp}, {"загубите"_cp, "заг`убите"_cp},
    {"промените"_cp, "промен`ите"_cp}, {"премени"_cp, "премен`и"_cp}, {"премените"_cp, "премен`ите"_cp},
    {"накити"_cp, "нак`ити"_cp}, {"накитите"_cp, "нак`итите"_cp}, {"разписка"_cp, "разп`иска"_cp},
    {"стрелка"_cp, "стр`елка"_cp}, {"залети"_cp, "залет`и"_cp}, {"залетите"_cp, "залет`ите"_cp},
    {"презаписа"_cp, "презап`иса"_cp}, {"окопа"_cp, "окоп`а"_cp}, {"ската"_cp, "скат`а"_cp},
    {"изходи"_cp, "изх`оди"_cp}, {"отделите"_cp, "отдел`ите"_cp}, {"договори"_cp, "догов`ори"_cp},
    {"договорите"_cp, "догов`орите"_cp}};

// verb_context refers to rows by index: 10 to 20 are обсади to съблазни, the forms that yield to a
// plural adjective. If a row is inserted or moved above основа, those bounds must follow.
constexpr Pair kVerbForms[] = {
    {"записа"_cp, "зап`иса"_cp}, {"разпита"_cp, "разп`ита"_cp}, {"подписа"_cp, "подп`иса"_cp},
    {"покрива"_cp, "покр`ива"_cp}, {"наема"_cp, "на`ема"_cp}, {"натиска"_cp, "нат`иска"_cp},
    {"подгъва"_cp, "подг`ъва"_cp}, {"обира"_cp, "об`ира"_cp}, {"навика"_cp, "нав`ика"_cp},
    {"зида"_cp, "з`ида"_cp}, {"обсади"_cp, "обсад`и"_cp}, {"победи"_cp, "побед`и"_cp},
    {"засади"_cp, "засад`и"_cp}, {"породи"_cp, "пород`и"_cp}, {"уреди"_cp, "уред`и"_cp},
    {"проби"_cp, "проб`и"_cp}, {"рани"_cp, "ран`и"_cp}, {"провали"_cp, "провал`и"_cp},
    {"ужаси"_cp, "ужас`и"_cp}, {"укори"_cp, "укор`и"_cp}, {"съблазни"_cp, "съблазн`и"_cp},
    {"основа"_cp, "основ`а"_cp}};

// The limit narrows the search to the top of a table, while k < N keeps a larger limit inside it.
// The result points into the table itself, so verb_context can subtract the table start to get the
// row index.
template <size_t N>
const Pair* find_pair(const Pair (&table)[N], const std::string& w, size_t limit = N) {
  for (size_t k = 0; k < limit && k < N; ++k)
    if (is(table[k].word, w)) return &table[k];
  return nullptr;
}

// A single verb reading with suf up to 19 suffices, so a noun that is also such a verb form
// counts.
bool finite_verb(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return verb_type(a.type) && a.suf <= 19; });
}

bool present_2sg(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return verb_type(a.type) && a.suf == 1; });
}

// Words for a quantity can be followed directly by a noun, as in редицата победи, so subject()
// does not accept them as the subject of a verb.
bool collective(const std::string& pu, const std::string& pm) {
  return one_of(pu, {"поредица"_cp, "поредицата"_cp, "редица"_cp, "редицата"_cp, "множеството"_cp,
                     "множество"_cp, "куп"_cp}) ||
         is(pm, "маса"_cp);
}

// Decides whether the word can be the subject of a following verb: тя, той, a pure name, a
// definite singular noun outside collective(), or a capitalised word that the dictionary does not
// know.
bool subject(const std::string& pu, const std::string& pm, const std::string& po) {
  if (pu.empty()) return false;
  if (is(pu, "тя"_cp) || is(pm, "той"_cp) || only_name(pu)) return true;
  if (only_definite_singular_noun(pu) && !collective(pu, pm)) return true;
  // po_nai hands back its own argument when it finds no prefix, so a different pointer means a по-
  // or най- word, which is treated as known.
  const bool known = find_word_form(pu.c_str()) != nullptr || po_nai(pu.c_str()) != pu.c_str();
  return !known && !po.empty() && ascii_cyrillic_upper.has(po[0]);
}

bool has_adverb(const std::string& w) { return has_type(w, 480); }

// Object clitic before the word; `via_si` tells whether it was "си".
bool object_clitic(const Context& c, bool& via_si) {
  // Set first, so the caller has a defined value after the early returns too.
  via_si = false;
  if (is(c.Pm(2), "ето"_cp)) return false;
  // A verb before the clitic may own it, so the clitic does not count here. The verb readings of
  // си, значи, май and изглежда are disregarded.
  if (has_verb(c.P(2)) && !one_of(c.P(2), {"си"_cp, "значи"_cp, "май"_cp, "изглежда"_cp})) return false;
  if (one_of(c.P(1), {"се"_cp, "го"_cp}) || one_of(c.Pm(1), {"я"_cp, "'я"_cp, "т'е"_cp, "ги"_cp, "ме"_cp}))
    return true;
  // These three can also mark possession, so after a collective noun or всичките they are not
  // taken as objects.
  if (one_of(c.Pm(1), {"ми"_cp, "ви"_cp, "си"_cp}) &&
      !one_of(c.Pm(2), {"поредицата"_cp, "редицата"_cp, "множеството"_cp, "всичките"_cp})) {
    via_si = is(c.Pm(1), "си"_cp);
    return true;
  }
  return false;
}

// The verb form is taken unless every test below holds.
bool verb_ruled_out(const Context& c, bool& clitic, bool& via_si) {
  // Called before the tests because verb_context reads clitic and via_si even when a test returns
  // early.
  clitic = object_clitic(c, via_si);
  // False for a preceding т`и, or a ти that opens the phrase, unless са or a verb with suf 1
  // stands two words back. Thus ти записа at the start makes t1 false, the function returns false
  // and the verb form зап`иса is taken.
  const bool t1 = (!is(c.Pm(1), "т`и"_cp) && !(is(c.Pm(1), "ти"_cp) && c.i() == 2)) || is(c.Pm(2), "са"_cp) ||
                  present_2sg(c.P(2));
  if (!t1) return false;
  if (clitic) return false;
  const bool p1_adverb = has_adverb(c.P(1));
  if (p1_adverb && one_of(c.Pm(2), {"който"_cp, "която"_cp, "което"_cp, "които"_cp, "някой"_cp, "някои"_cp}))
    return false;
  if ((p1_adverb || is(c.P(1), "ли"_cp)) && one_of(c.Pm(2), {"кой"_cp, "кои"_cp})) return false;
  if (!present_2sg(c.P(2)) && subject(c.P(1), c.Pm(1), c.Po(1))) return false;
  // Looks one word further back for the subject when an adverb stands between. In тя бързо записа,
  // with бързо read as an adverb, тя passes subject(), p2_free becomes false and the verb form is
  // kept.
  const bool p2_free = c.Pm(2).empty() || present_2sg(c.P(3)) || (!p1_adverb && !is(c.Pm(2), "ли"_cp)) ||
                       !subject(c.P(2), c.Pm(2), c.Po(2));
  if (!p2_free) return false;
  const std::string& n1 = c.N(1);
  // After и the verb form survives if the next word reads purely as a noun, an adjective or a
  // name, which may be its object, as in и записа писмото.
  const bool t6 = !is(c.P(1), "и"_cp) || n1.empty() ||
                  !(every_analysis(n1, [](const Analysis& a) { return noun_type(a.type); }) ||
                    every_analysis(n1, [](const Analysis& a) { return adj_type(a.type); }) || only_name(n1));
  return t6;
}

// Subordinators that cancel a preceding "ако" (the clause is theirs).
bool in_fixed_ako(const std::string& w) {
  return one_of(
      w, {"че"_cp, "защото"_cp, "понеже"_cp, "когато"_cp, "щом"_cp, "докато"_cp, "който"_cp, "която"_cp,
          "което"_cp, "които"_cp, "където"_cp, "както"_cp, "какво"_cp, "дали"_cp, "но"_cp, "обаче"_cp});
}

// Searches back for a word that puts this one in a dependent clause: ако, докато се and its kin,
// нека or дано within nine words, and last a да shared through и. Places before the phrase start
// read as empty words and match nothing.
bool introduced_clause(const Context& c) {
  const auto is_ako = [](const std::string& w) { return is(w, "ако"_cp); };
  if (is_ako(c.Pm(1))) return true;
  if (is_ako(c.Pm(2)) && !in_fixed_ako(c.Pm(1))) return true;
  if (one_of(c.Pm(2), {"докато"_cp, "додето"_cp, "дорде"_cp, "дордето"_cp}) && is(c.Pm(1), "се"_cp))
    return true;
  for (int k = 3; k <= 8; ++k) {
    if (!is_ako(c.Pm(k))) continue;
    bool cancelled = false;
    // A subordinator between ако and the word opens a newer clause: in ако каже че дойде the че at
    // distance 1 cancels the ако at distance 3.
    for (int j = 1; j < k; ++j) cancelled = cancelled || in_fixed_ako(c.Pm(j));
    if (!cancelled) return true;
  }
  for (int k = 1; k <= 9; ++k)
    if (one_of(c.Pm(k), {"нека"_cp, "дано"_cp})) return true;
  // A verb joined by и to a verb under да shares its clause: for каже in да дойде и каже, дойде
  // stands at distance 2 and да at 3.
  if (is(c.Pm(1), "и"_cp) && !is(c.U(), "видя"_cp) &&
      some_analysis(c.P(2), [](const Analysis& a) { return verb_type(a.type) && a.suf == 2; })) {
    for (int k = 3; k <= 5; ++k) {
      if (!one_of(c.Pm(k), {"да"_cp, "д'а"_cp})) continue;
      // A да right after a word that is_zapochna accepts does not count. At distance 5 it needs не
      // after it, as in да не се върне и каже.
      if (is_zapochna(c.Pm(k + 1).c_str())) continue;
      if (k == 5 && !one_of(c.Pm(4), {"не"_cp, "н'е"_cp})) continue;
      return true;
    }
  }
  return false;
}

}  // namespace

// After "не", unless the word before it makes a clause of its own; after "ти".
Written after_ne(Context& c) {
  const std::string& W = c.U();
  if (one_of(c.Pm(1), {"не"_cp, "н'е"_cp})) {
    // The table is left out when не ends какви ли не, or when a finite verb stands before it;
    // значи and вие are let through despite such a reading.
    const bool own = (c.i() > 3 && is(c.P(2), "ли"_cp) && is(c.P(3), "какви"_cp)) ||
                     (c.i() > 2 && finite_verb(c.P(2)) && !one_of(c.P(2), {"значи"_cp, "вие"_cp}));
    if (!own) {
      // Handled apart from the table because of а не промените, where the noun may be contrasted
      // and no form is set here.
      if (is(W, "промените"_cp)) {
        if (c.i() < 3 || !is(c.P(2), "а"_cp)) return form("промен`ите"_cp);
      } else if (const Pair* p = find_pair(kAfterNe, W)) {
        return form(p->form);
      }
    }
  }
  // The stressed pronoun т`и picks the verb form for the top rows; the unstressed ти, which may be
  // possessive, does so just for съблазни.
  if (is(c.Pm(1), "т`и"_cp))
    if (const Pair* p = find_pair(kAfterNe, W, kAfterTi)) return form(p->form);
  if (is(c.Pm(1), "ти"_cp) && is(W, "съблазни"_cp)) return form("съблазн`и"_cp);
  return {};
}

// Imperatives at the start of a clause.
Written clause_start_imperative(Context& c) {
  const std::string& W = c.U();
  // Three positions count as a start: the first word, the second after an opener such as сега or
  // хайде, and the third when се or си follows an opener. A following ли cancels them.
  const bool clause_start = c.first() ||
                            (c.i() == 2 && one_of(c.P(1), {"веднага"_cp, "незабавно"_cp, "непременно"_cp,
                                                           "сега"_cp, "после"_cp, "бързо"_cp, "тогава"_cp,
                                                           "вие"_cp, "хайде"_cp, "затова"_cp, "затуй"_cp})) ||
                            (c.i() == 3 && one_of(c.Pm(1), {"се"_cp, "си"_cp}) &&
                             one_of(c.Pm(2), {"веднага"_cp, "незабавно"_cp, "непременно"_cp, "сега"_cp,
                                              "после"_cp, "бързо"_cp, "тогава"_cp, "вие"_cp}));
  if (clause_start && !is(c.Nm(1), "ли"_cp)) {
    // Three bytes are three letters in this encoding; the length test leaves out a word that is
    // nothing but the ending.
    const bool ete = W.size() > 3 && W.compare(W.size() - 3, 3, "ете"_cp) == 0;
    if ((ete || one_of(W, {"отбележи"_cp, "забележи"_cp})) && !one_of(W, {"лъжете"_cp, "сучете"_cp}) &&
        !(is(W, "плачете"_cp) && c.i() == 2))
      if (const char* v = b_value(rows::b_str_verb_imperative, W)) return form(v);
    // The capital spelling is required, so прости in lower case after an opener gets no form here,
    // and neither does Прости before a word with a noun reading.
    if (c.O() == "Прости"_cp && (c.N(1).empty() || !has_noun(c.N(1)))) return form("прост`и"_cp);
  }
  return {};
}

// After "се", and почетен after "с".
Written after_se(Context& c) {
  // A се with a verb before it may belong to that verb, so skip is worked out before kAfterSe is
  // consulted. корени and весели are settled first, by a name or a definite singular noun before
  // се.
  const std::string& W = c.U();
  if (is(c.Pm(1), "се"_cp)) {
    const std::string& p2 = c.P(2);
    if (is(W, "корени"_cp) && (only_name(p2) || only_definite_singular_noun(p2))) return form("корен`и"_cp);
    if (is(W, "весели"_cp) &&
        (only_name(p2) || only_definite_singular_noun(p2) ||
         every_analysis(p2, [](const Analysis& a) { return ascii_proper[a.type] != 0; })))
      return form("весел`и"_cp);
    bool skip = (has_verb(p2) &&
                 !one_of(p2, {"ми"_cp, "ви"_cp, "вие"_cp, "би"_cp, "май"_cp, "значи"_cp, "изглежда"_cp})) ||
                is(p2, "ни"_cp) ||
                (one_of(p2, {"ми"_cp, "ти"_cp, "му"_cp, "й"_cp, "ни"_cp, "ви"_cp, "им"_cp}) &&
                 one_of(c.P(3), {"ще"_cp, "щеше"_cp, "щяло"_cp, "иска"_cp, "искаше"_cp, "искало"_cp,
                                 "струва"_cp, "струваше"_cp, "струвало"_cp})) ||
                (is(p2, "ли"_cp) && has_verb(c.P(3)));
    // Comes last so that it overrides a skip set by the tests above.
    if (one_of(p2, {"дали"_cp, "преди"_cp, "значи"_cp})) skip = false;
    if (!skip)
      if (const Pair* p = find_pair(kAfterSe, W)) return form(p->form);
  }
  if (is(W, "почетен"_cp) && one_of(c.Pm(1), {"с"_cp, "със"_cp})) return form("поч`етен"_cp);
  return {};
}

// Verbs of a subordinate clause.
Written subordinate_verb(Context& c) {
  // The table look-up gates the rest, so the backward search of introduced_clause runs for listed
  // words alone. Four words are let through although they may have readings other than verb.
  const std::string& W = c.U();
  if (const char* v = b_value(rows::b_str_auto_da_strict, W)) {
    const bool verb = only_verb(W) || one_of(W, {"налетите"_cp, "уплете"_cp, "изеде"_cp, "преподнесе"_cp});
    char imp[128] = {};
    const bool imperative = is_imperative_only(W.c_str(), imp, nullptr) == 1;
    if (verb && !imperative && !is_preferred_stress(v) && !one_of(W, {"рече"_cp, "пречеше"_cp})) {
      // не се before the word refuses the form, except for издаде or when ако or само stands in
      // front of не.
      const bool ne_se = is(c.P(2), "не"_cp) && is(c.Pm(1), "се"_cp) && !is(W, "издаде"_cp) &&
                         !one_of(c.P(3), {"ако"_cp, "само"_cp});
      if (!ne_se && introduced_clause(c)) return form(v);
    }
  }
  return {};
}

// Verb-likely contexts.
Written verb_context(Context& c) {
  const std::string& W = c.U();
  // One word may stand between, as in ако той рече, but not и.
  if (is(W, "рече"_cp) && (one_of(c.Pm(1), {"ако"_cp, "нека"_cp, "дано"_cp}) ||
                           (one_of(c.Pm(2), {"ако"_cp, "нека"_cp, "дано"_cp}) && !is(c.P(1), "и"_cp))))
    return form("реч`е"_cp);
  // A capital inside the phrase is left alone, as it is usual in a saint's name. At the start the
  // capital tells nothing, so the next word decides.
  if (is(W, "свети"_cp) && (c.first() || c.O() == "свети"_cp) && !c.N(1).empty()) {
    const std::string& n1 = c.N(1);
    const bool conj = some_analysis(n1, [](const Analysis& a) { return a.type == 481 || a.type == 483; }) &&
                      !one_of(n1, {"да"_cp, "ни"_cp});
    if (conj || has_type(n1, 484) || has_type(n1, 233) ||
        one_of(n1, {"само"_cp, "право"_cp, "все"_cp, "газена"_cp, "газената"_cp, "достатъчно"_cp}))
      return form("св`ети"_cp);
  }
  if (is(W, "пеша"_cp) && in_b(rows::b_bulgarian_192_verb, c.P(1)) && !one_of(c.P(1), {"освен"_cp, "за"_cp}))
    return form("п`еша"_cp);
  if (one_of(W, {"прояви"_cp, "причини"_cp}) &&
      (is(c.Pm(1), "т`и"_cp) || only_name(c.P(1)) || only_definite_singular_noun(c.P(1))))
    return form(is(W, "прояви"_cp) ? "прояв`и"_cp : "причин`и"_cp);
  // Given names that read as verb forms too (Бил, Мила, Гали ...) leave
  // ужаси a verb.
  if (is(W, "ужаси"_cp) && is(c.Nm(1), "се"_cp) &&
      (!has_verb(c.N(2)) || is(c.N(2), "ученият"_cp) ||
       one_of(c.N(2), {"Бил"_cp, "Мила"_cp, "Лили"_cp, "Гали"_cp, "Роси"_cp, "Краси"_cp, "Злати"_cp,
                       "Бори"_cp, "Спаси"_cp, "Вели"_cp, "Дани"_cp, "Пат"_cp})))
    return form("ужас`и"_cp);
  if (const Pair* p = find_pair(kVerbForms, W)) {
    bool clitic = false, via_si = false;
    if (!verb_ruled_out(c, clitic, via_si)) {
      bool take = true;
      // With си before them these five get no verb form, since си may be possessive there.
      if (via_si && one_of(W, {"натиска"_cp, "подгъва"_cp, "обира"_cp, "навика"_cp, "зида"_cp})) take = false;
      const size_t at = size_t(p - kVerbForms);
      // Rows 10 to 20 give way when a plural adjective stands before the clitic. In новите ви
      // победи the clitic first favours побед`и, then новите sets take to false and no form is
      // written here.
      if (clitic && at >= 10 && at <= 20 && adj_features(c.P(2)).plural) take = false;
      // The same for a feminine singular adjective, as in новата ми основа.
      if (clitic && is(W, "основа"_cp) && adj_features(c.P(2)).feminine) take = false;
      if (take) return form(p->form);
    }
  }
  return {};
}

// Concessive "да": макар да ... with the final syllable stressed.
Written concessive_da(Context& c) {
  const std::string& W = c.U();
  if (c.i() > 2 && is(c.P(1), "да"_cp) && is_stress_reduction(W.c_str()) == 1) {
    // макар may stand two, three or four words back. At the places tested, че, за or a second да
    // breaks its link to this clause.
    bool makar = is(c.Pm(2), "макар"_cp) || (is(c.Pm(3), "макар"_cp) && !one_of(c.Pm(2), {"че"_cp, "за"_cp}));
    if (!makar && is(c.Pm(4), "макар"_cp) && !is(c.Pm(3), "че"_cp) && !is(c.P(3), "да"_cp) && !is(c.Pm(2), "за"_cp))
      makar = true;
    if (makar && W.size() >= 3) {
      // The capitals are part of the output, and the false in the result keeps reduced() from
      // altering them. If четат passes the is_stress_reduction test, макар да четат gives чет`АТ.
      static constexpr Pair kEnd[] = {{"ят"_cp, "`ЯТ"_cp}, {"ат"_cp, "`АТ"_cp}, {"я"_cp, "`Я"_cp}, {"а"_cp, "`А"_cp}};
      for (const Pair& e : kEnd)
        if (W.size() > e.word.size() && W.compare(W.size() - e.word.size(), e.word.size(), e.word) == 0)
          return {true, W.substr(0, W.size() - e.word.size()) + std::string(e.form), false};
    }
  }
  return {};
}

// Words that already carry a grave are left as they are. The tables are asked before the rules, so
// an entry for the exact neighbours overrides a general rule.
Written context_stage(Context& c) {
  const std::string& W = c.U();
  if (W.empty() || has_grave(c.W())) return {};
  if (std::string f = context_keys(c); !f.empty()) return form(f);
  if (is(W, "твърдите"_cp) && is(c.Nm(1), "че"_cp)) return form("твърд`ите"_cp);
  if (std::string f = second_lookups(c); !f.empty()) return form(f);

  // The first stage that is done ends the search, so order is priority. The tables overlap:
  // натиска is in kAfterSe and kVerbForms, and where after_se skips it, verb_context still gets
  // its turn.
  for (Written (*stage)(Context&) :
       {after_ne, clause_start_imperative, after_se, subordinate_verb, verb_context, concessive_da})
    if (Written w = stage(c); w.done) return w;
  return {};
}

}  // namespace wb::phrase
