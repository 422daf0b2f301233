#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/rank_filter.h"
#include "text/cp1251.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

class RankFilterTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("нов 76\n", {{"b_bulgarian", {{"дом", "10"}, {"нов", "1"}, {"рядък", "4000"}, {"без", ""}}},
                      {"b_bulgarian_corpus", {{"дом", "1"}, {"кораб", "10"}, {"рядък", "5"}, {"мост", ""}}}});
  }
};

TEST_F(RankFilterTest, RankFromTheWordListFirstThenTheCorpus) {
  struct Case {
    const char* word;
    unsigned n;
    int below;
  };
  const std::vector<Case> cases = {
      {"дом", 10, 1},   {"дом", 9, 0},        // rank 10: at most n
      {"кораб", 10, 0}, {"кораб", 11, 1},     // corpus rank 10: below n
      {"рядък", 100, 0},                      // the word list decides; the corpus is not asked
      {"без", 1, 1},    {"мост", 1, 1},       // no value passes
      {"липсва", 100000, 0},                  // in neither list
      {"най-нов", 100, 0}, {"по-нов", 100, 0},  // comparatives never pass
      {"нов", 1, 1},
      {"рядък", 6000, 1},                     // no wrap-around above 5000
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_rank_below(cp1251::from_utf8(c.word).c_str(), c.n), c.below) << c.word << " " << c.n;
}

}  // namespace
}  // namespace wb
