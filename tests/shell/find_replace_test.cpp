// The find and replace window on the in-memory host, over the main
// window's text pane.
#include <gtest/gtest.h>

#include <string>

#include "base/interface_texts.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/main/main_controls.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::MainWindowFixture;

// The helpers work on the process-wide handles (hBigReRight, hRepl, hReplReFind), which the
// program fills as its windows open. A test therefore has to call open before find, tick or press,
// or send the command itself.
class FindReplaceTest : public MainWindowFixture {
 protected:
  // The caret is put at 0 with nothing selected, so the window does not take its find text from
  // the pane. A second call while the window stands reuses it, and its ticks stay as they were: a
  // test that opens twice sets the ticks it relies on again. A failed ASSERT leaves only this
  // helper, not the calling test.
  void open(std::u16string_view text) {
    hBigReRight->set_text(text);
    hBigReRight->set_selection({0, 0});
    windows.command(hBig, kBigFindReplace);
    ASSERT_NE(hRepl, 0u);
    ASSERT_NE(hReplReFind, nullptr);
  }
  // Both fields are written each time, so a call without a replacement also empties the one left
  // by an earlier call.
  void find(std::u16string_view what, std::u16string_view with = u"") {
    hReplReFind->set_text(what);
    hReplReRepl->set_text(with);
  }
  void tick(int id, bool on = true) { windows.set_item_checked(hRepl, id, on); }
  void press(int id) { windows.command(hRepl, id); }
  p::CHARRANGE sel() const { return hBigReRight->get_selection(); }
  std::u16string label() const { return windows.item_text(hRepl, kReplLabel); }
  std::u16string text() const { return hBigReRight->get_text(); }
};

TEST_F(FindReplaceTest, OpensOnceTitledAndTakesTheSelectionAsFindText) {
  hBigReRight->set_text(u"едно\rдве три");
  // Positions 2 to 7 cover "но", the line end at 4 and "дв": five characters, which come back as
  // five with a blank in the middle.
  hBigReRight->set_selection({2, 7});
  hReFocus = hBigReRight;
  windows.command(hBig, kBigFindReplace);
  const Window first = hRepl;
  ASSERT_NE(first, 0u);
  EXPECT_EQ(windows.item_text(hRepl, p::kWindowTitle), u"Търсене");
  EXPECT_TRUE(windows.is_visible(hRepl));
  EXPECT_EQ(hReplReFind->get_text(), u"но дв");  // the line end became a blank
  EXPECT_TRUE(hReplReFind->has_focus());
  // A second press finds the window open; a one-character selection is not copied.
  hBigReRight->set_selection({0, 1});
  windows.command(hBig, kBigFindReplace);
  EXPECT_EQ(hRepl, first);
  EXPECT_EQ(hReplReFind->get_text(), u"но дв");
  // The pane popup's "Find and Replace" on the main text reaches the same command.
  hReFocus = hBigReRight;
  ContextMenu(kContextFindReplace);
  EXPECT_EQ(hRepl, first);
}

TEST_F(FindReplaceTest, PlacedRightOfTheMainWindowWhenThereIsRoom) {
  windows.set_desktop({0, 0, 1920, 1080});
  windows.show_window(hBig, p::SW_SHOW);
  // At 800 the window stands 5 pixels right of the main window, at 805. At 1800 only 120 pixels of
  // the desktop are left, so it goes 50 pixels from the desktop's right edge instead. The window
  // is closed at the end of each round because an open one would not be placed anew.
  for (int big_right : {800, 1800}) {
    SCOPED_TRACE(big_right);
    windows.move_window(hBig, 0, 0, big_right, 700);
    windows.command(hBig, kBigFindReplace);
    ASSERT_NE(hRepl, 0u);
    const p::Rect r = windows.window_rect(hRepl);
    EXPECT_EQ(r.left, big_right == 800 ? 805 : 1920 - r.width() - 50);
    EXPECT_EQ(r.top, 1080 / 3);
    windows.command(hRepl, kReplCancel);
  }
}

TEST_F(FindReplaceTest, FindAndReplaceOnAnotherWindowsPaneOnlyInMaintainerMode) {
  p::MemoryRichPane other;
  other.set_text(u"едно две");
  other.set_selection({5, 8});
  hReFocus = &other;
  ContextMenu(kContextFindReplace);
  // Outside maintainer mode the popup's command on a pane other than the main text opens nothing.
  EXPECT_EQ(hRepl, 0u);
  maintainer(true);
  ContextMenu(kContextFindReplace);
  ASSERT_NE(hRepl, 0u);
  EXPECT_EQ(windows.item_text(hRepl, p::kWindowTitle), u"Търсене");
  EXPECT_EQ(hReplReFind->get_text(), u"две");
  EXPECT_EQ(find_replace_target(), &other);
  maintainer(false);
  windows.command(hRepl, kReplCancel);
  // The other pane is a local of this test, so the current pane must stop pointing at it before it
  // goes.
  hReFocus = nullptr;
}

TEST_F(FindReplaceTest, FindsCyrillicWithTheCaseFoldingOfThe1251Module) {
  open(u"Ябълка и ЯБЪЛКА, ябълкаря ябълка.");
  // The text has the word at 0 (capital first letter), 9 (all capitals), 17 (inside "ябълкаря")
  // and 26. Matching case drops 0 and 9, whole words drop 17, and both together leave 26.
  struct Case {
    bool match_case, whole;
    std::vector<long> hits;  // starts found in turn, then not found
  } cases[] = {
      {false, false, {0, 9, 17, 26}},
      {true, false, {17, 26}},
      {false, true, {0, 9, 26}},
      {true, true, {26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.match_case << c.whole);
    tick(kReplCase, c.match_case);
    tick(kReplWhole, c.whole);
    find(u"ябълка");
    hBigReRight->set_selection({0, 0});
    for (long start : c.hits) {
      press(kReplFindNext);
      EXPECT_EQ(sel(), (p::CHARRANGE{start, start + 6}));
      // Going down, the next search starts at the end of the hit: a hit at 9 leaves the position
      // at 15. A miss sets it back to 0, so the next case starts clean.
      EXPECT_EQ(gl_repl_start, start + 6);
    }
    press(kReplFindNext);
    EXPECT_EQ(label(), u"Надолу не е намерено.");
    EXPECT_EQ(gl_repl_start, 0);
  }
}

TEST_F(FindReplaceTest, SearchPositionFollowsTheCaretAndWrapsAfterAMiss) {
  open(u"котка куче");
  find(u"котка");
  // The caret stands inside "куче", after the one "котка" at 0, so a search down from 7 has
  // nothing to find.
  hBigReRight->set_selection({7, 7});
  press(kReplFindNext);
  EXPECT_EQ(label(), u"Надолу не е намерено.");
  // Nothing selected: the next search starts at the caret again and fails again.
  press(kReplFindNext);
  EXPECT_EQ(label(), u"Надолу не е намерено.");
  // With text selected the position stays 0: the search starts from the top.
  hBigReRight->set_selection({6, 10});
  press(kReplFindNext);
  EXPECT_EQ(sel(), (p::CHARRANGE{0, 5}));
  // Searching up from the caret.
  tick(kReplUp);
  hBigReRight->set_selection({10, 10});
  press(kReplFindNext);
  EXPECT_EQ(sel(), (p::CHARRANGE{0, 5}));
  // Going up, the position kept is the start of the hit, not its end. Here that is 0, with no text
  // before it, so the next press must miss.
  EXPECT_EQ(gl_repl_start, 0);
  press(kReplFindNext);
  EXPECT_EQ(label(), u"Нагоре не е намерено.");
}

TEST_F(FindReplaceTest, ReplaceTakesOnlyASelectionEqualToTheFindText) {
  struct Case {
    bool match_case;
    // With case ignored the selected КОТКА equals "котка" and is replaced. With case matched it
    // differs, so Replace leaves the text alone although the selection has the right length.
    std::u16string after;
  } cases[] = {{false, u"куче КОТКА"}, {true, u"КОТКА КОТКА"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.match_case);
    open(u"КОТКА КОТКА");
    tick(kReplCase, c.match_case);
    find(u"котка", u"куче");
    hBigReRight->set_selection({0, 5});
    press(kReplReplace);
    EXPECT_EQ(text(), c.after);
  }
  // The first Replace after opening only finds; the next one replaces.
  open(u"аа бб аа");
  tick(kReplCase, false);
  find(u"аа", u"в");
  hBigReRight->set_selection({0, 0});
  press(kReplReplace);
  EXPECT_EQ(text(), u"аа бб аа");
  EXPECT_EQ(sel(), (p::CHARRANGE{0, 2}));
  press(kReplReplace);
  EXPECT_EQ(text(), u"в бб аа");
  // Replace also moves on to the next occurrence. "аа" became the shorter "в", so the second "аа",
  // once at 6, is now found at 5.
  EXPECT_EQ(sel(), (p::CHARRANGE{5, 7}));
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndoStepAndStartsNoAnalysis) {
  open(u"Ден и ден, и пак ДЕН.");
  // Static, so that the lambda can count without a capture. It keeps its value between repeated
  // runs of the test, hence the reset below.
  static int changes;
  changes = 0;
  add_run_phase({PhaseId::report_end, "count", [](TextRun&) { ++changes; }});
  const std::uint32_t mask = hBigReRight->event_mask();
  find(u"ден", u"нощ");
  press(kReplReplaceAll);
  EXPECT_EQ(text(), u"нощ и нощ, и пак нощ.");
  EXPECT_EQ(gl_replall_ct, 3);
  EXPECT_EQ(label(), u"Брой замени от позиция 0 до края: 3");
  EXPECT_TRUE(boxes.calls.empty());  // from the very start: the label only
  EXPECT_EQ(changes, 0);
  // The pane must report its changes again as before: a changed mask left behind could keep later
  // edits from starting a text run.
  EXPECT_EQ(hBigReRight->event_mask(), mask);
  ASSERT_TRUE(hBigReRight->undo());
  EXPECT_EQ(text(), u"Ден и ден, и пак ДЕН.");
  // One undo brought the old text back and nothing is left to undo, so the three replacements were
  // a single step.
  EXPECT_FALSE(hBigReRight->can_undo());
  EXPECT_EQ(changes, 1);  // the user's undo is a change the text run sees
}

TEST_F(FindReplaceTest, ReplaceAllFromTheMiddleOffersTheRestAndCountsItApart) {
  for (int answer : {p::IDYES, p::IDNO}) {
    SCOPED_TRACE(answer);
    // The four а stand at 0, 3, 6 and 9. From the caret at 6 the first pass replaces two of them,
    // and the other two wait for the answer to the box.
    open(u"а1 а2 а3 а4");
    boxes.clear();
    boxes.answers.push_back(answer);
    // A pass that searched its own inserts would double them again, so it has to go on after each
    // insert, and the second pass has to stop where the first began.
    find(u"а", u"аа");  // the replacement holds the find text
    hBigReRight->set_selection({6, 6});
    press(kReplReplaceAll);
    ASSERT_GE(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text,
              u"Брой замени от позиция 6 до края: 2" + gl_lang[86]);
    if (answer == p::IDYES) {
      // Only the text before the first pass's start: each а doubled once.
      EXPECT_EQ(text(), u"аа1 аа2 аа3 аа4");
      EXPECT_EQ(label(), u"Брой замени в останалата част от текста: 2");
      ASSERT_EQ(boxes.calls.size(), 2u);
      EXPECT_EQ(boxes.calls[1].caption, u"Done!");
    } else {
      EXPECT_EQ(text(), u"а1 а2 аа3 аа4");
      EXPECT_EQ(boxes.calls.size(), 1u);
    }
    // One undo takes back the first pass alone or both passes together.
    ASSERT_TRUE(hBigReRight->undo());
    EXPECT_EQ(text(), u"а1 а2 а3 а4");
  }
}

TEST_F(FindReplaceTest, ReplaceAllUpwardStepsPastItsInsertsAndSparesTheFirstCharacter) {
  open(u"ab ab ab");
  tick(kReplUp);
  // The occurrences stand at 0, 3 and 6. Going up from 8 the pass replaces those at 6 and 3, and
  // each time it must continue before the insert, since "abab" holds the find text twice.
  find(u"ab", u"abab");
  hBigReRight->set_selection({8, 8});
  press(kReplReplaceAll);
  // The occurrence at position 0 ends the pass: found, selected, not replaced.
  EXPECT_EQ(text(), u"ab abab abab");
  EXPECT_EQ(gl_replall_ct, 2);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Брой замени от позиция 8 до началото: 2");
  EXPECT_EQ(boxes.calls[0].caption, u"Done!");
}

TEST_F(FindReplaceTest, AnEmptyFindFieldOrNoTargetDoesNothing) {
  open(u"текст");
  find(u"", u"X");
  hBigReRight->set_selection({2, 2});
  // A marker text: if any of the three buttons reported something, the label would no longer read
  // "Label".
  windows.set_item_text(hRepl, kReplLabel, u"Label");
  for (int id : {kReplFindNext, kReplReplace, kReplReplaceAll}) press(id);
  EXPECT_EQ(text(), u"текст");
  EXPECT_EQ(label(), u"Label");
  // The main window closed: no pane to search, and Replace all ends at once.
  find(u"т", u"X");
  gl_repl_start = 3;
  Pane saved = hBigReRight;
  const Window big = hBig;
  // Only the handle is cleared. The pane itself stays, so its text can still be compared once the
  // handle is put back.
  hBig = 0;
  for (int id : {kReplFindNext, kReplReplace, kReplReplaceAll}) press(id);
  hBig = big;
  EXPECT_EQ(saved->get_text(), u"текст");
}

TEST_F(FindReplaceTest, TargetIsTheMainTextOutsideMaintainerModeAndTheCurrentPaneInIt) {
  open(u"едно");
  find(u"едно");
  p::MemoryRichPane other;
  other.set_text(u"x едно");
  hReFocus = &other;
  press(kReplFindNext);
  EXPECT_EQ(sel(), (p::CHARRANGE{0, 4}));
  maintainer(true);
  press(kReplFindNext);
  // The same press now searches the current pane, where "едно" starts after "x " at 2.
  EXPECT_EQ(other.get_selection(), (p::CHARRANGE{2, 6}));
  maintainer(false);
  hReFocus = nullptr;
}

TEST_F(FindReplaceTest, ClosingClearsTheCurrentPaneWhenItWasOneOfTheFields) {
  // Round 0 closes by the Cancel button, round 1 by the window's own close. Both must clear a
  // current pane that goes away with the window, or it would point at a field that is gone.
  for (int how : {0, 1}) {
    open(u"x");
    hReFocus = hReplReRepl;
    if (how == 0) press(kReplCancel);
    else windows.send(hRepl, p::WM_CLOSE);
    EXPECT_EQ(hRepl, 0u);
    EXPECT_EQ(hReFocus, nullptr);
    EXPECT_EQ(hReplReFind, nullptr);
  }
  open(u"x");
  hReFocus = hBigReRight;
  press(kReplCancel);
  EXPECT_EQ(hReFocus, hBigReRight);
}

TEST_F(FindReplaceTest, FoundTextReportsItsWordNumber) {
  open(u"aaa bbbb ccc");
  TextToken words[3] = {{"a", "", 0}, {"b", " ", 4}, {"c", " ", 9}};
  sen_floorR = words;
  sen_ndR = words + 3;
  // Words start at 0, 4 and 9. Position 5 lies inside the second word and still counts as word 1,
  // while 12, the end of the text, is past the last word and gives 3.
  const std::pair<long, int> cases[] = {{0, 0}, {4, 1}, {5, 1}, {9, 2}, {12, 3}};
  for (const auto& [pos, n] : cases) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(repl_word_number(pos), n);
  }
  find(u"ccc");
  press(kReplFindNext);
  EXPECT_EQ(label(), u"позиция: 9 дума: 2");
  // Both pointers lead into the local array, so they are cleared before it goes out of scope.
  sen_floorR = sen_ndR = nullptr;
}

}  // namespace
}  // namespace wb
