/*
 * Finds the stress a word form has where it cannot be a verb, in up to three stages.
 * verb_forbidden gathers the word's readings, then tries the noun pass, then the adjective pass,
 * and at last a table of fixed forms. Both passes generate forms of the lemma one after another,
 * look for one that equals the word and ask the stress rules for its stressed text. The exception
 * lists bar a word from one pass only, so a later stage can still answer for it. The stages share
 * the caller's out buffer, and an empty out means that no stage has answered yet.
 */
#include "devtools/verb_forbidden.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "stress/stress_marks.h"
#include "stress/stressed_queries.h"
#include "text/cp1251.h"

namespace wb {

namespace {


// Forms that the noun pass must not stress, by the word and by the lemma.
constexpr std::string_view kNounWords[] = {
    "абдала"_cp, "алтън"_cp, "ар"_cp, "арабии"_cp, "бакари"_cp, "бакарите"_cp, "вета"_cp, "ветата"_cp,
    "душене"_cp, "душенето"_cp, "души"_cp, "завет"_cp, "завета"_cp, "зърно"_cp, "зърното"_cp, "кат"_cp,
    "крокет"_cp, "крокета"_cp, "крокетът"_cp, "луна"_cp, "мера"_cp, "монополи"_cp, "ока"_cp, "платата"_cp,
    "пале"_cp, "палето"_cp, "палета"_cp, "палетата"_cp, "преживяния"_cp, "преобучения"_cp, "приказ"_cp, "разтроения"_cp,
    "светене"_cp, "светенето"_cp, "софта"_cp, "спорене"_cp, "споренето"_cp, "каро"_cp, "добле"_cp, "комите"_cp,
    "манта"_cp, "мантата"_cp, "агнила"_cp, "агнилата"_cp, "агнило"_cp, "агнилото"_cp, "кучила"_cp, "кучилата"_cp,
    "кучило"_cp, "кучилото"_cp, "прасила"_cp, "прасилата"_cp, "прасило"_cp, "прасилото"_cp, "казаните"_cp, "казани"_cp,
    "казана"_cp, "прелети"_cp, "прелетите"_cp,
};
// Compared with the lemma that verb_forbidden gets from GetBgLemma, not with the lemma of the noun
// reading.
constexpr std::string_view kNounLemmas[] = {
    "белина"_cp, "борче"_cp, "вълна"_cp, "вълница"_cp, "дебит"_cp, "ековълна"_cp, "камара"_cp, "класичка"_cp,
    "кола"_cp, "количка"_cp, "конче"_cp, "критичка"_cp, "механичка"_cp, "миланец"_cp, "откос"_cp, "пандела"_cp,
    "пара"_cp, "партийка"_cp, "пещерка"_cp, "питание"_cp, "планинка"_cp, "полица"_cp, "псевдовълна"_cp, "псевдоскала"_cp,
    "ретроградче"_cp, "седмица"_cp, "седмичка"_cp, "скала"_cp, "скаличка"_cp, "солница"_cp, "сърма"_cp, "техничка"_cp,
    "топлинка"_cp, "треска"_cp, "троица"_cp, "страничка"_cp, "глушина"_cp, "безобразност"_cp, "преди"_cp, "капо"_cp,
    "било"_cp,
};
// The same for the adjective pass.
constexpr std::string_view kAdjectiveWords[] = {
    "Роден"_cp, "хромата"_cp, "прекисната"_cp, "боялия"_cp, "вървени"_cp, "вървените"_cp, "вървеният"_cp,
};
// A lemma here bars the adjective pass only: the noun pass comes before this test, and the fixed
// table is still searched after it.
constexpr std::string_view kAdjectiveLemmas[] = {
    "варен"_cp, "христов"_cp, "романски"_cp, "петровски"_cp, "несварил"_cp, "непернат"_cp, "полусдържан"_cp, "беден"_cp,
    "безпокоен"_cp, "безчестен"_cp, "броен"_cp, "вретенен"_cp, "взривен"_cp, "винен"_cp, "възвишен"_cp, "възмезден"_cp,
    "главен"_cp, "гласен"_cp, "говорен"_cp, "горен"_cp, "гневен"_cp, "грешен"_cp, "двоен"_cp, "доверен"_cp,
    "доен"_cp, "душен"_cp, "заварен"_cp, "завирен"_cp, "задушен"_cp, "задържан"_cp, "закръглен"_cp, "заобиколен"_cp,
    "запасен"_cp, "застроен"_cp, "затормозен"_cp, "издържан"_cp, "изкусен"_cp, "изходен"_cp, "листнат"_cp, "ловен"_cp,
    "морен"_cp, "наносен"_cp, "народен"_cp, "настроен"_cp, "нестроен"_cp, "обиколен"_cp, "окръжен"_cp, "отгласен"_cp,
    "пазарен"_cp, "пернат"_cp, "пожарен"_cp, "позакръглен"_cp, "позорен"_cp, "потаен"_cp, "потребен"_cp, "почернял"_cp,
    "почетен"_cp, "преварен"_cp, "превозен"_cp, "преживян"_cp, "приземен"_cp, "премил"_cp, "прицелен"_cp, "разгромен"_cp,
    "различен"_cp, "размирен"_cp, "разнообразен"_cp, "разходен"_cp, "разюздан"_cp, "сварен"_cp, "свестен"_cp, "сдържан"_cp,
    "склонен"_cp, "смилен"_cp, "смотан"_cp, "спешен"_cp, "сроден"_cp, "строен"_cp, "съвместен"_cp, "съюзен"_cp,
    "таен"_cp, "торен"_cp, "тримерен"_cp, "уверен"_cp, "угоден"_cp, "укорен"_cp, "утешен"_cp, "хладен"_cp,
    "гоен"_cp, "замъчен"_cp, "нагорен"_cp, "напорен"_cp, "насипен"_cp, "недокопан"_cp, "плоден"_cp, "поен"_cp,
    "преговорен"_cp, "разломен"_cp, "разплоден"_cp, "реден"_cp, "самозащитен"_cp, "сграден"_cp, "съдружен"_cp, "упокоен"_cp,
    "четворен"_cp, "числен"_cp,
};

// The word to look up and the text copied to out for it. The mark ` stands right before the
// stressed vowel, and a compound may carry two, as in пс`евдозвук`а.
struct FixedForm {
  std::string_view word, stressed;
  bool lemma_opit;  // only when the word's first lemma is "опит"
};
// Searched from the top, and the first row that fits ends the search. A row has no effect on a
// word whose stress one of the passes generated.
constexpr FixedForm kFixed[] = {
    {"настрига"_cp, "н`астрига"_cp, false},
    {"обкова"_cp, "обк`ова"_cp, false},
    {"сина"_cp, "син`а"_cp, false},
    {"обкови"_cp, "обк`ови"_cp, false},
    {"звука"_cp, "звук`а"_cp, false},
    {"закова"_cp, "з`акова"_cp, false},
    {"лъча"_cp, "лъч`а"_cp, false},
    {"закови"_cp, "з`акови"_cp, false},
    {"гърма"_cp, "гърм`а"_cp, false},
    {"обмени"_cp, "обм`ени"_cp, false},
    {"инати"_cp, "ин`ати"_cp, false},
    {"обмените"_cp, "обм`ените"_cp, false},
    {"инатите"_cp, "ин`атите"_cp, false},
    {"отпуска"_cp, "`отпуска"_cp, false},
    {"колело"_cp, "колел`о"_cp, false},
    {"пика"_cp, "п`ика"_cp, false},
    {"колоса"_cp, "к`олоса"_cp, false},
    {"предутрини"_cp, "пред`утрини"_cp, false},
    {"крило"_cp, "крил`о"_cp, false},
    {"предутрините"_cp, "пред`утрините"_cp, false},
    {"псевдозвука"_cp, "пс`евдозвук`а"_cp, false},
    {"провали"_cp, "пров`али"_cp, false},
    {"свръхлъча"_cp, "свр`ъхлъч`а"_cp, false},
    {"провалите"_cp, "пров`алите"_cp, false},
    {"суперзвука"_cp, "с`уперзвук`а"_cp, false},
    {"ската"_cp, "ск`ата"_cp, false},
    {"микрозвука"_cp, "м`икрозвук`а"_cp, false},
    {"суши"_cp, "с`уши"_cp, false},
    {"щат"_cp, "щ`ат"_cp, false},
    {"цикли"_cp, "ц`икли"_cp, false},
    {"сърби"_cp, "с`ърби"_cp, false},
    {"повели"_cp, "пов`ели"_cp, false},
    {"побоя"_cp, "поб`оя"_cp, false},
    {"повелите"_cp, "пов`елите"_cp, false},
    {"преспи"_cp, "пр`еспи"_cp, false},
    {"опита"_cp, "`опита"_cp, true},
    {"преспите"_cp, "пр`еспите"_cp, false},
    {"опит"_cp, "`опит"_cp, true},
    {"мини"_cp, "м`ини"_cp, false},
    {"опити"_cp, "`опити"_cp, true},
    {"гости"_cp, "г`ости"_cp, false},
    {"опитите"_cp, "`опитите"_cp, true},
    {"раздели"_cp, "разд`ели"_cp, false},
    {"наши"_cp, "н`аши"_cp, false},
    {"разделите"_cp, "разд`елите"_cp, false},
    {"нашия"_cp, "н`ашия"_cp, false},
    {"прави"_cp, "пр`ави"_cp, false},
    {"нашият"_cp, "н`ашият"_cp, false},
    {"криви"_cp, "кр`иви"_cp, false},
    {"тая"_cp, "т`ая"_cp, false},
    {"кривите"_cp, "кр`ивите"_cp, false},
    {"цели"_cp, "ц`ели"_cp, false},
    {"бая"_cp, "ба`я"_cp, false},
    {"целите"_cp, "ц`елите"_cp, false},
    {"посети"_cp, "пос`ети"_cp, false},
    {"посетите"_cp, "пос`етите"_cp, false},
};

// Generated noun forms written otherwise.
constexpr std::pair<std::string_view, std::string_view> kNounCorrections[] = {
    {"рев`а"_cp, "рев`Ъ"_cp}, {"зов`а"_cp, "зов`Ъ"_cp}, {"рид`а"_cp, "рид`Ъ"_cp}, {"моме"_cp, "мом`е"_cp}};

// Size of the arrays in Readings and the limit given to the lemma queries. It is larger than the
// four readings verb_forbidden accepts, so a word with five is seen to have too many.
constexpr int kReadings = 6;
// A word whose one noun reading has this type skips the noun pass and goes on to the later stages.
constexpr int kMasculine22 = 59;
// Both ends belong to the range.
constexpr int kFirstAdjective = 160, kLastAdjective = 190;
// The form index noun_pass asks of the second reading, to see whether it is spelled like the
// noun's form 2.
constexpr int kFormFor39 = 39;

// b.data() is used as a C string, so a view passed here must be followed by a zero byte. The
// copies made with size() + 1 further down need the same of the table texts.
bool same(const char* a, std::string_view b) { return cp1251::icmp(a, b.data()) == 0; }

bool listed(const char* word, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return same(word, w); });
}

// lemma[i] and type[i] describe the same reading, and entries from count on mean nothing.
struct Readings {
  LemmaSlot lemma[kReadings]{};
  int32_t type[kReadings]{};
  int count = 0;
};

// The stressed form of the lemma's form; -1 when none is generated.
int stressed(const char* lemma, int type_id, int index, char* out) {
  // The stress rules take UTF-16 while lemmas are 1251 bytes. A lemma longer than 128 bytes is cut
  // there.
  const std::u16string wide = cp1251::to_utf16(std::string_view(lemma).substr(0, 128));
  return get_stress_from_lemma_type_and_suff(wide.c_str(), out, type_id, index);
}

// The generated text stays in form whatever the answer; noun_pass later compares it with the form
// of the second reading.
bool form_is(const char* lemma, int type_id, int index, const char* word, char* form) {
  GetBgForm(lemma, type_id, index, form);
  return cp1251::icmp(form, word) == 0;
}

// An unknown type counts as having no forms, which makes noun_pass give up before it indexes
// bgtype_ar with it.
int form_count(int type_id) {
  return type_id >= 0 && type_id < int(bgtype_ar.size()) ? bgtype_ar[size_t(type_id)].suff_ct : 0;
}

// Takes the first of the forms 0, 1, 3 and 4 that spells the word and gets a stress. Form 2 is
// left for last because it has to meet more conditions: the type must have it, and the second
// reading must not contradict its stress.
int noun_pass(const char* word, const Readings& all, const Readings& nouns, char* out) {
  const char* lemma = nouns.lemma[0];
  const int type = nouns.type[0];
  char form[kStressWordSize];
  for (int index : {0, 1, 3, 4}) {
    if (index >= form_count(type) || !form_is(lemma, type, index, word, form)) continue;
    // A form that fits but gets no stress does not end the search, since a later index may be
    // spelled the same.
    if (stressed(lemma, type, index, out) == -1) continue;
    // The whole generated text must equal the left side of a row: рев`а is replaced by рев`Ъ,
    // closing zero included.
    for (const auto& [generated, written] : kNounCorrections)
      if (same(out, generated)) std::memcpy(out, written.data(), written.size() + 1);
    return 1;
  }
  if (form_count(type) <= 2) return 0;
  // When the ending of form 2 is "-", the pass ends before a form is built from it.
  const InflectionEnding& slot2 = bgtype_ar[size_t(type)].endings[2];
  if (slot2.ending_a != nullptr && std::strcmp(slot2.ending_a, "-") == 0) return 0;
  if (!form_is(lemma, type, 2, word, form)) return 0;
  char second_form[kStressWordSize] = "", second_stressed[kStressWordSize] = "";
  // The second reading is a verb here, because the caller required rest_verbs. With a single
  // reading both buffers stay empty and the comparison below lets the noun through.
  if (all.count > 1) {
    GetBgForm(all.lemma[1], all.type[1], kFormFor39, second_form);
    stressed(all.lemma[1], all.type[1], kFormFor39, second_stressed);
  }
  char noun[kStressWordSize];
  if (stressed(lemma, type, 2, noun) == -1) return 0;
  // Gives up only when the verb form has the same spelling and another stress. If the stresses
  // agree, or the verb form is spelled differently, the noun's stress stands.
  if (second_stressed[0] != 0 && cp1251::icmp(second_form, form) == 0 && cp1251::icmp(second_stressed, noun) != 0)
    return 0;
  std::strcpy(out, noun);
  return 1;
}

// Takes the first of the forms 0 to 8 that both spells the word and gets a stress.
int adjective_pass(const char* word, const Readings& adjectives, char* out) {
  const int type = adjectives.type[0];
  if (type < kFirstAdjective || type > kLastAdjective) return 0;
  char form[kStressWordSize];
  for (int index = 0; index <= 8; ++index)
    if (form_is(adjectives.lemma[0], type, index, word, form) && stressed(adjectives.lemma[0], type, index, out) != -1)
      return 1;
  return 0;
}

}  // namespace

int verb_forbidden(const char* word, char* out) {
  // Emptied before word is tested, so a null or empty word leaves an empty text too.
  out[0] = 0;
  if (word == nullptr || *word == 0) return 0;
  char lemma[128] = "";
  GetBgLemma(word, -1, lemma);
  Readings all, nouns;
  all.count = GetLemmasAllExclusive(word, all.lemma, all.type, kReadings);
  nouns.count = GetLemmasSamePosExclusive(word, ascii_noun, nouns.lemma, nouns.type, kReadings);
  // The other readings are verbs only (at most four readings in all).
  bool rest_verbs = all.count == 1;
  // Reading 0 is not tested, as it is meant to be the noun or adjective. Noun, verb, verb passes;
  // verb, noun fails at i = 1. With no reading, or more than four, rest_verbs stays false and
  // neither pass runs.
  if (all.count >= 2 && all.count <= 4) {
    rest_verbs = true;
    for (int i = 1; i < all.count; ++i) rest_verbs = rest_verbs && ascii_verb[all.type[i]] != 0;
  }

  bool done = false;
  if (!listed(word, kNounWords) && !listed(lemma, kNounLemmas) && nouns.count == 1 && rest_verbs &&
      nouns.type[0] != kMasculine22)
    done = noun_pass(word, all, nouns, out) != 0;
  // Also reached when the noun pass was barred or failed. The adjective must again be the only one
  // of its kind, so that there is no doubt which lemma to use.
  if (!done && !listed(word, kAdjectiveWords) && !listed(lemma, kAdjectiveLemmas)) {
    Readings adjectives;
    adjectives.count = GetLemmasSamePosExclusive(word, ascii_adj, adjectives.lemma, adjectives.type, kReadings);
    if (adjectives.count == 1 && rest_verbs) done = adjective_pass(word, adjectives, out) != 0;
  }
  // A failed pass does not promise an untouched out. Text left there would count as a result and
  // keep the table from being searched.
  if (!done) out[0] = 0;
  if (out[0] == 0)
    for (const FixedForm& f : kFixed)
      if (same(word, f.word) && (!f.lemma_opit || same(lemma, "опит"_cp))) {
        std::memcpy(out, f.stressed.data(), f.stressed.size() + 1);
        break;
      }
  return out[0] != 0 ? 1 : 0;
}

}  // namespace wb
