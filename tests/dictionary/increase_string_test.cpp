// The frequency summary of a Bulgarian word in the Bulgarian text window's
// text: its forms counted in set 1, the share of the text's tokens, the
// class and the increase factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/increase_string.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "foundation/token_bounds.h"
#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

std::string cp(const char* utf8) { return cp1251::from_utf8(utf8); }

class IncreaseStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    morphtest::install_real_types();
    init_gmake4_limits();
  }
  void TearDown() override {
    sen_floor2 = sen_nd2 = nullptr;
    gmake_release_all();
  }
  // A Bulgarian text of `tokens` tokens whose words have these counts.
  void text(long tokens, const std::vector<std::pair<const char*, uint32_t>>& counts) {
    tokens_.assign(size_t(tokens), TextToken{"", "", 0});
    sen_floor2 = tokens_.data();
    sen_nd2 = tokens_.data() + tokens;
    gmake4(1);
    for (const auto& [word, n] : counts) PutInG4_ct(1, cp(word).c_str(), n);
    FinishGmakeAlphaCase4(1);
  }
  std::string summary(const char* word) {
    char out[kIncreaseStringSize];
    const int n = get_increase_string(cp(word).c_str(), out);
    EXPECT_EQ(size_t(n), std::strlen(out));
    return cp1251::to_utf8(out);
  }
  int type(const char* code) { return type_id_of_code(code); }
  std::vector<TextToken> tokens_;
};

TEST_F(IncreaseStringTest, ClassesAndFactorsByShareAndCount) {
  struct Case {
    long n, tokens;
    int ratio;
    double factor;
  } cases[] = {
      {5, 1000, 300, 0.1},      // S = 0.005
      {1, 1000, 1250, 1.1},     // S = 0.001
      {2, 600, 1250, 0.8},      // exactly 1/300: the next lower class
      {1, 1250, 3000, 1.2},     // exactly 0.0008
      {3, 6000, 3000, 0.9},     // 0.0005
      {1, 3000, 6250, 1.5},     // exactly 1/3000
      {2, 10000, 6250, 1.0},    // 0.0002
      {3, 20000, 12500, 1.4},   // 0.00015
      {1, 10000, 12500, 1.7},   // 0.0001
      {7, 100000, 25000, 1.6},  // 0.00007
      {4, 100000, 50000, 1.8},  // exactly 0.00004
      {1, 40000, 50000, 1.9},   // 0.000025
      {1, 50000, 100000, 2.0},  // exactly 0.00002
      {2, 1000000, 100000, 1.9},
  };
  for (const Case& c : cases) {
    const FrequencyClass& k = frequency_class(double(c.n) / double(c.tokens));
    EXPECT_EQ(k.ratio, c.ratio) << c.n << "/" << c.tokens;
    EXPECT_EQ(increase_factor(k, c.n), c.factor) << c.n << "/" << c.tokens;
  }
}

TEST_F(IncreaseStringTest, SummaryLines) {
  morphtest::HandTable forms({{"котка", nullptr, "котка", type("41")},
                              {"котките", nullptr, "котка", type("41"), 3}});
  struct Case {
    long tokens;
    std::vector<std::pair<const char*, uint32_t>> counts;
    const char* word;
    const char* line;
  } cases[] = {
      // Every form of the lemma counts, whichever form was clicked.
      {1000, {{"котка", 2}, {"котките", 3}, {"куче", 9}}, "котките",
       "forms:2 ct:5 inc:0.1 ratio:300 real_ratio:200 bg:1000  котка 2 котките 3 "},
      {1000, {{"Котки", 1}}, "котка", "forms:1 ct:1 inc:1.1 ratio:1250 real_ratio:1000 bg:1000  котки 1 "},
      {1000, {{"куче", 1}}, "котка", "форми на \"котка\" липсват в масива"},
      // A word the morphology does not know: the text's own count.
      {1000, {{"кучее", 3}}, "кучее", "forms:1 ct:3 inc:0.8 ratio:1250 real_ratio:333 bg:1000  кучее 3 (no bg word)"},
      {1000, {{"куче", 3}}, "кучее", "(string, no count in array)"},
  };
  for (const Case& c : cases) {
    text(c.tokens, c.counts);
    EXPECT_EQ(summary(c.word), c.line) << c.word;
  }
  // No Bulgarian text, no word.
  sen_floor2 = sen_nd2 = nullptr;
  EXPECT_EQ(summary("котка"), "(empty array)");
  char out[kIncreaseStringSize] = "old";
  EXPECT_EQ(get_increase_string("", out), 0);
  EXPECT_STREQ(out, "");
}

// A verb of a long lemma whose every form occurs: the summary counts every
// listed slot (repeated and never-generated slots not), and the form list,
// which does not fit, ends visibly instead of dropping forms from the count.
TEST_F(IncreaseStringTest, LongParadigmCountsEveryFormAndShowsTheCut) {
  int verb = -1, listed = 0;
  const std::string lemma = cp("многократнопреразпределям");
  std::vector<std::string> all;
  for (int t = 0; t < kTypeCount; ++t) {  // the verb type with the most slots
    if (ascii_verb[t] && (verb < 0 || bgtype_ar[size_t(t)].suff_ct > bgtype_ar[size_t(verb)].suff_ct))
      verb = t;
  }
  ASSERT_GE(verb, 0);
  for (int i = 0; i < bgtype_ar[size_t(verb)].suff_ct; ++i) {
    std::string form;
    if (ending_is_none(verb, i) || ending_flag(verb, i) != 0 || !build_form(lemma, verb, i, form)) continue;
    ++listed;
    if (std::find(all.begin(), all.end(), form) == all.end()) all.push_back(form);
  }
  ASSERT_GE(verb, 0);
  morphtest::HandTable forms({{"многократнопреразпределям", nullptr, "многократнопреразпределям", verb}});
  std::vector<std::pair<const char*, uint32_t>> counts;
  std::vector<std::string> utf8;
  for (const std::string& f : all) utf8.push_back(cp1251::to_utf8(f));
  for (const std::string& f : utf8) counts.push_back({f.c_str(), 1});
  text(100000, counts);
  const std::string line = summary("многократнопреразпределям");
  const std::string head = "forms:" + std::to_string(listed) + " ct:" + std::to_string(listed) + " ";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line << " (" << all.size() << " forms)";
  EXPECT_EQ(line.substr(line.size() - 4), " ...");
  EXPECT_LE(cp(line.c_str()).size(), kIncreaseStringSize - 1);
  EXPECT_GT(cp(line.c_str()).size(), 900u);
}

}  // namespace
}  // namespace wb
