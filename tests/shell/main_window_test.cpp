#include "shell/windows/main/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "pipeline/stress/restore_text.h"
#include "pipeline/run/text_run.h"
#include "foundation/pane_output.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/files/opened_files.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_controls.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// What the run's phases saw.
struct Seen {
  int runs = 0;
  int depth = 0, max_depth = 0;
  std::string text;
  std::function<void()> during;
};
Seen* g_seen = nullptr;

void watch(TextRun& run) {
  if (!g_seen) return;
  ++g_seen->runs;
  g_seen->max_depth = std::max(g_seen->max_depth, ++g_seen->depth);
  g_seen->text = run.text;
  if (g_seen->during) {
    auto during = std::move(g_seen->during);
    g_seen->during = nullptr;
    during();
  }
  --g_seen->depth;
}

class MainWindowTest : public ::testing::Test {
 protected:
  p::MemoryWindowHost& windows = p::default_window_host();
  testkit::DataBuilder d;
  Seen seen;
  std::vector<std::string> startup_phases;

  void SetUp() override {
    g_seen = &seen;
    testing_main::start_program(d);
    ASSERT_NE(hBig, 0u);
    ASSERT_NE(hBigReRight, nullptr);
    // The window's own logic is tested on the watching phase alone.
    for (const RunPhase& ph : run_phases()) startup_phases.push_back(ph.name);
    clear_run_phases();
    add_run_phase({PhaseId::report_end, "watch", watch});
  }
  void TearDown() override {
    clear_run_phases();
    reset_main_window_state();
    g_seen = nullptr;
  }
  void type(std::u16string_view text) { hBigReRight->replace_selection(text, true); }
};

TEST_F(MainWindowTest, EveryEditRunsTheWholeTextOnce) {
  EXPECT_EQ(p::status_labels().text(hBigLabel, 0), u"") << "no placeholder before the first run";
  const std::uint32_t mask = hBigReRight->event_mask();
  EXPECT_EQ(mask, 0x41A0011u);
  type(u"Добър ден");
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 9);
  EXPECT_EQ(gl_main_runs, 1);
  EXPECT_EQ(seen.runs, 1);
  EXPECT_EQ(bf_GL, "Добър ден"_cp);
  type(u", свят");
  EXPECT_EQ(gl_main_runs, 2);
  EXPECT_EQ(bf_GL, "Добър ден, свят"_cp);
  EXPECT_EQ(hBigReRight->event_mask(), mask);  // restored after each run
  // A typed text keeps its caret.
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 15);
}

// A long text without commas sent to the fast run ("Yes") says the run's
// elapsed and processor times, both measured from the run's start: on the
// test's clock the process ran long before the run, and a run's only time
// is the question it asks, answered 2.5 s (1.25 s of processor) later
// (the text put in runs first, the run asked for after it).
TEST_F(MainWindowTest, AFastRunSaysTimesFromItsStart) {
  std::u16string text;
  while (text.size() < 4000) text += u"котка куче. ";
  p::FakeClock clock;
  clock.advance_us(40'000'000);
  clock.set_cpu_time_us(9'000'000);
  struct SlowAnswer : p::MessageBoxHost {
    p::FakeClock& clock;
    int asked = 0;
    explicit SlowAnswer(p::FakeClock& c) : clock(c) {}
    int show(const p::MessageBoxCall&) override {
      ++asked;
      clock.advance_us(2'500'000);
      clock.set_cpu_time_us(clock.cpu_time_us() + 1'250'000);
      return p::IDYES;
    }
  } answer(clock);
  struct Installed {
    Installed(p::Clock& c, p::MessageBoxHost& h) {
      p::set_clock(&c);
      p::set_message_box_host(&h);
    }
    ~Installed() {
      p::set_clock(nullptr);
      p::set_message_box_host(nullptr);
    }
  } installed(clock, answer);
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  windows.send(hBig, p::WM_COMMAND, kRunAgain, 0);
  EXPECT_GE(answer.asked, 1);
  EXPECT_EQ(p::status_labels().text(hBig, kBigStatusLine), u"Sent. done! Time: 2.500 (1.250)");
}

// With the plain-copy option a run writes the text without its marks and
// offers to switch the option off.
TEST_F(MainWindowTest, ThePlainCopyOptionWritesTheFileAndOffersToSwitchItself) {
  gl_REMOVE_STRESS_AND_PHRASES = 1;
  auto& boxes = p::default_message_box_host();
  boxes.clear();
  boxes.answers = {p::IDOK, p::IDYES};
  type(u"к`ъщЪ и вод`а.");
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"ORIGINAL");
  EXPECT_EQ(restore_text_last_name(), "ORIGINAL.txt");
  std::ifstream in(d.start_dir() / "ORIGINAL.txt", std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "къща и вода."_cp);
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[1].text, u"Да изключа ли опцията за генериране на изходния файл без у-я и фразиране?");
  EXPECT_EQ(gl_REMOVE_STRESS_AND_PHRASES, 0);
  EXPECT_FALSE(windows.menu_item(hBig, kItemRemoveStress).checked);
  EXPECT_TRUE(windows.menu_item(hBig, kItemRemoveStress).enabled);
}

TEST_F(MainWindowTest, AChangeDuringARunRunsOnceAfterIt) {
  type(u"първи");
  seen.during = [] {
    // The run lets events through: two requests for a run arrive meanwhile.
    p::window_host().send(hBig, p::WM_COMMAND, kRunAgain, 0);
    p::default_window_host().command(hBig, kBigRefresh);
  };
  type(u" втори");
  EXPECT_EQ(seen.max_depth, 1);  // never nested
  EXPECT_EQ(gl_main_runs, 3);    // the first, the edit, one deferred run
  EXPECT_EQ(bf_GL, "първи втори"_cp);
}

TEST_F(MainWindowTest, SwallowedAndEmptyChangesStartNoRun) {
  gl_info_printed = 1;
  type(u"а");
  EXPECT_EQ(gl_main_runs, 0);
  EXPECT_EQ(gl_info_printed, 0);
  type(u"б");
  EXPECT_EQ(gl_main_runs, 1);
  hBigReRight->set_selection({0, -1});
  type(u"");
  EXPECT_EQ(gl_main_runs, 1);
  EXPECT_TRUE(bf_GL.empty());  // the last run's text is released
}

TEST_F(MainWindowTest, TextFromAFileStartsAtTheTop) {
  type(u"ред едно\rред две");
  fg_from_dropped = 1;
  hBigReRight->set_selection({3, 5});
  p::default_window_host().command(hBig, kBigRefresh);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 0);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMax, 0);
  EXPECT_EQ(fg_from_dropped, 0);
}

TEST_F(MainWindowTest, ClearEmptiesThePanesWithoutARun) {
  type(u"текст");
  hBigReLeft->set_text(u"report");
  hBigReBot->set_text(u"info");
  gl_fg_Poveche_ot_edna_tabulacia = 1;
  p::default_window_host().command(hBig, kBigClear);
  EXPECT_EQ(gl_fg_Poveche_ot_edna_tabulacia, 0);  // the two-tabs message may show again
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  EXPECT_EQ(p::get_text(hBigReLeft), u"");
  EXPECT_EQ(p::get_text(hBigReBot), u"");
  EXPECT_EQ(gl_main_runs, 1);
  EXPECT_EQ(hBigReRight->event_mask(), 0x41A0011u);
  EXPECT_TRUE(bf_GL.empty());
  EXPECT_EQ(p::status_labels().text(hBigLabel, 0), u"");
  EXPECT_EQ(windows.item_text(hBig, 0), WBtitleCurrentBig);
}

TEST_F(MainWindowTest, StartUpRegistersTheReportAndStressPhasesOnce) {
  const auto count = [&](const char* name) {
    return std::count(startup_phases.begin(), startup_phases.end(), std::string(name));
  };
  EXPECT_EQ(count("word pass"), 1);
  EXPECT_EQ(count("unknown words"), 1);
  EXPECT_EQ(count("clause stress"), 1);
}

// An undo or a redo is an edit like any other: the text runs again.
TEST_F(MainWindowTest, UndoAndRedoRunTheTextAgain) {
  type(u"едно");
  type(u" две");
  ASSERT_EQ(gl_main_runs, 2);
  p::default_window_host().command(hBig, kBigUndo);
  EXPECT_EQ(p::get_text(hBigReRight), u"едно");
  EXPECT_EQ(gl_main_runs, 3);
  p::default_window_host().command(hBig, kBigRedo);
  EXPECT_EQ(p::get_text(hBigReRight), u"едно две");
  EXPECT_EQ(gl_main_runs, 4);
  EXPECT_EQ(hBigReRight->event_mask(), 0x41A0011u);
}

TEST_F(MainWindowTest, PanesFollowTheWindowSize) {
  p::window_host().move_window(hBig, 0, 0, 1000, 646);  // client 1000 x 646
  // The panes start 4 pixels below Refresh (bottom 63) and 2 right of the
  // clear button (right 30); the status line (16 high) keeps 22 free below.
  p::Rect left = windows.item_rect(hBig, kBigReLeft);
  p::Rect text = windows.item_rect(hBig, kBigReRight);
  p::Rect bottom = windows.item_rect(hBig, kBigReBot);
  ASSERT_EQ(windows.item_rect(hBig, kBigRefresh).bottom, 63);
  ASSERT_EQ(windows.item_rect(hBig, kBigClear).right, 30);
  EXPECT_EQ(left.left, 32);
  EXPECT_EQ(left.top, 67);
  EXPECT_EQ(left.width(), 384);  // 0.4 of 1000 - 30 - 3 - 5
  EXPECT_EQ(text.left, 32 + 384 + 3);
  EXPECT_EQ(text.right, 997);
  EXPECT_EQ(text.height(), 518);  // 0.93 of 646 - 22 - 67
  EXPECT_EQ(bottom.top, 67 + 518 + 3);
  EXPECT_EQ(bottom.bottom, left.bottom);
  EXPECT_EQ(left.bottom, 646 - 22);
  gl_big_right_ratio = 2.0;  // out of range: the pane is kept at 97 %
  size_big(hBig);
  EXPECT_EQ(windows.item_rect(hBig, kBigReRight).height(), 540);
  gl_big_right_ratio = 0.01;  // and at 4 %
  size_big(hBig);
  EXPECT_EQ(windows.item_rect(hBig, kBigReRight).height(), 22);
}

// The maintainer's curation buttons wrap at the client's right edge, and
// the panes start below their last row; wide enough, they keep two rows.
// The left column (clr, then the web buttons) follows the panes down and
// up again, in its order and spacing, no button over another.
TEST_F(MainWindowTest, TheMaintainersButtonRowsWrapAtTheRightEdge) {
  const std::span<const int> ids = main_curation_buttons();
  for (size_t i = 0; i + 3 < ids.size(); ++i) windows.show_item(hBig, ids[i], true);
  const std::span<const int> web = main_web_buttons();
  const int web_gap = windows.item_rect(hBig, web[0]).top - windows.item_rect(hBig, kBigClear).bottom;
  for (int width : {640, 1000, 2000, 640}) {
    SCOPED_TRACE(width);
    p::window_host().move_window(hBig, 0, 0, width, 646);
    const p::Rect client = windows.client_rect(hBig);
    int lowest = 0;
    std::vector<p::Rect> placed;
    for (size_t i = 0; i + 3 < ids.size(); ++i) {
      const p::Rect r = windows.item_rect(hBig, ids[i]);
      EXPECT_LE(r.right, client.right) << ids[i];
      for (const p::Rect& o : placed)
        EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) << ids[i];
      placed.push_back(r);
      lowest = std::max(lowest, r.bottom);
    }
    EXPECT_GT(windows.item_rect(hBig, kBigReLeft).top, lowest);
    EXPECT_GT(windows.item_rect(hBig, kBigReRight).top, lowest);
    const p::Rect clr = windows.item_rect(hBig, kBigClear);
    EXPECT_EQ(clr.top, windows.item_rect(hBig, kBigReLeft).top);
    EXPECT_EQ(windows.item_rect(hBig, web[0]).top - clr.bottom, web_gap);
    p::Rect above = clr;
    for (int id : web) {
      const p::Rect b = windows.item_rect(hBig, id);
      EXPECT_GE(b.top, above.bottom) << id;
      EXPECT_LT(b.right, windows.item_rect(hBig, kBigReLeft).left) << id;
      above = b;
    }
    if (width == 2000) {
      EXPECT_EQ(lowest, windows.item_rect(hBig, kBigRefresh).bottom) << "two rows";
    }
  }
}

TEST_F(MainWindowTest, ClosingItEndsTheProgramOnlyWhenNoDictionaryWindowShows) {
  p::DialogTemplate repl;
  repl.id = 120;
  // A visible dictionary window keeps the program running.
  p::DialogTemplate add;
  add.id = 106;
  hMain = windows.create_dialog(add, [](Window, unsigned m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
    if (m == p::WM_CLOSE) close_dictionary_window();
    return m == p::WM_CLOSE;
  });
  windows.show_window(hMain, p::SW_SHOW);
  hRepl = windows.create_dialog(repl, nullptr);
  Window big = hBig;
  windows.send(big, p::WM_CLOSE);
  EXPECT_FALSE(windows.is_window(big));
  EXPECT_EQ(hBig, 0u);
  EXPECT_EQ(hBigReRight, nullptr);
  EXPECT_NE(hRepl, 0u);
  EXPECT_NE(hMain, 0u);
  // Without it, the shutdown runs: the satellites go.
  hBig = create_main_window();
  windows.show_window(hMain, p::SW_HIDE);
  windows.send(hBig, p::WM_CLOSE);
  EXPECT_EQ(hRepl, 0u);
  EXPECT_EQ(hMain, 0u);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

using ClipboardCaptureTest = MainWindowTest;

TEST_F(ClipboardCaptureTest, ACopyFillsTheMainWindowAndSwitchesCapturingOff) {
  ASSERT_EQ(isCopyTranslate_gl, 1);
  gl_AUTO_CLIPBOARD_DISABLE = 1;
  gl_TRANSLATE_CLIPBOARD = 1;
  fg_run_first = 0;
  gl_log = "old log";
  windows.set_item_checked(hBig, kBigSpellClip, true);
  windows.set_item_checked(hBig, kBigActive, false);
  gl_BIG_ACTIVE = 0;
  p::default_clipboard().put_text_w(u"копиран текст");
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hBigReRight), u"копиран текст");
  EXPECT_EQ(windows.flashes(hBig), 1);
  EXPECT_FALSE(windows.item_checked(hBig, kBigSpellClip)) << "the box shows capturing is off";
  EXPECT_TRUE(windows.item_checked(hBig, kBigActive));
  EXPECT_EQ(gl_BIG_ACTIVE, 0) << "the box only";
  EXPECT_EQ(gl_main_runs, 1);
  EXPECT_EQ(bf_GL, "копиран текст"_cp);
  EXPECT_EQ(gl_isFromClipboard, 1);
  EXPECT_EQ(fg_from_clipboard, 0);  // the run used and cleared it
  EXPECT_TRUE(gl_log.empty());
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 0);
  p::default_clipboard().put_text_w(u"втори");
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hBigReRight), u"копиран текст");  // the next copy is not taken
  EXPECT_EQ(windows.flashes(hBig), 1);
}

TEST_F(ClipboardCaptureTest, OnTheFirstRunTheSecondCaptureSwitchesItOff) {
  gl_AUTO_CLIPBOARD_DISABLE = 1;
  gl_TRANSLATE_CLIPBOARD = 1;
  fg_run_first = 1;
  p::default_clipboard().put_text_w(u"едно");
  on_clipboard_change();
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 1);
  p::default_clipboard().put_text_w(u"две");
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hBigReRight), u"две");
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 0);
}

TEST_F(ClipboardCaptureTest, OwnCopiesBusyClipboardAndDictionaryMode) {
  gl_AUTO_CLIPBOARD_DISABLE = 0;
  gl_TRANSLATE_CLIPBOARD = 1;
  hBigReRight->replace_selection(u"мой текст", true);
  // The program's own copies are never taken, whatever number of notices
  // each raises (under X11 one for the clearing and one for the setting),
  // and the next copy of another program still is.
  CopyToClipboard(u"own");
  on_clipboard_change();
  on_clipboard_change();
  CopyToClipboardA("own too");
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hBigReRight), u"мой текст");
  EXPECT_EQ(windows.flashes(hBig), 0);
  p::default_clipboard().put_text_w(u"чужд");
  // Another program holds the clipboard: nothing is taken.
  p::default_clipboard().set_held_by_other(true);
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hBigReRight), u"мой текст");
  p::default_clipboard().set_held_by_other(false);
  // The dictionary window was active last: its look-up field takes it.
  p::MemoryRichPane lookup;
  hAddReShort = &lookup;
  gl_SPELLING_MODE = 0;
  on_clipboard_change();
  EXPECT_EQ(p::get_text(&lookup), u"чужд");
  EXPECT_EQ(p::get_text(hBigReRight), u"мой текст");
  EXPECT_EQ(windows.flashes(hBig), 0) << "the main window's button stays still";
  hAddReShort = nullptr;
  // Into the main window: the user's text comes back with one undo.
  gl_SPELLING_MODE = 1;
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hBigReRight), u"чужд");
  ASSERT_TRUE(hBigReRight->undo());
  EXPECT_EQ(p::get_text(hBigReRight), u"мой текст");
  EXPECT_EQ(bf_GL, "мой текст"_cp) << "the text is analysed again";
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

std::vector<std::pair<int, std::u16string>> items_of(const p::MenuItem& menu) {
  std::vector<std::pair<int, std::u16string>> out;
  for (const auto& m : menu.items) out.push_back({m.id, m.caption});
  return out;
}

TEST_F(MainWindowTest, FileAndFormatMenusWithTheirIds) {
  auto bar = windows.menu_bar(hBig);
  ASSERT_GE(bar.size(), 2u);
  EXPECT_EQ(bar[0].caption, u"Файл");
  EXPECT_EQ(items_of(bar[0]), (std::vector<std::pair<int, std::u16string>>{
                                  {9787, u"Отвори\tCtrl+O"},
                                  {9788, u"Запиши\tCtrl+S"},
                                  {9789, u"Запиши като UTF-8 файл"},
                                  {0, u""},
                                  {9792, u"Запомни избрания текст като маркер"},
                                  {9793, u"Отиди на запомнения маркер"}}));  // no recent file yet
  EXPECT_EQ(bar[1].caption, u"Формат");
  EXPECT_EQ(bar[1].items.size(), 6u);
  for (int id : {9787, 9788, 9789, 9794, 9795, 9796, 9797, 9798})
    EXPECT_TRUE(windows.menu_item(hBig, id).enabled) << id;
  EXPECT_TRUE(windows.menu_item(hBig, 9793).enabled);
}

TEST_F(MainWindowTest, BookmarkCommandsSaveAndFindTheSelection) {
  type(u"едно две три две");
  hBigReRight->set_selection({5, 8});
  hReFocus = hBigReRight;
  ASSERT_TRUE(windows.choose(hBig, kItemSaveBookmark));
  ASSERT_TRUE(std::filesystem::exists(dir_alt / "bookmarkW.txt"));
  hBigReRight->set_selection({0, 0});
  ASSERT_TRUE(windows.choose(hBig, kItemLoadBookmark));
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 5);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMax, 8);
}

TEST_F(MainWindowTest, ARunOverAFileMakesItTheRecentFile) {
  auto file = d.raw("story.txt", "Имало едно време"_cp);
  dropped_file(nullptr, hBigReRight, cp1251::utf8_to_utf16(file.string()).c_str());
  EXPECT_EQ(gl_main_runs, 1);
  EXPECT_EQ(read_recent_file(), cp1251::utf8_to_utf16(file.string()));
  // A window made now offers it, and the item opens it again.
  Window big = hBig;
  hBig = create_main_window();
  windows.destroy_window(big);
  EXPECT_EQ(windows.menu_item(hBig, kItemRecent).caption, cp1251::utf8_to_utf16(file.string()));
  ASSERT_TRUE(windows.choose(hBig, kItemRecent));
  EXPECT_EQ(p::get_text(hBigReRight), u"Имало едно време");
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// Files dropped on the panes: what a file manager's drop brings.
class MainWindowDropTest : public MainWindowTest {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    std::filesystem::path f = d.start_dir() / name;
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
  bool drop(p::RichPane* pane, const std::filesystem::path& file) {
    return dynamic_cast<p::PaneCore*>(pane)->drop_files({cp1251::utf8_to_utf16(file.string())});
  }
};

TEST_F(MainWindowDropTest, ADroppedFileOpensInTheTextPaneAndRunsOnce) {
  windows.set_item_checked(hBig, kBigRealTime, true);
  gl_REAL_TIME = gl_TRANSLATE_CLIPBOARD = 1;
  const auto file = write("текст.txt", "\xEF\xBB\xBFедно две");
  ASSERT_TRUE(drop(hBigReRight, file));
  EXPECT_EQ(p::get_text(hBigReRight), u"едно две");
  EXPECT_EQ(seen.runs, 1);
  EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), u" " + cp1251::utf8_to_utf16(file.string()));
  // "On" is ticked; real time and the clipboard capture stop.
  EXPECT_TRUE(windows.item_checked(hBig, kBigActive));
  EXPECT_FALSE(windows.item_checked(hBig, kBigRealTime));
  EXPECT_EQ(gl_REAL_TIME, 0);
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 0);
  EXPECT_EQ(cp1251::utf16_to_utf8(gl_droppedW), file.string());
  // With real time off the opened text's edits start no run, before a
  // click into the pane and after it.
  auto* pane = dynamic_cast<p::PaneCore*>(hBigReRight);
  pane->set_selection({8, 8});
  pane->type_text(u" три");
  pane->send_input(p::WM_LBUTTONDOWN);
  pane->type_text(u" четири");
  EXPECT_EQ(seen.runs, 1);
  EXPECT_EQ(p::get_text(hBigReRight), u"едно две три четири");
}

TEST_F(MainWindowDropTest, Utf16FilesWithTheirMarkOpenInEitherByteOrder) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"little-endian", std::string("\xFF\xFE\x34\x04\x43\x04\r\0\n\0x\0", 12)},
      {"big-endian", std::string("\xFE\xFF\x04\x34\x04\x43\0\r\0\n\0x", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hBigReRight->set_text(u"");
    ASSERT_TRUE(drop(hBigReRight, write("utf16.txt", c.bytes)));
    EXPECT_EQ(p::get_text(hBigReRight), u"ду\rx");
    EXPECT_EQ(gl_0D0A, 1);
    EXPECT_EQ(gl_fg_ansi, 0);
    EXPECT_EQ(gl_fg_utf8header, 0);
  }
}

TEST_F(MainWindowDropTest, AFolderIsNamedAndLoadsNothing) {
  hBigReRight->set_text(u"kept");
  const std::filesystem::path folder = d.start_dir() / "texts";
  std::filesystem::create_directories(folder);
  p::default_message_box_host().clear();
  drop(hBigReRight, folder);
  EXPECT_EQ(p::get_text(hBigReRight), u"kept");
  ASSERT_EQ(p::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(p::default_message_box_host().calls[0].text,
            u"\u201E" + cp1251::utf8_to_utf16(folder.string()) +
                u"\u201C е папка, а не текстов файл; отворете или пуснете текстов файл.");
}

TEST_F(MainWindowDropTest, TheBottomPaneTakesAFileAndTheListOnlyRtf) {
  ASSERT_TRUE(drop(hBigReBot, write("долу.txt", "bottom")));
  EXPECT_EQ(p::get_text(hBigReBot), u"bottom");
  EXPECT_EQ(seen.runs, 0) << "only the text pane runs";
  ASSERT_TRUE(drop(hBigReLeft, write("list.txt", "plain")));
  EXPECT_EQ(p::get_text(hBigReLeft), u"");
  ASSERT_FALSE(p::default_message_box_host().calls.empty());
  EXPECT_NE(p::default_message_box_host().calls.back().text.find(u"RTF"), std::u16string::npos);
}

TEST_F(MainWindowDropTest, AnRtfListBringsItsRightHandCompanion) {
  write("pair_right.rtf", "{\\rtf1 right side}");
  ASSERT_TRUE(drop(hBigReLeft, write("pair.rtf", "{\\rtf1 left side}")));
  EXPECT_EQ(p::get_text(hBigReLeft), u"left side");
  EXPECT_EQ(p::get_text(hBigReRight), u"right side");
  EXPECT_EQ(hBigReRight->get_selection().cpMin, 0);
  EXPECT_EQ(seen.runs, 0) << "the companion is loaded with the events off";
  // A name in capitals has no companion.
  write("PAIR2_right.rtf", "{\\rtf1 x}");
  hBigReRight->set_text(u"");
  ASSERT_TRUE(drop(hBigReLeft, write("PAIR2.RTF", "{\\rtf1 y}")));
  EXPECT_EQ(p::get_text(hBigReRight), u"");
}

TEST_F(MainWindowDropTest, AfterOnIsSwitchedTheListTakesNoDrop) {
  windows.click_check(hBig, kBigActive);
  windows.click_check(hBig, kBigActive);
  EXPECT_FALSE(drop(hBigReLeft, write("x.rtf", "{\\rtf1 x}")));
  EXPECT_EQ(p::get_text(hBigReLeft), u"");
}

TEST_F(MainWindowTest, TheRarityLegendShowsTheRareWordColours) {
  const std::vector<std::uint32_t> legend = windows.item_swatches(hBig, kBigColors);
  EXPECT_EQ(legend, rarity_legend());
  EXPECT_EQ(legend.size(), 5u);
  EXPECT_EQ(std::set<std::uint32_t>(legend.begin(), legend.end()).size(), legend.size());
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(MainWindowTest, EscWhileARunLetsEventsThroughSetsCancel) {
  gl_cancel = 0;
  seen.during = [] {
    p::default_event_pump().post_esc(hBig);
    unfreeze2();
  };
  type(u"текст");
  EXPECT_EQ(seen.runs, 1);
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(p::event_pump().cancel_flag(), nullptr) << "the run's flag goes with it";
  // Outside a run a pump's Esc cancels nothing.
  gl_cancel = 0;
  p::default_event_pump().post_esc(hBig);
  unfreeze2();
  EXPECT_EQ(gl_cancel, 0);
}

// The run's pauses hold the windows' paints back (the window is painted
// once, after the run), and the hold goes with the run, also when a
// request served in a pause makes another run after it.
TEST_F(MainWindowTest, ARunHoldsThePaintsOfItsPausesUntilItEnds) {
  bool held_during = false;
  seen.during = [&held_during] {
    held_during = p::event_pump().paints_held() && p::event_pump().paint_every_ms() > 0;
    p::window_host().send(hBig, p::WM_COMMAND, kRunAgain, 0);  // served in a pause
  };
  type(u"текст");
  EXPECT_TRUE(held_during);
  EXPECT_EQ(seen.runs, 2) << "the run asked for in the pause came after the first";
  EXPECT_FALSE(p::event_pump().paints_held());
}

}  // namespace
}  // namespace wb
