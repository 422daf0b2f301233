// Adjective and noun agreement: an adjective or past passive participle p
// followed by a noun w whose gender or number does not match. The pair is
// looked at through the agreement records of p's first adjective reading
// (A) and w's first noun reading (N); the exceptions below run in order
// and the first that holds lets the pair pass.
#include "pipeline/checks/agreement_checks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/flat_string_map.h"
#include "foundation/settings.h"
#include "morphology/address_forms.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/run/colours.h"
#include "spelling/suggestion_results.h"
#include "text/cp1251.h"

namespace wb::agreement {

using namespace punct;

// ------------------------------------------------------------ data
//
// Patterns (with '|' and blanks) are matched with the token matchers
// iz1/iz2/iz3; plain word lists are compared without regard to case.

// Words that count what follows; the noun after them takes its counted form.
const std::string_view kCountingWords = "няколко|колко|много"_cp;

// Prepositions, conjunctions, particles, short pronouns and forms of
// "съм": never the noun of a pair, whatever noun readings the word forms
// give them.
const std::string_view kClosedClassWords[] = {
    "а"_cp,    "ако"_cp,   "без"_cp,  "бе"_cp,    "беше"_cp,  "би"_cp,    "бяха"_cp,  "в"_cp,
    "вече"_cp, "ви"_cp,    "във"_cp,  "го"_cp,    "ги"_cp,    "да"_cp,    "дали"_cp,  "до"_cp,
    "докато"_cp, "дори"_cp, "е"_cp,   "за"_cp,    "защото"_cp, "и"_cp,    "или"_cp,   "им"_cp,
    "й"_cp,    "като"_cp,  "както"_cp, "към"_cp,  "ли"_cp,    "ме"_cp,    "между"_cp, "ми"_cp,
    "му"_cp,   "на"_cp,    "над"_cp,  "не"_cp,    "нека"_cp,  "ни"_cp,    "нито"_cp,  "но"_cp,
    "обаче"_cp, "около"_cp, "освен"_cp, "от"_cp,  "още"_cp,   "по"_cp,    "под"_cp,   "пред"_cp,
    "през"_cp, "при"_cp,   "пък"_cp,  "с"_cp,     "са"_cp,    "само"_cp,  "се"_cp,    "си"_cp,
    "след"_cp, "сме"_cp,   "сред"_cp, "срещу"_cp, "сте"_cp,   "със"_cp,   "съм"_cp,   "те"_cp,
    "ти"_cp,   "у"_cp,     "че"_cp,   "чрез"_cp,  "ще"_cp,    "щом"_cp,   "я"_cp,
};

// Plural adjectives before these stay as they are.
const std::string_view kMouthNouns[] = {"уста"_cp, "устица"_cp};
const std::string_view kSivi = "сиви"_cp;
const std::string_view kFemininePossessives = "моя|твоя|своя|нечия"_cp;

const std::string_view kNeverNouns[] = {"къса"_cp, "малко"_cp, "иска"_cp, "учения"_cp};
// Plural verbal nouns that read as participles.
const std::string_view kVerbalNounsBefore[] = {
    "виждания"_cp,  "движения"_cp,   "допитвания"_cp,  "заклинания"_cp, "изменения"_cp,
    "изпарения"_cp, "изследвания"_cp, "изчисления"_cp, "мъчения"_cp,    "намерения"_cp,
    "настроения"_cp, "образувания"_cp, "оплаквания"_cp, "очертания"_cp, "подмятания"_cp,
    "показания"_cp, "разбирания"_cp, "сведения"_cp,    "събрания"_cp,   "увещания"_cp,
    "указания"_cp,
};

// Forms of address: "мили татко", "уважаеми господин" (the plural-looking
// adjective before a masculine title).
const std::string_view kAddressAdjectives =
    "достопочтени|драги|клети|мили|млади|мъдри|многоуважаеми|обични|почтени|почитаеми|"
    "прелюбезни|преподобни|скъпи|стари|уважаеми|храбри|ск`ъпи"_cp;
const std::string_view kAddressTitles[] = {
    "барон|батко|бай|братко|вуйчо|генерал|господин|господинчо|епископ|глупчо|граф|гуру|доктор|"
    "доцент|дърдорко|дядо|инженер|капитан|колега|крал|лейтенант|маестро|майор|мистър|мастър|"
    "милорд|ми’орд|ми'орд|мърморко|нехранимайко|отче|подполковник|принц|полковник"_cp,
    "професор|свако|сержант|старейшина|старшина|сър|сир|шър|тате|татко|чичо|чичко"_cp,
};

// Endings of present participles and their kin: of p, and of p's lemma.
const std::string_view kParticipleEndings[] = {"им"_cp, "ем"_cp};
const std::string_view kParticipleLemmaEndings[] = {"ящ"_cp, "ещ"_cp, "ащ"_cp, "ъщ"_cp};

// Fixed phrases that start at p.
const std::string_view kFixedPhrases[] = {
    "държавен|държавния|държавният|духовен|духовния|духовният|коронован|коронования|"
    "коронованият|религиозен|религиозния|религиозният|църковен|църковния|църковният глава"_cp,
    "Божията промисъл"_cp,
    "бордови дневник|инженер|компютър"_cp,
    "Бъдни|добър вечер"_cp,
    "кесарево|кесаревото кесарю"_cp,
    "велики четвъртък"_cp,
    "нанесена лека"_cp,
    "парен каша"_cp,
    "зла|лоша умисъл"_cp,
    "крайно десен"_cp,
    "куче пазач"_cp,
    "зърната град"_cp,
    "къса билети|билетите|гранит|злато|месо|сребро|сърцето|нервите"_cp,
    "къс въглища|глина|гранит|дърво|желязо|земя|злато|месо|руда|печено|платина|платно|скала|"
    "сребро|стъкло|стомана|суша|хартия|шунка|храна"_cp,
    "милите разстояние"_cp,
    "криви душата"_cp,
    "кумова срама"_cp,
    "оборска|овча|кравешка тор"_cp,
    "отворени уста"_cp,
    "Парижката света"_cp,
    "свети маслото|масло|масълцето|лампата|отче"_cp,
    "пити|питите бакър|кашкавал|сирене|шоколад"_cp,
    "право куме"_cp,
    "пусти късмет"_cp,
    "хванати ръка"_cp,
    "яко дим"_cp,
    "кристално|пределно ясен"_cp,
    "кристално|чисто бели|белите"_cp,
    "изключително|невъзможно|необичайно|относително|удивително "
    "бели|лек|лека|гол|рязка|става|стана|як|ясен"_cp,
    "твърди историята|мълвата|легендата|паспортът|слухът|човек|справочникът|учебникът|управата"_cp,
    "трудно става|стана"_cp,
    "черни репутацията"_cp,
    "чисто гол"_cp,
    "сметна въпроса"_cp,
    "пийнали чай"_cp,
    "изправен|изправена лице"_cp,
};
const std::string_view kQuantities = "множество|общо"_cp;  // before a plural noun
const std::string_view kGroupNouns[] = {"армия"_cp, "банда"_cp, "група"_cp, "камара"_cp,
                                        "куп"_cp,   "чифт"_cp,  "шепа"_cp};
// Verb forms that read as feminine nouns.
const std::string_view kVerbLikeNouns[] = {"мина"_cp,   "направи"_cp, "огледа"_cp, "отказа"_cp,
                                           "отстъпи"_cp, "почина"_cp,  "става"_cp,  "стана"_cp};

// Nouns whose form does not show their gender.
const std::string_view kMasculineAnyway[] = {"пневматика"_cp, "началник-смяна"_cp, "аташе"_cp,
                                             "вице"_cp,       "гуру"_cp,           "импресарио"_cp,
                                             "мосю"_cp,       "падре"_cp};
const std::string_view kFeminineAnyway[] = {"гризли"_cp, "манта"_cp, "отврат"_cp};
// Adjectives in -ови that read as masculine singular.
const std::string_view kOviAdjectives = "волеви|кадрови|мирови|редови|часови|фронтови|щурмови"_cp;

// Words with an adjective reading that stand mostly for something else.
const std::string_view kNotAdjectives[] = {
    "абсолютно"_cp, "дружески"_cp,  "практически"_cp, "фактически"_cp, "достатъчно"_cp,
    "невъзможно"_cp, "недостатъчно"_cp, "неособено"_cp, "божия"_cp,    "брани"_cp,
    "долети"_cp,    "досети"_cp,    "изкопаеми"_cp,   "избягнат"_cp,   "изрита"_cp,
    "изпита"_cp,    "казан"_cp,     "казано"_cp,      "капан"_cp,      "корени"_cp,
    "корените"_cp,  "куче"_cp,      "кучето"_cp,      "лети"_cp,       "листата"_cp,
    "лято"_cp,      "лятото"_cp,    "малкото"_cp,     "мил"_cp,        "мината"_cp,
    "немалкото"_cp, "ничия"_cp,     "нишки"_cp,       "няма"_cp,       "обърнат"_cp,
    "опакова"_cp,   "опит"_cp,      "опита"_cp,       "опити"_cp,      "осени"_cp,
    "отпадна"_cp,   "парно"_cp,     "парното"_cp,     "пети"_cp,       "пеша"_cp,
    "погледнато"_cp, "подобно"_cp,  "подпомогнат"_cp, "поет"_cp,       "поета"_cp,
    "поети"_cp,     "полети"_cp,    "попита"_cp,      "понасят"_cp,    "посети"_cp,
    "посетите"_cp,  "постигнат"_cp, "поясни"_cp,      "прави"_cp,      "пречисти"_cp,
    "пречистите"_cp, "привикани"_cp, "правите"_cp,    "призова"_cp,    "примерно"_cp,
    "рита"_cp,      "самодива"_cp,  "сети"_cp,        "срещна"_cp,     "срещни"_cp,
    "степен"_cp,    "устни"_cp,
};
// Compared exactly (the name of a place, not the plural of "сит").
const std::string_view kNotAdjectivesExact[] = {"Сити"_cp};
const std::string_view kNotAdjectiveLemmas[] = {
    "глезен"_cp, "заслужил"_cp,  "нарека"_cp,   "наричам"_cp, "невиждал"_cp, "недочакал"_cp,
    "повтарям"_cp, "последвал"_cp, "сам"_cp,    "свят"_cp,    "спечелил"_cp, "същ"_cp,
};
const std::string_view kNotNouns[] = {
    "безброй"_cp, "бизнес"_cp,   "било"_cp,    "била"_cp,     "вечерта"_cp,   "върви"_cp,
    "говори"_cp,  "гола"_cp,     "десетина"_cp, "досега"_cp,  "доста"_cp,     "дълга"_cp,
    "заговори"_cp, "имам"_cp,    "километър"_cp, "край"_cp,   "май"_cp,       "максимум"_cp,
    "метър"_cp,   "минимум"_cp,  "нещо"_cp,    "отговори"_cp, "плюс"_cp,      "под"_cp,
    "прави"_cp,   "привечер"_cp, "рок"_cp,     "стотина"_cp,  "стотици"_cp,   "сутринта"_cp,
    "съвпада"_cp, "тенис"_cp,    "усети"_cp,   "четвърт"_cp,  "човече"_cp,
};

// The word after w.
const std::string_view kBeforeOrAfter = "преди|след|по-късно|по-рано"_cp;
const std::string_view kTimeNouns[] = {
    "век"_cp,    "векове"_cp,  "година"_cp,  "години"_cp, "ден"_cp,     "дни"_cp,
    "десетилетие"_cp, "десетилетия"_cp, "месец"_cp, "месеци"_cp, "минута"_cp, "минути"_cp,
    "седмица"_cp, "седмици"_cp, "секунда"_cp, "секунди"_cp, "столетие"_cp, "столетия"_cp,
    "час"_cp,    "часове"_cp,  "хилядолетие"_cp, "хилядолетия"_cp,
};
const std::string_view kPhrasesAtNoun[] = {
    "вреди на"_cp,
    "право в|към|на|при|пред|нагоре|напред"_cp,
    "разтвори широко"_cp,
};

// The word two before w (q).
const std::string_view kParticlesBeforeVerb[] = {"да"_cp, "ще"_cp, "щом"_cp};
const std::string_view kAsMuchAs = "както|колкото"_cp;
const std::string_view kBornPast = "минали|родени"_cp;
const std::string_view kFormsOfBe[] = {"били"_cp, "бяха"_cp, "са"_cp, "сме"_cp};
const std::string_view kPastNear = "близкото|недалечното|далечното"_cp;
const std::string_view kWith = "с|със"_cp;
const std::string_view kPhrasesAtQ[] = {
    "в тайна|миналото|тъмното"_cp,
    "едва доловимо|чуто"_cp,
};
const std::string_view kStreetApart[] = {"една пряка"_cp, "две|няколко преки"_cp};
const std::string_view kAdverbialPhrasesAtQ[] = {
    "между другото"_cp, "на светло|ситно|старо|тъмно|тясно|черно"_cp,
    "общо взето"_cp,    "все едно"_cp,
    "из корен"_cp,      "нищо чудно"_cp,
    "по равно"_cp,      "се мъдри"_cp,
    "за последно"_cp,   "като цяло"_cp,
};
const std::string_view kColourPrepositions = "в|във|до|с|със"_cp;
const std::string_view kColours =
    "алено|бяло|бледозелено|виолетово|жълто|жълто-кафяво|зелено|зеленикаво|златисто|златно|"
    "кафяво|кремаво|кървавочервено|лилаво|оранжево|резедаво|розово|светлокафяво|сиво|синкаво|"
    "синьо|тъмноалено|тъмнозелено|тъмночервено|черно|червено|яркочервено"_cp;
const std::string_view kTimes = "веднъж|път|пъти"_cp;
const std::string_view kPeriodic = "годишно|дневно|месечно|седмично"_cp;

// The word three before w (r).
const std::string_view kClauseOpeners = "ако|да|не|ще|щом"_cp;
const std::string_view kShortPronouns[] = {"ви"_cp, "им"_cp, "ми"_cp, "ме"_cp, "му"_cp, "ти"_cp};
const std::string_view kParticleNi = "да|не|ще ни"_cp;
// Predicative adverbs after a form of "съм" (or "много", "съвсем").
const std::string_view kPredicativesVeryOrBe[] = {
    "безопасно"_cp, "досадно"_cp, "желателно"_cp, "известно"_cp, "невъзможно"_cp, "недопустимо"_cp,
    "необичайно"_cp, "нужно"_cp, "позволено"_cp, "простено"_cp, "прието"_cp,    "разрешено"_cp,
};
const std::string_view kBeOrVery = "бе|беше|било|е|бъде|много|съвсем"_cp;
const std::string_view kPredicativesBe[] = {
    "жизненоважно"_cp, "забелязано"_cp, "забранено"_cp, "заложено"_cp, "заповядано"_cp,
    "изключено"_cp,    "изписано"_cp,   "минал"_cp,     "минало"_cp,   "наредено"_cp,
    "обичайно"_cp,     "решено"_cp,     "предвидено"_cp, "предписано"_cp, "съобщавано"_cp,
};
const std::string_view kBe = "бе|беше|било|е|бъде"_cp;
const std::string_view kPredicativesBePlural[] = {"извънредно"_cp, "немислимо"_cp};
const std::string_view kBeAnyNumber = "бе|беше|било|е|бъде|били|бяха|са|сме"_cp;

constexpr std::u16string_view kHeading = u"потенциално несъгласувани прилагателно и съществително";
constexpr std::string_view kNoSuggestions = " -> no suggestions";

namespace {

constexpr int kPronounList = list_tables::b_list_row("b_bulgarian_pronoun");
constexpr int kImperativeSingular = 18, kImperativePlural = 19;

// No adjective reading of p agrees with a noun reading of w. The article
// stands on the first word of a noun phrase, so an adjective without it
// before a noun that has it in every reading is no attribute of the noun
// either ("вероятно кодът").
bool misfit_in_every_reading(const char* p, const char* w) {
  const std::vector<AgreementInfo> adjs = AllAdjInfo(p), nouns = AllNounInfo(w);
  for (const AgreementInfo& a : adjs)
    for (const AgreementInfo& n : nouns)
      if (a.gender == n.gender && !(a.definite && n.definite)) return false;
  const auto definite = [](const AgreementInfo& i) { return i.definite != 0; };
  return !(std::none_of(adjs.begin(), adjs.end(), definite) && std::all_of(nouns.begin(), nouns.end(), definite));
}

template <size_t N>
bool ends_with_one_of(std::string_view w, const std::string_view (&endings)[N]) {
  const std::string l = lower(w);
  return std::any_of(std::begin(endings), std::end(endings),
                     [&](std::string_view e) { return std::string_view(l).ends_with(e); });
}

// The type ids the exceptions name, looked up once per pass (a test may
// install another type table between runs).
struct TypeIds {
  int t89a, t87, t88, t22, t32, t32a, t38c, t38d;
  TypeIds()
      : t89a(type_id_of_code("89a")), t87(type_id_of_code("87")), t88(type_id_of_code("88")),
        t22(type_id_of_code("22")), t32(type_id_of_code("32")), t32a(type_id_of_code("32a")),
        t38c(type_id_of_code("38c")), t38d(type_id_of_code("38d")) {}
};

// What the pass asks of a word, found once per distinct word.
struct WordFacts {
  bool adjective = false;  // an adjective or past passive participle reading
  bool noun = false;
  AgreementInfo adj, nn;
};

// The facts of the words, by their bytes: kept over the runs while one
// outermost suggestion memo scope lives (the word forms are the same
// meanwhile), else for one pass. Emptied only before a pass starts.
struct KnownFacts {
  uint64_t era = 0;
  FlatStringMap<WordFacts> words;
};
constexpr size_t kKnownFactsMax = size_t(1) << 18;

FlatStringMap<WordFacts>& known_facts() {
  static KnownFacts* const k = new KnownFacts;  // outlives every static scope
  const uint64_t era = suggestion_memo_era();
  if (era == 0 || era != k->era || k->words.size() >= kKnownFactsMax) k->words.clear();
  k->era = era;
  return k->words;
}

// A lone run's facts, by the pass's word numbers: the run ends with them.
struct PassFacts {
  std::vector<WordFacts> facts;
  std::vector<uint8_t> known;
};

class Agreement {
 public:
  explicit Agreement(PunctuationPass& p) : p_(p), cache_(known_facts()) {
    if (suggestion_memo_held()) return;
    pass_ = &p.scratch<PassFacts>();
    if (pass_->known.empty()) {
      pass_->facts.resize(p.distinct_words());
      pass_->known.resize(p.distinct_words());
    }
  }

  // Whether the pair (word i-1, word i) is reported; fp and fw are the
  // facts of the two words.
  bool reported(long i, const WordFacts& fp, const WordFacts& fw);

 private:
  // The pair and its neighbours as the excuses read them.
  struct PairView {
    long i, ip, iq, ir;                // w, the word before it and the two before that
    std::string_view w, pw, q, r;
    const char* wc;
    const char* pc;
    AgreementInfo a, n;                // the adjective's reading, the noun's
    int k = 0;                         // the run of words that ends with w
    char lemma[128] = "", adj_lemma[128] = "";  // of pw's first and adjective readings
  };
  // Each group of the pair's excuses; true when one holds.
  bool excused_by_readings(const PairView& v) const;
  bool excused_by_forms(const PairView& v) const;
  bool excused_by_words(const PairView& v) const;
  bool excused_by_next_word(const PairView& v) const;
  bool excused_by_earlier_words(const PairView& v) const;

 public:

  WordFacts facts(long i) {
    const char* w = cw(i);
    if (pass_ && i >= 0 && i < p_.size()) {
      const uint32_t k = p_.word_number(i);
      if (!pass_->known[k]) {
        pass_->facts[k] = facts_of(w);
        pass_->known[k] = 1;
      }
      return pass_->facts[k];
    }
    if (const WordFacts* known = cache_.find(w)) return *known;
    const WordFacts f = facts_of(w);
    cache_.insert_or_assign(w, f);
    return f;
  }

 private:
  static WordFacts facts_of(const char* w) {
    WordFacts f;
    f.adjective = GetAdjInfo(&f.adj, -1, w) != 0;
    f.noun = GetNounInfo(&f.nn, -1, w) != 0;
    return f;
  }
  const char* cw(long i) const { return i >= 0 && i < p_.size() ? p_.token(i).word : ""; }
  bool has_type(long i, int type) const { return type >= 0 && TypeHas(cw(i), type) != 0; }
  bool has_verb(long i) const { return TypeHasAscii(cw(i), ascii_verb) != -1; }
  bool has_noun(long i) const { return TypeHasAscii(cw(i), ascii_noun) != -1; }
  // A reading in the imperative slots of a verb.
  static bool imperative(const char* w) {
    bool found = false;
    walk_analyses(w, [&](const Analysis& r) {
      found = ascii_verb[r.type] && (r.suf == kImperativeSingular || r.suf == kImperativePlural);
      return found;
    });
    return found;
  }
  bool is(long i, std::string_view word) const { return same_word(p_.word(i), word); }
  template <size_t N>
  bool in(long i, const std::string_view (&items)[N]) const {
    return one_of(p_.word(i), items);
  }
  // Pattern matches at token i.
  bool at1(long i, std::string_view pattern) const { return iz1(&p_.token(i), pattern.data()) != 0; }
  bool at2(long i, std::string_view pattern) const { return iz2(&p_.token(i), pattern.data()) != 0; }
  bool at3(long i, std::string_view pattern) const { return iz3(&p_.token(i), pattern.data()) != 0; }
  template <size_t N>
  bool any_at2(long i, const std::string_view (&patterns)[N]) const {
    return std::any_of(std::begin(patterns), std::end(patterns),
                       [&](std::string_view pat) { return at2(i, pat); });
  }

  // Tokens back from i (i first, at most 6, never index 0) whose separator
  // is blank-only and whose word is not empty.
  int chain_length(long i) const {
    int k = 0;
    for (long j = i; j > 0 && k < 6; --j, ++k)
      if (!blank_only(p_.separator(j)) || p_.word(j).empty()) break;
    return k;
  }
  // The masculine singular in -и of the types whose plural is the same
  // word (първи, трети, софийски, човешки): it reads as a plural too.
  static bool in_i(const AgreementInfo& a) {
    constexpr int kPlural = 7;
    if (a.suf != 0 || !ascii_adj[a.type] || fixed_suff_ct(a.type) <= kPlural) return false;
    const InflectionEnding* e = bgtype_ar[size_t(a.type)].endings;
    return e && e[0].ending_a && e[kPlural].ending_a && std::strcmp(e[0].ending_a, e[kPlural].ending_a) == 0 &&
           std::strcmp(e[0].ending_a, "-") != 0;
  }
  // The word x before p counts w, and w is in its counted form.
  bool counted(long x, long i, const AgreementInfo& a, const AgreementInfo& n) const {
    const char* xw = cw(x);
    if (!at3(x, kCountingWords) && TypeHasAscii(xw, ascii_numeral) == -1 && !IsNumber(xw)) return false;
    const unsigned counted_form = has_type(i, ids_.t38c) || has_type(i, ids_.t38d) ? 0 : 1;
    return (a.plural == 1 && n.gender == 0 && n.suf == counted_form) || is(i - 1, "мили"_cp);
  }

  PunctuationPass& p_;
  TypeIds ids_;
  FlatStringMap<WordFacts>& cache_;  // across the runs that share a memo, and the guards
  PassFacts* pass_ = nullptr;        // a lone run's
};

// Agreement of gender and definiteness through every reading, and the
// forms that read as another number.
bool Agreement::excused_by_readings(const PairView& v) const {
  const AgreementInfo& a = v.a;
  const AgreementInfo& n = v.n;
  // Agreement: same gender class, and not two definite forms.
  if (a.gender == n.gender && !(a.definite && n.definite)) return true;
  // Through every reading of the word forms: an adverb is no adjective,
  // an imperative no noun.
  if (TypeHasAscii(v.pc, ascii_188) != -1 || imperative(v.wc)) return true;
  if (!misfit_in_every_reading(v.pc, v.wc)) return true;
  // The masculine singular in -и before a plural; pronouns.
  if (in_i(a) && has_noun_plural(v.wc)) return true;
  if (punct::find_b(kPronounList, v.pc) && (a.suf == 5 || a.suf == 43 || in_i(a))) return true;
  // Plural adjectives.
  if (a.gender == 3 &&
      (has_noun_plural(v.wc) || (a.suf == 7 && n.suf == 6) || n.suf == 5 || one_of(v.w, kMouthNouns)))
    return true;
  if ((a.gender == 3 || in_i(a)) && at1(v.i, kSivi)) return true;
  // Invariable adjectives; feminine possessives.
  return has_type(v.ip, ids_.t89a) || (n.gender == 1 && at2(v.ip, kFemininePossessives));
}

// Capitals, forms that share their text with another form, words that are
// rarely what they look like, forms of address.
bool Agreement::excused_by_forms(const PairView& v) const {
  const AgreementInfo& a = v.a;
  const AgreementInfo& n = v.n;
  if (v.i >= 2 && blank_only(p_.separator(v.ip)) && ascii_cyrillic_upper.has(v.pw[0])) return true;
  if (ascii_cyrillic_upper.has(v.w[0])) return true;
  if (has_type(v.i, ids_.t22) && n.suf == 1) return true;
  if ((has_type(v.ip, ids_.t87) || has_type(v.ip, ids_.t88)) && a.suf == 0) return true;
  if ((has_type(v.i, ids_.t32) || has_type(v.i, ids_.t32a)) && n.suf == 1) return true;
  if ((has_type(v.i, ids_.t38c) || has_type(v.i, ids_.t38d)) && n.suf == 0) return true;
  if (one_of(v.w, kNeverNouns) || one_of(v.pw, kVerbalNounsBefore)) return true;
  return at2(v.ip, kAddressAdjectives) && (at1(v.i, kAddressTitles[0]) || at1(v.i, kAddressTitles[1]));
}

// Present participles and their kin, fixed phrases, quantities, a noun
// reading of the adjective's gender, and the listed words.
bool Agreement::excused_by_words(const PairView& v) const {
  const AgreementInfo& a = v.a;
  const AgreementInfo& n = v.n;
  if (ends_with_one_of(v.pw, kParticipleEndings) || ends_with_one_of(v.lemma, kParticipleLemmaEndings) ||
      ends_with_one_of(v.adj_lemma, kParticipleLemmaEndings))
    return true;
  if (any_at2(v.ip, kFixedPhrases)) return true;
  if (at2(v.ip, kQuantities) && n.plural) return true;
  if (a.plural == 1 && one_of(v.w, kGroupNouns)) return true;
  if (a.plural == 0 && one_of(v.w, kVerbLikeNouns)) return true;
  // The noun has a reading of the adjective's gender.
  switch (a.gender) {
    case 0:
      if (has_noun_male_singular(v.wc) || one_of(v.w, kMasculineAnyway)) return true;
      break;
    case 1:
      if (has_noun_female_singular(v.wc) || one_of(v.w, kFeminineAnyway)) return true;
      break;
    case 2:
      if (has_noun_neut_singular(v.wc)) return true;
      break;
    default:
      break;
  }
  if ((n.gender == 0 || n.gender == 3) && at3(v.ip, kOviAdjectives)) return true;
  if (one_of(v.pw, kNotAdjectives) || exactly_one_of(v.pw, kNotAdjectivesExact)) return true;
  if (one_of(v.lemma, kNotAdjectiveLemmas) || one_of(v.adj_lemma, kNotAdjectiveLemmas)) return true;
  return one_of(v.w, kNotNouns);
}

// The word after w.
bool Agreement::excused_by_next_word(const PairView& v) const {
  const long in = v.i + 1;
  const std::string_view next = p_.word(in);
  if (next.empty() || !blank_only(p_.separator(in))) return false;
  if (IsOnlyAsciiType(cw(in), ascii_noun)) return true;
  if (at1(in, kBeforeOrAfter) && one_of(v.w, kTimeNouns)) return true;
  if (any_at2(v.i, kPhrasesAtNoun)) return true;
  return blank_only(p_.separator(in + 1)) && (v.a.plural == 1 || in_i(v.a)) && same_word(next, "и"_cp) &&
         has_noun(in + 1);
}

// The words two and three before w in the same run, and counting words
// further back.
bool Agreement::excused_by_earlier_words(const PairView& v) const {
  const AgreementInfo& a = v.a;
  const AgreementInfo& n = v.n;
  const long i = v.i, ip = v.ip, iq = v.iq, ir = v.ir;
  const std::string_view pw = v.pw, q = v.q, r = v.r;
  if (v.k >= 2) {
    if (one_of(q, kParticlesBeforeVerb) && has_verb(ip)) return true;
    if (same_word(pw, "твърди"_cp) && at3(iq, kAsMuchAs)) return true;
    if (at1(ip, kBornPast) && one_of(q, kFormsOfBe)) return true;
    if (same_word(pw, "минало"_cp) && at3(iq, kPastNear)) return true;
    if (same_word(pw, "чест"_cp) && at3(iq, kWith)) return true;
    if (counted(iq, i, a, n)) return true;
    if (same_word(q, "по"_cp) || any_at2(iq, kPhrasesAtQ)) return true;
    if (at1(i, "разстояние"_cp) && any_at2(iq, kStreetApart)) return true;
    if (any_at2(iq, kAdverbialPhrasesAtQ)) return true;
    if (at3(iq, kColourPrepositions) && at2(ip, kColours)) return true;
    if (at3(iq, kTimes) && at2(ip, kPeriodic)) return true;
  }
  if (v.k >= 3) {
    if (counted(ir, i, a, n)) return true;
    if (same_word(q, "като"_cp) && has_verb(ir)) return true;
    if (has_verb(ip) && same_word(r, "да"_cp)) return true;
    if (at3(ir, kClauseOpeners) && one_of(q, kShortPronouns)) return true;
    if (at3(ir, kParticleNi)) return true;
    if (at3(ir, kColourPrepositions) && at2(ip, kColours)) return true;
    const auto q_or_r = [&](std::string_view pattern) { return at3(iq, pattern) || at3(ir, pattern); };
    if (one_of(pw, kPredicativesVeryOrBe) && q_or_r(kBeOrVery)) return true;
    if (one_of(pw, kPredicativesBe) && q_or_r(kBe)) return true;
    if (one_of(pw, kPredicativesBePlural) && q_or_r(kBeAnyNumber)) return true;
    if (at2(ir, "в XXX тайна"_cp) || at2(ir, "както XXX твърди"_cp)) return true;
    if (at1(ip, "права"_cp) && at2(ir, "лишен от"_cp)) return true;
    if (at2(ip, "изключения"_cp) && at2(ir, "с две|няколко"_cp)) return true;
    if (at2(ip, "положения"_cp) && at2(ir, "при всички"_cp)) return true;
  }
  return (v.k >= 4 && counted(i - 4, i, a, n)) || (v.k >= 5 && counted(i - 5, i, a, n));
}

bool Agreement::reported(long i, const WordFacts& fp, const WordFacts& fw) {
  PairView v;
  v.i = i;
  v.ip = i - 1;
  v.iq = i - 2;
  v.ir = i - 3;
  v.w = p_.word(i);
  v.pw = p_.word(v.ip);
  v.q = p_.word(v.iq);
  v.r = p_.word(v.ir);
  v.wc = cw(i);
  v.pc = cw(v.ip);
  // An adjective reading before a noun reading.
  if (v.w.empty() || v.pw.empty() || !fp.adjective || !fw.noun || one_of(v.w, kClosedClassWords)) return false;
  v.a = fp.adj;
  v.n = fw.nn;
  if (excused_by_readings(v)) return false;
  // Not in one run of words.
  v.k = chain_length(i);
  if (v.k == 0) return false;
  if (excused_by_forms(v)) return false;
  // The lemma of the first reading, and of the adjective reading when
  // another reading comes first ("само" of "само" and of "сам").
  GetBgLemma(v.pc, -1, v.lemma);
  GetBgLemma(v.pc, v.a.type, v.adj_lemma);
  return !excused_by_words(v) && !excused_by_next_word(v) && !excused_by_earlier_words(v);
}

}  // namespace

bool agreement_on(const PunctuationPass&) {
  return gl_FIND_CONCORD && OP && OP[opt_row::LOAD_BG].int_value != 0;
}

void adjective_noun(PunctuationPass& p) {
  FindingSection section(p, std::u16string(kHeading));
  Agreement check(p);
  const long first = p.from(1);
  WordFacts before = p.size() > 0 ? check.facts(first - 1) : WordFacts();
  for (long i = first; i < p.to(); ++i) {
    const WordFacts here = check.facts(i);
    const WordFacts prev = before;
    before = here;
    if (!check.reported(i, prev, here)) continue;
    section.line(std::string(p.word(i - 1)) + " " + std::string(p.word(i)), kNoSuggestions, -1,
                 colour::kReported, colour::kNeutral);
  }
}

}  // namespace wb::agreement
