// The pane contract, run against the in-memory pane and the Qt pane alike.
#include <gtest/gtest.h>
#include <QTextEdit>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "tests/kit/pane_recorder.h"
#include "platform/rtf.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;

namespace {

using Recorder = testkit::PaneRecorder;

CharFormat colour(COLORREF c) { return CharFormat{CFM_COLOR, 0, c, 0, 0}; }

void colour_range(RichPane& p, long a, long b, COLORREF c) {
  p.set_selection({a, b});
  p.set_char_format(SCF_SELECTION, colour(c));
}

std::u16string u16(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }

template <typename P>
class PaneContract : public ::testing::Test {
 protected:
  void SetUp() override {
    if constexpr (std::is_same_v<P, QtRichPane>) wb::testing::qt_app();
    pane = std::make_unique<P>();
  }
  std::unique_ptr<P> make() { return std::make_unique<P>(); }
  std::unique_ptr<P> pane;
};

using PaneForms = ::testing::Types<MemoryRichPane, QtRichPane>;
class FormName {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, QtRichPane> ? "Qt" : "Memory";
  }
};
TYPED_TEST_SUITE(PaneContract, PaneForms, FormName);

TYPED_TEST(PaneContract, ParagraphBreakIsOnePositionAndByteIMatchesPositionI) {
  struct Case {
    const char* in;
    const char* stored;
    long lines;
  } cases[] = {
      {"Аз съм\r\nтук", "Аз съм\rтук", 2},
      {"а\nб\rв", "а\rб\rв", 3},
      {"\r\n\r\n", "\r\r", 3},
      {"край\r\n", "край\r", 2},
      {"", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    RichPane& p = *this->pane;
    p.set_text(u16(c.in));
    std::u16string stored = u16(c.stored);
    EXPECT_EQ(p.get_text(), stored);
    EXPECT_EQ(p.text_length(), long(stored.size()));
    EXPECT_EQ(p.line_count(), c.lines);
    std::string bytes = get_text_a(&p);
    ASSERT_EQ(bytes.size(), stored.size());
    for (long i = 0; i < long(stored.size()); ++i) {
      EXPECT_EQ(p.get_text_range(i, i + 1), stored.substr(size_t(i), 1)) << "position " << i;
      EXPECT_EQ(cp1251::to_utf16(bytes.substr(size_t(i), 1)), stored.substr(size_t(i), 1)) << "byte " << i;
    }
  }
}

TYPED_TEST(PaneContract, LinesAndCrLfReads) {
  RichPane& p = *this->pane;
  p.set_text(u"one\r\ntwo\nthree");
  EXPECT_EQ(p.get_text(GT_USECRLF), u"one\r\ntwo\r\nthree");
  EXPECT_EQ(p.line_index(1), 4);
  EXPECT_EQ(p.line_index(2), 8);
  EXPECT_EQ(p.line_index(3), -1);
  EXPECT_EQ(p.line_from_char(7), 1);
  EXPECT_EQ(p.line_from_char(8), 2);
  EXPECT_EQ(p.get_line(2), u"three");
  EXPECT_EQ(get_window_text_length(&p), 15);
}

// A pane narrow enough to wrap a sentence into several display lines, and
// a few lines high.
template <typename P>
void make_narrow(P& p) {
  if constexpr (std::is_same_v<P, QtRichPane>) {
    p.widget()->resize(220, 130);
    p.widget()->show();
    QCoreApplication::processEvents();
  } else {
    p.set_wrap_columns(24);
    p.set_visible_lines(6);
  }
}

// Lines are display lines: the count, the line of a position, a line's
// start and text, the first visible line and a scroll by lines agree on
// them, so that a line found by position can be scrolled to.
TYPED_TEST(PaneContract, WrappedParagraphsCountTheirDisplayLines) {
  auto& p = *this->pane;
  make_narrow(p);
  std::u16string text;
  const int paragraphs = 12;
  for (int i = 0; i < paragraphs; ++i) {
    if (i > 0) text += u"\r";
    text += u"Word" + std::u16string(1, char16_t(u'a' + i)) + u" wakes when the morning train goes west and the night bus comes back east";
  }
  p.set_text(text);
  const long count = p.line_count();
  ASSERT_GT(count, 2L * paragraphs) << "every paragraph wraps";

  long paragraph_starts = 0;
  for (long k = 0; k < count; ++k) {
    SCOPED_TRACE(k);
    const long start = p.line_index(k);
    const long next = k + 1 < count ? p.line_index(k + 1) : p.text_length() + 1;
    ASSERT_GE(start, 0);
    ASSERT_LT(start, next);
    EXPECT_EQ(p.line_from_char(start), k);
    EXPECT_EQ(p.line_from_char(next - 1), k) << "the line's last position, its break included";
    std::u16string shown = p.get_text_range(start, next);
    if (!shown.empty() && shown.back() == u'\r') shown.pop_back();
    EXPECT_EQ(p.get_line(k), shown);
    paragraph_starts += start == 0 || text[size_t(start - 1)] == u'\r';
  }
  EXPECT_EQ(paragraph_starts, paragraphs);
  EXPECT_EQ(p.line_index(count), -1);

  // Scrolling by lines lands on the line asked for, and that line is the
  // one drawn at the top.
  const long mid = count / 2;
  p.line_scroll(mid);
  EXPECT_EQ(p.first_visible_line(), mid);
  EXPECT_EQ(p.char_from_point(6, 6), p.line_index(mid));
  p.line_scroll(2);
  EXPECT_EQ(p.first_visible_line(), mid + 2);
  p.line_scroll(-3);
  EXPECT_EQ(p.first_visible_line(), mid - 1);
  EXPECT_EQ(p.char_from_point(6, 6), p.line_index(mid - 1));

  // Scrolled to the end, the last line is in view and the lines shown are
  // a few, not a paragraph's worth.
  p.line_scroll(count);
  const long last_first = p.first_visible_line();
  EXPECT_GT(last_first, mid);
  EXPECT_LT(count - last_first, 12);
  p.line_scroll(-last_first);
  EXPECT_EQ(p.first_visible_line(), 0);
}

TYPED_TEST(PaneContract, EightBitReadKeepsNoBreakSpaceAndMarksWhat1251Lacks) {
  RichPane& p = *this->pane;
  p.set_text(u"a\u00A0b\u0254c");
  EXPECT_EQ(get_text_a(&p), std::string("a\xA0" "b?c"));
  EXPECT_EQ(get_text_a(&p, GT_DEFAULT, CP_ACP, '#'), std::string("a\xA0" "b#c"));
  EXPECT_EQ(p.get_text(), u"a\u00A0b\u0254c");
  EXPECT_EQ(get_text_a(&p, GT_DEFAULT, CP_UTF8), "a\xC2\xA0" "b\xC9\x94" "c");
}

TYPED_TEST(PaneContract, ColoursReadBackExactly) {
  const COLORREF colours[] = {0x000000, 0x010101, 0xFFFFFF, 0xFF3800, 0x2A00FF, 0x878787, 0x00FEFF, 0xFEFFFE};
  RichPane& p = *this->pane;
  p.set_text(u"abc\r\ndef");
  for (COLORREF c : colours) {
    SCOPED_TRACE(c);
    colour_range(p, 2, 5, c);  // across the break
    for (long i = 2; i < 5; ++i) {
      CharFormat f = p.char_format_at(i);
      EXPECT_EQ(f.color, c) << "position " << i;
      EXPECT_FALSE(f.effects & CFE_AUTOCOLOR) << "position " << i;
    }
    CharFormat before = p.char_format_at(1), after = p.char_format_at(5);
    EXPECT_TRUE(before.effects & CFE_AUTOCOLOR);
    EXPECT_TRUE(after.effects & CFE_AUTOCOLOR);
    CharFormat sel = p.get_char_format(SCF_SELECTION);
    EXPECT_TRUE(sel.mask & CFM_COLOR);
    EXPECT_EQ(sel.color, c);
  }
  // Back to the window's colour.
  p.set_selection({2, 5});
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR, CFE_AUTOCOLOR, 0, 0, 0});
  EXPECT_TRUE(p.char_format_at(3).effects & CFE_AUTOCOLOR);
  EXPECT_EQ(p.char_format_at(3).color, 0u);
}

TYPED_TEST(PaneContract, EffectsAndMixedRangeMasks) {
  struct Case {
    std::uint32_t mask, effect;
  } cases[] = {{CFM_BOLD, CFE_BOLD}, {CFM_ITALIC, CFE_ITALIC}, {CFM_UNDERLINE, CFE_UNDERLINE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RichPane& p = *this->pane;
    p.set_text(u"plain text");
    p.set_selection({0, 5});
    p.set_char_format(SCF_SELECTION, CharFormat{c.mask, c.effect, 0, 0, 0});
    EXPECT_EQ(p.char_format_at(4).effects & kEffectBits, c.effect);
    EXPECT_EQ(p.char_format_at(5).effects & kEffectBits, 0u);
    p.set_selection({3, 8});
    CharFormat mixed = p.get_char_format(SCF_SELECTION);
    EXPECT_FALSE(mixed.mask & c.mask);
    EXPECT_TRUE(mixed.mask & CFM_COLOR);  // colour is the same throughout
    // Turning the effect off leaves the colour alone.
    colour_range(p, 0, 5, 0x010101);
    p.set_char_format(SCF_SELECTION, CharFormat{c.mask, 0, 0, 0, 0});
    EXPECT_EQ(p.char_format_at(1).effects & kEffectBits, 0u);
    EXPECT_EQ(p.char_format_at(1).color, 0x010101u);
  }
}

TYPED_TEST(PaneContract, SizeAndOffsetKeepTheirTwips) {
  RichPane& p = *this->pane;
  p.set_text(u"xyz");
  p.set_selection({1, 2});
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_SIZE | CFM_OFFSET, 0, 0, 290, -60});
  EXPECT_EQ(p.char_format_at(1).height, 290);
  EXPECT_EQ(p.char_format_at(1).offset, -60);
  EXPECT_EQ(p.char_format_at(0).height, 0);
}

TYPED_TEST(PaneContract, InsertionTakesTheFormatBeforeTheCaretOrThePendingOne) {
  RichPane& p = *this->pane;
  p.set_text(u"ab");
  colour_range(p, 0, 2, 0xFF3800);
  p.set_selection({2, 2});
  p.replace_selection(u"c", false);
  EXPECT_EQ(p.char_format_at(2).color, 0xFF3800u);
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR | CFM_BOLD, CFE_BOLD, 0x2A00FF, 0, 0});
  p.replace_selection(u"d\re", false);
  for (long i = 3; i < 6; ++i) {
    EXPECT_EQ(p.char_format_at(i).color, 0x2A00FFu) << i;
    EXPECT_TRUE(p.char_format_at(i).effects & CFE_BOLD) << i;
  }
  EXPECT_EQ(p.get_text(), u"abcd\re");
}

TYPED_TEST(PaneContract, SelectionIsNormalisedAndReplacedAtTheCaret) {
  struct Case {
    CHARRANGE in, out;
  } cases[] = {
      {{1, 3}, {1, 3}}, {{3, 1}, {1, 3}}, {{2, -1}, {2, 6}}, {{-1, 2}, {6, 6}}, {{4, 99}, {4, 6}}, {{9, 9}, {6, 6}},
  };
  RichPane& p = *this->pane;
  p.set_text(u"ab\r\ncde");
  ASSERT_EQ(p.text_length(), 6);
  for (const Case& c : cases) {
    p.set_selection(c.in);
    EXPECT_EQ(p.get_selection(), c.out) << c.in.cpMin << "," << c.in.cpMax;
  }
  p.set_selection({1, 4});
  EXPECT_EQ(p.get_text(GT_SELECTION), u"b\rc");
  EXPECT_EQ(p.get_text(GT_SELECTION | GT_USECRLF), u"b\r\nc");
  p.replace_selection(u"XY", false);
  EXPECT_EQ(p.get_text(), u"aXYde");
  EXPECT_EQ(p.get_selection(), (CHARRANGE{3, 3}));
  p.set_selection({-1, -1});
  p.replace_selection(u"!", false);
  EXPECT_EQ(p.get_text(), u"aXYde!");
}

TYPED_TEST(PaneContract, HiddenSelectionAndRedrawFreeze) {
  RichPane& p = *this->pane;
  Recorder r;
  p.set_listener(&r);
  p.set_event_mask(ENM_CHANGE);
  p.hide_selection(true);
  EXPECT_TRUE(p.selection_hidden());
  p.set_redraw(false);
  EXPECT_FALSE(p.redraw());
  p.set_text(u"frozen");  // a frozen pane still changes and still notifies
  EXPECT_EQ(p.get_text(), u"frozen");
  EXPECT_EQ(r.count(EN_CHANGE), 1);
  p.set_redraw(true);
  EXPECT_TRUE(p.redraw());
  p.hide_selection(false);
  EXPECT_FALSE(p.selection_hidden());
  p.set_listener(nullptr);
}

TYPED_TEST(PaneContract, UndoRestoresTextAndFormatsInOneStep) {
  RichPane& p = *this->pane;
  p.set_text(u"red blue");
  colour_range(p, 0, 3, 0x0000FF);
  EXPECT_FALSE(p.can_undo());  // a whole-text set drops the history; colouring adds none
  p.set_selection({0, 3});
  p.set_text(u"green", ST_SELECTION | ST_KEEPUNDO);
  EXPECT_EQ(p.get_text(), u"green blue");
  ASSERT_TRUE(p.can_undo());
  EXPECT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"red blue");
  EXPECT_EQ(p.char_format_at(0).color, 0x0000FFu);
  EXPECT_TRUE(p.char_format_at(3).effects & CFE_AUTOCOLOR);
  EXPECT_EQ(p.get_selection(), (CHARRANGE{0, 3}));
  EXPECT_TRUE(p.can_redo());
  EXPECT_TRUE(p.redo());
  EXPECT_EQ(p.get_text(), u"green blue");
  // A change that cannot be undone drops the history.
  p.set_selection({-1, -1});
  p.replace_selection(u"!", false);
  EXPECT_FALSE(p.can_undo());
  p.set_text(u"x", ST_KEEPUNDO);
  p.set_text(u"y");
  EXPECT_FALSE(p.can_undo());
}

// A formatted text put over a range (a file loaded over the user's text)
// may be one undo step: the undo gives the old text back with its formats,
// the redo the new one with its own. Without it the history goes.
TYPED_TEST(PaneContract, AFormattedReplaceCanBeOneUndoStep) {
  PaneCore& p = *this->pane;
  p.set_text(u"red plain");
  colour_range(p, 0, 3, 0x0000FF);
  p.set_selection({-1, -1});
  p.replace_selection(u"!", true);
  p.replace_formatted(0, p.text_length(), u"blue text", {{0, 4, colour(0xFF0000)}}, true);
  EXPECT_EQ(p.get_text(), u"blue text");
  EXPECT_EQ(p.char_format_at(0).color, 0xFF0000u);
  const CharFormat rest = p.char_format_at(5);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"red plain!");
  EXPECT_EQ(p.char_format_at(0).color, 0x0000FFu);
  EXPECT_TRUE(p.char_format_at(4).effects & CFE_AUTOCOLOR);
  ASSERT_TRUE(p.undo()) << "the typing before it is a step of its own";
  EXPECT_EQ(p.get_text(), u"red plain");
  ASSERT_TRUE(p.redo());
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.get_text(), u"blue text");
  EXPECT_EQ(p.char_format_at(3).color, 0xFF0000u);
  EXPECT_EQ(p.char_format_at(5), rest);
  // Text with breaks the pane keeps otherwise goes in the same way.
  p.replace_formatted(0, p.text_length(), u"one\r\ntwo", {}, true);
  EXPECT_EQ(p.get_text(), u"one\rtwo");
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"blue text");
  p.replace_formatted(0, p.text_length(), u"gone", {});
  EXPECT_FALSE(p.can_undo());
}

TYPED_TEST(PaneContract, AGroupOfEditsIsOneUndoStepWhateverItsSize) {
  RichPane& p = *this->pane;
  p.set_text(u"аб аб аб");
  colour_range(p, 3, 5, 0x00FF00);
  p.set_undo_limit(2);  // a group counts as one step, however many edits it holds
  p.set_selection({-1, -1});
  p.replace_selection(u"!", true);
  p.begin_undo_group();
  p.begin_undo_group();  // nested: only the outer end closes
  for (long at : {6L, 3L, 0L}) {
    p.set_selection({at, at + 2});
    p.replace_selection(u"ВГД", true);
  }
  p.end_undo_group();
  EXPECT_EQ(p.get_text(), u"ВГД ВГД ВГД!");
  p.end_undo_group();
  p.end_undo_group();  // unmatched: ignored
  Recorder rec;
  p.set_listener(&rec);
  p.set_event_mask(ENM_CHANGE);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"аб аб аб!");
  EXPECT_EQ(p.char_format_at(3).color, 0x00FF00u);
  EXPECT_EQ(p.get_selection(), (CHARRANGE{6, 8}));
  EXPECT_EQ(rec.count(EN_CHANGE), 1);
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.get_text(), u"ВГД ВГД ВГД!");
  EXPECT_EQ(p.get_selection(), (CHARRANGE{3, 3}));
  ASSERT_TRUE(p.undo());
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"аб аб аб");
  EXPECT_FALSE(p.undo());
  p.set_listener(nullptr);
  // An edit that cannot be undone inside a group empties the group too.
  p.begin_undo_group();
  p.set_selection({0, 2});
  p.replace_selection(u"x", true);
  p.replace_selection(u"y", false);
  p.end_undo_group();
  EXPECT_FALSE(p.can_undo());
}

// A NUL never gets into a pane, whichever way the text comes: it becomes a
// blank, so that the 8-bit copy (which ends at a NUL) has every position.
TYPED_TEST(PaneContract, ANulThatComesInIsABlankWhicheverWayItComes) {
  const std::u16string with_nul(u"Нула\0между\r\nдумите.\0", 20);
  const std::u16string stored = u"Нула между\rдумите. ";
  struct Way {
    const char* name;
    std::function<void(PaneCore&)> put;
  };
  const std::vector<Way> ways = {
      {"set", [&](PaneCore& p) { p.set_text(with_nul); }},
      {"taken", [&](PaneCore& p) { p.take_text(with_nul); }},
      {"set over the selection", [&](PaneCore& p) { p.set_text(with_nul, ST_SELECTION | ST_KEEPUNDO); }},
      {"replacing the selection", [&](PaneCore& p) { p.replace_selection(with_nul, true); }},
      {"pasted", [&](PaneCore& p) { p.type_text(with_nul, false); }},
      {"typed", [&](PaneCore& p) { p.type_text(with_nul); }},
      {"formatted", [&](PaneCore& p) { p.replace_formatted(0, 0, with_nul, {{0, 4, colour(0x0000FF)}}); }},
      {"8-bit", [&](PaneCore& p) { set_text_ex_a(&p, std::string("a\0b", 3), ST_DEFAULT, CP_ACP); }},
      {"UTF-8", [&](PaneCore& p) { set_text_ex_a(&p, std::string("a\0b", 3), ST_DEFAULT, CP_UTF8); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    auto pane = this->make();
    Recorder rec;
    pane->set_listener(&rec);
    pane->set_event_mask(ENM_CHANGE);
    w.put(*pane);
    const std::u16string text = pane->get_text();
    EXPECT_EQ(text, text.size() == 3 ? std::u16string(u"a b") : stored);
    EXPECT_EQ(get_text_a(pane.get()).size(), size_t(pane->text_length()));
    for (const auto& seen : rec.seen) EXPECT_EQ(seen.text.find(u'\0'), std::u16string::npos);
    pane->set_listener(nullptr);
  }
}

// An 8 MB copy from another program, NULs and lone surrogates in it: the
// clipboard gives it back whole, the pane takes it whole, its 8-bit copy
// has a byte a position and no NUL, and one undo takes it out.
TYPED_TEST(PaneContract, AnEightMegabyteCopyComesInWhole) {
  std::u16string piece(u"Голям текст\0с нула, \xD800 и \xDC00.", 26);
  while (piece.size() < 1000) piece += piece;
  piece += u"\r\n";
  std::u16string text;
  while (text.size() * sizeof(char16_t) < (8u << 20)) text += piece;
  const size_t breaks = text.size() / piece.size();
  MemoryClipboard clip;
  clip.put_text_w(text);
  ASSERT_TRUE(clip.open(0));
  const std::u16string read = block_text_w(*clip.get_data(CF_UNICODETEXT));
  clip.close();
  ASSERT_EQ(read.size(), text.size());
  EXPECT_EQ(read.find(u'\0'), std::u16string::npos);
  PaneCore& p = *this->pane;
  p.set_text_limit(0);
  ASSERT_TRUE(p.type_text(read, false));
  EXPECT_EQ(p.text_length(), long(text.size() - breaks));
  const std::string ansi = get_text_a(&p);
  EXPECT_EQ(ansi.size(), size_t(p.text_length()));
  EXPECT_EQ(ansi.find('\0'), std::string::npos);
  EXPECT_TRUE(p.undo());
  EXPECT_EQ(p.text_length(), 0);
}

// The modification flag: every change of the text sets it, an undo too;
// colours do not; only the owner clears it.
TYPED_TEST(PaneContract, EveryTextChangeSetsTheModificationFlag) {
  RichPane& p = *this->pane;
  EXPECT_FALSE(p.modified());
  colour_range(p, 0, 0, 0x0000FF);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"set", [&] { p.set_text(u"едно две"); }},
      {"replaced", [&] { p.replace_selection(u"три ", true); }},
      {"undone", [&] { p.undo(); }},
      {"emptied", [&] { p.set_text(u""); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    p.set_modified(false);
    change();
    EXPECT_TRUE(p.modified());
    EXPECT_TRUE(get_modify(&p));
    set_modify(&p, false);
    colour_range(p, 0, -1, 0x00FF00);
    EXPECT_FALSE(p.modified());
  }
}

TYPED_TEST(PaneContract, UndoLimitKeepsTheNewestSteps) {
  struct Case {
    int limit;
    int steps;
    std::u16string after_all_undos;
  } cases[] = {{2, 2, u"a"}, {1, 1, u"ab"}, {0, 0, u"abc"}, {100, 3, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    auto fresh = this->make();
    RichPane& p = *fresh;
    p.set_undo_limit(c.limit);
    for (const char16_t* s : {u"a", u"b", u"c"}) {
      p.set_selection({-1, -1});
      p.replace_selection(s, true);
    }
    int undone = 0;
    while (p.undo()) ++undone;
    EXPECT_EQ(undone, c.steps);
    EXPECT_EQ(p.get_text(), c.after_all_undos);
  }
  // Lowering the limit drops the oldest steps at once.
  RichPane& p = *this->pane;
  for (const char16_t* s : {u"1", u"2", u"3"}) p.replace_selection(s, true);
  p.set_undo_limit(1);
  EXPECT_TRUE(p.undo());
  EXPECT_FALSE(p.undo());
  EXPECT_EQ(p.get_text(), u"12");
}

TYPED_TEST(PaneContract, NotificationsRunInsideTheCallAndFollowTheMask) {
  RichPane& p = *this->pane;
  Recorder r;
  p.set_listener(&r);
  p.set_text(u"quiet");
  EXPECT_TRUE(r.seen.empty());  // mask 0: nothing
  p.set_event_mask(ENM_CHANGE);
  p.set_text(u"loud");
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(r.seen[0].code, unsigned(EN_CHANGE));
  EXPECT_EQ(r.seen[0].text, u"loud");  // the handler already sees the new text
  p.set_selection({0, 2});
  EXPECT_EQ(r.seen.size(), 1u);  // no selection changes without ENM_SELCHANGE
  p.set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
  p.set_selection({1, 2});
  ASSERT_EQ(r.seen.size(), 2u);
  EXPECT_EQ(r.seen[1].code, unsigned(EN_SELCHANGE));
  EXPECT_EQ(r.seen[1].sel, (CHARRANGE{1, 2}));
  // A format change notifies only when something changes.
  r.seen.clear();
  p.set_char_format(SCF_SELECTION, colour(0x010101));
  p.set_char_format(SCF_SELECTION, colour(0x010101));
  EXPECT_EQ(r.count(EN_CHANGE), 1);
  // Writing with the mask cleared around the call, as the quiet setters do.
  r.seen.clear();
  std::uint32_t saved = p.set_event_mask(0);
  p.set_text(u"silent");
  p.set_event_mask(saved);
  EXPECT_TRUE(r.seen.empty());
  // A handler that writes into the pane during the notification.
  r.also = [](RichPane& pane, const PaneNotification& n) -> std::intptr_t {
    if (n.code == EN_CHANGE && pane.get_text() == u"ping") {
      std::uint32_t m = pane.set_event_mask(0);
      pane.set_text(u"pong");
      pane.set_event_mask(m);
    }
    return 0;
  };
  p.set_text(u"ping");
  EXPECT_EQ(p.get_text(), u"pong");
  p.set_listener(nullptr);
}

TYPED_TEST(PaneContract, MessageFilterCanSwallowInput) {
  RichPane& p = *this->pane;
  Recorder r;
  r.also = [](RichPane&, const PaneNotification& n) -> std::intptr_t { return n.message == 0x0201; };
  p.set_listener(&r);
  auto& typed = static_cast<TypeParam&>(p);
  EXPECT_FALSE(typed.send_input(0x0201));  // mask without mouse events: not even asked
  EXPECT_TRUE(r.seen.empty());
  p.set_event_mask(ENM_MOUSEEVENTS);
  EXPECT_TRUE(typed.send_input(0x0201));
  EXPECT_FALSE(typed.send_input(0x0202));
  EXPECT_FALSE(typed.send_input(0x0100));  // a key: ENM_KEYEVENTS is off
  EXPECT_EQ(r.count(EN_MSGFILTER), 2);
  p.set_listener(nullptr);
}

TYPED_TEST(PaneContract, TypingRespectsReadOnlyAndTheLimitAndIsUndoable) {
  auto& p = *this->pane;
  p.set_text_limit(5);
  EXPECT_TRUE(p.type_text(u"abc"));
  EXPECT_FALSE(p.type_text(u"def"));
  EXPECT_EQ(p.get_text(), u"abc");
  p.set_read_only(true);
  EXPECT_FALSE(p.type_text(u"d"));
  p.set_read_only(false);
  EXPECT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"");
}

TYPED_TEST(PaneContract, FormatRunsCoverTheRangeInOrder) {
  RichPane& p = *this->pane;
  p.set_text(u"aa\rbb");
  colour_range(p, 1, 4, 0x010101);
  std::vector<FormatRun> runs = p.format_runs(0, -1);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].start, 0);
  EXPECT_EQ(runs[0].length, 1);
  EXPECT_EQ(runs[1].start, 1);
  EXPECT_EQ(runs[1].length, 3);
  EXPECT_EQ(runs[1].format.color, 0x010101u);
  EXPECT_EQ(runs[2].length, 1);
  EXPECT_TRUE(runs[2].format.effects & CFE_AUTOCOLOR);
}

TYPED_TEST(PaneContract, FindTextFollowsFlags) {
  RichPane& p = *this->pane;
  p.set_text(u16("Дума и ДУМАта\r\nдума"));
  CHARRANGE found;
  EXPECT_EQ(p.find_text({0, -1}, u16("дума"), FR_DOWN, &found), 0);
  EXPECT_EQ(p.find_text({1, -1}, u16("дума"), FR_DOWN | FR_WHOLEWORD, &found), 14);
  EXPECT_EQ(p.find_text({1, -1}, u16("дума"), FR_DOWN | FR_MATCHCASE, &found), 14);
  EXPECT_EQ(p.find_text({1, -1}, u16("ДУМА"), FR_DOWN | FR_MATCHCASE, &found), 7);
  EXPECT_EQ(found, (CHARRANGE{7, 11}));
}

}  // namespace

namespace {

TYPED_TEST(PaneContract, RtfWriteThenReadIntoASecondPaneKeepsEverything) {
  RichPane& a = *this->pane;
  a.set_text(u16("Червено {и} \\ bold\r\nitalic ɔ подчертано\r\n"));
  struct Mark {
    long from, to;
    CharFormat f;
  } marks[] = {
      {0, 7, CharFormat{CFM_COLOR, 0, 0x2A00FF, 0, 0}},
      {14, 22, CharFormat{CFM_BOLD | CFM_COLOR, CFE_BOLD, 0x010101, 0, 0}},
      {20, 28, CharFormat{CFM_ITALIC, CFE_ITALIC, 0, 0, 0}},
      {31, 42, CharFormat{CFM_UNDERLINE | CFM_COLOR, CFE_UNDERLINE, 0xFF3800, 0, 0}},
      {34, 39, CharFormat{CFM_SIZE, 0, 0, 280, 0}},
  };
  for (const Mark& m : marks) {
    a.set_selection({m.from, m.to});
    a.set_char_format(SCF_SELECTION, m.f);
  }
  auto b = this->make();
  Recorder rec;
  b->set_listener(&rec);
  b->set_event_mask(ENM_CHANGE);
  b->set_text(u"old");
  rec.seen.clear();
  rtf::ReadResult r = rtf::stream_in(*b, rtf::stream_out(a));
  EXPECT_TRUE(r.complete) << r.error;
  EXPECT_EQ(b->get_text(), a.get_text());
  EXPECT_EQ(b->format_runs(0, -1), a.format_runs(0, -1));
  EXPECT_EQ(b->char_format_at(15).color, 0x010101u);
  EXPECT_EQ(b->char_format_at(35).height, 280);
  // Reading in is one change: one EN_CHANGE, no undo step, caret at the start.
  EXPECT_EQ(rec.count(EN_CHANGE), 1);
  EXPECT_FALSE(b->can_undo());
  EXPECT_EQ(b->get_selection(), (CHARRANGE{0, 0}));
  b->set_listener(nullptr);
}

}  // namespace

// Where the Qt form differs: its document cannot hold U+2029 as a character
// (Qt's own paragraph separator), so the pane stores it as a break. The
// position count stays the same.
TEST(QtPaneOnly, ParagraphSeparatorBecomesABreak) {
  wb::testing::qt_app();
  QtRichPane qt;
  MemoryRichPane mem;
  for (RichPane* p : {static_cast<RichPane*>(&qt), static_cast<RichPane*>(&mem)}) p->set_text(u"a\u2029b");
  EXPECT_EQ(qt.get_text(), u"a\rb");
  EXPECT_EQ(mem.get_text(), u"a\u2029b");
  EXPECT_EQ(qt.text_length(), mem.text_length());
}

// The user's keys go through the pane: the owner may swallow them first,
// typing is one undo step each, and the caret keys move the selection.
TEST(QtPaneOnly, KeysFromTheWidget) {
  wb::testing::qt_app();
  QtRichPane p;
  struct Swallow : PaneListener {
    int keys = 0;
    std::intptr_t on_pane_notify(RichPane&, const PaneNotification& n) override {
      if (n.code != EN_MSGFILTER) return 0;
      ++keys;
      return n.wparam == 0x1B;  // Esc is the owner's
    }
  } owner;
  p.set_listener(&owner);
  p.set_event_mask(ENM_KEYEVENTS);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  for (QKeyEvent* e : {&a, &enter, &a, &esc, &back}) QCoreApplication::sendEvent(p.widget(), e);
  EXPECT_EQ(owner.keys, 5);
  EXPECT_EQ(p.get_text(), u"a\r");
  EXPECT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"a\ra");
  p.set_listener(nullptr);
}

// The owner's notice of a click or a key may change the pane (show its
// selection, scroll, move the caret): the click and the key still go where
// the user put them, every time.
TEST(QtPaneOnly, ANoticeThatTouchesThePaneLosesNoClickNorKey) {
  wb::testing::qt_app();
  QtRichPane p;
  struct Owner : PaneListener {
    std::intptr_t on_pane_notify(RichPane& pane, const PaneNotification& n) override {
      if (n.code != EN_MSGFILTER) return 0;
      // As the word information run does at a press, after a run that hid
      // the selection; and a scroll of the kind a run leaves.
      pane.hide_selection(true);
      pane.hide_selection(false);
      pane.v_scroll(SB_TOP);
      return 0;
    }
  } owner;
  p.set_listener(&owner);
  p.set_event_mask(ENM_MOUSEEVENTS | ENM_KEYEVENTS);
  p.set_text(u"one two three four five");
  QTextEdit* e = p.widget();
  e->resize(400, 100);
  e->show();
  auto point = [&](int pos) {
    QTextCursor c(e->document());
    c.setPosition(pos);
    return e->cursorRect(c).center() + QPoint(1, 0);
  };
  auto send_mouse = [&](QEvent::Type type, QPoint at) {
    QMouseEvent m(type, at, e->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e->viewport(), &m);
  };
  for (int at : {4, 14, 0, 19, 8}) {
    SCOPED_TRACE(at);
    send_mouse(QEvent::MouseButtonPress, point(at));
    send_mouse(QEvent::MouseButtonRelease, point(at));
    EXPECT_EQ(p.get_selection(), (CHARRANGE{at, at}));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &right);
    EXPECT_EQ(p.get_selection(), (CHARRANGE{at + 1, at + 1}));
  }
  p.set_listener(nullptr);
}

// Text the editor would put in on its own (a composed or input-method
// character, a key typing a character that is not plainly printable) goes
// through the pane like typing: the owner hears of it and one undo takes
// it back.
TEST(QtPaneOnly, ComposedTextAndLineKeysAreEditsOfThePane) {
  wb::testing::qt_app();
  struct Case {
    const char* name;
    std::function<void(QWidget*)> send;
    std::u16string after;
    CHARRANGE sel{3, 3};
  };
  const std::vector<Case> cases = {
      {"composed character",
       [](QWidget* w) {
         QInputMethodEvent e(QString(), {});
         e.setCommitString(QString::fromUtf8("\xC3\xA9"));
         QCoreApplication::sendEvent(w, &e);
       },
       u"ab \u00E9cd\rsecond"},
      {"composition replacing the character before the caret",
       [](QWidget* w) {
         QInputMethodEvent e(QString(), {});
         e.setCommitString(QString::fromUtf8("\xC3\xA9"), -1, 1);
         QCoreApplication::sendEvent(w, &e);
       },
       u"ab\u00E9cd\rsecond"},
      {"composition started over a selection",
       [](QWidget* w) {
         QInputMethodEvent e(QString::fromUtf8("x"), {});
         QCoreApplication::sendEvent(w, &e);
       },
       u" cd\rsecond", {0, 2}},
      {"a character outside the basic plane",
       [](QWidget* w) {
         QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"));
         QCoreApplication::sendEvent(w, &e);
       },
       u"ab \U0001F600cd\rsecond"},
      {"soft hyphen",
       [](QWidget* w) {
         QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xC2\xAD"));
         QCoreApplication::sendEvent(w, &e);
       },
       u"ab \u00ADcd\rsecond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    QtRichPane p;
    p.set_listener(&rec);
    p.set_event_mask(ENM_CHANGE | ENM_KEYEVENTS);
    p.set_text(u"ab cd\rsecond");
    p.set_selection(c.sel);
    rec.seen.clear();
    c.send(p.widget());
    const std::u16string before = u"ab cd\rsecond";
    EXPECT_EQ(p.get_text(), c.after);
    EXPECT_EQ(rec.count(EN_CHANGE), 1);
    EXPECT_TRUE(p.undo());
    EXPECT_EQ(p.get_text(), before);
  }
}

// Backspace and Delete take a character outside the basic plane whole,
// never one of its two units.
TEST(QtPaneOnly, ACharacterOutsideTheBasicPlaneIsDeletedWhole) {
  wb::testing::qt_app();
  struct Case {
    Qt::Key key;
    long caret;
  } cases[] = {{Qt::Key_Backspace, 3}, {Qt::Key_Delete, 1}};
  for (const Case& c : cases) {
    QtRichPane p;
    p.set_text(u"a\U0001F600b");
    p.set_selection({c.caret, c.caret});
    QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
    QCoreApplication::sendEvent(p.widget(), &e);
    EXPECT_EQ(p.get_text(), u"ab") << c.key;
    EXPECT_TRUE(p.undo());
    EXPECT_EQ(p.get_text(), u"a\U0001F600b");
  }
}

// Text dropped from elsewhere goes in where it is dropped, through the
// pane: the owner hears of it, one undo takes it out, and the source is
// told it was copied (it keeps its text). A read-only pane takes nothing.
TEST(QtPaneOnly, DroppedTextGoesInAtTheDropPointAsOneEdit) {
  wb::testing::qt_app();
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "editable");
    Recorder rec;
    QtRichPane p;
    p.set_listener(&rec);
    p.set_event_mask(ENM_CHANGE);
    p.set_text(u"one two\rthree");
    p.set_read_only(read_only);
    p.set_selection({0, 3});  // the selection is not where the text goes
    QTextEdit* edit = p.widget();
    edit->resize(400, 200);
    edit->show();
    QTextCursor at(edit->document());
    at.setPosition(4);
    const QPoint point = edit->cursorRect(at).center() + QPoint(1, 0);
    rec.seen.clear();
    QMimeData data;
    data.setText(QStringLiteral("new\nline "));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit->viewport(), &enter);
    QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit->viewport(), &move);
    QDropEvent drop(QPointF(point), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(edit->viewport(), &drop);
    if (read_only) {
      EXPECT_FALSE(drop.isAccepted());
      EXPECT_EQ(p.get_text(), u"one two\rthree");
      EXPECT_EQ(rec.count(EN_CHANGE), 0);
      continue;
    }
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(p.get_text(), u"one new\rline two\rthree");
    EXPECT_EQ(rec.count(EN_CHANGE), 1);
    EXPECT_TRUE(p.undo());
    EXPECT_EQ(p.get_text(), u"one two\rthree");
  }
}

// Text holding a NUL that comes from another program, by Ctrl+V or by a
// drop, goes in with a blank in its place, as one undo step.
TEST(QtPaneOnly, ANulPastedOrDroppedFromElsewhereIsABlank) {
  wb::testing::qt_app();
  const QString with_nul = QString::fromUtf8("Нула\0между думите.", 33);
  struct Way {
    const char* name;
    std::function<void(QTextEdit*, long)> put;
  };
  const std::vector<Way> ways = {
      {"Ctrl+V",
       [&](QTextEdit* edit, long) {
         QGuiApplication::clipboard()->setText(with_nul);
         QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
         QCoreApplication::sendEvent(edit, &paste);
       }},
      {"drop",
       [&](QTextEdit* edit, long at) {
         QTextCursor c(edit->document());
         c.setPosition(int(at));
         const QPoint point = edit->cursorRect(c).center() + QPoint(1, 0);
         QMimeData data;
         data.setText(with_nul);
         QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(edit->viewport(), &enter);
         QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(edit->viewport(), &move);
         QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(edit->viewport(), &drop);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    Recorder rec;
    QtRichPane p;
    p.set_listener(&rec);
    p.set_event_mask(ENM_CHANGE);
    p.set_text(u"край");
    p.set_selection({4, 4});
    QTextEdit* edit = p.widget();
    edit->resize(400, 200);
    edit->show();
    rec.seen.clear();
    w.put(edit, 4);
    EXPECT_EQ(p.get_text(), u"крайНула между думите.");
    EXPECT_EQ(get_text_a(&p).size(), size_t(p.text_length()));
    ASSERT_EQ(rec.count(EN_CHANGE), 1);
    EXPECT_EQ(rec.seen.back().text.find(u'\0'), std::u16string::npos);
    EXPECT_TRUE(p.undo());
    EXPECT_EQ(p.get_text(), u"край");
    p.set_listener(nullptr);
  }
}
