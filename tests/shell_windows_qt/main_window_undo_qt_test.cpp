// Undo in the main window's text pane on the Qt form (offscreen), as the
// user does it: five words typed with a run after every key, then Ctrl+Z
// five times gives the text back as it was, coloured as before.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <string>
#include <vector>

#include "base/pane_helpers.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/spell_q_phase.h"

namespace wb {
namespace {

namespace p = platform;

int g_runs = 0;

// A stand-in for the checks: the words that hold a 'q' are red and bold.
void mark_q_words(TextRun& run) {
  ++g_runs;
  const std::u16string text = p::get_text(run.src);
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\r') ++end;
    if (text.substr(i, end - i).find(u'q') != std::u16string::npos)
      ColorRangeOn(run.src, long(i), long(end), p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
    i = end + 1;
  }
}

TEST(MainWindowUndoQt, CtrlZFiveTimesAfterFiveTypedWordsGivesTheTextBackColoured) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());
  testkit::DataBuilder d;
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  clear_run_phases();
  add_run_phase({PhaseId::report_end, "mark q", mark_q_words});
  host->show_window(hBig, p::SW_SHOW);

  p::set_text_ex(hBigReRight, u"the qat sat\r", p::ST_DEFAULT);
  QCoreApplication::processEvents();
  const std::vector<p::FormatRun> original = hBigReRight->format_runs(0, -1);
  ASSERT_EQ(original.size(), 3u);
  EXPECT_EQ(original[1].format.color, 0x2A00FFu);

  QWidget* text = static_cast<p::QtRichPane*>(hBigReRight)->widget();
  text->setFocus();
  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  g_runs = 0;
  QTest::keyClicks(text, "one qtwo three qfour five");
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat sat\rone qtwo three qfour five");
  EXPECT_EQ(g_runs, 25);
  const std::vector<p::FormatRun> typed = hBigReRight->format_runs(0, -1);

  for (int i = 0; i < 5; ++i) QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat sat\r");
  EXPECT_EQ(hBigReRight->format_runs(0, -1), original);
  EXPECT_EQ(g_runs, 30) << "each undo runs the text again";
  // The characters as the widget draws them carry the same colours.
  QTextCursor c(static_cast<p::QtRichPane*>(hBigReRight)->widget()->document());
  c.setPosition(5);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0xFF, 0x00, 0x2A));
  c.setPosition(10);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::black));

  // Redo, by either key, brings the words back with their colours.
  for (int i = 0; i < 3; ++i) QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_NE(p::get_text(hBigReRight), u"the qat sat\r") << "Ctrl+Y redoes";
  for (int i = 0; i < 2; ++i) QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat sat\rone qtwo three qfour five");
  EXPECT_EQ(hBigReRight->format_runs(0, -1), typed);

  clear_run_phases();
  wb::testing::close_qt_program(host);
  reset_main_window_state();
}

// The spelling stand-in, counting its runs.
void spell_q_words(TextRun& run) {
  ++g_runs;
  testing_main::spell_q_words(run);
}

// A correction from the result list, then Ctrl+Z where the click left the
// focus (the result list) or on a button: the misspelt word and its report
// line come back as the analysis shows them. The Undo button back to an
// empty pane empties the report.
TEST(MainWindowUndoQt, CtrlZAfterACorrectionWorksFromTheResultListAndButtons) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());
  testkit::DataBuilder d;
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  clear_run_phases();
  add_run_phase({PhaseId::report_end, "spell q", spell_q_words});
  host->show_window(hBig, p::SW_SHOW);

  p::set_text_ex(hBigReRight, u"the qat sat", p::ST_DEFAULT);
  QCoreApplication::processEvents();
  const std::vector<p::FormatRun> analysed = hBigReRight->format_runs(0, -1);
  const std::u16string report = p::get_text(hBigReLeft);
  const std::vector<p::FormatRun> report_colours = hBigReLeft->format_runs(0, -1);
  ASSERT_NE(report.find(u"qat -> cat"), std::u16string::npos);
  auto& list = *static_cast<p::QtRichPane*>(hBigReLeft);
  auto click_list = [&](std::u16string_view what, long in) {
    const long at = long(p::get_text(hBigReLeft).find(what)) + in;
    list.send_input(p::WM_LBUTTONDOWN);
    list.set_selection({at, at});
    QCoreApplication::processEvents();
  };
  QWidget* refresh = host->control(hBig, kBigRefresh);
  struct Case {
    const char* where;
    QWidget* widget;
  } cases[] = {{"the result list", list.widget()}, {"a button", refresh}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    gl_search_start = 0;
    click_list(u"qat ->", 1);
    click_list(u"-> cat", 4);
    ASSERT_EQ(p::get_text(hBigReRight), u"the cat sat");
    EXPECT_EQ(hBigReRight->char_format_at(4).color, 0x00A900u);
    c.widget->setFocus();
    const int runs = g_runs;
    QTest::keyClick(c.widget, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_runs, runs + 1);
    EXPECT_EQ(p::get_text(hBigReRight), u"the qat sat");
    EXPECT_EQ(hBigReRight->format_runs(0, -1), analysed);
    EXPECT_EQ(p::get_text(hBigReLeft), report);
    EXPECT_EQ(hBigReLeft->format_runs(0, -1), report_colours);
  }

  auto* undo = qobject_cast<QAbstractButton*>(host->control(hBig, kBigUndo));
  ASSERT_NE(undo, nullptr);
  p::set_text_ex(hBigReRight, u"", p::ST_DEFAULT);
  QTest::keyClicks(static_cast<p::QtRichPane*>(hBigReRight)->widget(), "qat");
  QCoreApplication::processEvents();
  ASSERT_NE(p::get_text(hBigReLeft).find(u"qat -> cat"), std::u16string::npos);
  undo->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  EXPECT_EQ(p::get_text(hBigReLeft), u"");

  clear_run_phases();
  wb::testing::close_qt_program(host);
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
