/*
 * Checks RunText, which hands its text out as runs of one format, against a plain model that keeps
 * one format for each position. Both get the same replace and restyle calls, and expect_same then
 * compares size, text, formats and run boundaries. One test appends and colours lines in a fixed
 * pattern with results worked out by hand; the other makes seeded random edits and compares after
 * each step. Positions count UTF-16 units, and a range leaves out its end.
 */
#include "platform/run_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace wb::platform;

namespace {

PaneCharFmt coloured(COLORREF c, bool bold = false) {
  PaneCharFmt f;
  // Assigned rather than added to, so bold is the one effect that can be set, whatever a new
  // PaneCharFmt holds.
  f.effects = bold ? std::uint32_t(CFE_BOLD) : 0u;
  f.color = c;
  return f;
}

// The plain form: one format per position.
struct Plain {
  std::u16string text;
  std::vector<PaneCharFmt> fmt;

  // Flattens the runs, then swaps the same range in both members. This keeps text and fmt equal in
  // length, on which the indexing elsewhere relies.
  void replace(long pos, long len, const std::vector<TextRun>& runs) {
    std::u16string t;
    std::vector<PaneCharFmt> f;
    for (const TextRun& r : runs) {
      t += r.text;
      f.insert(f.end(), r.text.size(), r.fmt);
    }
    text.replace(size_t(pos), size_t(len), t);
    fmt.erase(fmt.begin() + pos, fmt.begin() + pos + len);
    fmt.insert(fmt.begin() + pos, f.begin(), f.end());
  }
  // True if at least one position ends up with a different format; an empty range gives false.
  bool restyle(long from, long to, const CharFormat& c) {
    bool changed = false;
    for (long i = from; i < to; ++i) {
      PaneCharFmt n = fmt[size_t(i)].apply(c);
      changed |= !(n == fmt[size_t(i)]);
      fmt[size_t(i)] = n;
    }
    return changed;
  }
};

// Every position, every run and the whole text agree with the plain form;
// the runs are maximal.
void expect_same(const RunText& r, const Plain& p) {
  // Fatal on purpose: the loops below index p.fmt with positions of r.
  ASSERT_EQ(r.size(), long(p.text.size()));
  EXPECT_EQ(r.text(), p.text);
  for (long i = 0; i < r.size(); ++i) ASSERT_EQ(r.fmt_at(i), p.fmt[size_t(i)]) << "position " << i;
  std::u16string joined;
  const PaneCharFmt* prev = nullptr;
  long at = 0;
  r.for_each_run([&](std::u16string_view t, const PaneCharFmt& f) {
    EXPECT_FALSE(t.empty());
    if (prev) {
      EXPECT_FALSE(*prev == f) << "neighbour runs of one format at " << at;
    }
    for (size_t k = 0; k < t.size(); ++k) EXPECT_EQ(f, p.fmt[size_t(at) + k]);
    joined += t;
    at += long(t.size());
    // The address is used in the next call, so for_each_run must hand out formats that outlive the
    // call they are passed to.
    prev = &f;
  });
  EXPECT_EQ(joined, p.text);
}

}  // namespace

TEST(RunText, AppendsAndRestylesAsAReportWritesThem) {
  RunText r;
  Plain p;
  const PaneCharFmt plain;
  for (int line = 0; line < 3; ++line) {
    const long at = r.size();
    for (auto* piece : {u"дума -> x", u"\r"}) {
      std::vector<TextRun> runs{{piece, plain}};
      r.replace(r.size(), 0, runs);
      p.replace(long(p.text.size()), 0, runs);
    }
    const CharFormat red{CFM_COLOR | CFM_BOLD, CFE_BOLD, 0x2A00FF, 0, 0};
    // The end leaves out the break just appended: the first line restyles 0 to 9 of its ten units.
    EXPECT_TRUE(r.restyle(at, r.size() - 1, red));
    p.restyle(at, long(p.text.size()) - 1, red);
    EXPECT_FALSE(r.restyle(at, r.size() - 1, red)) << "the same format again changes nothing";
  }
  expect_same(r, p);
  // Three lines: coloured text and a plain break each.
  int runs = 0;
  r.for_each_run([&](std::u16string_view, const PaneCharFmt&) { ++runs; });
  EXPECT_EQ(runs, 6);
  // Each line is ten units with its break at the tenth, so 3 to 12 takes units 3-8, the break at 9
  // and units 10-11 of the second line.
  const std::vector<TextRun> mid = r.runs(3, 12);
  ASSERT_EQ(mid.size(), 3u);
  EXPECT_EQ(mid[0].text, u"а -> x");
  EXPECT_EQ(mid[1].text, u"\r");
  EXPECT_EQ(mid[2].text, u"ду");
  EXPECT_EQ(r.text(3, 12), u"а -> x\rду");
}

TEST(RunText, RandomEditsAgreeWithOneFormatPerPosition) {
  std::mt19937 rng(62);
  const PaneCharFmt fmts[] = {PaneCharFmt{}, coloured(0xFF), coloured(0xFF, true), coloured(0xFF00)};
  const CharFormat changes[] = {
      {CFM_COLOR, 0, 0xFF, 0, 0},
      {CFM_BOLD, CFE_BOLD, 0, 0, 0},
      {CFM_COLOR | CFM_BOLD, 0, 0xFF00, 0, 0},
      {CFM_COLOR, CFE_AUTOCOLOR, 0, 0, 0},
      {CFM_SIZE, 0, 0, 240, 0},
  };
  // Gives 0 to n, both included, so positions at the very end and empty ranges come up too.
  auto pick = [&](long n) { return long(rng() % unsigned(n + 1)); };
  for (int round = 0; round < 20; ++round) {
    RunText r;
    Plain p;
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      const long size = r.size();
      if (rng() % 3 == 0) {
        const long from = pick(size), to = from + pick(size - from);
        const CharFormat& c = changes[rng() % 5];
        EXPECT_EQ(r.restyle(from, to, c), p.restyle(from, to, c));
      } else {
        // Mostly at the end, as output is; now and then inside or over it.
        const long pos = rng() % 2 ? size : pick(size);
        const long len = rng() % 3 ? 0 : pick(size - pos);
        std::vector<TextRun> runs;
        // Up to two runs of zero to three letters: empty runs and neighbours of equal format
        // occur, and neither may show up in the runs read back.
        for (unsigned k = rng() % 3; k > 0; --k)
          runs.push_back({std::u16string(rng() % 4, char16_t(u'а' + rng() % 5)), fmts[rng() % 4]});
        r.replace(pos, len, runs);
        p.replace(pos, len, runs);
      }
      expect_same(r, p);
      // A failed ASSERT in expect_same leaves only that function, so the test has to stop itself
      // here.
      if (HasFatalFailure()) return;
    }
    if (r.size() > 0) {
      // Picks a range of at least one unit: with size 5, from is 0 to 4 and to is from + 1 up to
      // 5.
      const long from = pick(r.size() - 1), to = from + 1 + pick(r.size() - from - 1);
      std::u16string joined;
      for (const TextRun& t : r.runs(from, to)) {
        for (size_t k = 0; k < t.text.size(); ++k) EXPECT_EQ(t.fmt, p.fmt[size_t(from) + joined.size() + k]);
        joined += t.text;
      }
      EXPECT_EQ(joined, p.text.substr(size_t(from), size_t(to - from)));
    }
    r.clear();
    EXPECT_TRUE(r.empty());
  }
}
