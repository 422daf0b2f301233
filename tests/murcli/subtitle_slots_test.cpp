#include "murcli/subtitle_slots.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

TEST(SubtitleMerge, JoinRules) {
  // Two entries, the second starting 500 ms after the first ends.
  const struct {
    std::u16string a, b;
    std::u16string joined;  // empty: the two stay separate
  } cases[] = {
      {u"I went to the", u"market today.", u"I went to the market today."},
      {u"Wait...", u"and then...", u"Wait and then..."},
      {u"Wait...", u"Then we left.", u""},
      {u"Hello,", u"World", u"Hello, World"},
      {u"Note:", u"Two things", u"Note: Two things"},
      {u"He said (quietly)", u"Yes", u""},
      {u"He said (quietly)", u"yes", u"He said (quietly) yes"},
      {u"So\u2026", u"and so on", u"So and so on"},
      {u"So\u2026", u"\u2026and so on", u""},
      {u"Really?..", u"\u00ABwell", u"Really? \u00ABwell"},
      {u"Yes,..", u"no", u"Yes, no"},
      {u"It was", u"- No!", u""},
      {u"It was", u"\u2014 No", u""},
      {u"It was", u"[door]", u""},
      {u"It ends.", u"and more", u""},
      {u"He said \u201CGo.\u201D", u"and went", u""},
      {u"There were", u"12 of them", u""},  // a digit starts a sentence
      {u"There were", u"\u00E9l\u00E8ves", u"There were \u00E9l\u00E8ves"},
      {u"There were", u"\u0418\u0432\u0430\u043D", u""},
      {u"There were", u"...", u""},
      {u"There were", u"(?)", u""},  // neither letter nor digit: a new sentence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.a + u" | " + c.b));
    TSubtitleList list = {{0, 2000, c.a}, {2500, 4000, c.b}};
    MergeContinuedEntries(list);
    if (c.joined.empty()) {
      ASSERT_EQ(list.size(), 2u);
      EXPECT_EQ(list[0].Text, c.a);
      EXPECT_EQ(list[1].Text, c.b);
    } else {
      ASSERT_EQ(list.size(), 1u);
      EXPECT_EQ(utf16_to_utf8(list[0].Text), utf16_to_utf8(c.joined));
      EXPECT_EQ(list[0].StartMs, 0);
      EXPECT_EQ(list[0].EndMs, 4000);
    }
  }
}

TEST(SubtitleMerge, CloseInTime) {
  TSubtitleList list = {{0, 2000, u"I went to the"}, {3599, 4000, u"market"}, {5600, 6000, u"today"}};
  EXPECT_TRUE(CloseInTime(list, 0));
  EXPECT_FALSE(CloseInTime(list, 1));  // exactly 1,600
  EXPECT_FALSE(CloseInTime(list, 2));  // the last entry
  list[1].StartMs = 500;               // an overlap is close
  EXPECT_TRUE(CloseInTime(list, 0));
  MergeContinuedEntries(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Text, u"I went to the market");
  EXPECT_EQ(list[1].Text, u"today");
}

TEST(SubtitleMerge, RunsAndTheirLength) {
  // A run of four joins into one; the entry after a joined one is not
  // tested again against it.
  TSubtitleList list = {{0, 1000, u"one"},    {1100, 2000, u"two"},  {2100, 3000, u"three"},
                        {3100, 4000, u"four."}, {4100, 5000, u"Next"}, {9000, 9500, u"alone"}};
  MergeContinuedEntries(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Text, u"one two three four.");
  EXPECT_EQ(list[0].EndMs, 4000);
  EXPECT_EQ(list[1].Text, u"Next");
  EXPECT_EQ(list[2].Text, u"alone");

  // The length is checked after each join: 700 characters still go on,
  // and the run ends above 700.
  const std::u16string long_text(690, u'a');
  list = {{0, 1000, long_text}, {1100, 2000, u"bbbbbbbbb"}, {2100, 3000, u"cc"}, {3100, 4000, u"dd"}};
  MergeContinuedEntries(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Text.size(), 690u + 1 + 9 + 1 + 2);
  EXPECT_EQ(list[0].EndMs, 3000);
  EXPECT_EQ(list[1].Text, u"dd");

  list.clear();
  MergeContinuedEntries(list);
  EXPECT_TRUE(list.empty());
}

TEST(SubtitleMerge, TimingMargins) {
  TSubtitleList list = {{30, 1000, u"a"}, {2000, 0, u"b"}};
  AddTimingMargins(list);
  EXPECT_EQ(list[0].StartMs, 0);
  EXPECT_EQ(list[0].EndMs, 1050);
  EXPECT_EQ(list[1].StartMs, 1950);
  EXPECT_EQ(list[1].EndMs, 50);
}

TEST(SubtitleSlot, LengthsAndRounding) {
  const TSubtitleList list = {{1000, 3000, u"a"}, {3500, 3600, u"b"}, {3600, 3750, u"c"}, {3800, 3825, u"d"}};
  const struct {
    size_t index;
    int64_t p, slot, result;
  } cases[] = {
      {0, 1000, 2300, 2369},  // late 0, gap 500 - 200
      {0, 1200, 2100, 2142},  // late 200 takes the rest of the gap
      {0, 500, 2300, 2369},   // early counts as on time
      {0, 1100, 2200, 2266},  // late 100 still gets 3 %
      {0, 1500, 2000, 2040},  // late beyond the gap: no gap left
      {1, 3500, 100, 103},    // gap 0 below 200
      {2, 3600, 150, 154},    // 154.5: halves go to the even neighbour
      {3, 3800, 825, 850},    // last entry: gap 1,000 - 200
      {3, 4000, 625, 638},    // 637.5 at 2 %: rounds to even
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " at " << c.p);
    int64_t slot = -1;
    EXPECT_EQ(SubtitleSlot(list, c.index, c.p, slot), c.result);
    EXPECT_EQ(slot, c.slot);
  }
  // The gap is capped at 1,700.
  const TSubtitleList far = {{0, 1000, u"a"}, {10000, 11000, u"b"}};
  int64_t slot = 0;
  EXPECT_EQ(SubtitleSlot(far, 0, 0, slot), 2781);
  EXPECT_EQ(slot, 2700);
  const TSubtitleList last = {{0, 1000, u"a"}};
  EXPECT_EQ(SubtitleSlot(last, 0, 0, slot), 1854);
  EXPECT_EQ(slot, 1800);
}

}  // namespace
}  // namespace wb::murcli
