/*
 * Turns fixed tables of command ids and captions into the dictionary window's popups and menu bar.
 * Each row becomes an item whose enabled state comes from dictionary_menu_command_built.
 * build_dictionary_popups stores the results in shared vectors, and dictionary_menu_bar copies
 * those vectors into a new bar. The popups therefore have to be built before a bar is made, and a
 * bar already made does not follow later changes to them.
 */
#include "shell/windows/dictionary/dictionary_menus.h"

#include <string>
#include <utility>

#include "dictionary/popup_menus.h"
#include "shell/startup/popups.h"
#include "shell/windows/dictionary/dictionary_small_commands.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_edit_commands.h"

namespace wb {

namespace p = platform;

// These six are defined here and are the ones reset_dictionary_menus clears. The other label
// popups that build_dictionary_popups fills are only assigned in this code.
std::vector<p::MenuItem> hMenuPopupForeign, hMenuPopupInsert, hMenuPopupView, hMenuPopupFormat, hMenuPopupTools,
    hMenuPopupHelp;

namespace {

// One menu row. A tab in the caption parts the short label from its explanation or key name. The
// caption points to a string literal, so the tables own no memory, and item receives its own
// string copy.
struct Label {
  int id;
  const char16_t* caption;
};

// Parts of speech and forms.
constexpr Label kPos[] = {
    {8836, u"@ pt/pp of WORD\tpast tense/past participle of (-ed)"},
    {8837, u"@ prp of WORD\tpresent participle of (-ing)"},
    {8803, u"adj\tadjective"}, {8804, u"n\tnoun"}, {8805, u"v\tverb"}, {8802, u"adv\tadverb"},
    {8828, u"attr\tattributive"}, {8829, u"attr of\tattributive form of"}, {8823, u"adv see"},
    {8824, u"adj see"}, {8825, u"n see"}, {8806, u"pl. of\tplural of"},
    {8807, u"pt/pp of\tpast tense/past participle of (-ed)"}, {8810, u"pt of\tpast tense of"},
    {8811, u"pp of\tpast participle of"}, {8808, u"prp of\tpresent participle of (-ing)"},
    {8809, u"3rd of\tthird-person sing. simple present of (-s)"}, {8812, u"comparative of\t(-er)"},
    {8813, u"superlative of\t(-est)"}, {8821, u"adv, adj\tadverb, adjective"},
    {8822, u"adj, adv\tadjective, adverb"}, {8814, u"contraction of"}, {8815, u"pl.\tplural"},
    {8816, u"pl. only\tplural only"}, {8817, u"prep\tpreposition"}, {8833, u"pron\tpronoun"},
    {8818, u"interj\tinterjection"}, {8819, u"conj\tconjunction"}, {8826, u"abbr. for\tabbreviation for"},
    {8827, u"pref\tprefix"}, {8820, u"phrase"},
    {8830, u"с гл. в ед.ч.\tс глаголи в единствено число"},
    {8831, u"refl\treflexive (възвратен глагол/местоимение)"}, {8832, u"num\tnumber"},
    {8834, u"ж. р. от\tженски род от"}, {8835, u"ж. р.\tженски род"}};

// Rows appear in the menu in table order, not id order: 8925 stands between 8899 and 8895. The ids
// interleave with those of kSubjects, which goes from 8850 to 8852 because 8851 is used here. A
// new row therefore needs an id that is free in all the label tables, not just a gap in this one.
constexpr Label kManner[] = {
    {8851, u"вулг.\tвулгарно"}, {8861, u"жарг.\tжаргон"}, {8868, u"ирон.\tиронично"},
    {8871, u"книж.\tкнижовно"}, {8888, u"ост.\tостаряло"}, {8893, u"поет.\tпоетично"},
    {8896, u"прен.\tпреносно"}, {8899, u"разг.\tразговорно"}, {8925, u"особ.\tособено"},
    {8895, u"презр.\tпрезрително"}, {8928, u"пренебр.\tпренебрежително"}, {8887, u"обик.\tобикновено"},
    {8901, u"ряд.\tрядко"}, {8892, u"подигр.\tподигравателно"}, {8920, u"шег.\tшеговито"},
    {8929, u"дет.\tдетска дума"}, {8886, u"неодобр.\tнеодобрително"}, {8930, u"диал.\tдиалектна дума"},
    {8927, u"нестанд.\tнестандартна употреба"}, {8931, u"събир.\tсъбирателно"}, {8933, u"евфем.\tевфемизъм"}};

// Subject areas; the menu breaks into a second column at 8878.
constexpr Label kSubjects[] = {
    {8838, u"ав.\tавиация"}, {8839, u"авт.\tавтомобилизъм"}, {8840, u"анат.\tанатомия"},
    {8841, u"антроп.\tантропология"}, {8842, u"арх.\tархитектура"}, {8843, u"археол.\tархеология"},
    {8844, u"астр.\tастрономия"}, {8845, u"банк.\tбанково дело"}, {8846, u"библ.\tбиблейски"},
    {8847, u"биол.\tбиология"}, {8934, u"биохим.\tбиохимия"}, {8848, u"бот.\tботаника"},
    {8849, u"вет.\tветерин. медицина"}, {8850, u"воен.\tвоенно дело"}, {8852, u"геогр.\tгеография"},
    {8853, u"геод.\tгеодезия"}, {8854, u"геол.\tгеология"}, {8855, u"геом.\tгеометрия"},
    {8856, u"готв.\tготварство"}, {8857, u"дипл.\tдипломация"}, {8858, u"ез.\tезикознание"},
    {8859, u"ел.\tелектротехника"}, {8860, u"етн.\tетнография"}, {8924, u"жив.\tживопис"},
    {8862, u"жп.\tжелезопътен транспорт"}, {8863, u"журн.\tжурналистика"}, {8864, u"зем.\tземеделие"},
    {8865, u"зоол.\tзоология"}, {8866, u"изк.\tизкуство"}, {8867, u"икон.\tикономика"},
    {8869, u"ист.\tистория"}, {8870, u"канц.\tканцеларски език"}, {8872, u"комп.\tкомпютри"},
    {8873, u"косм.\tкосмонавтика"}, {8874, u"лит.\tлитература"}, {8875, u"лов.\tловство"},
    {8876, u"мат.\tматематика"}, {8877, u"мед.\tмедицина"}, {8878, u"метал.\tметалургия"},
    {8879, u"метеор.\tметеорология"}, {8880, u"мин.\tминно дело"}, {8881, u"минер.\tминералогия"},
    {8882, u"мит.\tмитология"}, {8883, u"мор.\tморско дело"}, {8884, u"муз.\tмузика"},
    {8885, u"науч.\tнаучен термин"}, {8922, u"опт.\tоптика"}, {8889, u"палеонт.\tпалеонтология"},
    {8890, u"парл.\tпарламентарен термин"}, {8932, u"патол.\tпатология"}, {8891, u"печ.\tпечатарство"},
    {8894, u"полит.\tполитика"}, {8897, u"псих.\tпсихология"}, {8898, u"рад.\tрадиотехника"},
    {8900, u"рел.\tрелигия"}, {8926, u"рет.\tреторика"}, {8902, u"сп.\tспорт"},
    {8903, u"стр.\tстроителство"}, {8904, u"театр.\tтеатър"}, {8905, u"текст.\tтекстилна промишленост"},
    {8906, u"тел.\tтелеграфия"}, {8907, u"телев.\tтелевизия"}, {8908, u"тех.\tтехника"},
    {8909, u"търг.\tтърговия"}, {8910, u"уч.\tучилищен термин"}, {8911, u"фарм.\tфармация"},
    {8923, u"физ.\tфизика"}, {8912, u"физиол.\tфизиология"}, {8913, u"фил.\tфилософия"},
    {8914, u"фин.\tфинанси"}, {8915, u"фон.\tфонетика"}, {8916, u"фот.\tфотография"},
    {8917, u"хим.\tхимия"}, {8918, u"хир.\tхирургия"}, {8919, u"църк.\tцърковен термин"},
    {8921, u"юр.\tюридически термин"}};

// The key names run from F1 to F10, but the ids do not follow them: F1 is 8936 and F3 is 8935. The
// name in a caption is only text, so changing it here does not move the key. In the accented rows
// à, è and ò are single characters, while the Cyrillic ones are a letter followed by the combining
// grave U+0300, so they take two UTF-16 units.
constexpr Label kChars[] = {
    {8936, u"ә\tF1"}, {8937, u"ɔ\tF2"}, {8935, u"æ\tF3"}, {8940, u"ʃ\tF4"}, {8941, u"ʌ\tF5"},
    {8938, u"ŋ\tF6"}, {8943, u"ʒ\tF7"}, {8939, u"θ\tF8"}, {8942, u"ɛ\tF9"}, {8944, u"ð\tF10"},
    {8945, u"\u00E0"}, {8949, u"\u00E8"}, {8947, u"\u00F2"}, {8950, u"\u0438\u0300"},
    {8946, u"\u044A\u0300"}, {8948, u"\u0443\u0300"}, {8951, u"\u044E\u0300"}, {8952, u"\u044F\u0300"}};

// Id 8956 is also kPopupAltSpelling among the edit commands. The two numbers must stay equal, or
// the menu row would no longer reach that command.
constexpr Label kRelations[] = {
    {8956, u"alt. spelling of\talternative spelling of"}, {8954, u"US (UK |)"}, {8955, u"UK (US |)"},
    {8959, u"US\tused in United States"}, {8960, u"UK\tused in United Kingdom"},
    {8958, u"US spelling of\tAmerican spelling of"}, {8957, u"UK spelling of\tBritish spelling of"},
    {8953, u"(antonym: |)"}, {8961, u"(genericized trademark)"}, {8962, u"(eponym)\tderived from a name"},
    {8965, u"(topnym)\tderived from a place name"}, {8966, u"Забележка: "}, {8968, u"правописна грешка"},
    {8967, u"напр."}, {8963, u"вж.\tвиж"}, {8964, u"same as"}};

// Sorted by the abbreviation, not by id. The highest id, 8989, equals kLastLabelCommand, so a row
// with a higher one would fall outside the declared label range.
constexpr Label kForeign[] = {
    {8985, u"австр.\tавстралийски"}, {8977, u"англоинд.\tангло-индийски"}, {8988, u"араб.\tарабски"},
    {8973, u"гр.\tгръцки"}, {8976, u"инд.\tиндийски"}, {8986, u"ирл.\tирландски"},
    {8971, u"исп.\tиспански"}, {8970, u"ит.\tиталиански"}, {8989, u"канад.\tканадски"},
    {8972, u"лат.\tлатински"}, {8978, u"нем.\tнемски"}, {8984, u"рим.\tримски"},
    {8975, u"рус.\tруски"}, {8981, u"сев. -афр.\tсеверно-африкански"},
    {8982, u"сев. -ам.\tсеверно-американски"}, {8987, u"тур.\tтурски"}, {8969, u"фр.\tфренски"},
    {8974, u"шотл.\tшотландски"}, {8979, u"юж. -афр.\tюжно-африкански"},
    {8980, u"юж. -ам.\tюжно-американски"}, {8983, u"яп.\tяпонски"}};

p::MenuItem item(int id, std::u16string caption) {
  p::MenuItem m;
  m.id = id;
  m.caption = std::move(caption);
  // The state is worked out once, when the item is made. If the answer for an id changes later,
  // the popups and the bar have to be built again to show it.
  m.enabled = dictionary_menu_command_built(id);
  return m;
}

// Makes an entry that opens a submenu; its id and enabled state keep the MenuItem defaults. The
// items come in by value, so passing a shared popup such as hMenuPopupPos copies it first, and the
// move empties only that copy.
p::MenuItem sub(std::u16string caption, std::vector<p::MenuItem> items) {
  p::MenuItem m;
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

// Taking the table by reference to an array lets the compiler deduce N, so a row added to a table
// reaches the menu without a count to update.
template <size_t N>
std::vector<p::MenuItem> labels(const Label (&table)[N]) {
  std::vector<p::MenuItem> m;
  for (const Label& l : table) m.push_back(item(l.id, l.caption));
  return m;
}

}  // namespace

// Decides whether an item is shown enabled, asking in turn the edit commands, the fixed list below
// and the small commands. An id added to the list becomes clickable at once, so the window must
// carry it out by then. One that none of the three knows gives a greyed item: 8803, for example,
// is not in the list, so unless the edit commands claim it, small_command_built has the last word.
bool dictionary_menu_command_built(int id) {
  if (dictionary_edit_command_built(id)) return true;
  switch (id) {
    case kItemShowMain:
    case kItemShowLive:
    case 9773:  // the edit-mode switch
    case 9775:
    case 9776:
    case 9777:
    case 9778:
    case 9779:
    case 9780:
    case 9782:
    case 9783:
    case 9784:
    case 9774:  // the font dialog
    case 9785:
    case 9786:
      return true;
    default:
      return small_command_built(id);  // the label commands
  }
}

// Each popup is assigned afresh, so a second call replaces the items and does not double them.
// That also lets a call with another maintainer value add or drop the edit-mode switch.
void build_dictionary_popups(bool maintainer) {
  hMenuPopupPos = labels(kPos);
  hMenuPopupManner = labels(kManner);
  hMenuPopupSubjects2 = labels(kSubjects);
  hMenuPopupChars = labels(kChars);
  hMenuPopupRelations = labels(kRelations);
  hMenuPopupForeign = labels(kForeign);
  // This has to come after the six label popups are filled, because sub copies them as they are
  // now. Built earlier, the submenus would be empty or hold the items of the previous call.
  hMenuPopupInsert = {sub(u"POS", hMenuPopupPos),         sub(u"Начин", hMenuPopupManner),
                      sub(u"Област", hMenuPopupSubjects2), sub(u"Chars", hMenuPopupChars),
                      sub(u"Връзки", hMenuPopupRelations), sub(u"Чуждици", hMenuPopupForeign)};
  hMenuPopupView = {item(kItemShowMain, u"Show Main"), item(kItemShowLive, u"Show Live")};
  // Appended last, so the two items before it keep their positions 0 and 1 in both modes.
  if (maintainer) hMenuPopupView.push_back(item(9773, u"Switch to Dictionary Edit Mode"));
  hMenuPopupFormat = {item(9774, u"Font")};
  hMenuPopupTools = {item(9782, u"Правописен коректор"), item(9783, u"Изпразни българския потребителски речник"),
                     item(9786, u"ASCII и UTF-8 таблици"),
                     item(9784, u"Покажи списък на последните търсения в десния панел"),
                     item(9785, u"Настройки")};
  hMenuPopupHelp = {item(9775, u"Помощ"),
                    item(9778, u"Таблица на глаголните типове и спрежения"),
                    item(9779, u"Таблица на съществителните и прилагателни типове"),
                    item(9780, u"Информация за редките думи"),
                    item(9777, u"Проверете за нова версия"),
                    p::menu_separator(),
                    item(9776, u"За речника")};
}

// Returns a bar that owns copies of the popups, so a later reset or rebuild leaves it unchanged.
// With insert false the bar has five entries and "Edit" is at position 0; with insert true it has
// six and "Edit" is at position 1. Code that finds a menu by its position has to allow for this
// shift.
std::vector<p::MenuItem> dictionary_menu_bar(bool insert) {
  std::vector<p::MenuItem> bar;
  if (insert) bar.push_back(sub(u"Insert", hMenuPopupInsert));
  // build_dictionary_popups does not fill hMenuPopupEdit, so it must already hold its items when
  // the bar is made.
  bar.push_back(sub(u"Edit", hMenuPopupEdit));
  bar.push_back(sub(u"View", hMenuPopupView));
  bar.push_back(sub(u"Format", hMenuPopupFormat));
  bar.push_back(sub(u"Tools", hMenuPopupTools));
  bar.push_back(sub(u"Help", hMenuPopupHelp));
  return bar;
}

// Empties only the popups defined in this code; hMenuPopupPos and the other label popups keep
// their items. A bar made after this and before the next build has View, Format, Tools and Help
// entries with nothing in them.
void reset_dictionary_menus() {
  for (auto* m : {&hMenuPopupForeign, &hMenuPopupInsert, &hMenuPopupView, &hMenuPopupFormat, &hMenuPopupTools,
                  &hMenuPopupHelp})
    m->clear();
}

}  // namespace wb
