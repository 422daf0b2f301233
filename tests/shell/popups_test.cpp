// Right clicks on the main window (in-memory host): which pane takes the
// point, the popup it shows, and the command that follows.
#include "shell/startup/popups.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/popup_menus.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "tests/shell/main_window_fixture.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::MainWindowFixture;

// Clicks go through the main window's own message, so the whole path from screen point to shown
// popup is exercised. The in-memory host records each popup in windows.popups(), which the helpers
// below read, so they need at least one popup to have been shown.
class PopupTest : public MainWindowFixture {
 protected:
  // The screen point where the pane draws the character at pos.
  std::pair<int, int> at_char(int pane, long pos) {
    Pane q = windows.item_pane(hBig, pane);
    const p::Rect r = windows.item_client_on_screen(hBig, pane);
    const long line = q->line_from_char(pos), column = pos - q->line_index(line);
    return {r.left + int(column) * p::MemoryRichPane::kCellWidth + 3,
            r.top + int(line) * p::MemoryRichPane::kLineHeight + 8};
  }
  // Takes screen coordinates and gives back the window's answer: 1 when a pane took the point, 0
  // when none did.
  std::intptr_t right_click(int x, int y) {
    return windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(x, y));
  }
  // The enabled state of every command of the last popup, in menu order.
  std::vector<std::pair<int, bool>> last_menu_states() const {
    std::vector<std::pair<int, bool>> states;
    struct Walk {
      static void in(const std::vector<p::MenuItem>& m, std::vector<std::pair<int, bool>>& out) {
        for (const p::MenuItem& i : m) {
          // Items with id 0 carry no command and are left out, but their submenus are still
          // walked. An item comes before the contents of its own submenu.
          if (i.id) out.push_back({i.id, i.enabled});
          in(i.items, out);
        }
      }
    };
    Walk::in(windows.popups().back().menu, states);
    return states;
  }
  bool enabled_in_last(int id) const {
    for (auto [i, on] : last_menu_states())
      if (i == id) return on;
    // A missing id fails the test here, so an EXPECT_FALSE on the result cannot pass merely
    // because the item is gone.
    ADD_FAILURE() << "no item " << id;
    return false;
  }
};

TEST_F(PopupTest, ARightClickOnAWordShowsThePanePopupForThatWord) {
  type(u"първа дума\rи последна");
  struct Case {
    long pos;
    std::u16string word;
  };
  // The line break counts as one position: "първа" is 0 to 4, the space 5, "и" 11 and "последна"
  // 13 to 20. First, middle and last letters must all give the whole word, and the space gives
  // none.
  const Case cases[] = {{0, u"първа"}, {3, u"първа"}, {20, u"последна"}, {13, u"последна"}, {11, u"и"}, {5, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    // Reset to another pane on each round, so that the later check proves this click made the
    // right pane current.
    hReFocus = hBigReLeft;
    const size_t shown = windows.popups().size();
    auto [x, y] = at_char(kBigReRight, c.pos);
    EXPECT_EQ(right_click(x, y), 1);
    ASSERT_EQ(windows.popups().size(), shown + 1);
    EXPECT_EQ(windows.popups().back().owner, hBig);
    EXPECT_EQ(windows.popups().back().x, x);
    EXPECT_EQ(hReFocus, hBigReRight);
    EXPECT_EQ(last_popup_hit().pos, c.pos);
    EXPECT_EQ(last_popup_hit().word_text, c.word);
    EXPECT_EQ(popup_command_ids(windows.popups().back().menu), popup_command_ids(hMenuPopupAll));
  }
  // A blank area of the pane: the popup, on no word.
  auto [x, y] = at_char(kBigReRight, 9);
  // Position 9 is the last letter of the first line, so 200 pixels further right is past the text
  // but still in the pane.
  EXPECT_EQ(right_click(x + 200, y), 1);
  EXPECT_EQ(last_popup_hit().pos, -1);
  EXPECT_EQ(last_popup_hit().word_text, u"");
  // Greyed: what waits for its window; the text's undo is there.
  EXPECT_TRUE(enabled_in_last(8098));
  EXPECT_TRUE(enabled_in_last(8103));
  EXPECT_TRUE(enabled_in_last(8104));
  EXPECT_TRUE(enabled_in_last(8085));
  EXPECT_TRUE(enabled_in_last(8124));
}

TEST_F(PopupTest, UndoIsGreyedUntilThePaneHasSomethingToUndoRedoNever) {
  auto [x, y] = at_char(kBigReBot, 0);
  EXPECT_EQ(right_click(x, y), 1);
  EXPECT_EQ(hReFocus, hBigReBot);
  EXPECT_FALSE(enabled_in_last(8103));
  EXPECT_TRUE(enabled_in_last(8104));
  // The second argument makes the replacement undoable, which is what turns item 8103 on; 8104 was
  // already enabled before any change.
  hBigReBot->replace_selection(u"нещо", true);
  EXPECT_EQ(right_click(x, y), 1);
  EXPECT_TRUE(enabled_in_last(8103));
}

TEST_F(PopupTest, TheUndoItemInsideTheTypeMenusEditSubmenuFollowsThePane) {
  // The search below looks only in the last entry's submenu, so that entry has to be the edit
  // submenu.
  ASSERT_EQ(hMenuPopupBgType.back().caption, u"Едит");
  // The order matters: the text put in on the second round stays, so the untouched pane has to be
  // tried first.
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed);
    if (typed) hBigReBot->replace_selection(u"х", true);
    CreatePopupMenuRE(hBig, hBigReBot, hMenuPopupBgType, 5, 5);
    const p::MenuItem* undo = p::find_menu_item(windows.popups().back().menu.back().items, 8103);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->enabled, typed);
  }
}

TEST_F(PopupTest, TheChosenCommandActsOnThePaneUnderTheClick) {
  type(u"цял текст");
  hBigReLeft->set_text(u"отляво");
  hReFocus = hBigReLeft;
  // Stands in for the user's choice and must be set before the click, because the popup is shown
  // and answered while the message is being handled.
  windows.on_popup = [](const p::MemoryWindowHost::ShownPopup&) { return 8099; };  // Select All
  auto [x, y] = at_char(kBigReRight, 2);
  right_click(x, y);
  // "цял текст" has 9 characters. The left pane was current before the click, and its empty
  // selection shows that the command did not go there.
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMax, 9);
  EXPECT_EQ(p::ex_get_sel(hBigReLeft).cpMax, p::ex_get_sel(hBigReLeft).cpMin);
  // A greyed item chooses nothing.
  p::find_menu_item(hMenuPopupAll, 8098)->enabled = false;
  windows.on_popup = [](const p::MemoryWindowHost::ShownPopup&) { return 8098; };
  right_click(x, y);
  // hMenuPopupAll is shared state, so the item is enabled again before the checks.
  p::find_menu_item(hMenuPopupAll, 8098)->enabled = true;
  EXPECT_TRUE(boxes.calls.empty());
  EXPECT_EQ(hRepl, 0u);
}

TEST_F(PopupTest, EdgesScrollBarsAndOtherPlaces) {
  const p::Rect r = windows.item_client_on_screen(hBig, kBigReRight);
  const size_t shown = windows.popups().size();
  EXPECT_EQ(right_click(r.left, r.top), 1) << "left and top edges are inside";
  EXPECT_EQ(hReFocus, hBigReRight);
  // The right and bottom edges are outside; below the text pane lies the
  // splitter strip, which no pane takes.
  hReFocus = hBigReLeft;
  EXPECT_EQ(right_click(r.left + 5, r.bottom), 0);
  EXPECT_EQ(right_click(r.right, r.top + 5), 0);
  // Of the three clicks only the first showed a popup, and the two misses left the current pane
  // alone.
  EXPECT_EQ(windows.popups().size(), shown + 1);
  EXPECT_EQ(hReFocus, hBigReLeft);
}

TEST_F(PopupTest, PointsLeftOfAndAboveThePrimaryScreenStayNegative) {
  windows.move_window(hBig, -900, -700, -1, -1);
  type(u"далеч");
  auto [x, y] = at_char(kBigReRight, 1);
  // Without a negative point the test would prove nothing. The message packs x and y into 16-bit
  // halves, which must be read back as signed: -890 read as unsigned would be 64646, outside the
  // pane.
  ASSERT_LT(x, 0);
  ASSERT_LT(y, 0);
  EXPECT_EQ(right_click(x, y), 1);
  EXPECT_EQ(last_popup_hit().word_text, u"далеч");
}

TEST_F(PopupTest, HitTestsWithoutAMenu) {
  // Both rectangles are taken while the controls are visible and are reused after they are hidden.
  const p::Rect text = windows.item_client_on_screen(hBig, kBigReRight);
  const p::Rect info = windows.item_client_on_screen(hBig, kBigInfo);
  hReFocus = hBigReLeft;
  // A pane: it becomes current and the one before is kept.
  EXPECT_EQ(IsThisRETheContextNoMenu(hBig, kBigReRight, text.left + 1, text.top + 1), 1);
  EXPECT_EQ(hReFocus, hBigReRight);
  EXPECT_EQ(hReFocusPrev, hBigReLeft);
  // A button: the current pane stays, the one before follows it.
  EXPECT_EQ(IsThisRETheContextNoMenu(hBig, kBigInfo, info.left + 1, info.top + 1), 1);
  EXPECT_EQ(hReFocus, hBigReRight);
  EXPECT_EQ(hReFocusPrev, hBigReRight);
  // Missed, and the pure test changes nothing.
  hReFocusPrev = nullptr;
  EXPECT_EQ(IsThisRETheContextNoMenu(hBig, kBigReRight, text.right, text.top), 0);
  // The null set above is a marker: neither the miss at the exclusive right edge nor this hit may
  // overwrite it.
  EXPECT_EQ(IsThisRETheContextNoMenu2(hBig, kBigReRight, text.left, text.top), 1);
  EXPECT_EQ(hReFocusPrev, nullptr);
  // Hidden: ignored by the two, still taken with a menu.
  windows.show_item(hBig, kBigReRight, false);
  EXPECT_EQ(IsThisRETheContextNoMenu(hBig, kBigReRight, text.left, text.top), 0);
  EXPECT_EQ(IsThisRETheContextNoMenu2(hBig, kBigReRight, text.left, text.top), 0);
  hReFocus = hBigReLeft;
  EXPECT_EQ(IsThisRETheContext(hBig, kBigReRight, hMenuPopupAll, text.left, text.top), 1);
  EXPECT_EQ(hReFocus, hBigReRight);
  // A hidden window hides its controls.
  windows.show_item(hBig, kBigReRight, true);
  windows.show_window(hBig, p::SW_HIDE);
  // The pane itself is shown again by now, so the 0 comes from its hidden parent.
  EXPECT_EQ(IsThisRETheContextNoMenu2(hBig, kBigReRight, text.left, text.top), 0);
}

TEST_F(PopupTest, AButtonShowsItsMenuWithUndoGreyedAndStaysNoPane) {
  const p::Rect info = windows.item_client_on_screen(hBig, kBigInfo);
  std::vector<p::MenuItem> menu = {p::MenuItem{8103, u"&Undo"}, p::MenuItem{8085, u"&Copy"}};
  hReFocus = hBigReLeft;
  EXPECT_EQ(IsThisRETheContext(hBig, kBigInfo, menu, info.left, info.top), 1);
  // A button has no text to undo, so the item is greyed in the popup whatever the current pane
  // holds.
  EXPECT_FALSE(windows.popups().back().menu[0].enabled);
  EXPECT_EQ(hReFocus, hBigReLeft);
  // A menu without the Undo item is shown as it is.
  std::vector<p::MenuItem> plain = {p::MenuItem{8085, u"&Copy"}};
  CreatePopupMenuRE(hBig, hBigReRight, plain, 5, 5);
  EXPECT_EQ(windows.popups().back().menu, plain);
  // Without an owner window nothing is shown and the result is 0.
  EXPECT_EQ(CreatePopupMenuFixed(0, plain, 5, 5), 0);
  EXPECT_EQ(CreatePopupMenuFixed(hBig, plain, 5, 5), 1);
}

// The label menus: each tracker shows its own menu once the dictionary
// window has filled it, and nothing before.
TEST_F(PopupTest, LabelMenuTrackersShowTheirMenuOnceFilled) {
  struct Case {
    int (*track)(Window, int, int);
    std::vector<p::MenuItem>* menu;
  };
  const Case cases[] = {{CreatePopupMenuManner, &hMenuPopupManner},
                        {CreatePopupMenuSubjects2, &hMenuPopupSubjects2},
                        {CreatePopupMenuChars, &hMenuPopupChars},
                        {CreatePopupMenuPOS, &hMenuPopupPos},
                        {CreatePopupMenuRel, &hMenuPopupRelations}};
  // Each round gives its menu a new id, 9001 to 9005, so a tracker that showed another one's menu
  // would fail the comparison.
  int id = 9000;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    const size_t shown = windows.popups().size();
    // An empty menu gives 0 and no popup, so the five menus must still be empty when the test
    // starts.
    EXPECT_EQ(c.track(hBig, 7, 9), 0);
    EXPECT_EQ(windows.popups().size(), shown);
    *c.menu = {p::MenuItem{++id, u"label"}};
    EXPECT_EQ(c.track(hBig, 7, 9), 1);
    ASSERT_EQ(windows.popups().size(), shown + 1);
    EXPECT_EQ(windows.popups().back().menu, *c.menu);
    EXPECT_EQ(windows.popups().back().x, 7);
  }
}

TEST_F(PopupTest, PopupMainRestoresAndBringsTheWindowInFront) {
  for (int state : {p::SW_HIDE, p::SW_MINIMIZE}) {
    SCOPED_TRACE(state);
    windows.show_window(hBig, state);
    // Clears the foreground window, so the last check can pass only if PopupMain sets it.
    windows.to_foreground(0);
    PopupMain(hBig);
    EXPECT_TRUE(windows.is_visible(hBig));
    EXPECT_FALSE(windows.is_minimized(hBig));
    EXPECT_EQ(windows.foreground(), hBig);
  }
}

TEST_F(PopupTest, TooltipsNeedAControlAWindowAndAText) {
  EXPECT_EQ(CreateToolTip(0, hBig, "x"), 0);
  EXPECT_EQ(CreateToolTip(kBigInfo, 0, "x"), 0);
  EXPECT_EQ(CreateToolTip(kBigInfo, hBig, nullptr), 0);
  EXPECT_EQ(CreateToolTipW(kBigInfo, hBig, nullptr), 0);
  // No control of the window has the id 999, so there is nothing to attach the tip to.
  EXPECT_EQ(CreateToolTip(999, hBig, "x"), 0);
  EXPECT_EQ(CreateToolTip(kBigInfo, hBig, "\xE8\xED\xF4\xEE"), 1);  // "инфо" in 1251
  EXPECT_EQ(windows.item_tooltip(hBig, kBigInfo), u"инфо");
  std::u16string text = u"Прозорец с информация";
  EXPECT_EQ(CreateToolTipW(kBigInfo, hBig, text.c_str()), 1);
  // The shorter text overwrites the string's buffer, so a tip holding only the pointer would now
  // show the new words.
  text.assign(u"променен");  // the tip keeps its own copy
  EXPECT_EQ(windows.item_tooltip(hBig, kBigInfo), u"Прозорец с информация");
}

}  // namespace
}  // namespace wb
