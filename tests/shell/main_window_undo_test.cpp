// Undo in the main window's text pane reaches the user's own edits across
// analysis runs: the runs colour the text and write the report, and none
// of that enters the pane's history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/main_window_fixture.h"

namespace wb {
namespace {

namespace p = platform;

int g_runs = 0;

// A stand-in for the checks: every word that holds a 'q' is red and bold,
// and the report gets one line.
void mark_q_words(TextRun& run) {
  ++g_runs;
  const std::u16string text = p::get_text(run.src);
  for (size_t i = 0; i < text.size();) {
    if (text[i] == u' ' || text[i] == u'\r') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\r') ++end;
    if (text.substr(i, end - i).find(u'q') != std::u16string::npos)
      ColorRangeOn(run.src, long(i), long(end), p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
    i = end;
  }
  p::replace_sel(run.report, u"report\r", false);
}

std::vector<p::FormatRun> colours(Pane pane) { return pane->format_runs(0, -1); }

class MainWindowUndo : public testing_main::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    add_run_phase({PhaseId::report_end, "mark q", mark_q_words});
    g_runs = 0;
  }
  void TearDown() override {
    gl_STRESS_MODE = 0;
    MainWindowFixture::TearDown();
  }
  p::PaneCore& text_pane() { return *static_cast<p::PaneCore*>(hBigReRight); }
  void keys(std::u16string_view text) {
    for (char16_t c : text) text_pane().type_text(std::u16string(1, c));
  }
};

TEST_F(MainWindowUndo, FiveTypedWordsUndoBackToTheTextWithItsColours) {
  struct Mode {
    const char* what;
    uint8_t stress;
  };
  for (const Mode m : {Mode{"report run", 0}, Mode{"stress mode", 1}}) {
    SCOPED_TRACE(m.what);
    gl_STRESS_MODE = m.stress;
    p::set_text_ex(hBigReRight, u"the qat sat ", p::ST_DEFAULT);
    const std::vector<p::FormatRun> original = colours(hBigReRight);
    ASSERT_EQ(original.size(), 3u);
    EXPECT_EQ(original[1].start, 4);
    EXPECT_EQ(original[1].format.color, 0x2A00FFu);
    p::ex_set_sel(hBigReRight, -1, -1);
    g_runs = 0;
    keys(u"one qtwo three qfour five");
    EXPECT_EQ(g_runs, 25) << "every key runs the text";
    const std::u16string typed = p::get_text(hBigReRight);
    const std::vector<p::FormatRun> typed_colours = colours(hBigReRight);
    EXPECT_EQ(typed_colours[3].format.color, 0x2A00FFu);  // qtwo
    // Undo as the keyboard does it: each step is a change, and the text runs.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(p::undo(hBigReRight)) << "step " << i;
    EXPECT_EQ(g_runs, 30);
    EXPECT_EQ(p::get_text(hBigReRight), u"the qat sat ");
    EXPECT_EQ(colours(hBigReRight), original);
    EXPECT_FALSE(p::can_undo(hBigReRight)) << "nothing of the runs is in the history";
    // And redo brings the five words back, coloured again.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(p::redo(hBigReRight));
    EXPECT_EQ(p::get_text(hBigReRight), typed);
    EXPECT_EQ(colours(hBigReRight), typed_colours);
  }
}

TEST_F(MainWindowUndo, ThePasteAndTheUndoButtonAreStepsOfTheirOwn) {
  p::set_text_ex(hBigReRight, u"the qat ", p::ST_DEFAULT);
  p::ex_set_sel(hBigReRight, -1, -1);
  keys(u"one ");
  text_pane().type_text(u"qpasted ", false);
  keys(u"two");
  // The button undoes without a run.
  const int runs = g_runs;
  windows.send(hBig, p::WM_COMMAND, kBigUndo, 0);
  EXPECT_EQ(g_runs, runs);
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat one qpasted ");
  windows.send(hBig, p::WM_COMMAND, kBigUndo, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat one ");
  windows.send(hBig, p::WM_COMMAND, kBigRedo, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat one qpasted ");
}

}  // namespace
}  // namespace wb
