// The bulk list reader for tools: bad lines are skipped and counted, good
// ones parse as the start-up reader parses them; and the whole-word finder
// of the scan agrees with the shared text search.
#include <gtest/gtest.h>

#include <random>

#include "corpus/bulk_lists.h"
#include "corpus/word_find.h"
#include "foundation/text_utils.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Each text is a single line without its line end. The rows differ from the good first one in as
// little as the fault allows: the over-long row still has its mark and a Bulgarian side, so only
// its length can be refused.
TEST(BulkLists, FaultsOfSingleLines) {
  const struct {
    std::string line;
    BulkLineFault fault;
  } kCases[] = {
      {"001.001_A_cat. Котка.", BulkLineFault::kNone},
      {"001.001_A_cat.", BulkLineFault::kNoBulgarian},
      {"001.001_A_cat", BulkLineFault::kNoBulgarian},
      {". Котка", BulkLineFault::kBadStart},
      {"001.001_A_cat Котка", BulkLineFault::kNoEnglishMark},
      {"001.001_A_cat. К", BulkLineFault::kBulgarianShort},
      {std::string("001.001_A\0cat. Котка", 20), BulkLineFault::kControlByte},
      {"001.001_A_cat. Ко\x01тка", BulkLineFault::kControlByte},
      {"001.001_A_cat. " + std::string(kBulkLineMax, 'x'), BulkLineFault::kTooLong},
  };
  // The check works on cp1251 bytes, one per letter, so the lone "К" counts as one byte and not
  // the two it has in UTF-8.
  for (const auto& c : kCases)
    EXPECT_EQ(bulk_line_fault(cp1251::from_utf8(c.line)), c.fault) << c.line;
}

TEST(BulkLists, ReadsPairsAndCountsTheRest) {
  // Of the seven lines two are pairs and three are faults; the comment and the blank line count as
  // neither. CRLF and LF ends are mixed on purpose. The last line also lacks a mark, but it is
  // counted as too long, which is why kNoEnglishMark stays at 1.
  const std::string text = cp1251::from_utf8(
      "/ a comment\r\n"
      "001.001_A_cat. Котка.\r\n"
      "001.002_No_mark Нищо\r\n"
      "\r\n"
      "001.003_Yes! Да\n"
      "001.004_Lone.\n" +
      std::string(kBulkLineMax + 1, 'y') + "\n");
  BulkList list;
  read_bulk_list(text, list);
  ASSERT_EQ(list.pairs.size(), 2u);
  EXPECT_STREQ(list.pairs[0].en, "001.001_A_cat");
  EXPECT_EQ(list.pairs[0].en_mark, '.');
  EXPECT_EQ(cp1251::to_utf8(list.pairs[0].bg.get()), "Котка");
  EXPECT_EQ(list.pairs[0].bg_mark, '.');
  EXPECT_STREQ(list.pairs[1].en, "001.003_Yes");
  // A Bulgarian side without a closing mark is accepted, and its mark reads 0.
  EXPECT_EQ(list.pairs[1].bg_mark, 0);
  EXPECT_EQ(list.skipped, 3);
  EXPECT_EQ(list.faults[int(BulkLineFault::kNoEnglishMark)], 1);
  EXPECT_EQ(list.faults[int(BulkLineFault::kNoBulgarian)], 1);
  EXPECT_EQ(list.faults[int(BulkLineFault::kTooLong)], 1);
  BulkList moved = std::move(list);  // the pairs still point into the text
  EXPECT_STREQ(moved.pairs[1].en, "001.003_Yes");
}

TEST(WholeWordFinder, AgreesWithTheSharedSearch) {
  // The fixed seed and the plain remainders give the same texts in every run, so a failure can be
  // repeated.
  std::mt19937 rng(7);
  const std::string alphabet = cp1251::from_utf8("abAB-_ кК.");
  const std::string needles[] = {"ab", "a", "Ab-", cp1251::from_utf8("к"), "b"};
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    for (int n = int(rng() % 12); n > 0; --n) text += alphabet[rng() % alphabet.size()];
    for (const std::string& needle : needles) {
      for (bool hyphen : {false, true}) {
        const char* want = hyphen ? my_strcasestr_word_no_hyphen(text.c_str(), needle.c_str())
                                  : my_strcasestr_word(text.c_str(), needle.c_str());
        const char* got = WholeWordFinder(needle, hyphen).find(text.c_str());
        // This compares pointers, not characters: both searches must stop at the same place in the
        // same buffer, or both return null.
        ASSERT_EQ(got, want) << cp1251::to_utf8(text) << " / " << cp1251::to_utf8(needle);
      }
    }
  }
}

}  // namespace
}  // namespace wb
