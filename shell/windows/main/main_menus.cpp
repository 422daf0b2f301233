/*
 * Builds the main window's menu bar as nested lists of items and remembers, for each checkable
 * item, which variable its tick stands for. Building comes first: each menu function decides from
 * the edition, the mode and the loaded lists which items to make, and making a checkable item
 * records it in two shared tables. Later calls look up those tables to find an item's variable, to
 * tell whether a command flips it, and to set the ticks, greying and removals on a window's real
 * menu. Until a build has run, and again after a reset, the tables are empty and those lookups
 * find nothing.
 */
#include "shell/windows/main/main_menus.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/interface_texts.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/popup_menus.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "shell/files/opened_files.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_font.h"

namespace wb {

namespace p = platform;

// The items 9865 and kItemRemoveStress keep the addresses of these two in g_checks, so a tick and
// its flag meet through the pointer, not through a copied value.
uint8_t gl_SEN_ONLY = 0, gl_REMOVE_STRESS_AND_PHRASES = 0;

namespace {

// Live copy of each checkable item, filled while the bar is built; the
// items the toggle rule switches.
std::map<int, uint8_t*> g_checks;
// Each id in here also has an entry with a non-null pointer in g_checks: check() fills both
// tables, and the calls that pass null also pass toggle = false. Code that finds an id here may
// therefore count on menu_check_source() giving a variable, as long as both tables are cleared
// together.
std::set<int> g_toggles;

// The row must be an existing index, because the cast to size_t turns a negative one such as -1
// into a huge index.
long b_count(int row) { return b_glob[size_t(row)].count; }
long c_count(int row) { return c_glob[size_t(row)].count; }
// Row numbers in c_glob, tested by c11() and hard(). Many menu items depend on them, so they must
// move along with the table.
constexpr int kC11 = 0, kHard = 632;
constexpr int kWlEnglish = 0, kWlEnglish2 = 2;
// Ties the row number 2 to the table at compile time: if the rows are reordered so that the fourth
// character of that row's name is no longer 'e', the build stops instead of wl_eng2() quietly
// testing another list. Row 0 has no such check.
static_assert(list_tables::kMRows[kWlEnglish2].name[3] == 'e');

bool has(int b_row) { return b_count(b_row) != 0; }
bool c11() { return c_count(kC11) != 0; }
bool hard() { return c_count(kHard) != 0; }
bool wl_eng() { return m_glob[kWlEnglish].count != 0; }
bool wl_eng2() { return m_glob[kWlEnglish2].count != 0; }
// Either source is enough: a flag of exactly 1, or a non-empty list. The answer is taken while the
// menu is built, so a change in either one shows in the items only after the next build.
bool rtf_ready() { return gl_rtf_opened == 1 || has(list_tables::b_list_row("b_english_rtf")); }

// Commands whose handlers this window has (the toggles besides).
bool built(int id) {
  // An item is enabled if its id is listed here, is a recorded toggle, or is known to
  // main_command_built(). A new command that fits none of the three appears greyed even if its
  // handler works. Module switches made with toggle = false have to be covered by the list or by
  // main_command_built().
  switch (id) {
    case kItemFontAll:
    case kItemFontCurrent:
    case kItemFontBottom8:
    case kItemRecent:
    case kItemSaveBookmark:
    case kItemLoadBookmark:
    case kItemCorpusExamples:
    case kItemDictionaryWindow:
    case kItemCorpusSearch:
    case kItemPrepareNumbers:
    case kItemPrepareAbbreviations:
    case kItemMachineTranslation:
    case kItemShowContext:
    case kItemExportPhrases:
    case 9825:  // "БГ Типове": the word-entry window
    case 8202:  // the vocabulary test window
      return true;
    default:
      // The first half depends on the build: a toggle's id counts only after its check() has run,
      // so the same id can give false before the bar is built and true afterwards.
      return g_toggles.count(id) != 0 || main_command_built(id);
  }
}

// The enabled state is fixed here, at the moment the item is made. Whatever built() consults must
// be up to date before this call, since later changes to the tables do not reach the finished
// item.
p::MenuItem cmd(int id, std::u16string caption) {
  p::MenuItem m;
  m.id = id;
  m.caption = std::move(caption);
  m.enabled = built(id);
  return m;
}

// A checkable item; its mark is set from the live copy afterwards. A
// toggle switches its live copy; a module switch opens windows and is
// greyed until those exist.
p::MenuItem check(int id, std::u16string caption, uint8_t* live, bool toggle = true) {
  // Must come before cmd(): that call asks built(), which looks in g_toggles. With the two
  // swapped, a toggle known neither to the switch nor to main_command_built() would come out
  // greyed.
  if (toggle) g_toggles.insert(id);
  p::MenuItem m = cmd(id, std::move(caption));
  m.checkable = true;
  // A null pointer gives an unticked item, as for 8202, which has no variable behind it.
  m.checked = live && *live;
  // The address is stored rather than the value, so apply_main_menu_state() sees what the variable
  // holds at that time, not what it held during the build.
  g_checks[id] = live;
  return m;
}

// Sets no id and records nothing. The items inside were already recorded when they were made,
// whether or not this submenu is ever attached to a bar.
p::MenuItem sub(std::u16string caption, std::vector<p::MenuItem> items) {
  p::MenuItem m;
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

// The callers copy the text into the item's caption, so a change in gl_lang shows only in the next
// bar built.
const std::u16string& slot(int n) { return gl_lang[size_t(n)]; }

// The initialisers read the flags when an object is made. build_main_menus() makes a single one
// and hands it to the menu functions, so one bar cannot mix two modes. A new Edition is needed to
// see changed flags.
struct Edition {
  bool english = gl_ENGLISH_VERSION != 0;
  bool lite = gl_LITE_VERSION != 0;
  bool maintainer = is_maintainer_mode();
};

std::vector<p::MenuItem> file_menu(const Edition& e) {
  std::vector<p::MenuItem> m;
  // This edition returns early, so it has neither the recent file nor the bookmark items. The key
  // names after the tab in the captions are only text; nothing here binds the keys.
  if (e.english) {
    m = {cmd(kItemOpen, u"Open\tCtrl+O"), cmd(kItemSave, u"Save\tCtrl+S"), cmd(kItemSaveUtf8, u"Save as UTF-8")};
    if (e.maintainer) m.push_back(cmd(kItemSaveUtf16, u"Save as UTF-16"));
    return m;
  }
  m = {cmd(kItemOpen, u"Отвори\tCtrl+O"), cmd(kItemSave, u"Запиши\tCtrl+S"),
       cmd(kItemSaveUtf8, u"Запиши като UTF-8 файл")};
  if (e.maintainer) m.push_back(cmd(kItemSaveUtf16, u"Запиши като UTF-16 файл"));
  m.push_back(p::menu_separator());
  std::u16string recent = read_recent_file();
  // Selects the form of exists() that reports through an error code instead of throwing. A path
  // that cannot be queried, say on a missing drive, counts as not existing and merely leaves the
  // item out.
  std::error_code ec;
  if (!recent.empty() && std::filesystem::exists(std::filesystem::path(recent), ec)) {
    // The path itself is the caption. The item brings its own separator, so with a recent file it
    // stands between two lines, and without one a single line divides the save items from the
    // bookmark items.
    m.push_back(cmd(kItemRecent, recent));
    m.push_back(p::menu_separator());
  }
  m.push_back(cmd(kItemSaveBookmark, u"Запомни избрания текст като маркер"));
  m.push_back(cmd(kItemLoadBookmark, u"Отиди на запомнения маркер"));
  return m;
}

std::vector<p::MenuItem> format_menu(const Edition& e) {
  if (e.english) return {cmd(9794, u"Font"), cmd(9795, u"Font (current panel)")};
  return {cmd(9794, u"Шрифт"), cmd(9795, u"Шрифт на текущия панел"), cmd(9796, u"Размер 8 на долния панел"),
          p::menu_separator(), cmd(9797, u"Превърни в малки букви"), cmd(9798, u"Превърни в ГЛАВНИ БУКВИ")};
}

std::vector<p::MenuItem> separators_menu() {
  return {check(9828, slot(102), &gl_MEZHDUDUMIE_LIST), check(9829, slot(103), &gl_MEZHDUDUMIE_ERRORS_ONLY)};
}

std::vector<p::MenuItem> generate_menu() {
  return {check(9807, u"Генерирай коригиран файл", &gl_AUTO_SPELL),
          check(9820, u"Генерирай коригиран OCR файл", &gl_AUTO_OCR),
          check(9821, u"Генерирай файл с инфо за дублиращ се текст", &gl_REPEATED_PARTS)};
}

// Each of the three tests adds at least one item. The caller attaches this menu only when one of
// the same three holds, so it is never shown empty; a new condition here has to be matched in
// english_lists in options_menu().
std::vector<p::MenuItem> english_colour_menu() {
  std::vector<p::MenuItem> m;
  if (wl_eng()) m.push_back(check(9866, u"Оцветявай всички англ. думи, не само непознатите", &gl_PRINT_ALL_LATIN));
  if (c11()) {
    m.push_back(check(9867, u"Подчертавай/оцветявай англ. словосъчетания, налични в машинната база",
                      &gl_COLOR_COLLOCATIONS));
    m.push_back(check(9868, u"Оцветявай англ. словосъчетания само до 4 думи вместо 29",
                      &gl_COLOR_COLLOCATIONS_UP_TO_LEN_4));
    m.push_back(check(9869, u"Оцветявай англ. думи, липсващи в машинната база", &gl_COLOR_MISSING));
  }
  if (hard()) m.push_back(check(9870, u"Оцветявай трудните англ. думи", &gl_COLOR_HARD));
  return m;
}

std::vector<p::MenuItem> english_list_menu(const Edition& e) {
  std::vector<p::MenuItem> m = {check(9872, slot(106), &gl_ENGLIST_ALL), check(9875, slot(107), &gl_ENGLIST_UPPERCASE),
                                check(9873, slot(108), &gl_ENGLIST_CASE),
                                check(9874, slot(109), &gl_ENGLIST_ALPHABETICALLY)};
  if (e.maintainer) {
    m.push_back(check(9878, u"Само липсващите думи с ранг", &gl_ENGLIST_MISSING_RANK));
    m.push_back(check(9879, u"Само липсващите думи от разширения английски списък (eng2)", &gl_ENGLIST_MISSING_RANK2));
    m.push_back(check(9877, u"Само липсващите машинни значения", &gl_ENGLIST_MISSING_MACHINE));
    m.push_back(check(9881, u"Само в корпуса до ранг 70000", &gl_ENGLIST_COPRUS_70000));
  }
  if (!e.english && hard()) m.push_back(check(9880, u"Само трудните думи", &gl_ENGLIST_HARD));
  m.push_back(p::menu_separator());
  if (!e.english)
    m.push_back(check(9876, u"Показвай предложения за корекция дори на верните думи", &gl_ENGLIST_ALLWAYS_SUGGEST));
  m.push_back(check(9882, slot(110), &gl_ENGLIST_SKIP_APOS1));
  m.push_back(check(9883, slot(111), &gl_ENGLIST_SKIP_APOS2));
  // With c11() true the Bulgarian edition gets 9884, 9885 and 9886 in this order, and the English
  // one gets 9884 and 9886. With it false none of the three is made, so their ids are not toggles
  // either.
  if (c11()) m.push_back(check(9884, slot(112), &gl_ENGLIST_VERTICAL));
  if (c11() && !e.english) m.push_back(check(9885, u"Компактен бг превод до английската дума", &gl_ENGLIST_SHORT_BG));
  if (c11()) m.push_back(check(9886, slot(113), &gl_ENGLIST_NO_BG));
  m.push_back(check(9888, slot(114), &gl_ENGLIST_UNGROUPED));
  m.push_back(check(9887, slot(115), &gl_ENGLIST_GENARATE_FILE));
  return m;
}

std::vector<p::MenuItem> selected_word_menu(const Edition& e) {
  using list_tables::b_list_row;
  std::vector<p::MenuItem> m;
  if (e.maintainer && rtf_ready()) m.push_back(check(9889, u"Показвай английски примери", &gl_SEARCH_IN_BULK_EN));
  // A negative row means that no such list is loaded, while row 0 is a valid answer; hence the
  // comparison with 0 rather than a plain truth test.
  if (e.maintainer && first_loaded_bulk_row() >= 0)
    m.push_back(check(9894, u"Показвай английски примери - игнорирай RTF (бавно!)", &gl_SEARCH_IN_BULK_FORCED));
  if (c11()) m.push_back(check(9890, u"Показвай машинен превод на избрана англ. дума (в синсетове)", &gl_PRINT_C_SYNSETS));
  if (c11() && has(list_tables::b_row::b_english_grouped))
    m.push_back(check(9891, u"Показвай машинен превод на всички форми на избрана англ. дума", &gl_PRINT_ALL_EN_FORMS));
  // Each optional group here and in the next two blocks ends with its own separator, so a group
  // that is left out takes its line with it and no two lines meet.
  if (c11()) {
    m.push_back(check(9895, u"Инфо от машинната база - части от дума", &gl_SEARCH_IN_C_PART));
    m.push_back(check(9896, u"Инфо от машинната база - цяла дума", &gl_SEARCH_IN_C_WORD));
    m.push_back(check(9897, u"Инфо от машинната база - лема", &gl_SEARCH_IN_C_LEMMA));
    m.push_back(check(9898, u"Инфо от машинната база без бг съответствие", &gl_SEARCH_IN_C_NO_BG));
    m.push_back(check(9899, u"Инфо от машинната база при кликане в левия панел", &gl_SEARCH_IN_C_FROM_LEFT));
    m.push_back(p::menu_separator());
  }
  if (has(list_tables::b_row::b_bulgarian_english)) {
    m.push_back(check(9900, u"Показвай английските думи от несортираната bg-en база", &gl_SEARCH_ENG_IN_UNSORTED));
    m.push_back(p::menu_separator());
  }
  if (wl_eng2()) {
    m.push_back(check(9902, u"Показвай английско-английски дефиниции в горния панел", &gl_PRINT_ENGLISH_ENGLISH_UP));
    m.push_back(check(9903, u"Показвай английско-английски дефиниции в долния панел", &gl_PRINT_ENGLISH_ENGLISH_DOWN));
    m.push_back(p::menu_separator());
  }
  if (e.maintainer && rtf_ready()) {
    m.push_back(check(9892, u"Показвай български примери", &gl_SEARCH_IN_BULK_BG));
    m.push_back(check(9893, u"Показвай български примери без английската част", &gl_SEARCH_IN_BULK_BG_SINGLE));
  }
  if (c11()) {
    m.push_back(check(9909, u"Инфо от машинната база за избрана бг дума", &gl_SEARCH_IN_C_BG));
    m.push_back(check(9910, u"Търси превод на всички форми на избрана бг дума", &gl_SEARCH_ALL_BG_FORMS));
    m.push_back(check(9911, u"Търси превод на всички глаг. форми на избрана бг дума, не само на основните",
                      &gl_SEARCH_ALL_BG_VERB_FORMS));
  }
  if (e.maintainer)
    m.push_back(check(9901, u"Показвай срещанията на англ. превод на бг дума от несортираната bg-en база",
                      &gl_SEARCH_BG_IN_UNSORTED));
  // These two items have no condition, so a separator left by the groups above has something below
  // it. Outside maintainer mode, with no lists loaded, the whole menu is 9906, 9907, a separator
  // and 9905.
  m.push_back(check(9906, u"Показвай инфо за типа на избраната бг дума", &gl_PRINT_BG_TYPE));
  m.push_back(check(9907, u"Показвай близки думи на избраната бг дума", &gl_PRINT_BG_SIMILAR));
  if (has(b_list_row("b_bulgarian_rtf"))) {
    m.push_back(p::menu_separator());
    m.push_back(check(9908, u"Показвай бг контекст при кликане в левия панел (бавно)", &gl_PRINT_BG_RTF_FROM_LEFT));
  }
  m.push_back(p::menu_separator());
  if (e.maintainer) m.push_back(check(9904, u"Показвай контекст от долния панел", &gl_CONTEXT_IN_BOTTOM_PANEL));
  m.push_back(check(9905, u"Контекст с различаване на малки и главни букви", &gl_CONTEXT_CASE_SENSITIVE));
  return m;
}

std::vector<p::MenuItem> audio_menu(const Edition& e) {
  std::vector<p::MenuItem> m;
  if (english_audio_loaded())
    m.push_back(check(9857, u"Произнасяй избраните думи (говорещ речник)", &gl_TALKING_MODE));
  // Outside maintainer mode the menu has one item at most, and none without loaded audio. In
  // maintainer mode without audio it would open with a separator, but options_menu() attaches it
  // only when audio is loaded.
  if (!e.maintainer) return m;
  if (has(list_tables::b_list_row("b_english_ao8"))) {
    m.push_back(check(9858, u"Произнасяй английския превод на избраната бг дума", &gl_AUDIO_BG_TO_EN));
    m.push_back(check(9859, u"Произнасяй българския превод след английската дума", &gl_AUDIO_BG_AFTER_EN));
  }
  m.push_back(p::menu_separator());
  m.push_back(check(9912, u"Генерирай текстов речник (_date.txt) без Ogg файлове", &gl_AUDIO_TEXT_ONLY));
  m.push_back(check(9913, u"Генерирай звуков файл без изговор", &gl_AUDIO_GER));
  m.push_back(check(9917, u"Ogg файлове с индекс в рамките на една сесия", &gl_AUDIO_OGG_INDEX));
  m.push_back(check(9918, u"Ogg файлове с индекс и ранг в края на името", &gl_AUDIO_OGG_INDEX_END));
  m.push_back(check(9920, u"Компактен бг превод в името на Ogg файла", &gl_AUDIO_OGG_CLEAN));
  m.push_back(check(9921, u"Само думата, без нищо друго, в името на Ogg файла", &gl_AUDIO_OGG_WORD_ONLY));
  m.push_back(check(9922, u"Без бг превод в името на Ogg файла", &gl_AUDIO_OGG_NO_BG));
  m.push_back(check(9916, u"Нелатински думи", &gl_AUDIO_NOLATIN));
  m.push_back(check(9919, u"Думи изцяло от цифри и/или тире", &gl_AUDIO_DIGITS_ONLY));
  m.push_back(check(9923, u"Без (H) в името на Ogg файла", &gl_AUDIO_OGG_WITHOUT_H));
  m.push_back(check(9914, u"Не изговаряй думите от файла b_audio_skip.txt", &gl_AUDIO_SKIP));
  m.push_back(check(9915, u"Повтаряй два пъти", &gl_AUDIO_REPEAT));
  m.push_back(check(9860, u"Удължи думата (добавя пауза в края)", &gl_AUDIO_MAKE_LONG));
  return m;
}

// In the English edition this leaves the separators submenu, 9850 and 9871, plus the English list
// submenu if the edition is not lite and some English list is loaded. Items for the Bulgarian
// edition alone belong inside the bg blocks.
std::vector<p::MenuItem> options_menu(const Edition& e) {
  const bool bg = !e.english;
  std::vector<p::MenuItem> m;
  if (bg) {
    m.push_back(check(kItemCheckPunctuation, u"Търси пунктуационни грешки", &gl_CHECK_PUNCTUATION));
    m.push_back(check(9808, u"Търси всички потенциално разделени думи", &gl_LOOSE_SPLIT));
    m.push_back(check(9812, u"Търси потенциално пропуснати запетайки", &gl_FIND_COMMA));
    m.push_back(check(9811, u"Търси \"по \" (сравнителна степен без тире)", &gl_FIND_PO_NAI));
    m.push_back(check(9816, u"Търси несъгласувани прилагателно и съществително", &gl_FIND_CONCORD));
    m.push_back(check(9817, u"Търси всички потенциално грешни кратки членове в нач. на изречение", &gl_FIND_ARTICLES));
    m.push_back(check(9809, u"Търси щ -> ш (причастие вместо глагол)", &gl_FIND_SHT_SH));
    m.push_back(check(9810, u"Търси ш -> щ (глагол вместо причастие)", &gl_FIND_SH_SHT));
    m.push_back(check(9813, u"Търси п->л, н->п, н->и и др. OCR грешки", &gl_FIND_TWO_LETTERS));
    m.push_back(check(9814, u"Търси изречения без точка или грешна главна буква", &gl_FIND_NO_STOP));
    m.push_back(check(9815, u"Търси съседни съществителни (обикновено не е грешка)", &gl_FIND_TWO_NOUNS));
    m.push_back(p::menu_separator());
  }
  m.push_back(sub(slot(101), separators_menu()));
  if (bg) {
    m.push_back(p::menu_separator());
    m.push_back(check(9819, u"Режим роман", &gl_NOVEL_MODE));
    if (has(list_tables::b_list_row("b_S_log")))
      m.push_back(check(9818, u"Рисков режим (считай познатите некласифицирани думи за правилни)", &gl_LAZY_MODE));
    // Both optional items, 9818 above and 9849 below, stand next to an unconditional one, so these
    // separators stay apart whichever lists are loaded.
    m.push_back(p::menu_separator());
    m.push_back(check(9830, u"Показвай непознатите думи (или честотния списък) по азбучен ред",
                      &gl_PRINT_UNKNOWN_ALPHABETICALLY));
    if (has(list_tables::b_list_row("b_bulgarian_corpus")))
      m.push_back(check(9849, u"Показвай честотата на непознатите думи в БГ корпус", &gl_BG_CORPUS));
  }
  m.push_back(check(9850, slot(120), &gl_MISSING_LIST_IS_NOT_NUMBERED));
  if (bg) {
    m.push_back(p::menu_separator());
    m.push_back(check(kItemTreatAsUnknown, u"Честотен списък на всички БГ думи, не само на непознатите",
                      &gl_TREAT_AS_UNKNOWN));
    m.push_back(check(kItemTreatAsUnknownCase, u"Различавай малки и главни букви в списъка на всички БГ думи",
                      &gl_TREAT_AS_UNKNOWN_CASE));
    m.push_back(p::menu_separator());
    m.push_back(check(9854, u"Оцветявай ударенията в псевдонепознатите думи", &gl_COLOR_STRESSED_VOWELS));
    m.push_back(check(9855, u"Не показвай рисковите български думи", &gl_DO_NOT_SHOW_RISKY_BG_WORDS));
    m.push_back(check(9856, u"Показвай предложенията от текста", &gl_SHOW_SUGGESTIONS_FROM_TEXT));
    m.push_back(check(9853, u"Показвай предложения за корекция дори на верните думи", &gl_ALLWAYS_SUGGEST));
  }
  m.push_back(check(9871, slot(104), &gl_AUTO_CLIPBOARD_DISABLE));
  if (bg) {
    m.push_back(p::menu_separator());
    m.push_back(sub(slot(153), generate_menu()));
    m.push_back(p::menu_separator());
    // 9861 and 9864 are removed again outside maintainer mode.
    m.push_back(check(kItemShowMessages, u"Показвай съобщения", &gl_SHOW_MESSAGES));
    m.push_back(check(9862, u"При запис на коригиран текст запиши и списък на корекциите във файл LOG_...",
                      &gl_SPELL_CHECKER_LOG));
    m.push_back(check(kItemPrintDown, u"Инфо в долния вместо в левия панел", &gl_PRINT_DOWN));
    m.push_back(check(kItemShowOnce, u"Веднъж", &gl_SHOW_ONCE));
    m.push_back(check(9865, u"Не проверявай текста при отваряне", &gl_SEN_ONLY));
  }
  // One non-empty list of the three is enough for both submenus that depend on it, which are then
  // attached under further edition tests.
  const bool english_lists = wl_eng() || c11() || hard();
  if (bg && english_lists) m.push_back(sub(u"Оцветяване на английски текст", english_colour_menu()));
  // The submenus are made in every edition (their check marks are set
  // through them), attached only where the edition offers them.
  std::vector<p::MenuItem> english_list = english_list_menu(e);
  // Making the items has a lasting effect even when the result is dropped: in the English edition
  // the ids of this menu still enter g_checks and g_toggles, so menu_check_source() and
  // is_menu_toggle() answer for items that are not on the bar.
  std::vector<p::MenuItem> word = selected_word_menu(e);
  std::vector<p::MenuItem> audio = audio_menu(e);
  if (!e.lite && english_lists) m.push_back(sub(slot(105), std::move(english_list)));
  if (bg) m.push_back(sub(u"При избиране на дума", std::move(word)));
  if (bg && english_audio_loaded()) m.push_back(sub(u"Изговаряне", std::move(audio)));
  return m;
}

// The last three entries are plain commands without a tick, enabled through the list in built().
// The others are toggles, and they are recorded only if modules_menu() calls this function, that
// is, when the list b_S3_bulk is not empty.
std::vector<p::MenuItem> speech_menu() {
  return {check(kItemStressMode, u"Режим ударения и звукови промени", &gl_STRESS_MODE),
          p::menu_separator(),
          check(9832, u"Генерирай файл с автоматично поставени неопределени ударения (УДАРЕНИЯ_...)", &gl_AUTO_STRESS),
          check(9833, u"Поставяй автоматично и неопределените ударения, когато са над 90% сигурни",
                &gl_AUTO_STRESS_AGGRESSIVE),
          check(9838, u"Оправай дефектите на стария Илвр", &gl_OLD_ILVR),
          p::menu_separator(),
          check(9835, u"Извеждай списък с неопределените ударения", &gl_UNKNOWN_STRESS_LIST),
          check(9836, u"Не извеждай в левия списък поставените ударения", &gl_SKIP_STRESSED),
          check(9839, u"Не извеждай в левия списък непознатите думи с ударения (log, log2 и log3)", &gl_SKIP_LOG),
          check(9837, u"Не извеждай съобщения за грешки (тих режим)", &gl_STRESS_SILENT),
          p::menu_separator(),
          check(9841, u"Списък с липсващите ударения по честота", &gl_PRINT_MISSING_STRESS_BY_COUNT),
          check(9840, u"Списък с липсващите ударения по азбучен ред", &gl_PRINT_MISSING_STRESS_ALPHABETICALLY),
          check(9842, u"Различавай малки и главни букви в списъка с липсващи ударения", &gl_PRINT_MISSING_STRESS_CASE),
          p::menu_separator(),
          check(9843, u"Оцветявай в десния панел думите с неопределено или непознато ударение", &gl_STRESS_COLORING),
          check(9844, u"Оцветявай в десния панел конкатенациите", &gl_STRESS_COLORING_CONCAT),
          p::menu_separator(),
          check(kItemRemoveStress, u"Генерирай изходния файл без ударенията и фразирането",
                &gl_REMOVE_STRESS_AND_PHRASES),
          cmd(kItemPrepareAbbreviations, u"Генерирай файл, в който съкращенията са заменени с думи (\"Б. пр.\" става \"бележка на "
                    u"преводача\")"),
          cmd(kItemPrepareNumbers, u"Генерирай файл, в който числата са заменени с думи"),
          cmd(kItemExportPhrases, u"Раздели текста на фрази за говор (папка tts)")};
}

std::vector<p::MenuItem> modules_menu(const Edition& e) {
  std::vector<p::MenuItem> m;
  // This item shows whether a window is visible, so it has no variable. It is made with cmd(),
  // marked checkable by hand and entered with a null pointer, which keeps it out of g_toggles and
  // makes the tick loop in apply_main_menu_state() pass over it.
  if (b_count(list_tables::b_row::b_en_bg) != 0) {
    m.push_back(cmd(kItemDictionaryWindow, u"Английско-български речник"));
    m.back().checkable = true;
    g_checks[kItemDictionaryWindow] = nullptr;
  }
  // The false keeps the id out of g_toggles, so is_menu_toggle() denies it and the command is not
  // treated as a simple flip. The tick still follows the variable through g_checks.
  if (c11()) m.push_back(check(9822, u"Машинен псевдопревод от английски", &gl_MACHINE_TRANSLATION, false));
  if (!e.english && c11())
    m.push_back(check(kItemCorpusSearch, u"Търсене от английски текст в българския му превод",
                      &gl_CORPUS_TRANSLATION, false));
  if (!e.english && first_loaded_bulk_row() >= 0)
    m.push_back(cmd(kItemCorpusExamples, u"Примери от корпуса за думата при курсора"));
  // The test asks words with translations in the sets or in the dictionary.
  if (!e.english && wl_eng() && (c11() || has(list_tables::b_row::b_en_bg)))
    m.push_back(check(8202, u"Тест по английски език", nullptr, false));
  if (!e.english)
    m.push_back(check(9823, u"Показвай в контекст всички срещания на избраната дума", &gl_SHOW_CONTEXT, false));
  // The separator is added together with the submenu, so the menu does not end in a bare line when
  // the list is empty.
  if (!e.english && has(list_tables::b_list_row("b_S3_bulk"))) {
    m.push_back(p::menu_separator());
    m.push_back(sub(u"Подготви текста за превръщане в говор (TTS)", speech_menu()));
  }
  return m;
}

std::vector<p::MenuItem> help_menu(const Edition& e) {
  std::vector<p::MenuItem> m;
  if (!e.english)
    m = {cmd(9799, u"Помощ"),
         cmd(9800, u"Информация за редките думи"),
         cmd(9801, u"Таблица на глаголните типове и спрежения"),
         cmd(9802, u"Таблица на съществителните и прилагателни типове"),
         p::menu_separator(),
         cmd(9803, u"Статистика")};
  m.push_back(cmd(9804, slot(130)));
  m.push_back(cmd(9805, slot(131)));
  return m;
}

}  // namespace

std::vector<p::MenuItem> build_main_menus() {
  // Both tables are emptied before any item is made. Otherwise ids from an earlier build, for
  // instance one in maintainer mode, would still count as toggles and as enabled commands though
  // the new bar does not have them.
  g_checks.clear();
  g_toggles.clear();
  const Edition e;
  std::vector<p::MenuItem> bar;
  // The English bar ends here with four menus. The module items are then never made, so their ids
  // are missing from g_checks too.
  if (e.english) {
    bar = {sub(u"File", file_menu(e)), sub(u"Format", format_menu(e)), sub(u"Options", options_menu(e)),
           sub(u"Help", help_menu(e))};
    return bar;
  }
  bar = {sub(u"Файл", file_menu(e)),       sub(u"Формат", format_menu(e)), sub(u"Опции", options_menu(e)),
         sub(u"Модули", modules_menu(e)), sub(u"Tools", {cmd(9825, u"БГ Типове")}),
         sub(u"Помощ", help_menu(e))};
  // A command placed directly on the bar, without a submenu.
  if (!e.maintainer) bar.push_back(cmd(kItemDonate, u"Дарение"));
  return bar;
}

bool english_audio_loaded() { return english_audio_lists_loaded(); }

// Null has two meanings: the id is not recorded, or it is recorded without a variable, like
// kItemDictionaryWindow. A caller must test for null before reading through the result.
uint8_t* menu_check_source(int id) {
  auto it = g_checks.find(id);
  return it == g_checks.end() ? nullptr : it->second;
}

// Needs a bar built beforehand and attached to w, since it changes existing items by id. The order
// inside matters: the corpus search flag is read back from the tick of kItemCorpusSearch, so the
// loop has to copy gl_CORPUS_TRANSLATION into that tick first.
void apply_main_menu_state(Window w) {
  p::WindowHost& host = p::window_host();
  for (const auto& [id, live] : g_checks)
    if (live) host.check_menu_item(w, id, *live != 0);
  // The test for 0 comes first, so the host is not asked about a window that does not exist yet;
  // the item is then unticked.
  host.check_menu_item(w, kItemDictionaryWindow, hMain != 0 && host.is_visible(hMain));
  // The build leaves this item enabled because it is a toggle; the greying happens only here. With
  // gl_TREAT_AS_UNKNOWN at 0 it is grey, at 1 it can be chosen, so a change of that variable needs
  // another call to show.
  host.enable_menu_item(w, kItemTreatAsUnknownCase, gl_TREAT_AS_UNKNOWN != 0);
  if (gl_LITE_VERSION) host.remove_menu_item(w, kItemDictionaryWindow);
  // The corpus search follows its item's tick.
  gl_corpus_search_on = host.menu_item(w, kItemCorpusSearch).checked ? 1 : 0;
  // Only the menu entries go. Their records in g_checks and g_toggles stay, so menu_check_source()
  // still returns the variables of both items outside maintainer mode.
  if (!is_maintainer_mode()) {
    host.remove_menu_item(w, kItemShowMessages);
    host.remove_menu_item(w, kItemShowOnce);
  }
}

bool main_menu_command_built(int id) { return built(id); }

// False for every id before the first build and after a reset, and also for toggles whose list was
// not loaded when the bar was built.
bool is_menu_toggle(int id) { return g_toggles.count(id) != 0; }

// After this no id is a toggle and main_menu_command_built() loses all ids it knew only as
// toggles, so build_main_menus() has to run again before commands are handled.
void reset_main_menus_state() {
  g_checks.clear();
  g_toggles.clear();
  gl_SHOW_ONCE = gl_SEN_ONLY = gl_REMOVE_STRESS_AND_PHRASES = 0;
  gl_SEARCH_IN_C_NO_BG = gl_SEARCH_IN_C_FROM_LEFT = 0;
  gl_AUDIO_TEXT_ONLY = gl_AUDIO_GER = gl_AUDIO_SKIP = gl_AUDIO_REPEAT = gl_AUDIO_OGG_WITHOUT_H = 0;
  // The one switch here that starts on: its item 9916 is ticked in the next bar that includes it.
  gl_AUDIO_NOLATIN = 1;
  // With the flag at 0, rtf_ready() depends on the count of b_english_rtf alone.
  gl_rtf_opened = 0;
}

}  // namespace wb
