/*
 * Creates and runs the vocabulary test window: it sets the switches, lays out the panes and hands
 * button presses, changes of the answer and timer ticks to the test cycle. Messages enter through
 * proc; init fills the shared pane handles and destroyed empties them, so they are valid between
 * these two. The check boxes write straight into shared flags. The divider between the left and
 * the bottom pane is dragged in three mouse steps that share gl_xSizing, g_x_old and g_x_offset,
 * and size_test turns these into a layout. Closing must save the range before the window is
 * destroyed.
 */
#include "shell/windows/vocab/vocab_test_window.h"

#include <algorithm>
#include <string>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_switches.h"
#include "corpus/corpus_state.h"
#include "corpus/rtf_cache.h"
#include "dictionary/info/word_info.h"
#include "dictionary/popup_menus.h"
#include "dictionary/vocab/test_cycle.h"
#include "dictionary/vocab/tested_lists.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/dialog_items.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/startup/startup.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "speech/word_pronunciation.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

// The gap between the left and the bottom pane, where the divider can be grabbed. It is measured
// again after each layout, so the grab zone follows the real edges.
int gl_test_splitter_width = 4;

namespace {

// A COLORREF holds blue, green and red from the high byte down: 0xE8FDFE is red 0xFE, green 0xFD,
// blue 0xE8, a pale yellow.
constexpr COLORREF kWordBackground = 0xE8FDFE, kBackground1 = 0xF0F0F0, kBackground3 = 0xE4E4E4,
                   kGreyBackground = 0xC0C0C0, kResultBackground = 0xC8D0D4;
constexpr long kTextLimit = 0x7FFFFF;
constexpr char16_t kZeroClock[] = u"0:00:00:000";

int g_x_old = 0, g_x_offset = 0;  // divider drag: mouse x and its offset from the pane's edge

p::WindowHost& host() { return p::window_host(); }
Pane pane(Window w, int id) { return host().item_pane(w, id); }

// Each check box and the switch it mirrors.
struct Switch {
  int id;
  uint8_t* flag;
};
// A row here is enough for init to show the flag and for command to store a click.
// kTestCorrectOnly has no row: init unchecks it by itself, and a click on it changes no flag here.
const Switch kSwitches[] = {
    {kTestPreset, &gl_TEST_PRESET},          {kTestShowTrans, &gl_TEST_SHOW_TRANS},
    {kTestShowRtf, &gl_TEST_SHOW_RTF},       {kTestShowMoreTrans, &gl_TEST_SHOWMORE_TRANS},
    {kTestCons, &gl_TEST_CONSECUTIVE},       {kTestShort, &gl_TEST_SHORT},
    {kTestRepeatEasy, &gl_TEST_REPEAT_EASY}, {kTestRepeatSession, &gl_TEST_REPEAT_SESSION},
    {kTestHard, &gl_TEST_HARD},              {kTestSound, &gl_TEST_SOUND},
    {kTestRetestHard, &gl_TEST_RETEST_HARD}, {kTestBlind, &gl_TEST_BLIND},
    {kTestBlindEn, &gl_TEST_BLIND_EN},       {kTestAuto, &gl_TEST_AUTO},
    {kTestBulkForced, &gl_TEST_SEARCH_IN_BULK_FORCED},
    {kTestRtfLimited, &gl_SEARCH_IN_C_LIMITED},
    {kTestClemma, &gl_TEST_SEARCH_IN_BULK_LEMMA},
};

// Null for an id without a row, which is how command tells a switch from the other controls.
// toggle_blind uses the result unchecked, but just for the two blind boxes, which have rows.
uint8_t* flag_of(int id) {
  for (const Switch& s : kSwitches)
    if (s.id == id) return s.flag;
  return nullptr;
}

struct Tip {
  int id;
  const char16_t* text;
};
const Tip kTips[] = {
    {kTestPreset, u"Зарежда думите от файла b.txt в папката alt (опция TEST_PRESET)"},
    {kTestSeconds, u"Интервалът AUTO в десети от секундата (10 = 1 сек., 20 = 2 сек. и т.н.) + десета от секундата за "
                   u"всяка буква"},
    {kTestBulkForced, u"Търси примери в цялата база (бавно!), дори ако думата е в готов rtf файл"},
    {kTestClemma, u"Показвай примери на лемата в долния панел при зареждане на всяка следваща дума"},
    {kTestRtfLimited, u"Търси примери в цялата база не повече от стойността на опцията RTF_TOTAL_LIMIT"},
    {kTestClock, u"Време на целия тест"},
    {kTestClock2, u"Време за превод на текущата дума"},
    {kTestClock3, u"Сума от времето за превод на всички дума (думи, преведени за време по-голямо от Auto, се считат "
                  u"за време Auto)"},
    {kTestClock4, u"Средно време за превод на дума (думи, преведени за време по-голямо от Auto, се считат за време "
                  u"Auto)"},
    {kTestShowTrans, u"Показвай кратък превод в долния панел при зареждане на всяка следваща дума"},
    {kTestShowMoreTrans, u"Показвай подробен превод в левия панел при зареждане на всяка следваща дума"},
    {kTestShowRtf, u"Показвай примери в долния панел при зареждане на всяка следваща дума"},
    {kTestLabelMin, u"Минимизирай всички прозорци"},
    {kTestInfo, u"Отваря прозорче. В него виждаш превода на копирана в клипборда или двойно кликната английска дума"},
};

p::FontSpec test_font(int points) { return {u"Microsoft Sans Serif", points, 500}; }

// A font that cannot be set is reported and the setup goes on.
void set_font(Window w, int id, int points) {
  if (!host().set_item_font(w, id, test_font(points)))
    p::message_box(hMain, u"Bad Font", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
}

void write_count_labels(Window w) {
  host().set_item_text(w, kTestLabelCt, cp1251::to_utf16(session_count_label()));
  host().set_item_text(w, kTestLabelCtAll, cp1251::to_utf16(all_count_label()));
}

// The from and to fields can be edited only while the preset switch is off, when the words do not
// come from the preset file.
void set_range_enabled(Window w) {
  host().enable_item(w, kTestFromField, gl_TEST_PRESET == 0);
  host().enable_item(w, kTestToField, gl_TEST_PRESET == 0);
}

// Without the translation the bottom pane turns grey and the two boxes that depend on it are
// disabled. Their flags keep their values, so switching it on again brings back the earlier
// choice.
void show_trans_state(Window w) {
  Pane bot = pane(w, kTestReBot);
  if (bot) bot->set_background_color(gl_TEST_SHOW_TRANS ? kBackground3 : kGreyBackground);
  host().enable_item(w, kTestShowRtf, gl_TEST_SHOW_TRANS != 0);
  host().enable_item(w, kTestShowMoreTrans, gl_TEST_SHOW_TRANS != 0);
}

// When no range can be read the fields stay as they are, which is empty in a new window.
void load_range(Window w) {
  if (auto r = read_test_range(dir_alt)) {
    host().set_item_text(w, kTestFromField, r->from);
    host().set_item_text(w, kTestToField, r->to);
  }
}

// The order matters: flags come before the boxes that show them, pane handles before colours,
// fonts and the message route, and the layout last.
void init(Window w) {
  // The flags are one byte wide, so an option must stay within 0 to 255; 256 would arrive as 0.
  gl_TEST_PRESET = uint8_t(option_int(opt_row::TEST_PRESET));
  gl_TEST_SHOW_TRANS = uint8_t(option_int(opt_row::TEST_SHOW_TRANS));
  gl_TEST_SHOW_RTF = uint8_t(option_int(opt_row::TEST_SHOW_RTF));
  gl_TEST_SHOWMORE_TRANS = uint8_t(option_int(opt_row::TEST_SHOWMORE_TRANS));
  gl_TEST_SHOWMORE_TRANS_EXTRA = uint8_t(option_int(opt_row::TEST_SHOWMORE_TRANS_EXTRA));
  gl_TEST_PRINT_ALL_INFO_IN_BIG = uint8_t(option_int(opt_row::TEST_PRINT_ALL_INFO_IN_BIG));
  gl_TEST_FONT_SIZE = uint8_t(option_int(opt_row::TEST_FONT_SIZE));
  // These switches start afresh with each window instead of coming from the options.
  // gl_SEARCH_IN_C_LIMITED is not set here: it keeps its present value, and its box shows that.
  gl_TEST_CONSECUTIVE = gl_TEST_REPEAT_EASY = gl_TEST_REPEAT_SESSION = gl_TEST_HARD = gl_TEST_SOUND = 0;
  gl_TEST_RETEST_HARD = gl_TEST_BLIND = gl_TEST_BLIND_EN = gl_TEST_AUTO = 0;
  gl_TEST_SEARCH_IN_BULK_FORCED = gl_TEST_SEARCH_IN_BULK_LEMMA = 0;
  gl_TEST_SHORT = 1;
  reset_test_cycle_counters();

  host().set_window_icon(w);
  host().set_item_text(w, p::kWindowTitle, u"Тестове");
  hTestReTop = pane(w, kTestReTop);
  hTestReWord = pane(w, kTestReWord);
  hTestReMid = pane(w, kTestReMid);
  hTestReBot = pane(w, kTestReBot);
  hTestReLeft = pane(w, kTestReLeft);
  host().set_item_text(w, kTestInfo, u"инфо");
  for (const Tip& t : kTips) host().set_item_tooltip(w, t.id, t.text);

  if (hTestReWord) hTestReWord->set_background_color(kWordBackground);
  if (hTestReTop) hTestReTop->set_background_color(kBackground1);
  if (hTestReLeft) hTestReLeft->set_background_color(kBackground1);
  if (Pane result = pane(w, kTestResult)) result->set_background_color(kResultBackground);
  // The change event tells command that the answer was edited, and the mouse events bring the
  // EN_MSGFILTER notices that notice() reads. Without them typing and word clicks would go
  // unnoticed.
  for (Pane pn : {hTestReTop, hTestReWord, hTestReMid, hTestReBot, hTestReLeft})
    if (pn) pn->set_event_mask(p::ENM_CHANGE | p::ENM_MOUSEEVENTS | p::ENM_SELCHANGE);
  set_font(w, kTestReWord, int(gl_TEST_FONT_SIZE));
  set_font(w, kTestReMid, int(gl_TEST_FONT_SIZE));
  for (int id : {kTestReTop, kTestReBot, kTestReLeft}) set_font(w, id, 8);
  if (hTestReBot) hTestReBot->set_target_device(0);
  for (Pane pn : {hTestReTop, hTestReLeft, hTestReBot})
    if (pn) pn->set_text_limit(kTextLimit);

  // The label shows the value in force, and a click on it switches between 3 and 4.
  gl_TEST_4 = is_maintainer_mode() ? 3 : 4;
  host().set_item_text(w, kTestLabel4, gl_TEST_4 == 3 ? u"3" : u"4");
  for (const Switch& s : kSwitches) host().set_item_checked(w, s.id, *s.flag != 0);
  host().set_item_checked(w, kTestCorrectOnly, false);
  set_range_enabled(w);
  show_trans_state(w);

  host().set_item_text(w, kTestResult, u"0 / 0");
  write_count_labels(w);
  load_range(w);
  // Counted in tenths of a second, so 100 is ten seconds. The field and the variable are set
  // together and must agree.
  host().set_item_text(w, kTestSeconds, u"100");
  gl_test_seconds = 100;

  // Must follow the filling of hTestReLeft, whose value is copied here.
  gl_test_route = {w, p::dialog_items().get_dlg_item(w, kTestLabelBot), hTestReLeft};
  const p::Rect d = host().desktop_rect(), r = host().window_rect(w);
  host().move_window(w, d.right - r.width(), d.bottom - r.height() - (is_maintainer_mode() ? 165 : 40), -1, -1);
  size_test(w);
}

void clear_window(Window w) {
  for (Pane pn : {hTestReWord, hTestReTop, hTestReMid, hTestReBot, hTestReLeft})
    if (pn) {
      // With the mask at 0 the emptied answer pane sends no change notice; otherwise clearing
      // would reach test_answer_changed as if the user had typed.
      const uint32_t mask = pn->set_event_mask(0);
      pn->set_text(u"");
      pn->set_event_mask(mask);
    }
  host().set_item_text(w, kTestLabelBot, u"");
  if (hInfo != 0) {
    if (hInfoReTop) hInfoReTop->set_text(u"");
    if (hInfoReBot) hInfoReBot->set_text(u"");
  }
  // Both timers stop before the clocks are set to zero, so no later tick writes over the zeros.
  host().kill_timer(w, kTestTimer);
  host().kill_timer(w, kWordTimer);
  for (int id : {kTestClock, kTestClock2, kTestClock3, kTestClock4}) host().set_item_text(w, id, kZeroClock);
  host().set_item_text(w, kTestResult, u"0 / 0");
}

void find_replace(Window w) {
  // Must be read before the call below, which makes hRepl valid. A window that was already open is
  // not placed again, so it stays where the user put it.
  const bool fresh = hRepl == 0 || !host().is_window(hRepl);
  const Window r = open_find_replace(ReplOwner::test_window);
  if (r == 0) return;
  if (fresh) {
    const p::Rect mine = host().window_rect(r), desk = host().desktop_rect();
    // At first 50 pixels from the right edge of the desktop. With a desktop 1920 wide and a window
    // of 400 that is 1470; if the test window ends at 1400, the 520 pixels beside it are enough
    // and x becomes 1405.
    int x = desk.right - mine.width() - 50;
    if (host().is_visible(w)) {
      const p::Rect t = host().window_rect(w);
      if (desk.right - t.right > mine.width()) x = t.right + 5;
    }
    // A third of the way down, unless the info window is open below the top edge: then the new
    // window goes to the roomier side of it. With info from 600 to 900 on a desktop 1040 high, 600
    // is more than 140, so it goes above.
    int y = desk.bottom / 3;
    if (hInfo != 0 && host().is_window(hInfo)) {
      const p::Rect info = host().window_rect(hInfo);
      if (info.top > 0) y = info.top > desk.bottom - info.bottom ? info.top - mine.height() : info.bottom;
    }
    host().move_window(r, x, y, -1, -1);
  }
  host().show_window(r, p::SW_SHOW);
  if (hReFocus && hReplReFind) {
    const p::CHARRANGE s = hReFocus->get_selection();
    const long n = s.cpMax - s.cpMin;
    // A selection of 2 to 127 characters becomes the text to find; a shorter or longer one is not
    // taken over.
    if (n >= 2 && n <= 127) {
      std::u16string t = hReFocus->get_text(p::GT_SELECTION);
      // Line ends become blanks, so the text to find is a single line.
      for (char16_t& c : t)
        if (c == u'\r' || c == u'\n') c = u' ';
      ACPtoREdefKill(hReplReFind, cp1251::from_utf16(t));
    }
  }
  if (hReplReFind) hReplReFind->set_focus();
}

// An empty list is reported before the pane is touched, so its present text stays.
void show_lines(Window w, const std::vector<std::string>& lines) {
  if (lines.empty()) {
    p::message_box(0, u"Няма добавени думи (празен файл).", u"", p::MB_OK | p::MB_ICONERROR);
    return;
  }
  Pane bot = pane(w, kTestReBot);
  if (!bot) return;
  bot->set_text(u"");
  for (const std::string& l : lines) WordbenchShowMessage(bot, l.c_str(), 1);
}

// Empties the easy and hard lists too, unlike the kTestEmpty command, which stops at the three
// session lists. Any answer but Yes changes nothing.
void empty_all(Window w) {
  if (p::message_box(0, u"Изтрива думите от всички сесии! Сигурни ли сте?", u"",
                     p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES)
    return;
  for (int row : {tested::session, tested::session_easy, tested::session_hard, tested::easy, tested::hard})
    erase_english_tested(row);
  // The question box has no owner, so the test window stays usable while it is open and may be
  // gone by now.
  if (host().is_window(w)) write_count_labels(w);
}

// Stops the timers first, so no tick comes during the teardown, and saves the range while the
// fields still exist. destroy_window then brings WM_DESTROY, and with it destroyed(), before the
// lines after it run.
void close(Window w) {
  host().kill_timer(w, kTestTimer);
  host().kill_timer(w, kWordTimer);
  if (gl_rtf_opened) close_rtf();
  save_test_range_to_file();
  host().destroy_window(w);
  if (hTest == w) hTest = 0;
  if (hBig != 0) host().check_menu_item(hBig, kItemVocabularyTest, false);
  // hMachine counts as soon as it exists, the other three windows only when visible. If none is
  // left, hBig may be running hidden with nothing for the user to close, so it is asked to close.
  const bool nothing_shown = hMachine == 0 && !(hBig != 0 && host().is_visible(hBig)) &&
                             !(hMain != 0 && host().is_visible(hMain)) && !(hInfo != 0 && host().is_visible(hInfo));
  if (nothing_shown && hBig != 0) host().send(hBig, p::WM_CLOSE);
}

void destroyed() {
  // Asked before the pane handles are cleared, while hReFocus can still be matched with them.
  if (is_test_pane(hReFocus)) hReFocus = nullptr;
  hTestReTop = hTestReWord = hTestReMid = hTestReBot = hTestReLeft = nullptr;
  gl_test_route = {};
  // A drag cut short by closing must not carry over into the next window, where size_test would
  // take its width from old mouse positions.
  gl_xSizing = 0;
}

// Word clicks are passed on from four panes; the answer pane is left out, so clicking there just
// edits.
std::intptr_t notice(std::intptr_t lp) {
  const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
  if (!n || !n->notification || n->notification->code != p::EN_MSGFILTER) return 0;
  if (n->id == kTestReTop || n->id == kTestReBot || n->id == kTestReWord || n->id == kTestReLeft)
    word_info_click(n->pane, n->notification->message, 77);
  return 0;
}

// Keeps one rule: a blind switch that is on needs gl_TEST_SOUND on. Switching sound off clears
// both blind switches, and switching either blind one on sets sound; switching a blind one off
// leaves sound as it is. The boxes are set along with the flags.
void toggle_blind(Window w, int id) {
  if (id == kTestSound && !gl_TEST_SOUND) {
    gl_TEST_BLIND = gl_TEST_BLIND_EN = 0;
    host().set_item_checked(w, kTestBlind, false);
    host().set_item_checked(w, kTestBlindEn, false);
  } else if ((id == kTestBlind || id == kTestBlindEn) && *flag_of(id)) {
    gl_TEST_SOUND = 1;
    host().set_item_checked(w, kTestSound, true);
  }
}

// Hidden windows are skipped, because minimising would make them show up in the taskbar.
void minimise_all() {
  for (Window x : {hTest, hMachine, hBig, hMain, hInfo, hBgText})
    if (x != 0 && host().is_window(x) && host().is_visible(x)) host().show_window(x, p::SW_MINIMIZE);
}

// The label names the next action and is also the state. It starts as "show", so the first click
// shows any hidden windows and turns it to "hide"; the second hides them. hBig and hInfo are not
// affected.
void show_or_hide_others(Window w) {
  const bool hide = host().item_text(w, kTestLabelShow) != u"show";
  host().set_item_text(w, kTestLabelShow, hide ? u"show" : u"hide");
  for (Window x : {hMachine, hMain, hBgText}) {
    if (x == 0 || !host().is_window(x)) continue;
    if (hide) host().show_window(x, p::SW_HIDE);
    else if (!host().is_visible(x)) host().show_window(x, p::SW_SHOW);
  }
}

// Ids are tried in order: the range of the popup commands, then the switches, then the remaining
// controls. The popup commands get the whole wp, including the notification code.
std::intptr_t command(Window w, std::uintptr_t wp) {
  const int id = int(wp & 0xFFFF);
  const unsigned code = unsigned(wp >> 16);
  if (id >= kFirstContextCommand && id <= kLastContextCommand) {
    ContextMenu(wp);
    return 0;
  }
  if (uint8_t* flag = flag_of(id)) {
    *flag = host().item_checked(w, id) ? 1 : 0;
    // Switched off, the translation leaves nothing to show in the two panes, so the old text goes
    // at once instead of staying until the next word.
    if (id == kTestShowTrans) {
      show_trans_state(w);
      if (!gl_TEST_SHOW_TRANS)
        for (Pane pn : {hTestReBot, hTestReLeft})
          if (pn) pn->set_text(u"");
    } else if ((id == kTestShowRtf || id == kTestShowMoreTrans) && !*flag) {
      for (Pane pn : {hTestReBot, hTestReLeft})
        if (pn) pn->set_text(u"");
    } else if (id == kTestPreset) {
      set_range_enabled(w);
    }
    // Must follow the storing of the flag above, because it reads the new value.
    toggle_blind(w, id);
    // Returns the caret to the answer pane, so the user can go on typing after a click on a box.
    SetFocusWB(hTestReMid);
    return 0;
  }
  switch (id) {
    case kTestNext: test_next_word(w, false); return 0;
    case kTestNew: test_next_word(w, true); return 0;
    case kTestOk: test_check_answer(w); return 0;
    case kTestReMid:
      // The pane reports other events with the same id; only a change of its text concerns the
      // test.
      if (code == kTestEnChange) test_answer_changed(w);
      return 0;
    case kTestEmpty:
      for (int row : {tested::session, tested::session_easy, tested::session_hard}) erase_english_tested(row);
      if (host().is_window(w)) write_count_labels(w);
      return 0;
    case kTestShow: show_lines(w, session_lists_lines()); return 0;
    case kTestEmptyAll: empty_all(w); return 0;
    case kTestShowAll: show_lines(w, all_lists_lines()); return 0;
    case kTestClear: clear_window(w); return 0;
    case kTestFind: find_replace(w); return 1;
    case kTestLabelMin: minimise_all(); return 0;
    case kTestLabel4:
      // Decided by the label's text, so the label and the value change together.
      gl_TEST_4 = host().item_text(w, kTestLabel4) != u"4" ? 4 : 3;
      host().set_item_text(w, kTestLabel4, gl_TEST_4 == 4 ? u"4" : u"3");
      return 0;
    case kTestLabelShow: show_or_hide_others(w); return 0;
    case kTestInfo:
      if (hBig != 0) host().send(hBig, p::WM_COMMAND, kBigInfo, 0);
      else create_info_window(0);
      return 0;
    case 8200: AudioFromMenuOrButton(); return 0;
    default: return 0;
  }
}

// A right click on a pane opens the popup menu; on four other controls it is a command of its own.
// The result is 1 when the click was used and 0 when it fell elsewhere.
std::intptr_t context_menu(Window w, std::uintptr_t wp, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  for (int id : {kTestReWord, kTestReTop, kTestReMid, kTestReBot, kTestReLeft})
    if (IsThisRETheContext(w, id, hMenuPopupAll, x, y)) return 1;
  if (IsThisRETheContextNoMenu(w, kTestLabelBot, x, y)) {
    gl_cancel = 1;
    host().set_item_text(w, kTestLabelBot, u"Canceled!");
    return 1;
  }
  if (IsThisRETheContextNoMenu(w, kTestClear, x, y)) {
    const p::Rect r = host().window_rect(w);
    host().move_window(w, r.left, r.top, 960, 720);
    host().set_item_text(w, p::kWindowTitle, u"Answers 1.01");
    host().set_item_text(w, kTestFind, u"Find");
    if (hInfo != 0) host().set_item_text(hInfo, p::kWindowTitle, u"En-Bg");
    // Goes through the same command as the button, so both ways of clearing do the same.
    host().send(w, p::WM_COMMAND, kTestClear, 0);
    return 1;
  }
  if (IsThisRETheContextNoMenu(w, kTestClock2, x, y)) {
    host().move_window(w, 0, 0, 806, 800);
    // Must follow the move, whose WM_SIZE lays the panes out first. A delta of -120 makes the left
    // pane 120 pixels wider and the bottom pane 120 narrower.
    size_test_less(w, -120);
    for (int id : {kTestReLeft, kTestReBot}) set_font(w, id, int(gl_TEST_FONT_SIZE));
    // Checking a box from code sends no command, so the flag is set by hand on the next line.
    host().set_item_checked(w, kTestAuto, true);
    gl_TEST_AUTO = 1;
    // 20 tenths are two seconds; the field and the variable are again set as a pair.
    host().set_item_text(w, kTestSeconds, u"20");
    gl_test_seconds = 20;
    return 1;
  }
  if (IsThisRETheContextNoMenu(w, kTestClock4, x, y)) {
    const p::Rect q = host().item_rect(w, kTestReBot);
    // This size lasts until the next size_test, which fits the pane to the window again.
    host().move_item(w, kTestReBot, q.left, q.top, 800, 480);
    set_font(w, kTestReBot, 10);
    return 1;
  }
  (void)wp;
  return 0;
}

// The left edge belongs to the strip and the far edge does not: with the left pane ending at 200
// and a width of 4, x from 200 to 203 hits. The top and bottom lines of the pane are outside.
bool in_strip(Window w, int x, int y) {
  const p::Rect l = host().item_rect(w, kTestReLeft);
  return x >= l.right && x < l.right + gl_test_splitter_width && y > l.top && y < l.bottom;
}

void mouse_move(Window w, std::uintptr_t keys, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  // The strip of the status line under the left pane cancels long jobs.
  const p::Rect l = host().item_rect(w, kTestReLeft);
  if (x < l.right && y > l.bottom) {
    host().set_item_text(w, kTestLabelBot, u"CANCELED!");
    gl_cancel = 1;
  }
  // The sizing cursor stays during a drag even when the mouse leaves the narrow strip.
  host().set_cursor(w, gl_xSizing || in_strip(w, x, y) ? p::Cursor::size_we : p::Cursor::arrow);
  // The keys must be the left button alone; with Shift, Ctrl or another button held the bar stands
  // still, but the drag is not ended.
  if (!gl_xSizing || keys != p::MK_LBUTTON) return;
  g_x_old = x;
  // The offset keeps the bar under the point where it was grabbed: caught at 202 with the edge at
  // 200, a mouse at 252 puts the bar at 250.
  const int bar = x - g_x_offset;
  host().show_drag_bar(w, {bar, l.top, bar + gl_test_splitter_width, l.bottom});
}

// Starts a drag when the press is inside the strip. Both positions are stored, so a press and
// release without a move gives size_test the old edge and the width stays.
void mouse_down(Window w, std::intptr_t lp) {
  const int x = p::point_x(lp), y = p::point_y(lp);
  if (!in_strip(w, x, y)) return;
  gl_xSizing = 1;
  g_x_offset = x - host().item_rect(w, kTestReLeft).right;
  g_x_old = x;
}

void mouse_up(Window w) {
  if (!gl_xSizing) return;
  host().hide_drag_bar(w);
  // The layout must run while gl_xSizing is still 1, since only then does size_test take the width
  // from the mouse; cleared earlier, the drag would have no effect.
  size_test(w);
  gl_xSizing = 0;
  host().set_cursor(w, p::Cursor::arrow);
}

// The dialog procedure: 0 leaves a message to the default handling, 1 says it is done. WM_CLOSE
// returns 1 because close() has already destroyed the window.
std::intptr_t proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init(w); return 0;
    case p::WM_SIZE:
      size_test(w);
      // In maintainer mode the status line shows the new client and window sizes after each change
      // of size.
      if (is_maintainer_mode()) {
        const p::Rect c = host().client_rect(w), r = host().window_rect(w);
        host().set_item_text(w, kTestLabelBot,
                             cp1251::to_utf16("client: x" + std::to_string(c.width()) + " y" +
                                              std::to_string(c.height()) + "  window: x" + std::to_string(r.width()) +
                                              " y" + std::to_string(r.height())));
      }
      return 0;
    case p::WM_CLOSE: close(w); return 1;
    case p::WM_DESTROY: destroyed(); return 0;
    case p::WM_NOTIFY: return notice(lp);
    case p::WM_CONTEXTMENU: return context_menu(w, wp, lp);
    case p::WM_TIMER: test_timer(w, int(wp)); return 0;
    case p::WM_MOUSEMOVE: mouse_move(w, wp, lp); return 0;
    case p::WM_LBUTTONDOWN: mouse_down(w, lp); return 0;
    case p::WM_LBUTTONUP: mouse_up(w); return 0;
    case p::WM_COMMAND: return command(w, wp);
    default: return 0;
  }
}

}  // namespace

p::DialogTemplate test_window_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kTestDialog;
  t.title = u"Dialog";
  t.cx = 475;
  t.cy = 340;
  t.style = p::kDialogCaption;
  // Items with negative ids are frames and captions that the code here does not address. The three
  // labels ending in true are those whose clicks command handles. size_test moves the top, left
  // and bottom panes and the status line; the other items keep the places given here.
  t.items = {
      {-1, K::group_box, u"Checked list", 2, 14, 194, 37},
      {-5, K::group_box, u"", 2, 121, 72, 18},
      {-6, K::group_box, u"", 284, 132, 69, 20},
      {-7, K::group_box, u"", 284, 150, 115, 19},
      {-8, K::group_box, u"", 355, 132, 115, 20},
      {kTestReTop, K::pane, u"", 79, 52, 394, 50},
      {kTestReWord, K::pane, u"", 79, 104, 132, 15},
      {kTestReMid, K::pane, u"", 79, 120, 132, 33},
      {kTestReBot, K::pane, u"", 136, 170, 337, 151},
      {kTestReLeft, K::pane, u"", 2, 170, 131, 151},
      {kTestNext, K::button, u"Next", 248, 121, 34, 14},
      {kTestOk, K::button, u"Ok", 213, 121, 34, 14},
      {kTestNew, K::button, u"New test", 213, 136, 34, 14},
      {kTestClear, K::button, u"Clear", 248, 136, 34, 14},
      {kTestFind, K::button, u"Find+replace", 270, 34, 48, 14},
      {kTestInfo, K::button, u"Info", 324, 34, 30, 14},
      {kTestEmpty, K::button, u"empty", 68, 21, 26, 13},
      {kTestShow, K::button, u"show", 95, 21, 26, 13},
      {kTestEmptyAll, K::button, u"empty", 68, 35, 26, 13},
      {kTestShowAll, K::button, u"show", 95, 35, 26, 13},
      {kTestLabelCt, K::label, u"(count)", 126, 23, 63, 12},
      {kTestLabelCtAll, K::label, u"(count)", 126, 35, 63, 12},
      {-2, K::label, u"from:", 203, 20, 18, 8},
      {kTestFromField, K::number, u"", 223, 20, 40, 13},
      {-3, K::label, u"to:", 211, 35, 10, 8},
      {kTestToField, K::number, u"", 223, 35, 40, 13},
      {kTestSeconds, K::number, u"", 321, 138, 26, 12},
      {-4, K::label, u"result:", 4, 144, 22, 8},
      {kTestResult, K::pane, u"", 28, 143, 48, 12},
      {kTestLabel, K::label, u"", 83, 155, 127, 12},
      {kTestLabelBot, K::label, u"", 2, 327, 467, 12},
      {kTestClock, K::label, u"0:00:00:000", 354, 105, 45, 11},
      {kTestClock2, K::label, u"0:00:00:000", 213, 105, 45, 11},
      {kTestClock3, K::label, u"0:00:00:000", 307, 105, 45, 11},
      {kTestClock4, K::label, u"0:00:00:000", 260, 105, 45, 11},
      {kTestLabelMin, K::label, u"min", 440, 35, 21, 12, true},
      {kTestLabel4, K::label, u"4", 64, 53, 14, 10, true},
      {kTestLabelShow, K::label, u"show", 415, 35, 21, 12, true},
      {kTestCorrectOnly, K::check_box, u"Correct only", 8, 26, 55, 10},
      {kTestCons, K::check_box, u"Consecutive", 8, 38, 55, 10},
      {kTestShort, K::check_box, u"Short input", 8, 53, 51, 10},
      {kTestRepeatEasy, K::check_box, u"Repeat easy", 8, 65, 57, 10},
      {kTestRepeatSession, K::check_box, u"Repeat session", 8, 77, 65, 10},
      {kTestHard, K::check_box, u"Hard only", 8, 89, 55, 10},
      {kTestSound, K::check_box, u"Lemma only", 8, 101, 55, 10},
      {kTestRetestHard, K::check_box, u"Retest hard", 8, 113, 54, 10},
      {kTestBlind, K::check_box, u"Blind", 8, 127, 31, 10},
      {kTestBlindEn, K::check_box, u"En", 45, 127, 24, 10},
      {kTestPreset, K::check_box, u"From file", 270, 20, 43, 10},
      {kTestAuto, K::check_box, u"Auto", 288, 140, 30, 10},
      {kTestBulkForced, K::check_box, u"Force", 359, 140, 34, 10},
      {kTestRtfLimited, K::check_box, u"Limit", 393, 140, 30, 10},
      {kTestClemma, K::check_box, u"Lem", 425, 140, 29, 10},
      {kTestShowTrans, K::check_box, u"Show", 288, 157, 33, 10},
      {kTestShowMoreTrans, K::check_box, u"More", 322, 157, 32, 10},
      {kTestShowRtf, K::check_box, u"Example", 354, 157, 43, 10},
  };
  return t;
}

// There is at most one test window: an open one is returned as it is, neither moved nor focused.
// During create_dialog init runs, so the panes are ready when the call returns. The result is 0
// when the dialog cannot be made.
Window create_test_window() {
  if (hTest != 0 && host().is_window(hTest)) return hTest;
  hTest = host().create_dialog(test_window_template(), proc);
  if (hTest == 0) return 0;
  host().set_item_text(hTest, p::kWindowTitle, WBtitleT);
  const p::Rect d = host().desktop_rect(), r = host().window_rect(hTest);
  // Replaces the place that init gave: a window of 960 by 720 on a desktop of 1920 by 1040 goes to
  // 480, 160.
  host().move_window(hTest, d.left + (d.width() - r.width()) / 2, d.top + (d.height() - r.height()) / 2, -1, -1);
  host().show_window(hTest, p::SW_SHOW);
  // With the focus on this button the space bar starts a test.
  host().set_item_focus(hTest, kTestNew);
  return hTest;
}

// Switching off saves the range before the window goes, as close() does, but it does not check
// whether other windows are still shown and so does not close hBig.
void toggle_test_window(Window main, bool open) {
  if (open) {
    create_test_window();
  } else if (hTest != 0 && host().is_window(hTest)) {
    save_test_range_to_file();
    const Window w = hTest;
    host().destroy_window(w);
    hTest = 0;
  }
  // The mark follows the handle and not `open`, so a window that could not be created leaves the
  // item unchecked.
  if (main != 0) host().check_menu_item(main, kItemVocabularyTest, hTest != 0);
}

// The left pane keeps its width when the window is resized, and the bottom pane takes up the
// difference. In a client area 700 wide, with the left pane at 4 and 200 wide, the bottom pane
// starts at 208 and is 489 wide, ending 3 pixels before the edge.
void size_test(Window w) {
  const p::Rect cl = host().client_rect(w);
  // A minimised window has no client area; laying out then would squeeze the panes and lose the
  // divider's place.
  if (cl.width() <= 0 || cl.height() <= 0) return;
  const p::Rect B = host().item_rect(w, kTestLabelBot), T = host().item_rect(w, kTestReTop),
                P = host().item_rect(w, kTestReLeft), Q = host().item_rect(w, kTestReBot);
  host().move_item(w, kTestReTop, T.left, T.top, cl.right - T.left - 3, T.height());
  int width = P.width();
  // During a drag the width runs from the pane's left edge to the bar. The limits below then hold
  // it at 20 or more and leave 27 pixels beside it: 4 for the gap, 3 for the margin and 20 for the
  // bottom pane.
  if (gl_xSizing) width = (g_x_old - g_x_offset) - P.left;
  // A drag never leaves either pane without room.
  width = std::max(20, std::min(width, cl.right - P.left - 27));
  host().move_item(w, kTestReLeft, P.left, P.top, width, cl.bottom - P.top - B.height() - 2);
  host().move_item(w, kTestReBot, P.left + width + 4, Q.top, cl.right - P.left - width - 7,
                   cl.bottom - Q.top - B.height() - 2);
  host().move_item(w, kTestLabelBot, B.left, cl.bottom - B.height(), B.width(), B.height());
  gl_test_splitter_width = host().item_rect(w, kTestReBot).left - host().item_rect(w, kTestReLeft).right;
}

// Moves the divider by -delta pixels; both edges shift together, so the gap stays. With -120 a
// left pane of 200 becomes 320, and a bottom pane at 208, 489 wide, goes to 328 with 369. No
// limits are applied, so the caller must choose a delta that leaves both panes some width.
void size_test_less(Window w, int delta) {
  const p::Rect P = host().item_rect(w, kTestReLeft), Q = host().item_rect(w, kTestReBot);
  host().move_item(w, kTestReLeft, P.left, P.top, P.width() - delta, P.height());
  host().move_item(w, kTestReBot, Q.left - delta, Q.top, Q.width() + delta, Q.height());
  gl_test_splitter_width = host().item_rect(w, kTestReBot).left - host().item_rect(w, kTestReLeft).right;
}

// The pane handles and switches are left alone: destroyed() clears the handles, and init sets most
// switches for the next window.
void reset_test_window_state() {
  gl_test_splitter_width = 4;
  g_x_old = g_x_offset = 0;
}

}  // namespace wb
