/*
 * Turns the dictionary window's buttons, menu items and keys into actions. One dispatcher takes
 * the id, refuses controls that still wait for their work, offers the id to the entry-editing
 * commands, the web look-ups and the small commands in turn, and handles what is left in a switch.
 * Insertions, look-ups and pronunciation act on the current pane, hReFocus, which may be null and
 * is tested before use. The copy into the main window also resets the shared search, log and
 * line-end state, so the order of its steps matters.
 */
#include "shell/windows/dictionary/dictionary_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "base/web_pages.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/popup_menus.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/file_chooser.h"
#include "platform/file_replace.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"
#include "pipeline/lookup/lookup_display.h"
#include "platform/regular_file.h"
#include "platform/rich_pane.h"
#include "shell/files/opened_files.h"
#include "platform/window_host.h"
#include "shell/files/pane_streams.h"
#include "shell/startup/accelerators.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/satellites/char_table.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/curation/control_groups.h"
#include "shell/windows/dictionary/dictionary_edit_commands.h"
#include "shell/windows/dictionary/dictionary_menus.h"
#include "shell/windows/dictionary/dictionary_search.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/curation/batch_run_command.h"
#include "shell/windows/main/cancel_command.h"
#include "shell/windows/main/shared_keys.h"
#include "shell/windows/dictionary/dictionary_small_commands.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/satellites/settings_window.h"
#include "shell/windows/satellites/two_panel_window.h"
#include "shell/windows/info/word_entry_window.h"
#include "shell/windows/curation/work_list.h"
#include "shell/windows/main/main_commands.h"
#include "shell/files/text_pane_file.h"
#include "speech/word_pronunciation.h"
#include "spelling/user_lists.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

p::WindowHost& host() { return p::window_host(); }

// The dictionary window's look-up buttons and the main window's buttons of
// the same sites (the addresses are built once, main_buttons.h).
constexpr std::pair<int, int> kWebPeers[] = {
    {1131, 1221}, {1133, 1219}, {1134, 1215}, {1161, 1220}, {1137, 1210}, {1163, 1209}, {1136, 1287},
    {1139, 1218}, {1141, 1216}, {1142, 1217}, {1167, 1311}, {1140, 1313}, {1138, 1286}, {1162, 1314}};

// Candidates for greying, not the final answer: an id listed here waits only as long as
// dictionary_edit_command_built denies it. The text says what the control waits for.
constexpr WaitingControl kWaiting[] = {
    {1044, "dictionary editing (add1)"},
    {1045, "dictionary editing (add2)"},
    {1046, "dictionary editing (export)"},
    {1055, "dictionary editing (save1)"},
    {1056, "dictionary editing (keep2)"},
    {1057, "dictionary editing (keep1)"},
    {1058, "dictionary editing (e1)"},
    {1060, "dictionary editing (e2)"},
    {1074, "dictionary editing (save2)"},
    {1075, "dictionary editing (load1)"},
    {1076, "dictionary editing (load2)"},
    {1064, "label and transcription insertion"}, {1065, "label and transcription insertion"},
    {1066, "label and transcription insertion"}, {1067, "label and transcription insertion"},
    {1068, "label and transcription insertion"}, {1069, "label and transcription insertion"},
    {1070, "label and transcription insertion"}, {1071, "label and transcription insertion"},
    {1072, "label and transcription insertion"}, {1073, "label and transcription insertion"},
    {1083, "label and transcription insertion"}, {1084, "label and transcription insertion"},
    {1085, "label and transcription insertion"}, {1086, "label and transcription insertion"},
    {1087, "label and transcription insertion"}, {1088, "label and transcription insertion"},
    {1089, "label and transcription insertion"}, {1090, "label and transcription insertion"},
    {1091, "label and transcription insertion"}, {1092, "inflection entries"},
    {1093, "inflection entries"}, {1094, "label and transcription insertion"},
    {1096, "label and transcription insertion"}, {1097, "label and transcription insertion"},
    {1102, "label and transcription insertion"}, {1104, "inflection entries"}, {1105, "inflection entries"},
    {1106, "inflection entries"}, {1107, "inflection entries"}, {1108, "inflection entries"},
    // "abb", "nam", "prop" print the type, then add the entry (add2).
    {1113, "dictionary editing (add2)"}, {1114, "dictionary editing (add2)"}, {1119, "dictionary editing (add2)"},
};

// The editing module has the first word, so a control leaves the waiting state as soon as that
// module claims it, with no change to the table. For example 1064 is listed in kWaiting, but it is
// also an IPA button there, so the result is false and the button works.
bool waiting(int id) {
  if (dictionary_edit_command_built(id)) return false;
  return std::any_of(std::begin(kWaiting), std::end(kWaiting), [id](const WaitingControl& c) { return c.id == id; });
}

void insert_ansi(std::string_view text) {
  if (hReFocus) ACPtoRE(hReFocus, text);
}

void insert_wide(std::u16string_view text) {
  if (hReFocus) WideToRE(hReFocus, text);
}

// " [] " and " () ": the caret goes between the brackets.
void insert_brackets(std::string_view text) {
  if (!hReFocus) return;
  ACPtoRE(hReFocus, text);
  const p::CHARRANGE sel = hReFocus->get_selection();
  // Both texts are four characters long with the closing bracket third, so two back from the end
  // is the gap. With " [] " inserted at position 0 the caret stands at 4 and is moved to 2, after
  // "[" and before "]". A text with a different tail would need another offset.
  hReFocus->set_selection({sel.cpMax - 2, sel.cpMax - 2});
}

void web_lookup(int id) {
  if (!hReFocus) {
    if (is_maintainer_mode()) p::oops_box_w(0, u"NULL hReFocus - wrong!");
    return;
  }
  // The focus goes back to the pane first, since clicking the button may have taken it; this
  // happens even when the look-up then ends for lack of text.
  hReFocus->set_focus();
  if (p::get_text_length(hReFocus) == 0) return;
  // The query comes from the pane's selection or a first word, so it can be empty although the
  // pane holds text, for instance when there are only blanks to take.
  const std::u16string query = dictionary_web_query();
  if (query.empty()) {
    p::oops_box_w(0, u"Първо изберете текст!");
    return;
  }
  const std::u16string address = web_address(dictionary_web_peer(id), query);
  // An empty address means that no usable link stands behind the button, and the user is sent to
  // the settings file instead of a page being opened.
  if (address.empty()) {
    p::oops_box_w(0, u"No link associated with this button, please put some link in settings.txt");
    return;
  }
  open_web_address(address);
}

// 9782: the look-up field and the dictionary pane into the main window,
// which is made when it does not exist.
void copy_to_main_window() {
  // Both sizes are measured before anything changes, because they serve twice: the field's size
  // decides whether to warn, and both set the buffer lengths further down.
  int short_size = 0, dictionary_size = 0;
  StreamCheckSize(&short_size, hAddReShort);
  StreamCheckSize(&dictionary_size, hAddReDictionary);
  // The limit is 2,097,152 bytes of RTF, formatting included, so a field with much less visible
  // text can reach it. Declining leaves both windows as they were.
  if (short_size > 0x200000) {
    format_glMsg("This is a huge text (%i RTF chars). It could take a few minutes. Should I do it?", short_size);
    if (p::message_box_a(hMain, glMsg, "Warning!", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES) return;
  }
  // The field's text replaces the text pane's.
  if (hBig != 0 && p::get_text_length(hAddReShort) > 0 && !may_replace_text_pane(hMain)) return;
  // An existing main window is only brought forward; otherwise one is made, and the command ends
  // without a trace if there is no maker or the maker returns 0. hBig is assigned before the calls
  // that follow, which all need it.
  if (hBig != 0) {
    host().to_foreground(hBig);
  } else {
    if (!window_makers().main_window) return;
    hBig = window_makers().main_window();
    if (hBig == 0) return;
    host().show_window(hBig, p::SW_SHOW);
    host().move_window(hBig, 40, 20, -1, -1);
  }
  host().set_item_checked(hBig, kBigActive, true);
  gl_BIG_ACTIVE = 1;
  // Positions, log and line-end flags describe the text that was in the pane before, so they are
  // cleared ahead of the new text. This is done even when the field is empty and nothing is
  // streamed in.
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct = gl_log_ct2 = 0;
  gl_0A = gl_0D = gl_0D0A = gl_fg_utf8header = gl_fg_ansi = 0;
  // Adds change notifications to the mask the pane already has; the other events stay as they
  // were.
  p::set_event_mask(hBigReRight, p::get_event_mask(hBigReRight) | p::ENM_CHANGE);
  if (p::get_text_length(hAddReShort) > 0) {
    // The measured size gets 65,536 spare bytes, so a field measured at 1,000 bytes has a buffer
    // of 66,536. The resize then cuts the string to the count the stream function returns, so that
    // no zero padding is passed on as RTF.
    std::string rtf(size_t(short_size) + 65536, '\0');
    rtf.resize(StreamRichEditInfoString(rtf.data(), rtf.size(), hAddReShort));
    // Points into the buffer of rtf, so rtf must not be changed or destroyed while the pointer is
    // set. It is put back to null before this block ends and the string goes away.
    gl_stream_bottom = rtf.c_str();
    StreamRtfStringIntoRichEdit(std::string_view(rtf), hBigReRight);
    text_pane_from_no_file();  // the field's text: no file of the text pane's holds it
    std::string list(size_t(dictionary_size) + 65536, '\0');
    list.resize(StreamRichEditInfoString(list.data(), list.size(), hAddReDictionary));
    StreamRtfStringIntoRichEdit(std::string_view(list), hBigReLeft);
    gl_stream_bottom = nullptr;
    p::ex_set_sel(hBigReLeft, -1, -1);
    // Scrolls by 37 lines less the distance between g_floor and g_nd: with g_nd 100 and g_floor 90
    // that is 27 lines. If either is 0 the distance counts as 0 and the full 37 are used.
    p::line_scroll(hBigReLeft, 37 - long(g_nd && g_floor ? g_nd - g_floor : 0));
  }
  if (hBig != 0) host().set_item_text(hBig, p::kWindowTitle, WBtitleCurrentBig);
}

// 9784: the search log, created when missing, replaces the dictionary pane.
void show_search_log() {
  const fs::path file = dir_alt / "search_log.txt";
  // Made when missing; a FIFO or a device in its place is named and never
  // opened for good.
  p::RegularFile opened;
  const p::OwnFile found = p::open_own_file(file, opened);
  opened.close();
  // An empty log is written so that the read below finds a file and the pane is shown empty rather
  // than the command failing on first use.
  if (found == p::OwnFile::missing) p::save_file_replacing(file, "");
  // Only its last part when it grew large: the log grows with every search.
  const std::optional<std::string> log =
      found == p::OwnFile::not_regular ? std::nullopt : p::read_growing_file(file, p::Overgrown::tail, kSearchLogShown);
  // No text means either something other than a regular file at that path or a failed read. Both
  // set nologfile_fg and leave the pane's contents alone.
  if (!log) {
    nologfile_fg = 1;
    return;
  }
  p::set_text_ex_a(hAddReDictionary, *log, p::ST_DEFAULT, p::CP_ACP);
  p::v_scroll(hAddReDictionary, p::SB_BOTTOM);
}

void toggle_edit_mode(Window w) {
  if (!is_maintainer_mode()) return;
  // The visibility of the first IPA button is the only record of the mode, read once before it is
  // changed. If it was shown, the controls are hidden, the menu bar changes to match and the menu
  // item offers the way back to edit mode. All three calls must use this same old value.
  const bool shown = host().item_shown(w, kAddIpaFirst);
  show_dictionary_edit_controls(w, !shown);
  host().set_menu_bar(w, dictionary_menu_bar(!shown));
  host().set_menu_item_text(w, kItemEditMode, shown ? u"Switch to Dictionary Edit Mode" : u"Switch to Normal Mode");
}

void live_window_command() { toggle_live_window(); }

// 9774: the panes of this window take the chosen font, which becomes hFont;
// one that cannot be made says so and changes nothing.
void choose_font(Window w) {
  // The dialog starts from the current font. A cancel gives no value and ends here; a font that
  // fails the check is refused before hFont is touched, so the panes and hFont stay in step.
  const std::optional<p::FontSpec> chosen = p::font_dialog().choose_font(w, hFont);
  if (!chosen) return;
  if (!p::font_spec_valid(*chosen)) {
    p::oops_box_w(0, u"Bad Font");
    return;
  }
  hFont = *chosen;
  set_dictionary_pane_font(w);
}

// "...": the chosen file's path replaces the input-file field; a cancel
// leaves the field as it was.
void browse_input_file(Window w) {
  const std::optional<std::u16string> path = p::file_chooser().choose_file(w, input_file_request());
  if (path) p::set_text_ex(hAddReInputFile, *path, p::ST_DEFAULT);
}

}  // namespace

// The 0 for an unknown id is also how the dispatcher tells whether a command is a web look-up, so
// no peer in the table may be 0. As an example, 1131 gives 1221.
int dictionary_web_peer(int id) {
  for (const auto& [mine, peer] : kWebPeers)
    if (mine == id) return peer;
  return 0;
}

std::u16string dictionary_web_query() {
  Pane pane = hReFocus;
  if (!pane) return {};
  const p::CHARRANGE sel = pane->get_selection();
  // The length of the selection picks the source. With 600 characters selected, the first 511 are
  // the query; with 2, the first word of the look-up field is used; with 0 or 1,500, the first
  // word of the pane itself.
  const long n = sel.cpMax - sel.cpMin;
  std::u16string query;
  if (n >= 3 && n <= 1023) {
    query = p::get_sel_text(pane).substr(0, 511);
  } else {
    Pane source = (n == 1 || n == 2) ? hAddReShort : pane;
    query = GetREFirstToken(source);
  }
  return squeeze_blanks(query);
}

p::FileDialogRequest input_file_request() {
  p::FileDialogRequest r;
  r.filters = {{u"Text Files (*.txt)", u"*.txt"}, {u"All Files (*.*)", u"*.*"}};
  r.folder = u"/";
  r.default_extension = u"txt";
  return r;
}

std::span<const WaitingControl> dictionary_controls_waiting() { return kWaiting; }

bool dictionary_control_built(int id) { return !waiting(id); }

// Goes through the candidates only and greys those that still wait, by the same test the
// dispatcher uses, so a greyed control and a refused command agree.
void enable_dictionary_commands(Window w) {
  for (const WaitingControl& c : kWaiting)
    if (waiting(c.id)) host().enable_item(w, c.id, false);
}

// %22 is an encoded quotation mark and "+" a blank, so the two words are searched as one phrase.
// The text is fixed and already encoded, unlike the queries of the look-up buttons.
std::u16string new_version_address() { return std::u16string(kWebSearch) + u"%22wordbench+dictionary%22"; }

std::u16string credits_text() {
  std::u16string title = WBtitle;
  // The window title may begin with a blank, which would show as an indent in the box; one blank
  // at most is dropped, from a copy.
  if (!title.empty() && title.front() == u' ') title.erase(0, 1);
  return title +
         u"\r\n\r\n\r\nCredits:\r\n\r\n"
         u"English definitions: the FreeDict English-Bulgarian dictionary and the English word lists of the "
         u"data folder\r\n"
         u"English pronunciation: the transcriptions of the dictionary entries\r\n"
         u"First names and surnames: the frequency lists of the data folder\r\n"
         u"Machine translation: the sentence memory of the data folder\r\n"
         u"Bulgarian morphology: the inflection types of the program\r\n"
         u"Bulgarian word forms: the word-form dictionary of the data folder";
}

// 1297 "?": the selection of the current pane pronounced (read aloud when
// it holds Cyrillic text).
static void pronounce_selection() {
  if (!hReFocus) {
    if (is_maintainer_mode()) p::oops_box_w(0, u"NULL hReFocus - wrong!");
    return;
  }
  SetFocusWB(hReFocus);
  gl_from_audio_button = 1;
  ReadAloudWindow r;
  // True only when the main window exists and its "active" box is not ticked; testing hBig first
  // keeps item_checked from being asked about a window that is not there.
  r.encoder_wanted = hBig != 0 && !host().item_checked(hBig, kBigActive);
  r.stress_crc = gl_fg_stress_crc;
  GetCleanTokenAudio(hReFocus, r);
}

// The order of the tests is part of the behaviour: an id taken by an earlier group never reaches
// the switch. True means that the command was taken, not that it succeeded, as a look-up without a
// query also returns true. A new id must therefore not collide with one of the earlier groups.
bool dictionary_command(Window w, int id) {
  if (waiting(id)) return false;
  if (dictionary_edit_command(w, id)) return true;
  if (dictionary_web_peer(id) != 0) {
    web_lookup(id);
    return true;
  }
  // The result is passed on as it is, so an id that counts as a small command ends here even if
  // its handler returns false.
  if (is_small_command(id)) return dictionary_small_command(w, id);
  if (id == kAddDefine) {
    batch_lookup_command(w);
    return true;
  }
  switch (id) {
    case 1116: insert_brackets(" [] "); return true;
    case 1117: insert_brackets(" () "); return true;
    case 1120: insert_ansi(" (M)"); return true;
    case 1121: insert_ansi(","); return true;
    case 1123: insert_ansi("; "); return true;
    // The stressed vowels come in two forms. 1124, 1128 and 1125 insert one ready-made Latin
    // letter with a grave accent, while the other four insert the Cyrillic letter followed by the
    // combining grave U+0300, two code units in all.
    case 1124: insert_wide(u"\u00E0"); return true;
    case 1128: insert_wide(u"\u00E8"); return true;
    case 1125: insert_wide(u"\u00F2"); return true;
    case 1129: insert_wide(u"\u0438\u0300"); return true;
    case 1126: insert_wide(u"\u044A\u0300"); return true;
    case 1127: insert_wide(u"\u0443\u0300"); return true;
    case 1130: insert_wide(u"\u044E\u0300"); return true;
    // The state of the box is copied into a global as 0 or 1, so code that reads the global needs
    // no window to ask.
    case kAddSentence: hAddSentence.checked = host().item_checked(w, kAddSentence) ? 1 : 0; return true;
    case kAddUpdateDefAfterAdd:
      hAddUpdateDefAfterAdd_checked = host().item_checked(w, kAddUpdateDefAfterAdd) ? 1 : 0;
      return true;
    case kAddAddWord: take_next_line(w, false); return true;
    case kAddAddLine: take_next_line(w, true); return true;
    case kAddRestore: restore_entry(false); return true;
    case kAddPrevious: restore_entry(true); return true;
    case kAddClearShort2: keep_first_word(); return true;
    case kAddClear: clear_dictionary_panes(); return true;
    case kAddMultiDefinitions: dictionary_text_search(w, false); return true;
    case kAddMultiHeadwords: dictionary_text_search(w, true); return true;
    case kAddCancel:
    case kAccelCancel: escape_key(); return true;
    case 1077:
    case kItemShowLive: live_window_command(); return true;
    case 1078:
    case kItemShowMain: hide_dictionary_window(); return true;
    case kItemEditMode: toggle_edit_mode(w); return true;
    case kItemFont: choose_font(w); return true;
    case kAddBrowseInputFile: browse_input_file(w); return true;
    case kItemHelp: open_help_page("help.html"); return true;
    case kItemHelpVerbs: open_help_page("help_bulgarian_verb_types.html"); return true;
    case kItemHelpNouns: open_help_page("help_bulgarian_nouns_adjectives.html"); return true;
    case kItemHelpRare: open_help_page("help_color_filter.html"); return true;
    case kItemCredits: p::message_box(hMain, credits_text(), u"About", p::MB_OK); return true;
    case kItemNewVersion: open_web_page(hMain, new_version_address()); return true;
    case kItemCopyToMain: copy_to_main_window(); return true;
    case kItemEraseCustom:
      // The question is asked, and the words erased, only when gl_ENGLISH_VERSION is off;
      // otherwise the && stops before the box appears. The focus returns to the pane whichever way
      // this ends.
      if (!gl_ENGLISH_VERSION &&
          p::message_box(0, u"Наистина ли искате да изтриете всички думи от потребителския речник (ще се запази копие)?",
                         u"", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES)
        erase_custom_word(hMain);
      if (hReFocus) hReFocus->set_focus();
      return true;
    case kItemShowSearchLog: show_search_log(); return true;
    case kItemSettings: open_settings_window(); return true;
    case kAddBigTrans: show_in_two_panel_window(hAddReSaved, u" Translation"); return true;
    case kPopupShowBig: show_in_two_panel_window(hReFocus, u" Big"); return true;
    case kPopupOtherType: open_word_entry_window(hMain); return true;
    case kItemAsciiTables: open_char_table(); return true;
    case kAddAudioButton:
    case kPopupAudio: pronounce_selection(); return true;
    case kPopupAudio2:
      // The flag is raised just for the length of this call.
      gl_from_audio_button = 1;
      audio_direct();
      gl_from_audio_button = 0;
      return true;
    // Keys.
    case kAccelRefresh:
      // The shared handler gets the key first. Only if it declines does the key act as button
      // 1069, by a command sent to the window so that it takes the same path as a click.
      if (!shared_key_command(id)) host().send(w, p::WM_COMMAND, 1069, 0);  // the IPA button "ʌ"
      return true;
    case 40035: web_lookup(1131); return true;
    case 40052: show_about_box(w); return true;
    case kAccelFind:
    case kAccelReplace:
    case kAccelSave:
    // These keys have no meaning of their own here, so the caller sees false when the shared
    // handler does not take them.
    case kAccelOpen: return shared_key_command(id);
    // 40019-40032 (F1-F10): the IPA buttons of label and transcription
    // insertion; 40041 (F12): add the entry (dictionary editing).
    default: return false;
  }
}

// Nothing to put back: the tables of this file are constants, and the state its commands change
// belongs to other modules.
void reset_dictionary_commands_state() {}

}  // namespace wb
