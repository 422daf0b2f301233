/*
 * Turns constant tables of rows into the popup menus held in ten global PopupMenu objects.
 * context_menus builds the two character menus and the two pane popups for the conditions it is
 * given; bgtypes_popup_menus builds the menus of inflection types, whose last submenu is taken
 * from hMenuPopupEdit. Call context_menus first, because a submenu takes its parent's entry from
 * the global as it stands at that moment. Types are written as codes and become command ids
 * through IncID. popup_command_ids flattens a finished menu into its ids, and reset_popup_menus
 * empties all ten globals.
 */
#include "dictionary/popup_menus.h"

#include <string>
#include <string_view>

#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"

namespace wb {

namespace p = platform;

// These globals are both the results and the building blocks: submenu_of and context_menus read
// some of them to fill others, so one that has not been built yet gives an empty submenu and no
// error.
PopupMenu hMenuPopupEdit, hMenuPopupAll, hMenuPopupSpecialChars, hMenuPopupRussianChars;
PopupMenu hMenuPopupBgType, hMenuPopupBgMale, hMenuPopupBgFemale, hMenuPopupBgNeutral, hMenuPopupBgVerb,
    hMenuPopupBgAdj;

namespace {

// A character item: its id and text (id 0: a separator).
struct CharRow {
  // Doubles as the separator flag: char_menu tests it before reading the text, so a zero row may
  // carry a null text.
  int id;
  // UTF-16. Most rows hold the character, a tab and its description, but the text is only shown:
  // the command is told by the id, so editing a text does not change which command it raises.
  const char16_t* text;
};

// hMenuPopupSpecialChars
constexpr CharRow kSpecialChars[] = {
    {8106, u"–\tсредно тире (en dash, U+2013, x96)"},
    {8105, u"—\tдълго тире (em dash, U+2014, x97)"},
    {0, nullptr},
    {8107, u"„\tотваряща кавичка /бг/ (долна дясна, U+201E, x84)"},
    {8108, u"“\tзатваряща кавичка /бг/ (горна лява, U+201C, x93)"},
    {0, nullptr},
    {8109, u"“\tотваряща кавичка /анг./ (горна лява, U+201C, x93)"},
    {8110, u"”\tзатваряща кавичка /анг./ (горна дясна, U+201D 94)"},
    {0, nullptr},
    {8111, u"’\tтипографски апостроф /бг/ (apostrophe, U+2019, x92)"},
    {0, nullptr},
    {8113, u"’\tотваряща и затваряща кавичка /бг/ (горна дясна, U+2019, x92)"},
    {8112, u"‘\tалтернативна отваряща кавичка /бг/ (горна лява, U+2018, x91)"},
    {8114, u"‚\tалтернативна отваряща кавичка /чужда/ (долна дясна, U+201A, x82)"},
    {0, nullptr},
    {8115, u"«\tотваряща френска кавичка (U+00AB, xAB)"},
    {8116, u"»\tзатваряща френска кавичка (U+00BB, xBB)"},
    {8117, u"‹\tотваряща френска кавичка (U+2039, x8B)"},
    {8118, u"›\tзатваряща френска кавичка (U+203A, x9B)"},
    {0, nullptr},
    {8122, u"…\tмноготочие (ellipsis, U+2026, x85)"},
    {8119, u"`\tударение (grave accent, x60)"},
    {8123, u"\u00AD\tмеко тире (soft hyphen, U+00AD, xAD)"},
    {8124, u" \tнепрекъсваем интервал (non-breaking space, U+00A0, xA0)"},
    {0, nullptr},
    {8128, u"ѝ\tударено и (U+045D)"},
    {8129, u"№\tномер (numero sign, U+2116, xB9)"},
    {8130, u"©\tсимвол за авторско право (copyright symbol, U+00A9, xA0)"},
    {8131, u"™\tсимвол за търговска марка (trademark symbol, U+2122, x99)"},
    {8132, u"€\tсимвол за евро (euro sign, U+20AC, x88)"},
    {8125, u"°\tсимвол за градус (degree symbol, U+00B0, xB0)"},
    {8126, u"•\tточка в неномериран списък (bullet, U+2022, x95)"},
    {8127, u"·\tсредна точка (interpunct, U+00B7, xB7)"},
};
// hMenuPopupRussianChars
constexpr CharRow kRussianChars[] = {
    {8133, u"Э\tобратно е (U+042D, xDD)"},
    {8134, u"э\tобратно е (U+044D, xFD)"},
    {8135, u"Ы\tйеръй (U+042B, xDB)"},
    {8136, u"ы\tйеръй (U+044B, xFB)"},
    {8137, u"Ё\tьо (U+0401, xАB)"},
    {8138, u"ё\tьо (U+0451, xB8)"},
};

// A row of a type menu: a type (by its code), a plain item (by its id), a
// separator or a submenu (by its key: male, female, neutral, verb, adj,
// edit).
struct Row {
  // An unscoped enum inside the struct, so the tables can write R::type and R::item while the free
  // function item() stays callable by its bare name outside Row.
  enum Kind : unsigned char { type, item, separator, submenu };
  Kind kind;
  // Has two meanings by kind: for a type row the code passed to type_id_of_code, for a submenu row
  // the key passed to submenu_of. Both kinds must set it, since submenu_of makes a string_view
  // from it and that may not be null. Plain items and separators leave it null.
  const char* code = nullptr;
  const char16_t* text = nullptr;
  // Read for the item kind only. Type rows get their id from the code when the menu is built, so a
  // number written here for them would have no effect.
  int id = 0;
};
using R = Row;

// hMenuPopupBgType
constexpr Row kBgType[] = {
    {R::item, nullptr, u"&Copy", 8085},
    {R::type, "7", u"- (лъч, месец) лъч, лъча, лъчът, лъчи, лъчите 007"},
    {R::type, "1", u"- (град, боб, чар) град, града, градът, градове, градовете 001"},
    {R::type, "7a", u"- (гост, автор) гост, госта, гостът, гости, гостите, (звателно) госте 007a"},
    {R::separator},
    {R::type, "41", u"- (торта, книга) книга, книгата, книги, книгите 041"},
    {R::type, "41b", u"- (госпожица, колежка) колежка, колежката, колежки, колежките, (звателно) колежке 041b"},
    {R::type, "47", u"-я (зодия, диня) зодия, зодията, зодии, зодиите 047"},
    {R::type, "42", u"- без мн.ч. (лой, вар) вар, варта 042"},
    {R::type, "49", u"- (вечер, вечност) вечност, вечността, вечности, вечностите 049"},
    {R::separator},
    {R::type, "71", u"-не (броене, качване) качване, качването, качвания, качванията 071"},
    {R::type, "65", u"- (авеню, гълъбче, море) море, морето, морета, моретата 065"},
    {R::type, "72", u"-ие (мнение, решение) решение, решението, решения, решенията 072"},
    {R::type, "54", u"-о (зидарство, село) село, селото, села, селата 054"},
    {R::separator},
    {R::type, "79", u"-ен () силен, силния, силният, силна, силната, силно, силното, силни, силните 079"},
    {R::type, "78", u"-и () първи, първия, първият, първа, първата, първо, първото, първи, първите 078"},
    {R::type, "76", u"- (бърз, нов) нов, новия, новият, нова, новата, ново, новото, нови, новите 076"},
    {R::separator},
    {R::type, "186az", u"-ам (аз) викам, викаш... 186az"},
    {R::type, "186da", u"-ам (да) опитам, опиташ... 186da"},
    {R::type, "186az_", u"-ам (аз_) домувам, домуваш... 186az_"},
    {R::type, "186da_", u"-ам (да_) потичам, потичаш... 186da_"},
    {R::type, "173da", u"-я (да) запаля, запалиш...запалех запален 173da"},
    {R::type, "173da_", u"-я (да) закуся, закусиш...закусих, закусех 173da_"},
    {R::type, "174da", u"-я (да) насадя, насадиш...насадих насадях насаден 174da"},
    {R::separator},
    {R::type, "203", u"мъжка фамилия 203"},
    {R::type, "204", u"женска фамилия 204"},
    {R::type, "206", u"мъжко име 206"},
    {R::type, "207", u"женско име 207"},
    {R::submenu, "male", u"м.р. съществително"},
    {R::submenu, "female", u"ж.р. съществително"},
    {R::submenu, "neutral", u"ср.р. съществително"},
    {R::submenu, "verb", u"глагол"},
    {R::submenu, "adj", u"прилагателно"},
    {R::type, "unclassified", u"без тип (unclassified)"},
    {R::item, nullptr, u"ДРУГ ТИП", 8801},
    {R::type, "188", u"наречие (полуналяво) 188"},
    {R::type, "75", u"-и само мн.ч. (финанси, клещи) клещи, клещите 075"},
    {R::type, "name", u"name чужди имена или фамилии (Джексън, Томас)"},
    {R::type, "place", u"place места (градове, села, стадиони, университети и пр.)"},
    {R::type, "name_place", u"name_place чужди имена и места едновременно"},
    {R::type, "abbr", u"abbr съкращения (БНТ, МвНР, проф., ул.)"},
    {R::type, "cult", u"cult културни феномени (Бийтълс, Пинокио)"},
    {R::type, "propr", u"propr собственически имена (Тойота, Кока-кола)"},
    {R::type, "trans", u"trans транслитерация (нюз, академи)"},
    {R::submenu, "edit", u"Едит"},
};
// hMenuPopupBgMale
constexpr Row kBgMale[] = {
    {R::type, "7", u"- (лъч, месец) лъч, лъча, лъчът; лъчи, лъчите 7"},
    {R::type, "7a", u"- (гост, автор) гост, госта, гостът; гости, гостите; (звателно) госте 7a"},
    {R::type, "7b", u"- (орач, младеж) орач, орача, орачът; орачи, орачите; (звателно) орачо 7b"},
    {R::type, "7d", u"* - металограф; металографи 7d (лице, УМИШЛЕНО без зват. форма, като 7a)"},
    {R::type, "1", u"- (град, боб, чар) град, града, градът; градове, градовете 1"},
    {R::type, "1a", u"- кмет, кмета, кметът; кметове, кметовете; (звателно) кмете 1а"},
    {R::type, "1f", u"*- гид, гида, гидът; гидове 1f (лице, УМИШЛЕНО без зват. форма, като 1a)"},
    {R::type, "14", u"-k (език) език, езика, езикът, езици, езиците 014"},
    {R::type, "14a", u"-k (моряк) моряк, моряка, морякът, моряци, моряците, (звателно) моряко 014a"},
    {R::type, "14c", u"* -k, -ци 014с (лице, УМИШЛЕНО без зват. форма, като 14a)"},
    {R::type, "31a", u"-тел, -ар, -яр (жител, зидар, леяр) леяр, леяря, леярят, леяри, леярите, (звателно) леярю 031a"},
    {R::type, "31c", u"*-тел, -ар, -яр 031c (лице, УМИШЛЕНО без зват. форма, като 031a)"},
    {R::type, "31", u"-тел (двигател) двигател, двигателя, двигателят, двигатели, двигателите 031"},
    {R::type, "8a", u"-eц (чужденец, летец) летец, летеца, летецът, летци, летците, (звателно) летецо 008a"},
    {R::type, "8", u"-eц, eл (венец, орел) орел, орела, орелът, орли, орлите 008"},
    {R::type, "8e", u"* -eц, -ци 8e (лице, УМИШЛЕНО без зват. форма, като 8a) (соулпевец, соулпевци)"},
    {R::type, "13", u"-ец (боец, шегобиец) боец, боеца, боецът, бойци, бойците, (звателно) боецо 013"},
    {R::type, "11", u"-ъм, -зъм (туризъм) туризъм, туризма, туризъмът, туризми, туризмите, (бройно два) туризъма 011"},
    {R::type, "11a", u"- без мн.ч. -ъм, -зъм (хелиоцентризъм) хелиоцентризъм, хелиоцентризма, хелиоцентризмът 011a"},
    {R::type, "9", u"-ър, -ъл, -ъм (вихър, ъгъл, ритъм) ъгъл, ъгъла, ъгълът, ъгли, ъглите 009"},
    {R::type, "39", u"-ия (комшия, съдия) съдия, съдията, съдии, съдиите 039"},
    {R::type, "39a", u"* -ия, -ята, -ии, иите (лице, УМИШЛЕНО без зват. форма, като 039)"},
    {R::type, "15", u"-г залог, залога, залози, два залога 015"},
    {R::type, "15a", u"-г геолог, геолога, геолози, двама геолози 015a"},
    {R::type, "32", u"-й (завой, музей) музей, музея, музеят, музеите 032"},
    {R::type, "32a", u"-й (жокей, герой) герой, героя, героят, героите, (звателно) герою 032a"},
    {R::type, "28", u"-й (лай, брой) брой, броя, броят, броеве, броевете 028"},
    {R::type, "28a", u"-й (змей, кей, рай) кей, кея, кеят, кейове, кейовете 028A"},
    {R::type, "18", u"-ин (селянин) селянин, селянина, селянинът, селянини, селяните, (звателно) селянино 018"},
    {R::type, "40", u"-о (глезльо, дядо) дядо, дядото, дядовци, дядовците 040"},
    {R::type, "40a", u"- без мн.ч. (грах, изток) грах, граха, грахът 040A"},
    {R::type, "2", u"-я? (бяг, бяс, гняв, грях, свят, сняг, цяр) цяр, цера, церът, церове, церовете, (бройно два) мяха 002"},
    {R::type, "38", u"-а като ж.р. 041 (колега, баща) баща, бащата, бащи, бащите 038"},
    {R::type, "16", u"-х (замах, кожух) кожух, кожуха, кожухът, кожуси, кожусите; два кожуха 016"},
    {R::type, "16a", u"-х (за лица) монарх, монарха, монархът, монарси, монарсите; двама монарси 016a"},
};
// hMenuPopupBgFemale
constexpr Row kBgFemale[] = {
    {R::type, "41", u"- (торта, книга) книга, книгата, книги, книгите 041"},
    {R::type, "41a", u"- (госпожа, кака) кака, каката, каки, каките, (звателно) како 041a"},
    {R::type, "41b", u"- (госпожица, колежка) колежка, колежката, колежки, колежките, (звателно) колежке 041b"},
    {R::type, "47", u"-я (зодия, диня) зодия, зодията, зодии, зодиите 047"},
    {R::type, "49", u"- (вечер, вечност) вечност, вечността, вечности, вечностите 049"},
    {R::type, "43", u"-я?а (сряда, вяра) вяра, вярата, вeри, вeрите 043"},
    {R::type, "43a", u"я?ка (сянка, мярка) мярка, мярката, мерки, мерките 043a"},
    {R::type, "42", u"- без мн.ч. (лой, вар) вар, варта 042"},
};
// hMenuPopupBgNeutral
constexpr Row kBgNeutral[] = {
    {R::type, "71", u"-не (броене, качване) качване, качването, качвания, качванията 071"},
    {R::type, "72", u"-ие (мнение, решение) решение, решението, решения, решенията 072"},
    {R::type, "54", u"-о (зидарство, село) село, селото, села, селата 054"},
    {R::type, "62", u"-о (съществително, животно) животно, животното, животни, животните 062"},
    {R::type, "57", u"-я?о (желязо, мляко, лято) лято, лятото, лета, летата 057"},
    {R::type, "65", u"- (авеню, гълъбче, море) море, морето, морета, моретата 065"},
    {R::type, "66", u"-е (езерце, лице) лице, лицето, лица, лицата 066"},
    {R::type, "69", u"-ме (време, знаме, име) име, имета, имена, имената 069"},
    {R::type, "75", u"-и само мн.ч. (финанси, клещи) клещи, клещите 075"},
    {R::type, "74", u"-а, -я само мн.ч. (въглища, очила, хора, нивя) хора, хората 074"},
    {R::type, "301", u"- без мн.ч. (енерго, черноморие) черноморие, черноморието 301"},
};
// hMenuPopupBgVerb
constexpr Row kBgVerb[] = {
    {R::type, "173da", u"-я (да) запаля, запалиш...запалех запален 173da"},
    {R::type, "174da", u"-я (да) насадя, насадиш...насадих насадях насаден 174da"},
    {R::type, "152da", u"-на (да) викна, викнеш... 152da"},
    {R::type, "152da_", u"-на (да_) блесна, блеснеш... 152da_"},
    {R::type, "187az", u"-ям (аз) внасям, внасяш... 187az"},
    {R::type, "176da", u"жа, ча, ша (да) уча, иш, их ех ил ел ен -ещ 176da"},
    {R::type, "178da", u"жа, ча, ша (да) мълча, иш, ах ах ал ал ан -ащ 178da"},
    {R::type, "151da", u"-а (да) изора, изореш, изоран.. 151da"},
    {R::type, "160da_", u"-ея (да_) узрея, узрееш. 160da_"},
    {R::type, "164da", u"-ея (да) изпея, изпееш...изпят 164da"},
    {R::type, "177da_", u"-я (да_) отлетя, отлетиш...отлетях 177da_"},
    {R::type, "161da", u"-я (да) окопая, окопаеш...окопан 161da"},
    {R::type, "163da", u"-я (да) завия, завиеш...завит 163da"},
    {R::type, "145da", u"-та, -да (да) (дочета, избода) дочета, дочетеш...дочел 145da"},
    {R::type, "1451da", u"-са (да) внеса, внесеш...внесъл, внесен 1451da"},
    {R::type, "156da", u"-жа (да) (вържа, кажа) кажа, кажеш... 156da"},
    {R::type, "175da", u"-оя, уя, (да) (затая, застроя) застроя, застроиш... 175da"},
    {R::type, "159da", u"-ша (да) опиша, опишеш...описан 159da"},
    {R::type, "154da", u"-пя,-мя,-бя (да) (изкъпя,дремя,скубя) изкъпя, изкъпеш.. ан 154da"},
    {R::type, "149da", u"-ека (да) сека, сечеш, сечен, сечащ.. 149da"},
    {R::type, "155da", u"-ча (да) разплача, разплачеш, разплакан 155da"},
    {R::type, "155da_", u"-ча (да_) заплача, заплачеш.. 155dа_"},
    {R::type, "1601da", u"-шея,-жея,-чея (да) вършея, вършееш... 1601da"},
    {R::type, "148da", u"-ека (да) изпека, изпечеш... 148da"},
    {R::type, "162da", u"-ая (да) извая, изваeш... 162da"},
    {R::type, "171da", u"-ема (да) (снема, взема) взема, вземеш...взет 171da"},
    {R::type, "170da", u"-eра (да) (набера, изпера) набера, набереш.. брах ан 170da"},
};
// hMenuPopupBgAdj
constexpr Row kBgAdj[] = {
    {R::type, "79", u"-ен () силен, силния, силният, силна, силната, силно, силното, силни, силните 079"},
    {R::type, "78", u"-и () първи, първия, първият, първа, първата, първо, първото, първи, първите 078"},
    {R::type, "76", u"- (бърз, нов) нов, новия, новият, нова, новата, ново, новото, нови, новите 076"},
    {R::type, "85", u"-ен () таен, тайния, тайният, тайна, тайната, тайно, тайното, тайни, тайните 085"},
    {R::type, "80", u"-ъ? (дълъг, едър) едър, едрия, едрият, едра, едрата, едро, едрото, едри, едрите 080"},
    {R::type, "81", u"-я? (голям, бял) бял, белия, белият, бяла, бялата, бяло, бялото, бели, белите 081"},
    {R::type, "84", u"-е?ен () ленен, летния, летният, лятна, лятната, лятно, лятното, летни, летните 084"},
    {R::type, "87", u"-и () овчи, овчия, овчият, овча, овчата, овче, овчето, овчи, овчите 087"},
    {R::type, "78t", u"-и (ТОПОНИМ) софийски, софийския... софийските 078t"},
    {R::type, "78n", u"-и (ЕПОНИМ) гоголевски, гоголевския... гоголевските 078n"},
    {R::type, "76n", u"- (ЕПОНИМ) сократов, сократовия... сократовите 076n"},
};

// The fixed items of both pane popups after the audio items: id and text
// (id 0: a separator); "Show Big" only in the dictionary window's popup.
struct Fixed {
  // Zero marks a separator, as in CharRow; the text is then not read.
  int id;
  const char16_t* text;
  // Goes for separators too, so a group that is left out can take its own dividing line with it.
  bool edit_only = false;
};
// Row order is menu order. The separator after "Show Big" is marked edit_only like the item
// itself: without that mark hMenuPopupAll would get two separators in a row between "Select All"
// and "Save All as RTF file". All 26 rows go into hMenuPopupEdit and 24 into hMenuPopupAll.
constexpr Fixed kFixed[] = {
    {8084, u"Cu&t\tCtrl+X"},
    {8085, u"&Copy"},
    {8086, u"&Copy and translate\tCtrl+C"},
    {8088, u"&Copy and Google"},
    {8089, u"&Copy and Google Translate"},
    {8090, u"&Copy and Google Bg sites"},
    {8093, u"Copy and Google Images"},
    {8091, u"&Search Wikipedia"},
    {8092, u"&Search Wiktionary"},
    {8094, u"&Paste\tCtrl+V"},
    {8095, u"Clear+Paste"},
    {8096, u"Clear"},
    {8097, u"Color Red"},
    {0, nullptr},
    {8098, u"Find and Replace"},
    {0, nullptr},
    {8099, u"Select &All\tCtrl+A"},
    {0, nullptr},
    {kPopupShowBig, u"Show Big", true},
    {0, nullptr, true},
    {8100, u"Save All as RTF file"},
    {8101, u"Save All as UTF-8 file"},
    {8102, u"Save All as ANSI file"},
    {0, nullptr},
    {kPopupUndo, u"&Undo\tCtrl+Z"},
    {kPopupRedo, u"&Redo\tCtrl+Y"},
};

// The maintainer's items on top of hMenuPopupAll.
constexpr CharRow kMaintainerTop[] = {
    {8119, u"`\tударение (grave accent, x60)"},
    {8087, u"&Copy AND ADD _ (press Esc for stress)"},
    {8120, u"'"},
    {8121, u"^"},
};

// Sets the id and text and leaves the other fields at their defaults; callers such as type_menu
// change them afterwards on the returned object.
p::MenuItem item(int id, const char16_t* text) { return p::MenuItem{id, text}; }

// The title entry gets id 0 because it only opens its children and is no command itself; collect
// relies on this to leave titles out of the id list.
p::MenuItem submenu(const char16_t* text, const PopupMenu& items) {
  p::MenuItem m{0, text};
  m.items = items;
  return m;
}

// An audio entry has no words: the text is empty and the entry is told apart by its colour swatch.
p::MenuItem audio_item(int id) {
  p::MenuItem m{id, u""};
  m.swatches = {kAudioGreen};
  return m;
}

// Taking the array by reference lets the compiler deduce N, so rows can be added to a table
// without keeping a count anywhere.
template <size_t N>
PopupMenu char_menu(const CharRow (&rows)[N]) {
  PopupMenu m;
  for (const CharRow& r : rows) m.push_back(r.id ? item(r.id, r.text) : p::menu_separator());
  return m;
}

// Appends to what the menu already holds, so the caller must have put the character submenus and
// audio items in first. `edit` is true for hMenuPopupEdit and false for hMenuPopupAll.
void append_fixed(PopupMenu& m, bool edit) {
  for (const Fixed& f : kFixed) {
    if (f.edit_only && !edit) continue;
    m.push_back(f.id ? item(f.id, f.text) : p::menu_separator());
  }
}

// Returns a reference to the global itself, not a built menu, so the result is only as full as
// that global is now. The keys must match those in the submenu rows of kBgType exactly, including
// case.
const PopupMenu& submenu_of(std::string_view key) {
  if (key == "male") return hMenuPopupBgMale;
  if (key == "female") return hMenuPopupBgFemale;
  if (key == "neutral") return hMenuPopupBgNeutral;
  if (key == "verb") return hMenuPopupBgVerb;
  if (key == "adj") return hMenuPopupBgAdj;
  // "edit" is not tested by name: it is the fallback. A new or misspelt key therefore shows the
  // edit menu instead of failing, so a new submenu needs its own test above.
  return hMenuPopupEdit;
}

// Builds one menu from a table, one entry per row in table order. No row is dropped: a type that
// can't be found still takes its place, only disabled.
template <size_t N>
PopupMenu type_menu(const Row (&rows)[N]) {
  PopupMenu m;
  for (const Row& r : rows) {
    switch (r.kind) {
      case Row::type: {
        // The lookup happens on each build, so the tables hold stable codes and don't depend on
        // how the types are numbered. A negative result means that the code gave no type.
        const int type_id = type_id_of_code(r.code);
        // The test keeps a failed lookup out of the command range: with -1, IncID would give
        // kPopupFirstType - 1, an id that belongs to no type. With id 0 the entry is also skipped
        // by popup_command_ids. A type id of 5 gives kPopupFirstType + 5.
        p::MenuItem t = item(type_id >= 0 ? IncID(type_id) : 0, r.text);
        // Zero is a valid type id, hence >= 0 and not a plain truth test.
        t.enabled = type_id >= 0;
        m.push_back(std::move(t));
        break;
      }
      case Row::item: m.push_back(item(r.id, r.text)); break;
      case Row::separator: m.push_back(p::menu_separator()); break;
      // Here r.code is a submenu key, not a type code. The menu it names must have been filled
      // before this row is reached.
      case Row::submenu: m.push_back(submenu(r.text, submenu_of(r.code))); break;
    }
  }
  return m;
}

// Walks the menu depth first and appends to ids without clearing it, which lets the recursive
// calls share one vector. An entry with no children ends the recursion, as the loop then runs over
// an empty menu.
void collect(const PopupMenu& menu, std::vector<int>& ids) {
  for (const p::MenuItem& m : menu) {
    if (m.id != 0) ids.push_back(m.id);
    // Done for every entry, also those with id 0: a submenu title adds nothing itself, but its
    // children must still be listed.
    collect(m.items, ids);
  }
}

}  // namespace

// True as soon as one of the four lists has entries; the rest are then not looked up. It reads the
// counts at the time of the call and caches nothing, so the answer can change once lists are
// filled or emptied.
bool english_audio_lists_loaded() {
  using list_tables::b_list_row;
  // The row number is used as an index into b_glob without a range check, so the names below must
  // be ones that b_list_row knows.
  auto has = [](int row) { return b_glob[size_t(row)].count != 0; };
  return has(b_list_row("b_english_ao0")) || has(b_list_row("b_english_ao1")) ||
         has(b_list_row("b_english_ao2")) || has(b_list_row("b_english_ao8"));
}

// Can be called again whenever the conditions change: each of the four menus is replaced or
// cleared before it is filled. With no condition set, hMenuPopupEdit gets 3 + 26 = 29 entries and
// hMenuPopupAll 3 + 24 = 27; with all three set, they get 31 and 33.
void context_menus(const PopupConditions& c) {
  // The character menus must be built before the two submenu entries below, which take their
  // contents from these globals.
  hMenuPopupSpecialChars = char_menu(kSpecialChars);
  hMenuPopupRussianChars = char_menu(kRussianChars);
  const p::MenuItem special = submenu(u"Вмъкни специален знак или символ", hMenuPopupSpecialChars);
  const p::MenuItem russian = submenu(u"Вмъкни руска буква (э, ы, ё)", hMenuPopupRussianChars);

  // The assignment throws away the old contents, so this menu needs no clear() before the
  // push_back calls that follow.
  hMenuPopupEdit = {special, russian, p::menu_separator()};
  if (c.outside_speech) hMenuPopupEdit.push_back(audio_item(kPopupAudio2));
  if (c.english_audio) hMenuPopupEdit.push_back(audio_item(kPopupAudio));
  append_fixed(hMenuPopupEdit, true);

  // Needed because this menu is only added to from here on; without it a second call would put
  // every entry in twice.
  hMenuPopupAll.clear();
  // The condition guards the whole loop. These rows go through item() directly and not through
  // char_menu, so a row with id 0 added to kMaintainerTop would become an entry with that text,
  // not a separator.
  if (c.maintainer)
    for (const CharRow& r : kMaintainerTop) hMenuPopupAll.push_back(item(r.id, r.text));
  if (c.outside_speech) hMenuPopupAll.push_back(audio_item(kPopupAudio2));
  // The order differs from hMenuPopupEdit: here the kPopupAudio2 entry stands above the character
  // submenus and the kPopupAudio entry below their separator, while in the edit popup both follow
  // the separator.
  hMenuPopupAll.insert(hMenuPopupAll.end(), {special, russian, p::menu_separator()});
  if (c.english_audio) hMenuPopupAll.push_back(audio_item(kPopupAudio));
  append_fixed(hMenuPopupAll, false);
}

// Needs hMenuPopupEdit from context_menus, or the last entry of hMenuPopupBgType opens an empty
// submenu. Each menu is assigned whole, so repeated calls do not pile up entries.
void bgtypes_popup_menus() {
  hMenuPopupBgMale = type_menu(kBgMale);
  hMenuPopupBgFemale = type_menu(kBgFemale);
  hMenuPopupBgNeutral = type_menu(kBgNeutral);
  hMenuPopupBgVerb = type_menu(kBgVerb);
  hMenuPopupBgAdj = type_menu(kBgAdj);
  // Must stay last: its table has submenu rows for the five menus above. Those five have no
  // submenu rows, so their order among themselves does not matter.
  hMenuPopupBgType = type_menu(kBgType);
}

// Moves type ids into their own block of command ids, clear of 0, which stands for no command.
// Subtracting kPopupFirstType gives the type id back. There is no check here, so callers must rule
// out negative ids first, as type_menu does.
int IncID(int type_id) { return type_id + kPopupFirstType; }

// Lists ids in menu order, with the children of a submenu at the place of its title. Ids are not
// made unique: type 41 is both in hMenuPopupBgType itself and in its female submenu, so its id
// comes twice if the code is known. Disabled types are missing, as their id is 0. An empty menu
// gives an empty vector.
std::vector<int> popup_command_ids(const PopupMenu& menu) {
  std::vector<int> ids;
  collect(menu, ids);
  return ids;
}

// Puts the globals back to their state before the first build. The loop goes over pointers so that
// clear() acts on the globals themselves and not on copies. A new global menu has to be added to
// this list by hand. To use the menus again, call context_menus and then bgtypes_popup_menus.
void reset_popup_menus() {
  for (PopupMenu* m : {&hMenuPopupEdit, &hMenuPopupAll, &hMenuPopupSpecialChars, &hMenuPopupRussianChars,
                       &hMenuPopupBgType, &hMenuPopupBgMale, &hMenuPopupBgFemale, &hMenuPopupBgNeutral,
                       &hMenuPopupBgVerb, &hMenuPopupBgAdj})
    m->clear();
}

}  // namespace wb
