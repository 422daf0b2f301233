#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/da_context.h"
#include "text/cp1251.h"
#include "tests/stress/stress_fixture.h"
#include "tests/stress/token_table_fixture.h"

namespace wb {
namespace {

using stresstest::TestTokenTable;

class DaContextTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("", {{"b_str_auto_da", {{"тая", ""}, {"чета", ""}}}, {"b_str_verb_unique", {{"гледам", ""}}}});
  }
};

// The last token of the text is asked.
struct Case {
  const char* text;
  int after_da, no_check, after_phrase;
};

TEST_F(DaContextTest, ContextsBeforeTheLastWord) {
  const std::vector<Case> cases = {
      {"да пера", 1, 1, 0},
      {"да, пера", 0, 0, 0},            // a comma: nothing joins
      {"макар да пера", 0, 1, 0},       // R1 excludes row 1
      {"макар ще пера", 1, 1, 0},
      {"да не го зова", 1, 3, 0},       // row 4
      {"макар и да го зова", 0, 2, 0},  // и is not за
      {"макар за да го зова", 1, 2, 0},
      {"не ще тая", 0, 0, 0},
      {"ще тая", 1, 1, 0},              // on to the lists
      {"да се видя", 0, 0, 0},
      {"ще е", 0, 0, 0},
      {"макар да го рева", 0, 2, 0},
      {"да не ни се пера", 1, 4, 0},
      {"ще било", 1, 1, 0},
      {"да разтуптя", 0, 0, 0},         // only the checked form excepts it
      {"да нещо", 0, 0, 0},             // no list holds the word
      {"пера", 0, 0, 0},                // the table's first token
      {"че го гледам", 0, 0, 1},
      {"че, го гледам", 0, 0, 0},
      {"насмалко не гледам", 0, 0, 1},
      {"аз го гледам", 0, 0, 1},
      {"ти го гледам", 0, 0, 0},        // ти only stressed
      {"ще го гледам", 0, 0, 0},        // ще is none of the phrase words
      {"Тук го гледам", 0, 0, 0},       // the adverb needs three tokens before
      {"и тук го гледам", 0, 0, 1},
      {"и подире го гледам", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestTokenTable table(c.text);
    const TextToken* t = table.at(table.size() - 1);
    EXPECT_EQ(stress_after_da(t), c.after_da);
    EXPECT_EQ(stress_after_da_NO_CHECK(t), c.no_check);
    EXPECT_EQ(stress_verb_after_phrase(t), c.after_phrase);
  }
}

TEST_F(DaContextTest, TokensOfOtherTablesGiveNothing) {
  TestTokenTable table("да пера", TokenTableKind::dictionary);
  const TextToken* t = table.at(1);
  EXPECT_EQ(stress_after_da(t), 0);
  EXPECT_EQ(stress_after_da_NO_CHECK(t), 0);
  EXPECT_EQ(stress_verb_after_phrase(t), 0);
}

}  // namespace
}  // namespace wb
