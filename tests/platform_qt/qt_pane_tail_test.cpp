// The Qt pane keeps appended text out of its document until something asks
// the document: whatever is read in between matches the in-memory pane.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextDocument>
#include <random>
#include <string>

#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "tests/kit/pane_recorder.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;

namespace {

std::u16string document_text(QtRichPane& p) {
  QString raw = p.widget()->document()->toRawText();
  std::u16string out(reinterpret_cast<const char16_t*>(raw.utf16()), size_t(raw.size()));
  for (char16_t& c : out)
    if (c == 0x2029) c = u'\r';
  return out;
}

// The length is asserted, so on a mismatch the longer comparisons are skipped. That return leaves
// only this helper: the calling test runs on unless it checks for failure itself.
void expect_same(const MemoryRichPane& m, const QtRichPane& q) {
  ASSERT_EQ(q.text_length(), m.text_length());
  EXPECT_EQ(q.get_text(), m.get_text());
  EXPECT_EQ(q.format_runs(0, -1), m.format_runs(0, -1));
  EXPECT_EQ(q.get_selection(), m.get_selection());
  EXPECT_EQ(q.can_undo(), m.can_undo());
}

}  // namespace

TEST(QtPaneTail, ReportLinesReadBackBeforeAndAfterTheyReachTheDocument) {
  wb::testing::qt_app();
  QtRichPane q;
  MemoryRichPane m;
  testkit::PaneRecorder heard_q, heard_m;
  q.set_listener(&heard_q);
  m.set_listener(&heard_m);
  for (RichPane* p : {static_cast<RichPane*>(&q), static_cast<RichPane*>(&m)}) {
    p->set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
    for (int line = 0; line < 3; ++line) {
      p->set_selection({-1, -1});
      // Taken before the insertion, this is where the new line starts; at + 6 then covers just its
      // first word, the six letters of "грешка".
      const long at = p->text_length();
      p->replace_selection(u"грешка -> греш`ка", false);
      p->replace_selection(u"\r\n", false);
      p->set_selection({at, at + 6});
      p->set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR | CFM_BOLD, CFE_BOLD, 0x2A00FF, 0, 0});
    }
  }
  // Nothing has asked the document yet: the lines are read from the pane.
  expect_same(m, q);
  EXPECT_EQ(q.char_format_at(2).color, COLORREF(0x2A00FF));
  // Position 10 is where "греш`ка" starts on the first line, and 25 lies in the second, so this
  // range crosses a line break.
  EXPECT_EQ(q.get_text_range(10, 25), m.get_text_range(10, 25));
  // The sizes must agree before the loop indexes both lists by the same i.
  ASSERT_EQ(heard_q.seen.size(), heard_m.seen.size());
  for (size_t i = 0; i < heard_m.seen.size(); ++i) {
    EXPECT_EQ(heard_q.seen[i].code, heard_m.seen[i].code) << i;
    EXPECT_EQ(heard_q.seen[i].text, heard_m.seen[i].text) << i;
  }
  // Lines are the document's: asking for them brings the text in.
  EXPECT_EQ(q.line_count(), 4);
  EXPECT_EQ(q.get_line(2), u"грешка -> греш`ка");
  EXPECT_EQ(document_text(q), m.get_text());
  expect_same(m, q);
  // The recorders are declared after the panes and so are destroyed before them; detaching keeps
  // the panes from holding dead listeners.
  q.set_listener(nullptr);
  m.set_listener(nullptr);
}

TEST(QtPaneTail, TheEventLoopHandsTheTextToTheDocument) {
  wb::testing::qt_app();
  QtRichPane q;
  // Fetched while the pane is still empty: calling widget() later would bring the waiting text in
  // and leave the event loop nothing to show.
  const QTextDocument* doc = q.widget()->document();
  q.replace_selection(u"first\r", false);
  // An empty QTextDocument counts one character, its final paragraph separator.
  EXPECT_EQ(doc->characterCount(), 1) << "the text waits in the pane";
  QCoreApplication::processEvents();
  q.set_selection({-1, -1});
  q.replace_selection(u"second", false);
  QCoreApplication::processEvents();
  // No question asked of the pane in between: the loop alone moved it.
  EXPECT_EQ(doc->toRawText(), QString::fromUtf16(u"first\u2029second"));
  EXPECT_EQ(doc->blockCount(), 2);
}

TEST(QtPaneTail, RandomEditsReadsAndUndoAgreeWithTheMemoryPane) {
  wb::testing::qt_app();
  // The fixed seed repeats the same steps on every run, so the round and step in a failure's trace
  // can be reached again.
  std::mt19937 rng(62);
  const std::u16string pieces[] = {u"дума", u"\r\n", u"x", u"", u"ред\rдруг"};
  const CharFormat formats[] = {
      {CFM_COLOR, 0, 0xFF, 0, 0},
      {CFM_BOLD, CFE_BOLD, 0, 0, 0},
      {CFM_COLOR | CFM_BOLD, 0, 0xFF00, 0, 0},
      {CFM_COLOR, CFE_AUTOCOLOR, 0, 0, 0},
      {CFM_SIZE | CFM_OFFSET, 0, 0, 240, 40},
  };
  for (int round = 0; round < 12; ++round) {
    QtRichPane q;
    MemoryRichPane m;
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step);
      const unsigned op = rng() % 10;
      const long len = m.text_length();
      // The + 1 lets both ends reach the text's end and keeps the divisor above zero for an empty
      // text. With len 5 and a 5, b can only be 5, a bare caret.
      const long a = long(rng() % unsigned(len + 1)), b = a + long(rng() % unsigned(len - a + 1));
      const bool at_end = rng() % 2;
      const CHARRANGE sel = at_end ? CHARRANGE{-1, -1} : CHARRANGE{a, b};
      const std::u16string& piece = pieces[rng() % 5];
      const CharFormat& f = formats[rng() % 5];
      const unsigned st = rng() % 2 ? ST_KEEPUNDO : ST_DEFAULT;
      // Every random choice is drawn before this loop, so both panes get the same operation with
      // the same arguments.
      for (RichPane* p : {static_cast<RichPane*>(&q), static_cast<RichPane*>(&m)}) {
        switch (op) {
          case 0:
          case 1:
          case 2:
            p->set_selection(sel);
            p->replace_selection(piece, op == 2);
            break;
          case 3:
          case 4:
            p->set_selection(sel);
            p->set_char_format(SCF_SELECTION, f);
            break;
          case 5:
            p->undo();
            break;
          case 6:
            p->redo();
            break;
          case 7:
            p->set_text(piece, st);
            break;
          case 8:
            p->set_char_format(SCF_ALL, f);
            break;
          default:
            break;
        }
      }
      if (op == 9) {
        // Something asks the document, or the loop turns.
        if (rng() % 2)
          EXPECT_EQ(q.line_count(), m.line_count());
        else
          QCoreApplication::processEvents();
        EXPECT_EQ(document_text(q), m.get_text());
      }
      expect_same(m, q);
      // Stops at the first difference, since later steps would only compare panes that have
      // already parted.
      if (::testing::Test::HasFailure()) return;
    }
  }
}
