/*
 * Runs the program's start, its use and its end on in-memory windows and recorded message boxes,
 * over data folders built for the test. A test writes settings and data files and registers the
 * makers of its windows, and only then calls start_wordbench, which reads them; after that it
 * sends commands, closes, tray events or paints and looks at window handles, captions, boxes and
 * saved files. Handles, edition switches and hosts are process-wide state shared with the program.
 * The tests on a second copy fork a child that meets the first copy over a socket, and where
 * WB_WORDBENCH is defined the real program is run as a separate process.
 */
#include "shell/startup/lifecycle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/wait.h>
#include <csignal>
#include <chrono>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/versions.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "foundation/settings.h"
#include "platform/fatal_error.h"
#include "platform/process.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "platform/clipboard.h"
#include "pipeline/tokens/token_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "shell/files/run_counter.h"
#include "shell/startup/popups.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "speech/packs.h"
#include "speech/speech_state.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace p = platform;
using testkit::DataBuilder;

p::DialogItem item(int id, p::ItemKind kind, std::u16string caption = {}) {
  p::DialogItem i;
  i.id = id;
  i.kind = kind;
  i.caption = std::move(caption);
  return i;
}

p::DialogTemplate dialog(int id, std::vector<p::DialogItem> items = {}) {
  p::DialogTemplate t;
  t.id = id;
  t.items = std::move(items);
  return t;
}

class LifecycleTest : public ::testing::Test {
 protected:
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  DataBuilder d;

  // Far below the default of 1340000, for which the empty-folder test gets the advice box about a
  // store that is too big.
  void SetUp() override { d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000"); }

  // A quiet start of the fixture's folder, one copy of many allowed.
  LifecycleOptions quiet_options(std::u16string file = {}) {
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    o.file = std::move(file);
    return o;
  }
  // The settings are written here, just before the start reads them, so a setting changed after
  // this call has no effect on the running copy.
  LifecycleState& start(std::u16string file = {}) {
    d.write_settings();
    return start_wordbench(quiet_options(std::move(file)));
  }
  // Texts of the boxes with this caption, in order.
  std::vector<std::u16string> boxes_captioned(std::u16string_view caption) const {
    std::vector<std::u16string> out;
    for (const auto& c : boxes.calls)
      if (c.caption == caption) out.push_back(c.text);
    return out;
  }
  // A dictionary window as later windows will have it: its close goes to
  // the shutdown, its tray notices to the tray handler.
  void with_dictionary_window() {
    window_makers().dictionary_window = [this] {
      p::DialogTemplate t = dialog(106, {item(kAddShowLiveButton, p::ItemKind::button, u"Show Live"),
                                          item(kAddShowMainButton, p::ItemKind::button, u"Show Main")});
      return windows.create_dialog(t, [](Window, unsigned m, std::uintptr_t, std::intptr_t lp) -> std::intptr_t {
        // The close is passed on and then reported as handled by the nonzero result. Whether the
        // window is hidden or the program ends is decided in close_dictionary_window, by whether a
        // main window is open.
        if (m == p::WM_CLOSE) close_dictionary_window();
        if (m == p::WM_USER) on_tray_notice(lp);
        return m == p::WM_CLOSE;
      });
    };
  }
  void with_main_window() {
    window_makers().main_window = [this] {
      p::DialogTemplate t = dialog(117, {item(1171, p::ItemKind::pane)});
      Window w = windows.create_dialog(t, [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
      // The maker must also set the pane handle: the start puts the clipboard text or a handed
      // file into hBigReRight, and the tests read it from there.
      hBigReRight = windows.item_pane(w, 1171);
      return w;
    };
  }
  // A lemma list in the data folder: the start generates its word forms.
  void with_word_forms() {
    init_inflection_types();
    d.raw("alt/bgtypes2/_a2.txt",
          make_lemma_file_a2(cp1251::from_utf8("хляб 2\nвяра 43\nплета 145az\nград 1\nжена 41\nсело 54\n"
                                               "нов 76\nтук 188\nпреподавател 1\nучителка 41\n")));
  }
  void counter_before_this_run(int runs) {
    // The file holds the count before this run, in its encoded form. The start adds one, so 0
    // makes a first run and 149 makes run 150.
    d.raw("alt/set.txt", std::to_string(encode_run_count(runs)));
  }
};

TEST(EditionTitles, JoinNameAndVersionPerEdition) {
  build_edition_titles();
  EXPECT_EQ(WBtitle, u" Wordbench Dictionary 4.88");
  EXPECT_EQ(WBtitleEnglish, u" Wordbench English Demo revision 15");  // no blank added
  EXPECT_EQ(WBtitleM, u" Wordbench Translator 0.47");
  EXPECT_EQ(WBtitleM2, u" Wordbench Context 0.47");
  EXPECT_EQ(WBtitleCorpus, u" Wordbench Corpus 1.02");
  EXPECT_EQ(WBtitleT, u" Wordbench Answers 1.02");
  // With no edition switch set, the big window carries the spell checker's title.
  EXPECT_EQ(WBtitleCurrentBig, WBtitleS);
  gl_LITE_VERSION = 1;
  // The titles are put together once from the switches, so a changed LITE switch shows only after
  // they are built again. edition_title below looks at its switches when called and needs no
  // rebuild.
  build_edition_titles();
  EXPECT_EQ(WBtitleS, u" Wordbench Spell Checker Лайт " + wordbench_versionS);
  gl_MACHINE_TRANSLATION = 1;
  EXPECT_EQ(edition_title(), WBtitleM);
  gl_CORPUS_TRANSLATION = 1;
  EXPECT_EQ(edition_title(), WBtitleCorpus);  // the corpus edition goes first
}

TEST(MainWindowSize, FollowsTheDesktopWidth) {
  struct Case {
    int w, h, cx, cy;
  };
  // The share of the desktop's height goes down as the width goes up: 90% at widths 1024 and 1280,
  // 84% at 1536 and 1600, 80% at 1649 and 1920, cut to whole pixels. So 1024 high on a 1600 wide
  // desktop gives 860.16, that is 860, while on a 1280 wide one it gives 921.
  for (Case c : {Case{1920, 1080, 1190, 864}, Case{1600, 1024, 1022, 860}, Case{1280, 1024, 970, 921},
                 Case{1024, 768, 921, 691}, Case{1536, 900, 1022, 756}, Case{1649, 1000, 1022, 800}}) {
    SCOPED_TRACE(c.w);
    WindowSize s = main_window_size(c.w, c.h);
    EXPECT_EQ(s.cx, c.cx);
    EXPECT_EQ(s.cy, c.cy);
  }
}

TEST_F(LifecycleTest, SplashComesFirstAndIsGoneWhenTheWindowsAre) {
  with_main_window();
  d.setting("SPELL_CHECKER", "1");
  LifecycleState& s = start();
  const auto& made = windows.created();
  ASSERT_GE(made.size(), 3u);
  // The order of making is what counts: the splash must be up before the slower windows are built,
  // and its handle must be 0 again once they stand.
  EXPECT_EQ(made[0], kSplashDialog);
  EXPECT_EQ(made[1], 117);
  EXPECT_EQ(made[2], kLiveDialog);
  EXPECT_EQ(hStart, 0u);
  EXPECT_EQ(windows.find(kSplashDialog), 0u);
  EXPECT_GT(s.first_window_us, 0);
  // The main window: titled, sized for the desktop, at the origin, shown.
  ASSERT_NE(hBig, 0u);
  EXPECT_EQ(windows.item_text(hBig, 0), WBtitleS);
  p::Rect r = windows.window_rect(hBig);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.width(), 1190);
  EXPECT_EQ(r.height(), 864);
  EXPECT_TRUE(windows.is_visible(hBig));
  EXPECT_EQ(windows.foreground(), hBig);
  // The live window exists hidden, 20 pixels from the desktop's right edge.
  ASSERT_NE(hLive, 0u);
  EXPECT_FALSE(windows.is_visible(hLive));
  // The fixture's desktop is 1920 pixels wide, the same width that gives the main window its 1190
  // by 864.
  EXPECT_EQ(windows.window_rect(hLive).right, 1920 - 20);
  EXPECT_EQ(windows.item_text(hLive, kLiveMainButton), show_main);
  EXPECT_FALSE(windows.tray_icon_shown());  // the spell checker has no tray icon
  std::vector<std::string> steps;
  for (const StepTime& t : s.steps) steps.push_back(t.step);
  EXPECT_NE(std::find(steps.begin(), steps.end(), std::string("splash")), steps.end());
  // The last step noted is the windows, so nothing was left to do after them in this start.
  EXPECT_EQ(steps.back(), "windows");
  // Lowered to the idle priority class once, before the data (the in-memory
  // form counts it: the test's own process keeps its priority).
  EXPECT_EQ(p::idle_priority_requests(), 1);
}

// A start that shows its windows first leaves the text tables, the
// first-run message and the start-up clipboard capture to the main
// window's first paint; whatever the user does first meets them done.
struct FollowingWorkCase {
  const char* name;
  // What comes first after start_wordbench; true when it was a user action
  // whose command reached the main window.
  std::function<bool(p::MemoryWindowHost&)> first;
};

class FollowingWorkTest : public LifecycleTest, public ::testing::WithParamInterface<FollowingWorkCase> {};

constexpr int kTestButton = 900;
// Both are at file scope because the window's procedure captures nothing. The test sets them back
// first, as it runs once for each trigger.
bool g_tables_at_command = false;
int g_commands = 0;

TEST_P(FollowingWorkTest, IsDoneBeforeAnythingTheUserDoes) {
  g_tables_at_command = false;
  g_commands = 0;
  window_makers().main_window = [this] {
    p::DialogTemplate t = dialog(117, {item(1171, p::ItemKind::pane), item(kTestButton, p::ItemKind::button, u"go")});
    Window w = windows.create_dialog(t, [](Window, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
      if (m == p::WM_COMMAND && wp == kTestButton) {
        ++g_commands;
        // The state is noted at the moment the command arrives. Looked at after the click, the
        // tables would be there even if they had been built too late for the command.
        g_tables_at_command = main_token_table.exists() && bgtext_token_table.exists() && bgmul_ct > 0;
      }
      return 0;
    });
    hBigReRight = windows.item_pane(w, 1171);
    return w;
  };
  // A stored count of 0 makes this the first run, so the first-run message belongs to the work
  // that waits.
  counter_before_this_run(0);
  d.setting("SPELL_CHECKER", "1");
  d.write_settings();
  with_word_forms();
  p::default_clipboard().put_text_w(u"копиран при старта");
  LifecycleOptions o = quiet_options();
  o.capture_clipboard = true;
  // This option splits the start: the windows are shown, and the tables, the message, the
  // clipboard text and the word forms wait for the first paint or whatever comes before it.
  o.finish_after_paint = true;
  LifecycleState& s = start_wordbench(o);

  // The main window is up; what follows it waits.
  ASSERT_NE(hBig, 0u);
  EXPECT_TRUE(windows.is_visible(hBig));
  EXPECT_TRUE(windows.deferred_work_waiting());
  EXPECT_FALSE(main_token_table.exists());
  EXPECT_FALSE(bgtext_token_table.exists());
  EXPECT_TRUE(boxes_captioned(WBtitleS).empty());
  EXPECT_EQ(hBigReRight->get_text(), u"");
  EXPECT_EQ(bgmul_ct, 0);
  // -1 stands until the word forms have been loaded; afterwards the field equals bgmul_ct.
  EXPECT_EQ(s.report.store.word_forms, -1);
  EXPECT_GT(bgtypesct, 0) << "the inflection types are complete before the windows";
  // The count is known; its save (two waits for the disk) follows too.
  EXPECT_EQ(run_counter, 1);
  const std::filesystem::path counter = d.alt_dir() / "set.txt";
  // The counter in memory is already 1 while the file still holds the encoded 0. The file changes
  // with the work that follows.
  EXPECT_EQ(file_bytes(counter), std::to_string(encode_run_count(0)));

  // The trigger runs here, and by the time it returns the waiting work must be done, whichever of
  // the four it was.
  const bool user_action = GetParam().first(windows);
  EXPECT_FALSE(windows.deferred_work_waiting());
  EXPECT_TRUE(main_token_table.exists());
  EXPECT_TRUE(bgtext_token_table.exists());
  EXPECT_EQ(boxes_captioned(WBtitleS).size(), 1u);
  EXPECT_EQ(hBigReRight->get_text(), u"копиран при старта");
  EXPECT_GT(bgmul_ct, 20);
  EXPECT_EQ(s.report.store.word_forms, bgmul_ct);
  // "жената" is not in the lemma list, which has only "жена", so finding it shows that the forms
  // were generated and can be looked up.
  ASSERT_NE(find_word_form("жената"_cp.data()), nullptr);
  EXPECT_EQ(file_bytes(counter), std::to_string(encode_run_count(1)));
  if (user_action) {
    // The click that set the work off must still arrive, and once only.
    EXPECT_EQ(g_commands, 1);
    EXPECT_TRUE(g_tables_at_command);
  }
  EXPECT_EQ(s.steps.back().step, std::string("after the first paint"));
  // Nothing runs twice.
  EXPECT_FALSE(windows.paint(hBig));
  EXPECT_FALSE(finish_start_now());
  EXPECT_EQ(boxes_captioned(WBtitleS).size(), 1u);
}

// Only Click sends a command, so only it should return true. In the other three the expected
// result of the call is turned into false; an unexpected one gives true, and the check for one
// command then fails.
INSTANTIATE_TEST_SUITE_P(
    Triggers, FollowingWorkTest,
    ::testing::Values(FollowingWorkCase{"Paint", [](p::MemoryWindowHost& w) { return !w.paint(hBig); }},
                      FollowingWorkCase{"Loop", [](p::MemoryWindowHost& w) { return w.run_loop() != 0; }},
                      FollowingWorkCase{"Click", [](p::MemoryWindowHost& w) { return w.click(hBig, kTestButton) == 0; }},
                      FollowingWorkCase{"ClipboardChange", [](p::MemoryWindowHost&) { return !finish_start_now(); }}),
    [](const ::testing::TestParamInfo<FollowingWorkCase>& i) { return std::string(i.param.name); });

// An edition that starts on its main window keeps the dictionary window
// hidden: it is made after the main window's first paint and stands then
// as a start that made it first leaves it (hidden, its Live caption set,
// the focus fields on its look-up field, the focused pane the main
// window's). Where something at start may need it, it comes first.
struct DictionaryTimingCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> settings;
  bool finish_after_paint;
  // True when the dictionary window should still be missing as start_wordbench returns, and be
  // made by the first paint.
  bool later;
};

class DictionaryWindowTimingTest : public LifecycleTest,
                                   public ::testing::WithParamInterface<DictionaryTimingCase> {};

TEST_P(DictionaryWindowTimingTest, IsMadeLateOnlyBehindAShownMainWindow) {
  const DictionaryTimingCase& c = GetParam();
  window_makers().dictionary_window = [this] {
    Window w = windows.create_dialog(dialog(106, {item(kAddShowLiveButton, p::ItemKind::button, u"?"),
                                                  item(1047, p::ItemKind::pane)}),
                                     [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
    hAddReShort = windows.item_pane(w, 1047);
    // Both makers take the focus for their own pane, so the window made last would keep it. The
    // checks at the end ask for the same focus in either order, which means the start has to put
    // it right.
    hAddReShort->set_focus();
    return w;
  };
  window_makers().main_window = [this] {
    Window w = windows.create_dialog(dialog(117, {item(1171, p::ItemKind::pane)}),
                                     [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
    hBigReRight = windows.item_pane(w, 1171);
    hBigReRight->set_focus();
    return w;
  };
  for (const auto& [key, value] : c.settings) d.setting(key, value);
  d.write_settings();
  LifecycleOptions o = quiet_options();
  o.finish_after_paint = c.finish_after_paint;
  start_wordbench(o);
  // This has to be looked at before the paint below, which makes the window if it was left for
  // later.
  EXPECT_EQ(hMain == 0, c.later);
  if (hBig != 0) windows.paint(hBig);
  else if (hMain != 0) windows.paint(hMain);
  EXPECT_FALSE(windows.deferred_work_waiting());

  ASSERT_NE(hMain, 0u);
  const auto& made = windows.created();
  const auto at = [&](int id) { return std::find(made.begin(), made.end(), id) - made.begin(); };
  if (hBig != 0) {
    // The places in the list of made windows show the order: template 106 after 117 when it is
    // made late, before it otherwise.
    EXPECT_EQ(at(106) > at(117), c.later);
  }
  // The maker gave the button the caption "?", so the right caption must have been set after the
  // window was made, on the late path too.
  EXPECT_EQ(windows.item_text(hMain, kAddShowLiveButton), show_live);
  EXPECT_EQ(hReFocus, hAddReShort);
  // The previous pane is checked as well, since a late window that moved the focus twice could
  // leave the main window's pane in one of the two fields.
  EXPECT_EQ(hReFocusPrev, hAddReShort);
  if (hBig != 0) {
    EXPECT_FALSE(windows.is_visible(hMain));
    EXPECT_EQ(p::focused_pane(), hBigReRight);
  }
}

// Only the spell checker with the work put off makes the dictionary window late. Doing everything
// at once, showing the info window at start, or starting in the dictionary edition each bring it
// first.
INSTANTIATE_TEST_SUITE_P(
    Editions, DictionaryWindowTimingTest,
    ::testing::Values(
        DictionaryTimingCase{"SpellCheckerAfterPaint", {{"SPELL_CHECKER", "1"}}, true, true},
        DictionaryTimingCase{"SpellCheckerAtOnce", {{"SPELL_CHECKER", "1"}}, false, false},
        DictionaryTimingCase{"InfoWindowAtStart", {{"SPELL_CHECKER", "1"}, {"SHOW_INFO", "1"}}, true, false},
        DictionaryTimingCase{"DictionaryEdition", {{"SPELL_CHECKER", "0"}, {"START_MAIN_WINDOW", "1"}}, true, false}),
    [](const ::testing::TestParamInfo<DictionaryTimingCase>& i) { return std::string(i.param.name); });

// Without the option the start does it all before it returns (the tests'
// and the console's start).
TEST_F(LifecycleTest, AStartWithoutTheOptionLeavesNothingForLater) {
  with_main_window();
  d.setting("SPELL_CHECKER", "1");
  start();
  EXPECT_FALSE(windows.deferred_work_waiting());
  EXPECT_TRUE(main_token_table.exists());
  EXPECT_TRUE(bgtext_token_table.exists());
}

// The info window at start runs before the loop: with it (and in
// maintainer mode) the word forms load before the windows.
TEST_F(LifecycleTest, TheInfoWindowAtStartFindsTheWordFormsLoaded) {
  with_main_window();
  d.setting("SPELL_CHECKER", "1").setting("SHOW_INFO", "1");
  d.write_settings();
  with_word_forms();
  LifecycleOptions o = quiet_options();
  o.finish_after_paint = true;
  LifecycleState& s = start_wordbench(o);
  // Without SHOW_INFO the same start still has no word forms at this point; they would come with
  // the first paint.
  EXPECT_GT(bgmul_ct, 0);
  EXPECT_EQ(s.report.store.word_forms, bgmul_ct);
  EXPECT_TRUE(windows.deferred_work_waiting());  // the text tables still follow
}

// SHOW_INFO opens the info window through the main window's "инфо" once
// the main window has its place and size: the info window is placed beside
// it.
TEST_F(LifecycleTest, TheInfoWindowAskedForAtStartOpensBesideTheSizedMainWindow) {
  for (const char* show_info : {"1", "0"}) {
    SCOPED_TRACE(show_info);
    // Static because the window's procedure captures nothing, and emptied at the top of each
    // round.
    static std::vector<p::Rect> main_at_info;
    main_at_info.clear();
    window_makers().main_window = [this] {
      return windows.create_dialog(dialog(117, {}), [](Window w, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        // The rectangle is taken while the command is being handled. Had command 1272 come before
        // the window was moved and sized, the recorded size would not be 1190 by 864.
        if (m == p::WM_COMMAND && wp == 1272) main_at_info.push_back(p::default_window_host().window_rect(w));
        return 0;
      });
    };
    d.setting("SPELL_CHECKER", "1");
    d.setting("SHOW_INFO", show_info);
    start();
    if (show_info[0] == '1') {
      ASSERT_EQ(main_at_info.size(), 1u);
      EXPECT_EQ(main_at_info[0].left, 0);
      EXPECT_EQ(main_at_info[0].width(), 1190);
      EXPECT_EQ(main_at_info[0].height(), 864);
    } else {
      EXPECT_TRUE(main_at_info.empty());
    }
    // The next round starts in the same process, so the window and its handle are cleared for it
    // to make its own.
    if (hBig != 0) windows.destroy_window(hBig);
    hBig = 0;
  }
}

TEST_F(LifecycleTest, StartingLineNamesTheEditionThatStarts) {
  d.setting("SPELL_CHECKER", "0").write_settings();
  init_settings(d.start_dir());
  build_edition_titles();
  EXPECT_EQ(starting_line(), WBtitle + u" стартира…");  // no SPELL_CHECKER: the dictionary
  // The switches are added one after another and not taken back, so the checks also give their
  // rank: English tests goes before the dictionary, and the English version goes before both.
  gl_ENGLISH_TEST = 1;
  EXPECT_EQ(starting_line(), u"\"English tests\" стартира…");
  gl_ENGLISH_VERSION = 1;
  EXPECT_EQ(starting_line(), u"\t" + WBtitleEnglish + u" starting...");
}

TEST_F(LifecycleTest, MissingStartFolderSaysSoAndStartsOnDefaults) {
  with_main_window();
  std::filesystem::path missing = d.start_dir() / "no such folder";
  LifecycleOptions o = testkit::quiet_start(missing);
  start_wordbench(o);
  auto oops = boxes_captioned(u"Oops!");
  ASSERT_FALSE(oops.empty());
  // Only the first box is compared, because a start on the defaults may have more to say after it.
  EXPECT_EQ(oops[0], u"\nCannot change to folder " + cp1251::utf8_to_utf16(missing.string()) +
                         u", reason: No such file or directory, (errno = 2)\n");
  EXPECT_NE(hLive, 0u);  // the start went on
}

TEST_F(LifecycleTest, EmptyStartFolderStartsWithWhatCouldBeLoaded) {
  with_main_window();
  testkit::TempDir empty;
  LifecycleOptions o = testkit::quiet_start(empty.path());
  start_wordbench(o);
  // The defaults' store size is far above what nothing needs: the advice box.
  auto oops = boxes_captioned(u"Oops!");
  ASSERT_EQ(oops.size(), 1u);
  // The needed number is left out of the comparison, as it follows from the data that could be
  // loaded.
  EXPECT_TRUE(oops[0].starts_with(u"Option MAX_TOKENS_IN_ALL_DICTIONARIES too big: 1340000, needed: "));
  // No settings: the defaults make the spell checker with its main window.
  ASSERT_NE(hBig, 0u);
  EXPECT_TRUE(windows.is_visible(hBig));
  // The data folder is set below the start folder even when nothing is there.
  EXPECT_EQ(dir_alt, empty.path() / "alt");
}

TEST_F(LifecycleTest, DamagedSettingsEndWithTheCapacityBox) {
  // The check squares gl_suf_all_ct: 207 times 207 is 42849, so 42848 is the largest value that is
  // still too small.
  d.setting("MAX_UNIQUE_TOKENS4", "42848");
  d.write_settings();
  EXPECT_EXIT(
      {
        class Echo : public p::MessageBoxHost {
          int show(const p::MessageBoxCall& c) override {
            std::fprintf(stderr, "box %s\n", cp1251::utf16_to_utf8(c.text).c_str());
            return p::IDOK;
          }
        } echo;
        p::set_message_box_host(&echo);
        start();
      },
      ::testing::ExitedWithCode(1), "box gl_suf_all_ct \\^ 2 is bigger than MAX_UNIQUE_TOKENS4 \\(42849 > 42848\\)");
}

TEST_F(LifecycleTest, TrayIconToggleTheLiveAndDictionaryWindows) {
  with_dictionary_window();
  d.setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "1");
  start();
  ASSERT_NE(hMain, 0u);
  EXPECT_TRUE(windows.is_visible(hMain));
  ASSERT_TRUE(windows.tray_icon_shown());
  EXPECT_EQ(gl_icon_exists, 1);
  // Each of the two windows has a button for the other, and its caption must follow the other's
  // state. The dictionary window is visible, so the live window offers to hide it.
  EXPECT_EQ(windows.item_text(hLive, kLiveMainButton), hide_main);

  // A left press turns the live window on or off and a right press the dictionary window. Both are
  // pressed twice, so the way back is checked with its captions too.
  windows.tray_event(p::WM_LBUTTONDOWN);
  EXPECT_TRUE(windows.is_visible(hLive));
  EXPECT_EQ(windows.item_text(hMain, kAddShowLiveButton), hide_live);
  windows.tray_event(p::WM_LBUTTONDOWN);
  EXPECT_FALSE(windows.is_visible(hLive));
  EXPECT_EQ(windows.item_text(hMain, kAddShowLiveButton), show_live);

  windows.tray_event(p::WM_RBUTTONDOWN);
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_EQ(windows.item_text(hLive, kLiveMainButton), show_main);
  windows.tray_event(p::WM_RBUTTONDOWN);
  EXPECT_TRUE(windows.is_visible(hMain));
  EXPECT_EQ(windows.foreground(), hMain);
  EXPECT_EQ(windows.item_text(hMain, kAddShowMainButton), hide_main);

  // The balloon is cut to 255 characters, so a text of 300 arrives shortened.
  balloon = std::u16string(300, u'ж');
  windows.tray_event(p::WM_MOUSEMOVE);
  EXPECT_EQ(windows.tray_balloon(), std::u16string(255, u'ж'));
  gl_TRANSLATE_IN_TRAY_BALLOON = 0;
  balloon = u"other";
  windows.tray_event(p::WM_MBUTTONDOWN);
  // With the switch at 0 the new text does not reach the tray, and the balloon still holds the
  // earlier 255 letters.
  EXPECT_EQ(windows.tray_balloon(), std::u16string(255, u'ж'));
}

TEST_F(LifecycleTest, WithoutATrayTheLiveWindowShows) {
  with_dictionary_window();
  windows.set_tray_available(false);
  d.setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "0");
  start();
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_EQ(gl_icon_exists, 0);
  // The dictionary window starts hidden here and there is no icon to bring it back, so without the
  // live window the user would have nothing on the screen to work with.
  EXPECT_TRUE(windows.is_visible(hLive));
  EXPECT_EQ(windows.item_text(hMain, kAddShowLiveButton), hide_live);
}

TEST_F(LifecycleTest, LiveWindowButtonsAndClose) {
  with_dictionary_window();
  d.setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "1").setting("START_LIVE_CLIPBOARD", "1");
  start();
  ASSERT_TRUE(windows.is_visible(hLive));
  EXPECT_EQ(windows.item_text(hMain, kAddShowLiveButton), hide_live);
  // 1114 twice: back to where it was.
  windows.command(hLive, kLiveMainButton);
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_EQ(windows.item_text(hLive, kLiveMainButton), show_main);
  windows.command(hLive, kLiveMainButton);
  EXPECT_TRUE(windows.is_visible(hMain));
  EXPECT_EQ(windows.item_text(hLive, kLiveMainButton), hide_main);
  // Closing it with the dictionary window hidden leaves that hidden.
  windows.show_window(hMain, p::SW_HIDE);
  windows.send(hLive, p::WM_CLOSE);
  // Unlike the dictionary window's tray toggle, this close destroys the window, so the handle and
  // the pane pointer must both be cleared and the dictionary window's button must offer to show it
  // again.
  EXPECT_EQ(hLive, 0u);
  EXPECT_EQ(hLiveRe, nullptr);
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_EQ(windows.item_text(hMain, kAddShowLiveButton), show_live);
}

TEST_F(LifecycleTest, AboutBoxShowsTheProductAndTheRunCount) {
  counter_before_this_run(149);
  start();
  EXPECT_EQ(run_counter, 150);
  std::u16string text, runs;
  // Set before the box is opened: show_about_box does not return until the box is closed, so the
  // texts are read and OK is pressed from inside it.
  windows.on_modal = [&](Window w) {
    text = windows.item_text(w, kAboutText);
    runs = windows.item_text(w, kAboutRuns);
    windows.command(w, kAboutOk);
  };
  show_about_box(0);
  EXPECT_EQ(text, gl_about_text);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(runs, u"run 150 times");
  EXPECT_EQ(windows.find(kAboutDialog), 0u);
}

TEST_F(LifecycleTest, FirstRunMessagePerEdition) {
  with_main_window();
  counter_before_this_run(0);
  d.setting("SPELL_CHECKER", "1");
  start();
  ASSERT_EQ(fg_run_first, 1);
  auto msgs = boxes_captioned(WBtitleS);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_TRUE(msgs[0].starts_with(u"Вие стартирате версия " + wordbench_versionS +
                                  u" на Wordbench Spell Checker за първи път.\r\n"));
  // The box belongs to the main window, which therefore has to exist before the message is shown.
  EXPECT_EQ(boxes.calls.back().owner, hBig);
}

// The dictionary edition's first-run text sends the user to what this
// system has (the font that sets stress accents on their letters), not to
// another system's settings nor to a file the folder lacks; its lines are
// whole paragraphs, which the box wraps itself.
TEST_F(LifecycleTest, TheDictionaryEditionsFirstRunTextFitsThisSystem) {
  with_dictionary_window();
  counter_before_this_run(0);
  d.setting("SPELL_CHECKER", "0");
  start();
  auto msgs = boxes_captioned(WBtitle);
  ASSERT_EQ(msgs.size(), 1u);
  const std::u16string& m = msgs[0];
  EXPECT_TRUE(m.starts_with(u"Вие стартирате версия " + wordbench_version + u" на речника за първи път."));
  EXPECT_EQ(m.find(u"Control Panel"), std::u16string::npos);
  EXPECT_EQ(m.find(u".txt"), std::u16string::npos) << "no file of the folder is named";
  EXPECT_EQ(m.find(u"dejavu"), std::u16string::npos) << "that face draws the accents beside their letters";
  EXPECT_NE(m.find(u"apt-get install fonts-open-sans"), std::u16string::npos);
  // Walks the text line by line. The step of 2 passes over \r\n, and after the last line it goes
  // beyond the end and stops the loop. A paragraph broken by hand would leave a line that ends in
  // neither a full stop nor a bracket.
  for (size_t at = 0, end; at < m.size(); at = end + 2) {
    end = m.find(u"\r\n", at);
    if (end == std::u16string::npos) end = m.size();
    const std::u16string line = m.substr(at, end - at);
    EXPECT_TRUE(line.empty() || line.ends_with(u".") || line.ends_with(u")")) << cp1251::utf16_to_utf8(line);
  }
  EXPECT_EQ(boxes.calls.back().owner, hMain);
}

// An error that ends the program names where the text was kept in the
// interface's language.
TEST_F(LifecycleTest, TheKeptTextLineSpeaksTheInterfacesLanguage) {
  with_main_window();
  start();
  // The start puts the interface's wording in place. Without a start the same note is in English,
  // as the kept text tests expect.
  EXPECT_EQ(p::kept_text_line({u"/x/a.txt", u""}), u"Текстът ви е записан в /x/a.txt");
  EXPECT_EQ(p::kept_text_line({u"", u"/x: full"}), u"Текстът ви не можа да бъде записан: /x: full");
}

// The sample start folder as a user gets it: its first start is run 1 with
// the first-run message, and the 60th start asks about a new version.
TEST_F(LifecycleTest, TheSampleFolderCountsFromItsFirstStart) {
  with_main_window();
  testkit::TempDir user;
  // The folder is copied because the start and the counter write into it.
  std::filesystem::copy(WB_SAMPLE_DIR, user.path(), std::filesystem::copy_options::recursive);
  LifecycleOptions o = testkit::quiet_start(user.path());
  start_wordbench(o);
  ASSERT_EQ(option_int(opt_row::SPELL_CHECKER), 1);
  EXPECT_EQ(run_counter, 1);
  EXPECT_EQ(fg_run_first, 1);
  auto first = boxes_captioned(WBtitleS);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].starts_with(u"Вие стартирате версия " + wordbench_versionS +
                                   u" на Wordbench Spell Checker за първи път.\r\n"));
  boxes.clear();
  // The start was run 1 and these 58 calls bring the count to 59, with no box on the way. The
  // question has to come with the next call and not earlier.
  for (int run = 2; run < 60; ++run) update_counter_file();
  EXPECT_EQ(run_counter, 59);
  EXPECT_TRUE(boxes.calls.empty());
  // The answer is queued before the call, since the box asks for it while update_counter_file is
  // running.
  boxes.answers.push_back(p::IDNO);
  update_counter_file();
  EXPECT_EQ(run_counter, 60);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"Wordbench Spell Checker е стара."), std::u16string::npos);
  EXPECT_EQ(boxes.calls[0].flags, unsigned(p::MB_YESNO));
}

// The folder `scripts/run --english` makes: the sample folder with the
// dictionary converted from Debian's data, in the dictionary edition. Its
// start shows no "Oops!" box (the store's capacity fits it).
TEST_F(LifecycleTest, TheEnglishFolderStartsWithoutAnOopsBox) {
  namespace fs = std::filesystem;
  const fs::path build = fs::path(WB_REAL_START_DIR).parent_path();
  const fs::path script = fs::path(WB_SAMPLE_DIR).parent_path().parent_path() / "scripts/lib/english_folder.sh";
  // The folder is made from built data and tools. Where one of them is missing, the test is
  // skipped rather than failed.
  for (const fs::path& needed : {build / "data_en/b_en_bg.txt", build / "devtools/wbdev", build / "tools/pack_list"})
    if (!fs::exists(needed)) GTEST_SKIP() << "not built: " << needed;
  testkit::TempDir user;
  const std::string command = script.string() + " '" + build.string() + "' '" + (user.path() / "en").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The program's own windows are used here in place of the small stand-alone templates, so their
  // state is reset at the end for the tests that follow.
  register_dictionary_window();
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(user.path() / "en");
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);
  std::string shown;
  // The texts are joined so that a failure shows what the boxes said.
  for (const std::u16string& t : boxes_captioned(u"Oops!")) shown += cp1251::utf16_to_utf8(t) + "\n";
  EXPECT_TRUE(shown.empty()) << shown;
  reset_dictionary_window_state();
  reset_main_window_state();
}

TEST_F(LifecycleTest, NoFirstRunMessageLater) {
  with_main_window();
  counter_before_this_run(5);
  d.setting("SPELL_CHECKER", "1");
  start();
  EXPECT_EQ(fg_run_first, 0);
  EXPECT_TRUE(boxes_captioned(WBtitleS).empty());
}

TEST_F(LifecycleTest, ClosingTheDictionaryWindowWithTheMainWindowOpenOnlyHidesIt) {
  with_dictionary_window();
  with_main_window();
  d.setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "1");
  start();
  ASSERT_TRUE(windows.tray_icon_shown());
  hBig = windows.create_dialog(dialog(117), nullptr);  // the main window, opened later
  std::vector<std::pair<int, bool>> ticks;
  // Hooked in after the start, so that only the tick changed by the close is recorded.
  window_makers().main_menu_check = [&](int item, bool on) { ticks.push_back({item, on}); };
  windows.send(hMain, p::WM_CLOSE);
  // The handle stays set: the window is hidden, not destroyed, because the main window is still
  // open. The tray icon goes all the same, and menu item 9824 loses its tick.
  EXPECT_NE(hMain, 0u);
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_FALSE(windows.tray_icon_shown());
  EXPECT_EQ(gl_icon_exists, 0);
  EXPECT_EQ(ticks, (std::vector<std::pair<int, bool>>{{9824, false}}));
}

TEST_F(LifecycleTest, EndOfProgramSavesTheLogAndTestRangeAndClosesEverything) {
  with_dictionary_window();
  d.setting("SPELL_CHECKER", "0").setting("START_MAIN_WINDOW", "1");
  d.raw("alt/search_log.txt", "//RECENT SEARCHES:\r\n\r\nfirst\r\n");
  start();
  // The last look-up is not in the log yet. Ending the program has to add it below the lines that
  // are there.
  previous_exact = "last";
  // The range is read from the window's two fields when the program ends, so it has to be saved
  // before that window is destroyed.
  hTest = windows.create_dialog(dialog(132, {item(kTestFrom, p::ItemKind::label, u"120"), item(kTestTo, p::ItemKind::label, u"940")}),
                                nullptr);
  hRepl = windows.create_dialog(dialog(120), nullptr);
  Window repl = hRepl;
  windows.send(hMain, p::WM_CLOSE);  // no main window: the program ends
  EXPECT_EQ(file_bytes(dir_alt / "search_log.txt"), "//RECENT SEARCHES:\r\n\r\nfirst\r\nlast\r\n");
  EXPECT_EQ(file_bytes(dir_alt / "test_range.txt"), "120\n940");
  EXPECT_EQ(hTest, 0u);
  EXPECT_EQ(hRepl, 0u);
  // The old handle value is checked too: a cleared hRepl alone would not show that the window is
  // really gone.
  EXPECT_FALSE(windows.is_window(repl));
  EXPECT_EQ(hMain, 0u);
  EXPECT_FALSE(windows.tray_icon_shown());
  EXPECT_TRUE(boxes_captioned(u"Oops!").empty());
  // No temporary file is left beside them.
  for (const auto& e : std::filesystem::directory_iterator(dir_alt))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(LifecycleTest, ShortLookUpsAndAMissingLogWriteNothing) {
  d.raw("alt/search_log.txt", "old\r\n");
  start();
  // A look-up of two letters is too short for the log, so the file keeps its bytes.
  previous_exact = "ab";
  append_search_log();
  EXPECT_EQ(file_bytes(dir_alt / "search_log.txt"), "old\r\n");
  std::filesystem::remove(dir_alt / "search_log.txt");
  previous_exact = "abc";
  append_search_log();
  EXPECT_FALSE(std::filesystem::exists(dir_alt / "search_log.txt"));  // never created here
}

TEST_F(LifecycleTest, FailedSaveSaysSoAndKeepsTheOldFile) {
  start();
  // Something that is no file stands where the range goes.
  std::filesystem::create_directories(dir_alt / "test_range.txt" / "kept");
  hTest = windows.create_dialog(dialog(132, {item(kTestFrom, p::ItemKind::label, u"x"), item(kTestTo, p::ItemKind::label, u"9")}),
                                nullptr);
  end_program();
  auto oops = boxes_captioned(u"Oops!");
  ASSERT_EQ(oops.size(), 1u);
  EXPECT_TRUE(oops[0].starts_with(u"Cannot save " + cp1251::utf8_to_utf16((dir_alt / "test_range.txt").string())));
  EXPECT_TRUE(oops[0].ends_with(u"The old file is kept."));
  EXPECT_TRUE(std::filesystem::is_directory(dir_alt / "test_range.txt" / "kept"));
}

TEST(SaveFileReplacing, ReplacesWholeKeepsModeAndFailsCleanly) {
  testkit::TempDir t;
  // The old contents are longer than the new, so a save that wrote over them without cutting the
  // file would leave a tail.
  auto f = t.write("a.txt", "old contents that are longer");
  // A mode of 640 is set by hand, so that a new file with default rights put in the old one's
  // place would be noticed.
  std::filesystem::permissions(f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                      std::filesystem::perms::group_read);
  std::string why;
  ASSERT_TRUE(save_file_replacing(f, "new", &why)) << why;
  EXPECT_EQ(file_bytes(f), "new");
  EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // The folder is not made on the way: the save returns false, gives the system's reason, and
  // leaves the file saved before as it was.
  EXPECT_FALSE(save_file_replacing(t.path() / "no folder" / "b.txt", "x", &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_EQ(file_bytes(f), "new");
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

class MaintainerChecksTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    // The key turns maintainer mode on, and the lists are checked in that mode only. The larger
    // limits take the place of the 200000 set by the base fixture.
    d.setting("REGKEY", std::to_string(kMaintainerCode)).setting("SPELL_CHECKER", "1");
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "2000000").setting("MAX_WORDS_IN_FILE", "800000");
  }
  std::vector<std::string> findings() const {
    std::vector<std::string> out;
    for (const auto& c : boxes.calls)
      if (c.caption == u"Oops!" && c.icon() == p::MB_ICONERROR) out.push_back(cp1251::utf16_to_utf8(c.text));
    return out;
  }
};

TEST_F(MaintainerChecksTest, StressConcatenationListFindings) {
  // A key is the words joined by "_"; the value is the stressed word.
  d.list("b_str_concat_NO", {{"1добре", "добре"},               // one word
                             {"1под_масата", "пот"},            // a pair that counts as one word
                             {"2за_mama", "mama"},              // Latin in the key and value
                             {"2на_изпита_SAT", std::nullopt},  // allowed Latin, no comment
                             {"2НА_изпита_SAT", "#изпи`та"},    // a duplicate (case aside)
                             {"2с_мама", "#мам`а"},             // fits once the accent goes
                             {"3две_думи", "#@думи"},           // index past the words
                             {"над_нас", "над"}});              // no digit
  d.list("b_str_concat", {{"1а_б", std::nullopt}, {"а_б", "x"}});
  start();
  // The whole list is compared, order included. The words of stress_concat_NO are gone through
  // twice, first for their form and then for the index against the words, so "над_нас" with no
  // digit is reported in both passes. "1под_масата" and "2с_мама" give no finding.
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            "Latin in COMMENT in stress_concat_NO! 2за_mama",
                            "Latin in TOKEN in stress_concat_NO! 2за_mama",
                            "Missing comment in stress_concat_NO! 2на_изпита_SAT",
                            "DUPL in same file B_STR_CONCAT_NO.TXT 2НА_изпита_SAT\r\n",
                            "Token not starting with number in stress_concat_NO над_нас\r\n",
                            "Single word is in stress_concat_NO! 1добре добре",
                            "Wrong index or word in stress_concat_NO! 3две_думи",
                            "Token not starting with number in stress_concat_NO над_нас\r\n",
                            "Missing comment in stress_concat 1а_б\r\n",
                            "Token not starting with number in stress_concat а_б\r\n",
                        }));
}

TEST_F(MaintainerChecksTest, AudioReplaceLatinFindings) {
  d.list("b_audio_replace_latin", {{"bonjour", "бонж`ур"},   // good
                                   {"de", "дъ"},             // allowed without stress
                                   {"merci", "мерси"},       // no stress
                                   {"Merci", "мерси`"},      // duplicate; mark ends the word: fine
                                   {"pa`s", "па_"},          // stress in key, underscore
                                   {"zut", std::nullopt}});
  start();
  // One entry can give several findings: "pa`s" has no stress in its value, has one in its key,
  // and has an underscore in the value. "Merci" is reported as a duplicate of "merci" although the
  // case differs.
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            "missing stress in audio_replace_latin merci мерси\r\n",
                            "DUPL in same file audio_replace_latin Merci\r\n",
                            "missing stress in audio_replace_latin pa`s па_\r\n",
                            "stress in word in audio_replace_latin pa`s\r\n",
                            "UNDERSCORE in comment in audio_replace_latin pa`s\r\n",
                            "missing comment in audio_replace_latin zut\r\n",
                        }));
}

TEST_F(LifecycleTest, OutsideMaintainerModeNoListIsChecked) {
  // A key without a leading digit, which is reported in maintainer mode, must pass in silence
  // here.
  d.list("b_str_concat_NO", {{"над", std::nullopt}}, {.packed = true});
  start();
  EXPECT_TRUE(boxes_captioned(u"Oops!").size() <= 1u);  // at most the store's size advice
  for (const auto& t : boxes_captioned(u"Oops!")) EXPECT_EQ(t.find(u"stress_concat"), std::u16string::npos);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

class SingleInstanceStartTest : public LifecycleTest {
 protected:
  testkit::TempDir run;
  // Two calls give the same start folder and the same socket path, and that shared path is how a
  // second start finds the first. The folder of the socket is set to its owner's use alone before
  // each start.
  LifecycleOptions options(std::u16string file = {}) {
    std::filesystem::permissions(run.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    d.write_settings();
    LifecycleOptions o;
    o.startup.start_folder = d.start_dir();
    o.startup.log = nullptr;
    o.socket_path = run.path() / "instance";
    o.file = std::move(file);
    return o;
  }
};

TEST_F(SingleInstanceStartTest, ASecondStartHandsItsFileToTheRunningCopy) {
  with_main_window();
  d.setting("SPELL_CHECKER", "1");
  LifecycleState& first = start_wordbench(options());
  ASSERT_TRUE(first.server);
  auto file = d.raw("text.txt", "hello from the second start");
  LifecycleOptions second = options(cp1251::utf8_to_utf16(file.string()));
  // The child is a copy of this process with its own memory. It reaches the first copy only
  // through the socket, so what it does cannot change the pane checked below.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 3 stands for a start that returned as if it were the first copy. Only the hand-over makes it
    // 0. The child leaves by _exit, so it does not go on through the rest of the test or its
    // clean-up.
    int code = 3;
    try {
      start_wordbench(second);
    } catch (const InstanceHandedOver&) {
      code = 0;
    }
    ::_exit(code);
  }
  // The second start probes the socket once, then sends its request; the
  // socket and its clients are served as the event loop does.
  for (int i = 0; i < 200 && p::get_text(hBigReRight).empty(); ++i) {
    // The list is built anew each round because clients come and go while requests are served.
    // With waits of up to 100 ms the 200 rounds last about 20 seconds at most, and the loop ends
    // as soon as the text is there.
    std::vector<pollfd> fds{{first.server->fd(), POLLIN, 0}};
    for (int fd : first.server->client_fds()) fds.push_back({fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 100);
    serve_instance_requests();
  }
  int status = 0;
  // The wait comes after the serving: the child needs the running copy to take its request, and
  // this same process is the running copy.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"hello from the second start");
  EXPECT_EQ(windows.foreground(), hBig);
  EXPECT_TRUE(std::filesystem::exists(run.path() / "instance"));  // still the first copy's
}

// A file handed over while the running copy's text pane holds text no
// file holds: the running copy asks first (its window in front), and what
// the user answers holds; the second start has handed over either way.
TEST_F(SingleInstanceStartTest, AHandedFileOverUnsavedTextAsksFirst) {
  register_main_window();
  d.setting("SPELL_CHECKER", "1");
  std::filesystem::create_directories(d.alt_dir());  // the recent file goes there
  LifecycleState& first = start_wordbench(options());
  ASSERT_TRUE(first.server);
  ASSERT_NE(hBigReRight, nullptr);
  auto file = d.raw("text.txt", "hello from the second start");
  for (const int answer : {p::IDCANCEL, p::IDNO}) {
    SCOPED_TRACE(answer);
    hBigReRight->set_text(u"");
    // The text goes in as an edit after the pane was emptied, so that it counts as typed and not
    // as loaded from a file.
    hBigReRight->replace_selection(u"typed, not saved", true);
    // Minimized on purpose, so that the checks at the end can tell that the window was brought up
    // for the question.
    windows.show_window(hBig, p::SW_MINIMIZE);
    boxes.clear();
    boxes.answers.push_back(answer);
    LifecycleOptions second = options(cp1251::utf8_to_utf16(file.string()));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int code = 3;
      try {
        start_wordbench(second);
      } catch (const InstanceHandedOver&) {
        code = 0;
      }
      ::_exit(code);
    }
    // Ends at the first box and not at a change of text, because with Cancel the text does not
    // change at all.
    for (int i = 0; i < 200 && boxes.calls.empty(); ++i) {
      std::vector<pollfd> fds{{first.server->fd(), POLLIN, 0}};
      for (int fd : first.server->client_fds()) fds.push_back({fd, POLLIN, 0});
      ::poll(fds.data(), fds.size(), 100);
      serve_instance_requests();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(boxes.calls.size(), 1u) << cp1251::utf16_to_utf8(boxes.calls.back().text);
    // The low four bits of the flags say which buttons the box has; the icon and other bits are
    // masked off.
    EXPECT_EQ(boxes.calls[0].flags & 0xF, p::MB_YESNOCANCEL);
    // Cancel keeps what was typed, while No gives it up and opens the handed file. The second
    // start ended with 0 in both rounds.
    EXPECT_EQ(p::get_text(hBigReRight), answer == p::IDCANCEL ? u"typed, not saved" : u"hello from the second start");
    EXPECT_EQ(windows.foreground(), hBig);
    EXPECT_FALSE(windows.is_minimized(hBig));
  }
}

// A second copy's knock runs the work that follows the first paint first;
// where that work ends the program, the gone socket is not served.
TEST_F(SingleInstanceStartTest, AKnockDuringTheStartsLastWorkThatEndsTheProgramServesNothing) {
  with_main_window();
  d.setting("SPELL_CHECKER", "1");
  LifecycleOptions o = options();
  o.finish_after_paint = true;
  LifecycleState& first = start_wordbench(o);
  ASSERT_TRUE(first.server);
  ASSERT_TRUE(windows.deferred_work_waiting());
  // This job joins the start's own waiting work, so the program ends in the middle of serving the
  // request and the server goes with it.
  windows.after_first_paint(hBig, [] { end_program(); });
  auto file = d.raw("text.txt", "handed over");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(p::send_to_instance(run.path() / "instance", file.string()) ? 0 : 3);
  pollfd pfd{first.server->fd(), POLLIN, 0};
  // Waits up to 5 seconds for the child's connection, so that the call below finds a request at
  // the socket and not an idle server.
  ASSERT_EQ(::poll(&pfd, 1, 5000), 1);
  serve_instance_requests();
  // The server was there when serve_instance_requests was entered and is gone when it returns, so
  // it has to be looked at again after the waiting work.
  EXPECT_FALSE(first.server);
  EXPECT_FALSE(windows.deferred_work_waiting());
  EXPECT_EQ(hMain, 0u);
  int status = 0;
  // The child is only collected. Its exit code is not checked, since its request came to a program
  // that was ending.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
}

TEST_F(SingleInstanceStartTest, ASecondStartWithoutAFileSaysItIsRunningBeforeAnyWindow) {
  with_main_window();
  d.setting("SPELL_CHECKER", "1");
  LifecycleState& first = start_wordbench(options());
  ASSERT_TRUE(first.server);
  windows.show_window(hBig, p::SW_MINIMIZE);
  LifecycleOptions second = options();
  EXPECT_EXIT(
      {
        // The second copy's windows so far, when its box shows.
        class Echo : public p::MessageBoxHost {
         public:
          // The list of made windows may already hold those of the first copy, so their number is
          // taken off. A result of 0 means that not even the splash was made before the box.
          size_t before = 0;
          int show(const p::MessageBoxCall& c) override {
            std::fprintf(stderr, "box %s %u: %s (windows made: %zu)\n", cp1251::utf16_to_utf8(c.caption).c_str(),
                         c.icon(), cp1251::utf16_to_utf8(c.text).c_str(),
                         p::default_window_host().created().size() - before);
            return p::IDOK;
          }
        } echo;
        echo.before = p::default_window_host().created().size();
        p::set_message_box_host(&echo);
        start_wordbench(second);
      },
      ::testing::ExitedWithCode(1), "box Oops! 16: It's already running! \\(windows made: 0\\)");
  // The running copy was only probed: nothing of it comes forward.
  pollfd pfd{first.server->fd(), POLLIN, 0};
  ::poll(&pfd, 1, 0);
  serve_instance_requests();
  EXPECT_TRUE(windows.is_minimized(hBig));
}

#ifdef WB_WORDBENCH
// Two real wordbench processes on the offscreen platform.
TEST_F(SingleInstanceStartTest, TwoRealProcesses) {
  d.setting("SPELL_CHECKER", "1").write_settings();
  auto file = d.raw("text.txt", "hello");
  std::filesystem::permissions(run.path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  // The child sets its surroundings, sends standard error to a file and becomes the real program.
  // The exit code 127 means that the program could not be started.
  auto spawn = [&](std::vector<std::string> args, const std::filesystem::path& err) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run.path().c_str(), 1);
      std::FILE* e = std::freopen(err.c_str(), "w", stderr);
      (void)e;
      // execv needs a list that ends with a null pointer. The pointers lead into args, which lives
      // until the process is replaced.
      std::vector<char*> argv{const_cast<char*>(WB_WORDBENCH)};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(WB_WORDBENCH, argv.data());
      ::_exit(127);
    }
    return pid;
  };
  auto wait_exit = [](pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 for a process ended by a signal, so it cannot be taken for one of the expected exit
    // codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const std::string folder = d.start_dir().string();
  pid_t first = spawn({folder, "--boxes-to-stderr"}, run.path() / "first.err");
  ASSERT_GT(first, 0);
  auto socket = run.path() / "wordbench" / "instance";
  // Up to 15 seconds for the first copy to make its socket. A second one started earlier could
  // become the first copy itself.
  for (int i = 0; i < 300 && !std::filesystem::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::is_socket(socket));

  // Without a file the second copy says that the program is running and ends with 1. With a file
  // it hands the file over and ends with 0, and shows no such box.
  EXPECT_EQ(wait_exit(spawn({folder, "--boxes-to-stderr"}, run.path() / "second.err")), 1);
  EXPECT_NE(file_bytes(run.path() / "second.err").find("[Oops!] It's already running!"), std::string::npos);
  EXPECT_EQ(wait_exit(spawn({folder, file.string(), "--boxes-to-stderr"}, run.path() / "third.err")), 0);
  EXPECT_EQ(file_bytes(run.path() / "third.err").find("already running"), std::string::npos);

  int status = 0;
  // With WNOHANG a result of 0 means that the child has not ended, so the two later starts did not
  // take the first copy down.
  EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0);  // the first copy still runs
  ::kill(first, SIGTERM);
  ::waitpid(first, &status, 0);
}

// Started from a current folder that was removed, with no folder named:
// the program says which folder it cannot use, on standard error and in
// its box, and ends with exit code 1 (no abort), windowed or not.
TEST(StartFolderTest, ARemovedCurrentFolderIsNamedAndTheProgramEndsCleanly) {
  testkit::TempDir run;
  const std::filesystem::path gone = run.path() / "removed folder";
  for (const char* console : {"", "--console"}) {
    SCOPED_TRACE(*console ? console : "windowed");
    // Made again in each round, because the child of the round before removed it.
    std::filesystem::create_directories(gone);
    const std::filesystem::path err = run.path() / "stderr.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run.path().c_str(), 1);
      if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(126);
      // The child enters the folder first and then removes it, which leaves it with a current
      // folder that no longer exists. Done in the child, this does not touch the test's own
      // current folder.
      if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) ::_exit(125);
      std::vector<char*> argv{const_cast<char*>(WB_WORDBENCH), const_cast<char*>("--boxes-to-stderr")};
      if (*console) argv.push_back(const_cast<char*>(console));
      argv.push_back(nullptr);
      ::execv(WB_WORDBENCH, argv.data());
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by an abort has no exit code, so this is asked first and the signal is
    // named.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = file_bytes(err);
    const std::string line = "cannot use the current folder " + gone.string() + " (No such file or directory)";
    EXPECT_NE(said.find("wordbench: " + line), std::string::npos) << said;
    // The box is expected in the windowed run only. With --console the line on standard error has
    // to do, so the two sides are compared as true or false.
    EXPECT_EQ(said.find("[Oops!] wordbench " + line) != std::string::npos, !*console) << said;
  }
}

// An argument that names nothing the program can start on or open is named
// with what it is, in the interface's language of the start folder, on
// standard error and in a box; the program ends with exit code 2.
TEST(StartFolderTest, AnArgumentThatIsNoFileIsNamedWithWhatItIs) {
  testkit::TempDir run;
  DataBuilder bulgarian, english;
  bulgarian.setting("SPELL_CHECKER", "1").write_settings();
  // The two folders differ in the interface's language, which shows that the message is worded
  // only after the folder's settings were read.
  english.setting("SPELL_CHECKER", "1").setting("ENGLISH_VERSION", "1").write_settings();
  const std::filesystem::path fifo = run.path() / "pipe";
  // Opening a named pipe for reading waits until someone writes to it, so the program has to see
  // what it is before it opens it, or it would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path missing = run.path() / "missing.txt";
  const auto text = bulgarian.raw("a.txt", "a");
  struct Case {
    // A reference, so both builders have to outlive the table; their folders are used when the
    // program is run.
    const DataBuilder& folder;
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {bulgarian, {fifo.string()},
       "„" + fifo.string() + "“ е именуван канал (FIFO), а не текстов файл; посочете текстов файл или папка за старт."},
      {english, {fifo.string()},
       "\"" + fifo.string() + "\" is a named pipe (FIFO), not a text file; name a text file or a start folder."},
      {bulgarian, {missing.string()},
       "Файлът „" + missing.string() + "“ не може да бъде отворен: няма такъв файл (errno 2)."},
      {english, {text.string(), text.string()}, "\"" + text.string() + "\" is a second file to open; name one file at most."},
      {bulgarian, {run.path().string()}, "„" + run.path().string() + "“ е втора папка за старт; посочете най-много една."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const std::filesystem::path err = run.path() / "stderr.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run.path().c_str(), 1);
      if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(126);
      // The start folder is the first argument in each case. That is why one more folder counts as
      // the second, while a file has to be given twice to be one too many.
      std::vector<std::string> args{WB_WORDBENCH, "--boxes-to-stderr", c.folder.start_dir().string()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(WB_WORDBENCH, argv.data());
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 2 sets a wrong argument apart from the 1 with which the program ends when it cannot use the
    // current folder or is already running.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string said = file_bytes(err);
    // The line end right after the text shows that nothing else was added to the line. The box has
    // the same text without the program's name before it.
    EXPECT_NE(said.find("wordbench: " + c.said + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("[Oops!] " + c.said), std::string::npos) << said;
  }
}
#endif

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// With LOAD_AUDIO8_BIG the recorded pack 8 is read wholly into memory once
// the windows exist; without it, it stays on disk.
TEST_F(LifecycleTest, PackEightIsHeldInMemoryOnlyWhenTheSettingAsks) {
  for (const char* big : {"0", "1"}) {
    SCOPED_TRACE(big);
    // Two starts are made in one process, so the packs loaded by the first round must be forgotten
    // before the second.
    reset_speech_state();
    DataBuilder folder;
    // Pack 8 itself is on in both rounds. Only LOAD_AUDIO8_BIG changes, so a difference in the
    // result comes from that setting.
    folder.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("LOAD_AUDIO8", "1");
    folder.setting("LOAD_AUDIO8_BIG", big);
    // The index entry gives 0 and 4, which fits the four bytes written to the audio file below, so
    // the pack loads without a question.
    folder.list("b_english_ao8", {{"ab", index_value("ab", 0, 4)}}, {.packed = true});
    folder.write_settings();
    std::filesystem::create_directories(folder.alt_dir() / "audio8");
    // The stream is a temporary and closes at the end of this line, so the bytes are in the file
    // before the start reads it.
    std::ofstream(folder.alt_dir() / "audio8" / "audio", std::ios::binary) << "wxyz";
    LifecycleOptions o = testkit::quiet_start(folder.start_dir());
    start_wordbench(o);
    EXPECT_EQ(gl_BIG8_loaded, big[0] == '1');
    EXPECT_TRUE(boxes_captioned(u"Warning!").empty());  // no question on a pack that loads
    // Takes down what this start set up while its folder still exists, as the folder goes at the
    // end of the round.
    reset_lifecycle_state();
  }
}

}  // namespace
}  // namespace wb
