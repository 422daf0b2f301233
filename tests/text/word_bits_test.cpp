#include "text/word_bits.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/cp1251.h"

namespace wb::cp1251 {
namespace {

// A word in the set is never refused, whatever its case or spelling of the
// call; the refusal of others is checked against the exact folded set.
TEST(FoldedWordBits, NeverRefusesAWordOfTheSetInAnyCase) {
  const std::string words[] = {std::string("да"_cp), std::string("Д'а"_cp), std::string("ЩЕ"_cp),
                               std::string("нЕкА"_cp), std::string("к’во"_cp), "XXX", ""};
  FoldedWordBits bits;
  std::set<std::string> folded;
  for (const std::string& w : words) {
    bits.add(w);
    folded.insert(to_lower(w));
  }
  for (const std::string& w : words)
    for (const std::string& v : {w, to_lower(w), to_upper(w)}) {
      SCOPED_TRACE(to_utf8(v));
      EXPECT_TRUE(bits.may_hold(FoldedWordBits::bit_of(v)));
      EXPECT_TRUE(bits.may_hold(FoldedWordBits::bit_of(v.c_str())));
    }
  // Every one-byte word: the two forms of the call agree, and a refused one
  // is truly outside the set.
  int refused = 0;
  for (int c = 1; c < 256; ++c) {
    const std::string w(1, char(c));
    SCOPED_TRACE(c);
    EXPECT_EQ(FoldedWordBits::bit_of(w), FoldedWordBits::bit_of(w.c_str()));
    EXPECT_EQ(FoldedWordBits::bit_of(w), FoldedWordBits::bit_of(to_upper(w)));
    if (!bits.may_hold(FoldedWordBits::bit_of(w))) {
      ++refused;
      EXPECT_EQ(folded.count(to_lower(w)), 0u);
    }
  }
  EXPECT_GT(refused, 0);  // a summary that refuses nothing is no summary
  EXPECT_EQ(FoldedWordBits::bit_of(static_cast<const char*>(nullptr)), FoldedWordBits::bit_of(""));
}

TEST(FoldedWordBits, AnEmptySetRefusesEveryWord) {
  const FoldedWordBits none;
  for (unsigned b = 0; b < 256; ++b) EXPECT_FALSE(none.may_hold(b));
}

}  // namespace
}  // namespace wb::cp1251
