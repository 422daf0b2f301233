/*
 * Exercises the pane helpers on in-memory panes: colouring a range, replacing the whole text,
 * reading the first word and moving the caret to the top. A listener records notification codes,
 * so the tests can tell quiet calls from those that report a change. Null panes are covered too,
 * with another pane registered as current to show that the helpers do not fall back to it.
 */
#include "base/pane_helpers.h"
#include "base/pane_handles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wb;
using namespace wb::platform;

namespace {
// Keeps the codes in order of arrival, so a test can check both that nothing was sent and exactly
// what was sent.
struct Counter : PaneListener {
  std::vector<unsigned> codes;
  std::intptr_t on_pane_notify(RichPane&, const PaneNotification& n) override {
    codes.push_back(n.code);
    return 0;
  }
};
}  // namespace

TEST(ColorRangeOn, ColoursQuietlyAndLeavesTheHiddenSelectionOnTheRange) {
  MemoryRichPane pane;
  Counter c;
  pane.set_text(u"0123456789abc");
  pane.set_listener(&c);
  // Both kinds of notification are enabled first; otherwise the silence checked below would prove
  // nothing about the helper.
  pane.set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
  ColorRangeOn(&pane, 5, 9, CFM_COLOR | CFM_BOLD, 0x2A00FF, CFE_BOLD);
  EXPECT_TRUE(c.codes.empty()) << "no notification of any kind";
  EXPECT_EQ(pane.event_mask(), std::uint32_t(ENM_CHANGE | ENM_SELCHANGE)) << "mask restored";
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{5, 9}));
  EXPECT_TRUE(pane.selection_hidden());
  for (long i = 0; i < pane.text_length(); ++i) {
    CharFormat f = pane.char_format_at(i);
    // The range is half-open: 5 to 9 colours characters 5, 6, 7 and 8 and leaves 9 as it was.
    bool in = i >= 5 && i < 9;
    EXPECT_EQ(f.color, in ? 0x2A00FFu : 0u) << i;
    EXPECT_EQ(bool(f.effects & CFE_BOLD), in) << i;
  }
  // Colour alone keeps bold; bold off without CFM_COLOR keeps the colour.
  ColorRangeOn(&pane, 5, 7, CFM_COLOR, 0x010101, 0);
  EXPECT_EQ(pane.char_format_at(5).color, 0x010101u);
  EXPECT_TRUE(pane.char_format_at(5).effects & CFE_BOLD);
  // The mask holds only CFM_BOLD, so the white passed as colour is ignored and 0x010101 stays.
  ColorRangeOn(&pane, 5, 6, CFM_BOLD, 0xFFFFFF, 0);
  EXPECT_EQ(pane.char_format_at(5).color, 0x010101u);
  EXPECT_FALSE(pane.char_format_at(5).effects & CFE_BOLD);
  // Underline with colour.
  ColorRangeOn(&pane, 0, 2, CFM_COLOR | CFM_UNDERLINE, 0x007F00, CFE_UNDERLINE);
  EXPECT_TRUE(pane.char_format_at(1).effects & CFE_UNDERLINE);
  EXPECT_TRUE(c.codes.empty());
}

TEST(ColorRangeOn, EmptyRangeSetsTheNextInsertionsFormat) {
  MemoryRichPane pane;
  pane.set_text(u"abc");
  ColorRangeOn(&pane, 3, 3, CFM_COLOR | CFM_BOLD, 0xFF00FF, CFE_BOLD);
  pane.replace_selection(u"heading", false);
  // The heading goes in at 3 and fills positions 3 to 9, so 4 lies inside it, while 1 is old text
  // that keeps the automatic colour.
  EXPECT_EQ(pane.char_format_at(4).color, 0xFF00FFu);
  EXPECT_TRUE(pane.char_format_at(4).effects & CFE_BOLD);
  EXPECT_TRUE(pane.char_format_at(1).effects & CFE_AUTOCOLOR);
}

TEST(WideToREdef, ReplacesEverythingAndLeavesNothingToUndo) {
  MemoryRichPane pane;
  Counter c;
  // Typed text leaves an undo step, which the assertion confirms, so its absence later is due to
  // the helper. The listener is attached afterwards and does not record the typing.
  pane.type_text(u"typed by the user");
  ASSERT_TRUE(pane.can_undo());
  pane.set_listener(&c);
  pane.set_event_mask(ENM_CHANGE);
  WideToREdef(&pane, u"нов\r\nтекст");
  // The pane stores a line break as a single CR, so the ten units passed in read back as nine.
  EXPECT_EQ(pane.get_text(), u"нов\rтекст");
  EXPECT_FALSE(pane.can_undo());
  EXPECT_EQ(c.codes, std::vector<unsigned>{EN_CHANGE}) << "the event mask decides";
  EXPECT_FALSE(pane.has_focus());
}

TEST(GetREFirstToken, FirstWordOfTheFirstLine) {
  // Leading blanks are skipped, but the search stops at the first line break: an empty first line
  // gives an empty word even when the next line has one.
  struct Case {
    std::u16string text, word;
  } cases[] = {
      {u"", u""},
      {u"     ", u""},
      {u"  go home\r\nnext line", u"go"},
      {u"word", u"word"},
      {u"take off\r\na b c", u"take"},
      {u"a b x", u"a"},
      {u"line\r\nsecond word", u"line"},
      {u"\r\nword", u""},
      {u"дума  друга", u"дума"},
      {u"tail \r\n", u"tail"},
  };
  for (auto& c : cases) {
    MemoryRichPane pane;
    pane.set_text(c.text);
    EXPECT_EQ(GetREFirstToken(&pane), c.word);
  }
  EXPECT_EQ(GetREFirstToken(nullptr), u"");
}

TEST(GetREFirstToken, CallerBufferIsNeverOverrun) {
  MemoryRichPane pane;
  pane.set_text(u"abcdefgh rest");
  char16_t buf[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
  // A capacity of 5 leaves room for four characters and the terminator. The sixth element lies
  // outside that capacity and must keep its x.
  GetREFirstToken(&pane, buf, 5);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(buf[5], u'x');
  // A null pane still writes a terminator, so the caller does not read the previous word again.
  GetREFirstToken(nullptr, buf, 5);
  EXPECT_EQ(buf[0], 0);
}

TEST(MoveCarretToTheStart, CaretAtZeroAndScrolledToTheTop) {
  MemoryRichPane pane;
  std::u16string t;
  for (int i = 0; i < 100; ++i) t += u"x\r";
  pane.set_text(t);
  pane.set_selection({50, 60});
  pane.v_scroll(SB_BOTTOM);
  ASSERT_GT(pane.first_visible_line(), 0);
  move_carret_to_the_start(&pane);
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{0, 0}));
  EXPECT_EQ(pane.first_visible_line(), 0);
  EXPECT_FALSE(pane.has_focus());
}

TEST(PaneHelpers, NullPaneDoesNothingNotEvenToTheFocusedPane) {
  MemoryRichPane pane;
  Counter c;
  pane.set_text(u"focused text");
  pane.set_selection({3, 5});
  pane.set_listener(&c);
  pane.set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
  // Registers a live pane as current, so a helper that replaced null with the current pane would
  // change its text, colour or selection and be caught.
  hReFocus = &pane;
  ColorRangeOn(nullptr, 0, 5, CFM_COLOR, 0xFF, 0);
  WideToREdef(nullptr, u"x");
  move_carret_to_the_start(nullptr);
  // The global must be cleared before the local pane goes out of scope, or it would be left
  // dangling.
  hReFocus = nullptr;
  EXPECT_EQ(pane.get_text(), u"focused text");
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{3, 5}));
  EXPECT_EQ(pane.char_format_at(0).color, 0u);
  EXPECT_TRUE(c.codes.empty());
}
