#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "pipeline/run/colours.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

namespace c = colour;
constexpr int b_S3_manual = list_tables::b_list_row("b_S3_manual");
constexpr int b_S3_problem = list_tables::b_list_row("b_S3_problem");
constexpr int b_S3_bulk = list_tables::b_list_row("b_S3_bulk");

class StressModeTest : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    gl_STRESS_MODE = 1;
    gl_STRESS_COLORING_CONCAT = 1;
    set_pairs(b_S3_manual, {{"е", std::nullopt}, {"помежду", std::nullopt}, {"ръка", std::nullopt}});
    set_pairs(b_S3_problem, {{"вълна", std::nullopt}});
    set_pairs(b_S3_bulk, {{"хора", std::nullopt}, {"вълна", std::nullopt}});
  }
  std::vector<std::string> counted() {
    FinishGmakeAlpha();
    std::vector<std::string> out;
    for (TokenCounter* e = g_floor; e && e < g_nd; ++e) out.push_back(cp1251::to_utf8(e->text));
    return out;
  }
};

TEST_F(StressModeTest, WordsColouredByTheirStressLists) {
  run("е помежду ръка вълна хора к`ъща котка");
  const std::pair<const char*, std::optional<c::Colour>> expected[] = {
      {"е", c::kSuggestion},     // a short manual word
      {"помежду", c::kRisky},    // its own colour, no marks
      {"ръка", c::kReported},    // other manual words
      {"вълна", c::kReported},   // a problem word (rule F)
      {"хора", c::kRareGuessed}, // fixed colour, no marks
      {"к`ъща", c::kLogEntry},   // a typed stress mark: the whole word grey
      {"котка", c::kPlain},      // nothing to check
  };
  for (auto [word, colour] : expected) {
    SCOPED_TRACE(word);
    EXPECT_EQ(word_colour(right_, word), colour);
  }
  EXPECT_EQ(counted(), (std::vector<std::string>{"вълна", "е", "к`ъща", "помежду", "ръка", "хора"}));
}

TEST_F(StressModeTest, ContextListGivesTheStressOfAWordBefore) {
  set_pairs(list_tables::b_list_row("b_str_concat_NO"),
            {{"2_на_ръка", "@@р`ъка"}, {"1_под_ръка", "@@п`од"}});
  run("на ръка и под ръка");
  // "на ръка": the current word's stress from the context.
  EXPECT_EQ(colour_at(right_, 3), c::kSuggestion);  // ръка is a manual word
  EXPECT_EQ(colour_at(right_, 4), c::kLogEntry);    // its stressed vowel
  EXPECT_EQ(colour_at(right_, 5), c::kSuggestion);
  // "под ръка": the stress of the word before.
  EXPECT_EQ(colour_at(right_, 10), c::kCapitalUnknown);
  EXPECT_EQ(colour_at(right_, 11), c::kLogEntry);
  EXPECT_EQ(colour_at(right_, 12), c::kCapitalUnknown);
}

TEST_F(StressModeTest, TwoBlanksBreakTheContext) {
  set_pairs(list_tables::b_list_row("b_str_concat_NO"), {{"2_на_ръка", "@@р`ъка"}});
  run("на  ръка");
  EXPECT_EQ(colour_at(right_, 5), c::kReported);  // coloured as a manual word, no context mark
}

TEST_F(StressModeTest, WordTooLongForTheListIsNamedByItsPlace) {
  std::string long_word;
  for (int i = 0; i < 120; ++i) long_word += "аб";  // 240 letters
  run("ръка а`" + long_word);  // a typed stress mark: counted when it fits
  EXPECT_EQ(counted(), (std::vector<std::string>{"ръка"}));
  const auto report = lines(left_);
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "Непознатите думи, по-дълги от 235 байта, не са в списъка. Места: 5"),
            report.end());
}

TEST_F(StressModeTest, WithoutTextColouringWordsAreOnlyCounted) {
  gl_TEXT_COLORING = 0;
  run("ръка котка");
  EXPECT_EQ(word_colour(right_, "ръка"), c::kPlain);
  EXPECT_EQ(counted(), (std::vector<std::string>{"ръка"}));
}

TEST_F(StressModeTest, PrepositionBeforeANumber) {
  struct Case {
    const char* text;
    bool coloured;
  };
  const Case cases[] = {
      {"под 5 дървета", true},
      {"под двете дървета", true},
      {"под един от тях", false},
      {"под дървото", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    run(k.text);
    // Without a context entry the preposition, less its last letter, is red.
    EXPECT_EQ(colour_at(right_, 0), k.coloured ? c::kReported : c::kPlain);
    EXPECT_EQ(colour_at(right_, 1), k.coloured ? c::kReported : c::kPlain);
    EXPECT_EQ(colour_at(right_, 2), c::kPlain);
  }
}

}  // namespace
}  // namespace wb
