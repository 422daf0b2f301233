/*
 * Checks the global token tables: how large they are created, how they are filled and emptied, and
 * what happens at their limits. A table is an array of slots between a floor and an end pointer,
 * with empty guard tokens around the real ones so that readers may step past the ends; its texts
 * lie in separate pools for words and separators. The smake functions must run before a fill, and
 * a later call empties the table but keeps its array. The subtitle table borrows its texts from
 * the main table, so that one has to be filled first. Tables and settings are global, which is why
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/common.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/kit/data_builder.h"

namespace wb {
namespace {

using testkit::DataBuilder;

// Reads through both text pointers, so a slot that was never written, with null pointers, would
// crash here rather than count as a guard. A real token cannot look like this, because the filler
// refuses one with both texts empty.
bool is_guard(const TextToken& t) { return t.word[0] == 0 && t.separator[0] == 0; }

// Settings with the given MAX_WORDS_IN_FILE; every table released.
class TokenTablesTest : public ::testing::Test {
 protected:
  // Tables left by an earlier test would keep their old size, so they are released before the
  // setting is written.
  void SetUp() override {
    reset_token_tables();
    use_words_in_file("5000");
  }
  void TearDown() override {
    reset_token_tables();
    reset_settings();
  }
  // Rewrites and reloads the settings only. Existing tables are not resized: call
  // reset_token_tables first if one has been made.
  void use_words_in_file(const char* n) {
    d_.setting("MAX_WORDS_IN_FILE", n);
    d_.write_settings();
    init_settings(d_.start_dir());
  }
  DataBuilder d_;
};

// ------------------------------------------------------------- creation

TEST_F(TokenTablesTest, CreationSetsBoundsAndGuards) {
  EXPECT_EQ(sen_floor, nullptr);
  EXPECT_EQ(sen_floorR, nullptr);
  EXPECT_EQ(sen_floorS, nullptr);
  EXPECT_EQ(sen_floor2, nullptr);

  smake();
  ASSERT_NE(sen_floor, nullptr);
  EXPECT_EQ(sen_nd, sen_floor);
  // The dictionary table has no guards in front, so its floor is the first slot; stepping back
  // from it would leave the array.
  EXPECT_EQ(sen_floor, dictionary_token_table.slots.get());
  EXPECT_EQ(dictionary_token_table.slots.size(), 2048u);
  EXPECT_EQ(malsen1.size(), 79872u);
  EXPECT_EQ(malsen1c.size(), 71680u);

  smakeR();
  ASSERT_NE(sen_floorR, nullptr);
  EXPECT_EQ(sen_ndR, sen_floorR);
  EXPECT_EQ(main_token_table.slots.size(), 5000u + 1024u);
  // The first 1024 slots are leading guards, which is why the array is larger than the setting by
  // that number and the floor lies inside it.
  EXPECT_EQ(sen_floorR - main_token_table.slots.get(), 1024);
  EXPECT_EQ(malsenR.size(), 7u * 5000u + 1048576u);
  EXPECT_EQ(malsenRc.size(), 3u * 5000u + 1048576u);
  for (long i = 1; i <= 1024; ++i) EXPECT_TRUE(is_guard(sen_floorR[-i])) << i;

  smake2();
  ASSERT_NE(sen_floor2, nullptr);
  EXPECT_EQ(bgtext_token_table.slots.size(), 5000u);
}

TEST_F(TokenTablesTest, TooSmallWordsInFileIsRaisedToTheMinimum) {
  for (const char* n : {"0", "-5", "100"}) {
    // Without the release, the second and third rounds would find the main table already made and
    // keep its array.
    reset_token_tables();
    use_words_in_file(n);
    EXPECT_EQ(words_in_file_capacity(), kMinWordsInFile) << n;
    smakeR();
    // The 1026 slots held back are the 1024 trailing guards and two spare slots.
    EXPECT_EQ(main_token_table.max_real, kMinWordsInFile - 1026) << n;
  }
}

TEST_F(TokenTablesTest, LaterCallsEmptyAndKeepTheArrays) {
  smake();
  smakeR();
  smakeS();
  const TextToken* main_array = main_token_table.slots.get();
  const TextToken* sub_array = subtitle_token_table.slots.get();
  const SeparatorWord words[] = {{"", "едно"}, {" ", "две"}};
  EXPECT_EQ(fill_token_table(main_token_table, words), 2);
  EXPECT_GT(malsenR.used(), 0u);

  // Emptying moves the end back to the floor and resets both pools, so texts of the previous fill
  // must not be used after it.
  smakeR();
  EXPECT_EQ(main_token_table.slots.get(), main_array);
  EXPECT_EQ(sen_ndR, sen_floorR);
  EXPECT_EQ(malsenR.used(), 0u);
  EXPECT_EQ(malsenRc.used(), 0u);
  for (long i = 1; i <= 1024; ++i) ASSERT_TRUE(is_guard(sen_floorR[-i])) << i;

  smakeS();
  EXPECT_EQ(subtitle_token_table.slots.get(), sub_array);

  fill_token_table(dictionary_token_table, words);
  smake();
  EXPECT_EQ(sen_nd, sen_floor);
  fill_token_table(main_token_table, words);
  // Empties the main table as a second smakeR would, here without going through creation.
  clear_main_token_table();
  EXPECT_EQ(sen_ndR, sen_floorR);
}

// The arrays are zeroed pages that a text touches as it fills them: what a
// reader may step onto before any text is the written guards.
TEST_F(TokenTablesTest, TablesReadAsEmptyTokensBeforeAnyText) {
  smake();
  smakeR();
  smakeS();
  smake2();
  for (long i = 0; i < 10; ++i) EXPECT_TRUE(is_guard(sen_floor[i])) << i;
  // Covers the guards in front of the floor and the first 1024 slots behind it, where a reader
  // looking ahead from an empty table would land.
  for (long i = -1024; i < 1024; ++i) ASSERT_TRUE(is_guard(sen_floorR[i])) << i;
  for (long i = 0; i < 1024; ++i) {
    ASSERT_TRUE(is_guard(sen_floorS[i])) << i;
    ASSERT_TRUE(is_guard(sen_floor2[i])) << i;
  }
  // A big MAX_WORDS_IN_FILE is only address space until a text reaches it.
  reset_token_tables();
  use_words_in_file("5000000");
  smakeR();
  EXPECT_EQ(main_token_table.slots.size(), 5000000u + 1024u);
  const SeparatorWord words[] = {{"", "a"}, {" ", "b"}};
  EXPECT_EQ(fill_token_table(main_token_table, words), 2);
  EXPECT_TRUE(is_guard(sen_floorR[-1024]));
  // The trailing guards follow the last stored token, not the end of the array, so a fill writes
  // them at sen_ndR wherever that falls.
  for (long i = 0; i < 1024; ++i) ASSERT_TRUE(is_guard(sen_ndR[i])) << i;
}

// ----------------------------------------------------------- fill contract

TEST_F(TokenTablesTest, EmptyTextGivesAnEmptyTableWithItsGuards) {
  smake();
  smakeR();
  EXPECT_EQ(fill_token_table_plain(dictionary_token_table, ""), 0);
  EXPECT_EQ(sen_nd, sen_floor);
  for (long i = 0; i < 10; ++i) EXPECT_TRUE(is_guard(sen_nd[i]));

  EXPECT_EQ(fill_token_table_plain(main_token_table, ""), 0);
  EXPECT_EQ(sen_ndR, sen_floorR);
  EXPECT_TRUE(is_guard(sen_floorR[-1]));
  EXPECT_TRUE(is_guard(sen_floorR[-1024]));
  for (long i = 0; i < 1024; ++i) EXPECT_TRUE(is_guard(sen_ndR[i]));
}

TEST_F(TokenTablesTest, OneWordAndATrailingFullStop) {
  smake();
  EXPECT_EQ(fill_token_table_plain(dictionary_token_table, "abc"), 1);
  ASSERT_EQ(sen_nd - sen_floor, 1);
  EXPECT_STREQ(sen_floor[0].word, "abc");
  // Compares addresses, not contents: an empty text is not put into a pool but points to the
  // shared glZero.
  EXPECT_EQ(sen_floor[0].separator, glZero);
  EXPECT_EQ(sen_floor[0].offset, 0);

  EXPECT_EQ(fill_token_table_plain(dictionary_token_table, "abc."), 2);
  ASSERT_EQ(sen_nd - sen_floor, 2);
  EXPECT_STREQ(sen_floor[0].word, "abc");
  // Separators after the last word still need a token, so "abc." gives a second one with an empty
  // word. Its offset is the text length, 4, and the guards behind it repeat that offset.
  EXPECT_EQ(sen_floor[1].word, glZero);
  EXPECT_STREQ(sen_floor[1].separator, ".");
  EXPECT_EQ(sen_floor[1].offset, 4);
  for (long i = 0; i < 10; ++i) {
    EXPECT_TRUE(is_guard(sen_nd[i])) << i;
    EXPECT_EQ(sen_nd[i].offset, 4) << i;
  }
}

TEST_F(TokenTablesTest, PlainSplitterKeepsSeparatorsAndOffsets) {
  smakeR();
  const std::string text = cp1251::from_utf8("  „Да, н'е\r\nчети!\r\n");
  // In cp1251 the text has 19 bytes: the words start at 3, 7 and 12, and the closing "!" with its
  // CR LF makes a fourth token at 19.
  EXPECT_EQ(fill_token_table_plain(main_token_table, text), 4);
  ASSERT_EQ(sen_ndR - sen_floorR, 4);
  EXPECT_STREQ(sen_floorR[0].separator, "  \x84");
  EXPECT_STREQ(sen_floorR[0].word, "\xc4\xe0");
  EXPECT_EQ(sen_floorR[0].offset, 3);
  EXPECT_STREQ(sen_floorR[1].separator, ", ");
  EXPECT_STREQ(sen_floorR[1].word, "\xed'\xe5");
  EXPECT_EQ(sen_floorR[1].offset, 7);
  EXPECT_STREQ(sen_floorR[2].separator, "\r\n");
  EXPECT_EQ(sen_floorR[2].offset, 12);
  EXPECT_STREQ(sen_floorR[3].separator, "!\r\n");
  EXPECT_EQ(sen_floorR[3].word, glZero);
  EXPECT_EQ(sen_floorR[3].offset, int32_t(text.size()));
}

TEST_F(TokenTablesTest, LongWordIsCutAndTheNextSeparatorFollowsTheWholeWord) {
  smake();
  const std::string longword(600, 'a');
  const std::string longsep(700, ' ');
  const SeparatorWord words[] = {{"", longword}, {longsep, "b"}};
  EXPECT_EQ(fill_token_table(dictionary_token_table, words), 2);
  EXPECT_EQ(std::string(sen_floor[0].word), std::string(511, 'a'));
  EXPECT_EQ(std::string(sen_floor[1].separator), std::string(511, ' '));
  // Stored texts are cut to 511 bytes plus the terminator, but offsets count the uncut ones: 600
  // for the word and 700 for the separator. Counting the stored lengths would put the token at the
  // wrong place in the source.
  EXPECT_EQ(sen_floor[1].offset, 600 + 700);
}

TEST_F(TokenTablesTest, DictionaryTableKeepsTheFirst2000Tokens) {
  smake();
  std::vector<SeparatorWord> words(2500, SeparatorWord{" ", "w"});
  EXPECT_EQ(fill_token_table(dictionary_token_table, words), 2000);
  EXPECT_EQ(sen_nd - sen_floor, 2000);
  for (long i = 0; i < 10; ++i) EXPECT_TRUE(is_guard(sen_nd[i])) << i;
  EXPECT_EQ(sen_nd + 10 - sen_floor, 2010);

  // The filler goes on reading and reports what it dropped.
  TokenFiller f(dictionary_token_table);
  // A full table does not stop the caller: add still returns true for the three tokens it drops.
  // False comes back only for the empty pair below.
  for (int i = 0; i < 2003; ++i) EXPECT_TRUE(f.add(" ", "w", i));
  EXPECT_EQ(f.stored(), 2000);
  EXPECT_EQ(f.dropped(), 3);
  EXPECT_FALSE(f.add("", "", 0));
}

TEST_F(TokenTablesTest, DictionarySeparatorPoolLimitStopsStoring) {
  smake();
  const std::string sep(511, ' ');
  std::vector<SeparatorWord> words(200, SeparatorWord{sep, "w"});
  const long stored = fill_token_table(dictionary_token_table, words);
  // A token is stored while at most 63,999 bytes are used: 125 x 512 = 64,000.
  EXPECT_EQ(stored, 125);
  // The limit is tested before a token is stored, so the last separator may pass it by up to 512
  // bytes. That makes at most 64,511, still within the pool's 71,680.
  EXPECT_LE(malsen1c.used(), 63999u + 512u);
  EXPECT_LE(malsen1c.used(), malsen1c.size());
  for (long i = 0; i < 10; ++i) EXPECT_TRUE(is_guard(sen_nd[i]));
}

TEST_F(TokenTablesTest, DictionaryWordPoolNeverOverflows) {
  smake();
  const std::string word(511, 'x');
  std::vector<SeparatorWord> words(400, SeparatorWord{" ", word});
  const long stored = fill_token_table(dictionary_token_table, words);
  // 156 words of 512 bytes, terminator included, fill the pool's 79,872 bytes exactly. The
  // one-space separators need only 312 bytes, so the word pool is what stops the fill.
  EXPECT_EQ(stored, long(79872 / 512));  // the next would leave less than 512 bytes
  EXPECT_LE(malsen1.used(), malsen1.size());
}

TEST_F(TokenTablesTest, MainTableAcceptsNMinus1026TokensAndGuardsThem) {
  smakeR();
  std::vector<SeparatorWord> words(5000 - 1026, SeparatorWord{" ", "w"});
  EXPECT_EQ(fill_token_table(main_token_table, words), 5000 - 1026);
  EXPECT_TRUE(is_guard(sen_floorR[-1]));
  for (long i = 0; i < 1024; ++i) ASSERT_TRUE(is_guard(sen_ndR[i])) << i;
  // 1024 leading guards, 3974 tokens and 1024 trailing guards use 6022 of the 6024 slots.
  EXPECT_EQ(sen_ndR + 1024, main_token_table.slots.get() + main_token_table.slots.size() - 2);
}

TEST_F(TokenTablesTest, MainTableFullEndsTheProcess) {
  smakeR();
  // One token more than the table accepts. Unlike the dictionary table, which drops the surplus,
  // the main table ends the process with code 255.
  std::vector<SeparatorWord> words(5000 - 1025, SeparatorWord{" ", "w"});
  EXPECT_FATAL(fill_token_table(main_token_table, words), 255,
              "Oops!: The option \"MAX_WORDS_IN_FILE\" \\(5000\\) is not big enough\\. Put a "
              "bigger value in settings\\.txt and try again\\. Now exiting\\.\\.\\.");
}

TEST_F(TokenTablesTest, MainTableAtTheDefaultSize) {
  use_words_in_file("1000000");
  smakeR();
  // 1,000,000 - 1026 = 998,974 tokens just fit; the one added below is too many.
  std::vector<SeparatorWord> words(998974, SeparatorWord{" ", "w"});
  EXPECT_EQ(fill_token_table(main_token_table, words), 998974);
  EXPECT_TRUE(is_guard(sen_ndR[1023]));
  words.emplace_back(" ", "w");
  EXPECT_FATAL(fill_token_table(main_token_table, words), 255,
              "\\(1000000\\)");
}

TEST_F(TokenTablesTest, MainPoolsGrowInsteadOfOverflowing) {
  smakeR();
  // 3,000 words of 511 bytes need 1,536,000 bytes; the word pool holds
  // 7 x 5,000 + 1 MiB. Every stored text stays intact.
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back(std::string(511, char('a' + i % 26)));
  std::vector<SeparatorWord> words;
  for (const std::string& t : texts) words.emplace_back(" ", t);
  EXPECT_EQ(fill_token_table(main_token_table, words), 3000);
  // The first block has room for 2116 whole words and 184 bytes over. A word is not split across
  // blocks, and used() leaves such remainders out, so the total is exactly 3000 x 512.
  EXPECT_GT(malsenR.blocks(), 1u);
  EXPECT_EQ(malsenR.used(), 3000u * 512u);
  for (long i = 0; i < 3000; ++i) ASSERT_EQ(sen_floorR[i].word, texts[size_t(i)]) << i;
  for (long i = 0; i < 1024; ++i) ASSERT_TRUE(is_guard(sen_ndR[i])) << i;
}

TEST_F(TokenTablesTest, TextPoolFixedRefusesGrowableAddsBlocks) {
  TextPool fixed;
  fixed.create(8, false);
  EXPECT_STREQ(fixed.put("abcd"), "abcd");
  // A refused text leaves the pool as it was, so used() stays at 5.
  EXPECT_EQ(fixed.put("efgh"), nullptr);  // 5 + 5 > 8
  EXPECT_EQ(fixed.used(), 5u);
  fixed.reset();
  EXPECT_EQ(fixed.used(), 0u);

  TextPool grow;
  grow.create(8, true);
  const char* a = grow.put("abcd");
  const char* b = grow.put("efgh");
  // A text longer than the block size gets a block large enough for it. Earlier blocks do not
  // move, so pointers already handed out stay valid.
  const char* c = grow.put(std::string(20, 'x'));
  EXPECT_STREQ(a, "abcd");
  EXPECT_STREQ(b, "efgh");
  EXPECT_EQ(std::string(c), std::string(20, 'x'));
  EXPECT_EQ(grow.blocks(), 3u);
  EXPECT_EQ(grow.used(), 5u + 5u + 21u);
  grow.reset();
  EXPECT_EQ(grow.blocks(), 3u);  // kept for reuse
  EXPECT_EQ(grow.used(), 0u);
}

// ------------------------------------------------------------ ownership

TEST_F(TokenTablesTest, OwningTableIsFoundByAddress) {
  smake();
  smakeR();
  smakeS();
  smake2();
  const SeparatorWord words[] = {{"", "a"}, {" ", "b"}};
  fill_token_table(dictionary_token_table, words);
  fill_token_table(main_token_table, words);
  fill_token_table(bgtext_token_table, words);
  // A subtitle fill goes in this order: empty the table, append tokens, then finish, which writes
  // the guards behind them.
  empty_subtitle_table();
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) subtitle_append(*t, true);
  subtitle_finish();

  EXPECT_EQ(owning_token_table(sen_floor).kind, TokenTableKind::dictionary);
  EXPECT_EQ(owning_token_table(sen_floor + 1).end, sen_nd);
  EXPECT_EQ(owning_token_table(sen_nd).kind, TokenTableKind::none);  // a guard
  EXPECT_EQ(owning_token_table(sen_floorS + 1).kind, TokenTableKind::subtitle);
  EXPECT_EQ(owning_token_table(sen_floorR).kind, TokenTableKind::main);
  EXPECT_EQ(owning_token_table(sen_floorR - 1).kind, TokenTableKind::none);
  // The bgtext table holds two tokens here, yet the lookup does not cover it and answers none.
  EXPECT_EQ(owning_token_table(sen_floor2).kind, TokenTableKind::none);
  EXPECT_EQ(owning_token_table(nullptr).kind, TokenTableKind::none);
}

TEST_F(TokenTablesTest, SubtitleTableCopiesMainTokensAndGetsGuards) {
  smakeR();
  smakeS();
  fill_token_table_plain(main_token_table, "one, two three.");
  empty_subtitle_table();
  // The second argument says whether to keep the separator; it is false for the second token only,
  // whose ", " becomes glZero.
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) subtitle_append(*t, t != sen_floorR + 1);
  subtitle_finish();
  ASSERT_EQ(sen_ndS - sen_floorS, sen_ndR - sen_floorR);
  // The address is the same, so only pointers were copied. Emptying or refilling the main table
  // makes the subtitle texts invalid.
  EXPECT_EQ(sen_floorS[0].word, sen_floorR[0].word);  // the main table's texts
  EXPECT_EQ(sen_floorS[1].separator, glZero);
  EXPECT_EQ(sen_floorS[2].separator, sen_floorR[2].separator);
  EXPECT_EQ(sen_floorS[2].offset, sen_floorR[2].offset);
  EXPECT_TRUE(is_guard(sen_ndS[0]));
  EXPECT_TRUE(is_guard(sen_ndS[1]));
}

}  // namespace
}  // namespace wb
