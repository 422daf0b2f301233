#include "shell/windows/main/main_right_clicks.h"

#include <optional>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_editing.h"
#include "dictionary/info/word_info.h"
#include "dictionary/popup_menus.h"
#include "dictionary/sentence_key.h"
#include "foundation/char_classes.h"
#include "foundation/pane_output.h"
#include "foundation/translation_lookup.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/popups.h"
#include "shell/windows/curation/curation_commands.h"
#include "shell/windows/info/word_entry_window.h"
#include "shell/windows/main/cancel_command.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "speech/word_pronunciation.h"

namespace wb {

namespace p = platform;

namespace {

constexpr long kKeyMax = 1023;  // characters of a selection that "инфо" takes
constexpr std::u16string_view kKeyTooLong = u"Текстът, които искате да добавите е прекалено дълъг.";

p::WindowHost& host() { return p::window_host(); }

// One of the modules that show their results under the text is on.
bool module_on() { return gl_MACHINE_TRANSLATION == 1 || gl_SHOW_CONTEXT == 1 || gl_CORPUS_TRANSLATION == 1; }

void show_bottom_selection() {
  if (module_on() && hBigReBot) hBigReBot->hide_selection(false);
}

void focus(Pane pane) {
  if (pane) SetFocusWB(pane);
}

void explain_text_pane(int caller) {
  if (hBigReRight) GetCleanToken(hBigReRight, caller);
}

void oops(std::u16string_view text) { p::message_box(hBig, text, p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR); }

// The three panes show the popup; while an example search runs, the text
// pane stops it instead and the click goes on to the other controls.
bool pane_popup(Window w, int x, int y) {
  if (IsThisRETheContext(w, kBigReLeft, hMenuPopupAll, x, y)) return true;
  if (fg_rtf_running) {
    if (IsThisRETheContextNoMenu(w, kBigReRight, x, y)) cancel_corpus_search();
  } else if (IsThisRETheContext(w, kBigReRight, hMenuPopupAll, x, y)) {
    return true;
  }
  return IsThisRETheContext(w, kBigReBot, hMenuPopupAll, x, y) != 0;
}

// "Refresh": the text pane's selection explained again, the aligner of the
// Bulgarian text window weighing by its second method meanwhile.
void refresh_selection() {
  gl_inc_method = 1;
  explain_text_pane(kCallerRefresh);
  gl_inc_method = 0;
  show_bottom_selection();
}

// "Редки думи": the dictionary window through its Modules item, else shown
// or hidden directly.
void toggle_dictionary_window(Window w) {
  focus(hReFocus);
  if (host().menu_item(w, kItemDictionaryWindow).id != 0) {
    host().send(w, p::WM_COMMAND, kItemDictionaryWindow, 0);
  } else if (hMain != 0) {
    host().show_window(hMain, host().is_visible(hMain) ? p::SW_HIDE : p::SW_SHOW);
    host().repaint(hMain);
  }
}

// The label "min": the word-entry window, its field focused.
void open_word_entry(Window w) {
  host().send(w, p::WM_COMMAND, kItemBgTypes, 0);
  focus(hInputRe1);
}

// The text pane's selection in the translation sets' key form; none (said
// in a box, or the two-tabs message) when it cannot be one.
std::optional<std::string> selection_key() {
  const p::CHARRANGE sel = hBigReRight ? p::ex_get_sel(hBigReRight) : p::CHARRANGE{0, 0};
  const long n = sel.cpMax - sel.cpMin;
  if (n <= 0) {
    oops(editing::kNoText);
    return std::nullopt;
  }
  if (n > kKeyMax) {
    oops(kKeyTooLong);
    return std::nullopt;
  }
  std::string key = p::get_sel_text_a(hBigReRight);
  if (!translation_key(key)) return std::nullopt;
  return key;
}

// Every pane that shows results of a selection loses its own selection,
// so that only the appended translations stand out.
void collapse_result_selections() {
  for (Pane pane : {hInfoReTop, hInfoReBot, hMachineRe, hBgTextRe, hBigReBot}) {
    if (!pane) continue;
    const p::CHARRANGE s = p::ex_get_sel(pane);
    if (s.cpMin != s.cpMax) p::ex_set_sel(pane, s.cpMin, s.cpMin);
  }
}

// The text with two line ends after the pane's end, the text selected.
void append_selected(Pane out, const std::string& text) {
  p::CHARRANGE end{};
  SelectReEnd(out, &end);
  WordbenchShowMessage(out, text.c_str(), 2);
  p::ex_set_sel(out, end.cpMin, GetReEndOffset(out) - 2);
  out->hide_selection(false);
}

bool speaks_selection(Window w) {
  if (!hReFocus) {
    gl_from_audio_button = 0;
    return false;
  }
  GetCleanTokenAudio(hReFocus, read_aloud_window(w));
  return true;
}

// "?": the complement of its left click, which speaks unless an outside
// speech engine's folders are there.
void pronounce_with_outside_engine(Window w) {
  focus(hReFocusPrev);
  gl_from_audio_button = 1;
  if (!outside_speech_folders() || !speaks_selection(w)) gl_from_audio_button = 0;
}

// "R": the selection spoken (its left click reads the whole text).
void pronounce_selection(Window w) {
  gl_from_audio_button = 1;
  focus(hReFocusPrev);
  speaks_selection(w);
}

}  // namespace

void selection_translations(Window w, int button) {
  focus(hReFocus);
  if (!module_on() && !gl_PRINT_DOWN) return;
  Pane out = gl_PRINT_DOWN ? hBigReBot : hBigReLeft;
  const std::optional<std::string> key = selection_key();
  if (!key || key->empty() || !ascii_latin.has((*key)[0])) return;
  collapse_result_selections();
  std::string translations;
  concatenate_c_words(key->c_str(), translations, 1, 0, 0);
  std::erase(translations, '`');
  if (out && !translations.empty()) append_selected(out, translations);
  if (button != kBigHard) return;
  host().send(w, p::WM_COMMAND, kBigHard, 0);
  explain_text_pane(kCallerHard);
  show_bottom_selection();
}

void second_scanned_page(int button) {
  const Pane current = hReFocus;
  focus(current);
  if (hInfo != 0 && host().is_window(hInfo)) host().show_window(hInfo, p::SW_MINIMIZE);
  hReFocus = current;
  const std::optional<std::u16string> word = scanned_page_word();
  if (!word) return;
  const bool active = gl_BIG_ACTIVE != 0;
  show_nov(*word, button == kBigNov ? (active ? 1 : 5) : (active ? 3 : 7));
}

std::intptr_t main_context_menu(Window w, int x, int y) {
  if (pane_popup(w, x, y)) return 1;
  if (curation_right_click(w, x, y)) return 1;
  if (IsThisRETheContextNoMenu(w, kBigCapitalize, x, y)) {
    focus(hReFocusPrev);
    explain_text_pane(kCallerRefresh);
    show_bottom_selection();
    return 1;
  }
  if (IsThisRETheContextNoMenu2(w, kBigMin, x, y)) {
    open_word_entry(w);
    return 1;
  }
  // Nothing else lies under Refresh: the message ends unanswered.
  if (IsThisRETheContextNoMenu2(w, kBigRefresh, x, y)) {
    refresh_selection();
    return 0;
  }
  if (IsThisRETheContextNoMenu2(w, kBigColorRare, x, y)) {
    toggle_dictionary_window(w);
    return 1;
  }
  for (int button : {kBigInfo, kBigHard})
    if (IsThisRETheContextNoMenu2(w, button, x, y)) {
      selection_translations(w, button);
      return 1;
    }
  for (int button : {kBigNov, kBigNov2})
    if (IsThisRETheContextNoMenu2(w, button, x, y)) {
      second_scanned_page(button);
      return 1;
    }
  if (main_button_right_click(w, x, y)) return 1;
  if (IsThisRETheContextNoMenu(w, kBigAudioButton, x, y)) {
    pronounce_with_outside_engine(w);
    return 1;
  }
  if (IsThisRETheContextNoMenu(w, kBigAudioRead, x, y)) {
    pronounce_selection(w);
    return 1;
  }
  return 0;
}

}  // namespace wb
