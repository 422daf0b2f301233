// The vocabulary test window on the in-memory host: opening from the main
// window's Modules item, its switches, Clear, the range file at closing and
// opening, the close that ends the program, and the word information run's
// panes for a selection in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/live_settings.h"
#include "base/run_state.h"
#include "base/window_switches.h"
#include "dictionary/info/word_info.h"
#include "dictionary/vocab/test_cycle.h"
#include "dictionary/vocab/tested_lists.h"
#include "platform/message_watch.h"
#include "platform/fatal_error.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "tests/kit/store_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testkit::cp;

// Drives the vocabulary test window by commands, clicks and raw messages, and reads the results
// back from its item texts, its panes, the gl_ settings and the range file. The base fixture sets
// up the main window over a small start folder, and open() then chooses the menu item that makes
// the test window. The handle hTest is shared by the helpers, which look it up at each call, so
// they need an open window. Closing the window sets hTest to 0 and writes the range file, which
// the next opening reads.
class VocabTestWindow : public testing_main::MainWindowFixture {
 protected:
  // The lists are handed to the builder before the base SetUp, so they are in place for whatever
  // it starts. Only two words exist, so a test that draws a word has to cope with either one.
  void SetUp() override {
    d.list("wl_english", {{"apple", "2"}, {"bread", "1"}}, {.packed = true});
    d.list("b_en_bg", {{"apple", "[apl] n ябълка"}, {"bread", "n хляб"}}, {.packed = true});
    MainWindowFixture::SetUp();
  }
  // The window goes before the base fixture takes down the main window it was opened from. A test
  // may have closed it already, in which case hTest is 0 and there is nothing to destroy.
  void TearDown() override {
    if (hTest != 0) windows.destroy_window(hTest);
    hTest = 0;
    MainWindowFixture::TearDown();
  }
  // The menu item is a toggle, so this must be called only while the window is closed; a second
  // choice would close it. A function that returns a value cannot use ASSERT, so a failed opening
  // is recorded and the test runs on with a handle of 0.
  Window open() {
    EXPECT_TRUE(windows.menu_item(hBig, kItemVocabularyTest).enabled);
    EXPECT_TRUE(windows.choose(hBig, kItemVocabularyTest));
    EXPECT_NE(hTest, 0u);
    return hTest;
  }
  p::RichPane* pane(int id) { return windows.item_pane(hTest, id); }
  // The cast is unchecked and holds only because the host here is the in-memory one, whose panes
  // remember their colour.
  uint32_t background(int id) { return static_cast<p::MemoryRichPane*>(pane(id))->background_color(); }
  std::string text(int id) { return cp1251::utf16_to_utf8(windows.item_text(hTest, id)); }
  std::string range_file() { return read_file(d.alt_dir() / "test_range.txt"); }
};

TEST_F(VocabTestWindow, TheModulesItemOpensAndClosesIt) {
  const Window w = open();
  EXPECT_TRUE(windows.is_visible(w));
  EXPECT_TRUE(windows.menu_item(hBig, kItemVocabularyTest).checked);
  EXPECT_EQ(windows.item_text(w, p::kWindowTitle), WBtitleT);
  EXPECT_EQ(windows.focused_item(w), std::optional<int>(kTestNew));
  EXPECT_EQ(text(kTestLabel4), "4");
  EXPECT_EQ(text(kTestLabelCt), "0 e:0 h:0");
  EXPECT_EQ(text(kTestLabelCtAll), "all-e:0 all-h:0");
  EXPECT_EQ(cp1251::utf16_to_utf8(windows.item_text(hTest, kTestSeconds)), "100");
  // A missing range file leaves the fields empty; "New test" asks.
  EXPECT_EQ(windows.item_text(hTest, kTestFromField), u"");
  // With the From field empty the command ends in a message box and no test is started.
  windows.command(w, kTestNew);
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().text, u"Enter a number in \"From\"");
  EXPECT_TRUE(windows.choose(hBig, kItemVocabularyTest));
  EXPECT_EQ(hTest, 0u);
  EXPECT_FALSE(windows.is_window(w));
  EXPECT_FALSE(windows.menu_item(hBig, kItemVocabularyTest).checked);
  // Both fields were still empty at closing, so the full default range is written instead of
  // blanks.
  EXPECT_EQ(range_file(), "1\n62000");
}

TEST_F(VocabTestWindow, TheRangeIsKeptAcrossClosingAndOpening) {
  struct Case {
    std::u16string from, to;
    std::string file, from_after, to_after;
  };
  // The two fields stand or fall together: one that is empty or not a number puts both back to the
  // default. In the last case the good 5 is dropped along with "abc", and the file gets 1 and
  // 62000.
  const Case cases[] = {
      {u"10", u"500", "10\n500", "10", "500"},
      {u"", u"500", "1\n62000", "1", "62000"},
      {u"abc", u"5", "1\n62000", "1", "62000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Window w = open();
    windows.set_item_text(hTest, kTestFromField, c.from);
    windows.set_item_text(hTest, kTestToField, c.to);
    windows.send(w, p::WM_CLOSE);  // its close box
    EXPECT_EQ(hTest, 0u);
    EXPECT_EQ(range_file(), c.file);
    open();
    EXPECT_EQ(cp1251::utf16_to_utf8(windows.item_text(hTest, kTestFromField)), c.from_after);
    EXPECT_EQ(cp1251::utf16_to_utf8(windows.item_text(hTest, kTestToField)), c.to_after);
    // Closed again so that the open() of the next case opens a window and does not toggle this one
    // shut.
    windows.send(hTest, p::WM_CLOSE);
  }
}

TEST_F(VocabTestWindow, TheVerdictLabelHoldsTheFocusWhileTheAnswerIsRead) {
  const Window w = open();
  std::vector<std::optional<int>> focus_seen;
  // For a command message the low 16 bits of wp hold the item's id and the high 16 bits the
  // notification code. The focus is recorded at the very moment the answer field loses it, since
  // by the time type_text returns it is back.
  p::set_message_watch([&](Window to, unsigned msg, std::uintptr_t wp, std::intptr_t) {
    if (to == w && msg == p::WM_COMMAND && (wp & 0xFFFF) == unsigned(kTestReMid) && (wp >> 16) == p::EN_KILLFOCUS)
      focus_seen.push_back(windows.focused_item(w));
  });
  // Typed into the focused answer field: the label takes the focus and gives it back.
  windows.set_item_focus(w, kTestReMid);
  static_cast<p::MemoryRichPane*>(pane(kTestReMid))->type_text(u"кот");
  EXPECT_EQ(text(kTestLabel), cp1251::utf16_to_utf8(u"непозната дума"));
  // Without this an empty record would let the loop below pass with nothing checked.
  ASSERT_FALSE(focus_seen.empty());
  for (const std::optional<int>& f : focus_seen) EXPECT_EQ(f, std::optional<int>(kTestLabel));
  EXPECT_EQ(windows.focused_item(w), std::optional<int>(kTestReMid));
  // With the focus elsewhere it stays there.
  windows.set_item_focus(w, kTestNew);
  // Moving the focus to the button can itself make the answer field report a loss, so the record
  // is emptied after the move and before the typing.
  focus_seen.clear();
  static_cast<p::MemoryRichPane*>(pane(kTestReMid))->type_text(u"ка");
  EXPECT_TRUE(focus_seen.empty());
  EXPECT_EQ(windows.focused_item(w), std::optional<int>(kTestNew));
  // The watch holds references to locals of this test, so it must be gone before they are.
  p::set_message_watch(nullptr);
}

TEST_F(VocabTestWindow, BlindAndEnTickLemmaOnlyWhichUnticksThem) {
  const Window w = open();
  struct Step {
    int click;
    bool sound, blind, en;
  };
  // The steps run on one window, each from the state the last one left. Ticking either blind
  // switch also ticks kTestSound. Step five unticks kTestBlindEn while kTestBlind stays on, and
  // kTestSound stays with it; unticking kTestSound in step six then drops what is left.
  const Step steps[] = {
      {kTestBlind, true, true, false},  {kTestSound, false, false, false}, {kTestBlindEn, true, false, true},
      {kTestBlind, true, true, true},   {kTestBlindEn, true, true, false}, {kTestSound, false, false, false},
  };
  for (const Step& s : steps) {
    windows.click_check(w, s.click);
    EXPECT_EQ(windows.item_checked(w, kTestSound), s.sound) << s.click;
    EXPECT_EQ(gl_TEST_SOUND != 0, s.sound);
    EXPECT_EQ(windows.item_checked(w, kTestBlind), s.blind);
    EXPECT_EQ(gl_TEST_BLIND != 0, s.blind);
    EXPECT_EQ(gl_TEST_BLIND_EN != 0, s.en);
  }
}

TEST_F(VocabTestWindow, UntickingShowGreysAndEmptiesThePanes) {
  const Window w = open();
  pane(kTestReBot)->set_text(u"bottom");
  pane(kTestReLeft)->set_text(u"left");
  windows.click_check(w, kTestShowTrans);
  EXPECT_EQ(gl_TEST_SHOW_TRANS, 0);
  EXPECT_EQ(pane(kTestReBot)->get_text(), u"");
  EXPECT_EQ(pane(kTestReLeft)->get_text(), u"");
  EXPECT_EQ(background(kTestReBot), 0xC0C0C0u);
  EXPECT_FALSE(windows.item_enabled(w, kTestShowRtf));
  EXPECT_FALSE(windows.item_enabled(w, kTestShowMoreTrans));
  windows.click_check(w, kTestShowTrans);
  EXPECT_EQ(background(kTestReBot), 0xE4E4E4u);
  EXPECT_TRUE(windows.item_enabled(w, kTestShowRtf));
  EXPECT_EQ(pane(kTestReBot)->get_text(), u"");  // not refilled
  // "From file" greys the range fields.
  windows.click_check(w, kTestPreset);
  EXPECT_FALSE(windows.item_enabled(w, kTestFromField));
  windows.click_check(w, kTestPreset);
  EXPECT_TRUE(windows.item_enabled(w, kTestToField));
}

// The label works as a button: its text and gl_TEST_4 move together between 4 and 3, and two
// clicks come back to the start.
TEST_F(VocabTestWindow, TheShortestPrefixLabelToggles) {
  const Window w = open();
  EXPECT_EQ(gl_TEST_4, 4);
  windows.command(w, kTestLabel4);
  EXPECT_EQ(text(kTestLabel4), "3");
  EXPECT_EQ(gl_TEST_4, 3);
  windows.command(w, kTestLabel4);
  EXPECT_EQ(text(kTestLabel4), "4");
  EXPECT_EQ(gl_TEST_4, 4);
}

TEST_F(VocabTestWindow, ClearKeepsTheWordInForce) {
  const Window w = open();
  windows.set_item_text(hTest, kTestFromField, u"1");
  windows.set_item_text(hTest, kTestToField, u"10");
  windows.command(w, kTestNew);
  ASSERT_FALSE(gl_test_word.empty());
  // A copy, to be compared with the global after Clear.
  const std::u16string word = gl_test_word;
  windows.command(w, kTestClear);
  EXPECT_EQ(pane(kTestReWord)->get_text(), u"");
  EXPECT_EQ(text(kTestClock), "0:00:00:000");
  EXPECT_FALSE(windows.timer_interval(w, kWordTimer).has_value());
  EXPECT_EQ(gl_test_word, word);
  // The draw may give either word, so the right answer is picked to match it. Clear has stopped
  // the clock and emptied the word pane, yet the answer is still judged against the kept word and
  // counted once as easy.
  pane(kTestReMid)->set_text(word == u"apple" ? cp1251::to_utf16(cp("ябълка")) : cp1251::to_utf16(cp("хляб")));
  windows.command(w, kTestOk);
  EXPECT_EQ(text(kTestLabel), "Правилно!");
  EXPECT_EQ(tested_count(tested::easy, cp1251::from_utf16(word)), 1);
}

// "New test" and "Next" put their word into the main window's text pane:
// the user's unsaved text is first kept beside the start folder's other
// files (never over one), the status line names the file, and one undo
// brings it back however many words came since.
TEST_F(VocabTestWindow, TheUsersTextIsKeptAndComesBackWithOneUndo) {
  const std::u16string mine = u"Моят текст,\rнезаписан.";
  type(mine);
  const std::filesystem::path taken = d.start_dir() / "wordbench_saved.txt";
  // The first file name is taken beforehand, which forces the numbered name below and shows that
  // the older file is left alone.
  std::ofstream(taken) << "an older file";
  const Window w = open();
  windows.set_item_text(hTest, kTestFromField, u"1");
  windows.set_item_text(hTest, kTestToField, u"10");
  const int runs = gl_main_runs;
  windows.command(w, kTestNew);
  ASSERT_FALSE(gl_test_word.empty());
  EXPECT_EQ(hBigReRight->get_text(), gl_test_word);
  const std::filesystem::path kept = d.start_dir() / "wordbench_saved_2.txt";
  // The pane's single carriage return becomes a CR LF pair in the file, and the text is written as
  // UTF-8 with a byte order mark.
  EXPECT_EQ(read_file(kept), "\xEF\xBB\xBFМоят текст,\r\nнезаписан.");
  EXPECT_EQ(read_file(taken), "an older file");
  EXPECT_EQ(text(kTestLabelBot), "Текстът ви е записан в " + kept.string());
  windows.command(w, kTestNext);
  const std::u16string second = gl_test_word;
  EXPECT_EQ(hBigReRight->get_text(), second);
  EXPECT_FALSE(std::filesystem::exists(d.start_dir() / "wordbench_saved_3.txt")) << "the test's own word is not kept";
  EXPECT_EQ(gl_main_runs, runs) << "putting the word runs nothing";
  // Two words have been put in by now, from "New test" and "Next", and a single undo must step
  // back over both.
  ASSERT_TRUE(hBigReRight->undo());
  EXPECT_EQ(hBigReRight->get_text(), mine);
}

// When the text cannot be kept, the pane keeps it and the status line says why.
TEST_F(VocabTestWindow, TextThatCannotBeKeptStaysInThePane) {
  // Stands in for the real keeper and reports a failure without touching the disk; its second
  // field is the reason the label must show.
  p::set_text_keeper([] { return p::KeptText{u"", u"/full/wordbench_saved.txt: No space left on device"}; });
  type(u"незаписан текст");
  const Window w = open();
  windows.set_item_text(hTest, kTestFromField, u"1");
  windows.set_item_text(hTest, kTestToField, u"10");
  windows.command(w, kTestNew);
  EXPECT_FALSE(gl_test_word.empty()) << "the test goes on";
  EXPECT_EQ(hBigReRight->get_text(), u"незаписан текст");
  EXPECT_EQ(text(kTestLabelBot), "Текстът ви не можа да бъде записан: /full/wordbench_saved.txt: No space left on device");
}

TEST_F(VocabTestWindow, ShowAndEmptyTheLists) {
  const Window w = open();
  windows.command(w, kTestShow);
  EXPECT_EQ(boxes.calls.back().text, u"Няма добавени думи (празен файл).");
  add_to_tested("apple", tested::session);
  add_to_tested("apple", tested::easy);
  windows.command(w, kTestShow);
  EXPECT_NE(pane(kTestReBot)->get_text().find(u"1. apple 1"), std::u16string::npos);
  windows.command(w, kTestShowAll);
  EXPECT_NE(pane(kTestReBot)->get_text().find(u"E A S Y: 1\r1. apple"), std::u16string::npos)
      << cp1251::utf16_to_utf8(pane(kTestReBot)->get_text());
  // The answer is queued before the command, because the confirmation box is asked and answered
  // while the command runs. "No" must leave the count at 1, and "Yes" below brings it to 0.
  boxes.answers.push_back(p::IDNO);
  windows.command(w, kTestEmptyAll);
  EXPECT_EQ(tested_count(tested::easy, "apple"), 1);
  boxes.answers.push_back(p::IDYES);
  windows.command(w, kTestEmptyAll);
  EXPECT_EQ(tested_count(tested::easy, "apple"), 0);
  EXPECT_EQ(text(kTestLabelCtAll), "all-e:0 all-h:0");
}

// With the other windows hidden, the test window is the last one a user could see, so its closing
// must take the main window down too, which shows as hBig becoming 0.
TEST_F(VocabTestWindow, ClosingItWithEverythingElseHiddenEndsTheProgram) {
  const Window w = open();
  windows.show_window(hBig, p::SW_HIDE);
  if (hMain != 0) windows.show_window(hMain, p::SW_HIDE);
  windows.send(w, p::WM_CLOSE);
  EXPECT_EQ(hBig, 0u);
}

TEST_F(VocabTestWindow, ASelectionInItsPanesIsExplainedInItsLeftPane) {
  const Window w = open();
  gl_BIG_ACTIVE = 1;
  gl_PRINT_DOWN = 1;
  pane(kTestReBot)->set_text(u"old examples");
  pane(kTestReLeft)->set_text(u"old entry");
  pane(kTestReTop)->set_text(u"2  apple  ябълка");
  // A drag over "apple" in the log: button down, then up with the word selected.
  pane(kTestReTop)->set_selection({0, 0});
  // One notice serves both messages: it points first at the button-down record and is then turned
  // to the button-up one. The window gets only its address, so the records must outlive both
  // sends.
  p::PaneNotification down, up;
  down.code = up.code = p::EN_MSGFILTER;
  down.message = p::WM_LBUTTONDOWN;
  up.message = p::WM_LBUTTONUP;
  p::PaneNotice n{kTestReTop, pane(kTestReTop), &down};
  windows.send(w, p::WM_NOTIFY, 0, reinterpret_cast<std::intptr_t>(&n));
  // In "2  apple  ябълка" the digit and two blanks fill positions 0 to 2, so 3 to 8 covers exactly
  // the five letters of "apple".
  pane(kTestReTop)->set_selection({3, 8});
  n.notification = &up;
  windows.send(w, p::WM_NOTIFY, 0, reinterpret_cast<std::intptr_t>(&n));
  EXPECT_EQ(hReFocus, pane(kTestReTop));
  const std::u16string left = pane(kTestReLeft)->get_text();
  EXPECT_EQ(left.find(u"old entry"), std::u16string::npos);
  EXPECT_NE(left.find(u"apple"), std::u16string::npos) << cp1251::utf16_to_utf8(left);
  EXPECT_EQ(pane(kTestReBot)->get_text().find(u"old examples"), std::u16string::npos);
  // The explanation belongs to the window the selection was made in, so the main window's bottom
  // pane must not receive it.
  EXPECT_EQ(hBigReBot->get_text().find(u"apple"), std::u16string::npos);
}

TEST_F(VocabTestWindow, TheCancelZoneUnderTheLeftPane) {
  const Window w = open();
  const p::Rect left = windows.item_rect(w, kTestReLeft);
  gl_cancel = 0;
  // The point lies 3 units below the pane's bottom edge and 5 in from its right edge, so it is
  // outside the pane itself. The flag was cleared just before, so the 1 can only come from this
  // move.
  windows.send(w, p::WM_MOUSEMOVE, 0, p::make_point(left.right - 5, left.bottom + 3));
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(text(kTestLabelBot), "CANCELED!");
}

}  // namespace
}  // namespace wb
