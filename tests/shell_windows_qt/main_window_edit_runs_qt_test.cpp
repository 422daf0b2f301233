// The run after an edit on the Qt form (offscreen): random edits as the
// user makes them, and after each the widgets show exactly what a run from
// scratch over the same text shows (text, every colour run, the report
// and its colours).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/report_run_copies.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::Shown;

TEST(MainWindowEditRunsQt, RandomEditsShowWhatARunFromScratchShows) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());
  testkit::DataBuilder d;
  std::vector<testkit::ListRow> rows;
  for (const std::string& w : testing_main::edit_lexicon()) rows.push_back({w, "100"});
  d.list("b_bulgarian", rows, {.packed = true});
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  clear_run_phases();
  register_report_phases();
  gl_TEXT_COLORING = 1;
  gl_SPELLING_MODE = 1;
  host->show_window(hBig, p::SW_SHOW);

  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  QCoreApplication::processEvents();
  auto& pane = *static_cast<p::QtRichPane*>(hBigReRight);
  // Pastes from real sayings where fortunes-bg is installed.
  const unsigned seed = 11;
  std::printf("random edits: seed %u\n", seed);
  testing_main::RandomEdits edits(seed, [] { QCoreApplication::processEvents(); },
                                  testing_main::sayings("bgproverb", 4000));
  std::string history;
  for (int i = 0; i < 120; ++i) {
    std::string what;
    edits.step(pane, what);
    history += what + "; ";
    const Shown incremental = testing_main::shown(hBigReRight, hBigReLeft);
    ASSERT_EQ(cp1251::utf16_to_utf8(incremental.text), cp1251::utf16_to_utf8(edits.expected_text()))
        << "after " << history;
    const Shown scratch = testing_main::from_scratch(incremental.text);
    ASSERT_EQ(incremental, scratch) << "after " << history << "\n"
                                    << testing_main::first_difference(incremental, scratch);
  }
  EXPECT_GT(gl_report_run_stats.on_copies, 120);
  // The widget's own messages leave the kept runs: undo and redo reach them.
  EXPECT_GT(gl_report_run_stats.kept_given_back, 3);

  // With real time off each run writes its line into the bottom pane: the
  // pane's notices, made by the run itself, keep the runs and word results.
  gl_REAL_TIME = 0;
  p::set_text_ex(hBigReRight, testing_main::edit_text() + u"\x2603\r", p::ST_DEFAULT);
  QCoreApplication::processEvents();
  const long end = p::get_text_length(hBigReRight);
  pane.set_selection({end, end});
  drop_kept_report_runs();
  size_t runs = 0;
  for (std::u16string_view word : {u" котка", u" на"}) {
    pane.type_text(word, false);
    // With real time off an edit starts no run: "run again" (F5) does.
    host->send(hBig, p::WM_COMMAND, kRunAgain, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(gl_report_run_stats.kept_runs, ++runs);
    EXPECT_GT(kept_word_results(), 0u);
  }
  EXPECT_EQ(cp1251::utf16_to_utf8(p::get_text(hBigReBot)).substr(0, 17), "1 Unicode chars: ");
  const Shown typed = testing_main::shown(hBigReRight, hBigReLeft);
  EXPECT_EQ(typed, testing_main::from_scratch(typed.text));
  gl_REAL_TIME = 1;

  clear_run_phases();
  wb::testing::close_qt_program(host);
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
