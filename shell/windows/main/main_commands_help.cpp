// The Format menu's case commands and the Help menu of the main window.
#include <string>
#include <utility>
#include <vector>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/web_pages.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "morphology/word_forms.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/files/opened_files.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_font.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

// Counts the terminator, so change_case accepts at most 4095 selected characters: n = 4095 passes
// and n = 4096 is refused.
constexpr long kCaseBuffer = 4096;  // UTF-16 characters, the terminator among them

// 9797, 9798: the selection of the current pane in small or capital
// letters, one undo step; the pane's notices stay off meanwhile.
void change_case(bool upper) {
  // With no current pane the command does nothing and shows no message, yet main_format_command
  // still reports it as handled.
  Pane pane = hReFocus;
  if (!pane) return;
  // From here on every branch runs down to the restoring call at the end. An early return added in
  // between would leave the pane without its notices.
  const std::uint32_t mask = pane->set_event_mask(0);
  // Read before the replacement because that call may move the selection. The same range is set
  // again afterwards, so the user can switch case repeatedly without selecting anew.
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  const long n = sel.cpMax - sel.cpMin;
  // A bare caret has cpMin equal to cpMax, which gives n = 0 and ends up here.
  if (n <= 0) {
    p::oops_box_w(0, u"Не сте избрали текст. Опитайте пак.");
  } else if (n >= kCaseBuffer) {
    p::oops_box_w(0, u"Избраният текст е твърде дълъг (> 4096 символа). Опитайте пак.");
  } else {
    const std::u16string text = p::get_sel_text(pane);
    // Both case functions keep the number of UTF-16 units. That is why the old range still covers
    // exactly the replaced text: a selection 10 to 15 stays 10 to 15.
    WideToREUndo(pane, upper ? upper_text(text) : lower_text(text));
    p::ex_set_sel(pane, sel);
  }
  pane->set_event_mask(mask);
}

long b_count(int row) { return b_glob[size_t(row)].count; }

// Runs at compile time only. An unknown name reaches the throw, which is no constant expression,
// so a misspelt list name stops the build instead of giving a wrong row at run time. Rows without
// a name are passed over before the comparison.
consteval int m_row(std::string_view name) {
  for (int i = 0; i < list_tables::kMCount; ++i)
    if (list_tables::kMRows[size_t(i)].name && name == list_tables::kMRows[size_t(i)].name) return i;
  throw "no such English list";
}
long m_count(int row) { return m_glob[size_t(row)].count; }

// Adds up the counts of every set in every table given. The tables come as pointers, which avoids
// copying them into the list; none may be null, as each is dereferenced unchecked.
long family_sum(std::initializer_list<const SentenceFamilyTable*> families) {
  long n = 0;
  for (const SentenceFamilyTable* f : families)
    for (const SentenceSetInfo& s : *f) n += s.count;
  return n;
}

using Item = std::pair<const char16_t*, long>;

// Items joined by ", " as "label: value", the line end, and `blank` more.
void line(std::u16string& out, std::initializer_list<Item> items, int blank = 0) {
  // For the items {"log", 3} and {"log2", 5} with blank = 1 the output grows by "log: 3, log2: 5",
  // its line end and one empty line.
  bool first = true;
  for (const Item& it : items) {
    if (!first) out += u", ";
    first = false;
    out += it.first;
    out += u": ";
    out += cp1251::to_utf16(std::to_string(it.second));
  }
  out += u"\r\n";
  for (int i = 0; i < blank; ++i) out += u"\r\n";
}

}  // namespace

// The capitals U+0410 to U+042F lie exactly 0x20 below their small letters, so U+0410 becomes
// U+0430. Small letters of that block stay as they are, and the rest goes through the cp1251
// table. Each unit is replaced in place, so the length never changes, which change_case relies on.
std::u16string lower_text(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= 0x0410 && c <= 0x042F) c = char16_t(c + 0x20);
    else if (!(c >= 0x0430 && c <= 0x044F)) c = cp1251::to_lower_wide(c);
  return out;
}

// The mirror of lower_text: U+044F minus 0x20 gives U+042F, capitals of the block are kept, and
// other characters go to the cp1251 table. The length is kept here too.
std::u16string upper_text(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= 0x0430 && c <= 0x044F) c = char16_t(c - 0x20);
    else if (!(c >= 0x0410 && c <= 0x042F)) c = cp1251::to_upper_wide(c);
  return out;
}

std::u16string statistics_text() {
  using list_tables::b_list_row;
  // The number of entries with a non-zero value, printed as the corpus part of the Bulgarian list.
  // It takes a walk over the whole list, since no stored count is used for it.
  long valued = 0;
  const ListInfo& bg = b_glob[size_t(list_tables::b_row::b_bulgarian)];
  for (long i = 0; i < bg.count; ++i)
    if (bg.first[i].value) ++valued;
  // Kept in variables because each count is printed by itself and again in the common total below.
  // A list added here has to be added in both places.
  const long s_single = b_count(b_list_row("b_S_single")), s_risk = b_count(b_list_row("b_S_risk")),
             s_unsorted = b_count(b_list_row("b_S_unsorted")), s_sf = b_count(b_list_row("b_S_sf")),
             s_alt = b_count(b_list_row("b_S_alt")), s_broken = b_count(b_list_row("b_S_broken")),
             s_dial = b_count(b_list_row("b_S_dial")), s_miss = b_count(b_list_row("b_S_misspelling")),
             s_fast = b_count(b_list_row("b_S_miss_fast")), s_log = b_count(b_list_row("b_S_log")),
             s_log2 = b_count(b_list_row("b_S_log2")), s_log3 = b_count(b_list_row("b_S_log3"));
  // The English lists but wl_english, wl_english2 and the unnamed rows.
  long wl = 0;
  // Bounded by the fixed table and by the live count gl_mct, whichever is smaller, so neither
  // array is read past its end.
  for (int i = 0; i < list_tables::kMCount && i < gl_mct; ++i) {
    const char* name = list_tables::kMRows[size_t(i)].name;
    // The two lists left out of this sum have lines of their own further down. The m_row calls are
    // compile-time constants, so the loop does no name search.
    if (i != m_row("wl_english") && i != m_row("wl_english2") && name && *name) wl += m_count(i);
  }
  long c_all = 0;
  for (int i = 0; i < list_tables::kCCount && i < gl_cct; ++i) {
    const int g = c_glob[size_t(i)].group;
    // Skips groups 37 to 41, 60, 61 and 63 to 68. Group 62 lies between two skipped ranges and is
    // counted.
    if (!((g >= 37 && g <= 41) || g == 60 || g == 61 || (g >= 63 && g <= 68))) c_all += c_glob[size_t(i)].count;
  }
  long bulk = 0;
  for (int i = 0; i < list_tables::kBulkCount && i < gl_cs_bulk_ct; ++i) bulk += cs_glob_bulk[size_t(i)].count;

  std::u16string s;
  // The first two lines are put together by hand because line() has no form for a second number in
  // brackets.
  s += u"Основни словоформи: " + cp1251::to_utf16(std::to_string(gl_a2_ct)) + u" (с ударение: " +
       cp1251::to_utf16(std::to_string(b_count(b_list_row("b_stress_file3")))) + u")\r\n";
  s += u"Всички словоформи: " + cp1251::to_utf16(std::to_string(bgmul_ct)) + u" (bg: " +
       cp1251::to_utf16(std::to_string(bg.count)) + u", в корпуса: " + cp1251::to_utf16(std::to_string(valued)) +
       u")\r\n";
  line(s, {{u"Корпус", b_count(b_list_row("b_bulgarian_corpus"))}});
  line(s, {{u"Рискови словоформи", b_count(b_list_row("b_bulgarian_risk"))}}, 1);
  line(s, {{u"Познати правописни грешки (от незнание)", b_count(b_list_row("b_bulgarian_misspelling"))}});
  line(s, {{u"Познати правописни грешки (от бързане)", b_count(b_list_row("b_bulgarian_miss_fast"))}});
  line(s, {{u"Познати диалектни словоформи", b_count(b_list_row("b_bulgarian_dialect"))}});
  line(s, {{u"Препоръки", b_count(b_list_row("b_bulgarian_synonym"))}}, 1);
  line(s, {{u"single", s_single}, {u"risk", s_risk}, {u"unsorted", s_unsorted}, {u"sf", s_sf}, {u"alt", s_alt}});
  line(s, {{u"broken", s_broken}, {u"dialect", s_dial}, {u"miss", s_miss}, {u"miss fast", s_fast}});
  line(s, {{u"log", s_log}, {u"log2", s_log2}, {u"log3", s_log3}});
  // The sum of the twelve counts printed in the three lines above it.
  line(s,
       {{u"Извънбазови ударения общо", s_single + s_risk + s_unsorted + s_sf + s_alt + s_broken + s_dial + s_miss +
                                          s_fast + s_log + s_log2 + s_log3}},
       1);
  line(s, {{u"notf", b_count(b_list_row("b_S_not_found"))},
           {u"wl общо", wl},
           {u"name", m_count(m_row("wl_surname"))},
           {u"place", m_count(m_row("wl_place"))},
           {u"place_name", m_count(m_row("wl_place_name"))}});
  line(s, {{u"risky", m_count(m_row("wl_riskyname"))},
           {u"propr", m_count(m_row("wl_proprietary"))},
           {u"toponym", m_count(m_row("wl_toponym"))},
           {u"eponym", m_count(m_row("wl_eponym"))},
           {u"cult", m_count(m_row("wl_culture"))}});
  line(s, {{u"abbr", m_count(m_row("wl_abbreviation"))},
           {u"foreign", m_count(m_row("wl_foreign"))},
           {u"multip", m_count(m_row("wl_multip"))},
           {u"mixedcap", m_count(m_row("wl_mixedcap"))},
           {u"tech", m_count(m_row("wl_tech"))}});
  line(s,
       {{u"informal", m_count(m_row("wl_informal"))},
        {u"diacritic", m_count(m_row("wl_diacritic"))},
        {u"miss", m_count(m_row("wl_misspelling"))},
        {u"miss_french", m_count(m_row("wl_misspelling_french"))},
        {u"miss_nn", m_count(m_row("wl_misspelling2"))}},
       1);
  line(s, {{u"engl", m_count(m_row("wl_english"))}});
  line(s, {{u"engl2", m_count(m_row("wl_english2"))}}, 1);
  line(s, {{u"\"c\" общо", c_all}}, 1);
  line(s, {{u"csX_XX", family_sum({&cs_glob, &csq_glob, &cse_glob, &csc_glob})}});
  line(s, {{u"csX_cust_XX", family_sum({&cs_cust_glob, &csq_cust_glob, &cse_cust_glob, &csc_cust_glob})}});
  line(s, {{u"cs,X_XX (comma)", family_sum({&cs_globC, &csq_globC, &cse_globC, &csc_globC})}});
  line(s, {{u"csb_1X (bulk)", bulk}}, 1);
  // Prints arl_nd plus one, so 99 shows as 100, followed in brackets by the configured maximum for
  // comparison. The next line does the same for arl3_nd.
  s += u"Array: " + cp1251::to_utf16(std::to_string(arl_nd + 1)) + u" (" +
       cp1251::to_utf16(std::to_string(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES))) + u")\r\n";
  s += u"Array3: " + cp1251::to_utf16(std::to_string(arl3_nd + 1)) + u" (" +
       cp1251::to_utf16(std::to_string(option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES))) + u")\r\n";
  return s;
}

// The font items are tried first, then the two case items. True means the id belongs here, even if
// the command changed nothing; false leaves the id to the caller.
bool main_format_command(Window w, int id) {
  if (main_font_command(w, id)) return true;
  switch (id) {
    case kItemLower: change_case(false); return true;
    case kItemUpper: change_case(true); return true;
    default: return false;
  }
}

bool main_help_command(Window w, int id) {
  switch (id) {
    case 9799: open_help_page("help_spellchecker.html"); return true;
    case 9800: open_help_page("help_color_filter.html"); return true;
    case 9801: open_help_page("help_bulgarian_verb_types.html"); return true;
    case 9802: open_help_page("help_bulgarian_nouns_adjectives.html"); return true;
    case kItemStats: {
      // Built once, so the clipboard and the box get the same numbers, and the pointer from
      // c_str() stays valid during the copy.
      const std::u16string text = statistics_text();
      CopyToClipboard(text.c_str());  // left as it was for a text too long for it
      p::message_box(w, text, u"Stats", p::MB_OK);
      return true;
    }
    case kItemNewVersionBig:
      // The English edition opens a web search for its name as an exact phrase: %22 is an encoded
      // quotation mark and %20 a space. The other edition goes to the address from
      // new_version_address().
      open_web_page(hMain, gl_ENGLISH_VERSION ? std::u16string(kWebSearch) + u"%22Wordbench%20English%22"
                                                    : new_version_address());
      return true;
    case kItemAboutBig: p::message_box(w, credits_text(), u"About", p::MB_OK); return true;
    case kItemDonateBig:
      p::message_box(w,
                     u"Wordbench is free.\n\n"
                     u"If it helps you, you may support its development.\n\n\n"
                     u"Thank you!\n\n",
                     u"", p::MB_OK);
      return true;
    default: return false;
  }
}

}  // namespace wb
