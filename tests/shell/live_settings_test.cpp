/*
 * Checks the step that turns rows of the options table into the gl_ variables. The fixture builds
 * the table from texts, copy_live_settings() then sets the variables, and the tests compare them
 * with those texts or with the defaults. Table and variables are globals, so a new value reaches
 * its variable only after fill() and then the copy, and the fixture resets both before and after
 * its tests. The list of copies, live_setting_table(), is checked for uniqueness and also drives
 * the test that covers every key.
 */
#include "base/live_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "text/cp1251.h"
#include "foundation/live_settings_copy.h"

namespace wb {
namespace {

// Fills the settings.txt table from key/value texts, as init_settings would
// from a sorted file.
class LiveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_settings();
    reset_live_settings();
  }
  void TearDown() override {
    reset_settings();
    reset_live_settings();
  }
  // texts_ owns the characters and pairs_ only points into them, so both are members that outlast
  // the call. The pointers are taken after the sort, because moving the strings could leave
  // earlier c_str() pointers wrong. Another call rebuilds both, which lets one test fill the table
  // repeatedly.
  void fill(std::vector<std::pair<std::string, std::string>> kv) {
    texts_ = std::move(kv);
    std::sort(texts_.begin(), texts_.end(),
              [](const auto& a, const auto& b) { return cp1251::icmp(a.first, b.first) < 0; });
    pairs_.clear();
    for (const auto& [k, v] : texts_) pairs_.push_back({k.c_str(), v.c_str()});
    OPCOMMON = opt_common.data();
    OP = opt.data();
    fill_option_table(opt_common, {});
    fill_option_table(opt, pairs_);
  }

 private:
  std::vector<std::pair<std::string, std::string>> texts_;
  std::vector<WordPair> pairs_;
};

TEST(LiveSettingTable, EveryCopyNamesItsRowAndHasItsOwnVariable) {
  auto table = live_setting_table();
  ASSERT_EQ(table.size(), 140u);
  std::set<std::string> keys;
  std::set<const void*> vars;
  int wide = 0;
  for (const LiveSetting& s : table) {
    EXPECT_TRUE(keys.insert(s.key).second) << s.key;
    ASSERT_GE(s.row, 0);
    ASSERT_LT(s.row, opt_row::kCount);
    EXPECT_STREQ(opt[size_t(s.row)].key, s.key);
    EXPECT_EQ(opt[size_t(s.row)].is_string, 0) << s.key;
    // Exactly one of the two pointers must be set: the operands are the two null tests, and they
    // have to differ.
    EXPECT_NE(s.byte == nullptr, s.wide == nullptr) << s.key;
    vars.insert(s.byte ? static_cast<const void*>(s.byte) : static_cast<const void*>(s.wide));
    if (s.wide) ++wide;
  }
  EXPECT_EQ(vars.size(), 140u);
  EXPECT_EQ(wide, 12);
  EXPECT_STREQ(table.front().key, "LITE_VERSION");
  EXPECT_STREQ(table.back().key, "RTF_TOTAL_LIMIT");
}

TEST_F(LiveSettingsTest, DefaultsArriveWhenTheFilesGiveNothing) {
  fill({});
  copy_live_settings();
  EXPECT_EQ(gl_LITE_VERSION, 0);
  EXPECT_EQ(gl_SPELL_UPPERCASE, 1);
  EXPECT_EQ(gl_PARSE_LATIN_WORDS, 1);
  EXPECT_EQ(gl_FONT_SIZE, 8);
  EXPECT_EQ(gl_REPEATED_CHECK_EACH, 50);
  EXPECT_EQ(gl_RANK_RARE, 4996);
  EXPECT_EQ(gl_MAX_DEFINITION_LENGTH, 8000);
  EXPECT_EQ(gl_CORPUS_RANGE, 2000);
  EXPECT_EQ(gl_RTF_TOTAL_LIMIT, 500);
  EXPECT_EQ(gl_PRINT_DOWN, 1);
  EXPECT_EQ(gl_PRINT_DOWN_save, 1);
  EXPECT_EQ(gl_CHECK_PUNCTUATION_save, 1);
  EXPECT_EQ(gl_SHOW_CONTROLS, 0);
}

TEST_F(LiveSettingsTest, WithoutTheTableTheCopiesTakeTheDefaults) {
  // Holds because SetUp() resets the settings and this test never calls fill(), which is what
  // points OP at the table.
  ASSERT_EQ(OP, nullptr);
  copy_live_settings();
  EXPECT_EQ(gl_SPELL_UPPERCASE, 1);
  EXPECT_EQ(gl_CORPUS_RANGE, 2000);
}

TEST_F(LiveSettingsTest, EveryKeyReachesItsOwnCopy) {
  // A distinct value per key: 1024 + position, so the low bytes differ too
  // (and LITE_VERSION's low byte is 0, which leaves PARSE_LATIN_WORDS alone).
  std::vector<std::pair<std::string, std::string>> kv;
  auto table = live_setting_table();
  for (size_t i = 0; i < table.size(); ++i)
    kv.emplace_back(table[i].key, std::to_string(1024 + i));
  fill(kv);
  copy_live_settings();
  // With 140 rows the values run from 1024 to 1163 and their low bytes from 0 to 139, so even a
  // byte copy that took another row's value would show.
  for (size_t i = 0; i < table.size(); ++i) {
    const LiveSetting& s = table[i];
    if (s.byte)
      EXPECT_EQ(*s.byte, uint8_t(1024 + i)) << s.key;
    else
      EXPECT_EQ(*s.wide, int32_t(1024 + i)) << s.key;
  }
}

TEST_F(LiveSettingsTest, FlagsKeepTheLowByteAndLimitsTheWholeValue) {
  fill({{"REPEATED_CHECK_EACH", "300"},
        {"RTF_TOTAL_LIMIT", "300000"},
        {"CORPUS_RANGE", "-5"},
        {"FONT_SIZE", "-1"}});
  copy_live_settings();
  // 300 is 256 + 44 and a byte keeps only the 44; in the same way -1 ends as 255 in FONT_SIZE.
  EXPECT_EQ(gl_REPEATED_CHECK_EACH, 44);
  EXPECT_EQ(gl_RTF_TOTAL_LIMIT, 300000);
  EXPECT_EQ(gl_CORPUS_RANGE, -5);
  EXPECT_EQ(gl_FONT_SIZE, 255);
  // The table keeps the values read.
  EXPECT_EQ(OP[opt_row::REPEATED_CHECK_EACH].int_value, 300);
}

TEST_F(LiveSettingsTest, LiteEditionTurnsLatinParsingOff) {
  struct Case {
    const char* lite;
    uint8_t parse;
  } cases[] = {{"0", 1}, {"1", 0}, {"256", 1}};  // 256 has a low byte of 0
  for (const Case& c : cases) {
    // PARSE_LATIN_WORDS is given as 1 in each case, so a 0 can only come from LITE_VERSION.
    fill({{"LITE_VERSION", c.lite}, {"PARSE_LATIN_WORDS", "1"}});
    copy_live_settings();
    EXPECT_EQ(gl_PARSE_LATIN_WORDS, c.parse) << c.lite;
  }
}

TEST_F(LiveSettingsTest, SaveCopiesFollowTheirKeysAndSurviveOverrides) {
  fill({{"CHECK_PUNCTUATION", "0"}, {"PRINT_DOWN", "0"}});
  copy_live_settings();
  EXPECT_EQ(gl_CHECK_PUNCTUATION_save, 0);
  EXPECT_EQ(gl_PRINT_DOWN_save, 0);
  gl_CHECK_PUNCTUATION = 1;  // a module overrides the live copy
  EXPECT_EQ(gl_CHECK_PUNCTUATION_save, 0);
}

TEST_F(LiveSettingsTest, MaintainerCodeShowsTheControls) {
  fill({{"REGKEY", std::to_string(kMaintainerCode)}});
  copy_live_settings();
  EXPECT_EQ(gl_SHOW_CONTROLS, 1);
  // One more than the code must bring the variable back to 0, so the copy has to write both
  // outcomes and not only the 1.
  fill({{"REGKEY", std::to_string(kMaintainerCode + 1)}});
  copy_live_settings();
  EXPECT_EQ(gl_SHOW_CONTROLS, 0);
}

}  // namespace
}  // namespace wb
