#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/context_unfixed.h"
#include "devtools/stress_legend.h"
#include "text/cp1251.h"
#include "tests/stress/stress_fixture.h"
#include "tests/stress/token_table_fixture.h"

namespace wb {
namespace {

using stresstest::TestTokenTable;

// "w1 w2 ... wN" with the separator before some words replaced.
std::string words(int n, std::vector<std::pair<int, std::string>> separators = {}) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    std::string sep = i == 1 ? "" : " ";
    for (const auto& [at, s] : separators)
      if (at == i) sep = s;
    text += sep + "w" + std::to_string(i);
  }
  return text;
}

std::string line_of(const std::string& utf8, int word, uint8_t mode = 0) {
  TestTokenTable table(utf8);
  char out[1024];
  EXPECT_EQ(get_context_string_UNFIXED(table.at(size_t(word - 1)), out, sizeof out, mode), 1);
  return cp1251::to_utf8(out);
}

std::string run(int from, int to, const char* sep = " ") {
  std::string s;
  for (int i = from; i <= to; ++i) s += (i == from ? "" : sep) + ("w" + std::to_string(i));
  return s;
}

class ContextUnfixedTest : public stresstest::StressFixture {
 protected:
  void SetUp() override { load("", {}); }
  void TearDown() override {
    pocket2.clear();
    StressFixture::TearDown();
  }
};

TEST_F(ContextUnfixedTest, WindowsAndTheirEdges) {
  struct Case {
    std::string text;
    int token;
    std::string line;
  };
  const std::vector<Case> cases = {
      // No sentence end near: nine tokens back, up to the token + 7.
      {words(30), 15, run(6, 22)},
      {words(30, {{23, ", "}}), 15, run(6, 22) + ","},
      // Seven tokens or fewer before: from the first token.
      {words(30), 5, run(1, 12)},
      // A sentence start at the provisional start: only its opening quote
      // or spaced dash is written.
      {words(30, {{8, ".\r\n„"}}), 15, "„" + run(8, 22)},
      {words(30, {{8, ". — "}}), 15, " — " + run(8, 22)},
      {words(30, {{8, "\r\n— "}}), 15, run(8, 22)},
      // The close: a tab does not stop it, a blank before a dash gives both.
      {words(30, {{23, "\t— "}}), 15, run(6, 22) + "\t—"},
      {words(30, {{23, " — "}}), 15, run(6, 22) + " —"},
      {words(30, {{23, "\r\n"}}), 15, run(6, 22)},
      // Near the end of the text: up to the last word and the trailing text.
      {words(18) + "!)\r\n", 15, run(6, 18) + "!)\r\n"},
      {"w1\t$id = w2", 1, "w1\t$Id = w2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(line_of(c.text, c.token), c.line);
  }
}

TEST_F(ContextUnfixedTest, ModeOneMarksExactlyTheWindow) {
  line_of(words(30), 15, 0);
  EXPECT_TRUE(pocket2.empty());
  line_of(words(30), 15, 1);
  ASSERT_EQ(pocket2.size(), 22u);  // indexes 5 to 21
  for (size_t i = 0; i < pocket2.size(); ++i) EXPECT_EQ(pocket2[i], i >= 5 ? 1 : 0) << i;
}

TEST_F(ContextUnfixedTest, TokenOutsideTheMainTable) {
  TestTokenTable table("w1 w2", TokenTableKind::dictionary);
  char out[16] = "junk";
  EXPECT_EQ(get_context_string_UNFIXED(table.at(0), out, sizeof out, 0), -1);
  EXPECT_STREQ(out, "");
}

TEST_F(ContextUnfixedTest, TheLineKeepsToItsBuffer) {
  TestTokenTable table(words(30));
  char out[10];
  EXPECT_EQ(get_context_string_UNFIXED(table.at(14), out, sizeof out, 0), 1);
  EXPECT_STREQ(out, "w6 w7 w8 ");
}

TEST(SeparatorTestsTest, DashesAndSentenceEnds) {
  struct Case {
    const char* sep;
    int space_m_space, m_space_space, sent_end, sent_end_quest;
  };
  const std::vector<Case> cases = {
      {" — ", 1, 1, 0, 0},       {"— ", 0, 0, 0, 0},        {" —", 0, 0, 0, 0},
      {"\r\n— ", 0, 1, 0, 0},    {". ", 0, 0, 1, 0},        {".  ", 0, 0, 0, 0},
      {".\r\n", 0, 0, 1, 0},     {".", 0, 0, 0, 0},         {"?!\r\n", 0, 0, 0, 0},
      {"!\r\n", 0, 0, 1, 0},     {"... ?\r\n", 0, 0, 0, 1}, {"?» ", 0, 0, 0, 0},
      {"? ", 0, 0, 1, 1},        {"\t— ", 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string s = cp1251::from_utf8(c.sep);
    EXPECT_EQ(has_space_m_space(s.c_str()), c.space_m_space) << c.sep;
    EXPECT_EQ(has_m_space_space(s.c_str()), c.m_space_space) << c.sep;
    EXPECT_EQ(has_sent_end(s.c_str()), c.sent_end) << c.sep;
    EXPECT_EQ(has_sent_end_quest(s.c_str()), c.sent_end_quest) << c.sep;
  }
}

class StressLegendTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("", {{"b_S_single", {{"дума", ""}}},
              {"b_S_log", {{"дума", ""}, {"д\xE2\x80\x99ве", ""}}},
              {"b_bulgarian_risk", {{"риск", ""}}},
              {"b_S_risk", {{"риск", ""}, {"к'во", ""}}}});
  }
};

TEST_F(StressLegendTest, TagsInTheirOrder) {
  struct Case {
    const char* word;
    const char* legend;
    int count;
  };
  const std::vector<Case> cases = {
      {"нищо", "", 0},
      {"дума", " STRESS_SING LOG", 2},
      {"ДУМА", " STRESS_SING LOG", 2},
      {"риск", " RISK STRESS_RISK", 2},       // spelling tags before stress tags
      {"к\xE2\x80\x99во", " STRESS_RISK 92", 1},  // found with 0x27 for 0x92
      {"д\xE2\x80\x99ве", " LOG", 1},             // found as written: no second pass
  };
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(make_stress_legend(cp1251::from_utf8(c.word).c_str(), out), c.count) << c.word;
    EXPECT_EQ(out, c.legend) << c.word;
  }
}

}  // namespace
}  // namespace wb
