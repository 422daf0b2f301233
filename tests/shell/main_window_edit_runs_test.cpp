// The run after an edit works on copies of the main window's panes and
// writes back only what changed: after random edits the panes must show
// exactly what a run from scratch shows, and the edits' history must stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/window_host.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/report_run_copies.h"
#include "spelling/bg_verdict.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/edit_runs_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "shell/startup/lifecycle.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using testing_main::Shown;

using MainWindowEditRuns = testing_main::EditRunsFixture;

TEST_F(MainWindowEditRuns, RandomEditsShowWhatARunFromScratchShows) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  ASSERT_GT(p::get_text_length(hBigReRight), kCopiesFromLength);
  {
    const Shown first = now();
    ASSERT_EQ(first, testing_main::from_scratch(first.text)) << testing_main::first_difference(first, testing_main::from_scratch(first.text));
    // The fixture gives the checks something to say.
    EXPECT_GT(first.colours.size(), 10u);
    EXPECT_GT(first.report.size(), 100u);
  }
  const uint64_t verdicts = kept_list_verdicts_given();
  for (unsigned seed : {1u, 2u, 3u}) ASSERT_NO_FATAL_FAILURE(testing_main::expect_random_edits_agree(testing_main::edit_text(), seed, 100));
  EXPECT_GT(kept_list_verdicts_given() - verdicts, 1000u) << "the runs after edits met the verdicts kept before";
  EXPECT_GT(gl_report_run_stats.on_copies, 300);
  EXPECT_GT(gl_report_run_stats.kept_given_back, 10) << "undo and redo met kept runs";
}

// The reference itself: with the copies off every run works on the panes.
TEST_F(MainWindowEditRuns, RunsOnThePanesThemselvesAgreeToo) {
  gl_report_run_copies = false;
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  testing_main::RandomEdits edits(7, [] {});
  for (int i = 0; i < 10; ++i) {
    std::string what;
    edits.step(text_pane(), what);
    const Shown shown = now();
    ASSERT_EQ(shown, testing_main::from_scratch(shown.text)) << what;
  }
  EXPECT_EQ(gl_report_run_stats.on_copies, 0);
}

// A key typed starts one run. A run on the copies writes its result at
// once: the text pane is not kept from redrawing (and then drawn whole);
// a run on the pane itself (a short text, or the copies off) is, and the
// pane is drawn whole after it. The typed keys stay the only undo steps.
TEST_F(MainWindowEditRuns, OneRunAKeyAndThePaneFrozenOnlyWhenTheRunWorksOnIt) {
  struct Case {
    const char* what;
    bool long_text;
    bool copies;
    bool frozen;
  };
  for (const Case& c : {Case{"long text, on copies", true, true, false}, Case{"short text", false, true, true},
                        Case{"long text, copies off", true, false, true}}) {
    SCOPED_TRACE(c.what);
    gl_report_run_copies = c.copies;
    std::u16string text = testing_main::edit_text();
    if (!c.long_text) text.resize(200);
    p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
    ASSERT_EQ(p::get_text_length(hBigReRight) > kCopiesFromLength, c.long_text);
    auto& pane = dynamic_cast<p::MemoryRichPane&>(text_pane());
    const long end = pane.text_length();
    pane.set_selection({end, end});
    for (const char16_t* key : {u" ", u"к", u"о", u"т"}) {
      const int runs = gl_main_runs, off = pane.redraw_off_count(), shown = pane.invalidations();
      ASSERT_TRUE(pane.type_text(key));
      EXPECT_EQ(gl_main_runs - runs, 1);
      EXPECT_EQ(pane.redraw_off_count() > off, c.frozen);
      EXPECT_EQ(pane.invalidations() > shown, c.frozen);
      EXPECT_TRUE(pane.redraw());
    }
    const Shown shown = now();
    ASSERT_EQ(shown, testing_main::from_scratch(shown.text)) << testing_main::first_difference(shown, testing_main::from_scratch(shown.text));
    // The typed word is one undo step, and before it only the text.
    ASSERT_TRUE(pane.undo());
    EXPECT_EQ(pane.get_text(), text + u" ");
  }
}

// Five typed words undone one by one give the text back with the colours
// and the report of the text as it was; a user's paragraph of formats the
// run does not set (italic) survives the runs.
TEST_F(MainWindowEditRuns, UndoStepsGiveBackTheTextAndItsReport) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  const Shown original = now();
  const long end = p::get_text_length(hBigReRight);
  text_pane().set_selection({end, end});
  for (std::u16string_view word : {u" котка", u" хубво", u" на", u" на", u" дома"})
    for (char16_t c : word) text_pane().type_text(std::u16string(1, c));
  EXPECT_NE(now().report, original.report);
  int steps = 0;
  while (p::get_text(hBigReRight) != original.text && text_pane().undo()) ++steps;
  EXPECT_GE(steps, 5) << "a step a word at most";
  EXPECT_EQ(now(), original) << testing_main::first_difference(now(), original);
}

// Italic set by the user (not a colour of the run) is kept by the copies.
TEST_F(MainWindowEditRuns, FormatsTheRunDoesNotSetSurvive) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  hBigReRight->set_selection({10, 20});
  p::CharFormat italic;
  italic.mask = p::CFM_ITALIC;
  italic.effects = p::CFE_ITALIC;
  hBigReRight->set_char_format(p::SCF_SELECTION, italic);
  text_pane().set_selection({500, 500});
  text_pane().type_text(u"x");
  for (long i = 10; i < 20; ++i)
    EXPECT_TRUE(hBigReRight->char_format_at(i).effects & p::CFE_ITALIC) << i;
  EXPECT_FALSE(hBigReRight->char_format_at(20).effects & p::CFE_ITALIC);
}

// The window closes while a run works on the copies (the run lets events
// through): the run ends on the copies, nothing is written into the gone
// panes and no pointer is left on a copy.
TEST_F(MainWindowEditRuns, TheWindowClosingDuringARun) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  ASSERT_GT(gl_report_run_stats.on_copies, 0);
  static p::MemoryWindowHost* host = nullptr;
  host = &windows;
  add_run_phase({PhaseId::report_end, "the window closes", [](TextRun& run) {
                   hReFocus = run.src;
                   run.src->set_focus();
                   host->send(hBig, p::WM_CLOSE);
                 }});
  windows.send(hBig, p::WM_COMMAND, kRunAgain, 0);
  EXPECT_EQ(hBigReRight, nullptr);
  EXPECT_EQ(hBigReLeft, nullptr);
  EXPECT_EQ(hReFocus, nullptr);
  EXPECT_EQ(p::focused_pane(), nullptr);
  EXPECT_EQ(gl_report_run_stats.on_copies, 0) << "the copies went with the window";
  clear_run_phases();
}

// Real text on (a copy of) the start folder users run: sayings typed,
// deleted, pasted from other sayings, undone; after each edit the panes
// show what a run from scratch shows. Skips where the folder or the
// sayings are missing.
TEST(MainWindowEditRunsReal, RandomEditsOnRealTextAgree) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::u16string text = testing_main::sayings("history", 3000);
  const std::u16string other = testing_main::sayings("bgproverb", 4000);
  if (text.empty() || other.empty()) GTEST_SKIP() << "fortunes-bg is not installed";
  testkit::TempDir out;
  ASSERT_NO_FATAL_FAILURE(testing_main::start_real_for_edit_runs(real, out));
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  {
    const Shown first = testing_main::shown(hBigReRight, hBigReLeft);
    ASSERT_EQ(first, testing_main::from_scratch(first.text));
    EXPECT_GT(first.colours.size(), 10u) << "the real text gives the checks something to say";
  }
  for (unsigned seed : {21u, 22u}) ASSERT_NO_FATAL_FAILURE(testing_main::expect_random_edits_agree(text, seed, 80, other));
  clear_run_phases();
  reset_main_window_state();
  end_program();
}

}  // namespace
}  // namespace wb
