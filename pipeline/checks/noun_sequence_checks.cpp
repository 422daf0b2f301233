// Consecutive nouns: two words that are nouns in all their readings,
// with only blanks between them, where neither is passed over by the
// tables below.
#include <algorithm>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/noun_sequence_checks.h"
#include "platform/rich_pane.h"
#include "spelling/suggestion_results.h"
#include "text/cp1251.h"

namespace wb::nouns {

namespace {

// ------------------------------------------------------------ rule notation
//
// A rule tests the first word p and the second word w of a pair. Each side
// is a list of alternatives separated by '|', compared without regard to
// case with the word itself or with its lemma (its first reading). A rule
// whose second side is `anything` tests p alone.

enum class By : uint8_t { anything, word, lemma };
// One half of a rule. The alternatives are a view of a string literal, so the characters outlive
// the tables and the pointers that Index keeps to the rules.
struct Side {
  By by;
  std::string_view alternatives;
};
// These three helpers are constexpr so that the rule tables are built at compile time and need no
// set-up before Index reads them.
constexpr Side word(std::string_view a) { return {By::word, a}; }
constexpr Side lemma(std::string_view a) { return {By::lemma, a}; }
// Belongs on the second side of a rule. Index files a first side under words unless it is a lemma,
// and an `anything` there would have no alternative to be found by.
constexpr Side anything() { return {By::anything, {}}; }

// The order of the sides matters: Index finds a rule by its first side, and passed_over tests the
// second side just for the rules found that way.
struct PairRule {
  Side first, second;
};

// ------------------------------------------------------------ data

// Second words that never make a finding: words of time, measure and
// number that follow a noun freely, and "хора".
constexpr std::string_view kSecondWords[] = {
    "максимум|вечер|вечерта|марка|минимум|модел|номер|следобед|следобеда|сутрин|сутринта|човек"_cp,
    "хора|хората"_cp,
};

// First words: forms of address and titles, "думата", "края", music styles
// and sports, and the months.
constexpr std::string_view kFirstWords[] = {
    "величие|величество|високопреосвещенство|височество|господа|господ`а|господин|гусин|"
    "гражданино|другарю|думата|края|мистър|мастър|мосю|мосьо|месю|месьо|пан|пане|началото|поста|"
    "постът|превъзходителство|светейшество|мусие"_cp,
    "двама-трима|двама-тримата|трима-четирима|трима-четиримата"_cp,
    "бизнес|блус|голф|джаз|латино|офис|рок|поп|пънк|ски|тенис|фитнес"_cp,
    "стриптийз"_cp,
    "пладне|страна|сметка"_cp,
    "януари|февруари|март|април|априлий|май|юни|юли|август|септември|септемврий|октомври|"
    "октомврий|ноември|ноемврий|декември|декемврий"_cp,
};

// Lemmas of a first word: times, days and seasons, ranks, kinds, reasons.
constexpr std::string_view kFirstLemmas[] = {
    "вероятност"_cp, "вечер"_cp,     "вид"_cp,       "време"_cp,       "вторник"_cp,
    "година"_cp,     "госпожа"_cp,   "госпожица"_cp, "действителност"_cp, "ден"_cp,
    "длъжност"_cp,   "долар"_cp,     "древност"_cp,  "епоха"_cp,       "есен"_cp,
    "звание"_cp,     "зима"_cp,      "значение"_cp,  "кандидат"_cp,    "категория"_cp,
    "кореняк"_cp,    "лев"_cp,       "лято"_cp,      "майстор"_cp,     "месец"_cp,
    "миг"_cp,        "минутка"_cp,   "минута"_cp,    "модел"_cp,       "момент"_cp,
    "началник"_cp,   "начин"_cp,     "неделя"_cp,    "нетърпение"_cp,  "нотка"_cp,
    "нощ"_cp,        "петък"_cp,     "повод"_cp,     "път"_cp,         "полза"_cp,
    "половина"_cp,   "полунощ"_cp,   "помощник"_cp,  "понеделник"_cp,  "понятие"_cp,
    "порно"_cp,      "практика"_cp,  "пример"_cp,    "принцип"_cp,     "причина"_cp,
    "пролет"_cp,     "риск"_cp,      "род"_cp,       "седмица"_cp,     "секунда"_cp,
    "семейство"_cp,  "следобед"_cp,  "случай"_cp,    "случайност"_cp,  "смисъл"_cp,
    "сорт"_cp,       "сряда"_cp,     "сутрин"_cp,    "събота"_cp,      "тип"_cp,
    "титла"_cp,      "цел"_cp,       "час"_cp,       "четвъртък"_cp,   "чин"_cp,
    "човек"_cp,
};
// Change the count together with the table. It also catches a lost comma: two literals side by
// side with the same suffix join into one string, so "лев"_cp "лято"_cp would quietly become the
// single lemma "левлято" and both words would stop matching.
static_assert(std::size(kFirstLemmas) == 71);

// Lemmas of measures, amounts and containers, whatever follows them.
constexpr std::string_view kMeasureLemmas[] = {
    "акър"_cp,       "ампула"_cp,      "ампулка"_cp,     "армия"_cp,       "асортимент"_cp,
    "банда"_cp,      "бидон"_cp,       "бидонче"_cp,     "болшинство"_cp,  "букет"_cp,
    "букетче"_cp,    "бутилка"_cp,     "бутилчица"_cp,   "буца"_cp,        "бучка"_cp,
    "буре"_cp,       "буренце"_cp,     "буркан"_cp,      "бурканче"_cp,    "бъчва"_cp,
    "бъчвичка"_cp,   "век"_cp,         "връзка"_cp,      "възможност"_cp,  "върволица"_cp,
    "вързоп"_cp,     "вързопче"_cp,    "галон"_cp,       "галонче"_cp,     "глутница"_cp,
    "глътка"_cp,     "глътчица"_cp,    "грам"_cp,        "грамче"_cp,      "грамада"_cp,
    "група"_cp,      "групичка"_cp,    "дажба"_cp,       "дамаджана"_cp,   "дамаджанка"_cp,
    "дамаджанчица"_cp, "двойка"_cp,    "декар"_cp,       "доза"_cp,        "дозичка"_cp,
    "дузина"_cp,     "дузинка"_cp,     "екип"_cp,        "ескадрон"_cp,    "зрънце"_cp,
    "зърно"_cp,      "ивица"_cp,       "ивичка"_cp,      "инч"_cp,         "искрица"_cp,
    "казан"_cp,      "казанче"_cp,     "камара"_cp,      "кана"_cp,        "каничка"_cp,
    "канче"_cp,      "капка"_cp,       "капчица"_cp,     "каса"_cp,        "категория"_cp,
    "кашон"_cp,      "кашонче"_cp,     "килца"_cp,       "килограм"_cp,    "килограмче"_cp,
    "километър"_cp,  "китка"_cp,       "колекция"_cp,    "количество"_cp,  "колона"_cp,
    "комплект"_cp,   "комплектче"_cp,  "консерва"_cp,    "кофа"_cp,        "кофичка"_cp,
    "кошница"_cp,    "кошничка"_cp,    "кръг"_cp,        "кубик"_cp,       "куп"_cp,
    "купче"_cp,      "купа"_cp,        "купичка"_cp,     "купчина"_cp,     "купчинка"_cp,
    "кутия"_cp,      "кутийка"_cp,     "куфар"_cp,       "кълбо"_cp,       "кълбенце"_cp,
    "къс"_cp,        "късче"_cp,       "легион"_cp,      "лист"_cp,        "листче"_cp,
    "литър"_cp,      "лопата"_cp,      "лопатка"_cp,     "лъжица"_cp,      "лъжичка"_cp,
    "лъч"_cp,        "максимум"_cp,    "марка"_cp,       "маса"_cp,        "метър"_cp,
    "милиграм"_cp,   "минимум"_cp,     "множество"_cp,   "модел"_cp,       "набор"_cp,
    "наръч"_cp,      "опаковка"_cp,    "опаковчица"_cp,  "орда"_cp,        "отбор"_cp,
    "отряд"_cp,      "павур"_cp,       "павурче"_cp,     "пакет"_cp,       "пакетче"_cp,
    "паница"_cp,     "паничка"_cp,     "партида"_cp,     "парцел"_cp,      "парче"_cp,
    "парченце"_cp,   "пасаж"_cp,       "пачка"_cp,       "педя"_cp,        "петно"_cp,
    "петънце"_cp,    "пласт"_cp,       "плеяда"_cp,      "поколение"_cp,   "поредица"_cp,
    "порода"_cp,     "порой"_cp,       "порция"_cp,      "порцийка"_cp,    "поток"_cp,
    "пратка"_cp,     "процент"_cp,     "ред"_cp,         "редица"_cp,      "резен"_cp,
    "резенче"_cp,    "ролка"_cp,       "рояк"_cp,        "рояче"_cp,       "руло"_cp,
    "рулце"_cp,      "самун"_cp,       "сандък"_cp,      "сандъче"_cp,     "сантиграм"_cp,
    "сантиметър"_cp, "сбирщина"_cp,    "свръхдоза"_cp,   "серия"_cp,       "слой"_cp,
    "сноп"_cp,       "снопче"_cp,      "списък"_cp,      "стакан"_cp,      "стаканче"_cp,
    "стадо"_cp,      "стек"_cp,        "стекче"_cp,      "стомна"_cp,      "стомничка"_cp,
    "струя"_cp,      "струйка"_cp,     "стрък"_cp,       "стръкче"_cp,     "сюрия"_cp,
    "сюрийка"_cp,    "таблетка"_cp,    "тайфа"_cp,       "тесте"_cp,       "тон"_cp,
    "торба"_cp,      "торбичка"_cp,    "туба"_cp,        "тубичка"_cp,     "тумба"_cp,
    "тумбичка"_cp,   "тълпа"_cp,       "унция"_cp,       "участък"_cp,     "фунт"_cp,
    "фут"_cp,        "халба"_cp,       "хапка"_cp,       "хектар"_cp,      "чайник"_cp,
    "чайниче"_cp,    "чанта"_cp,       "част"_cp,        "частица"_cp,     "частичка"_cp,
    "чаша"_cp,       "чашка"_cp,       "четвърт"_cp,     "чифт"_cp,        "чифтче"_cp,
    "шайка"_cp,      "шепа"_cp,        "шише"_cp,        "шишенце"_cp,     "щайга"_cp,
    "ярд"_cp,        "ято"_cp,
};
// Guards the table in the same way as the count above. Lemmas that also stand in kFirstLemmas,
// such as "категория" and "модел", do no harm, since both tables end up in one set.
static_assert(std::size(kMeasureLemmas) == 217);

// Camping equipment.
constexpr PairRule kCamping[] = {{word("къмпинг"_cp), lemma("оборудване"_cp)}};

// Fixed compounds and names.
constexpr PairRule kCompounds[] = {
    {word("ангина"_cp), word("пекторис"_cp)},
    {word("баба|батата"_cp), word("попадия|хаджийка"_cp)},
    {word("бабо"_cp), word("попадийо|хаджийке"_cp)},
    {word("брат"_cp), word("близнак"_cp)},
    {word("братя"_cp), word("близнаци"_cp)},
    {word("бъдеще"_cp), word("време"_cp)},
    {lemma("валмо"_cp), word("дим|пушек"_cp)},
    {word("вуйчо"_cp), word("владика"_cp)},
    {word("вълк|вълка|вълкът"_cp), word("единак"_cp)},
    {word("вълци|вълците"_cp), word("единаци"_cp)},
    {word("господ"_cp), word("бог|здраве"_cp)},
    {word("Господа"_cp), word("Бога"_cp)},
    {word("гранд"_cp), word("хотел"_cp)},
    {word("град|града|градът"_cp), word("държава"_cp)},
    {word("градове|градовете"_cp), word("държави"_cp)},
    {word("съществителни|съществителните|прилагателни|прилагателните"_cp), word("имена"_cp)},
    {word("съществително|съществителното|прилагателно|прилагателното"_cp), word("име"_cp)},
    {lemma("джезве"_cp), word("кафе"_cp)},
    {word("данък"_cp), word("печалба|печалбата|печалбите"_cp)},
    {word("дар"_cp), word("слово"_cp)},
    {word("дол"_cp), word("дренки"_cp)},
    {word("душ"_cp), word("кабина"_cp)},
    {word("дядо"_cp), word("владика|Коледа|Господ|поп"_cp)},
    {word("екшън"_cp), lemma("сцена"_cp)},
    {lemma("емисия"_cp), word("новини"_cp)},
    {word("залез"_cp), word("слънце"_cp)},
    {lemma("знак"_cp), word("стоп"_cp)},
    {lemma("идея"_cp), word("фикс"_cp)},
    {word("избици"_cp), word("страст"_cp)},
    {word("изгрев"_cp), word("слънце"_cp)},
    {word("каймакам"_cp), word("ефенди"_cp)},
    {word("кафе"_cp), lemma("машина"_cp)},
    {lemma("кафе"_cp), word("еспресо"_cp)},
    {lemma("клечка"_cp), word("кибрит"_cp)},
    {word("кокер"_cp), lemma("шпаньол"_cp)},
    {word("кокошка"_cp), word("просо"_cp)},
    {lemma("копа"_cp), word("сено|слама"_cp)},
    {word("крем"_cp), lemma("карамел|супа|брюле"_cp)},
    {word("кръвта"_cp), word("вода"_cp)},
    {lemma("кукла"_cp), word("Барби"_cp)},
    {word("купа|купата|купи|купите|бала|балата|бали|балите"_cp), word("сено|слама"_cp)},
    {lemma("куче"_cp), word("пазач"_cp)},
    {word("лавици|лавиците"_cp), word("книги"_cp)},
    {lemma("лира"_cp), word("стерлинг"_cp)},
    {word("майка|майката"_cp), word("природа"_cp)},
    {lemma("мач"_cp), word("реванш"_cp)},
    {lemma("мече"_cp), word("панда"_cp)},
    {lemma("мечка"_cp), word("гризли"_cp)},
    {word("мечка"_cp), word("хоро"_cp)},
    {word("мечка"_cp), word("страх"_cp)},
    {lemma("миялня"_cp), word("машина"_cp)},
    {word("мравката"_cp), word("път"_cp)},
    {word("мухата"_cp), word("слон"_cp)},
    {word("муха|мухата"_cp), word("месарка"_cp)},
    {word("мухи|мухите"_cp), word("месарки"_cp)},
    {lemma("номер"_cp), word("обувки"_cp)},
    {word("планетата"_cp), word("Земя"_cp)},
    {word("пиле"_cp), word("мляко"_cp)},
    {word("поста"_cp), word("говорител|председател|директор"_cp)},
    {word("прима"_cp), word("балерина"_cp)},
    {word("пудра|пудрата"_cp), word("захар"_cp)},
    {lemma("риба"_cp), word("тон"_cp)},
    {word("реалити"_cp), lemma("шоу"_cp)},
    {word("риалити"_cp), lemma("шоу"_cp)},
    {lemma("сода"_cp), word("бикарбонат"_cp)},
    {lemma("сокол"_cp), word("скитник"_cp)},
    {word("стоп"_cp), lemma("кадър"_cp)},
    {lemma("супа"_cp), word("топчета"_cp)},
    {word("Хомо"_cp), word("Сапиенс"_cp)},
    {lemma("фактор"_cp), word("време|сигурност|стабилност"_cp)},
    {word("фикс"_cp), lemma("идея"_cp)},
    {word("хедж"_cp), lemma("фонд"_cp)},
    {word("чичо"_cp), word("доктор"_cp)},
    {word("шега"_cp), word("работа"_cp)},
    {word("босия"_cp), word("цървулите"_cp)},
};
// Counts rules, not words: a row with several alternatives is one. A new compound that fits an
// existing row as one more alternative leaves the number as it is.
static_assert(std::size(kCompounds) == 75);

// A playing card: its value and its suit.
constexpr PairRule kCards[] = {
    {word("двойка|двойката|тройка|тройката|четворка|четворката|петица|петицата|шестица|шестицата|"
          "седмица|седмицата|осмица|осмицата"_cp),
     word("купа|каро|пика|спатия"_cp)},
    {word("деветка|деветката|десетка|десетката|асо|асото|туз|туза|тузът|вале|валето|дама|дамата|поп|"
          "попа|попът"_cp),
     word("купа|каро|пика|спатия"_cp)},
};

// A measure, an amount or a container, and what it holds.
constexpr PairRule kMeasures[] = {
    {word("единица"_cp), word("време"_cp)},
    {word("арсенал"_cp), word("оръжие|оръжия"_cp)},
    {lemma("база"_cp), word("данни"_cp)},
    {lemma("блок|блокче"_cp), word("лед"_cp)},
    {lemma("вадичка"_cp), word("вода|кръв|пот"_cp)},
    {lemma("взвод|взводче"_cp), word("войници|войничета|пехотинци|картечари|кретени|агенти"_cp)},
    {lemma("верига"_cp), word("бутици|магазини|ресторанти|супермаркети|хотели|хълмове|кафенета"_cp)},
    {lemma("впряг"_cp), word("волове|биволи|крави"_cp)},
    {lemma("вълна"_cp), word("арести|емигранти|мигранти|имигранти|заселници"_cp)},
    {lemma("гарафа|гарафка"_cp), word("вода|водица|водичка|вино|винце"_cp)},
    {lemma("глава|главичка"_cp), word("лук|лучец|кромид|чесън|чесънче"_cp)},
    {lemma("грозд"_cp), word("банани|бананчета|цветчета"_cp)},
    {lemma("дружина"_cp), word("девойки|девойчета|мъже|деца|дечица"_cp)},
    {lemma("ескадрила|ескадрилка"_cp), word("въртолети|вертолети|самолети|хеликоптери|изтребители"_cp)},
    {lemma("заряд"_cp), word("експлозив|динамит|електричество"_cp)},
    {lemma("искра"_cp), word("любопитство"_cp)},
    {lemma("калъп|калъпче"_cp), word("масло|масълце|месо|сапун"_cp)},
    {lemma("кат"_cp), word("дрехи|дрешки"_cp)},
    {lemma("кичур|кичурче|кичурчета"_cp), word("косми|коса|косица|косичка"_cp)},
    {lemma("колония"_cp),
     word("зайци|прилепи|мравки|бактерии|плъхове|пингвини|бобри|хлебарки|мишки|птици|тюлени|"
          "шимпанцета"_cp)},
    {lemma("залък|залче|комат|коматче|кора|коричка|крайче|питка|питчица|погача"_cp),
     word("хляб|хлебец|франзела|франзелка"_cp)},
    {word("къшей|къшея"_cp), word("хляб|хлебец|франзела|франзелка"_cp)},
    {lemma("кесия|кесийка"_cp), word("жълтици|злато"_cp)},
    {lemma("колода"_cp), word("карти"_cp)},
    {lemma("котел|бъчонка"_cp), word("вода"_cp)},
    {lemma("кристалче"_cp), word("сол|захар"_cp)},
    {word("кристали|кристалите"_cp), word("сол|захар"_cp)},
    {lemma("кръгче"_cp), word("дим|краставица"_cp)},
    {lemma("кубче|кубченце"_cp), word("лед|бульон"_cp)},
    {lemma("кюлче|кюлченче"_cp), word("злато|платина|сребро"_cp)},
    {lemma("лавина|лавинка"_cp), word("камъни|сняг"_cp)},
    {lemma("локва|локвичка"_cp), word("вода|кръв|кал|тиня"_cp)},
    {lemma("лула|луличка"_cp), word("опиум|тутюн"_cp)},
    {lemma("мехурче"_cp), word("въздух"_cp)},
    {lemma("наниз|нанизче"_cp), word("жълтици|пипер|раковини|тутюн|чушки"_cp)},
    {lemma("облак|облаче"_cp),
     word("брашно|дим|комари|мухи|мъгла|одеколон|пара|парфюм|пепел|прах|прахоляк|пръски|пушек|пясък|"
          "светулки|снежинки|сняг|стрели|трески|пудра"_cp)},
    {lemma("ока|оки"_cp), word("вино|вода|ракия"_cp)},
    {lemma("отбор"_cp), word("юнаци"_cp)},
    {lemma("отрязък"_cp), word("време"_cp)},
    {lemma("орляк"_cp), word("птици|пиленца"_cp)},
    {lemma("партия|партийка"_cp), word("бридж|тенис|шах"_cp)},
    {lemma("полк"_cp), word("войници|кадети"_cp)},
    {lemma("прашинка|прашинчица"_cp), word("брашно|пепел|прах|пудра|пясък"_cp)},
    {word("пръски|пръските"_cp), word("вода|дъжд|кръв|слуз|слюнка|тесто"_cp)},
    {lemma("пръчка|пръчица"_cp), word("сребро|експлозив|динамит|злато|тамян"_cp)},
    {word("реки|реките"_cp), word("кръв"_cp)},
    {lemma("рог"_cp), word("барут"_cp)},
    {lemma("рота"_cp), word("войници|кадети|пехотинци"_cp)},
    {lemma("ручей|ручейче"_cp), word("вода|кръв|пот"_cp)},
    {word("дъх|крачка|крачки|ръка"_cp), word("разстояние"_cp)},
    {lemma("сборник|сборниче"_cp), word("приказки|разкази|стихове"_cp)},
    {lemma("свитък|свитъче"_cp), word("документи|книжа|пергамент|хартия"_cp)},
    {lemma("скилидка|скилидчица"_cp), word("чесън|чесънче"_cp)},
    {lemma("стружка|стружчица"_cp), word("ламарина|метал|стомана"_cp)},
    {lemma("стълб|стълбче"_cp), word("дим|мъгла|пара|пушек|светлина"_cp)},
    {lemma("филия|филийка"_cp), word("хляб|хлебец"_cp)},
    {lemma("фотон"_cp), word("светлина"_cp)},
    {lemma("фунийка"_cp), word("сладолед"_cp)},
    {lemma("термос|термосче"_cp), word("вода|кафе|чай"_cp)},
    {lemma("топ"_cp), word("плат|хартия"_cp)},
    {lemma("топка|топче|топчета|топчица|топченце"_cp),
     word("восък|вълна|глина|живак|козина|лой|напалм|нафталин|огън|ориз|памук|светлина|сладолед|"
          "слуз|сняг|сопол|тесто|хартия"_cp)},
    {lemma("троха|трошичка|трохичка|трошица"_cp), word("качамак|хляб|информация"_cp)},
    {lemma("туфа|туфичка"_cp), word("плесен|трева|тревичка"_cp)},
    {word("хвърлей"_cp), word("камък|разстояние|място"_cp)},
    {word("цигара|цигари"_cp), word("време"_cp)},
    {word("лири|лирите"_cp), word("стерлинги"_cp)},
    {lemma("цистерна|цистерничка"_cp), word("бензин|вода|нафта"_cp)},
    {lemma("чим"_cp), word("земя|трева"_cp)},
    {lemma("чиния|чинийка"_cp),
     word("боб|борш|гозба|грах|гювеч|каша|леща|манджа|мусака|супа|туршия|бисквити"_cp)},
    {lemma("шашка"_cp), word("динамит"_cp)},
    {lemma("щипка|щипчица"_cp), word("енфие|емфие|сол|захар"_cp)},
    {word("евро|долара|лева"_cp), word("подкуп|рушвет"_cp)},
    {word("купища|купищата|пълчища|пълчищата|обем|обемът|сума"_cp), anything()},
    {word("кило|кила|мнозинството"_cp), anything()},
};

// Fixed phrases that end in the first word: "за съжаление", "по дяволите".
constexpr std::string_view kPhrasesBefore[] = {"за съжаление"_cp, "по дяволите"_cp};

constexpr char16_t kHeading[] = u"последователни съществителни (обикновено не е грешка!)";
// The list's place is worked out at compile time, so comma_word hands over a number and no name is
// searched for while the text is read.
constexpr int kComma1 = list_tables::b_list_row("b_bulgarian_comma1");

// ------------------------------------------------------------ look-ups

using punct::capital;
using punct::each_alternative;
using punct::in_alternatives;
using punct::load_bg;
using punct::same_word;

// Hash look-ups compare bytes exactly, so both the table entries and the words of the text have to
// go through this function. "Хомо" in a rule and "ХОМО" in the text then meet under the key
// "хомо"; a key put in unfolded with a capital would not be found.
std::string folded(std::string_view w) { return cp1251::to_lower(w); }

// The tables folded into sets, and the pair rules by their first side.
struct Index {
  // A hit in one of these sets passes a pair over by itself, whatever the other word is:
  // second_words is asked about the second word, the other two about the first.
  std::unordered_set<std::string> second_words, first_words, first_lemmas;
  // Multimaps, because several rules can begin with the same word: "мечка" leads to one rule for
  // "хоро" and another for "страх", and a plain map would keep just one of them. The pointers lead
  // into the constexpr tables above, which live as long as the program.
  std::unordered_multimap<std::string, const PairRule*> by_first_word, by_first_lemma;

  Index() {
    // The entries of the two word tables are packed with '|', so they are split here and each word
    // becomes a key of its own.
    for (std::string_view alts : kSecondWords)
      each_alternative(alts, [&](std::string_view a) { second_words.insert(folded(a)); });
    for (std::string_view alts : kFirstWords)
      each_alternative(alts, [&](std::string_view a) { first_words.insert(folded(a)); });
    // Lemma entries go in whole, without splitting, so a row of kFirstLemmas or kMeasureLemmas
    // must hold a single lemma. Two joined with '|' would become one key that no lemma equals.
    for (std::string_view l : kFirstLemmas) first_lemmas.insert(folded(l));
    for (std::string_view l : kMeasureLemmas) first_lemmas.insert(folded(l));
    // The order of the four tables has no effect on the result, since passed_over stops at
    // whichever rule holds and does not say which one it was.
    for (std::span<const PairRule> table :
         {std::span<const PairRule>(kCamping), std::span<const PairRule>(kCompounds),
          std::span<const PairRule>(kCards), std::span<const PairRule>(kMeasures)})
      for (const PairRule& r : table) {
        // Keeps words and lemmas apart: a rule for the word "кафе" must not catch other forms of
        // it, while a rule for the lemma "кафе" should.
        auto& by = r.first.by == By::lemma ? by_first_lemma : by_first_word;
        // One entry per alternative, with the same rule behind them: "баба|батата" gives the keys
        // "баба" and "батата", both leading to the rule whose second side is "попадия|хаджийка".
        each_alternative(r.first.alternatives, [&](std::string_view a) { by.emplace(folded(a), &r); });
      }
  }
};

const Index& index() {
  // Built at the first call and constant from then on. The language runs the initialisation of a
  // local static once, even when several threads arrive together.
  static const Index built;
  return built;
}

bool comma_word(std::string_view w) { return punct::in_list(kComma1, w); }

// What the check asks of a word.
struct Facts {
  // Needed beside 0 because "asked, and there is no lemma" is an answer worth keeping. Without a
  // separate mark an unknown word would go to the dictionary again at each occurrence.
  static constexpr uint32_t kNotAsked = UINT32_MAX;
  // -1 means not asked yet, 0 no and 1 yes. WordFacts fills them in on demand, so a word that
  // fails an earlier test costs no participle or lemma query.
  int8_t noun = -1, participle = -1;
  uint32_t lemma = kNotAsked;  // 0: none, else its place in lemmas plus one
};

// The facts of a block run, shared by the check's runs over the paragraphs:
// each distinct word's by the pass's word numbers (the pronoun й and Й
// apart from the stored и, last). While runs share the memo the check runs
// on a few paragraphs only: their words are kept by their text, and the
// whole text is not numbered.
struct PassFacts {
  // When words are numbered, this holds one entry per distinct word and then two more for the
  // pronoun. Otherwise it holds just those two.
  std::vector<Facts> words;
  // The keys do not own their characters, so the map may be used only while the tokens of the run
  // are alive.
  std::unordered_map<std::string_view, Facts> by_text;  // views of the run's tokens
  // Appending to a deque leaves references to its elements valid, whereas a vector could move
  // them. That matters in passed_over, which holds the first word's lemma by reference while
  // asking for the second word's.
  std::deque<std::string> lemmas;  // a lemma handed out stays where it is
  // The keys also serve as storage: text() hands out a pointer to the characters of a key, which
  // stays good because this map does not move its elements when it grows.
  std::unordered_map<std::string, Facts> others;  // the guard tokens' words
};

// What the check asks of a word, asked once per distinct word of a pass.
class WordFacts {
 public:
  // The way words are looked up is settled here for the life of the object, so facts() and the
  // sizing below agree about what the vector holds.
  explicit WordFacts(PunctuationPass& p)
      : p_(p), f_(p.scratch<PassFacts>()), by_number_(!suggestion_memo_held()) {
    // Sized by the first run that has tokens; later runs find it filled and keep the answers. With
    // 10 distinct words it gets 12 entries, 0 to 9 by number and 10 and 11 for the pronoun. The
    // minimum of 2 lets facts() subtract 2 from the size without going below zero.
    if (f_.words.empty() && p.size() > 0) f_.words.resize(by_number_ ? p.distinct_words() + 2 : 2);
  }

  bool noun(long i) {
    Facts& f = facts(i);
    // The answer is stored as 0 or 1, and so a "no" is remembered as well as a "yes" and the
    // dictionary is not asked twice.
    if (f.noun < 0) f.noun = IsOnlyAsciiType(text(i), ascii_noun) != 0;
    return f.noun != 0;
  }
  bool participle(long i) {
    Facts& f = facts(i);
    if (f.participle < 0) f.participle = IsTypeVerbSHTOnlyAll(text(i)) != 0;
    return f.participle != 0;
  }
  // The lemma of the first reading, folded; empty for an unknown word.
  const std::string& lemma(long i) {
    // The reference stays good through the calls below: text() can add to a node-based map at
    // most, and push_back works on the lemmas, so the entry behind f is not moved.
    Facts& f = facts(i);
    if (f.lemma == Facts::kNotAsked) {
      char out[128] = {};
      // Set before the query, so that a word without a lemma keeps 0 and counts as asked.
      f.lemma = 0;
      if (GetBgLemma(text(i), -1, out) != -1) {
        f_.lemmas.push_back(folded(out));
        // The size after the push is the place plus one. If four lemmas were stored, the new one
        // sits at place 4 and f.lemma becomes 5; the return below takes one off again and reads
        // place 4.
        f.lemma = uint32_t(f_.lemmas.size());
      }
    }
    // Both branches return a reference to something that outlives the call. A temporary empty
    // string here would leave the caller with a dangling reference.
    return f.lemma == 0 ? no_lemma_ : f_.lemmas[f.lemma - 1];
  }

 private:
  // The word as the queries take it, terminated.
  const char* text(long i) {
    // The queries take a bare pointer and learn the length from the terminating zero, so a view
    // that is cut out of a longer string must not come through here by its data().
    const std::string_view w = p_.word(i);
    if (i >= 0 && i < p_.size()) return p_.reads_pronoun(i) || !p_.token(i).word ? w.data() : p_.token(i).word;
    // An index outside the tokens has no token to point into, so its word is copied into the map,
    // which gives it a terminator and a lasting address.
    return f_.others.try_emplace(std::string(w)).first->first.c_str();
  }
  Facts& facts(long i) {
    // The range is tested before anything else because the pronoun test and the word numbers below
    // are asked for a token of the pass. Words outside it are kept by an owned copy of their text.
    if (i < 0 || i >= p_.size()) return f_.others.try_emplace(std::string(p_.word(i))).first->second;
    // The comparison counts as 0 or 1 and picks one of the last two entries: of 12 entries, й uses
    // 10 and Й uses 11. These tokens must be caught before the look-ups by number or text, or they
    // would share the facts of "и".
    if (p_.reads_pronoun(i)) return f_.words[f_.words.size() - 2 + (p_.word(i) == "Й"_cp)];
    // A word met for the first time gets a fresh entry with everything still unasked.
    if (!by_number_) return f_.by_text[p_.word(i)];
    return f_.words[p_.word_number(i)];
  }
  const PunctuationPass& p_;
  PassFacts& f_;
  const bool by_number_;
  // What lemma() returns for an unknown word. As a member it lives as long as the object, and
  // being const it stays empty.
  const std::string no_lemma_;
};

// A present participle or a word of b_bulgarian_comma1 two or three words
// back shows the pair ending at token i to be correct.
bool shown_correct(const PunctuationPass& p, WordFacts& facts, long i) {
  // separator(k) stands before word k, so this asks that words i-3, i-2 and i-1 be parted by
  // something. From i >= 4 the word three back is token 1 at the earliest; at i = 3 it would be
  // token 0, which is not considered.
  const bool three_back = i >= 4 && !p.word(i - 2).empty() && !p.word(i - 3).empty() &&
                          !p.separator(i - 1).empty() && !p.separator(i - 2).empty();
  // The nearer distance has the looser limit: at i = 2 the word two back is token 0, and it does
  // count.
  const bool two_back = i >= 2 && !p.word(i - 2).empty() && !p.separator(i - 1).empty();
  if ((two_back && facts.participle(i - 2)) || (three_back && facts.participle(i - 3))) return true;
  // List words need the longer reach even when they stand two back. At i = 2 or i = 3 three_back
  // is false, so such a word before the pair has no effect, although a participle in the same
  // place would.
  return three_back && (comma_word(p.word(i - 2)) || comma_word(p.word(i - 3)));
}

// Whether the pair ending at token i is one the tables pass over.
bool passed_over(const PunctuationPass& p, WordFacts& facts, long i) {
  const std::string_view w = p.word(i), prev = p.word(i - 1);
  // The phrase covers tokens i-2 and i-1, hence the limit on i. Its last word is compared first,
  // which spares the pattern matcher for nearly every pair: in "по дяволите" the blank is at 2, so
  // substr(3) gives "дяволите".
  if (i >= 2)
    for (std::string_view phrase : kPhrasesBefore)
      if (same_word(prev, phrase.substr(phrase.find(' ') + 1)) && iz2(&p.token(i - 2), phrase.data()))
        return true;
  const Index& ix = index();
  const std::string w_folded = folded(w), prev_folded = folded(prev);
  // The plain word sets come before the lemma, since a hit here settles the pair without a
  // dictionary query.
  if (ix.second_words.count(w_folded) || ix.first_words.count(prev_folded)) return true;
  // Empty when the first word is unknown. That matches nothing in first_lemmas, because the tables
  // hold no empty entry. The reference is still in use when second_holds asks for the lemma of
  // token i.
  const std::string& prev_lemma = facts.lemma(i - 1);
  if (ix.first_lemmas.count(prev_lemma)) return true;
  // Tests the second side alone; the first side has already matched, because the rule was found
  // through it.
  auto second_holds = [&](const PairRule& r) {
    switch (r.second.by) {
      case By::anything:
        // Lets rules such as the one for "кило" pass whatever noun follows.
        return true;
      case By::word:
        return in_alternatives(w, r.second.alternatives);
      case By::lemma:
        // An unknown second word cannot satisfy a lemma rule, and the test for empty keeps an
        // empty string from being compared with the list.
        return !facts.lemma(i).empty() && in_alternatives(facts.lemma(i), r.second.alternatives);
    }
    return false;
  };
  // Goes through the rules filed under the first word as written. For "мечка страх" that is two
  // rules, and the pair passes when the one with "страх" is reached, in whatever order they come.
  for (auto [it, end] = ix.by_first_word.equal_range(prev_folded); it != end; ++it)
    if (second_holds(*it->second)) return true;
  // The same search by the first word's lemma, so an inflected first word can still find its rule.
  // An unknown word has no lemma to search by and is left out.
  if (!prev_lemma.empty())
    for (auto [it, end] = ix.by_first_lemma.equal_range(prev_lemma); it != end; ++it)
      if (second_holds(*it->second)) return true;
  return false;
}

}  // namespace

// Both conditions are needed, and the language is not looked at when the setting is off. The pass
// itself plays no part in the answer.
bool consecutive_nouns_on(const PunctuationPass&) { return gl_FIND_TWO_NOUNS && load_bg(); }

// Runs the tests from cheap to dear: the look of the two words, then the noun query, then the
// context and the tables. A pair that gets through them all makes one line.
void consecutive_nouns(PunctuationPass& p) {
  FindingSection section(p, kHeading);
  WordFacts facts(p);
  // i is the second word of the pair, so the start is taken from 1 to leave a token i-1 to read.
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), prev = p.word(i - 1);
    // These need no dictionary and drop most pairs. A capital second word is taken for a name, but
    // the first word may have one, so a pair that opens a sentence is still looked at. A comma,
    // dash or line mark between the two ends the matter.
    if (w.empty() || prev.empty() || capital(w) || !punct::blank_only(p.separator(i))) continue;
    // Both words must be nouns in all their readings; a word that could also be a verb or an
    // adjective gives no finding. The answer for token i is remembered and serves again when i
    // becomes the first word of the next pair.
    if (!facts.noun(i) || !facts.noun(i - 1)) continue;
    // "нещо" is let through in either place, before the context and tables are asked.
    if (same_word(w, "нещо"_cp) || same_word(prev, "нещо"_cp)) continue;
    // A word before the pair that shows it to be correct: nothing to say.
    if (shown_correct(p, facts, i) || passed_over(p, facts, i)) continue;
    // The two words are joined by one blank here, however many the text has between them.
    const std::string context = std::string(prev) + " " + std::string(w);
    // Offers both repairs in one line: for "котка" and "вода" the tail reads " -> котка, вода |
    // котка-вода".
    std::string tail = " -> ";
    tail.append(prev).append(", ").append(w).append(" | ").append(prev).append("-").append(w);
    section.line(context, tail);
  }
}

}  // namespace wb::nouns
