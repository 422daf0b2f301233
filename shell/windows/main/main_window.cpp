#include "shell/windows/main/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_switches.h"
#include "corpus/aligner.h"
#include "corpus/example_search.h"
#include "dictionary/popup_menus.h"
#include "devtools/export/export_phases.h"
#include "devtools/export/phrase_exporter.h"
#include "dictionary/sentence_set_editing.h"
#include "shell/windows/curation/curation_commands.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "pipeline/stress/restore_text.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/message_watch.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/files/opened_files.h"
#include "shell/files/pane_streams.h"
#include "shell/files/text_pane_file.h"
#include "shell/startup/accelerators.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/startup/startup.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/cancel_command.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/shared_keys.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "shell/windows/satellites/two_panel_window.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "speech/word_pronunciation.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/info/machine_window.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/curation/concat_entry.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_font.h"
#include "shell/windows/main/main_right_clicks.h"
#include "shell/windows/main/report_run_copies.h"
#include "shell/windows/main/result_list_click.h"
#include "shell/windows/main/stress_cancel.h"
#include "shell/windows/main/stress_passes.h"
#include "shell/windows/info/word_entry_window.h"
#include "speech/reading_text.h"
#include "spelling/user_lists.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

std::string bf_GL;
double gl_big_right_ratio = 0.0;
int gl_main_runs = 0;
uint32_t gl_fg_stress_crc = 0;
Pane gl_hReFocus_lose = nullptr;
int gl_xPos_old = 0, gl_xPos_offset = 0, gl_yPos_old = 0, gl_yPos_offset = 0;

namespace {

constexpr int kDictionaryAddTrans = 1178;  // the dictionary window's button held back during a run

bool g_running = false;  // a run of the main window is in progress
bool g_pending = false;  // a change came meanwhile: run once more after it
bool g_replaying = false;  // the user's input held during a run is handled
std::uint64_t g_edits_run = 0;  // the text pane's user edits when the last run began
// A text at least this long (positions) is shown before a run its user's
// edit starts: the run takes longer than the eye waits for a key.
constexpr long kShowEditFirstFrom = 100'000;
p::Cursor g_cursor = p::Cursor::arrow;

p::WindowHost& host() { return p::window_host(); }

void set_label(Window w, int id, std::u16string_view text) { host().set_item_text(w, id, text); }

void run_text(Window w);

// The text pane's edits start a run while "Реално време" is ticked; a
// load from outside (a file, the clipboard) asks for its own run by
// setting the notice again before it writes.
std::uint32_t real_time_mask(std::uint32_t mask) {
  return gl_REAL_TIME ? mask | p::ENM_CHANGE : mask & ~std::uint32_t(p::ENM_CHANGE);
}

// An owed result made by a real run of the text, when one can run now.
bool settle_kept_run(Window w) {
  if (g_running || gl_translate_text_running || fg_audio_running || !hBigReRight) return false;
  const auto info = gl_info_printed;
  gl_info_printed = 0;
  run_text(w);
  gl_info_printed = info;
  return true;
}

// Every message for the program: one that is not an edit of the text pane
// (or harmless) drops the kept runs, after making the result the panes
// owe, when one is owed.
void watch_messages(Window main) {
  p::set_message_watch([main](Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
    if (text_edit_or_harmless(main, w, msg, wp, lp)) return;
    if (hBig == main && begin_owed_run()) end_owed_run(settle_kept_run(main));
    drop_kept_report_runs();
  });
}

// A new window's panes: handles, counters, notices and event masks.
void init_panes(Window w) {
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct = gl_log_ct2 = 0;
  gl_0A = gl_0D = gl_0D0A = 0;
  forget_report_run_copies();
  watch_messages(w);
  hBigReLeft = host().item_pane(w, kBigReLeft);
  hBigReRight = host().item_pane(w, kBigReRight);
  hBigReBot = host().item_pane(w, kBigReBot);
  text_pane_from_no_file();  // a new pane holds no file's text
  hBigLabel = p::dialog_items().get_dlg_item(w, kBigLabel);
  set_label(w, kBigLabelUp, u"");
  // Empty until a run reports: a placeholder would reach the user.
  set_label(w, kBigLabel, u"");
  int right = option_int(opt_row::COLOR_RIGHT);
  if (hBigReRight) hBigReRight->set_background_color(p::COLORREF(right ? right : 0xDCDCDC));
  for (Pane pane : {hBigReLeft, hBigReBot})
    if (pane) pane->set_background_color(0xE4E4E4);
  if (hBigReLeft) hBigReLeft->set_event_mask(0x120010);
  for (Pane pane : {hBigReRight, hBigReBot})
    if (pane) {
      pane->set_event_mask(0x41A0011);
      pane->set_target_device(0);
    }
  if (hBigReRight) hBigReRight->set_event_mask(real_time_mask(hBigReRight->event_mask()));
  for (Pane pane : {hBigReLeft, hBigReRight, hBigReBot})
    if (pane) {
      pane->set_text_limit(0x7FFFFF);
      pane->set_options(p::ECOOP_OR, p::ECO_SAVESEL);
    }
}

// A translation or context module is on; its windows come with
// their own modules, and the punctuation check is off while they run.
void module_windows(Window w) {
  if (!(gl_MACHINE_TRANSLATION || gl_SHOW_CONTEXT || gl_CORPUS_TRANSLATION)) return;
  host().check_menu_item(w, kItemCheckPunctuation, false);
  gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save = 0;
  create_machine_window();
}

void set_main_title(Window w, const std::u16string& title) {
  WBtitleCurrentBig = title;
  host().set_item_text(w, p::kWindowTitle, title);
}

// A translation or context mode switched on: colouring (or, for the
// maintainer, real time and clipboard) and the punctuation check go off,
// the user's punctuation choice kept for later (unless a module already
// keeps it: the flag is forced off then).
void enter_module_state(Window w, bool module_on_before) {
  if (!is_maintainer_mode()) {
    host().set_item_checked(w, kBigColoring, false);
    gl_TEXT_COLORING = 0;
  } else {
    host().set_item_checked(w, kBigRealTime, false);
    host().set_item_checked(w, kBigSpellClip, false);
    gl_REAL_TIME = gl_TRANSLATE_CLIPBOARD = 0;
  }
  host().check_menu_item(w, kItemCheckPunctuation, false);
  if (!module_on_before) gl_CHECK_PUNCTUATION_save = gl_CHECK_PUNCTUATION;
  gl_CHECK_PUNCTUATION = 0;
}

// Both modes off: the plain spell checker's colouring, punctuation and
// title come back and the translation window closes.
void leave_module_state(Window w) {
  if (!is_maintainer_mode()) {
    host().set_item_checked(w, kBigColoring, true);
    gl_TEXT_COLORING = 1;
  }
  gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save;
  host().check_menu_item(w, kItemCheckPunctuation, gl_CHECK_PUNCTUATION != 0);
  if (hMachine != 0) {
    host().send(hMachine, p::WM_CLOSE);
    gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save;
    host().check_menu_item(w, kItemCheckPunctuation, gl_CHECK_PUNCTUATION != 0);
  }
  set_main_title(w, WBtitleS);
}

// The translation window open and titled after the modes that are on.
void show_machine_window(Window w) {
  const Window m = create_machine_window();
  if (m != 0) host().show_window(m, p::SW_SHOW);
  const bool machine = gl_MACHINE_TRANSLATION != 0;
  set_main_title(w, machine ? WBtitleM : WBtitleM2);
  if (hMachine != 0) host().set_item_text(hMachine, p::kWindowTitle, machine ? u"Машинен превод" : u"Контекст");
}

// Modules 9822 (machine translation) and 9823 (context): the item flips
// its mode. A mode switched on forces the module state and opens the
// translation window; the context mode also opens the info window (as
// does the machine mode for the maintainer) and moves reports down. With
// both modes off the spell-checker state comes back.
void machine_module(Window w, int id) {
  const bool on = !host().menu_item(w, id).checked;
  const bool context = id == kItemShowContext;
  const bool module_on_before = gl_MACHINE_TRANSLATION || gl_SHOW_CONTEXT || gl_CORPUS_TRANSLATION;
  host().check_menu_item(w, id, on);
  (context ? gl_SHOW_CONTEXT : gl_MACHINE_TRANSLATION) = on ? 1 : 0;
  if (on) {
    enter_module_state(w, module_on_before);
    if (context || is_maintainer_mode()) host().send(w, p::WM_COMMAND, kBigInfo, 0);
    show_machine_window(w);
    if (context) {
      if (!gl_CORPUS_TRANSLATION) gl_PRINT_DOWN_save = gl_PRINT_DOWN;
      gl_PRINT_DOWN = 1;
      host().check_menu_item(w, kItemPrintDown, true);
    }
  } else {
    if (gl_MACHINE_TRANSLATION || gl_SHOW_CONTEXT)
      show_machine_window(w);
    else
      leave_module_state(w);
    if (context) {
      gl_PRINT_DOWN = gl_PRINT_DOWN_save;
      host().check_menu_item(w, kItemPrintDown, gl_PRINT_DOWN != 0);
    }
  }
  size_big(w);
  if (hBigReRight) SetFocusWB(hBigReRight);
}

void init_dialog(Window w) {
  host().set_menu_bar(w, build_main_menus());
  constexpr unsigned ctrl = p::kAccelCtrl;
  host().set_window_keys(w, {{'Z', ctrl, kKeyUndo}, {'Y', ctrl, kKeyRedo}, {'Z', ctrl | p::kAccelShift, kKeyRedo}});
  host().set_window_icon(w);
  init_panes(w);
  init_main_controls(w);
  apply_main_menu_state(w);
  grey_waiting_popup_items();
  module_windows(w);
  gl_bigtop = 66;
  gl_big_splitter_width = gl_big_splitter_height = 3;
  gl_big_left_ratio = gl_big_right_ratio = 0.0;
  size_big(w);
  if (hBigReRight) SetFocusWB(hBigReRight);
  if (gl_CORPUS_TRANSLATION && hBgText == 0 && sen_floor2) create_bgtext_window();
}

void focus_current_pane() {
  if (hReFocus) hReFocus->set_focus();
}

bool ask(std::u16string_view question) {
  return p::message_box(0, question, u"", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES;
}

// run_by_mode makes a report run (report_run).
bool runs_report() { return !gl_SEN_ONLY && !gl_REMOVE_STRESS_AND_PHRASES && !gl_STRESS_MODE && !gl_cancel; }

// The analysis of the text by the mode the switches set.
void run_by_mode(Window w, Pane pane, std::string& text) {
  if (gl_SEN_ONLY) {
    set_label(w, kBigLabelUp, u"");
    translate_text({.text = text,
                    .src = pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .fast = true,
                    .tag = kTagMainFast});
    return;
  }
  if (gl_REMOVE_STRESS_AND_PHRASES) {
    set_label(w, kBigLabelUp, u"ORIGINAL");
    translate_text({.text = text,
                    .src = pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .fast = true,
                    .tag = kTagMainOriginal});
    restore_text();
    if (ask(u"Да изключа ли опцията за генериране на изходния файл без у-я и фразиране?")) {
      host().check_menu_item(w, kItemRemoveStress, false);
      gl_REMOVE_STRESS_AND_PHRASES = 0;
    }
    return;
  }
  std::u16string wide;
  if (gl_STRESS_MODE) {
    text = p::get_text_a(pane, p::GT_DEFAULT, p::CP_ACP, '\x7F');
    if (gl_AUTO_STRESS) {
      if (size_t cut = text.find("\t$id = "); cut != std::string::npos) text.resize(cut);
      size_t q = size_t(1.3 * double(text.size())) + 32768;
      if (gl_cancel == 1) {
        remove_markup(w, pane, text);
        // The prepared text may be longer than the pane's text was.
        q = std::max(q, size_t(1.3 * double(text.size())) + 32768);
      }
      const StressEnd end = stress_passes(pane, text, q, gl_cancel == 1 && !gl_droppedW.empty());
      // The pane keeps its text; a text the table cannot hold gets no
      // report run either (it would stop with the same box).
      if (end == StressEnd::refused) {
        gl_fg_stress_crc = crc32c(text.data(), text.size());
        return;
      }
      if (end == StressEnd::cut) {
        gl_fg_stress_crc = crc32c(text.data(), text.size());
        translate_text({.text = text,
                        .src = pane,
                        .report = hBigReLeft,
                        .label = hBigLabel,
                        .text_given = true,
                        .wtext = &wide,
                        .tag = kTagMainReport});
        return;
      }
    }
    // A pane that already shows the stressed text keeps it, and with it the
    // user's undo history.
    if (p::get_text_a(pane, p::GT_DEFAULT, p::CP_ACP, '\x7F') != text) ACPtoREdef(pane, text);
    gl_fg_stress_crc = crc32c(text.data(), text.size());
    translate_text({.text = text,
                    .src = pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .text_given = true,
                    .wtext = &wide,
                    .tag = kTagMainReport});
    return;
  }
  if (gl_cancel) {
    gl_cancel = 0;
    set_label(w, kBigLabelUp, u"");
    translate_text({.text = text,
                    .src = pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .fast = true,
                    .tag = kTagMainFast});
  } else {
    report_run(pane, text, &wide);
  }
}

// A text pane emptied by an edit (an undo, a deletion) has nothing to
// report: the report of the text that was there goes, and so do its counts
// in the status lines and its token table.
void forget_report_of_empty_text(Window w) {
  if (hBigReLeft && hBigReLeft->text_length() > 0) {
    const std::uint32_t mask = hBigReLeft->set_event_mask(0);
    hBigReLeft->set_text(u"");
    hBigReLeft->set_event_mask(mask);
  }
  if (hBigLabel) p::status_labels().set_text(hBigLabel, 0, u"");
  p::status_labels().set_text(w, kBigStatusLine, u"");
  clear_main_token_table();
}

// How often a run's pauses paint (its progress line): about as often as
// the eye follows, and never for a run shorter than this. The first paint
// comes sooner: a key that starts a long run shows at once.
constexpr int kRunPaintEveryMs = 100, kRunFirstPaintMs = 25;

// One run over the whole text of the text pane; true when a change came
// meanwhile that asks for another.
bool run_text_once(Window w) {
  if (gl_info_printed) {
    gl_info_printed = 0;
    return false;
  }
  // A reading run walks the main token table: the text waits for it.
  if (g_running || g_replaying || gl_translate_text_running || fg_audio_running) {
    g_pending = true;
    return false;
  }
  bf_GL.clear();
  Pane pane = hBigReRight;
  // The length with each break counted twice; past 1,000 positions it is
  // past 1,000 too, and the whole text is not read to count the breaks.
  const long positions = p::get_text_length(pane);
  const long x = positions > 1000 ? positions : p::get_window_text_length(pane);
  if (!pane) return false;
  if (x == 0) {
    forget_report_of_empty_text(w);
    return false;
  }
  if (gl_cancel == 1 && gl_OLD_ILVR == 1 &&
      !ask(u"Опцията за стария глас е включена. Искате ли да продължите?"))
    return false;
  // The user's edit that starts a long run shows before it.
  if (gl_REAL_TIME && positions > kShowEditFirstFrom && pane->user_edits() != g_edits_run) host().repaint(w);
  g_edits_run = pane->user_edits();
  g_running = true;
  ++gl_main_runs;
  // Esc while the run lets events through sets the cancel flag (the run
  // reads it; it does not stop for it).
  p::EventPump& pump = p::event_pump();
  std::uint8_t* const outer_flag = pump.cancel_flag();
  pump.set_cancel_flag(&gl_cancel);
  // The run's pauses paint at most every kRunPaintEveryMs: a short run
  // over a typed key paints its window once, after it, with the key and
  // the colours and report the run gave it.
  const p::PaintsHeld paints(pump, kRunPaintEveryMs, kRunFirstPaintMs);
  const std::uint32_t mask = pane->set_event_mask(0);
  if (hMain != 0) host().enable_item(hMain, kDictionaryAddTrans, false);
  if (x > 1000) host().enable_item(w, kBigRefresh, false);
  gl_search_start = 0;
  const bool from_outside = fg_from_dropped || fg_from_clipboard;
  // What the user does in the pane while the run lets events through.
  const std::uint64_t user_edits = pane->user_edits(), user_acts = pane->user_acts();
  p::CHARRANGE sel{0, 0};
  long first_line = 0;
  if (from_outside) {
    p::ex_set_sel(pane, 0, 0);
  } else {
    sel = p::ex_get_sel(pane);
    first_line = pane->first_visible_line();
  }
  // A run that changes the pane as it goes keeps it from redrawing until
  // the end; one on copies writes its result at once, and the pane shows
  // no more than what changed.
  // The user's keys and clicks reach a pane the run does not change (it
  // works on copies) at once; one it changes takes them after the run.
  const bool frozen = !(runs_report() && report_run_on_copies(pane));
  if (frozen) {
    pane->set_redraw(false);
    pane->hold_user_input(true);
  }
  stamp_run_start();  // the clock the run's closing line reads
  gl_fg_stress_crc = 0;
  std::string text;
  const bool from_file = fg_from_dropped && !gl_droppedW.empty();
  run_by_mode(w, pane, text);
  bf_GL = std::move(text);
  // A run over an opened file makes it the recent file.
  if (from_file && hBig == w) {
    host().set_menu_item_text(w, kItemRecent, gl_droppedW);
    save_recent_file();
  }
  // The window may be gone: the run lets events through while it works.
  if (hBigReRight == pane) {
    if (frozen) {
      pane->set_redraw(true);
      pane->invalidate();
    }
    if (pane->user_acts() != user_acts) {
      // The user typed, clicked or moved the caret meanwhile: the caret and
      // the view stay where the user put them, and the text the user
      // changed is run again when its edits run it.
      p::ex_set_sel(pane, pane->user_selection());
      if (pane->user_edits() != user_edits && gl_REAL_TIME) g_pending = true;
    } else if (!from_outside && !(sel.cpMin == 0 && sel.cpMax == 0)) {
      p::ex_set_sel(pane, sel);
      pane->line_scroll(first_line - pane->first_visible_line());
    } else {
      // The colouring leaves its last range selected: the caret goes back
      // to the start, so that no word stays selected by the run (the audio
      // commands would take it for the user's selection).
      p::ex_set_sel(pane, 0, 0);
    }
    host().enable_item(w, kBigRefresh, true);
    pane->set_event_mask(real_time_mask(mask));
  }
  fg_from_dropped = fg_from_clipboard = 0;
  if (hMain != 0 && dictionary_control_built(kDictionaryAddTrans)) host().enable_item(hMain, kDictionaryAddTrans, true);
  pump.set_cancel_flag(outer_flag);
  g_running = false;
  if (frozen && hBigReRight == pane) {
    // What the user did meanwhile, in order; its edits run the text once.
    g_replaying = true;
    pane->hold_user_input(false);
    g_replaying = false;
  }
  const bool again = g_pending && hBigReRight == pane;
  g_pending = false;
  return again;
}

// The text is run, and run again for as long as changes come during its
// runs: one run after another, never one inside the last (a user typing
// through runs that each outlast a key would otherwise nest a run, and
// what it holds, for every key).
void run_text(Window w) {
  while (run_text_once(w)) {
  }
}

// The panes show a kept run: a real run makes what the analysis leaves
// besides them, before anything else is handled. Not while another run
// works (it makes them anew).

// 1172 "clr": the three panes emptied without a run, the title, status
// line and label back, the main token table and the last text released.
void clear_panes(Window w) {
  for (Pane pane : {hBigReLeft, hBigReRight, hBigReBot}) {
    if (!pane) continue;
    std::uint32_t mask = pane->set_event_mask(0);
    // The user's text goes as an edit: Ctrl+Z brings it back.
    pane->set_text(u"", pane == hBigReRight ? p::ST_KEEPUNDO : p::ST_DEFAULT);
    pane->set_event_mask(mask);
  }
  set_label(w, p::kWindowTitle, WBtitleCurrentBig);
  set_label(w, kBigLabel, u"");
  set_label(w, kBigLabelUp, u"");
  if (hBgTextRe && p::get_text_length(hBgTextRe) == 0) show_bg_text_empty();
  clear_main_token_table();
  bf_GL.clear();
  if (hBigReRight) SetFocusWB(hBigReRight);
  gl_fg_Poveche_ot_edna_tabulacia = 0;
}

// 1212 "Undo" and 1213 "Redo" in the text pane. The change is an edit like
// any other: the text and its report are analysed again.
void undo_redo(bool undo) {
  // (During a run that lets events through, the pane the user sees.)
  Pane pane = users_text_pane();
  if (!pane) return;
  if (undo) pane->undo();
  else pane->redo();
  if (users_text_pane() == pane) SetFocusWB(pane);
}

// The window's undo and redo keys: the result list or the bottom pane,
// focused and with edits of its own to take back, takes the key itself;
// anywhere else in the window the key is the text pane's, as the buttons.
void undo_key(bool undo) {
  Pane focused = p::focused_pane();
  if (focused && (focused == hBigReLeft || focused == hBigReBot) &&
      (undo ? focused->can_undo() : focused->can_redo())) {
    if (undo) focused->undo();
    else focused->redo();
    return;
  }
  undo_redo(undo);
}

// The check boxes of the band: each sets its option; none runs the text.
bool check_box(Window w, int id) {
  const bool on = host().item_checked(w, id);
  auto focus_text = [] {
    if (hBigReRight) SetFocusWB(hBigReRight);
  };
  switch (id) {
    case kBigActive:
      gl_BIG_ACTIVE = on;
      if (hBigReLeft) hBigReLeft->set_event_mask(on ? 0x000A0001 : 0);
      if (hBigReLeft) SetFocusWB(hBigReLeft);
      return true;
    case kBigWrap:
      if (hBigReRight) hBigReRight->set_target_device(on ? 0 : 1);
      return true;
    case kBigRealTime:
      if (hBigReRight) {
        std::uint32_t mask = hBigReRight->event_mask();
        hBigReRight->set_event_mask(on ? (mask | p::ENM_CHANGE) : (mask & ~std::uint32_t(p::ENM_CHANGE)));
      }
      gl_REAL_TIME = on;
      focus_text();
      return true;
    case kBigSpellClip: gl_TRANSLATE_CLIPBOARD = on; focus_text(); return true;
    case kBigColoring: gl_TEXT_COLORING = on; focus_text(); return true;
    case kBigLatin: gl_PARSE_LATIN_WORDS = on; focus_text(); return true;
    case kBigColorRare:
      gl_COLOR_RARE = on;
      host().show_item(w, kBigColors, on);
      focus_text();
      return true;
    case kBigUppercase:
      gl_SPELL_UPPERCASE = on;
      focus_text();
      return true;
    default:
      return false;
  }
}

// 1249 "show": the user word list in the result list.
void show_custom_words(Window w) {
  const ListInfo& list = b_glob[size_t(list_tables::b_row::b_bulgarian_custom)];
  if (list.count == 0) {
    p::message_box(w, gl_lang[30], u"", p::MB_OK | p::MB_ICONERROR);
    return;
  }
  if (hBigReLeft) {
    std::uint32_t mask = hBigReLeft->set_event_mask(0);
    hBigReLeft->set_text(u"");
    hBigReLeft->set_event_mask(mask);
    for (long i = 0; i < list.count; ++i) WordbenchShowMessage(hBigReLeft, list.first[i].key, 1);
  }
  focus_current_pane();
}

// The option items of the menus (toggle rule): the check mark flips and the
// live copy follows it.
void toggle_option(Window w, int id) {
  uint8_t* live = menu_check_source(id);
  if (!live) return;
  const bool now = !host().menu_item(w, id).checked;
  host().check_menu_item(w, id, now);
  if (id == kItemStressMode) {
    for (int b : {kBigConcatFast, kBigConcatClitic, kBigConcatPref}) host().show_item(w, b, now);
  }
  *live = now;
  if (id == kItemCheckPunctuation) gl_CHECK_PUNCTUATION_save = now;
  if (id == kItemTreatAsUnknown) host().enable_menu_item(w, kItemTreatAsUnknownCase, now);
  if (id == kItemPrintDown) {
    gl_PRINT_DOWN_save = now;
    size_big(w);
  }
  const bool word_item = id >= 9889 && id <= 9911;
  if (!word_item && hBigReRight) SetFocusWB(hBigReRight);
}

void close_main_window(Window w) {
  auto belongs = [w](Pane pane) { return pane && p::dialog_items().dialog_of(pane) == w; };
  if (belongs(hReFocus)) hReFocus = nullptr;
  if (belongs(gl_hReFocus_lose)) gl_hReFocus_lose = nullptr;
  gl_xSizing = gl_ySizing = 0;
  host().destroy_window(w);
  if (hBig == w) hBig = 0;
  hBigReLeft = hBigReRight = hBigReBot = nullptr;
  forget_report_run_copies();
  hBigLabel = 0;
  if (hMachine != 0) {
    if (hReFocus && p::dialog_items().dialog_of(hReFocus) == hMachine) hReFocus = nullptr;
    host().destroy_window(hMachine);
    hMachine = 0;
  }
  if (hMain == 0) close_dictionary_window();
  else if (!host().is_visible(hMain)) host().send(hMain, p::WM_CLOSE);
}

// ------------------------------------------------------------ frame

void activate(Window w, unsigned state) {
  if (state == p::WA_ACTIVE || state == p::WA_CLICKACTIVE) gl_SPELLING_MODE = 1;
  if (state == p::WA_INACTIVE) {
    gl_hReFocus_lose = hReFocus;
    return;
  }
  if (hReFocus) return;
  auto mine = [w](Pane pane) { return pane && p::dialog_items().dialog_of(pane) == w; };
  Pane to = mine(gl_hReFocus_lose) ? gl_hReFocus_lose : hBigReLeft;
  if (to) SetFocusWB(to);
}

// The strip right of the result list and the strip below the text pane.
bool in_vertical_strip(Window w, int x, int y) {
  p::Rect r = My_GetRect(w, kBigReLeft);
  return x >= r.right && x < r.right + gl_big_splitter_width && y > r.top && y < r.bottom;
}
bool in_horizontal_strip(Window w, int x, int y) {
  p::Rect r = My_GetRect(w, kBigReRight);
  return x >= r.left && x < r.right && y >= r.bottom && y <= r.bottom + gl_big_splitter_height;
}

void cursor(Window w, p::Cursor c) {
  if (c == g_cursor) return;
  g_cursor = c;
  host().set_cursor(w, c);
}

// The dotted bar where a dragged splitter would go: the vertical one within
// the result list's height, the horizontal one across the text pane.
void show_bar(Window w) {
  if (gl_xSizing) {
    const p::Rect left = My_GetRect(w, kBigReLeft);
    const int x = gl_xPos_old - gl_xPos_offset;
    host().show_drag_bar(w, {x, left.top, x + gl_big_splitter_width, left.bottom});
  } else if (gl_ySizing) {
    const p::Rect right = My_GetRect(w, kBigReRight);
    const int y = gl_yPos_old - gl_yPos_offset;
    host().show_drag_bar(w, {right.left, y, right.right, y + gl_big_splitter_height});
  }
}

void mouse_down(Window w, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  gl_xSizing = in_vertical_strip(w, x, y);
  if (gl_xSizing) {
    cursor(w, p::Cursor::size_we);
    gl_xPos_offset = x - My_GetRect(w, kBigReLeft).right;
    gl_xPos_old = x;
  }
  gl_ySizing = in_horizontal_strip(w, x, y);
  if (gl_ySizing) {
    cursor(w, p::Cursor::size_ns);
    gl_yPos_offset = y - My_GetRect(w, kBigReRight).bottom;
    gl_yPos_old = y;
  }
  show_bar(w);
}

void mouse_move(Window w, std::uintptr_t keys, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  if (gl_xSizing || in_vertical_strip(w, x, y)) cursor(w, p::Cursor::size_we);
  else if (gl_ySizing || in_horizontal_strip(w, x, y)) cursor(w, p::Cursor::size_ns);
  else cursor(w, p::Cursor::arrow);
  if (keys == p::MK_LBUTTON && gl_xSizing) gl_xPos_old = x;
  if (keys == p::MK_LBUTTON && gl_ySizing) gl_yPos_old = y;
  if (keys == p::MK_LBUTTON) show_bar(w);
  // The strip under the result list stops a running corpus search.
  p::Rect left = My_GetRect(w, kBigReLeft);
  if (x < left.right && y > left.bottom) {
    if (fg_rtf_running) {
      set_label(w, kBigLabel, u"CANCELED!");
      gl_cancel_rtf = 1;
    }
    if (is_maintainer_mode() && fg_BG_in_c_running) gl_cancel_BG_in_c = 1;
  }
}

void left_up(Window w, std::uintptr_t keys) {
  if (gl_xSizing) {
    host().hide_drag_bar(w);
    size_big(w);
    gl_xSizing = 0;
    cursor(w, p::Cursor::arrow);
  } else if (gl_ySizing) {
    host().hide_drag_bar(w);
    size_big(w);
    gl_ySizing = 0;
    cursor(w, p::Cursor::arrow);
  } else if (keys == p::MK_CONTROL) {
    gl_cancel = 1;
  } else if (keys == p::MK_SHIFT) {
    size_big_less(w, 2);
  }
}

// Without a current pane the audio buttons do nothing (the maintainer
// hears of it).
bool has_current_pane() {
  if (hReFocus) return true;
  if (is_maintainer_mode()) p::oops_box_w(0, u"NULL hReFocus - wrong!");
  return false;
}

// 1271 "?" and 8201: the selection of the current pane pronounced, unless
// an outside speech engine's folders are there (its click speaks then).
void pronounce(Window w) {
  if (!has_current_pane()) return;
  gl_from_audio_button = 1;
  SetFocusWB(hReFocus);
  if (outside_speech_folders())
    gl_from_audio_button = 0;
  else
    GetCleanTokenAudio(hReFocus, read_aloud_window(w));
}

// 1320: the whole text (or the selection) read aloud; a change of the
// text meanwhile is analysed after the run.
void read_aloud(Window w) {
  if (!has_current_pane()) return;
  SetFocusWB(hReFocus);
  audio_read(nullptr, read_aloud_window(w));
  if (g_pending && hBigReRight) {
    g_pending = false;
    run_text(w);
  }
}

// 9824: the item flips; the dictionary window shows (with the tray icon)
// or hides (without it). It is never destroyed here.
void dictionary_window_item(Window w) {
  const bool on = !host().menu_item(w, kItemDictionaryWindow).checked;
  host().check_menu_item(w, kItemDictionaryWindow, on);
  if (hMain == 0) return;
  if (on) {
    if (!host().is_visible(hMain)) {
      host().show_window(hMain, p::SW_SHOW);
      host().repaint(hMain);
      add_tray_icon(true);
    }
    if (hLive != 0) host().set_item_text(hLive, kLiveMainButton, hide_main);
    if (window_makers().dictionary_menu_text) window_makers().dictionary_menu_text(kItemShowMain, hide_main);
  } else if (host().is_visible(hMain)) {
    host().show_window(hMain, p::SW_HIDE);
    host().repaint(hMain);
    remove_tray_icon();
  }
}

std::intptr_t command(Window w, std::uintptr_t wp) {
  const int id = int(wp & 0xFFFF);
  const unsigned code = unsigned(wp >> 16);
  if (id >= kFirstContextCommand && id <= kLastContextCommand) {
    ContextMenu(wp);
    return 0;
  }
  if (is_web_button(id)) {
    web_lookup(w, id);
    return 0;
  }
  if (id == kBigReRight) {
    if (code == p::EN_CHANGE) run_text(w);
    return 0;
  }
  if (check_box(w, id)) return 0;
  if (is_menu_toggle(id)) {
    toggle_option(w, id);
    return 0;
  }
  if (main_file_command(w, id) || main_format_command(w, id) || main_help_command(w, id)) return 0;
  if (curation_command(w, id)) return 0;
  switch (id) {
    case kBigClear: clear_panes(w); return 0;
    case kBigConcatFast:
    case kBigConcatClitic:
    case kBigConcatPref: concat_button(id, 0); return 0;
    case kBigFindReplace: find_replace_from_main_window(); return 0;
    case kItemBgTypes: open_word_entry_window(w); return 0;
    case kBigNov:
    case kBigNov2:
      if (auto word = scanned_page_word()) {
        const bool active = gl_BIG_ACTIVE != 0;
        show_nov(*word, id == kBigNov ? (active && !gl_cancel ? 0 : 4) : (active ? 2 : 6));
      }
      return 0;
    case kBigPaste: paste_into_text_pane(w); return 0;
    case kBigMin: minimize_all(); return 0;
    case kBigCapitalize: change_case_of_first(hReFocus); return 0;
    case kBigSent: write_to_cs(0, 0); return 0;
    case kBigSentCust: write_to_cs(0, 1); return 0;
    case kBigSentComma: write_to_cs(0, 2); return 0;
    case kBigUndo:
    case kBigRedo: undo_redo(id == kBigUndo); return 1;
    case kKeyUndo:
    case kKeyRedo: undo_key(id == kKeyUndo); return 0;
    case kBigRefresh:
      host().send(w, p::WM_COMMAND, kRunAgain, 0);
      if (gl_STRESS_MODE) focus_current_pane();
      else if (hBigReLeft) SetFocusWB(hBigReLeft);
      return 1;
    case kBigAddCustom:
      add_custom_word(w);
      focus_current_pane();
      return 1;
    case kBigShowCustom: show_custom_words(w); return 0;
    case kBigEraseCustom:
      if (ask(gl_lang[39])) erase_custom_word(w);
      focus_current_pane();
      return 0;
    case kItemRecent: open_recent_into_text_pane(w); return 0;
    case kItemSaveBookmark: save_bookmark(); focus_current_pane(); return 0;
    case kItemLoadBookmark: load_bookmark(); focus_current_pane(); return 0;
    case kItemCorpusExamples:
      show_examples_of_selection(hReFocus ? hReFocus : hBigReRight, hBigReBot);
      move_carret_to_the_start(hBigReBot);
      return 0;
    case kItemCorpusSearch: toggle_bgtext_window(w); return 0;
    case kItemVocabularyTest: toggle_test_window(w, !host().menu_item(w, id).checked); return 0;
    case kItemPrepareNumbers:
    case kItemPrepareAbbreviations:
      phase_start = int64_t(wordbench_mdate() - i_start);
      new_text(id == kItemPrepareNumbers ? kReadNumbers : kReadAbbreviations, nullptr, 1);
      return 0;
    case kItemExportPhrases:
      gl_export_big_active = gl_BIG_ACTIVE;
      // The parts are rendered when murcli was built beside the program.
      if (gl_export_phase_options.murcli.empty()) {
        std::error_code ec;
        gl_export_phase_options.murcli = murcli_beside(std::filesystem::read_symlink("/proc/self/exe", ec));
      }
      install_export_phases();
      export_phrases(nullptr);
      return 0;
    // The Esc key comes here only while there is no dictionary window.
    case kCancelCommand: hMain == 0 ? escape_key() : cancel_command(); return 0;
    case kPopupAudio: AudioFromMenuOrButton(read_aloud_window(w)); return 0;
    case kBigAudioButton:
    case kPopupAudio2: pronounce(w); return 0;
    case kBigAudioRead: read_aloud(w); return 0;
    case kItemDictionaryWindow: dictionary_window_item(w); return 0;
    case kBigInfo: open_info_window(w); return 0;
    case kItemMachineTranslation:
    case kItemShowContext: machine_module(w, id); return 0;
    // Keys of the accelerator table while no dictionary window takes them.
    case kAccelRefresh:
    case kAccelFind:
    case kAccelReplace:
    case kAccelSave:
    case kAccelOpen: shared_key_command(id); return 0;
    default: return 0;
  }
}

// A file dropped on the result list: RTF only; a "NAME.rtf" brings its
// companion "NAME_right.rtf" into the text pane when there is one.
void drop_on_list(const std::vector<std::u16string>& files) {
  dropped_file(&files, hBigReLeft, nullptr);
  if (hBigReLeft) hBigReLeft->v_scroll(p::SB_BOTTOM);
  const std::u16string& path = gl_droppedW;
  if (path.size() < 5 || !path.ends_with(u".rtf") || !hBigReRight) return;
  std::u16string right = path.substr(0, path.size() - 4) + u"_right.rtf";
  // No companion: nothing to say. One that is there goes through the same
  // checks as the dropped file.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(cp1251::utf16_to_utf8(right)), ec)) return;
  const std::optional<UserFileText> read = file_for_text_pane(hBig, nullptr, right.c_str());
  if (!read) return;
  std::uint32_t mask = hBigReRight->set_event_mask(0);
  // An RTF as RTF; a companion that a save of the text made plain text
  // loads as such.
  load_file_bytes(read->bytes, hBigReRight);
  text_pane_loaded_from(read->name);
  move_carret_to_the_start(hBigReRight);
  hBigReRight->set_event_mask(mask);
}

// The panes' notices: files dropped on them.
std::intptr_t notice(Window w, std::intptr_t lp) {
  const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
  if (n && n->notification && n->notification->code == p::EN_MSGFILTER &&
      (n->id == kBigReRight || n->id == kBigReBot)) {
    const unsigned message = n->notification->message;
    // A press in the text pane while real time is off: its edits start no run.
    if (n->id == kBigReRight && message == p::WM_LBUTTONDOWN && n->pane)
      n->pane->set_event_mask(real_time_mask(n->pane->event_mask()));
    // A plain click locates its place in the Bulgarian text; a selection
    // does so inside the word information run.
    if (n->id == kBigReRight && hBgText != 0 && message == p::WM_LBUTTONUP && n->pane &&
        n->pane->get_selection().cpMin == n->pane->get_selection().cpMax)
      find_bg_part(kAlignLocate, 0, 0, 0, 0);
    word_info_click(n->pane, message, n->id == kBigReRight ? 7 : 77);
    return 0;
  }
  if (n && n->notification && result_list_notice(w, n->id, n->pane, *n->notification)) return 0;
  if (!n || !n->notification || n->notification->code != p::EN_DROPFILES) return 0;
  const std::vector<std::u16string>& files = n->notification->files;
  switch (n->id) {
    case kBigReLeft:
      drop_on_list(files);
      break;
    case kBigReRight:
      // "On" is ticked without its command; real time and the clipboard stop.
      file_into_text_pane(w, &files, nullptr);
      break;
    case kBigReBot:
      dropped_file(&files, hBigReBot, nullptr);
      break;
    default:
      break;
  }
  return 0;
}

std::intptr_t main_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_SIZE: size_big(w); return 0;
    case p::WM_ACTIVATE: activate(w, unsigned(wp & 0xFFFF)); return 0;
    case p::WM_COMMAND: return command(w, wp);
    case p::WM_NOTIFY: return notice(w, lp);
    case p::WM_CONTEXTMENU: return main_context_menu(w, p::point_x(lp), p::point_y(lp));
    case p::WM_LBUTTONDOWN: mouse_down(w, lp); return 0;
    case p::WM_MOUSEMOVE: mouse_move(w, wp, lp); return 0;
    case p::WM_LBUTTONUP: left_up(w, wp); return 0;
    case p::WM_RBUTTONUP:
      if (wp == p::MK_SHIFT) size_big_less(w, -2);
      return 0;
    case p::WM_MBUTTONUP: gl_cancel = 1; return 0;
    case p::WM_CLOSE: close_main_window(w); return 1;
    default: return 0;
  }
}

}  // namespace

// What a reading run needs to know of the window.
ReadAloudWindow read_aloud_window(Window w) {
  ReadAloudWindow r;
  r.encoder_wanted = !host().item_checked(w, kBigActive);
  r.stress_crc = gl_fg_stress_crc;
  return r;
}

Window create_main_window() {
  return host().create_dialog(main_window_template(), main_proc);
}

void register_main_window() {
  window_makers().main_window = create_main_window;
  window_makers().main_menu_check = [](int item, bool checked) {
    if (hBig != 0) host().check_menu_item(hBig, item, checked);
  };
  window_makers().open_file = [](const std::u16string& file) {
    if (hBig != 0) open_into_text_pane(hBig, file);
  };
}

void reset_main_window_state() {
  gl_info_printed = 0;
  bf_GL.clear();
  gl_big_left_ratio = gl_big_right_ratio = 0.0;
  gl_main_runs = 0;
  gl_fg_Poveche_ot_edna_tabulacia = 0;
  gl_fg_stress_crc = 0;
  gl_hReFocus_lose = nullptr;
  gl_xPos_old = gl_xPos_offset = gl_yPos_old = gl_yPos_offset = 0;
  fg_rtf_running = gl_cancel_rtf = fg_BG_in_c_running = gl_cancel_BG_in_c = 0;
  g_running = g_pending = g_replaying = false;
  g_edits_run = 0;
  g_cursor = p::Cursor::arrow;
  reset_main_menus_state();
  reset_info_window_state();
  reset_word_info_state();
  reset_stress_cancel_state();
  reset_main_controls_state();
  reset_main_font_state();
  reset_word_entry_state();
  reset_two_panel_state();
  forget_report_run_copies();
  gl_report_run_copies = true;
  gl_report_run_reuse = true;
  gl_report_run_word_results = true;
}

}  // namespace wb
