/*
 * Drives the in-memory rich text pane without a window and checks what it stores, answers and
 * tells its owner. Positions count stored UTF-16 units, a line end being one u'\r', so CRLF
 * lengths and UTF-8 byte counts differ from positions. Edits and formats mostly act on the current
 * selection, which therefore has to be set first and stays in force for later calls. Listeners
 * look at the pane during the notifying call, and change and selection notices need their mask
 * bits set beforehand. The free functions that take a pane pointer are tried on live panes and on
 * null.
 */
#include "platform/rich_pane.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "tests/kit/pane_recorder.h"

using namespace wb;
using namespace wb::platform;

namespace {

using Recorder = testkit::PaneRecorder;

// The mask says which fields count: an effect given without its bit in extra_mask would be
// ignored. With CFM_COLOR set and CFE_AUTOCOLOR not among the effects, the colour is explicit.
CharFormat colour(COLORREF c, std::uint32_t extra_mask = 0, std::uint32_t effects = 0) {
  return CharFormat{std::uint32_t(CFM_COLOR) | extra_mask, effects, c, 0, 0};
}

// CFM_BOLD is in the mask even when bold is false, so the default clears bold instead of leaving
// it alone. The selection stays on [a, b) afterwards, and some tests read the format back through
// it.
void colour_range(RichPane& p, long a, long b, COLORREF c, bool bold = false) {
  p.set_selection({a, b});
  p.set_char_format(SCF_SELECTION, colour(c, CFM_BOLD, bold ? std::uint32_t(CFE_BOLD) : 0u));
}

}  // namespace

// A carriage return joins with a line feed only when the line feed follows it: "\r\n" is one
// break, but "\n\r" is two, and "\r\r\n" is also two.
TEST(RichPaneText, EveryLineEndIsOnePosition) {
  struct Case {
    std::u16string in, stored;
  } cases[] = {
      {u"a\r\nb", u"a\rb"},       {u"a\rb", u"a\rb"},         {u"a\nb", u"a\rb"},
      {u"a\r\n\r\nb", u"a\r\rb"}, {u"\n\r", u"\r\r"},         {u"\r\r\n", u"\r\r"},
      {u"end\r\n", u"end\r"},     {u"", u""},
  };
  for (auto& c : cases) {
    MemoryRichPane p;
    p.set_text(c.in);
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.in));
    EXPECT_EQ(p.get_text(), c.stored);
    EXPECT_EQ(p.text_length(), long(c.stored.size()));
    std::u16string crlf;
    // The expected CRLF form is built from the stored one, so "a\rb" with 3 positions becomes 4
    // characters. The window text length counts this longer form, while GTL_DEFAULT counts
    // positions.
    for (char16_t ch : c.stored) crlf += ch == u'\r' ? std::u16string(u"\r\n") : std::u16string(1, ch);
    EXPECT_EQ(p.get_text(GT_USECRLF), crlf);
    EXPECT_EQ(get_window_text_length(&p), long(crlf.size()));
    EXPECT_EQ(get_text_length_ex(&p, GTL_DEFAULT, CP_ACP), long(c.stored.size()));
  }
}

TEST(RichPaneText, EightBitTextHasOneBytePerPosition) {
  MemoryRichPane p;
  // With the line end stored as one character, "свят" starts at 9, the character that 1251 lacks
  // is at 18 and "край" starts at 20. Byte offsets in the 8-bit text can therefore be used as pane
  // positions.
  p.set_text(u"Здравей,\r\nсвят! ok \u4E2D край");
  std::string a = get_text_a(&p);
  ASSERT_EQ(long(a.size()), p.text_length());
  long pos = p.find_text({0, -1}, u"свят", FR_DOWN);
  EXPECT_EQ(pos, long(a.find("свят"_cp)));
  EXPECT_EQ(get_text_range_a(&p, pos, pos + 4), "свят"_cp);
  long kraj = long(a.find("край"_cp));
  EXPECT_EQ(p.get_text_range(kraj, kraj + 4), u"край");
  // A character 1251 lacks is one byte: the standard '?' or the caller's.
  EXPECT_EQ(a[size_t(kraj - 2)], '?');
  EXPECT_EQ(get_text_a(&p, GT_DEFAULT, CP_ACP, 0x7F)[size_t(kraj - 2)], 0x7F);
  // The space just before the replaced character, at 17, shows that the caller's byte goes in for
  // the missing character alone.
  EXPECT_EQ(get_text_a(&p, GT_DEFAULT, CP_ACP, 0x7F)[size_t(kraj - 3)], ' ');
  // 8-bit writes land at the same positions.
  set_text_ex_a(&p, "ябълка\r\nкруша"_cp, ST_DEFAULT, CP_ACP);
  EXPECT_EQ(p.get_text(), u"ябълка\rкруша");
  // Without the _cp suffix the literal is UTF-8, so the code page has to say so.
  set_text_ex_a(&p, "ябълка", ST_DEFAULT, CP_UTF8);
  EXPECT_EQ(p.get_text(), u"ябълка");
  EXPECT_EQ(get_text_a(&p, GT_DEFAULT, CP_UTF8), "ябълка");
  // Six Cyrillic letters of two bytes each: this length counts bytes, not the six positions.
  EXPECT_EQ(get_text_length_ex(&p, GTL_NUMBYTES, CP_UTF8), 12);
}

// A negative start means a caret at the end whatever the other end says, while a start of 0 with
// an end of -1 selects all. Ends in the wrong order are swapped, and those past the text are cut
// to its length, here 10.
TEST(RichPaneSelection, EndsAreNormalised) {
  MemoryRichPane p;
  p.set_text(u"0123456789");
  struct Case {
    CHARRANGE in, out;
  } cases[] = {
      {{0, -1}, {0, 10}}, {{-1, -1}, {10, 10}}, {{-1, 3}, {10, 10}}, {{5, 2}, {2, 5}},
      {{100, 200}, {10, 10}}, {{3, 3}, {3, 3}}, {{4, 50}, {4, 10}},
  };
  for (auto& c : cases) {
    p.set_selection(c.in);
    EXPECT_EQ(p.get_selection(), c.out) << c.in.cpMin << "," << c.in.cpMax;
  }
  p.set_selection({2, 5});
  EXPECT_EQ(get_sel_text(&p), u"234");
  EXPECT_EQ(get_sel_text_a(&p), "234");
}

TEST(RichPaneSelection, ReplaceInsertsAtTheCaretAndLeavesItBehind) {
  MemoryRichPane p;
  p.set_text(u"hello world");
  p.set_selection({5, 11});
  p.replace_selection(u", там\r\n", false);
  EXPECT_EQ(p.get_text(), u"hello, там\r");
  // The six characters of " world" give way to six stored ones, the CRLF counting once, so the
  // caret lands at 5 + 6 = 11. Counting the text as passed in would give 12.
  EXPECT_EQ(p.get_selection(), (CHARRANGE{11, 11}));
  p.replace_selection(u"x", false);
  EXPECT_EQ(p.get_text(), u"hello, там\rx");
}

TEST(RichPaneFormat, ColoursReadBackExactly) {
  const COLORREF colours[] = {0x000000, 0x010101, 0xFFFFFF, 0xFF00FF, 0x2A00FF, 0x007F00, 0x080808, 0x878787};
  for (COLORREF c : colours) {
    MemoryRichPane p;
    p.set_text(u"abcdef");
    colour_range(p, 1, 4, c, true);
    for (long i = 1; i < 4; ++i) {
      CharFormat f = p.char_format_at(i);
      EXPECT_EQ(f.color, c) << std::hex << c;
      EXPECT_TRUE(f.effects & CFE_BOLD);
      EXPECT_FALSE(f.effects & CFE_AUTOCOLOR);
    }
    // The selection is still 1..4 from colour_range, so this asks about the coloured characters
    // alone; the mask bit says that they all share the colour.
    CharFormat whole = p.get_char_format(SCF_SELECTION);
    EXPECT_TRUE(whole.mask & CFM_COLOR);
    EXPECT_EQ(whole.color, c);
  }
  // 0x010101 and explicit black stay distinct from each other and from the default.
  MemoryRichPane p;
  p.set_text(u"abc");
  colour_range(p, 0, 1, 0x010101);
  colour_range(p, 1, 2, 0x000000);
  EXPECT_EQ(p.char_format_at(0).color, 0x010101u);
  EXPECT_EQ(p.char_format_at(1).color, 0u);
  // Explicit black is told from the default by the missing CFE_AUTOCOLOR flag, not by the colour
  // number.
  EXPECT_FALSE(p.char_format_at(1).effects & CFE_AUTOCOLOR);
  EXPECT_TRUE(p.char_format_at(2).effects & CFE_AUTOCOLOR);
}

TEST(RichPaneFormat, MaskSaysWhatChangesAndWhatIsMixed) {
  MemoryRichPane p;
  p.set_text(u"abcdef");
  colour_range(p, 0, 6, 0x0000FF, true);
  // Underline only: colour and bold stay.
  p.set_selection({2, 4});
  // The colour 0x123456 is there to be ignored, since CFM_COLOR is not in the mask.
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_UNDERLINE, CFE_UNDERLINE, 0x123456, 0, 0});
  EXPECT_EQ(p.char_format_at(2).color, 0x0000FFu);
  EXPECT_TRUE(p.char_format_at(2).effects & CFE_BOLD);
  EXPECT_TRUE(p.char_format_at(3).effects & CFE_UNDERLINE);
  // Colour without CFM_COLOR has no effect.
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_BOLD, 0, 0x00FF00, 0, 0});
  EXPECT_EQ(p.char_format_at(2).color, 0x0000FFu);
  EXPECT_FALSE(p.char_format_at(2).effects & CFE_BOLD);
  // Range 1..5 is mixed in bold and underline, uniform in colour.
  p.set_selection({1, 5});
  CharFormat f = p.get_char_format(SCF_SELECTION);
  EXPECT_FALSE(f.mask & CFM_BOLD);
  EXPECT_FALSE(f.mask & CFM_UNDERLINE);
  EXPECT_TRUE(f.mask & CFM_COLOR);
  // A set bit means the range agrees, not that the effect is on: no character here is italic, and
  // that too is agreement.
  EXPECT_TRUE(f.mask & CFM_ITALIC);
  // Position 4 now differs from its neighbours by one in the colour number, enough to make the
  // range mixed. The call also moves the selection, so 1..5 has to be selected again.
  colour_range(p, 4, 5, 0x0000FE);
  p.set_selection({1, 5});
  EXPECT_FALSE(p.get_char_format(SCF_SELECTION).mask & CFM_COLOR);
  // Size and offset.
  p.set_selection({0, 1});
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_SIZE | CFM_OFFSET, 0, 0, 200, -100});
  EXPECT_EQ(p.char_format_at(0).height, 200);
  EXPECT_EQ(p.char_format_at(0).offset, -100);
}

TEST(RichPaneFormat, InsertedTextTakesTheFormatAtTheInsertionPoint) {
  MemoryRichPane p;
  p.set_text(u"ab");
  colour_range(p, 1, 2, 0x0000FF);
  p.set_selection({2, 2});
  // At a caret the new text copies the character before it, here the red "b", so "cd" comes out
  // red.
  p.replace_selection(u"cd", false);  // after a red character
  EXPECT_EQ(p.char_format_at(3).color, 0x0000FFu);
  p.set_selection({0, 0});
  p.replace_selection(u"z", false);  // at the start: the first character's format
  EXPECT_TRUE(p.char_format_at(0).effects & CFE_AUTOCOLOR);
  // A format set on an empty selection applies to the next insertion there.
  p.set_selection({-1, -1});
  // No character is selected, so the format waits at the caret. The text is "zabcd" here and
  // becomes "zabcdgg", where "gg" is green and bold but the "d" before it stays red.
  p.set_char_format(SCF_SELECTION, colour(0x00FF00, CFM_BOLD, CFE_BOLD));
  EXPECT_EQ(p.get_char_format(SCF_SELECTION).color, 0x00FF00u);
  p.replace_selection(u"gg", false);
  EXPECT_EQ(p.char_format_at(p.text_length() - 1).color, 0x00FF00u);
  EXPECT_TRUE(p.char_format_at(p.text_length() - 1).effects & CFE_BOLD);
  EXPECT_EQ(p.char_format_at(p.text_length() - 3).color, 0x0000FFu);
  // Replacing a selection keeps the format of its first character.
  p.set_selection({1, 4});
  // The selected "abc" starts with the default "a" followed by red letters, so taking the format
  // from any but the first character would give red.
  p.replace_selection(u"Q", false);
  EXPECT_TRUE(p.char_format_at(1).effects & CFE_AUTOCOLOR);
}

TEST(RichPaneEvents, NotificationsFireInsideTheCallWhenTheMaskAllows) {
  MemoryRichPane p;
  Recorder r;
  p.set_listener(&r);
  p.set_text(u"abc");
  p.set_selection({1, 2});
  EXPECT_TRUE(r.seen.empty()) << "mask 0 sends nothing";

  // With just the change bit set, moving the caret must stay silent.
  p.set_event_mask(ENM_CHANGE);
  p.set_selection({3, 3});
  EXPECT_TRUE(r.seen.empty());
  p.replace_selection(u"d", false);
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].code, unsigned(EN_CHANGE));
  EXPECT_EQ(r.seen[0].text, u"abcd") << "the owner sees the new text";

  r.seen.clear();
  // Setting a mask returns the one that was in force, which lets a caller put it back later.
  EXPECT_EQ(p.set_event_mask(ENM_CHANGE | ENM_SELCHANGE), ENM_CHANGE);
  p.set_selection({0, 2});
  p.set_selection({0, 2});  // no move, no notification
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].code, unsigned(EN_SELCHANGE));
  EXPECT_EQ(r.seen[0].sel, (CHARRANGE{0, 2}));

  r.seen.clear();
  // Replacing 0..2 with one character changes the text and also moves the selection to a caret at
  // 1, so both notices come, once for each.
  p.replace_selection(u"X", false);
  EXPECT_EQ(r.count(EN_SELCHANGE), 1);
  EXPECT_EQ(r.count(EN_CHANGE), 1);

  // A format change is a change.
  r.seen.clear();
  colour_range(p, 0, 2, 0xFF);
  EXPECT_EQ(r.count(EN_CHANGE), 1);
  p.set_event_mask(0);
  colour_range(p, 0, 3, 0xFF00);
  // Still the one from before: with mask 0 the second colouring sent nothing.
  EXPECT_EQ(r.count(EN_CHANGE), 1);
}

TEST(RichPaneEvents, OwnerMayWriteIntoThePaneFromItsHandler) {
  MemoryRichPane p;
  Recorder r;
  p.set_listener(&r);
  p.set_event_mask(ENM_CHANGE);
  r.also = [](RichPane& pane, const PaneNotification& n) -> std::intptr_t {
    if (n.code != EN_CHANGE) return 0;
    // Colouring is itself a change, so with the mask left on, the set_char_format below would call
    // this handler again without end. The old mask is put back so that later edits are still
    // reported.
    std::uint32_t m = pane.set_event_mask(0);  // as a handler must, to avoid recursion
    pane.set_selection({0, 1});
    pane.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR, 0, 0xFF, 0, 0});
    pane.set_event_mask(m);
    return 0;
  };
  p.type_text(u"hi");
  EXPECT_EQ(r.count(EN_CHANGE), 1);
  EXPECT_EQ(p.char_format_at(0).color, 0xFFu);
}

TEST(RichPaneEvents, InputFocusAndDroppedFiles) {
  MemoryRichPane a, b;
  Recorder ra, rb;
  a.set_listener(&ra);
  b.set_listener(&rb);
  a.set_focus();
  // Focus belongs to one pane at a time, so giving it to b takes it from a, which gets the
  // EN_KILLFOCUS counted below.
  b.set_focus();
  EXPECT_EQ(focused_pane(), &b);
  EXPECT_EQ(ra.count(EN_SETFOCUS), 1) << "focus notifications ignore the mask";
  EXPECT_EQ(ra.count(EN_KILLFOCUS), 1);
  EXPECT_EQ(rb.count(EN_SETFOCUS), 1);

  constexpr unsigned kLButtonUp = 0x0202, kKeyDown = 0x0100;
  // Claims filtered input by answering 1, which send_input returns as true. Without the matching
  // mask bit the result is false in spite of this handler.
  rb.also = [](RichPane&, const PaneNotification& n) -> std::intptr_t { return n.code == EN_MSGFILTER; };
  EXPECT_FALSE(b.send_input(kLButtonUp));
  b.set_event_mask(ENM_MOUSEEVENTS);
  EXPECT_TRUE(b.send_input(kLButtonUp));
  EXPECT_FALSE(b.send_input(kKeyDown)) << "keys need ENM_KEYEVENTS";
  b.set_event_mask(ENM_DROPFILES);
  b.drop_files({u"/tmp/а.txt"});
  EXPECT_EQ(rb.count(EN_DROPFILES), 1);
  {
    // Destroying the focused pane must leave no focus at all, neither a dangling pointer nor a
    // return to b.
    MemoryRichPane gone;
    gone.set_focus();
  }
  EXPECT_EQ(focused_pane(), nullptr);
}

TEST(RichPaneUndo, TextChangesUndoAndRedo) {
  MemoryRichPane p;
  // Each edit a step of its own (keys typed in a row join, see
  // typing_undo_test.cpp).
  p.type_text(u"one", false);
  p.type_text(u" two", false);
  // Colouring takes no undo step: after "ONE" is undone, the next undo already removes " two".
  colour_range(p, 0, 3, 0xFF);
  p.set_selection({0, 3});
  p.type_text(u"ONE", false);
  EXPECT_EQ(p.get_text(), u"ONE two");
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"one two");
  EXPECT_EQ(p.char_format_at(0).color, 0xFFu) << "undo restores the removed text's format";
  // The selection that the typing replaced comes back along with its text.
  EXPECT_EQ(p.get_selection(), (CHARRANGE{0, 3}));
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"one");
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.get_text(), u"one two");
  ASSERT_TRUE(p.undo());
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"");
  EXPECT_FALSE(p.undo());
}

// A whole new text, its breaks made one per paragraph: the pane, its
// change notification and (when kept) the undo history all have it whole,
// whether or not the history keeps the edit.
TEST(RichPaneUndo, WholeTextReachesPaneNotificationAndHistory) {
  struct Seen : PaneListener {
    std::vector<std::u16string> texts;
    std::intptr_t on_pane_notify(RichPane& pane, const PaneNotification& n) override {
      // The text is read inside the handler, so a notice sent before the pane has its final text
      // would be caught.
      if (n.code == EN_CHANGE) texts.push_back(pane.get_text());
      return 0;
    }
  };
  for (const unsigned flags : {unsigned(ST_DEFAULT), unsigned(ST_KEEPUNDO)}) {
    MemoryRichPane p;
    Seen seen;
    p.set_listener(&seen);
    p.set_event_mask(ENM_CHANGE);
    p.set_text(u"old");
    p.set_text(u"a\r\nb\nc\rd", flags);
    EXPECT_EQ(p.get_text(), u"a\rb\rc\rd") << flags;
    // One notice for each set_text call, so index 1 belongs to the text with mixed breaks.
    ASSERT_EQ(seen.texts.size(), 2u) << flags;
    EXPECT_EQ(seen.texts[1], u"a\rb\rc\rd") << flags;
    // ST_DEFAULT leaves no history, so the undo and redo checks below apply to ST_KEEPUNDO alone.
    if (flags == ST_DEFAULT) {
      EXPECT_FALSE(p.can_undo());
      continue;
    }
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.get_text(), u"old");
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.get_text(), u"a\rb\rc\rd");
  }
}

// A text handed over (take_text) ends as the same text copied in
// (set_text) would: breaks, selection, notification and undo alike.
TEST(RichPaneUndo, TakenTextActsAsSetText) {
  struct Seen : PaneListener {
    std::vector<std::pair<unsigned, std::u16string>> notes;
    std::intptr_t on_pane_notify(RichPane& pane, const PaneNotification& n) override {
      notes.emplace_back(n.code, pane.get_text());
      return 0;
    }
  };
  // Breaks stand at the start, at the end and in rows of mixed kinds, where pairing "\r" with the
  // wrong "\n" would change the count.
  const std::u16string texts[] = {u"", u"plain", u"a\r\nb", u"\n\n", u"\r\r\n\n\r", u"end\r", u"x\ny\r\nz\r",
                                  u"\r\n"};
  for (const std::u16string& text : texts)
    for (const unsigned flags : {unsigned(ST_DEFAULT), unsigned(ST_KEEPUNDO), unsigned(ST_SELECTION | ST_KEEPUNDO)}) {
      MemoryRichPane copied, taken;
      Seen seen_copied, seen_taken;
      for (auto [pane, seen] : {std::pair{&copied, &seen_copied}, std::pair{&taken, &seen_taken}}) {
        pane->set_text(u"before\rtext");
        // Matters for ST_SELECTION, which replaces just the selected "fo": "plain" then gives
        // "beplainre\rtext".
        pane->set_selection({2, 4});
        // The listener comes after the setup, so the notes hold nothing but the call being
        // compared.
        pane->set_listener(seen);
        pane->set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
      }
      copied.set_text(text, flags);
      taken.take_text(text, flags);
      EXPECT_EQ(taken.get_text(), copied.get_text()) << int(text.size()) << " " << flags;
      EXPECT_EQ(taken.get_selection(), copied.get_selection());
      EXPECT_EQ(seen_taken.notes, seen_copied.notes);
      EXPECT_EQ(taken.can_undo(), copied.can_undo());
      if (copied.can_undo()) {
        ASSERT_TRUE(taken.undo());
        copied.undo();
        EXPECT_EQ(taken.get_text(), copied.get_text());
      }
    }
}

TEST(PaneText, BreaksNormalisedInPlaceAsCopied) {
  for (const std::u16string text : {u"", u"\r", u"\n", u"\r\n", u"\n\r", u"a\r\n\r\nb\n\rc", u"\x2029\r\r\n"}) {
    std::u16string in_place = text;
    normalise_breaks_in_place(in_place);
    // The copying form is the reference here. It gets the untouched text, since in_place has
    // already been changed.
    EXPECT_EQ(in_place, normalise_breaks(text)) << int(text.size());
  }
}

TEST(RichPaneUndo, HistoryIsDroppedLimitedOrKept) {
  MemoryRichPane p;
  p.type_text(u"a", false);
  p.replace_selection(u"b", false);  // not undoable: nothing before it can be undone either
  EXPECT_FALSE(p.can_undo());
  p.type_text(u"c", false);
  p.set_text(u"whole");  // ST_DEFAULT drops the history
  EXPECT_FALSE(p.can_undo());
  p.set_selection({-1, -1});
  // Puts "!" at the caret instead of replacing the whole text, and one undo takes it out again.
  p.set_text(u"!", ST_SELECTION | ST_KEEPUNDO);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"whole");
  p.set_text(u"new", ST_KEEPUNDO);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"whole");
  p.type_text(u"x", false);
  p.empty_undo_buffer();
  EXPECT_FALSE(p.can_undo());
  EXPECT_FALSE(p.can_redo());

  // Also empties the history, so the limit below is measured on the three typed characters alone.
  p.set_text(u"");
  p.set_undo_limit(2);
  // Three steps with room for two: the oldest, typing "1", is dropped, so two undos leave "1" and
  // a third has nothing to undo.
  for (char16_t c : std::u16string(u"123")) p.type_text(std::u16string(1, c), false);
  EXPECT_TRUE(p.undo());
  EXPECT_TRUE(p.undo());
  EXPECT_FALSE(p.undo());
  EXPECT_EQ(p.get_text(), u"1");
}

TEST(RichPaneUndo, UndoNotifiesLikeAnyChange) {
  MemoryRichPane p;
  Recorder r;
  p.type_text(u"ab");
  p.set_listener(&r);
  p.set_event_mask(ENM_CHANGE);
  p.undo();
  EXPECT_EQ(r.count(EN_CHANGE), 1);
  p.set_event_mask(0);
  p.redo();
  // The redo still happens with mask 0 but is not reported, so the count stays at the undo's one.
  EXPECT_EQ(r.count(EN_CHANGE), 1);
}

TEST(RichPaneState, ReadOnlyLimitRedrawHiddenSelection) {
  MemoryRichPane p;
  p.set_read_only(true);
  // Read-only holds back typing, which reports the refusal by returning false; replace_selection
  // goes through.
  EXPECT_FALSE(p.type_text(u"x"));
  p.replace_selection(u"program", false);  // programs still write
  EXPECT_EQ(p.get_text(), u"program");
  p.set_read_only(false);
  EXPECT_FALSE(p.read_only());
  // "program" has 7 characters, so one more fits and the second "!" is refused whole.
  p.set_text_limit(8);
  EXPECT_TRUE(p.type_text(u"!"));
  EXPECT_FALSE(p.type_text(u"!"));
  EXPECT_EQ(p.get_text(), u"program!");

  set_redraw(&p, false);
  EXPECT_FALSE(p.redraw());
  set_redraw(&p, true);
  invalidate(&p);
  // Counts the times redraw was switched off; switching it on again adds nothing.
  EXPECT_EQ(p.redraw_off_count(), 1);
  EXPECT_EQ(p.invalidations(), 1);
  hide_selection(&p, true);
  EXPECT_TRUE(p.selection_hidden());
  EXPECT_EQ(set_options(&p, ECOOP_OR, ECO_SAVESEL), std::uint32_t(ECO_SAVESEL));
}

TEST(RichPaneLines, LinesAndScrolling) {
  MemoryRichPane p;
  std::u16string t;
  for (int i = 0; i < 50; ++i) t += u"line\r\n";
  p.set_text(t);  // 51 lines, the last one empty
  EXPECT_EQ(p.line_count(), 51);
  EXPECT_EQ(p.line_from_char(0), 0);
  EXPECT_EQ(p.line_from_char(5), 1);
  EXPECT_EQ(p.line_index(2), 10);
  EXPECT_EQ(p.line_index(60), -1);
  EXPECT_EQ(p.get_line(3), u"line");
  EXPECT_EQ(p.get_line(50), u"");
  p.set_visible_lines(20);
  EXPECT_FALSE(p.scrolled_to_bottom());
  p.v_scroll(SB_BOTTOM);
  // The last first line that still fills the view: 51 lines less 20 visible.
  EXPECT_EQ(p.first_visible_line(), 31);
  EXPECT_TRUE(p.scrolled_to_bottom());
  p.v_scroll(SB_TOP);
  EXPECT_EQ(p.first_visible_line(), 0);
  p.line_scroll(5);
  EXPECT_EQ(p.first_visible_line(), 5);
  p.line_scroll(-50);
  EXPECT_EQ(p.first_visible_line(), 0);
  p.set_selection({-1, -1});
  p.scroll_caret();
  EXPECT_TRUE(p.scrolled_to_bottom());
  p.set_text(u"short");
  EXPECT_EQ(p.first_visible_line(), 0) << "scroll position follows a shrinking text";
}

TEST(RichPaneSearch, FindText) {
  MemoryRichPane p;
  // "Котка" is at 0, "КОТКА" at 15, the full stop at 20, its break at 21, "cat" at 22 and
  // "catalog" at 26. Case is ignored unless FR_MATCHCASE is given. A CRLF in the wanted text
  // matches the single stored break, so ".\r\n" is found at 20.
  p.set_text(u"Котка и котки; КОТКА.\r\ncat catalog");
  struct Case {
    CHARRANGE range;
    std::u16string what;
    unsigned flags;
    long at;
  } cases[] = {
      {{0, -1}, u"котка", FR_DOWN, 0},
      {{1, -1}, u"котка", FR_DOWN, 15},
      {{1, -1}, u"котка", FR_DOWN | FR_MATCHCASE, -1},
      {{0, -1}, u"котк", FR_DOWN | FR_WHOLEWORD, -1},
      {{0, -1}, u"cat", FR_DOWN | FR_WHOLEWORD, 22},
      {{23, -1}, u"cat", FR_DOWN, 26},
      {{-1, 0}, u"котка", 0, 15},  // backwards from the end
      {{14, 0}, u"котка", 0, 0},
      {{0, -1}, u".\r\n", FR_DOWN, 20},
      {{0, 10}, u"cat", FR_DOWN, -1},
      {{0, -1}, u"", FR_DOWN, -1},
  };
  for (auto& c : cases) {
    // -9 is no possible position, so a match that is returned but not written to found shows up.
    CHARRANGE found{-9, -9};
    EXPECT_EQ(p.find_text(c.range, c.what, c.flags, &found), c.at) << cp1251::utf16_to_utf8(c.what);
    if (c.at >= 0) {
      EXPECT_EQ(found.cpMin, c.at);
    }
  }
}

TEST(RichPaneNull, EveryOperationOnANullPaneIsHarmless) {
  // Everything goes through the free functions, as calling a method on a null pointer would be
  // undefined.
  RichPane* p = nullptr;
  set_text_ex(p, u"x", ST_DEFAULT);
  set_text_ex_a(p, "x", ST_SELECTION, CP_ACP);
  set_window_text(p, u"x");
  replace_sel(p, u"x", true);
  replace_sel_a(p, "x", false);
  ex_set_sel(p, 0, -1);
  hide_selection(p, true);
  EXPECT_FALSE(set_char_format(p, SCF_SELECTION, colour(0xFF)));
  EXPECT_EQ(get_char_format(p, SCF_SELECTION).mask, 0u);
  EXPECT_EQ(set_event_mask(p, ENM_CHANGE), 0u);
  EXPECT_EQ(get_event_mask(p), 0u);
  EXPECT_FALSE(undo(p));
  EXPECT_FALSE(redo(p));
  EXPECT_FALSE(can_undo(p));
  empty_undo_buffer(p);
  set_undo_limit(p, 5);
  v_scroll(p, SB_BOTTOM);
  line_scroll(p, 3);
  scroll_caret(p);
  set_redraw(p, false);
  invalidate(p);
  set_read_only(p, true);
  set_background_color(p, 0xFF);
  ex_limit_text(p, 10);
  set_target_device(p, 1);
  set_focus(p);
  EXPECT_EQ(set_options(p, ECOOP_OR, ECO_SAVESEL), 0u);
  EXPECT_EQ(get_text_length(p), 0);
  EXPECT_EQ(get_text_length_ex(p, GTL_USECRLF, CP_ACP), 0);
  EXPECT_EQ(get_window_text_length(p), 0);
  EXPECT_EQ(get_text(p), u"");
  EXPECT_EQ(get_text_a(p), "");
  EXPECT_EQ(get_text_range(p, 0, 5), u"");
  EXPECT_EQ(get_text_range_a(p, 0, 5), "");
  EXPECT_EQ(get_sel_text(p), u"");
  EXPECT_EQ(get_sel_text_a(p), "");
  EXPECT_EQ(ex_get_sel(p), (CHARRANGE{0, 0}));
  EXPECT_EQ(line_from_char(p, 3), 0);
  // Here and in find_text the answer is -1, since 0 would pass for a real position.
  EXPECT_EQ(line_index(p, 1), -1);
  EXPECT_EQ(get_line_count(p), 0);
  EXPECT_EQ(get_line(p, 0), u"");
  EXPECT_EQ(get_first_visible_line(p), 0);
  EXPECT_EQ(find_text(p, {0, -1}, u"x", FR_DOWN), -1);
}
