/*
 * Runs the dialog that holds the Bulgarian text, turning its messages into settings and aligner
 * runs over two shared panes, hBgTextRe here and hBigReRight in the main window. The token table
 * follows the pane along one path: an EN_CHANGE command reaches rebuild, sent by refresh after a
 * file is loaded or by the pane itself inside with_notices. Walks go through find_bg_part,
 * directly or as the align hook of a folder run. The state is global, so gl_dir_res and gl_fl_stat
 * must be set before a run that writes results and cleared after it.
 */
#include "shell/windows/bgtext/bgtext_window.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "corpus/folder_runs.h"
#include "dictionary/popup_menus.h"
#include "foundation/file_replace.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "pipeline/run/report_list.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/file_chooser.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "shell/files/opened_files.h"
#include "shell/files/pane_streams.h"
#include "shell/startup/popups.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/curation/control_groups.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/main_commands.h"
#include "shell/files/text_pane_file.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

// ENM_CHANGE is not among these, so typing in the pane does not rebuild the table by itself;
// Refresh does that, and with_notices adds the change notice for the time of a folder run.
constexpr uint32_t kPaneEvents = 0x041A0010;  // link, dropped files, selection, mouse, drag-drop done
constexpr uint32_t kChangeNotice = p::ENM_CHANGE;
constexpr int kDictionaryAddTrans = 1178;
constexpr COLORREF kPaneBackground = 0xE4F0E4, kFieldBackground = 0xF0F0F0;

p::WindowHost& host() { return p::window_host(); }

// Ties a menu item to the byte that holds its setting. The pointer goes to the global itself, so
// toggle_check changes what other code reads at once, with no copy to keep in step.
struct Live {
  int item;
  uint8_t* live;
};
const Live kChecks[] = {{kBgItemLimited, &gl_CORPUS_LIMITED},    {kBgItemUnderline, &gl_CORPUS_UNDERLINE},
                        {kBgItemColour, &gl_CORPUS_COLOR},       {kBgItemMaxTwo, &gl_CORPUS_MAXTWO},
                        {kBgItemStrictNoun, &gl_CORPUS_STRICT_NOUN}, {kBgItemDebugFiles, &gl_CORPUS_DEBUG_FILES},
                        {kBgItemPlace, &gl_CORPUS_PLACE}};

// Joins label and value with a space, so 1000 after a label gives "label 1000". The cut at 127
// characters takes from the end, so an overlong label would cost digits first; the labels used
// here are far shorter. The menu builder and set_number both use it, which keeps the captions
// alike.
std::u16string number_text(const char16_t* label, int32_t value) {
  std::u16string t = std::u16string(label) + u" " + cp1251::to_utf16(std::to_string(value));
  if (t.size() > 127) t.resize(127);
  return t;
}

p::MenuItem item(int id, std::u16string caption, bool enabled = true) {
  p::MenuItem m;
  m.id = id;
  m.caption = std::move(caption);
  m.enabled = enabled;
  return m;
}
// The tick is taken from the setting at build time; later changes must go through check_menu_item,
// because the menu does not look at the byte again.
p::MenuItem check_item(int id, std::u16string caption, uint8_t live) {
  p::MenuItem m = item(id, std::move(caption));
  m.checkable = true;
  m.checked = live != 0;
  return m;
}
// A popup carries no id of its own; just the items inside it send commands.
p::MenuItem popup(std::u16string caption, std::vector<p::MenuItem> items) {
  p::MenuItem m;
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

// Reads the current settings once, when init sets the menu bar. After that set_number rewrites
// single captions and toggle_check single ticks, so code that changes one of these settings
// elsewhere has to update the item too, as colouring_question does.
std::vector<p::MenuItem> bgtext_menus() {
  std::vector<p::MenuItem> options = {
      item(kBgItemRange, number_text(u"Въведи обхват на търсене", gl_CORPUS_RANGE)),
      item(kBgItemStep, number_text(u"Въведи стъпка", gl_CORPUS_SKIP_CT)),
      item(kBgItemFileIndex, number_text(u"Въведи пореден файлов индекс", gl_CORPUS_FILE_INDEX)),
      p::menu_separator(),
      check_item(kBgItemUnderline, u"Подчертавай колокациите", gl_CORPUS_UNDERLINE),
      check_item(kBgItemColour, u"Оцветявай и скролирай (бави!)", gl_CORPUS_COLOR),
      check_item(kBgItemMaxTwo, u"Колокации от само две думи", gl_CORPUS_MAXTWO),
      check_item(kBgItemStrictNoun, u"Търси само съществителни със същото число (ед. или мн.)",
                 gl_CORPUS_STRICT_NOUN),
      check_item(kBgItemLimited, u"Търсене само в зададения обхват", gl_CORPUS_LIMITED),
      check_item(kBgItemPlace, u"Без превод: избирай думата на същото място", gl_CORPUS_PLACE)};
  // Outside maintainer mode the debug item is not in the menu at all, so its setting cannot be
  // switched from here.
  if (is_maintainer_mode()) {
    options.push_back(p::menu_separator());
    options.push_back(check_item(kBgItemDebugFiles, u"Дебъг файлове", gl_CORPUS_DEBUG_FILES));
  }
  return {popup(u"Файл", {item(kBgItemOpenFile, u"Отвори файл"),
                          item(kBgItemOpenFolder, u"Отвори папка с 2 файла")}),
          popup(u"Старт", {item(kBgItemTestText, u"Тествай заредения текст"),
                           item(kBgItemWalkText, u"Анализирай заредения текст"), p::menu_separator(),
                           item(kBgItemTestFolder, u"Тествай папка"), item(kBgItemWalkFolder, u"Анализирай папка")}),
          popup(u"Опции", std::move(options))};
}

void oops(std::string_view text) { p::message_box_a(hBgText, text, p::kOopsTitle, p::MB_ICONERROR); }

// Rebuild of the token table (EN_CHANGE from the pane).
void rebuild() {
  // One notice is swallowed for each time the flag is set: it is cleared here, and the next change
  // rebuilds as usual.
  if (gl_info_printed) {
    gl_info_printed = 0;
    return;
  }
  if (!hBgTextRe || aligner_running()) return;  // the walk reads the table to its end
  // An empty pane has nothing to translate, so the table is reset and the selection and scroll
  // work below is skipped.
  if (p::get_text_length(hBgTextRe) == 0) {
    reset_bgtext_table();
    return;
  }
  // The change notice is off while translate_bgtext works on the pane; otherwise a change made
  // there could call rebuild again from inside itself. set_event_mask hands back the mask before
  // the call, which the last line puts back.
  const uint32_t mask = hBgTextRe->set_event_mask(hBgTextRe->event_mask() & ~kChangeNotice);
  if (hMain) host().enable_item(hMain, kDictionaryAddTrans, false);
  // Selection and top line are noted before the translation and put back after it, so the reader
  // keeps his place.
  const p::CHARRANGE sel = hBgTextRe->get_selection();
  const long first_line = hBgTextRe->first_visible_line();
  translate_bgtext(hBgTextRe, hBgTextLabel);
  hBgTextRe->set_selection(sel);
  // Restoring the selection may itself scroll, so the top line is measured afterwards and just the
  // difference is scrolled: with 40 before and 35 now, the pane moves 5 lines down.
  const long now = hBgTextRe->first_visible_line();
  if (now != first_line) hBgTextRe->line_scroll(first_line - now);
  if (hMain) host().enable_item(hMain, kDictionaryAddTrans, true);
  hBgTextRe->set_event_mask(mask);
}

// Rebuilds by sending the window the same command a change in the pane would give: control id in
// the low 16 bits, EN_CHANGE in the high 16, as command splits them. The button is disabled
// meanwhile, so it cannot start a second rebuild.
void refresh(Window w) {
  host().enable_item(w, kBgTextRefresh, false);
  host().send(w, p::WM_COMMAND, std::uintptr_t(kBgTextPane) | (std::uintptr_t(p::EN_CHANGE) << 16), 0);
  host().enable_item(w, kBgTextRefresh, true);
}

// Keeps the status line at the bottom and gives the pane the space between it and the Start
// button. With a client height of 300, a status height of 20 and Start ending at 40, the status
// line begins at 278 and the pane runs from 42 to 276, two pixels above it. The other controls
// stay where the template put them.
void layout(Window w) {
  const p::Rect c = host().client_rect(w);
  const p::Rect status = host().item_rect(w, kBgTextStatus);
  const p::Rect start = host().item_rect(w, kBgTextStart);
  const int h = status.height();
  host().move_item(w, kBgTextStatus, status.left, c.height() - h - 2, status.width(), h);
  host().move_item(w, kBgTextPane, status.left, start.bottom + 2, c.width() - 2 - status.left,
                   c.height() - h - start.bottom - 6);
}

// Fills the global handles that the rest of the file works with, then sets up the panes. It uses
// its own window argument throughout, because hBgText is assigned after create_dialog returns.
void init(Window w) {
  host().set_window_icon(w);
  host().set_item_text(w, p::kWindowTitle, u"Български текст");
  hBgTextRe = host().item_pane(w, kBgTextPane);
  Pane field = host().item_pane(w, kBgTextField);
  hBgTextLabel = p::dialog_items().get_dlg_item(w, kBgTextStatus);
  host().set_item_checked(w, kBgTextFast, gl_CORPUS_ACTIVE != 0);
  if (hBgTextRe) {
    hBgTextRe->set_background_color(kPaneBackground);
    hBgTextRe->set_target_device(0);
    hBgTextRe->set_event_mask(kPaneEvents);
    hBgTextRe->set_text_limit(8388607);
  }
  if (field) {
    field->set_background_color(kFieldBackground);
    field->set_target_device(0);
  }
  // Places the window a twelfth of the desktop width from the left and 40 pixels above the bottom:
  // on a 1200 by 800 desktop a window 300 high goes to 100, 460.
  const p::Rect d = host().desktop_rect();
  const p::Rect r = host().window_rect(w);
  host().move_window(w, d.width() / 12, d.height() - r.height() - 40, -1, -1);
  host().set_menu_bar(w, bgtext_menus());
  // Comes after the menu bar is set, because layout measures the client area and a menu bar takes
  // height from it.
  layout(w);
}

// The number at the start of the field, by the number rule; false after
// the box that says why there is none.
bool field_number(Window w, int32_t& out) {
  Pane field = host().item_pane(w, kBgTextField);
  const std::string text = field ? p::get_text_a(field) : std::string();
  if (text.empty()) {
    oops("Полето е празно"_cp);
    return false;
  }
  // The first character must be a digit, so "-5" and " 7" are refused; a negative setting cannot
  // be entered here.
  if (text[0] < '0' || text[0] > '9') {
    oops("Not a number!");
    return false;
  }
  // Digits are read up to the first other character, so "12abc" gives 12. The loop also stops once
  // n reaches INT32_MAX, so the 64-bit value cannot overflow, and the result is clamped:
  // "9999999999" becomes 2147483647.
  int64_t n = 0;
  for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < INT32_MAX; ++i)
    n = n * 10 + (text[i] - '0');
  out = int32_t(std::min<int64_t>(n, INT32_MAX));
  return true;
}

void done(Window w, const std::string& text) { p::message_box_a(w, text, "Done!", p::MB_OK); }

// A number-rule source: the setting, its confirmation and the item rebuilt.
void set_number(Window w, int source) {
  int32_t v = 0;
  if (!field_number(w, v)) return;
  char buf[128];
  switch (source) {
    case kBgItemRange:
    case kBgTextStart:
      gl_CORPUS_RANGE = v;
      std::snprintf(buf, sizeof buf, "new RANGE (default: 1000): %d", v);
      host().set_menu_item_text(w, kBgItemRange, number_text(u"Въведи обхват на търсене", v));
      break;
    case kBgItemStep:
    case kBgTextAll:
      gl_CORPUS_SKIP_CT = v;
      std::snprintf(buf, sizeof buf, source == kBgItemStep ? "new STEP (default: 12): %d" : "new SKIP (default 12): %d",
                    v);
      host().set_menu_item_text(w, kBgItemStep, number_text(u"Въведи стъпка", v));
      break;
    case kBgItemFileIndex:
      gl_CORPUS_FILE_INDEX = v;
      std::snprintf(buf, sizeof buf, "New file index: %d  (hex: %x)", v, unsigned(v));
      host().set_menu_item_text(w, kBgItemFileIndex, number_text(u"Въведи пореден файлов индекс", v));
      break;
    case kBgTextStop:
      gl_CORPUS_FAST_RANGE = v;
      std::snprintf(buf, sizeof buf, "new FAST_RANGE (default 40): %d", v);
      break;
    case kBgTextFast:
      gl_CORPUS_WIDE = v;
      std::snprintf(buf, sizeof buf, "new CORPUS_WIDE (default 12): %d", v);
      break;
    // Reached from a right-click on Refresh, the one remaining source that context_menu passes.
    default:
      gl_CORPUS_GOOD_TRESHOLD = v;
      std::snprintf(buf, sizeof buf, "new GOOD_TRESHOLD (default 6): %d", v);
      break;
  }
  done(w, buf);
}

// Both conditions count: the option must be on and the table must exist, so a table loaded while
// the option is 0 is still refused.
bool table_ready() {
  if (option_int(opt_row::LOAD_SMAKE2) != 0 && sen_floor2) return true;
  oops("SMAKE2 not loeaded, change the option and try again!");
  return false;
}

// Offers to switch colouring off before a long walk. Yes clears underlining along with colour and
// unticks both items; any other answer leaves the settings alone, and the walk goes on either way.
void colouring_question() {
  if (!gl_CORPUS_COLOR) return;
  const int a = p::message_box(hBig, u"Оцветяването е включено и процесът ще е бавен. Искате ли го изключите?", u"",
                               p::MB_YESNO | p::MB_ICONQUESTION);
  if (a != p::IDYES) return;
  host().check_menu_item(hBgText, kBgItemColour, false);
  host().check_menu_item(hBgText, kBgItemUnderline, false);
  gl_CORPUS_COLOR = gl_CORPUS_UNDERLINE = 0;
}

// Paths are UTF-8 inside the program, while the boxes and titles built here as narrow strings are
// in code page 1251.
std::string folder_1251(const fs::path& f) { return cp1251::from_utf8(f.string()); }

// A text file into the pane, then its table rebuilt. Before any file was
// opened or dropped the dialog starts in the start folder.
void open_file(Window w) {
  p::FileDialogRequest r;
  r.filters = {{u"All Files (*.*)", u"*.*"}, {u"Subtitles (*.srt, *.sub)", u"*.srt;*.sub"},
               {u"Text Files (*.txt)", u"*.txt"}};
  r.default_extension = u"txt";
  // Once gl_droppedW holds a name, no folder is given and the dialog chooses its own starting
  // place.
  if (gl_droppedW.empty()) r.folder = cp1251::utf8_to_utf16(start_dir.string());
  const std::optional<std::u16string> chosen = p::file_chooser().choose_file(w, r);
  if (!chosen || chosen->empty() || !hBgTextRe) return;
  dropped_file(nullptr, hBgTextRe, chosen->c_str());
  // The pane's normal mask has no change notice, so loading the file would leave the old table in
  // place without this call.
  refresh(w);
}

// The result folder beside the opened file: its folder + "_res" (a file in
// the root: the root itself).
void test_text(Window w) {
  if (!table_ready()) return;
  if (gl_droppedW.empty()) {
    oops("No file is open!\n");
    return;
  }
  const fs::path file(cp1251::utf16_to_utf8(gl_droppedW));
  const fs::path folder = file.parent_path();
  // A file /a/texts/x.txt gives /a/texts_res. For /x.txt the parent is the root, to which no
  // suffix can be added usefully, so the root itself is taken.
  fs::path res = folder == folder.root_path() ? folder : fs::path(folder.string() + "_res");
  std::error_code ec;
  fs::create_directories(res, ec);
  if (!fs::is_directory(res, ec)) {
    oops(strf("Cannot change to folder %s, reason: %s, (errno = %d)\n", folder_1251(res).c_str(),
                   std::strerror(ENOENT), ENOENT));
    res.clear();
  }
  gl_dir_res = res;
  p::message_box_a(w, "The result will be written in \"" + folder_1251(res) + "\".\n", "In a few moments..",
                   p::MB_ICONINFORMATION);
  find_bg_part(kAlignWalk, 1, 0, 0, 0);
  gl_dir_res.clear();
}

// Loads a pair text into its pane by its kind; the pane's change
// notification (on during folder runs) rebuilds its table.
void load_pair_text(bool english, const fs::path& file, const std::string& content, PairTextKind kind) {
  const Pane pane = english ? hBigReRight : hBgTextRe;
  const Window owner = english ? hBig : hBgText;
  if (!pane) return;
  // The number after the name is the file's size in bytes, before any conversion.
  std::string title = " " + folder_1251(file.parent_path()) + "/" + folder_1251(file.filename()) + "  " +
                      std::to_string(content.size());
  if (owner) p::status_labels().set_text(owner, p::kWindowTitle, cp1251::to_utf16(title));
  if (english) {
    gl_isFromFile = 1;
    // The pair \r\n is looked for first, since a file with it also contains both single characters
    // and would otherwise be taken for one of the other kinds.
    if (content.find("\r\n") != std::string::npos) gl_0D0A = 1;
    else if (content.find('\n') != std::string::npos) gl_0A = 1;
    else if (content.find('\r') != std::string::npos) gl_0D = 1;
    gl_fg_utf8header = kind == PairTextKind::utf8_bom;
    // A file counts as ANSI when it is plain, or when it has a UTF-8 mark but the bytes after the
    // three mark bytes are not recognised as UTF-8.
    gl_fg_ansi = kind == PairTextKind::plain || (kind == PairTextKind::utf8_bom && pair_text_kind(content.substr(3)) != PairTextKind::utf8);
  }
  switch (kind) {
    case PairTextKind::rtf:
      StreamRtfStringIntoRichEdit(std::string_view(content), pane);
      break;
    case PairTextKind::utf8_bom:
      // The three bytes of the mark are dropped so that it does not become a character in the
      // pane.
      WideToREdef(pane, cp1251::utf8_to_utf16(std::string_view(content).substr(3)));
      break;
    case PairTextKind::utf8:
      WideToREdef(pane, cp1251::utf8_to_utf16(content));
      break;
    case PairTextKind::plain:
      WideToREdef(pane, cp1251::to_utf16(content));
      break;
  }
  // As the file holds it; the English text is the text pane's, and the
  // file its saves offer.
  if (english)
    text_pane_loaded_from(cp1251::utf8_to_utf16(file.string()));
  else
    pane->set_modified(false);
  unfreeze2();  // Stop and the other commands are served between the texts
}

// Gives the folder code its two callbacks: one puts a text into a pane, the other walks the pair
// now loaded. The walk works on what the panes and the table hold, so both texts must be in first.
FolderRunHooks folder_hooks() {
  FolderRunHooks h;
  h.take_text = load_pair_text;
  h.align = [](uint8_t test_only) { find_bg_part(kAlignWalk, 1, 1, test_only, 0); };
  return h;
}

// Change notification on in both panes while `run` loads texts.
template <class F>
void with_notices(F run) {
  // A missing pane is skipped and its mask stays unused.
  const uint32_t bg_mask = hBgTextRe ? hBgTextRe->set_event_mask(hBgTextRe->event_mask() | kChangeNotice) : 0;
  const uint32_t big_mask = hBigReRight ? hBigReRight->set_event_mask(hBigReRight->event_mask() | kChangeNotice) : 0;
  run();
  // The panes are tested again because load_pair_text serves commands between texts, and closing
  // the window meanwhile sets hBgTextRe to null. The Bulgarian pane leaves with the notice off
  // whatever its mask was; the main pane gets its old mask back.
  if (hBgTextRe) hBgTextRe->set_event_mask(bg_mask & ~kChangeNotice);
  if (hBigReRight) hBigReRight->set_event_mask(big_mask);
}

// Loads the pair without a walk command of its own. The question about the main pane's text comes
// after the folder choice, so cancelling the dialog asks nothing more.
void open_folder(Window w) {
  const auto chosen = p::folder_chooser().choose_folder(w);
  if (!chosen || !may_replace_text_pane(w)) return;
  with_notices([&] { dir_to_list_bulk2(fs::path(cp1251::utf16_to_utf8(*chosen)), folder_hooks()); });
}

void folder_run(Window w, uint8_t test_only) {
  if (!table_ready()) return;
  colouring_question();
  const auto chosen = p::folder_chooser().choose_folder(w);
  if (!chosen || !may_replace_text_pane(w)) return;
  // Trailing separators go first so that the result folder lands beside the chosen one: /a/pairs/
  // gives /a/pairs_res, not a folder inside it. A lone "/" is kept.
  std::string folder = cp1251::utf16_to_utf8(*chosen);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  gl_dir_res = fs::path(folder + "_res");
  std::error_code ec;
  fs::create_directories(gl_dir_res, ec);
  // An error in creating the folder is not looked at above; it shows here, since the report cannot
  // then be opened. The run is given up before the panes are touched, and gl_dir_res is cleared
  // again.
  gl_fl_stat = p::open_save_stream(gl_dir_res / "__report.txt");
  if (!gl_fl_stat) {
    oops("Cannot create " + folder_1251(gl_dir_res / "__report.txt"));
    gl_dir_res.clear();
    return;
  }
  p::message_box_a(w, "The result will be written in \"" + folder_1251(gl_dir_res) + "\".\n",
                   "In a few moments..", p::MB_ICONINFORMATION);
  // Three colour settings are zero for the length of the run and come back afterwards, so a new
  // early return between here and the restoring lines would lose the user's choice.
  const uint8_t saved[3] = {gl_COLOR_COLLOCATIONS, gl_COLOR_MISSING, gl_COLOR_HARD};
  gl_COLOR_COLLOCATIONS = gl_COLOR_MISSING = gl_COLOR_HARD = 0;
  with_notices([&] { dir_to_list_bulk(fs::path(folder), test_only, folder_hooks()); });
  gl_COLOR_COLLOCATIONS = saved[0];
  gl_COLOR_MISSING = saved[1];
  gl_COLOR_HARD = saved[2];
  // A Stop pressed during this run is used up here, so that it does not cancel the next one.
  if (gl_cancel == 1) gl_cancel = 0;
  // Closing is checked because buffered report lines may reach the disk only now, and a full disk
  // would show up here. The pointer is cleared in either case.
  if (std::fclose(gl_fl_stat) != 0) oops("ERROR: Can't close the __report.txt file\r\n");
  gl_fl_stat = nullptr;
  gl_dir_res.clear();
}

// The menu item's tick is the starting point, not the byte: the tick is inverted and then written
// to both, so they agree afterwards even if they had drifted apart.
void toggle_check(Window w, int id) {
  for (const Live& l : kChecks)
    if (l.item == id) {
      const bool now = !host().menu_item(w, id).checked;
      host().check_menu_item(w, id, now);
      *l.live = now ? 1 : 0;
    }
  if (hBgTextRe) SetFocusWB(hBgTextRe);
}

// Splits wp into the id (low 16 bits) and the notification code (high 16). Context menu commands
// are handed on with the whole of wp before the switch sees them.
std::intptr_t command(Window w, std::uintptr_t wp) {
  const int id = int(wp & 0xFFFF);
  const unsigned code = unsigned(wp >> 16);
  if (id >= kFirstContextCommand && id <= kLastContextCommand) {
    ContextMenu(wp);
    return 0;
  }
  switch (id) {
    case kBgTextPane:
      if (code == p::EN_CHANGE) rebuild();
      return 0;
    case kBgTextRefresh:
      refresh(w);
      if (hBgTextRe) SetFocusWB(hBgTextRe);
      return 1;
    case kBgTextStart: find_bg_part(kAlignWalk, 0, 0, 0, 0); return 0;
    case kBgTextAll:
      // The occurrence list is written into the pane of the hMachine window, so without that
      // window All does nothing.
      if (hMachine == 0 || !hMachineRe) return 0;
      {
        // All notices of the output pane are off while it is emptied and filled; the old mask
        // returns before the pane gets the focus.
        const uint32_t mask = hMachineRe->set_event_mask(0);
        WideToREdef(hMachineRe, u"");
        find_bg_part(kAlignOccurrences, 0, 0, 0, 0);
        hMachineRe->set_event_mask(mask);
        SetFocusWB(hMachineRe);
      }
      return 0;
    // Just raises the flag. A walk in progress has to serve messages for this command to arrive,
    // and has to look at gl_cancel to end.
    case kBgTextStop: gl_cancel = 1; return 0;
    case kBgTextFast:
      gl_CORPUS_ACTIVE = host().item_checked(w, kBgTextFast) ? 1 : 0;
      if (hBgTextRe) SetFocusWB(hBgTextRe);
      return 0;
    case kBgItemOpenFolder: open_folder(w); return 0;
    case kBgItemOpenFile: open_file(w); return 0;
    case kBgItemTestText: test_text(w); return 0;
    case kBgItemWalkText:
      if (!table_ready()) return 0;
      colouring_question();
      find_bg_part(kAlignWalk, 0, 0, 0, 0);
      return 0;
    case kBgItemTestFolder: folder_run(w, 1); return 0;
    case kBgItemWalkFolder: folder_run(w, 0); return 0;
    case kBgItemRange:
    case kBgItemStep:
    case kBgItemFileIndex: set_number(w, id); return 0;
    default:
      if (id >= kBgItemLimited && id <= kBgItemDebugFiles) toggle_check(w, id);
      return 0;
  }
}

// Tries the places in turn and returns 1 at the first one hit: the two panes show the popup menu,
// the status line lists the current values with their defaults in brackets, and a button or the
// check box takes the number in the field as its setting.
std::intptr_t context_menu(Window w, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  for (int pane : {kBgTextPane, kBgTextField})
    if (IsThisRETheContext(w, pane, hMenuPopupAll, x, y)) return 1;
  if (IsThisRETheContextNoMenu(w, kBgTextStatus, x, y)) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "CORPUS_RANGE (1000): %d\nCORPUS_SKIP_CT (12): %d\nCORPUS_FAST_RANGE (40): %d\nCORPUS_WIDE (12): "
                  "%d\nCORPUS_GOOD_TRESHOLD (6): %d",
                  gl_CORPUS_RANGE, gl_CORPUS_SKIP_CT, gl_CORPUS_FAST_RANGE, gl_CORPUS_WIDE, gl_CORPUS_GOOD_TRESHOLD);
    p::message_box_a(w, buf, "Settings", p::MB_OK);
    return 1;
  }
  for (int control : {kBgTextStart, kBgTextAll, kBgTextStop, kBgTextFast, kBgTextRefresh})
    if (IsThisRETheContextNoMenu(w, control, x, y)) {
      set_number(w, control);
      return 1;
    }
  return 0;
}

std::intptr_t notice(Window w, std::intptr_t lp) {
  const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
  if (!n || !n->notification || n->id != kBgTextPane) return 0;
  const p::PaneNotification& note = *n->notification;
  if (note.code == p::EN_DROPFILES) {
    // The pane has the focus while the dropped file is loaded; the pane that had it before gets it
    // back after the rebuild.
    const Pane focus = hReFocus;
    if (hBgTextRe) hBgTextRe->set_focus();
    dropped_file(&note.files, hBgTextRe, nullptr);
    refresh(w);
    if (focus) focus->set_focus();
  } else if (note.code == p::EN_MSGFILTER && hBgTextRe) {
    word_info_click(hBgTextRe, note.message, 12);
  }
  return 0;
}

// Clears the handles after destroying the window, since the null tests elsewhere depend on them,
// and switches the translation mode off. Unticking the main window's item matters because
// toggle_bgtext_window takes its direction from that tick.
void close(Window w) {
  host().destroy_window(w);
  if (hBgText == w) hBgText = 0;
  hBgTextRe = nullptr;
  hBgTextLabel = 0;
  // The focus pane is forgotten when the main text pane is gone as well; otherwise it is kept.
  if (hReFocus && !hBigReRight) hReFocus = nullptr;
  if (hMachine == 0) ShowHideMachineControls(p::SW_HIDE);
  gl_CORPUS_TRANSLATION = 0;
  gl_corpus_search_on = 0;
  if (hBig) host().check_menu_item(hBig, kItemCorpusSearch, false);
}

std::intptr_t proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init(w); return 0;
    case p::WM_SIZE: layout(w); return 0;
    case p::WM_COMMAND: return command(w, wp);
    case p::WM_NOTIFY: return notice(w, lp);
    case p::WM_CONTEXTMENU: return context_menu(w, lp);
    case p::WM_CLOSE: close(w); return 1;
    default: return 0;
  }
}

}  // namespace

// The four numbers of an item are left, top, width and height. The pane and the status line are
// resized by layout as soon as init runs, so their sizes here are just a start.
p::DialogTemplate bgtext_window_template() {
  p::DialogTemplate t;
  t.id = kBgTextDialog;
  t.cx = 420;
  t.cy = 134;
  t.style = p::kDialogCaption;
  t.items = {{kBgTextPane, p::ItemKind::pane, u"", 14, 26, 406, 90},
             {kBgTextField, p::ItemKind::pane, u"", 79, 2, 316, 24},
             {kBgTextStart, p::ItemKind::button, u"Start", 15, 14, 22, 11},
             {kBgTextAll, p::ItemKind::button, u"All", 38, 14, 20, 11},
             {kBgTextStop, p::ItemKind::button, u"Stop", 57, 14, 20, 11},
             {kBgTextFast, p::ItemKind::check_box, u"fast", 18, 3, 27, 10},
             {kBgTextRefresh, p::ItemKind::button, u"Refresh", 45, 2, 32, 11},
             {kBgTextStatus, p::ItemKind::label, u"", 15, 119, 379, 14}};
  return t;
}

Window create_bgtext_window() {
  // A handle that is not zero may belong to a window already destroyed, so is_window decides
  // whether the old one is returned.
  if (hBgText != 0 && host().is_window(hBgText)) return hBgText;
  hBgText = host().create_dialog(bgtext_window_template(), proc);
  // In an English test the window is created and usable through its handles but stays hidden.
  if (hBgText != 0 && !gl_ENGLISH_TEST) host().show_window(hBgText, p::SW_SHOW);
  return hBgText;
}

// The new state is the opposite of the menu item's tick. Answering anything but Yes to the loading
// question returns before the tick, the mode or the window has changed.
void toggle_bgtext_window(Window main_window) {
  const bool on = !host().menu_item(main_window, kItemCorpusSearch).checked;
  if (on && !sen_floor2) {
    const int a = p::message_box(main_window, u"LOAD_SMAKE2 is 0, Should I load sen_floor2?", u"Warning!",
                                 p::MB_YESNO | p::MB_ICONQUESTION);
    if (a != p::IDYES) return;
    smake2();
  }
  host().check_menu_item(main_window, kItemCorpusSearch, on);
  gl_CORPUS_TRANSLATION = on ? 1 : 0;
  gl_corpus_search_on = on ? 1 : 0;
  if (on) {
    if (!is_maintainer_mode()) gl_TEXT_COLORING = 0;
    // Both settings are saved before being forced to 0 and 1, and this must come before the window
    // is created.
    gl_CHECK_PUNCTUATION_save = gl_CHECK_PUNCTUATION;
    gl_CHECK_PUNCTUATION = 0;
    gl_PRINT_DOWN_save = gl_PRINT_DOWN;
    gl_PRINT_DOWN = 1;
    create_bgtext_window();
  } else {
    if (!is_maintainer_mode()) gl_TEXT_COLORING = 1;
    // While the hMachine window is open the forced values stay in force; they go back to the saved
    // ones only when it is 0.
    if (hMachine == 0) {
      gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save;
      gl_PRINT_DOWN = gl_PRINT_DOWN_save;
    }
    if (hBgText != 0) {
      // Destroyed directly rather than through close, so the handles have to be cleared here too.
      host().destroy_window(hBgText);
      hBgText = 0;
      hBgTextRe = nullptr;
      hBgTextLabel = 0;
    }
  }
  if (hBigReRight) SetFocusWB(hBigReRight);
}

}  // namespace wb
