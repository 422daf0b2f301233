// The setters, getters and token helpers of the pane layer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"

using namespace wb;
using namespace wb::platform;

namespace {

// Records each code and, for EN_CHANGE, whether the pane had the focus at that moment, which shows
// the order of notification and focus change inside a setter.
struct Owner : PaneListener {
  std::vector<unsigned> codes;
  std::vector<bool> focused_then;  // did the pane have the focus at each EN_CHANGE
  std::intptr_t on_pane_notify(RichPane& p, const PaneNotification& n) override {
    codes.push_back(n.code);
    if (n.code == EN_CHANGE) focused_then.push_back(p.has_focus());
    return 0;
  }
  int count(unsigned code) const { return int(std::count(codes.begin(), codes.end(), code)); }
};

std::u16string u16(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }

// Gives each test a pane with known text, one undo step and a listening owner, while the focus is
// on another pane. A setter that takes the focus, clears the undo history or silences
// notifications therefore leaves a visible difference.
struct PaneTextTest : ::testing::Test {
  void SetUp() override {
    hReFocus = nullptr;
    other.set_focus();  // some other pane has the focus to begin with
    pane.set_text(u"0123456789");
    pane.set_selection({2, 4});
    // Typing over the selected "23" gives "01xy456789", the text the setter cases start from.
    pane.type_text(u"xy");  // something to undo
    pane.set_listener(&owner);
    pane.set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
    // Drops anything recorded during setup, so the counts cover only the calls a test makes.
    owner.codes.clear();
  }
  // Detaches the listener before the members are destroyed: owner is declared last and goes first,
  // and the pane must not keep a pointer to it. The other lines reset globals that would carry
  // over into the next test.
  void TearDown() override {
    pane.set_listener(nullptr);
    hReFocus = nullptr;
    gl_SHOW_CONTROLS = 0;
    default_message_box_host().clear();
  }
  MemoryRichPane pane, other;
  Owner owner;
};

}  // namespace

// Runs the setters from one starting state and compares five effects: text, change notification,
// current pane, undo and event mask. The caret is at 2, so inserting "ab" gives "01abxy456789",
// while the setters that replace everything leave only the new text.
TEST_F(PaneTextTest, SettersFixFormTargetUndoNotificationsAndFocus) {
  struct Case {
    const char* name;
    std::function<void(Pane)> call;
    std::u16string text;  // after the call
    bool changes_seen;    // EN_CHANGE reached the owner
    bool focus;           // the pane became current
    bool undo_left;       // one step to undo remains
  } cases[] = {
      {"ACPtoRE", [](Pane p) { ACPtoRE(p, "\xE4\xF3\xEC\xE0"); }, u16("01думаxy456789"), true, true, false},
      {"ACPtoREKill", [](Pane p) { ACPtoREKill(p, "ab"); }, u"01abxy456789", false, true, false},
      {"ACPtoREKillNoFocus", [](Pane p) { ACPtoREKillNoFocus(p, "ab"); }, u"01abxy456789", false, false, false},
      {"ACPtoREdef", [](Pane p) { ACPtoREdef(p, "new\r\n"); }, u"new\r", true, false, false},
      {"ACPtoREdefKill", [](Pane p) { ACPtoREdefKill(p, "new"); }, u"new", false, false, false},
      {"WideToRE", [](Pane p) { WideToRE(p, u"ɔ"); }, u"01ɔxy456789", true, true, false},
      {"WideToREKillNoFocusDef", [](Pane p) { WideToREKillNoFocusDef(p, u"w"); }, u"w", false, false, false},
      {"WideToREUndo", [](Pane p) { WideToREUndo(p, u"u"); }, u"01uxy456789", true, true, true},
      {"WideToRENoFocus", [](Pane p) { WideToRENoFocus(p, u"n"); }, u"01nxy456789", true, false, false},
      {"WideToREdef", [](Pane p) { WideToREdef(p, u"d"); }, u"d", true, false, false},
      {"UTF8toRE", [](Pane p) { UTF8toRE(p, "\xD1\x8F"); }, u16("01яxy456789"), true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is rebuilt by hand for every row, because a setter changes the text, focus and
    // undo history that the next row depends on.
    TearDown();
    SetUp();
    pane.set_selection({2, 2});
    owner.codes.clear();
    c.call(&pane);
    EXPECT_EQ(pane.get_text(), c.text);
    EXPECT_EQ(owner.count(EN_CHANGE) > 0, c.changes_seen);
    EXPECT_EQ(hReFocus == &pane, c.focus);
    // The global handle and the pane's own focus are checked separately, since a setter has to
    // move both or neither.
    EXPECT_EQ(pane.has_focus(), c.focus);
    EXPECT_EQ(pane.can_undo(), c.undo_left);
    // Setters that suppress notifications must put the mask back, or the owner would miss later
    // changes.
    EXPECT_EQ(pane.event_mask(), std::uint32_t(ENM_CHANGE | ENM_SELCHANGE));
  }
}

TEST_F(PaneTextTest, ChangeNotificationComesBeforeTheFocusMoves) {
  // The owner's change handler runs inside the setter, before SetFocusWB.
  pane.set_selection({0, 0});
  owner.codes.clear();
  ACPtoRE(&pane, "a");
  // Exactly one change is expected; the assertion also guards the index below.
  ASSERT_EQ(owner.focused_then.size(), 1u);
  EXPECT_FALSE(owner.focused_then[0]);
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{1, 1})) << "caret after the inserted text";
}

TEST_F(PaneTextTest, WideToREUndoIsOneUndoStep) {
  pane.set_text(u"london");
  // The whole word is selected, so the call both removes and inserts text. A single undo must
  // reverse both together.
  pane.set_selection({0, 6});
  WideToREUndo(&pane, u"paris");
  ASSERT_TRUE(pane.undo());
  EXPECT_EQ(pane.get_text(), u"london");
}

TEST_F(PaneTextTest, GettersCutToTheCapacityAndTerminate) {
  pane.set_text(u"abcdefgh");
  char16_t w[8];
  // The filler shows how far a getter wrote: with a capacity of 5, indexes 0 to 4 are used and
  // index 5 must still be #.
  std::fill(std::begin(w), std::end(w), u'#');
  REtoWide(&pane, w, 5);
  EXPECT_EQ(std::u16string(w), u"abcd");
  EXPECT_EQ(w[5], u'#');
  pane.set_text(u"ab\r\ncd");
  char16_t big[16];
  REtoWide(&pane, big, 16);
  EXPECT_EQ(std::u16string(big), u"ab\rcd");
  REtoWideCRLF(&pane, big, 16);
  EXPECT_EQ(std::u16string(big), u"ab\r\ncd");
  // The capacity counts the terminator and may split a line break: 4 leaves room for "ab" and the
  // CR but not the LF.
  REtoWideCRLF(&pane, big, 4);
  EXPECT_EQ(std::u16string(big), u"ab\r");
  pane.set_text(u16("дума ɔ"));
  // Selects positions 2 to 5: two Cyrillic letters, the blank and ɔ. Windows-1251 has no ɔ, so the
  // byte version returns a question mark in its place.
  pane.set_selection({2, 6});
  REtoWide_SELECTION(&pane, big, 16);
  EXPECT_EQ(std::u16string(big), u16("ма ɔ"));
  char a[16];
  REtoACP_SELECTION(&pane, a, sizeof a);
  EXPECT_EQ(std::string(a), "\xEC\xE0 ?");
  REtoACP_SELECTION(&pane, a, 2);
  EXPECT_EQ(std::string(a), "\xEC");
  // A null pane yields an empty string and does not leave the earlier text in the buffer.
  REtoWide(nullptr, big, 16);
  EXPECT_EQ(big[0], 0);
}

// Both words come from the first line only: "single" followed by a second line has no second word,
// and a run of blanks counts as one separator.
TEST_F(PaneTextTest, SecondWordOfTheFirstLine) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"  go home\r\nnext", "go", "home"},
      {"word", "word", ""},
      {"take off\r\nlines with blanks", "take", "off"},
      {"a b x", "a", "b"},
      {"single\r\nsecond line", "single", ""},
      {"дума  друга", "дума", "друга"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pane.set_text(u16(c.text));
    EXPECT_EQ(GetREFirstToken(&pane), u16(c.first));
    EXPECT_EQ(GetRESecondToken(&pane), u16(c.second));
  }
  pane.set_text(u"a verylongword");
  // Five units hold four characters and the terminator, so the long second word is cut to "very".
  char16_t buf[5];
  GetRESecondToken(&pane, buf, 5);
  EXPECT_EQ(std::u16string(buf), u"very");
}

// Positions count in the CRLF text, where the lines start at 0, 12 and 20. The pane keeps what
// follows the line containing the position, so 14 leaves only "third", and lines before it are
// dropped too. Position 12 is already a line start and keeps its own line; 22 and the out-of-range
// 99 have no following line and empty the pane.
TEST_F(PaneTextTest, ListLineRemoval) {
  const std::u16string list = u"first line\r\nsecond\r\nthird";
  struct Case {
    size_t pos;
    std::u16string left;
  } cases[] = {
      {5, u"second\rthird"},   // inside the first line: that line goes
      {12, u"second\rthird"},  // already at a line start: kept from there
      {14, u"third"},
      {22, u""},               // on the last line: the list empties
      {0, u"second\rthird"},   // the very start does not count as a line start
      {99, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    pane.set_text(list);
    RemoveTokenFromTheList(list, c.pos, &pane);
    EXPECT_EQ(pane.get_text(), c.left);
    EXPECT_FALSE(pane.can_undo());
  }
}

TEST_F(PaneTextTest, CapitalizeNeedsTheEntryFieldAndCanBeUndone) {
  MemoryRichPane entry;
  // CapitalizeRE reads this global to find the entry field, so it points to a local pane here and
  // is cleared at the end of the test.
  hAddReShort = &entry;
  pane.set_text(u"london");
  pane.set_selection({3, 4});
  CapitalizeRE(&pane, true);
  EXPECT_EQ(pane.get_text(), u"london") << "empty entry field: nothing";
  entry.set_text(u"x");
  CapitalizeRE(&pane, true);
  EXPECT_EQ(pane.get_text(), u"London");
  // The caller's selection survives although the first letter, which lies outside it, was
  // replaced.
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{3, 4}));
  EXPECT_EQ(hReFocus, &pane);
  ASSERT_TRUE(pane.undo());
  EXPECT_EQ(pane.get_text(), u"london");
  pane.set_text(u16("София"));
  // With false the first letter is lowered; the Cyrillic word shows that case change is not
  // limited to ASCII.
  CapitalizeRE(&pane, false);
  EXPECT_EQ(pane.get_text(), u16("софия"));
  hAddReShort = nullptr;
}

TEST_F(PaneTextTest, SetFocusWBWarnsAboutANullPaneOnlyInMaintainerMode) {
  auto& boxes = default_message_box_host();
  boxes.clear();
  hReFocus = &pane;
  // A null argument still clears the current-pane handle; maintainer mode only adds the message
  // box.
  EXPECT_EQ(SetFocusWB(nullptr), nullptr);
  EXPECT_EQ(hReFocus, nullptr);
  EXPECT_TRUE(boxes.calls.empty());
  // Turned on after the silent call, so the single box counted below belongs to the second one.
  // TearDown turns it off again.
  gl_SHOW_CONTROLS = 1;
  SetFocusWB(nullptr);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"NULL hReFocus - wrong!");
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  EXPECT_EQ(boxes.calls[0].icon(), unsigned(MB_ICONERROR));
  EXPECT_EQ(SetFocusWB(&pane), &pane);
  EXPECT_TRUE(pane.has_focus());
}

TEST_F(PaneTextTest, ColouringWithoutHidingKeepsTheSelectionVisible) {
  ColorRangeOnNoHide(&pane, 5, 9, CFM_COLOR, 0x010101, 0);
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{5, 9}));
  EXPECT_FALSE(pane.selection_hidden());
  EXPECT_EQ(pane.char_format_at(5).color, 0x010101u);
  // Not hiding the selection does not make the call noisy: both kinds of notification are enabled
  // by the fixture and neither arrives.
  EXPECT_EQ(owner.count(EN_CHANGE) + owner.count(EN_SELCHANGE), 0);
  // The same range and colour through the hiding variant, so the visible selection above is due to
  // the function chosen and not to the pane.
  ColorRangeOn(&pane, 5, 9, CFM_COLOR, 0x010101, 0);
  EXPECT_TRUE(pane.selection_hidden());
}
