// A run over a text that was analysed before (an undo or redo going back
// to it) gives the kept result back: the panes and labels must be exactly
// a real run's, the analysis's other results must be made before anything
// reads them, and whatever may change what the run reads drops the kept
// results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "pipeline/report_phases.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/windows/dictionary/dictionary_edit_commands.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/report_run_copies.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/edit_runs_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::Shown;

// What a run leaves besides the panes: the labels, the bottom pane and
// the process-wide results later commands read.
struct Left {
  std::u16string label, code, bottom;
  std::vector<std::string> tokens;
  int the = 0, a = 0, an = 0, of = 0;
  bool operator==(const Left&) const = default;
};

Left left_by_the_run() {
  Left l;
  l.label = p::status_labels().text(hBigLabel, 0);
  l.code = p::status_labels().text(hBig, kBigCodeLabel);
  l.bottom = p::get_text(hBigReBot);
  for (const TextToken* t = main_token_table.first(); t && t < main_token_table.end(); ++t)
    l.tokens.push_back(std::string(t->separator ? t->separator : "") + "|" + (t->word ? t->word : ""));
  l.the = gl_the_ct;
  l.a = gl_a_ct;
  l.an = gl_an_ct;
  l.of = gl_of_ct;
  return l;
}

class KeptRuns : public testing_main::EditRunsFixture {
 protected:
  // The text loaded, then a word typed at its end: two runs, both kept.
  Shown load_and_type(std::u16string_view word = u" котка") {
    p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
    const Shown loaded = now();
    const long end = p::get_text_length(hBigReRight);
    text_pane().set_selection({end, end});
    text_pane().type_text(word, false);
    return loaded;
  }
  void expect_as_from_scratch(const std::string& where) {
    const Shown shown = now();
    const Shown scratch = testing_main::from_scratch(shown.text);
    EXPECT_EQ(shown, scratch) << where << ": " << testing_main::first_difference(shown, scratch);
  }
  // The word "хубво" of the text selected, as the user selects it.
  void select_misspelled_word() {
    const std::u16string text = p::get_text(hBigReRight);
    const size_t at = text.find(cp1251::utf8_to_utf16("хубво"));
    ASSERT_NE(at, std::u16string::npos);
    hBigReRight->set_selection({long(at), long(at + 5)});
    hReFocus = hBigReRight;
  }
};

// Undo and redo over typed words come back to analysed texts: every step
// is given back, and each shows what a run from scratch shows.
TEST_F(KeptRuns, UndoAndRedoGiveBackWhatARunFromScratchShows) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  const long end = p::get_text_length(hBigReRight);
  text_pane().set_selection({end, end});
  for (std::u16string_view word : {u" котка", u" хубво", u" на", u" на", u" дома"}) text_pane().type_text(word, false);
  ASSERT_EQ(gl_report_run_stats.kept_runs, 6u);
  const long before = gl_report_run_stats.kept_given_back;
  int steps = 0;
  while (text_pane().undo()) {
    ++steps;
    expect_as_from_scratch("undo " + std::to_string(steps));
  }
  ASSERT_EQ(steps, 5);
  while (text_pane().redo()) expect_as_from_scratch("redo");
  // All but the first run's text: the first run of the program changes the
  // character classes the runs after it read.
  EXPECT_EQ(gl_report_run_stats.kept_given_back - before, 9);
}

// Only the last kKeptRunsMax runs are kept: an undo past them analyses,
// and still shows what a run from scratch shows.
TEST_F(KeptRuns, OnlyTheLastRunsAreKept) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  const long end = p::get_text_length(hBigReRight);
  text_pane().set_selection({end, end});
  for (size_t i = 0; i < kKeptRunsMax + 2; ++i) text_pane().type_text(i % 2 ? u" на" : u" дома", false);
  EXPECT_EQ(gl_report_run_stats.kept_runs, kKeptRunsMax);
  EXPECT_LE(gl_report_run_stats.kept_bytes, kKeptRunsBytes);
  const long before = gl_report_run_stats.kept_given_back;
  for (size_t i = 0; i < kKeptRunsMax + 2; ++i) {
    ASSERT_TRUE(text_pane().undo());
    expect_as_from_scratch("undo " + std::to_string(i));
  }
  EXPECT_EQ(gl_report_run_stats.kept_given_back - before, long(kKeptRunsMax) - 1);
}

// A kept run holds its panes compactly: about a byte a position of the
// text and of the report, its formats packed, not two bytes a position
// and a FormatRun a coloured word.
TEST_F(KeptRuns, AKeptRunTakesAFewBytesAPosition) {
  load_and_type();
  ASSERT_EQ(gl_report_run_stats.kept_runs, 2u);
  const size_t positions = size_t(p::get_text_length(hBigReRight) + p::get_text_length(hBigReLeft));
  const size_t fixed = kCharClassTableCount * 256 + 2048;  // the classes read, labels, bookkeeping
  EXPECT_LT(gl_report_run_stats.kept_bytes, 2 * (3 * positions + fixed))
      << positions << " positions in the panes";
}

// Random edits with many undo and redo steps: kept runs given back and
// real runs after them agree with runs from scratch after every step.
TEST_F(KeptRuns, RandomEditsWithKeptRunsShowWhatARunFromScratchShows) {
  p::set_text_ex(hBigReRight, testing_main::edit_text(), p::ST_DEFAULT);
  for (unsigned seed : {11u, 12u, 13u, 14u}) ASSERT_NO_FATAL_FAILURE(testing_main::expect_random_edits_agree(testing_main::edit_text(), seed, 30));
  EXPECT_GT(gl_report_run_stats.kept_given_back, 10);
}

// The labels and the bottom pane are the real run's at once; the token
// table and the counters when the next message comes, before its handler.
// The first run makes the stand-in for characters outside 1251 a token
// character: what it left is not given back after it.
TEST_F(KeptRuns, WhatTheRunLeavesIsTheRealRunsBeforeAnythingReadsIt) {
  p::set_text_ex(hBigReRight, testing_main::edit_text() + u"the cat of a dog \x2603 an owl\r", p::ST_DEFAULT);
  const long end = p::get_text_length(hBigReRight);
  text_pane().set_selection({end, end});
  text_pane().type_text(u" the the", false);
  const long given = gl_report_run_stats.kept_given_back;
  ASSERT_TRUE(text_pane().undo());
  ASSERT_EQ(gl_report_run_stats.kept_given_back, given) << "the character classes changed since";
  expect_as_from_scratch("undo to the first run's text");
  const Left real = left_by_the_run();
  ASSERT_GT(real.tokens.size(), 100u);
  ASSERT_GT(real.the + real.a + real.an + real.of, 0);
  ASSERT_NE(real.code, u"ANSI") << "the snowman is outside 1251";

  text_pane().set_selection({end, end});
  text_pane().type_text(u" of", false);
  ASSERT_NE(left_by_the_run(), real);
  ASSERT_TRUE(text_pane().undo());
  ASSERT_EQ(gl_report_run_stats.kept_given_back, given + 1);
  EXPECT_TRUE(report_run_owed());
  const Left shown = left_by_the_run();
  EXPECT_EQ(shown.label, real.label);
  EXPECT_EQ(shown.code, real.code);
  EXPECT_EQ(shown.bottom, real.bottom);
  EXPECT_NE(shown.tokens, real.tokens) << "owed: the table is still the last real run's";
  EXPECT_EQ(cp1251::utf16_to_utf8(p::status_labels().text(hBig, kBigStatusLine)).substr(0, 7), "Done! (");

  // Any message first makes them.
  const long settled = gl_report_run_stats.settled;
  windows.send(hBig, p::WM_TIMER, 4711, 0);
  EXPECT_EQ(gl_report_run_stats.settled, settled + 1);
  EXPECT_FALSE(report_run_owed());
  EXPECT_TRUE(left_by_the_run() == real);
  expect_as_from_scratch("after the message");
  EXPECT_EQ(gl_report_run_stats.kept_runs, 0u) << "the message may have changed what runs read";
}

// A text pane selection notice or a size change keeps them; a command
// drops them (and the next undo analyses).
TEST_F(KeptRuns, WhichMessagesDropThem) {
  load_and_type();
  ASSERT_EQ(gl_report_run_stats.kept_runs, 2u);
  windows.send(hBig, p::WM_SIZE, 0, 0);
  text_pane().set_selection({3, 7});
  EXPECT_EQ(gl_report_run_stats.kept_runs, 2u);
  windows.send(hBig, p::WM_COMMAND, kBigShowCustom, 0);
  EXPECT_EQ(gl_report_run_stats.kept_runs, 0u);
  const long given = gl_report_run_stats.kept_given_back;
  ASSERT_TRUE(text_pane().undo());
  EXPECT_EQ(gl_report_run_stats.kept_given_back, given);
  expect_as_from_scratch("undo after a command");
}

// What the run reads changes: the next undo gives the new run's colours.
TEST_F(KeptRuns, AWordAddedToTheUserDictionary) {
  const Shown loaded = load_and_type();
  select_misspelled_word();
  windows.send(hBig, p::WM_COMMAND, kBigAddCustom, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  ASSERT_NE(boxes.calls.front().text.find(u"успешно"), std::u16string::npos);
  ASSERT_TRUE(text_pane().undo());
  EXPECT_EQ(now().text, loaded.text);
  expect_as_from_scratch("undo after the word was added");
  EXPECT_NE(now(), loaded) << "the added word is no longer reported";
}

TEST_F(KeptRuns, ACheckSwitchTurnedOff) {
  const Shown loaded = load_and_type();
  ASSERT_TRUE(windows.item_checked(hBig, kBigColoring));
  windows.click(hBig, kBigColoring);
  ASSERT_EQ(gl_TEXT_COLORING, 0);
  ASSERT_TRUE(text_pane().undo());
  EXPECT_EQ(now().text, loaded.text);
  expect_as_from_scratch("undo after colouring was turned off");
  EXPECT_NE(now().colours, loaded.colours);
}

class KeptRunsWithDictionary : public KeptRuns {
 protected:
  void SetUp() override {
    register_dictionary_window();
    KeptRuns::SetUp();
  }
};

TEST_F(KeptRunsWithDictionary, ADictionaryEntryAdded) {
  const Shown loaded = load_and_type();
  ASSERT_NE(hMain, 0u);
  ASSERT_GT(gl_report_run_stats.kept_runs, 0u);
  maintainer(true);
  p::set_text_ex(hAddReShort, cp1251::utf8_to_utf16("хубво хубаво"), p::ST_DEFAULT);
  windows.command(hMain, kAddAdd1);
  EXPECT_EQ(gl_report_run_stats.kept_runs, 0u);
  ASSERT_TRUE(text_pane().undo());
  EXPECT_EQ(now().text, loaded.text);
  expect_as_from_scratch("undo after the dictionary changed");
  EXPECT_NE(now(), loaded) << "the new headword is no longer reported";
}

// With reuse off every step analyses: the reference agrees as well.
TEST_F(KeptRuns, OffEveryStepAnalyses) {
  gl_report_run_reuse = false;
  load_and_type();
  ASSERT_TRUE(text_pane().undo());
  EXPECT_EQ(gl_report_run_stats.kept_given_back, 0);
  EXPECT_EQ(gl_report_run_stats.kept_runs, 0u);
  expect_as_from_scratch("undo");
  gl_report_run_reuse = true;
}

// Only the run of a text of more words than a phrase is kept (a shorter
// one may end in the look-up display), however long the text is; each
// character outside 1251 asks for one word more.
TEST_F(KeptRuns, OnlyTextsOfMoreWordsThanAPhraseAreKept) {
  struct Case {
    int words;
    const char16_t* typed;  // at the end of the last word
    size_t kept;
  };
  const Case cases[] = {{8, u"а", 0}, {9, u"а", 1}, {9, u"\u015D", 0}, {10, u"\u015D", 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.words << " words, typed U+" << std::hex << int(k.typed[0]));
    std::u16string text;
    for (int i = 0; i < k.words; ++i)
      text += (i ? std::u16string(150, u' ') : u"") + cp1251::utf8_to_utf16("котка");
    ASSERT_GT(text.size(), size_t(kCopiesFromLength));
    p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
    drop_kept_report_runs();
    const long end = p::get_text_length(hBigReRight);
    text_pane().set_selection({end, end});
    text_pane().type_text(k.typed, false);
    EXPECT_EQ(gl_report_run_stats.kept_runs, k.kept);
  }
}

// The slow-text question is asked again when a kept run comes back; "Yes"
// loads without the checks as a real run does.
TEST_F(KeptRuns, TheSlowTextQuestionIsAskedAgain) {
  std::u16string text;
  while (text.size() < 4000) text += cp1251::utf8_to_utf16("котката спи на стола и кучето лае в двора\r");
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  ASSERT_EQ(boxes.calls.size(), 1u) << "answered with the default, Yes";
  const long end = p::get_text_length(hBigReRight);
  boxes.answers = {p::IDNO, p::IDNO};
  text_pane().set_selection({end, end});
  text_pane().type_text(u" дома", false);
  const Shown checked = now();
  ASSERT_GT(gl_report_run_stats.kept_runs, 0u);
  text_pane().type_text(u" на", false);
  boxes.calls.clear();
  boxes.answers = {p::IDNO};
  const long given = gl_report_run_stats.kept_given_back;
  ASSERT_TRUE(text_pane().undo());
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(gl_report_run_stats.kept_given_back, given + 1);
  EXPECT_EQ(now(), checked);
  boxes.calls.clear();
  boxes.answers = {p::IDYES};
  ASSERT_TRUE(text_pane().redo());
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(gl_report_run_stats.kept_given_back, given + 1) << "Yes: a real run without the checks";
}

// With real time off each run writes its line about characters outside
// 1251 into the bottom pane: that pane's notices, made by the run itself,
// keep the runs and the word results of the runs before.
TEST_F(KeptRuns, TheRunsOwnLineInTheBottomPaneKeepsThem) {
  gl_REAL_TIME = 0;
  p::set_text_ex(hBigReRight, testing_main::edit_text() + u"the cat \x2603 an owl\r", p::ST_DEFAULT);
  const long end = p::get_text_length(hBigReRight);
  text_pane().set_selection({end, end});
  size_t runs = gl_report_run_stats.kept_runs;
  // With real time off an edit starts no run: "run again" (F5) does.
  for (std::u16string_view word : {u" котка", u" хубво", u" на"}) {
    text_pane().type_text(word, false);
    windows.send(hBig, p::WM_COMMAND, kRunAgain, 0);
    EXPECT_EQ(gl_report_run_stats.kept_runs, ++runs);
    EXPECT_GT(kept_word_results(), 0u);
  }
  ASSERT_EQ(cp1251::utf16_to_utf8(p::get_text(hBigReBot)).substr(0, 17), "1 Unicode chars: ");
  const long given = gl_report_run_stats.kept_given_back;
  ASSERT_TRUE(text_pane().undo());
  windows.send(hBig, p::WM_COMMAND, kRunAgain, 0);
  EXPECT_EQ(gl_report_run_stats.kept_given_back, given + 1);
  EXPECT_EQ(gl_report_run_stats.kept_runs, runs) << "the line given back is the run's own too";
  expect_as_from_scratch("undo with real time off");
  // A command still drops them.
  windows.send(hBig, p::WM_COMMAND, kBigShowCustom, 0);
  EXPECT_EQ(gl_report_run_stats.kept_runs, 0u);
  EXPECT_EQ(kept_word_results(), 0u);
  gl_REAL_TIME = 1;
}

}  // namespace
}  // namespace wb
