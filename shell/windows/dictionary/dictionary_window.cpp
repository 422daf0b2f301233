/*
 * Builds the dictionary window from its dialog template, fills and lays out its controls, and
 * routes its messages. On WM_INITDIALOG the pane handles are stored in globals shared with the
 * rest of the program, then settings, fonts, captions, the work list and the search log are put
 * in, and last the positions of the controls are recorded in g_layout. Each later WM_SIZE computes
 * positions from that record. Commands go on to the context menu, the type printer, the look-up or
 * the general dictionary commands, while pane notices keep hReFocus at the pane the mouse was last
 * released in. Destruction sets the handles and the record back to empty, so code that runs later
 * sees no stale pane.
 */
#include "shell/windows/dictionary/dictionary_window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/paradigm_print.h"
#include "dictionary/popup_menus.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/event_pump.h"
#include "pipeline/lookup/lookup_display.h"
#include "platform/regular_file.h"
#include "platform/rich_pane.h"
#include "shell/files/opened_files.h"
#include "shell/files/pane_streams.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/curation/control_groups.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/dictionary/dictionary_lookup.h"
#include "shell/windows/dictionary/dictionary_menus.h"
#include "shell/windows/dictionary/dictionary_small_commands.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "shell/windows/curation/batch_run_command.h"
#include "shell/windows/curation/work_list.h"
#include "shell/windows/main/main_commands.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

// Set by init_panes and null again once the window is destroyed, so users outside the window's
// lifetime must test them.
Pane hAddReShort2 = nullptr, hAddReInputFile = nullptr;
// The path shown in the input file pane, held to 260 characters.
std::u16string dir_fl;
// The font shared by the panes in kFontPanes; set_dictionary_pane_font applies whatever stands
// here.
p::FontSpec hFont;

namespace {

p::WindowHost& host() { return p::window_host(); }

constexpr unsigned kMouseUp = 0x0202, kDoubleClick = 0x0203;
constexpr int kFix = 1154;

// The panes in the order of their fonts and right-click tests.
constexpr int kFontPanes[] = {1109, 1047, 1079, 1051, 1048, 1095, 1050, 1111, 1061, 1043};
constexpr int kContextPanes[] = {1109, 1047, 1079, 1051, 1048, 1095, 1050, 1111, 1043, 1061};

// Where each control was placed at creation (pixels) and the client size
// then: the layout moves them from there.
struct Layout {
  // Rectangles by control id. They are the starting point of the layout and are not updated when
  // size_add moves a control.
  std::map<int, p::Rect> base;
  p::Rect client;
};
// An empty base means that no layout has been recorded, and size_add then leaves the window alone.
Layout g_layout;

// A setting without a text gives an empty string, so callers need no null test.
std::u16string setting_utf16(int row) {
  const char* s = option_text(row);
  return cp1251::to_utf16(s ? s : "");
}

// The panes' handles, backgrounds, fonts, event masks and limits.
void init_panes(Window w) {
  // A control that is not in the window gives a null pane instead of asking the host for it.
  auto pane = [w](int id, const char* name) {
    if (WB_GetDlgItem(w, id, name) == 0) return Pane(nullptr);
    return host().item_pane(w, id);
  };
  hAddReShort = pane(kAddReShort, "IDC_ADD_RE_SHORT");
  hAddReShortCopy = pane(kAddReShortCopy, "IDC_ADD_RE_SHORT_COPY");
  hAddReDictionary = pane(kAddReDictionary, "IDC_ADD_RE_DICTIONARY");
  hAddReShort3 = pane(kAddReShort3, "IDC_ADD_RE_SHORT3");
  hAddReSaved = pane(kAddReSaved, "IDC_ADD_RE_SAVED");
  hAddReLong = pane(kAddReLong, "IDC_ADD_RE_LONG");
  hAddReBg = pane(kAddReBg, "IDC_ADD_RE_BG");
  hAddReHyphen = pane(kAddReHyphen, "IDC_ADD_RE_HYPHEN");
  hAddReShort2 = pane(kAddReShort2, "IDC_ADD_RE_SHORT2");
  hAddReInputFile = pane(kAddReInputFile, "IDC_ADD_RE_INPUT_FILE");
  hAddLabel = WB_GetDlgItem(w, kAddLabel, "IDC_ADD_LABEL_BOT");
  if (!is_maintainer_mode()) host().enable_item(w, kAddBrowseInputFile, false);

  // The colours hold blue in the high byte and red in the low one: 0xC8D0D4 below is red 212,
  // green 208, blue 200.
  for (Pane pn : {hAddReShort, hAddReShortCopy, hAddReDictionary, hAddReSaved}) p::set_background_color(pn, 0xF0F0F0);
  p::set_background_color(hAddReShort3, 0xE4E4E4);
  for (Pane pn : {hAddReShort2, hAddReHyphen, hAddReBg, hAddReLong, hAddReInputFile})
    p::set_background_color(pn, 0xC8D0D4);
  if (hAddReDictionary) hAddReDictionary->set_read_only(true);

  // A longer path is cut at 260 characters; a shorter one is taken whole.
  dir_fl = default_input_file().substr(0, 260);
  p::set_text_ex(hAddReInputFile, dir_fl, p::ST_DEFAULT);

  // The size falls back to 8 when the setting is zero or negative. hFont has to be filled before
  // the next call, which reads it.
  hFont = {u"Microsoft Sans Serif", gl_FONT_SIZE > 0 ? gl_FONT_SIZE : 8, 500};
  set_dictionary_pane_font(w);

  // A rich edit pane sends only the notices its mask asks for. Whatever notice() and command() act
  // on, such as mouse events, dropped files and text changes, must therefore be asked for here, or
  // the handler is not reached.
  p::set_event_mask(hAddReShort, 0x41A0011);
  p::set_event_mask(hAddReShort2, 0x120000);
  p::set_event_mask(hAddReShortCopy, 0x40A0001);
  p::set_event_mask(hAddReSaved, 0x40A0000);
  for (Pane pn : {hAddReShort3, hAddReHyphen, hAddReLong, hAddReBg, hAddReDictionary, hAddReInputFile})
    p::set_event_mask(pn, 0x20000);
  // A rich edit control stops at about 32,000 characters by default, too few for long lists; the
  // limit becomes 8,388,607. The copy field and the input file pane are not in this list and keep
  // theirs.
  for (Pane pn : {hAddReShort, hAddReShort2, hAddReShort3, hAddReHyphen, hAddReSaved, hAddReLong, hAddReBg,
                  hAddReDictionary})
    p::ex_limit_text(pn, 0x7FFFFF);
  p::set_target_device(hAddReShort, 0);
  // Keeps each pane's selection when the focus moves to a button, which the inserting commands
  // rely on. The option is added with OR, so the other options stay as they are.
  for (Pane pn : {hAddReShort, hAddReShortCopy, hAddReShort2, hAddReShort3, hAddReHyphen, hAddReSaved,
                  hAddReLong, hAddReBg, hAddReDictionary})
    p::set_options(pn, p::ECOOP_OR, p::ECO_SAVESEL);
}

// Button fonts and the captions that need UTF-16 or settings.
void init_buttons(Window w) {
  const p::FontSpec button_font{u"Microsoft Sans Serif", gl_FONT_SIZE > 0 ? gl_FONT_SIZE : 8, 500};
  for (int id : {1157, 1070, 1064, 1065, 1066, 1067, 1068, 1069, 1071, 1072, 1073, 1083, 1090, 1084, 1085, 1086,
                 1102, 1087, 1088, 1089, 1091, 1094, 1096, 1097, 1092, 1093, 1121, 1149, 1152, 1123, 1151, 1156,
                 1135, 1177})
    host().set_item_font(w, id, button_font);
  // Failures are gathered over the loop, so every button is still tried and the user sees one box
  // at most.
  bool bad = false;
  for (int id : {1124, 1126, 1125, 1127, 1128, 1129, 1130, 1132})
    bad |= !host().set_item_font(w, id, {u"Tahoma", 8, 500});
  if (bad) p::oops_box_w(0, u"Bad Font");

  // The stressed letters of 1129, 1126, 1127, 1130 and 1132 are two characters each, the Cyrillic
  // letter and then the combining grave U+0300. Those of 1124, 1128 and 1125 are single
  // characters.
  const std::pair<int, const char16_t*> captions[] = {
      {1157, u"n геогр."}, {1159, u"обл."}, {1118, u"нач."}, {1122, u"рел."}, {1070, u"æ"}, {1064, u"ә"},
      {1065, u"ɔ"}, {1066, u"ŋ"}, {1067, u"θ"}, {1068, u"ʃ"}, {1069, u"ʌ"}, {1071, u"ɛ"}, {1072, u"ʒ"},
      {1073, u"ð"}, {1124, u"\u00E0"}, {1128, u"\u00E8"}, {1125, u"\u00F2"}, {1129, u"\u0438\u0300"},
      {1126, u"\u044A\u0300"}, {1127, u"\u0443\u0300"}, {1130, u"\u044E\u0300"}, {1132, u"\u044F\u0300"},
      {1178, u"голям"}, {1171, u"изреч."}};
  for (const auto& [id, text] : captions) host().set_item_text(w, id, text);
  const std::pair<int, int> links[] = {{1167, opt_row::LINKL1}, {1140, opt_row::LINKL2}, {1138, opt_row::LINKL3},
                                       {1162, opt_row::LINKL4}, {1168, opt_row::LINKAUTOL1}};
  for (const auto& [id, row] : links) host().set_item_text(w, id, setting_utf16(row));
}

// The check boxes from their settings.
void init_check_boxes(Window w) {
  const std::pair<int, int> boxes[] = {
      {kAddAutoOneLook, opt_row::AUTO_INTERNET_ONELOOK}, {kAddAutoWiktionary, opt_row::AUTO_INTERNET_WIKTIONARY},
      {kAddAutoGoogle, opt_row::AUTO_INTERNET_GOOGLE},   {kAddAutoGoogleBg, opt_row::AUTO_INTERNET_GOOGLE_BG},
      {kAddAutoE, opt_row::AUTO_INTERNET_E},             {kAddUpdateDefAfterAdd, opt_row::UPDATE_DEFINITION_AFTER_ADD},
      {kAddSentence, opt_row::SENTENCE}};
  for (const auto& [id, row] : boxes) host().set_item_checked(w, id, option_int(row) != 0);
  // These two boxes are also mirrored in globals, which must start out equal to what the boxes
  // show.
  hAddSentence.checked = option_int(opt_row::SENTENCE) != 0;
  hAddUpdateDefAfterAdd_checked = option_int(opt_row::UPDATE_DEFINITION_AFTER_ADD) != 0;
}

// The pronounce button shows, green, while an English audio list
// has entries.
void init_audio_button(Window w) {
  host().show_item(w, kAddAudioButton, english_audio_lists_loaded());
  host().set_item_swatches(w, kAddAudioButton, {kAudioGreen});
}

// Two tables because the Bulgarian texts need UTF-16 and go through the wide call.
void init_tooltips(Window w) {
  const std::pair<int, const char*> ansi[] = {
      {1044, "add to file1.txt (F12)"}, {1075, "load file1.txt"},  {1058, "empty file1.txt"},
      {1055, "save file1.txt"},         {1076, " load file2.txt"}, {1060, " empty file2.txt"},
      {1074, " save file2.txt"},        {1051, "input_tokens.txt"}, {1168, "Programmable auto link 1"}};
  for (const auto& [id, text] : ansi) CreateToolTip(id, w, text);
  const std::pair<int, const char16_t*> wide[] = {
      {1137, u"Търси избраната дума в Google"},
      {1163, u"Търси избраната дума в Google - само в български сайтове"},
      {1136, u"Търси снимки с избраната дума в Google"},
      {1139, u"Търси избраната дума в Google - само в новинарски сайтове"},
      {1141, u"Търси избраната дума в New York Times (американски английски)"},
      {1142, u"Търси избраната дума в BBC (британски английски)"},
      {1134, u"Търси избраната дума в Уикипедия"},
      {1161, u"Търси избраната дума в българската Уикипедия"},
      {1133, u"Търси избраната дума в Уикиречник"},
      {1167, u"Програмируем бутон 1 - отваря сайт по желание"},
      {1140, u"Програмируем бутон 2 - отваря сайт по желание"},
      {1138, u"Програмируем бутон 3 - отваря сайт по желание"},
      {1162, u"Програмируем бутон 4 - отваря сайт по желание"},
      {1178, u"Показва превода на думата в голям прозорец"},
      {1171, u"При въвеждане на изречение показва превод на всички думи в него."},
      {1297, u"Зелено е ако за избраната дума има аудио"},
      {1131, u"Търси избраната дума в OneLook"}};
  for (const auto& [id, text] : wide) CreateToolTipW(id, w, text);
}

// Maintainer mode: the work list from input_tokens.txt, which
// is made when missing.
void load_input_tokens() {
  const fs::path file = dir_alt / "input_tokens.txt";
  std::FILE* f = p::open_own_file_made(file);
  if (!f) {
    if (errno == EINVAL) return;  // no regular file: named already
    // Kept at once, since formatting the message may change errno before the number is printed.
    const int e = errno;
    format_glMsg("\r\nCannot open input_tokens.txt, reason: %s, (errno = %d)\r\n", std::strerror(e), e);
    p::message_box_a(0, glMsg, p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  // The size comes from seeking to the end. The way back to the start is needed because the same
  // handle is then streamed into the pane.
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  // An empty file, or one whose size cannot be told (ftell gives -1), shows the hint instead.
  if (size > 0) StreamFileIntoRichEdit(f, hAddReShort2);
  else
    p::set_text_ex(hAddReShort2, u"<drag and drop a file here>\r\n<input_tokens.txt if not empty loads automatically>",
                   p::ST_DEFAULT);
  std::fclose(f);
}

// The search log into the dictionary pane; a log that is missing
// or cannot be read switches logging off for the run.
void show_search_log_at_start() {
  const std::optional<std::string> log =
      p::read_growing_file(dir_alt / "search_log.txt", p::Overgrown::tail, kSearchLogShown);
  if (!log) {
    nologfile_fg = 1;
    return;
  }
  // An empty log still counts as a log: it clears the pane and leaves logging on. The bytes are
  // read in the system's ANSI code page.
  p::set_text_ex_a(hAddReDictionary, *log, p::ST_DEFAULT, p::CP_ACP);
  p::v_scroll(hAddReDictionary, p::SB_BOTTOM);
}

void place(Window w, int id, const p::Rect& r) { host().move_item(w, id, r.left, r.top, r.width(), r.height()); }

// The definition pane grows upwards and the hyphen pane
// to the left outside maintainer mode; the window goes to the top left
// corner, as tall as its panes need.
void settle_frame(Window w) {
  // Must run before anything is stretched, as size_add treats these rectangles as the unstretched
  // layout.
  for (const p::DialogItem& it : dictionary_window_template().items) g_layout.base[it.id] = host().item_rect(w, it.id);
  g_layout.client = host().client_rect(w);
  if (!is_maintainer_mode()) {
    // A reference into the record, so the taller pane is also the one later resizes start from.
    p::Rect& saved = g_layout.base[kAddReSaved];
    saved.top -= 13;
    place(w, kAddReSaved, saved);
    p::Rect& hyphen = g_layout.base[kAddReHyphen];
    hyphen.left = g_layout.base[kAddBrowseInputFile].right + 2;
    place(w, kAddReHyphen, hyphen);
  }
  const p::Rect outer = host().window_rect(w);
  const p::Rect client = host().client_rect(w);
  // The height of the title, menu bar and borders. With an outer height of 700 and a client height
  // of 640 it is 60; if the lowest pane ends at 600, the window becomes 662 high and its client
  // area 602, the very height recorded below.
  const int frame = outer.height() - client.height();
  // The layout starts from the size the window gets here.
  g_layout.client = {0, 0, client.width(), g_layout.base[kAddReBg].bottom + 2};
  // The record is complete before this move, because the move can raise WM_SIZE and so run
  // size_add, which should then find no growth.
  host().move_window(w, 0, 0, outer.width(), g_layout.base[kAddReBg].bottom + frame + 2);
}

// The order matters in several places. The panes need their handles before the work list and the
// log are written into them, and the menu bar must be in place before settle_frame measures the
// frame, because it takes height from the client area.
void init_dialog(Window w) {
  host().set_item_text(w, p::kWindowTitle, WBtitle);
  const bool maintainer = is_maintainer_mode();
  // Edit mode needs both maintainer mode and a setting of exactly 1; the setting alone does
  // nothing for other users.
  const bool edit_mode = maintainer && option_int(opt_row::START_DICTIONARY_EDIT_MODE) == 1;
  grey_waiting_popup_items();
  build_dictionary_popups(maintainer);
  host().set_menu_bar(w, dictionary_menu_bar(edit_mode));
  if (maintainer)
    host().set_menu_item_text(w, kItemEditMode, edit_mode ? u"Switch to Normal Mode" : u"Switch to Dictionary Edit Mode");
  init_check_boxes(w);
  init_audio_button(w);
  init_panes(w);
  init_buttons(w);
  gl_search_start = 0;
  if (maintainer) load_input_tokens();
  show_search_log_at_start();
  init_tooltips(w);
  // Saving and emptying file2.txt start out disabled.
  host().enable_item(w, 1074, false);
  host().enable_item(w, 1060, false);
  show_dictionary_edit_controls(w, edit_mode);
  enable_dictionary_commands(w);
  enable_small_commands(w);
  host().set_item_text(w, kAddLabel, cp1251::to_utf16(dictionary_statistics_line()));
  host().set_window_icon(w);
  settle_frame(w);
  // Lays the controls out once for the size the window really got, in case it differs from the one
  // asked for.
  size_add(w);
  SetFocusWB(hAddReShort);
}

void activate(unsigned state) {
  // Losing activation leaves the spelling mode as it is; only gaining it, by click or otherwise,
  // clears it.
  if (state == p::WA_ACTIVE || state == p::WA_CLICKACTIVE) gl_SPELLING_MODE = 0;
}

// Files dropped on the look-up field go to the main window when it is
// open (which stops its real-time and clipboard runs), else into the field.
void drop_on_lookup_field(const std::vector<std::u16string>& files) {
  // Both the main window and its pane must exist; with either missing, the file goes into the
  // look-up field.
  if (hBig == 0 || !hBigReRight) {
    dropped_file(&files, hAddReShort, nullptr);
    return;
  }
  host().to_foreground(hBig);
  file_into_text_pane(hBig, &files, nullptr);
}

// A file dropped on the work list replaces its text (as 1251 text); one
// that cannot be read (no regular file, missing, too large) is named in a
// box and leaves the list as it was.
void drop_on_work_list(const std::vector<std::u16string>& files) {
  if (files.empty()) return;
  // The positions and the file names are set before the file is read, so they change even when the
  // reading fails and the old list stays. Of several dropped files only the first is used.
  gl_search_start = gl_word_start = 0;
  gl_droppedW = files.front();
  gl_dropped = cp1251::from_utf16(files.front());
  std::optional<std::string> bytes = load_user_file(files.front());
  if (!bytes) return;
  StreamBytesIntoRichEdit(std::move(*bytes), hAddReShort2);
  p::v_scroll(hAddReShort2, p::SB_TOP);
}

// Every path returns 0, which for EN_MSGFILTER lets the pane go on to handle the mouse event
// itself. Releasing the button in a pane makes it the target of later insertions; a double click
// in the look-up field also runs the clean-up.
std::intptr_t notice(Window w, std::intptr_t lp) {
  const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
  if (!n || !n->notification) return 0;
  const p::PaneNotification& note = *n->notification;
  if (note.code == p::EN_MSGFILTER) {
    if (note.message == kMouseUp && n->pane) hReFocus = n->pane;
    if (note.message == kDoubleClick && n->id == kAddReShort) {
      host().send(w, p::WM_COMMAND, kFix, 0);
      p::v_scroll(hAddReShort, p::SB_TOP);
    }
    return 0;
  }
  if (note.code != p::EN_DROPFILES) return 0;
  if (n->id == kAddReShort) drop_on_lookup_field(note.files);
  else if (n->id == kAddReShort2) drop_on_work_list(note.files);
  return 0;
}

// Returns 1 when the click was used up here and 0 to leave it to the default handling. The two
// buttons with a right-click action are tested before the panes, and the first pane that holds the
// point ends the search.
std::intptr_t context_menu(Window w, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  // The IPA buttons serve as the sign that the edit controls are showing. Only then does a right
  // click in the look-up field offer the type popup; the other cases use the edit popup.
  const bool edit_shown = host().item_shown(w, kAddIpaFirst);
  std::vector<p::MenuItem>* popup = &hMenuPopupEdit;
  if (edit_shown && IsThisRETheContextNoMenu2(w, kAddReShort, x, y)) {
    // The former pane is remembered before the look-up field takes its place, because the two
    // right-click buttons below go back to it.
    hReFocusPrev = hReFocus;
    hReFocus = hAddReShort;
    popup = &hMenuPopupBgType;
  }
  if (IsThisRETheContextNoMenu2(w, kAddM, x, y)) {
    // " (M2)" goes into the pane the user was in before the click.
    if (hReFocusPrev) hReFocus = hReFocusPrev;
    ACPtoRE(hReFocus, " (M2)");
    return 1;
  }
  if (IsThisRETheContextNoMenu2(w, kAddClearShort2, x, y)) {
    // The page of the entered word in the second scanned dictionary.
    show_nov(GetREFirstToken(hAddReShort), 1);
    if (hReFocusPrev) hReFocus = hReFocusPrev;
    return 1;
  }
  for (int id : kContextPanes)
    if (IsThisRETheContext(w, id, *popup, x, y)) return 1;
  return 0;
}

// The low word is the control or menu id and the high word the notice code: 0x03000417 is id 1047
// with code 0x300, EN_CHANGE. The id ranges are tested first, so popup items never reach
// dictionary_command.
std::intptr_t command(Window w, std::uintptr_t wp) {
  const int id = int(wp & 0xFFFF);
  const unsigned code = unsigned(wp >> 16);
  if (id >= kFirstContextCommand && id <= kLastContextCommand) {
    ContextMenu(wp);
    return 0;
  }
  if (id >= kPopupFirstType && id <= kPopupLastType) {
    // Types are numbered from 0, so the first popup item prints type 0.
    PrintBgType(0, 1, id - kPopupFirstType);
    return 0;
  }
  // Both fields end here for every notice; only a change of text starts a look-up.
  if (id == kAddReShort || id == kAddReShortCopy) {
    if (code == p::EN_CHANGE) lookup_field_changed(w, id);
    return 0;
  }
  if (code != 0) return 0;  // other notices of the panes
  dictionary_command(w, id);
  return 0;
}

void destroyed() {
  for (Pane* pn : {&hAddReShort, &hAddReShortCopy, &hAddReDictionary, &hAddReShort3, &hAddReSaved, &hAddReLong,
                   &hAddReBg, &hAddReHyphen, &hAddReShort2, &hAddReInputFile}) {
    // Compared before the handle is cleared. Otherwise hReFocus would go on pointing at a
    // destroyed pane, and the insert commands, which test it only for null, would write to it.
    if (hReFocus == *pn) hReFocus = nullptr;
    if (hReFocusPrev == *pn) hReFocusPrev = nullptr;
    *pn = nullptr;
  }
  hAddLabel = 0;
  // With the record empty, a late WM_SIZE does nothing.
  g_layout = {};
}

// A dialog procedure returns 0 for messages it leaves to the default handling. WM_CLOSE returns 1,
// so that the default close does not run on top of close_dictionary_window.
std::intptr_t dictionary_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    // Returning 0 here keeps the focus that init_dialog has set; a nonzero result would let the
    // dialog manager choose the first control.
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_SIZE: size_add(w); return 0;
    case p::WM_ACTIVATE: activate(unsigned(wp & 0xFFFF)); return 0;
    case p::WM_NOTIFY: return notice(w, lp);
    case p::WM_CONTEXTMENU: return context_menu(w, lp);
    case p::WM_COMMAND: return command(w, wp);
    case p::WM_USER: on_tray_notice(lp); return 0;
    case p::WM_CLOSE: close_dictionary_window(); return 1;
    case p::WM_DESTROY: destroyed(); return 0;
    default: return 0;
  }
}

}  // namespace

std::u16string default_input_file() {
  const char* setting = opt[opt_row::INPUT_FILE].found ? option_text(opt_row::INPUT_FILE) : nullptr;
  const std::string_view given = setting ? setting : "";
  // A setting such as "texts\a.txt" is returned as it stands. One that starts with a drive, such
  // as "C:\a.txt", gives translate.txt in the start folder, as does an empty or missing one.
  // "C:a.txt" has no slash in third place and does not count as a drive path.
  const bool drive = given.size() >= 3 && given[1] == ':' && (given[2] == '\\' || given[2] == '/');
  if (!given.empty() && !drive) return cp1251::to_utf16(given);
  return cp1251::utf8_to_utf16((start_dir / "translate.txt").string());
}

// Walks the whole word list on each call. The three counts need not add up to the total:
// "mother-in-law" with two hyphens is in none of them, while a key with an underscore and one
// hyphen is in two.
std::string dictionary_statistics_line() {
  const ListInfo& b = b_glob[size_t(list_tables::b_row::b_en_bg)];
  long plain = 0, underscore = 0, one_hyphen = 0;
  for (long i = 0; i < b.count; ++i) {
    const std::string_view key = b.first[i].key.get();
    const bool has_underscore = key.find('_') != std::string_view::npos;
    const long hyphens = long(std::count(key.begin(), key.end(), '-'));
    if (has_underscore) ++underscore;
    if (hyphens == 1) ++one_hyphen;
    if (!has_underscore && hyphens == 0) ++plain;
  }
  // The casts match the %i places. The text is built in the shared buffer glMsg and returned as a
  // copy, so later messages do not change it.
  format_glMsg("en_bg: %i words, one %i, _ %i, - %i, %i", int(b.count), int(plain), int(underscore), int(one_hyphen),
               int(arl_nd));
  return glMsg;
}

void show_dictionary_edit_controls(Window w, bool shown) {
  ShowHideDicEditControls(w, shown ? p::SW_SHOW : p::SW_HIDE);
  // The work list pane is switched by its own call, in step with the edit controls.
  host().show_item(w, kAddReShort2, shown);
}

// Works from the recorded rectangles and not from the present ones, so repeated resizing does not
// add up errors, and returning to the first size restores the first layout.
void size_add(Window w) {
  if (g_layout.base.empty()) return;
  const p::Rect cl = host().client_rect(w);
  // A minimized window has no client area; its controls stay where they are.
  if (cl.width() <= 0 || cl.height() <= 0) return;
  // Only growth counts. In a window smaller than the recorded size both values are 0 and the
  // controls keep their first places, cut off at the edge.
  const int dx = std::max(0, cl.width() - g_layout.client.width());
  const int dy = std::max(0, cl.height() - g_layout.client.height());
  const int right_column = g_layout.base[kAddReDictionary].left;
  // The tests run from the special to the general: the right column, then the panes that stretch,
  // then whatever lies below the definitions. A new stretching pane needs its branch before that
  // last test, or it would only be moved.
  for (const auto& [id, r0] : g_layout.base) {
    p::Rect r = r0;
    if (r0.left >= right_column) {  // the right column keeps to the right edge
      r.left += dx;
      r.right += dx;
      if (id == kAddReDictionary) r.bottom += dy;
      if (id == kAddLabel) {
        r.top += dy;
        r.bottom += dy;
      }
    } else if (id == kAddReShort || id == kAddReShort3 || id == kAddReHyphen) {
      r.right += dx;
    } else if (id == kAddReSaved) {
      // This pane takes up all the added height, which is why everything under it moves down by
      // the full dy.
      r.right += dx;
      r.bottom += dy;
    } else if (id == kAddReBg) {
      // The two lower panes share the added width. With 100 pixels more, this one gets 50; the
      // other starts 50 further right and ends 100 further right, so it too grows by 50.
      r.right += dx / 2;
      r.top += dy;
      r.bottom += dy;
    } else if (id == kAddReLong) {
      r.left += dx / 2;
      r.right += dx;
      r.top += dy;
      r.bottom += dy;
    } else if (r0.top >= g_layout.base[kAddReSaved].bottom) {  // below the definitions
      r.top += dy;
      r.bottom += dy;
    } else {
      // Controls above the end of the definitions and left of the right column never move, so they
      // are not placed again.
      continue;
    }
    place(w, id, r);
  }
}

Window create_dictionary_window() { return host().create_dialog(dictionary_window_template(), dictionary_proc); }

void register_dictionary_window() {
  window_makers().dictionary_window = create_dictionary_window;
  window_makers().dictionary_menu_text = [](int item, const std::u16string& text) {
    // The handle is read when the text is set, not when this is registered, so registering before
    // the window exists is fine; without a window the text is dropped.
    if (hMain != 0) host().set_menu_item_text(hMain, item, text);
  };
}

// An invalid font leaves every pane as it was and returns false, so a caller can keep the old one.
bool set_dictionary_pane_font(Window w) {
  if (!p::font_spec_valid(hFont)) return false;
  for (int id : kFontPanes) host().set_item_font(w, id, hFont);
  return true;
}

// Puts the window's globals back to their starting values, including those of the menus, commands
// and work list. It only clears pointers and closes nothing, so it belongs where no dictionary
// window is open.
void reset_dictionary_window_state() {
  hAddReShort2 = hAddReInputFile = nullptr;
  dir_fl.clear();
  hFont = {};
  g_layout = {};
  hAddSentence.checked = 0;
  reset_dictionary_menus();
  reset_dictionary_commands_state();
  reset_work_list_state();
  fg_batch_running = gl_cancel_batch = 0;
}

}  // namespace wb
