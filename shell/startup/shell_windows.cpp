/*
 * Builds the edition titles and runs the small shell windows around the dictionary window: splash,
 * live clipboard, About box and tray icon. Each window is made from a template filled in code and
 * answers messages in its own procedure, which clears the global handle when a modeless window is
 * destroyed. Tray clicks arrive at on_tray_notice and go on to the two toggles, which decide from
 * the handles and the current visibility whether to create, show or hide. The toggles and the live
 * window's procedure also rewrite the show/hide labels on each other's buttons.
 * build_edition_titles has to run before a title or the splash line is read, since the title
 * strings are empty until then.
 */
#include "shell/startup/shell_windows.h"

#include <cstdio>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/versions.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "platform/dialog_items.h"
#include "platform/rich_pane.h"
#include "platform/start_trace.h"
#include "shell/files/run_counter.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

const std::u16string wordbench_versionM = u"0.47";
const std::u16string wordbench_versionCorpus = u"1.02";
const std::u16string wordbench_versionT = u"1.02";
std::u16string WBtitle, WBtitleEnglish, WBtitleS, WBtitleM, WBtitleM2, WBtitleCorpus, WBtitleT,
    WBtitleCurrentBig;

Window hLive = 0;
Window hTran = 0, hRepl = 0, hSettings = 0, hTest = 0;
uint8_t fg_run_first = 0;
std::u16string gl_about_text;

// Each label names what the next click will do, not the present state: a visible window's button
// reads "Hide".
const std::u16string show_live = u"Show Live", hide_live = u"Hide Live", show_main = u"Show Main",
                     hide_main = u"Hide Main";

namespace {

// With blank set, " Wordbench Translator" and "0.47" give " Wordbench Translator 0.47"; without it
// the version follows the name directly.
std::u16string joined(std::u16string_view name, std::u16string_view version, bool blank) {
  std::u16string t(name);
  if (blank) t += u' ';
  t += version;
  return t;
}

WindowMakers g_makers;
// Kept across calls of add_tray_icon, so a repeated call on a desktop without a tray adds no
// second message; reset_shell_windows clears it.
bool g_no_tray_said = false;
constexpr int kAddStatusLine = 1148;  // the dictionary window's status line

p::WindowHost& host() { return p::window_host(); }

// Does nothing while there is no dictionary window. Item 0 means the button has no matching menu
// item, and the menu is also skipped while no dictionary_menu_text function is installed.
void label_dictionary(int button, int item, const std::u16string& text) {
  if (hMain == 0) return;
  host().set_item_text(hMain, button, text);
  if (item != 0 && g_makers.dictionary_menu_text) g_makers.dictionary_menu_text(item, text);
}

std::intptr_t live_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t) {
  switch (msg) {
    // Works on w rather than hLive, because create_live_window assigns hLive only after
    // create_dialog has returned.
    case p::WM_INITDIALOG: {
      host().set_item_text(w, p::kWindowTitle, u" Live clipboard");
      hLiveRe = host().item_pane(w, kLivePane);
      if (hLiveRe) hLiveRe->set_background_color(0xF0F0F0);
      // Created at the origin: its right edge ends 20 pixels left of the desktop's.
      p::Rect r = host().window_rect(w);
      // On a desktop 1920 wide, a window whose right edge is at 260 moves to x = 1920 - 260 - 20 =
      // 1640, so its right edge lands at 1900.
      host().move_window(w, host().desktop_rect().width() - r.right - 20, 30, -1, -1);
      return 0;
    }
    case p::WM_COMMAND:
      // The whole of wp is compared, so a command carrying anything besides the bare control id
      // matches neither button.
      if (wp == std::uintptr_t(kLiveMainButton)) {
        if (hMain != 0 && host().is_visible(hMain)) {
          host().set_item_text(w, kLiveMainButton, show_main);
          host().show_window(hMain, p::SW_HIDE);
        } else {
          if (hMain != 0) PopupMain(hMain);
          host().set_item_text(w, kLiveMainButton, hide_main);
          label_dictionary(kAddShowMainButton, 0, hide_main);
        }
      } else if (wp == std::uintptr_t(kLiveExitButton)) {
        close_dictionary_window();
      }
      return 0;
    case p::WM_CLOSE:
      // This must come before hLiveRe is cleared: the comparison needs the old pane, and hReFocus
      // would otherwise go on pointing at a pane of a destroyed window.
      if (hReFocus && hReFocus == hLiveRe) hReFocus = nullptr;
      label_dictionary(kAddShowLiveButton, kItemShowLive, show_live);
      hLiveRe = nullptr;
      host().destroy_window(w);
      // Cleared only when it still names this window. The zero makes the next toggle_live_window
      // create a new window instead of showing a dead handle.
      if (hLive == w) hLive = 0;
      return 1;
    default:
      return 0;
  }
}

// Handles closing only; create_splash sets the text itself once the window exists.
std::intptr_t splash_proc(Window w, unsigned msg, std::uintptr_t, std::intptr_t) {
  if (msg != p::WM_CLOSE) return 0;
  host().destroy_window(w);
  if (hStart == w) hStart = 0;
  return 1;
}

// Both texts are read when the box opens, so gl_about_text and run_counter must be set by then. OK
// and the close button end the dialog with the same result, and show_about_box ignores it.
std::intptr_t about_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t) {
  switch (msg) {
    case p::WM_INITDIALOG: {
      host().set_item_text(w, kAboutText, gl_about_text);
      std::u16string runs = u"run " + cp1251::to_utf16(std::to_string(run_counter)) + u" times";
      host().set_item_text(w, kAboutRuns, runs.substr(0, 127));
      return 0;
    }
    case p::WM_COMMAND:
      if (wp == std::uintptr_t(kAboutOk)) host().end_dialog(w, p::IDOK);
      return wp == 1052 ? 1 : 0;
    case p::WM_CLOSE:
      host().end_dialog(w, p::IDOK);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// Reads gl_LITE_VERSION, so that switch must be set first. Calling it again rebuilds every title
// and puts WBtitleCurrentBig back to WBtitleS.
void build_edition_titles() {
  WBtitle = joined(u" Wordbench Dictionary", wordbench_version, true);
  WBtitleEnglish = joined(u" Wordbench English Demo", wordbench_versionEnglish, false);
  WBtitleS = joined(gl_LITE_VERSION ? u" Wordbench Spell Checker Лайт" : u" Wordbench Spell Checker",
                    wordbench_versionS, true);
  WBtitleM = joined(u" Wordbench Translator", wordbench_versionM, true);
  WBtitleM2 = joined(u" Wordbench Context", wordbench_versionM, true);
  WBtitleCorpus = joined(u" Wordbench Corpus", wordbench_versionCorpus, true);
  WBtitleT = joined(u" Wordbench Answers", wordbench_versionT, true);
  WBtitleCurrentBig = WBtitleS;
}

// The order settles overlaps: with both the corpus and the translator switch on, the corpus title
// wins. The result refers to the global string, so a later rebuild or reset changes what the
// caller holds.
const std::u16string& edition_title() {
  if (gl_ENGLISH_VERSION) return WBtitleEnglish;
  if (gl_CORPUS_TRANSLATION) return WBtitleCorpus;
  if (gl_MACHINE_TRANSLATION) return WBtitleM;
  if (gl_SHOW_CONTEXT) return WBtitleM2;
  return WBtitleS;
}

// Unlike edition_title, this consults the SPELL_CHECKER option: the corpus, translator and context
// titles count only when it is on. With it off, the line names the dictionary or the English
// tests.
std::u16string starting_line() {
  if (gl_ENGLISH_VERSION) return u"\t" + WBtitleEnglish + u" starting...";
  std::u16string title;
  if (option_int(opt_row::SPELL_CHECKER)) {
    title = gl_CORPUS_TRANSLATION    ? WBtitleCorpus
            : gl_MACHINE_TRANSLATION ? WBtitleM
            : gl_SHOW_CONTEXT        ? WBtitleM2
                                     : WBtitleS;
  } else {
    title = gl_ENGLISH_TEST ? u"\"English tests\"" : WBtitle;
  }
  return title + u" стартира…";
}

WindowMakers& window_makers() { return g_makers; }

Window create_splash(int show_command) {
  p::DialogTemplate t;
  t.id = kSplashDialog;
  t.cx = 247;
  t.cy = 105;
  t.font_size = 10;
  t.style = p::kDialogCentred;
  t.items = {{kSplashLine, p::ItemKind::label, u"Loading, please wait…", 64, 48, 172, 8}};
  hStart = host().create_dialog(t, splash_proc);
  p::trace_start("splash made");
  if (hStart == 0) return 0;
  // The starting line replaces the template's text before the window is shown, so the first paint
  // already carries it.
  host().set_item_text(hStart, kSplashLine, starting_line());
  host().show_window(hStart, show_command);
  p::trace_start("splash shown");
  host().repaint(hStart);
  p::trace_start("splash painted");
  return hStart;
}

Window create_live_window() {
  p::DialogTemplate t;
  t.id = kLiveDialog;
  t.cx = 169;
  t.cy = 87;
  t.style = p::kDialogCaption | p::kDialogTopmost;
  t.items = {{kLiveMainButton, p::ItemKind::button, show_main, 1, 0, 39, 11},
             {kLiveExitButton, p::ItemKind::button, u"Exit", 144, 0, 24, 11},
             {kLivePane, p::ItemKind::pane, u"", 0, 10, 169, 76}};
  hLive = host().create_dialog(t, live_proc);
  return hLive;
}

void show_about_box(Window owner) {
  p::DialogTemplate t;
  t.id = kAboutDialog;
  t.title = u"About";
  t.cx = 246;
  t.cy = 100;
  t.style = p::kDialogCaption | p::kDialogCentred;
  t.items = {{kAboutText, p::ItemKind::label, u"Tamsel 2008", 30, 18, 200, 11},
             {kAboutOk, p::ItemKind::default_button, u"OK", 97, 50, 50, 14},
             {kAboutRuns, p::ItemKind::label, u"Static", 105, 85, 71, 8},
             {1121, p::ItemKind::button, u"!", 217, 85, 22, 8}};
  host().dialog_box(owner, t, about_proc);
}

// Sizes are cut to whole pixels. 1920 x 1080 gives 1190 x 864; widths from 1536 to 1648 inclusive
// get a fixed 1022; exactly 1280 gets 970; any other width takes nine tenths both ways, so 1366 x
// 768 gives 1229 x 691.
WindowSize main_window_size(int w, int h) {
  if (w > 1648) return {int(0.62 * w), int(0.80 * h)};
  if (w >= 1536) return {1022, int(0.84 * h)};
  if (w == 1280) return {970, int(0.9 * h)};
  return {int(0.9 * w), int(0.9 * h)};
}

void add_tray_icon(bool any_edition) {
  // Cleared first, so every early return below leaves it 0 and remove_tray_icon then has nothing
  // to do. Only a successful add at the end sets it.
  gl_icon_exists = 0;
  if (!any_edition && (option_int(opt_row::SPELL_CHECKER) || option_int(opt_row::MACHINE_TRANSLATION))) return;
  if (hMain == 0) return;
  if (!host().tray_available()) {
    // The program stays reachable through its windows; the user hears why
    // there is no icon once.
    if (!g_no_tray_said) {
      g_no_tray_said = true;
      std::fprintf(stderr, "wordbench: the desktop has no system tray; the dictionary window has no tray icon\n");
      // The notice is appended to the status text already there, on a new line unless the status
      // was empty.
      const std::u16string line = host().item_text(hMain, kAddStatusLine);
      host().set_item_text(hMain, kAddStatusLine,
                           line + (line.empty() ? u"" : u"\r\n") + u"No system tray: no tray icon in this session.");
    }
    return;
  }
  if (host().add_tray_icon(hMain, kTrayIconId, p::WM_USER)) gl_icon_exists = 1;
}

// gl_icon_exists guards the call, so a second removal, or one with no icon added, does nothing.
void remove_tray_icon() {
  if (!gl_icon_exists) return;
  host().remove_tray_icon(hMain, kTrayIconId);
  gl_icon_exists = 0;
}

// Three cases: no window (create and show), visible (hide), hidden (restore). Hiding keeps the
// window and its pane alive; only WM_CLOSE destroys them.
void toggle_live_window() {
  if (hLive == 0) {
    create_live_window();
    host().show_window(hLive, p::SW_SHOW);
    label_dictionary(kAddShowLiveButton, kItemShowLive, hide_live);
  } else if (host().is_visible(hLive)) {
    host().show_window(hLive, p::SW_HIDE);
    label_dictionary(kAddShowLiveButton, kItemShowLive, show_live);
  } else {
    host().show_window(hLive, p::SW_RESTORE);
    label_dictionary(kAddShowLiveButton, kItemShowLive, hide_live);
  }
}

// The live window's button is relabelled both ways because it can stay on screen while the
// dictionary is hidden. The dictionary's own button is set only when that window comes back.
void toggle_dictionary_window() {
  if (hMain == 0) return;
  if (host().is_visible(hMain)) {
    host().show_window(hMain, p::SW_HIDE);
    if (hLive) host().set_item_text(hLive, kLiveMainButton, show_main);
  } else {
    PopupMain(hMain);
    host().set_item_text(hMain, kAddShowMainButton, hide_main);
    if (hLive) host().set_item_text(hLive, kLiveMainButton, hide_main);
  }
}

void on_tray_notice(std::intptr_t mouse_message) {
  switch (mouse_message) {
    case p::WM_MOUSEMOVE:
    case p::WM_MBUTTONDOWN:
      if (gl_icon_exists && gl_TRANSLATE_IN_TRAY_BALLOON) {
        // Shortens the shared balloon text itself, not a copy, so the part beyond kBalloonMax is
        // lost to its other readers too.
        if (balloon.size() > kBalloonMax) balloon.resize(kBalloonMax);
        host().set_tray_balloon(hMain, kTrayIconId, balloon);
      }
      break;
    case p::WM_LBUTTONDOWN:
      toggle_live_window();
      break;
    case p::WM_RBUTTONDOWN:
      toggle_dictionary_window();
      break;
    default:
      break;
  }
}

// Forgets handles without destroying their windows, and empties the makers, which must be
// installed again before use. hMain, hStart and hLiveRe are left as they are.
void reset_shell_windows() {
  WBtitle.clear();
  WBtitleEnglish.clear();
  WBtitleS.clear();
  WBtitleM.clear();
  WBtitleM2.clear();
  WBtitleCorpus.clear();
  WBtitleT.clear();
  WBtitleCurrentBig.clear();
  hLive = hTran = hRepl = hSettings = hTest = 0;
  gl_icon_exists = fg_run_first = 0;
  gl_about_text.clear();
  g_makers = {};
  g_no_tray_said = false;
}

}  // namespace wb
