/*
 * Shows the settings dialog, fills it from the live option variables and writes them back on OK.
 * init_dialog records in g_shown what the controls showed, and apply later checks the numbers,
 * updates the live values and lets changed_values compare them with that record, so that
 * keep_values saves only the differences. Cancel goes through WM_CLOSE and leaves the live values
 * alone. The notebook text travels the same way through gl_belezhnik but is not among the saved
 * values.
 */
#include "shell/windows/satellites/settings_window.h"

#include <string>
#include <vector>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/popup_menus.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

// The notebook text between two openings of the window; none when the notebook was empty at the
// last OK.
std::optional<std::u16string> gl_belezhnik;
int respond_token = 1000;

namespace {

p::WindowHost& host() { return p::window_host(); }

Pane g_notebook = nullptr;

// What the window showed when it opened, by control id: only a value the
// user changed in the window is kept for the next start.
std::vector<std::pair<int, std::u16string>> g_shown;

// Ties a check box to its live byte, which apply sets to 0 or 1, and to the key the value is saved
// under. The loops over kFirst and kRank handle filling, recording and saving, so a new row needs
// no code of its own there, only a box in the template.
struct Switch {
  int id;
  const char16_t* caption;
  uint8_t* live;
  const char* key;
};
// The four switches taken over first, then the two of the rank group.
const Switch kFirst[] = {
    {kSettingsSpellUppercase, u"Правопис на думи с главни букви", &gl_SPELL_UPPERCASE, "SPELL_UPPERCASE"},
    {kSettingsTextColoring, u"Оцветявай в текста", &gl_TEXT_COLORING, "TEXT_COLORING"},
    {kSettingsTranslateClipboard, u"Автоматичен превод на клипборда", &gl_TRANSLATE_CLIPBOARD,
     "TRANSLATE_CLIPBOARD"},
    {kSettingsTrayBalloon, u"Превод в балонче", &gl_TRANSLATE_IN_TRAY_BALLOON, "TRANSLATE_IN_TRAY_BALLOON"},
};
const Switch kRank[] = {
    {kSettingsPrintRankInOneline, u"Показвай ранг на англ. думи", &gl_PRINT_RANK_IN_ONELINE,
     "PRINT_RANK_IN_ONELINE"},
    {kSettingsPrintFiltered, u"Показвай филтрираните думи", &gl_PRINT_FILTERED, "PRINT_FILTERED"},
};

struct Number {
  int id;
  int32_t* live;
  const char* key;
  const char* field;  // named in the refusal
};
const Number kNumbers[] = {
    {kSettingsMaxDefLength, &gl_MAX_DEFINITION_LENGTH, "MAX_DEFINITION_LENGTH", "Definition length"},
    {kSettingsRankFilter, &gl_RANK_FILTER, "RANK_FILTER", "Rank Filter"},
};

std::u16string u16(long long n) { return cp1251::to_utf16(std::to_string(n)); }

std::u16string box_state(Window w, int id) { return host().item_checked(w, id) ? u"1" : u"0"; }
std::u16string field_text(Window w, int id) {
  const Pane field = host().item_pane(w, id);
  return field ? field->get_text() : u"";
}

// Whether the control shows a value other than the one it opened with.
bool changed_here(int id, const std::u16string& now) {
  // An id that was not recorded counts as unchanged, so it is not saved.
  for (const auto& [shown_id, shown] : g_shown)
    if (shown_id == id) return shown != now;
  return false;
}

void init_dialog(Window w) {
  hSettings = w;
  host().set_window_icon(w);
  host().set_item_text(w, p::kWindowTitle, u" Settings");
  const std::pair<int, const char*> names[] = {
      {kSettingsBoxSpelling, "IDC_SETTINGS_BOX_SPELLING"},
      {kSettingsSpellUppercase, "IDC_SETTINGS_SPELL_UPPERCASE"},
      {kSettingsTextColoring, "IDC_SETTINGS_TEXT_COLORING"},
      {kSettingsBoxTrans, "IDC_SETTINGS_BOX_TRANS"},
      {kSettingsTranslateClipboard, "IDC_SETTINGS_TRANSLATE_CLIPBOARD"},
      {kSettingsTrayBalloon, "IDC_SETTINGS_TRAY_BALLOON"},
      {kSettingsMaxDefLength, "IDC_SETTINGS_MAX_DEFINITION_LENGTH"},
      {kSettingsRankFilter, "IDC_SETTINGS_RANK_FILTER"},
      {kSettingsBoxRank, "IDC_SETTINGS_BOX_RANK"},
      {kSettingsPrintRankInOneline, "IDC_SETTINGS_PRINT_RANK_IN_ONELINE"},
      {kSettingsPrintFiltered, "IDC_SETTINGS_PRINT_FILTERED"},
      {kSettingsNotebook, "IDC_SETTINGS_RE"},
      {kSettingsLabelRank, "IDC_SETTINGS_LABEL_RANK"},
      {kSettingsLabelDefLen, "IDC_SETTINGS_LABEL_DEF_LEN"},
  };
  for (const auto& [id, name] : names) WB_GetDlgItem(w, id, name);
  host().set_item_text(w, kSettingsBoxTrans, u"Превод");
  host().set_item_text(w, kSettingsBoxSpelling, u"Правописна проверка");
  host().set_item_text(w, kSettingsBoxRank, u"Ранг");
  host().set_item_text(w, kSettingsLabelRank, u"Филтрирай ранг по-малък от");
  host().set_item_text(w, kSettingsLabelDefLen, u"Превод не по-дълъг от");
  // The two tables differ in length, so the loop walks their start pointers and picks the matching
  // end for each.
  for (const Switch* group : {std::begin(kFirst), std::begin(kRank)}) {
    const Switch* end = group == std::begin(kFirst) ? std::end(kFirst) : std::end(kRank);
    for (const Switch* s = group; s != end; ++s) {
      host().set_item_text(w, s->id, s->caption);
      host().set_item_checked(w, s->id, *s->live != 0);
    }
  }
  g_notebook = host().item_pane(w, kSettingsNotebook);
  p::set_background_color(g_notebook, 0xF0F0F0);
  // Without mouse events the notebook would send no EN_MSGFILTER notice, and settings_proc could
  // not make it the current pane on a click.
  p::set_event_mask(g_notebook, p::ENM_MOUSEEVENTS);
  // Raises the limit for typed text to 8,388,607 characters.
  p::ex_limit_text(g_notebook, 0x7FFFFF);
  if (gl_belezhnik && g_notebook) WideToRE(g_notebook, *gl_belezhnik);
  for (const Number& n : kNumbers) {
    if (Pane field = host().item_pane(w, n.id)) {
      p::set_background_color(field, 0xF0F0F0);
      field->set_text(u16(std::uint32_t(*n.live)));
    }
  }
  // Entries of an earlier opening must go first: changed_here takes the first entry with a
  // matching id, so an old one would hide the new.
  g_shown.clear();
  for (const Switch* group : {std::begin(kFirst), std::begin(kRank)}) {
    const Switch* end = group == std::begin(kFirst) ? std::end(kFirst) : std::end(kRank);
    for (const Switch* s = group; s != end; ++s) g_shown.emplace_back(s->id, box_state(w, s->id));
  }
  // Read back from the fields after they were filled, so the record holds exactly what the user
  // saw.
  for (const Number& n : kNumbers) g_shown.emplace_back(n.id, field_text(w, n.id));
}

void close_window(Window w) {
  // Covers any pane of this window, not just the notebook, and has to be asked while the window
  // still exists.
  if (hReFocus && p::dialog_items().dialog_of(hReFocus) == w) hReFocus = nullptr;
  host().destroy_window(w);
  hSettings = 0;
}

// The values the user changed in the window, to keep in settings.txt. A
// value the window only showed stays out: the live copies also hold what
// commands set for this run alone (an opened file stops the clipboard
// capture, a translation mode stops the colouring, the main window's
// boxes), and such a state must not outlive the run.
std::vector<SettingValue> changed_values(Window w) {
  // Runs after apply has set the live values, because the saved text comes from them, and before
  // the window is destroyed, because the boxes are read again.
  std::vector<SettingValue> values;
  for (const Switch* group : {std::begin(kFirst), std::begin(kRank)}) {
    const Switch* end = group == std::begin(kFirst) ? std::end(kFirst) : std::end(kRank);
    for (const Switch* s = group; s != end; ++s)
      if (changed_here(s->id, box_state(w, s->id))) values.push_back({s->key, *s->live ? "1" : "0"});
  }
  // Compares the stored number written out afresh, not the typed text: "0200" over a shown "200"
  // is no change.
  for (const Number& n : kNumbers)
    if (changed_here(n.id, u16(std::uint32_t(*n.live)))) values.push_back({n.key, std::to_string(*n.live)});
  return values;
}

// Keeps the values in settings.txt; a failure is told, the old file stays.
void keep_values(Window w, const std::vector<SettingValue>& values) {
  if (values.empty()) return;
  std::string why;
  // The live values are already set at this point, so a failed save loses them only for the next
  // start.
  if (save_settings_values(start_dir, values, &why)) return;
  const std::u16string file = cp1251::utf8_to_utf16((start_dir / "settings.txt").string());
  p::message_box(w,
                 u"The settings could not be saved in " + file + u":\r\n" + cp1251::utf8_to_utf16(why) +
                     u"\r\n\r\nThe file is kept as it was; the new values hold until the program ends.",
                 p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
}

// OK: 1 when the window closed.
std::intptr_t apply(Window w) {
  // These four are taken over before the numbers are checked, so they hold even when a number is
  // refused and the window stays open.
  for (const Switch& s : kFirst) *s.live = host().item_checked(w, s.id) ? 1 : 0;
  // The main window has its own box for the clipboard option, which must show the new state.
  if (hBig != 0) host().set_item_checked(hBig, kBigSpellClip, gl_TRANSLATE_CLIPBOARD != 0);
  // A first pass only checks, so a bad second number does not leave the first one half applied. A
  // missing field reads as empty text and is refused too.
  for (const Number& n : kNumbers) {
    Pane field = host().item_pane(w, n.id);
    const std::optional<std::int32_t> v = settings_number(field ? field->get_text() : u"");
    if (!v) {
      p::message_box(w, u"Enter a number in \"" + cp1251::to_utf16(n.field) + u"\"", p::kOopsTitleW,
                     p::MB_OK | p::MB_ICONERROR);
      // The refused entry gives way to the value still in force, and the window stays open with
      // nothing saved.
      if (field) field->set_text(u16(std::uint32_t(*n.live)));
      return 0;
    }
  }
  // Both numbers are good: only now are they taken over.
  for (const Number& n : kNumbers) *n.live = *settings_number(host().item_pane(w, n.id)->get_text());
  for (const Switch& s : kRank) *s.live = host().item_checked(w, s.id) ? 1 : 0;
  // The factor is 10 in spelling mode and 1 otherwise: an option of 100 gives 1000 or 100.
  respond_token = option_int(opt_row::RESPOND_TOKEN) * (9 * (gl_SPELLING_MODE ? 1 : 0) + 1);
  if (g_notebook && g_notebook->text_length() > 0) {
    gl_belezhnik = g_notebook->get_text(p::GT_USECRLF);
  } else {
    gl_belezhnik.reset();
  }
  // Must come before close_window, which destroys the controls that changed_values reads.
  keep_values(w, changed_values(w));
  close_window(w);
  return 1;
}

std::intptr_t settings_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_NOTIFY: {
      const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
      // A released left button in a pane makes it the current pane, the one other commands act on.
      // The result 0 lets the pane handle the click itself.
      if (n && n->notification && n->notification->code == p::EN_MSGFILTER &&
          n->notification->message == p::WM_LBUTTONUP && n->pane)
        hReFocus = n->pane;
      return 0;
    }
    case p::WM_CONTEXTMENU:
      return IsThisRETheContext(w, kSettingsNotebook, hMenuPopupAll, p::point_x(lp), p::point_y(lp)) ? 1 : 0;
    case p::WM_COMMAND: {
      const int id = int(wp & 0xFFFF);
      if (unsigned(wp >> 16) != 0) return 0;
      // Context menu commands arrive as WM_COMMAND too, so their id range is tested before the
      // window's own buttons.
      if (id >= kFirstContextCommand && id <= kLastContextCommand) {
        ContextMenu(wp);
        return 0;
      }
      switch (id) {
        case kSettingsOk: return apply(w);
        case kSettingsCancel: host().send(w, p::WM_CLOSE); return 0;
        case kSettingsTranslateClipboard:
          // Unticking the clipboard translation also unticks the balloon box. Only the boxes
          // change here; the live values wait for OK.
          if (!host().item_checked(w, kSettingsTranslateClipboard))
            host().set_item_checked(w, kSettingsTrayBalloon, false);
          return 0;
        default: return 0;
      }
    }
    case p::WM_CLOSE: close_window(w); return 1;
    case p::WM_DESTROY:
      if (g_notebook && hReFocus == g_notebook) hReFocus = nullptr;
      g_notebook = nullptr;
      // Compared with w so that a late message from an older window does not clear the handle of a
      // newer one.
      if (hSettings == w) hSettings = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

// Accepts plain digits only, so a sign, a blank or an empty text gives none, while "007" gives 7.
// Ten digits at most keep the sum far inside long long, and the last test then draws the line:
// 2147483647 passes, 2147483648 does not.
std::optional<std::int32_t> settings_number(std::u16string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long v = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
  }
  if (v > 2147483647LL) return std::nullopt;
  return std::int32_t(v);
}

// The English captions, apart from those of OK and Cancel, last only until init_dialog writes the
// Bulgarian ones.
p::DialogTemplate settings_window_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kSettingsDialog;
  t.cx = 512;
  t.cy = 306;
  t.style = p::kDialogCaption;
  t.items = {
      {kSettingsOk, K::default_button, u"OK", 171, 12, 38, 14},
      {kSettingsCancel, K::button, u"Cancel", 212, 12, 38, 14},
      {kSettingsBoxTrans, K::label, u"Translation", 7, 8, 154, 10},
      {kSettingsTranslateClipboard, K::check_box, u"Translate Cliboard", 11, 22, 141, 10},
      {kSettingsTrayBalloon, K::check_box, u"Tray Balloon", 11, 37, 142, 10},
      {kSettingsBoxSpelling, K::label, u"Spelling", 7, 68, 154, 10},
      {kSettingsSpellUppercase, K::check_box, u"Uppercase", 12, 82, 141, 10},
      {kSettingsTextColoring, K::check_box, u"Text Coloring", 12, 97, 141, 10},
      {kSettingsBoxRank, K::label, u"Rank", 7, 128, 154, 10},
      {kSettingsPrintRankInOneline, K::check_box, u"Print Rank In Oneline", 13, 147, 138, 10},
      {kSettingsPrintFiltered, K::check_box, u"Print Filtered", 13, 161, 135, 10},
      {kSettingsLabelRank, K::label, u"Rank Filter", 14, 180, 99, 8},
      {kSettingsRankFilter, K::pane, u"", 115, 177, 34, 14},
      {kSettingsLabelDefLen, K::label, u"Def. length:", 12, 264, 82, 8},
      {kSettingsMaxDefLength, K::pane, u"", 96, 261, 34, 14},
      {kSettingsNotebook, K::pane, u"", 269, 7, 236, 292},
  };
  return t;
}

Window open_settings_window() {
  // An open window is only shown again and keeps the user's unsaved entries; the controls are
  // filled from the live values only when a window is created.
  if (hSettings == 0 || !host().is_window(hSettings)) {
    hSettings = host().create_dialog(settings_window_template(), settings_proc);
    if (hSettings == 0) return 0;
  }
  host().show_window(hSettings, p::SW_SHOW);
  return hSettings;
}

// Leaves hSettings and the live option values as they are.
void reset_settings_window_state() {
  gl_belezhnik.reset();
  respond_token = 1000;
  g_notebook = nullptr;
  g_shown.clear();
}

}  // namespace wb
