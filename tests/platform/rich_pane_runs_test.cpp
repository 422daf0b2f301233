// The memory pane keeps its formats as runs; a pane that keeps one format
// per position, driven by the same random edits, must answer every query
// the same and notify the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/rich_pane.h"
#include "tests/kit/pane_recorder.h"

using namespace wb;
using namespace wb::platform;

namespace {

// The per-position form, as the memory pane once was.
class PerPositionPane : public PaneCore {
 public:
  // Gives up the focus in the derived destructor, so a pane that is going away does not stay
  // behind as the focused one.
  ~PerPositionPane() override { drop_focus(); }
  long text_length() const override { return long(text_.size()); }
  // A stored break is one u'\r' that ends its line, so empty text is one line and "a\r" is two,
  // the second empty.
  long line_count() const override { return long(std::count(text_.begin(), text_.end(), u'\r')) + 1; }
  long line_from_char(long pos) const override {
    if (pos < 0) pos = get_selection().cpMin;
    pos = std::min(pos, text_length());
    return long(std::count(text_.begin(), text_.begin() + pos, u'\r'));
  }
  long line_index(long line) const override {
    if (line < 0) line = line_from_char(-1);
    if (line == 0) return 0;
    long seen = 0;
    for (size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == u'\r' && ++seen == line) return long(i + 1);
    return -1;
  }
  std::u16string get_line(long line) const override {
    const long start = line_index(line < 0 ? line_from_char(-1) : line);
    if (start < 0) return {};
    const size_t end = text_.find(u'\r', size_t(start));
    // The last line has no break after it; npos then serves as the count, and substr takes all
    // that remains.
    return text_.substr(size_t(start), end == std::u16string::npos ? end : end - size_t(start));
  }
  long first_visible_line() const override { return 0; }
  void v_scroll(unsigned) override {}
  void line_scroll(long) override {}
  void scroll_caret() override {}
  void set_redraw(bool) override {}
  bool redraw() const override { return true; }
  void invalidate() override {}
  void set_background_color(COLORREF) override {}
  void set_target_device(long) override {}
  void set_focus() override { take_focus(); }
  bool has_focus() const override { return focused_pane() == this; }
  long char_from_point(int, int) const override { return -1; }

 protected:
  std::u16string stored_text(long min, long max) const override {
    return text_.substr(size_t(min), size_t(max - min));
  }
  Fmt stored_fmt(long pos) const override { return fmt_[size_t(pos)]; }
  // Grows a run while the next position has an equal format, so neighbouring runs always differ.
  // Formats A A B over "xyz" give "xy" with A, then "z" with B; an empty range gives no runs.
  std::vector<Run> stored_runs(long min, long max) const override {
    std::vector<Run> runs;
    for (long i = min; i < max;) {
      long j = i + 1;
      while (j < max && fmt_[size_t(j)] == fmt_[size_t(i)]) ++j;
      runs.push_back({text_.substr(size_t(i), size_t(j - i)), fmt_[size_t(i)]});
      i = j;
    }
    return runs;
  }
  // Replaces len positions at pos with the runs laid end to end. A zero len is a plain insertion,
  // and no runs a plain deletion. Text and formats must shrink and grow by the same amounts, or
  // later positions would read a neighbour's format.
  void store(long pos, long len, const std::vector<Run>& runs) override {
    std::u16string text;
    std::vector<Fmt> fmt;
    for (const Run& r : runs) {
      text += r.text;
      fmt.insert(fmt.end(), r.text.size(), r.fmt);
    }
    text_.replace(size_t(pos), size_t(len), text);
    fmt_.erase(fmt_.begin() + pos, fmt_.begin() + pos + len);
    fmt_.insert(fmt_.begin() + pos, fmt.begin(), fmt.end());
  }
  // Goes on through the whole range after the first difference, since the formats must all be
  // written; the result tells whether at least one really changed.
  bool restyle(long from, long to, const CharFormat& f) override {
    bool changed = false;
    for (long i = from; i < to; ++i) {
      const Fmt n = fmt_[size_t(i)].apply(f);
      changed |= !(n == fmt_[size_t(i)]);
      fmt_[size_t(i)] = n;
    }
    return changed;
  }

 private:
  std::u16string text_;
  // One format per UTF-16 unit of text_, so the two sizes stay equal.
  std::vector<Fmt> fmt_;
};

void expect_same_panes(MemoryRichPane& runs, PerPositionPane& plain) {
  // Differing texts end the comparison here, because the loops below use one length and one set of
  // positions for both panes.
  ASSERT_EQ(runs.get_text(), plain.get_text());
  EXPECT_EQ(runs.get_text(GT_USECRLF), plain.get_text(GT_USECRLF));
  EXPECT_EQ(runs.get_selection(), plain.get_selection());
  const long n = runs.text_length();
  for (long i = 0; i < n; ++i) ASSERT_EQ(runs.char_format_at(i), plain.char_format_at(i)) << "at " << i;
  EXPECT_EQ(runs.format_runs(0, n), plain.format_runs(0, n));
  // Leaving out one position at both ends can cut the first and last runs in the middle. With n =
  // 3 the range is 1..2, the shortest that is not empty.
  if (n > 2) {
    EXPECT_EQ(runs.format_runs(1, n - 1), plain.format_runs(1, n - 1));
  }
  EXPECT_EQ(runs.get_char_format(SCF_SELECTION), plain.get_char_format(SCF_SELECTION));
  EXPECT_EQ(runs.line_count(), plain.line_count());
  for (long line = 0; line < runs.line_count(); ++line) {
    EXPECT_EQ(runs.line_index(line), plain.line_index(line));
    EXPECT_EQ(runs.get_line(line), plain.get_line(line));
  }
  // The end position n is included: it has a line, though no character.
  for (long pos = 0; pos <= n; ++pos) EXPECT_EQ(runs.line_from_char(pos), plain.line_from_char(pos));
  EXPECT_EQ(runs.can_undo(), plain.can_undo());
  EXPECT_EQ(runs.can_redo(), plain.can_redo());
}

}  // namespace

TEST(MemoryPaneRuns, RandomEditsAnswerAsOneFormatPerPosition) {
  std::mt19937 rng(1251);
  const CharFormat changes[] = {
      {CFM_COLOR, 0, 0x0000FF, 0, 0},
      {CFM_COLOR | CFM_BOLD, CFE_BOLD, 0x00FF00, 0, 0},
      {CFM_BOLD, 0, 0, 0, 0},
      {CFM_COLOR, CFE_AUTOCOLOR, 0x123456, 0, 0},
      {CFM_UNDERLINE | CFM_SIZE, CFE_UNDERLINE, 0, 240, 0},
      {CFM_OFFSET, 0, 0, 0, -100},
      {CFM_COLOR, 0, 0x1FF0000, 0, 0},  // only the low 24 bits are a colour
  };
  const std::u16string pieces[] = {u"дума", u" ", u"\r", u"a\r\nb", u"\n", u"", u"ѝ и", u"xyz "};
  for (int round = 0; round < 12; ++round) {
    MemoryRichPane runs;
    PerPositionPane plain;
    testkit::PaneRecorder seen_runs, seen_plain;
    runs.set_listener(&seen_runs);
    plain.set_listener(&seen_plain);
    for (RichPane* p : {static_cast<RichPane*>(&runs), static_cast<RichPane*>(&plain)}) {
      p->set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
      p->set_undo_limit(20);
    }
    // Runs the same operation on both panes, one after the other. The operation must not draw from
    // rng itself, or the panes would get different edits; random values are drawn beforehand.
    auto both = [&](auto&& op) {
      op(static_cast<RichPane&>(runs));
      op(static_cast<RichPane&>(plain));
    };
    // Gives 0 to n inclusive, so the end of the text can be picked, and n = 0 does not divide by
    // zero.
    auto pick = [&](long n) { return long(rng() % unsigned(n + 1)); };
    for (int step = 0; step < 80; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      const long n = runs.text_length();
      // b is drawn from what is left after a, so the range is in order and within the text; a
      // equal to b gives a caret.
      const long a = pick(n), b = a + pick(n - a);
      switch (rng() % 8) {
        case 0:
        case 1: {
          const CharFormat& f = changes[rng() % std::size(changes)];
          both([&](RichPane& p) {
            p.set_selection({a, b});
            p.set_char_format(SCF_SELECTION, f);
          });
          break;
        }
        case 2: {
          const CharFormat& f = changes[rng() % std::size(changes)];
          const unsigned scf = rng() % 2 ? SCF_ALL : SCF_DEFAULT;
          both([&](RichPane& p) { p.set_char_format(scf, f); });
          break;
        }
        case 3:
        case 4: {
          const std::u16string t = pieces[rng() % std::size(pieces)] + pieces[rng() % std::size(pieces)];
          const bool can_undo = rng() % 2;
          both([&](RichPane& p) {
            p.set_selection({a, b});
            p.replace_selection(t, can_undo);
          });
          break;
        }
        case 5:
          both([&](RichPane& p) { p.undo(); });
          break;
        case 6:
          both([&](RichPane& p) { p.redo(); });
          break;
        default:
          // A whole new text comes in about one step of 32, since it drops the undo history that
          // the undo and redo steps need.
          if (rng() % 4 == 0) {
            const std::u16string t = pieces[rng() % std::size(pieces)];
            both([&](RichPane& p) { p.set_text(t); });
          } else {
            both([&](RichPane& p) { p.set_selection({a, b}); });
          }
      }
      expect_same_panes(runs, plain);
      ASSERT_EQ(seen_runs.seen.size(), seen_plain.seen.size());
      for (size_t k = 0; k < seen_runs.seen.size(); ++k) {
        EXPECT_EQ(seen_runs.seen[k].code, seen_plain.seen[k].code);
        EXPECT_EQ(seen_runs.seen[k].text, seen_plain.seen[k].text);
        EXPECT_EQ(seen_runs.seen[k].sel, seen_plain.seen[k].sel);
      }
      // A failed ASSERT inside expect_same_panes leaves just that function. Stopping here keeps
      // the report to the first step where the panes part, as later steps would start from
      // different states.
      if (HasFailure()) return;
    }
  }
}
