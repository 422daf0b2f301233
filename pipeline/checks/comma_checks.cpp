// Missing commas before conjunctions and relative words, and superfluous
// commas inside compound conjunctions ending in "че".
#include "pipeline/checks/comma_checks.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/string_map.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_core.h"
#include "pipeline/checks/check_words.h"
#include "text/cp1251.h"

namespace wb {

// Words after which a comma before "че" is superfluous, as in "въпреки, че". fixed_comma_word
// walks them for the first loop of superfluous_commas. The bound 28 equals the number of words and
// has to change with the list; a bound larger than the list would leave empty views at the end.
const std::string_view gl_fixed_comma01[28] = {
    "а"_cp,     "ала"_cp,    "ама"_cp,   "ами"_cp,      "въпреки"_cp, "ето"_cp,   "затова"_cp,
    "затуй"_cp, "и"_cp,      "или"_cp,   "именно"_cp,   "като"_cp,    "както"_cp, "макар"_cp,
    "например"_cp, "нито"_cp, "но"_cp,   "освен"_cp,    "сиреч"_cp,   "сякаш"_cp, "па"_cp,
    "пък"_cp,   "та"_cp,     "т.е."_cp,  "тоест"_cp,    "ту"_cp,      "уж"_cp,    "хем"_cp,
};

}  // namespace wb

namespace wb::commas {

using namespace punct;

// ------------------------------------------------------------ data
//
// Alternatives of one position are separated by "|"; "*" is any word.

// One-word conjunctions reported without the lists.
const std::string_view kOneWordFixed[] = {
    "а"_cp,     "ала"_cp,   "ама"_cp,    "доколкото"_cp, "когато"_cp, "където"_cp, "макар"_cp,
    "накъдето"_cp, "но"_cp, "освен"_cp,  "отколкото"_cp, "па"_cp,     "та"_cp,     "тоест"_cp,
    "т.е."_cp,  "сиреч"_cp, "че"_cp,     "понеже"_cp,    "защото"_cp, "щото"_cp,
};
// One-word conjunctions that take the list's exclusions.
const std::string_view kLikeListWords[] = {"доколкото"_cp, "където"_cp, "накъдето"_cp};
// A word of this array gets no report from one_word_pass even when it stands in the second comma
// list. The two-word pass does not consult the array, so a pair such as "с каквото" is still
// judged there.
const std::string_view kNeverAlone[] = {"каквото"_cp, "каквато"_cp, "какъвто"_cp, "каквито"_cp};

// Words before the one-word conjunction that rule the comma out, by group.
const std::string_view kBeforeThan[] = {"и"_cp, "повече"_cp, "поне"_cp};  // "отколкото"
// Compared with the word directly before "когато". In "само когато" the word "само" is found here,
// one_word_excluded returns true and no comma is suggested between the two.
const std::string_view kBeforeWhen[] = {  // "когато"
    "а"_cp,        "ако"_cp,     "ала"_cp,    "ама"_cp,     "ами"_cp,       "баш"_cp,
    "беше"_cp,     "би"_cp,      "било"_cp,   "вероятно"_cp, "най-вероятно"_cp, "винаги"_cp,
    "всякога"_cp,  "главно"_cp,  "даже"_cp,   "дори"_cp,    "е"_cp,         "едва"_cp,
    "единствено"_cp, "затова"_cp, "затуй"_cp, "защото"_cp,  "щото"_cp,      "значи"_cp,
    "както"_cp,    "колкото"_cp, "макар"_cp,  "и"_cp,       "или"_cp,       "именно"_cp,
    "ли"_cp,       "май"_cp,     "навярно"_cp, "нали"_cp,   "не"_cp,        "невинаги"_cp,
    "нито"_cp,     "но"_cp,      "обикновено"_cp, "освен"_cp, "особено"_cp, "още"_cp,
    "отколкото"_cp, "от"_cp,     "па"_cp,     "поне"_cp,    "понеже"_cp,    "почти"_cp,
    "предимно"_cp, "просто"_cp,  "практически"_cp, "пък"_cp, "само"_cp,     "сиреч"_cp,
    "сякаш"_cp,    "та"_cp,      "така"_cp,   "то"_cp,      "тоест"_cp,     "т.е."_cp,
    "точно"_cp,    "тъй"_cp,     "тъкмо"_cp,  "уж"_cp,      "чак"_cp,       "че"_cp,
};
// Serves two kinds of word: those reported because of the second comma list, and the
// kLikeListWords, which come in through kOneWordFixed. A word added here silences both kinds.
const std::string_view kBeforeListWord[] = {  // a word of the list, "доколкото", "където", "накъдето"
    "а"_cp,        "ала"_cp,     "ама"_cp,    "ами"_cp,     "баш"_cp,       "би"_cp,
    "било"_cp,     "вероятно"_cp, "най-вероятно"_cp, "главно"_cp, "даже"_cp, "дори"_cp,
    "единствено"_cp, "затова"_cp, "затуй"_cp, "защото"_cp,  "щото"_cp,      "значи"_cp,
    "макар"_cp,    "и"_cp,       "или"_cp,    "именно"_cp,  "кой"_cp,       "ли"_cp,
    "май"_cp,      "навярно"_cp, "на"_cp,     "нали"_cp,    "нито"_cp,      "не"_cp,
    "но"_cp,       "обикновено"_cp, "особено"_cp, "отколкото"_cp, "от"_cp,  "па"_cp,
    "поне"_cp,     "понеже"_cp,  "почти"_cp,  "предимно"_cp, "просто"_cp,   "практически"_cp,
    "пък"_cp,      "само"_cp,    "сиреч"_cp,  "сякаш"_cp,   "та"_cp,        "така"_cp,
    "точно"_cp,    "то"_cp,      "тоест"_cp,  "т.е."_cp,    "тъй"_cp,       "тъкмо"_cp,
    "уж"_cp,       "чак"_cp,     "че"_cp,
};
const std::string_view kBeforeExcept[] = {  // "освен"
    "а"_cp,      "ала"_cp,    "ама"_cp,   "ами"_cp,     "би"_cp,     "вероятно"_cp, "дали"_cp,
    "затова"_cp, "затуй"_cp,  "защото"_cp, "щото"_cp,   "значи"_cp,  "като"_cp,     "който"_cp,
    "която"_cp,  "което"_cp,  "които"_cp, "май"_cp,     "макар"_cp,  "и"_cp,        "или"_cp,
    "ли"_cp,     "навярно"_cp, "нали"_cp, "но"_cp,      "па"_cp,     "понеже"_cp,   "просто"_cp,
    "практически"_cp, "пък"_cp, "само"_cp, "сиреч"_cp,  "сякаш"_cp,  "та"_cp,       "така"_cp,
    "то"_cp,     "тоест"_cp,  "т.е."_cp,  "тъй"_cp,     "уж"_cp,     "че"_cp,
};
// Several of these are inner words of longer conjunctions, so the one-word pass stays silent and a
// later pass sets the comma before the whole conjunction. In "в случай че" the word "случай"
// prevents "случай, че", and the kTriples row then puts the comma before "в".
const std::string_view kBeforeThat[] = {  // "че"
    "а"_cp,       "ала"_cp,     "ама"_cp,    "ами"_cp,     "баш"_cp,      "все"_cp,
    "въпреки"_cp, "вярно"_cp,   "дали"_cp,   "добре"_cp,   "едно"_cp,     "ей"_cp,
    "ето"_cp,     "затова"_cp,  "затуй"_cp,  "и"_cp,       "или"_cp,      "именно"_cp,
    "като"_cp,    "както"_cp,   "май"_cp,    "макар"_cp,   "например"_cp, "не"_cp,
    "независимо"_cp, "нито"_cp, "нищо"_cp,   "но"_cp,      "па"_cp,       "пък"_cp,
    "освен"_cp,   "повече"_cp,  "положение"_cp, "примерно"_cp, "причината"_cp, "причина"_cp,
    "само"_cp,    "случай"_cp,  "смисъл"_cp, "сякаш"_cp,   "та"_cp,       "така"_cp,
    "тоест"_cp,   "т.е."_cp,    "ту"_cp,     "това"_cp,    "тъй"_cp,      "уж"_cp,
    "условие"_cp, "хем"_cp,
};
// The three conjunctions share this set. "или" and "било" also begin rows of kPairs, so in "или
// защото" nothing is reported between the words, while the two-word pass can still ask for a comma
// before "или".
const std::string_view kBeforeBecause[] = {  // "понеже", "защото", "щото"
    "а"_cp,        "ако"_cp,      "ала"_cp,     "ама"_cp,      "ами"_cp,       "баш"_cp,
    "би"_cp,       "било"_cp,     "вероятно"_cp, "най-вероятно"_cp, "главно"_cp, "дали"_cp,
    "затова"_cp,   "затуй"_cp,    "е"_cp,       "единствено"_cp, "и"_cp,        "или"_cp,
    "именно"_cp,   "ли"_cp,       "май"_cp,     "обикновено"_cp, "особено"_cp,  "отчасти"_cp,
    "навярно"_cp,  "най-вече"_cp, "най-малкото"_cp, "нали"_cp,  "например"_cp,  "не"_cp,
    "нито"_cp,     "но"_cp,       "па"_cp,      "поне"_cp,     "по-скоро"_cp,   "практически"_cp,
    "предимно"_cp, "примерно"_cp, "просто"_cp,  "пък"_cp,      "само"_cp,       "сигурно"_cp,
    "сиреч"_cp,    "сякаш"_cp,    "та"_cp,      "тоест"_cp,    "т.е."_cp,       "ту"_cp,
    "точно"_cp,    "тъкмо"_cp,    "уж"_cp,      "че"_cp,       "явно"_cp,
};
// Not the whole condition for "макар": one_word_excluded also rejects it after a word of the
// second comma list, and when something other than blanks follows it.
const std::string_view kBeforeAlthough[] = {  // "макар"
    "а"_cp, "ала"_cp, "защото"_cp, "щото"_cp, "и"_cp, "нали"_cp,
    "но"_cp, "па"_cp, "пък"_cp,    "та"_cp,   "че"_cp,
};

// Two-word conjunctions outside the lists, with the words before them that
// rule the comma out (marks).
enum PairMark : uint16_t {
  // The marks are single bits so that a row of kPairs can combine them. kW and kZ have no row in
  // kPairMarkWords; two_words_excluded tests them against their own arrays. A new mark needs a row
  // there or a test of its own, otherwise it has no effect.
  kO = 1 << 0,   // "като", "просто", "практически", "сякаш", "така", "тъй"
  kV = 1 << 1,   // "все"
  kK = 1 << 2,   // "просто", "практически", "също", "сякаш", "така", "точно", "тъй"
  kW = 1 << 3,   // kBeforeBeforeThat: time words and the like
  kZ = 1 << 4,   // kBeforeInOrderTo
  kS = 1 << 5,   // "само"
  kD = 1 << 6,   // "дори"
  kT = 1 << 7,   // "тъкмо"
  kA = 1 << 8,   // "почти"
  kH = 1 << 9,   // "хем"
  kN = 1 << 10,  // "не"
};
// c1 and c2 may each hold alternatives, and a row matches when both words match. With marks 0 the
// word before the pair is checked only against the exclusions common to all pairs.
struct PairRule {
  std::string_view c1, c2;
  uint16_t marks;
};
// The marks say which preceding words belong to the conjunction. For "само за да" the row "за",
// "да" carries kZ, and "само" is in kBeforeInOrderTo, so no comma is set between "само" and "за".
// No two rows cover the same pair of words, so the order of rows does not matter.
const PairRule kPairs[] = {
    {"било"_cp, "защото|понеже"_cp, kN},
    {"без"_cp, "да"_cp, kS | kD | kT | kA | kH},
    {"вместо"_cp, "да"_cp, 0},
    {"добре"_cp, "че"_cp, 0},
    {"за"_cp, "да"_cp, kZ | kN | kD | kH},
    {"затова|затуй"_cp, "че"_cp, kN | kD | kT | kS},
    {"или"_cp, "защото|щото|понеже"_cp, 0},
    {"камо"_cp, "ли"_cp, 0},
    {"както"_cp, "и"_cp, kK},
    {"макар"_cp, "да|че"_cp, 0},
    {"независимо"_cp, "от"_cp, kA | kH},
    {"особено"_cp, "ако"_cp, 0},
    {"освен"_cp, "да|че"_cp, kO},
    {"преди"_cp, "да"_cp, kW | kN},
    {"след"_cp, "като"_cp, kW | kN},
    {"тъй"_cp, "като"_cp, kV | kN},
    {"така|тъй"_cp, "че"_cp, 0},
    {"щом"_cp, "като"_cp, 0},
    {"само"_cp, "че"_cp, kN | kD},
};
struct MarkWords {
  uint16_t mark;
  std::string_view words;
};
const MarkWords kPairMarkWords[] = {
    {kO, "като|просто|практически|сякаш|така|тъй"_cp},
    {kV, "все"_cp},
    {kK, "просто|практически|също|сякаш|така|точно|тъй"_cp},
    {kS, "само"_cp},
    {kD, "дори"_cp},
    {kT, "тъкмо"_cp},
    {kA, "почти"_cp},
    {kH, "хем"_cp},
    {kN, "не"_cp},
};
// Used for "преди да" and "след като". A measure or adverb before them forms one phrase with them:
// in "малко преди да" a comma after "малко" would split it, so the pair is left unreported.
const std::string_view kBeforeBeforeThat[] = {  // mark W
    "ако"_cp,        "бе"_cp,         "беше"_cp,        "бил"_cp,          "била"_cp,
    "били"_cp,       "било"_cp,       "бяха"_cp,        "все"_cp,          "веднага"_cp,
    "едва"_cp,       "век"_cp,        "века"_cp,        "векове"_cp,       "вековете"_cp,
    "векът"_cp,      "вече"_cp,       "време"_cp,       "времето"_cp,      "година"_cp,
    "години"_cp,     "годините"_cp,   "даже"_cp,        "ден"_cp,          "дена"_cp,
    "дни"_cp,        "дните"_cp,      "десетилетие"_cp, "десетилетия"_cp,  "десетилетията"_cp,
    "дори"_cp,       "доста"_cp,      "дълго"_cp,       "километра"_cp,    "километър"_cp,
    "километри"_cp,  "километрите"_cp, "както"_cp,      "който"_cp,        "макар"_cp,
    "малко"_cp,      "месец"_cp,      "месеца"_cp,      "месеци"_cp,       "месеците"_cp,
    "метра"_cp,      "метър"_cp,      "метри"_cp,       "метрите"_cp,      "миг"_cp,
    "мига"_cp,       "мигове"_cp,     "миговете"_cp,    "миля"_cp,         "мили"_cp,
    "минута"_cp,     "минути"_cp,     "минутите"_cp,    "много"_cp,        "непосредствено"_cp,
    "нито"_cp,       "освен"_cp,      "особено"_cp,     "отколкото"_cp,    "още"_cp,
    "само"_cp,       "седмица"_cp,    "седмици"_cp,     "седмиците"_cp,    "секунда"_cp,
    "секунди"_cp,    "секундите"_cp,  "скоро"_cp,       "стотна"_cp,       "стотни"_cp,
    "стотните"_cp,   "точно"_cp,      "тъкмо"_cp,       "хилядолетие"_cp,  "хилядолетия"_cp,
    "хилядолетията"_cp, "чак"_cp,     "час"_cp,         "часа"_cp,         "часове"_cp,
    "часовете"_cp,
};
const std::string_view kBeforeInOrderTo[] = {  // mark Z
    "било"_cp,    "все"_cp,         "вероятно"_cp, "единствено"_cp,   "главно"_cp,
    "дали"_cp,    "изключително"_cp, "именно"_cp,  "както"_cp,        "отколкото"_cp,
    "отчасти"_cp, "нито"_cp,        "най-вероятно"_cp, "най-вече"_cp, "освен"_cp,
    "очевидно"_cp, "по-вероятно"_cp, "по-скоро"_cp, "поне"_cp,        "предимно"_cp,
    "просто"_cp,  "само"_cp,        "сякаш"_cp,    "тъкмо"_cp,        "явно"_cp,
};
// Applies to table pairs and list pairs alike, whatever their marks; kBeforeListPairNever adds
// further words for the list pairs alone.
const std::string_view kBeforePairNever[] = {
    "а"_cp,       "ако"_cp,    "ала"_cp,   "ама"_cp,   "ами"_cp,     "вероятно"_cp, "всъщност"_cp,
    "затова"_cp,  "затуй"_cp,  "защото"_cp, "щото"_cp, "значи"_cp,   "и"_cp,        "или"_cp,
    "ли"_cp,      "навярно"_cp, "нали"_cp, "но"_cp,    "па"_cp,      "понеже"_cp,   "пък"_cp,
    "сигурно"_cp, "сиреч"_cp,  "също"_cp,  "сякаш"_cp, "та"_cp,      "то"_cp,       "тоест"_cp,
    "т.е."_cp,    "уж"_cp,     "че"_cp,    "явно"_cp,
};
// Pairs of the lists: words before them, and whole phrases, that rule the
// comma out.
const std::string_view kBeforeListPairNever[] = {
    "всеки"_cp, "вследствие"_cp, "всяка"_cp, "всяко"_cp, "нито"_cp, "освен"_cp, "точно"_cp,
};
// p is the word before the pair, c1 and c2 the pair itself; each may hold alternatives or "*".
struct TripleRule {
  std::string_view p, c1, c2;
};
// A plain literal, so that it can be joined with its neighbours at compile time. The trailing
// ""_cp in the tables gives the joined text its suffix; without it the alternatives would stay an
// unsuffixed literal.
#define WB_RELATIVE "който|която|което|които"
// Phrases in which the word before the pair governs it, so the comma may not come between them. In
// "повечето от които" the words match p, c1 and c2 of one row and the pair is dropped.
const TripleRule kListPhrases[] = {
    {"благодарение"_cp, "на"_cp, "когото|" WB_RELATIVE "|чийто|чието|чиято|чиито"_cp},
    {"болшинството"_cp, "от"_cp, WB_RELATIVE ""_cp},
    {"единия|единият"_cp, "от"_cp, "които"_cp},
    {"края|краят"_cp, "на"_cp, WB_RELATIVE ""_cp},
    {"много"_cp, "от"_cp, "които"_cp},
    {"не"_cp, "*", "когото"_cp},
    {"начало|началото|начело"_cp, "на"_cp, WB_RELATIVE ""_cp},
    {"някои|няколко"_cp, "от"_cp, "които"_cp},
    {"повечето|половината"_cp, "от"_cp, WB_RELATIVE ""_cp},
    {"резултат"_cp, "на"_cp, "*"},
    {"рамките"_cp, "на"_cp, "*"},
    {"средата"_cp, "на"_cp, WB_RELATIVE ""_cp},
    {"част|части"_cp, "от"_cp, WB_RELATIVE ""_cp},
};
// Preceded by one more word: "по времето на което", "въз основа на което".
struct QuadRule {
  std::string_view before, p, c1, c2;
};
// Kept apart from kListPhrases because the word before the pair does not decide alone: "времето на
// което" is excluded here only with "по" in front of it.
const QuadRule kListPhrasesAfter[] = {
    {"по"_cp, "времето|време"_cp, "на"_cp, WB_RELATIVE ""_cp},
    {"въз"_cp, "основа"_cp, "на"_cp, WB_RELATIVE ""_cp},
};
#undef WB_RELATIVE
const std::string_view kNotEstablishedLemma = "помогна"_cp;  // "помогна с каквото"
// "който и да било", "който и да е": an indefinite pronoun, not a clause.
const std::string_view kIndefiniteEnd[] = {"бил"_cp, "била"_cp, "било"_cp, "били"_cp, "е"_cp};

// Three-word conjunctions.
enum TripleMark : uint8_t {
  kR = 1 << 0,  // not after "освен"
  kZa = 1 << 1, // not after "за"
  kB = 1 << 2,  // not after "беше"
  kE = 1 << 3,  // the words of kBeforeCompoundNever may stand before it
};
// The meaning of marks depends on the table. kTriples uses the TripleMark bits and kQuads uses kF,
// which has the same value as kR, so a row's marks must be read only in the branch for its own
// table.
struct ConjunctionRule {
  std::string_view c1, c2, c3, c4;  // c4 empty for three words
  uint8_t marks;
};
// kE lifts the kBeforeCompoundNever test for a row. "само в случай че" is left alone because that
// row lacks kE, while "само при условие че" can be reported with the comma after "само".
const ConjunctionRule kTriples[] = {
    {"ако"_cp, "и"_cp, "да"_cp, {}, 0},
    {"в"_cp, "случай"_cp, "че"_cp, {}, kR | kZa | kB},
    {"в"_cp, "смисъл"_cp, "че"_cp, {}, kR},
    {"все"_cp, "едно"_cp, "че"_cp, {}, kE | kB},
    {"за"_cp, "разлика"_cp, "от"_cp, {}, 0},
    {"заради"_cp, "това"_cp, "че"_cp, {}, kB},
    {"макар"_cp, "и"_cp, "да"_cp, {}, 0},
    {"още"_cp, "повече"_cp, "че"_cp, {}, kE},
    {"поради"_cp, "това|факта|причината|причина"_cp, "че"_cp, {}, kR | kB},
    {"при"_cp, "все|положение|условие"_cp, "че"_cp, {}, kE},
    {"с"_cp, "цел"_cp, "да"_cp, {}, kR | kB},
    {"сякаш"_cp, "за"_cp, "да"_cp, {}, kB},
    {"дори"_cp, "само"_cp, "защото|щото"_cp, {}, 0},
    {"още"_cp, "повече"_cp, "ако|когато"_cp, {}, 0},
};
// Tested for all three-word rows, including those with kE.
const std::string_view kBeforeTripleNever[] = {
    "а"_cp, "ала"_cp, "ама"_cp, "ами"_cp, "било"_cp, "дали"_cp, "и"_cp, "или"_cp, "ли"_cp,
    "нали"_cp, "но"_cp, "та"_cp, "па"_cp, "пък"_cp, "също"_cp, "уж"_cp, "че"_cp,
};
const std::string_view kBeforeCompoundNever[] = {
    "единствено"_cp, "вероятно"_cp, "най-вероятно"_cp, "именно"_cp, "навярно"_cp,
    "не"_cp,         "просто"_cp,   "само"_cp,         "точно"_cp,  "тъкмо"_cp,
};

// Four-word conjunctions.
constexpr uint8_t kF = 1;  // not after a personal pronoun or "това"
// The "*" in the last row lets a word stand between "по" or "поради" and "причина". It may stand
// in c1 or c2 here but not in c3 or c4, because WordFacts files those two columns as literal
// words.
const ConjunctionRule kQuads[] = {
    {"благодарение"_cp, "на"_cp, "това"_cp, "че"_cp, 0},
    {"да"_cp, "не"_cp, "би"_cp, "да"_cp, kF},
    {"само"_cp, "и"_cp, "само"_cp, "да"_cp, 0},
    {"по|поради"_cp, "*", "причина"_cp, "че"_cp, 0},
};
// Combines kBeforeTripleNever, except "също", with all of kBeforeCompoundNever, because four-word
// rows have no mark that lifts the second group. A change to either of those arrays does not carry
// over here.
const std::string_view kBeforeQuadNever[] = {
    "а"_cp,      "ала"_cp,        "ама"_cp,      "ами"_cp,    "било"_cp,   "дали"_cp,
    "и"_cp,      "или"_cp,        "ли"_cp,       "нали"_cp,   "но"_cp,     "та"_cp,
    "па"_cp,     "пък"_cp,        "уж"_cp,       "че"_cp,     "единствено"_cp, "вероятно"_cp,
    "най-вероятно"_cp, "именно"_cp, "навярно"_cp, "не"_cp,    "просто"_cp, "само"_cp,
    "точно"_cp,  "тъкмо"_cp,
};
const std::string_view kPronounsBeforeLest[] = {
    "аз"_cp, "ти"_cp, "те"_cp, "ние"_cp, "вие"_cp, "това"_cp, "той"_cp, "тя"_cp,
};

// Compound conjunctions ending in "че" whose inner comma is superfluous:
// two words before "че", and three.
struct SuperfluousPair {
  std::string_view p2, c1;
};
// p2 and c1 are the two words before "че"; the comma looked for stands between c1 and "че", as in
// "в случай, че".
const SuperfluousPair kSuperfluousPairs[] = {
    {"в"_cp, "случай|смисъл|знак"_cp},
    {"все"_cp, "едно"_cp},
    {"заради"_cp, "факта|това"_cp},
    {"още"_cp, "повече"_cp},
    {"при"_cp, "все|положение|условие"_cp},
    {"поради"_cp, "факта|причината|причина|това"_cp},
};
// Only c1 to c3 are read, as the three words before "че". The superfluous_commas loop tests "че"
// itself, so it is not part of the row.
const ConjunctionRule kSuperfluousTriples[] = {
    {"благодарение"_cp, "на"_cp, "това"_cp, {}, 0},
    {"по|поради"_cp, "*", "причина"_cp, {}, 0},
};

// ------------------------------------------------------------ helpers

namespace {

namespace c = colour;

constexpr char16_t kMissingHeading[] = u"потенциално пропуснати запетаи (невинаги е вярно!)";
constexpr char16_t kSuperfluousHeading[] = u"излишни запетаи в сложен съюз";
constexpr c::Colour kCommaMark = 0x0055FF;
constexpr c::Colour kNoSuggestionColour = 0x090909;
constexpr size_t kJoinedWordMax = 63;  // a word with "та" glued on

// The three rows are looked up by name at compile time: the dictionary used for glued words, then
// the lists for the first and the second word of a pair.
constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kComma1 = list_tables::b_list_row("b_bulgarian_comma1");
constexpr int kComma2 = list_tables::b_list_row("b_bulgarian_comma2");

// One of the alternatives "a|b|c"; "*" is any word.
bool alt(std::string_view w, std::string_view alternatives) {
  // "*" is accepted before the word is looked at, so it matches an empty word too. Callers that
  // need a real word have to test for one themselves.
  return alternatives == "*" || in_alternatives(w, alternatives);
}
// Looks at the first byte only; the emptiness test must come first because w[0] is read.
bool cyrillic(std::string_view w) { return !w.empty() && ascii_cyrillic.has(w[0]); }
// The copy provides the terminating NUL that a string_view does not guarantee.
bool number(std::string_view w) { return IsNumber(std::string(w).c_str()) != 0; }
std::string s(std::string_view v) { return std::string(v); }

// What the passes ask of every token's word, asked once: its place in the
// two comma lists, and whether it can end a conjunction of the tables.
enum Fact : uint8_t {
  // These eight flags fill the uint8_t. One more needs a wider type in WordFacts, in TokenFacts
  // and in the parameter of has.
  kInFirst = 1 << 0,   // b_bulgarian_comma1
  kInSecond = 1 << 1,  // b_bulgarian_comma2
  kFixedOne = 1 << 2,  // a one-word conjunction of kOneWordFixed
  kEndsPair = 1 << 3,  // the last word of a pair of kPairs
  kEndsTriple = 1 << 4,
  kEndsQuad = 1 << 5,
  kStartsPair = 1 << 6,        // the first word of a pair of kPairs
  kBeforeCompoundEnd = 1 << 7, // the word before the last of kTriples and kQuads
};
// Has to be at least the length of the longest word WordFacts stores, since of() answers 0 for
// longer ones and a longer table word would silently stop matching.
constexpr size_t kTableWordMax = 15;  // longer words are in no table

// Turns the conjunction tables into one map from a lower-case word to its flags, so that the
// passes can discard a token with a bit test before comparing whole rows. A flag only says that
// the word occurs in that column of some row; pair_rule and compound_rule still decide.
class WordFacts {
 public:
  WordFacts() {
    auto add = [&](std::string_view alternatives, uint8_t fact) {
      // The flags are OR-ed in because a word can fill several roles: "че" is a one-word
      // conjunction and also ends pairs, triples and quads. Alternatives are split here, so "*" in
      // one of the columns added below would be stored as a literal word and the filter would
      // reject real words.
      each_alternative(alternatives, [&](std::string_view a) { words_[cp1251::to_lower(a)] |= fact; });
    };
    for (std::string_view w : kOneWordFixed) add(w, kFixedOne);
    for (const PairRule& r : kPairs) add(r.c2, kEndsPair);
    for (const ConjunctionRule& r : kTriples) add(r.c3, kEndsTriple);
    for (const ConjunctionRule& r : kQuads) add(r.c4, kEndsQuad);
    for (const PairRule& r : kPairs) add(r.c1, kStartsPair);
    for (const ConjunctionRule& r : kTriples) add(r.c2, kBeforeCompoundEnd);
    for (const ConjunctionRule& r : kQuads) add(r.c3, kBeforeCompoundEnd);
  }
  uint8_t of(std::string_view w) const {
    if (w.empty() || w.size() > kTableWordMax) return 0;
    char low[kTableWordMax];
    // Lowers the word into a stack buffer to match the keys, which were lowered when stored; the
    // length test above keeps the loop inside the buffer.
    for (size_t i = 0; i < w.size(); ++i) low[i] = cp1251::to_lower(w[i]);
    const auto at = words_.find(std::string_view(low, w.size()));
    return at != words_.end() ? at->second : 0;
  }

 private:
  StringMap<uint8_t> words_;
};

// The facts of the checked tokens and of a few on each side.
struct TokenFacts {
  // The passes read the facts of token i and of i - 1. The margin has to cover such neighbours,
  // because a token outside the window reports no facts at all.
  static constexpr long kAround = 5;
  long first = 0;
  std::vector<uint8_t> facts;
  explicit TokenFacts(const PunctuationPass& p) : first(std::max(0L, p.from() - kAround)) {
    // Built on first use and shared by later runs, since it depends on the constant tables alone.
    // The list membership below is asked anew for each run.
    static const WordFacts table;
    // An empty list can contain no word, so its lookup is skipped for all tokens.
    const bool any1 = b_glob[kComma1].count > 0, any2 = b_glob[kComma2].count > 0;
    const long end = std::min(p.size(), p.to() + kAround);
    facts.assign(size_t(std::max(0L, end - first)), 0);
    for (long i = first; i < end; ++i) {
      const char* w = p.token(i).word;
      if (!w || !*w) continue;
      uint8_t f = table.of(p.word(i));
      if (any1 && p.listed_stored(kComma1, i)) f |= kInFirst;
      if (any2 && p.listed_stored(kComma2, i)) f |= kInSecond;
      facts[size_t(i - first)] = f;
    }
  }
  bool has(long i, uint8_t fact) const {
    // The first comparison must come before the subtraction is cast to size_t. An index outside
    // the window gives false, not an error.
    return i >= first && size_t(i - first) < facts.size() && (facts[size_t(i - first)] & fact);
  }
  bool in_first(long i) const { return has(i, kInFirst); }
  bool in_second(long i) const { return has(i, kInSecond); }
};

// The comma's place (the byte before word i) and the conjunction, words
// i to last.
void mark_comma(PunctuationPass& p, long i, long last) {
  p.mark(p.offset(i) - 1, 1, true, kCommaMark);
  // The length runs from the start of word i to the end of the last word, separators included.
  // With two-letter words at offsets 10 and 13 it is 13 + 2 - 10 = 5 bytes.
  p.mark(p.offset(i), p.offset(last) + long(p.word(last).size()) - p.offset(i), false, kCommaMark);
}

// The light-red mark for a context of words joined by one blank (words
// first..last, first the word before the conjunction): the last letter
// before the first separator that begins with a line break, or -1.
long break_mark(const PunctuationPass& p, long first, long last) {
  long k = -1;
  for (long i = first; i < last; ++i) {
    // k is the index of the last letter of word i in the joined text, with one blank counted
    // before each word but the first. For "помогна с каквото" it goes from -1 to 6 and then to 8,
    // the place of "с".
    k += long(p.word(i).size()) + (i > first ? 1 : 0);
    if (begins_with_break(p.separator(i + 1))) return k;
  }
  return -1;
}

std::string joined(const PunctuationPass& p, long first, long last) {
  std::string out = s(p.word(first));
  for (long i = first + 1; i <= last; ++i) out.append(" ").append(p.word(i));
  return out;
}
// " -> p, c1 c2 ...": the comma after the first word.
std::string with_comma(const PunctuationPass& p, long first, long last) {
  std::string out = " -> " + s(p.word(first)) + ",";
  for (long i = first + 1; i <= last; ++i) out.append(" ").append(p.word(i));
  return out;
}

// Both ends count: with from set to the conjunction's first word, the separator where the comma
// would go is tested as well, so text that already has a comma there is passed over.
bool all_blank_only(const PunctuationPass& p, long from, long to) {
  for (long i = from; i <= to; ++i)
    if (!blank_only(p.separator(i))) return false;
  return true;
}

// ------------------------------------------------------------ one word

std::string one_word_suggestion(std::string_view pw, std::string_view w) {
  const std::string P = s(pw), W = s(w);
  std::string out = " -> " + P + ", " + W;
  auto more = [&](std::initializer_list<std::string_view> words) {
    for (std::string_view x : words) out.append(" | ").append(P).append(" ").append(x);
  };
  // These comparisons are byte for byte, so a capitalised conjunction gets just the comma
  // suggestion. The extra alternatives offer other short words in place of the conjunction,
  // without a comma.
  if (w == "но"_cp) {
    more({"по"_cp, "на"_cp, "не"_cp, "ни"_cp});
  } else if (w == "а"_cp) {
    more({"в"_cp, "на"_cp, "и"_cp, "е"_cp, "с"_cp});
  } else if (w == "па"_cp) {
    more({"на"_cp, "по"_cp});
  } else if (w == "та"_cp) {
    const std::string glued = P + W;
    // The glued word goes first, and only if the dictionary knows it. substr(3) cuts the leading "
    // ->" from the earlier text, so "къща" and "та" give " -> къщата | къща, та", to which " |
    // къща на" is then added.
    if (glued.size() <= kJoinedWordMax && in_list(kBulgarian, glued)) out = " -> " + glued + " |" + out.substr(3);
    more({"на"_cp});
  }
  return out;
}

// True means that no comma is to be suggested before word i. First the word must qualify through
// the second list or the fixed table, then each conjunction has its own set of preceding words
// that rule the comma out.
bool one_word_excluded(const PunctuationPass& p, const TokenFacts& facts, long i) {
  const std::string_view w = p.word(i), pw = p.word(i - 1);
  // If the word before is in the first list, the two may form a list pair and the comma would
  // belong before both, so this case is left to two_word_pass. Words of kOneWordFixed qualify
  // regardless.
  const bool list = !facts.in_first(i - 1) && facts.in_second(i);
  if (!list && !facts.has(i, kFixedOne)) return true;
  if (number(pw) || !blank_only(p.separator(i)) || one_of(w, kNeverAlone)) return true;
  // After a comparative written with "по-" the comparison continues without a comma: for "по-добре
  // отколкото" the first three bytes match and the word is excluded.
  if (same_word(w, "отколкото"_cp) &&
      (one_of(pw, kBeforeThan) || (pw.size() >= 3 && same_word(pw.substr(0, 3), "по-"_cp))))
    return true;
  if (same_word(w, "когато"_cp) && one_of(pw, kBeforeWhen)) return true;
  if (list || one_of(w, kLikeListWords)) {
    if (one_of(pw, kBeforeListWord)) return true;
    if (i >= 2 && same_word(pw, "нататък"_cp) && same_word(p.word(i - 2), "отсега"_cp) &&
        blank_only(p.separator(i - 1)))
      return true;
  }
  if (same_word(w, "освен"_cp) && one_of(pw, kBeforeExcept)) return true;
  if (same_word(w, "че"_cp)) {
    if (same_word(pw, "знак"_cp)) {
      // "знак" rules the comma out only as part of "в знак"; elsewhere, "знак, че" can be
      // suggested.
      if (i >= 2 && iz2(&p.token(i - 2), s("в знак"_cp).c_str())) return true;
    } else if (one_of(pw, kBeforeThat)) {
      return true;
    }
  }
  if ((same_word(w, "понеже"_cp) || same_word(w, "защото"_cp) || same_word(w, "щото"_cp)) &&
      one_of(pw, kBeforeBecause))
    return true;
  if (same_word(w, "макар"_cp)) {
    if (facts.in_second(i - 1) || one_of(pw, kBeforeAlthough)) return true;
    const std::string_view next_sep = p.separator(i + 1);
    // Anything but blanks after "макар", such as a comma, excludes it. The size test keeps the
    // last token from being judged by what follows it.
    if (i + 1 < p.size() && !next_sep.empty() && !blank_only(next_sep)) return true;
  }
  return false;
}

void one_word_pass(PunctuationPass& p, const TokenFacts& facts, FindingSection& section) {
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    if (w.empty() || pw.empty() || one_word_excluded(p, facts, i)) continue;
    // The context has just two words, so the last letter of the first one is simply its size less
    // one; this is the value break_mark would give.
    const long k = begins_with_break(p.separator(i)) ? long(pw.size()) - 1 : -1;
    section.line(s(pw) + " " + s(w), one_word_suggestion(pw, w), k);
    mark_comma(p, i, i);
  }
}

// ------------------------------------------------------------ two words

const PairRule* pair_rule(std::string_view c1, std::string_view c2) {
  for (const PairRule& r : kPairs)
    if (alt(c1, r.c1) && alt(c2, r.c2)) return &r;
  return nullptr;
}

bool lemma_is(std::string_view form, std::string_view lemma) {
  char out[128];
  // A result of -1 means no lemma was found; out is not read then and the form counts as
  // different.
  if (GetBgLemma(s(form).c_str(), -1, out) == -1) return false;
  return same_word(out, lemma);
}

// True means that no comma is to be suggested before the pair c1 c2. A pair qualifies through the
// two lists, through kPairs or through both, and in the last case the exclusions of both apply.
bool two_words_excluded(const PunctuationPass& p, const TokenFacts& facts, long i) {
  const std::string_view pw = p.word(i - 2), c1 = p.word(i - 1), c2 = p.word(i);
  const bool list = facts.in_first(i - 1) && facts.in_second(i);
  // The two flags are a cheap filter and can both hold for words of different rows: "за" starts
  // one and "като" ends another, yet pair_rule finds nothing for "за като".
  const PairRule* rule =
      facts.has(i, kEndsPair) && facts.has(i - 1, kStartsPair) ? pair_rule(c1, c2) : nullptr;
  if (!list && !rule) return true;
  // A pair known only from the lists has no marks, so the mark tests below let it through.
  const uint16_t marks = rule ? rule->marks : 0;
  if (number(pw) || one_of(pw, kBeforePairNever)) return true;
  if (list) {
    if (one_of(pw, kBeforeListPairNever)) return true;
    for (const TripleRule& r : kListPhrases)
      if (alt(pw, r.p) && alt(c1, r.c1) && alt(c2, r.c2)) return true;
    const std::string_view before = p.word(i - 3);
    // The fourth word back counts only when it exists, is not empty and has a separator after it.
    if (i >= 3 && !before.empty() && !p.separator(i - 2).empty())
      for (const QuadRule& r : kListPhrasesAfter)
        if (alt(before, r.before) && alt(pw, r.p) && alt(c1, r.c1) && alt(c2, r.c2)) return true;
    // Compares the lemma, so inflected forms of the verb are covered as well as the one spelled in
    // the constant.
    if (same_word(c1, "с"_cp) && same_word(c2, "каквото"_cp) && lemma_is(pw, kNotEstablishedLemma))
      return true;
  }
  for (const MarkWords& m : kPairMarkWords)
    if ((marks & m.mark) && alt(pw, m.words)) return true;
  // The first separator is the comma's place and the second lies inside the pair. Anything but
  // blanks in either, including a comma already set, ends the case.
  if (!blank_only(p.separator(i - 1)) || !blank_only(p.separator(i))) return true;
  if ((marks & kW) && one_of(pw, kBeforeBeforeThat)) return true;
  if ((marks & kZ) && one_of(pw, kBeforeInOrderTo)) return true;
  if (facts.in_second(i)) {
    long at = i + 1;
    // Walks the tokens after the pair: for "който и да е" at i, "и" is i + 1, "да" is i + 2 and
    // "е" is i + 3. The first mismatch means an ordinary clause, so the pair is reported.
    for (std::string_view want : {"и"_cp, "да"_cp}) {
      const std::string_view sep = p.separator(at);
      if (sep.empty() || !blank_only(sep) || !same_word(p.word(at), want)) return false;
      ++at;
    }
    const std::string_view sep = p.separator(at);
    if (!sep.empty() && blank_only(sep) && one_of(p.word(at), kIndefiniteEnd)) return true;
  }
  return false;
}

void two_word_pass(PunctuationPass& p, const TokenFacts& facts, FindingSection& section) {
  for (long i = p.from(2); i < p.to(); ++i) {
    const std::string_view pw = p.word(i - 2), c1 = p.word(i - 1), c2 = p.word(i);
    if (pw.empty() || !cyrillic(c1) || !cyrillic(c2) || two_words_excluded(p, facts, i)) continue;
    section.line(joined(p, i - 2, i), with_comma(p, i - 2, i), break_mark(p, i - 2, i));
    mark_comma(p, i - 1, i);
  }
}

// ------------------------------------------------------------ three and four words

const ConjunctionRule* compound_rule(const PunctuationPass& p, long first, long last,
                                     std::span<const ConjunctionRule> rules) {
  for (const ConjunctionRule& r : rules) {
    const std::string_view parts[] = {r.c1, r.c2, r.c3, r.c4};
    bool match = true;
    // Word first + k is compared with parts[k]. For three words k runs from 2 down to 0, so the
    // empty c4 is not touched; the rules passed in must have as many words as the range.
    for (long k = last - first; match && k >= 0; --k) match = alt(p.word(first + k), parts[k]);
    if (match) return &r;
  }
  return nullptr;
}

// Handles both lengths: i is the last word of a possible conjunction, and the comma is proposed
// after the word before its first. words has to be 3 or 4, since any other value would select the
// four-word table.
void compound_pass(PunctuationPass& p, const TokenFacts& facts, FindingSection& section, long words) {
  const std::span<const ConjunctionRule> rules = words == 3 ? std::span<const ConjunctionRule>(kTriples)
                                                            : std::span<const ConjunctionRule>(kQuads);
  const uint8_t ends = words == 3 ? kEndsTriple : kEndsQuad;
  for (long i = p.from(words); i < p.to(); ++i) {
    // kBeforeCompoundEnd comes from both tables, so passing this filter does not prove a match; it
    // only spares most tokens the row comparison.
    if (!facts.has(i, ends) || !facts.has(i - 1, kBeforeCompoundEnd)) continue;
    // With words = 3 and i = 10 the conjunction is words 8 to 10 and pw is word 7. The loop's
    // start must therefore leave at least that many tokens before i.
    const long first = i - words + 1;  // the conjunction's first word
    const std::string_view pw = p.word(first - 1);
    if (pw.empty()) continue;
    bool words_ok = true;
    // Also settles what "*" may match in kQuads: a word that begins with a Cyrillic letter.
    for (long k = first; words_ok && k <= i; ++k) words_ok = cyrillic(p.word(k));
    if (!words_ok) continue;
    const ConjunctionRule* rule = compound_rule(p, first, i, rules);
    if (!rule || number(pw)) continue;
    if (words == 3) {
      if (one_of(pw, kBeforeTripleNever)) continue;
      if (!(rule->marks & kE) && one_of(pw, kBeforeCompoundNever)) continue;
      if (((rule->marks & kB) && same_word(pw, "беше"_cp)) || ((rule->marks & kR) && same_word(pw, "освен"_cp)) ||
          ((rule->marks & kZa) && same_word(pw, "за"_cp)))
        continue;
    } else {
      if (one_of(pw, kBeforeQuadNever)) continue;
      if ((rule->marks & kF) && one_of(pw, kPronounsBeforeLest)) continue;
    }
    if (!all_blank_only(p, first, i)) continue;
    section.line(joined(p, first - 1, i), with_comma(p, first - 1, i), break_mark(p, first - 1, i));
    mark_comma(p, first, i);
  }
}

// ------------------------------------------------------------ superfluous

bool comma_on_one_line(std::string_view sep) { return has(sep, ',') && !line_break(sep); }

// Reports words first to w and marks the last one. context keeps the separators as they stand in
// the text, while plain joins the words with single blanks, which removes the comma: "въпреки, че"
// is offered as " -> въпреки че".
void superfluous_line(PunctuationPass& p, FindingSection& section, long first, long w) {
  std::string context = s(p.word(first)), plain = s(p.word(first));
  bool bar = false;
  for (long i = first + 1; i <= w; ++i) {
    context.append(p.separator(i)).append(p.word(i));
    plain.append(" ").append(p.word(i));
    // A bar in any of the separators replaces the suggestion with " -> no suggestions" in its own
    // colour. The bar is also the sign one_word_suggestion puts between alternatives.
    bar = bar || has(p.separator(i), '|');
  }
  if (bar)
    section.line(context, " -> no suggestions", -1, c::kReported, kNoSuggestionColour);
  else
    section.line(context, " -> " + plain);
  p.mark(p.offset(w) - 1, 1, true, kCommaMark);
  p.mark(p.offset(w), long(p.word(w).size()), false, kCommaMark);
}

bool fixed_comma_word(std::string_view w) {
  return std::any_of(std::begin(gl_fixed_comma01), std::end(gl_fixed_comma01),
                     [&](std::string_view x) { return same_word(w, x); });
}

}  // namespace

// ------------------------------------------------------------ the checks

bool comma_on(const PunctuationPass&) { return gl_FIND_COMMA != 0; }

// Looks for one, two, three and four-word conjunctions in turn, all under one heading. The facts
// are built once before the passes and shared by them, so the tokens must not change in between.
void missing_commas(PunctuationPass& p) {
  FindingSection section(p, kMissingHeading);
  const TokenFacts facts(p);
  one_word_pass(p, facts, section);
  p.next_loop();
  // The size limits 3, 4 and 5 are the length of the conjunction plus the word before it.
  // next_loop is called between the passes even if a short text skips one.
  if (p.size() >= 3) two_word_pass(p, facts, section);
  p.next_loop();
  if (p.size() >= 4) compound_pass(p, facts, section, 3);
  p.next_loop();
  if (p.size() >= 5) compound_pass(p, facts, section, 4);
}

// Searches for "че" with a comma before it, after one, two and then three words that form a
// conjunction with it. The comma must share a line with "че", since comma_on_one_line rejects a
// separator with a line break.
void superfluous_commas(PunctuationPass& p) {
  if (p.size() < 3) return;
  FindingSection section(p, kSuperfluousHeading);
  const std::string_view that = "че"_cp;
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    if (same_word(w, that) && cyrillic(pw) && comma_on_one_line(p.separator(i)) && fixed_comma_word(pw))
      superfluous_line(p, section, i - 1, i);
  }
  p.next_loop();
  for (long i = p.from(2); i < p.to(); ++i) {
    const std::string_view w = p.word(i), c1 = p.word(i - 1), p2 = p.word(i - 2);
    // Only the separator before "че" needs a comma. The earlier one may hold other characters, but
    // a line break there means the words are not treated as one conjunction.
    if (!same_word(w, that) || !cyrillic(c1) || !comma_on_one_line(p.separator(i)) ||
        line_break(p.separator(i - 1)))
      continue;
    for (const SuperfluousPair& r : kSuperfluousPairs)
      if (alt(p2, r.p2) && alt(c1, r.c1)) {
        superfluous_line(p, section, i - 2, i);
        // One match is enough; leaving the table here keeps the same "че" from being written twice
        // by this loop.
        break;
      }
  }
  if (p.size() < 4) return;
  p.next_loop();
  for (long i = p.from(3); i < p.to(); ++i) {
    const std::string_view w = p.word(i), c1 = p.word(i - 1);
    if (!same_word(w, that) || !cyrillic(c1) || !comma_on_one_line(p.separator(i)) ||
        line_break(p.separator(i - 1)) || line_break(p.separator(i - 2)))
      continue;
    // Covers "благодарение на това, че" and "поради тази причина, че". In the second, i - 3 is
    // "поради", i - 2 is taken by "*" and i - 1 is "причина"; the two-word loop misses it because
    // it sees "тази" as p2.
    for (const ConjunctionRule& r : kSuperfluousTriples)
      if (alt(p.word(i - 3), r.c1) && alt(p.word(i - 2), r.c2) && alt(c1, r.c3)) {
        superfluous_line(p, section, i - 3, i);
        break;
      }
  }
}

}  // namespace wb::commas
