// Undo in the main window's text pane reaches the user's own edits across
// analysis runs: the runs colour the text and write the report, and none
// of that enters the pane's history.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/spell_q_phase.h"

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
  // The button's undo is an edit like any other: the text runs again.
  const int runs = g_runs;
  windows.send(hBig, p::WM_COMMAND, kBigUndo, 0);
  EXPECT_EQ(g_runs, runs + 1);
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat one qpasted ");
  windows.send(hBig, p::WM_COMMAND, kBigUndo, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat one ");
  windows.send(hBig, p::WM_COMMAND, kBigRedo, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"the qat one qpasted ");
}

// The spelling stand-in, counting its runs.
void spell_q_words(TextRun& run) {
  ++g_runs;
  testing_main::spell_q_words(run);
}

class MainWindowCorrectionUndo : public MainWindowUndo {
 protected:
  void SetUp() override {
    MainWindowUndo::SetUp();
    clear_run_phases();
    add_run_phase({PhaseId::report_end, "spell q", spell_q_words});
    gl_search_start = 0;
    gl_word_start = -1;
  }
  // A click in the result list `in` characters into where `what` begins.
  void click_list(std::u16string_view what, long in) {
    auto* list = static_cast<p::PaneCore*>(hBigReLeft);
    const long at = long(p::get_text(hBigReLeft).find(what)) + in;
    list->send_input(p::WM_LBUTTONDOWN);
    list->set_selection({at, at});
  }
  // The word is clicked (found in the text), then its suggestion.
  void correct(std::u16string_view word, std::u16string_view suggestion) {
    click_list(std::u16string(word) + u" ->", 1);
    click_list(u"-> " + std::u16string(suggestion), 4);
  }
  long in_list(std::u16string_view what) { return long(p::get_text(hBigReLeft).find(what)); }
};

// After a correction from the result list, an undo by any way the window
// offers (the button, Ctrl+Z in the result list that the click left
// focused, Ctrl+Z with a button focused, the popup's Undo) gives the
// misspelt word back as the analysis colours it, and the report as it was
// before the correction; a redo gives the correction back, analysed.
TEST_F(MainWindowCorrectionUndo, AnUndoAfterACorrectionIsAnalysedAgain) {
  windows.show_window(hBig, p::SW_SHOW);
  p::set_text_ex(hBigReRight, u"the qat sat", p::ST_DEFAULT);
  const std::vector<p::FormatRun> text_colours = colours(hBigReRight);
  const std::u16string report = p::get_text(hBigReLeft);
  const std::vector<p::FormatRun> report_colours = colours(hBigReLeft);
  ASSERT_EQ(hBigReRight->char_format_at(4).color, 0x2A00FFu);
  ASSERT_NE(report.find(u"qat -> cat"), std::u16string::npos);
  struct Case {
    const char* how;
    std::function<void()> undo;
  } cases[] = {
      {"the Undo button", [&] { windows.click(hBig, kBigUndo); }},
      {"Ctrl+Z in the result list",
       [&] {
         EXPECT_EQ(p::focused_pane(), hBigReLeft);
         EXPECT_TRUE(windows.press_key('Z', p::kAccelCtrl));
       }},
      {"Ctrl+Z with a button focused",
       [&] {
         windows.set_item_focus(hBig, kBigRefresh);
         EXPECT_TRUE(windows.press_key('Z', p::kAccelCtrl));
       }},
      {"the popup's Undo",
       [&] {
         hReFocus = hBigReRight;
         ContextMenu(8103);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    correct(u"qat", u"cat");
    ASSERT_EQ(p::get_text(hBigReRight), u"the cat sat");
    EXPECT_EQ(hBigReRight->char_format_at(4).color, 0x00A900u) << "a correction is green";
    EXPECT_EQ(hBigReLeft->char_format_at(in_list(u"qat -> cat")).color, 0xC3C3C3u) << "its line is done";
    const int runs = g_runs;
    c.undo();
    EXPECT_EQ(g_runs, runs + 1);
    EXPECT_EQ(p::get_text(hBigReRight), u"the qat sat");
    EXPECT_EQ(colours(hBigReRight), text_colours);
    EXPECT_EQ(p::get_text(hBigReLeft), report);
    EXPECT_EQ(colours(hBigReLeft), report_colours);
  }
  // Redo by either key gives the correction back as the analysis sees it:
  // a word like any other (black), and no report line.
  for (unsigned keys : {unsigned(p::kAccelCtrl), unsigned(p::kAccelCtrl | p::kAccelShift)}) {
    SCOPED_TRACE(keys);
    EXPECT_TRUE(windows.press_key(keys == p::kAccelCtrl ? 'Y' : 'Z', keys));
    EXPECT_EQ(p::get_text(hBigReRight), u"the cat sat");
    EXPECT_EQ(hBigReRight->char_format_at(4).color, 0u);
    EXPECT_EQ(in_list(u"->"), -1);
    windows.click(hBig, kBigUndo);
    EXPECT_EQ(colours(hBigReRight), text_colours);
  }
}

TEST_F(MainWindowCorrectionUndo, AnUndoBackToAnEmptyPaneEmptiesTheReport) {
  p::ex_set_sel(hBigReRight, 0, 0);
  keys(u"the qat");
  ASSERT_NE(in_list(u"qat -> cat"), -1);
  ASSERT_NE(p::status_labels().text(hBig, kBigStatusLine), u"") << "the run's line";
  p::status_labels().set_text(hBigLabel, 0, u"2 words");  // the counts a whole run writes
  for (int i = 0; i < 10 && !p::get_text(hBigReRight).empty(); ++i) windows.click(hBig, kBigUndo);
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  EXPECT_EQ(p::get_text(hBigReLeft), u"");
  // Nor do the status lines keep the counts of the text that went.
  EXPECT_EQ(p::status_labels().text(hBigLabel, 0), u"");
  EXPECT_EQ(p::status_labels().text(hBig, kBigStatusLine), u"");
  for (int i = 0; i < 10 && p::get_text(hBigReRight) != u"the qat"; ++i) windows.click(hBig, kBigRedo);
  EXPECT_NE(in_list(u"qat -> cat"), -1);
}

// Keys typed in the bottom pane are that pane's to take back; with nothing
// of its own to undo, Ctrl+Z there is the text pane's.
TEST_F(MainWindowCorrectionUndo, TheBottomPaneUndoesItsOwnTyping) {
  p::ex_set_sel(hBigReRight, 0, 0);
  keys(u"qat");
  auto& bottom = *static_cast<p::PaneCore*>(hBigReBot);
  bottom.set_focus();
  p::ex_set_sel(hBigReBot, -1, -1);
  const std::u16string before = p::get_text(hBigReBot);
  bottom.type_text(u"note");
  EXPECT_TRUE(windows.press_key('Z', p::kAccelCtrl));
  EXPECT_EQ(p::get_text(hBigReBot), before);
  EXPECT_EQ(p::get_text(hBigReRight), u"qat");
  EXPECT_TRUE(windows.press_key('Z', p::kAccelCtrl));
  EXPECT_EQ(p::get_text(hBigReRight), u"");
}

}  // namespace
}  // namespace wb
