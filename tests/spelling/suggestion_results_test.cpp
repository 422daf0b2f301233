#include "spelling/suggestion_results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace wb {
namespace {

TEST(SuggestionResults, ClearedStateAndJoinedEntries) {
  false_positive = 1;
  clear_suggestion_results();
  EXPECT_STREQ(spelling_sh, "");
  EXPECT_STREQ(spelling_long, "");
  EXPECT_EQ(gl_suggest_ct, 0);
  EXPECT_EQ(false_positive, 0);

  // One candidate: no separator, no final blank.
  ASSERT_TRUE(put_suggestion(std::string_view("A"), std::string_view("1. A (a) (rank 10)")));
  EXPECT_STREQ(spelling_sh, "A");
  EXPECT_STREQ(spelling_long, "1. A (a) (rank 10)");
  ASSERT_TRUE(put_suggestion(std::string_view("B"), std::string_view("2. B (b) (rank 42)")));
  EXPECT_STREQ(spelling_sh, "A | B");
  EXPECT_STREQ(spelling_long, "1. A (a) (rank 10) 2. B (b) (rank 42)");
  // A candidate kept out of the short list still counts.
  ASSERT_TRUE(put_suggestion(std::nullopt, std::string_view("3. C (c) (7)")));
  EXPECT_STREQ(spelling_sh, "A | B");
  EXPECT_EQ(gl_suggest_ct, 3);
}

TEST(SuggestionResults, FullTextsRefuseWholeEntriesAndStop) {
  clear_suggestion_results();
  const std::string item(1000, 'x');
  int put = 0;
  while (put_suggestion(std::string_view(item), std::string_view(item))) ++put;
  // 16 items of 1000 bytes with 15 separators of 3 bytes fit in 16,383.
  EXPECT_EQ(put, 16);
  EXPECT_EQ(gl_suggest_ct, 16);
  EXPECT_EQ(std::strlen(spelling_sh), 16u * 1000 + 15 * 3);
  EXPECT_TRUE(suggestion_results_full());
  // Once full, even a small entry is refused, so no later candidate jumps
  // ahead of a dropped one.
  EXPECT_FALSE(put_suggestion(std::string_view("y"), std::nullopt));
  EXPECT_EQ(gl_suggest_ct, 16);
  clear_suggestion_results();
  EXPECT_FALSE(suggestion_results_full());
  EXPECT_TRUE(put_suggestion(std::string_view("y"), std::nullopt));
}

TEST(SuggestionResults, AReaderThatCutsTheTextDoesNotConfuseTheWriter) {
  clear_suggestion_results();
  put_suggestion(std::string_view("abc"), std::nullopt);
  spelling_sh[0] = 0;  // emptied in place by a reader
  put_suggestion(std::string_view("d"), std::nullopt);
  EXPECT_STREQ(spelling_sh, "d");
}

// A run from scratch beside runs that share a memo: it sees none of the
// kept results and has an era of its own; afterwards all is as it was.
TEST(SuggestionResults, AMemoSetAsideComesBackWhole) {
  SuggestionMemo held;
  const uint64_t era = suggestion_memo_era();
  ASSERT_NE(era, 0u);
  clear_suggestion_results();
  ASSERT_TRUE(put_suggestion("kept", "1. kept"));
  remember_suggestions("word");
  {
    const SuggestionMemoAside aside;
    EXPECT_FALSE(suggestion_memo_active());
    EXPECT_EQ(suggestion_memo_era(), 0u);
    EXPECT_FALSE(recall_suggestions("word"));
    SuggestionMemo scratch;
    EXPECT_NE(suggestion_memo_era(), 0u);
    EXPECT_NE(suggestion_memo_era(), era);
    EXPECT_FALSE(recall_suggestions("word"));
    clear_suggestion_results();
    ASSERT_TRUE(put_suggestion("other", "1. other"));
    remember_suggestions("word");
  }
  EXPECT_EQ(suggestion_memo_era(), era);
  clear_suggestion_results();
  ASSERT_TRUE(recall_suggestions("word"));
  EXPECT_STREQ(spelling_sh, "kept");
}

// A memo held over many runs (the user typing) keeps what the latest run
// asked for; the results of the words typed on the way go once they pass
// kSuggestionMemoUnusedBytes, and not before.
TEST(SuggestionResults, AHeldMemoDropsWhatTheLatestRunDidNotAskFor) {
  const std::string item(8000, 'x');
  // Results of n words of about 16 KB each, under one run's scope.
  auto one_run = [&](int first, int n) {
    SuggestionMemo run;
    for (int i = first; i < first + n; ++i) {
      clear_suggestion_results();
      ASSERT_TRUE(put_suggestion(std::string_view(item), std::string_view(item)));
      remember_suggestions("w" + std::to_string(i));
    }
  };
  for (const int words : {100, 1000}) {
    SCOPED_TRACE(words);
    SuggestionMemo held;
    one_run(0, words);
    ASSERT_EQ(suggestion_memo_entries(), size_t(words));
    const bool past_bound = suggestion_memo_bytes() > kSuggestionMemoUnusedBytes;
    ASSERT_EQ(past_bound, words == 1000);
    {
      // The next run asks for two of them and one new word.
      SuggestionMemo run;
      EXPECT_TRUE(recall_suggestions("w3"));
      EXPECT_TRUE(recall_suggestions("w7"));
      clear_suggestion_results();
      ASSERT_TRUE(put_suggestion("new", "1. new"));
      remember_suggestions("new");
      drop_unused_suggestions();
    }
    EXPECT_EQ(suggestion_memo_entries(), past_bound ? 3u : size_t(words) + 1);
    SuggestionMemo run;
    clear_suggestion_results();
    ASSERT_TRUE(recall_suggestions("w7"));
    EXPECT_EQ(std::string(spelling_sh), item);
    ASSERT_TRUE(recall_suggestions("new"));
    EXPECT_STREQ(spelling_sh, "new");
  }
  EXPECT_EQ(suggestion_memo_entries(), 0u) << "the memo outlived its scopes";
}

}  // namespace
}  // namespace wb
