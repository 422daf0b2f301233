// The tested-word lists (memory and file together) and the range file.
#include "dictionary/vocab/tested_lists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/folders.h"
#include "foundation/list_store.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "tests/kit/store_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
using testkit::DataBuilder;

// googletest builds a new fixture object for each test, so d and the files under it start afresh,
// while b_glob and dir_alt are shared by the whole process and have to be set again in SetUp.
class TestedLists : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::store_size_settings(d);
    // The all-time easy list starts with two words (one without a count).
    d.list("b_english_tested_easy", {{"apple", "3"}, {"zebra", std::nullopt}});
    testkit::load_store_from(d);
    // The functions that count and erase take no folder argument. Pointing dir_alt at this test's
    // data ties their files to the folder that file() looks in.
    dir_alt = d.alt_dir();
  }
  fs::path file(std::string_view list) const { return d.alt_dir() / (std::string(list) + ".txt"); }
  DataBuilder d;
};

// Both the file bytes and the text made from memory are compared after each step, so a change that
// reaches only one of the two shows up at once.
TEST_F(TestedLists, CountsWordsAndRewritesTheSortedFile) {
  struct Step {
    const char* text;
    const char* file_after;
  };
  // Counting a word writes it with 1; again 2; a word that sorts earlier
  // goes first; leading blanks and the words after the first are ignored.
  const Step steps[] = {
      {"mouse", "mouse 1\r\n"},
      {"mouse", "mouse 2\r\n"},
      {"  \tcat sat on the mat", "cat 1\r\nmouse 2\r\n"},
      {"Mouse\r\n", "cat 1\r\nmouse 3\r\n"},
      {"", "cat 1\r\nmouse 3\r\n"},
      {"   ", "cat 1\r\nmouse 3\r\n"},
  };
  // The steps act on one list without a reset, so their order matters: "Mouse\r\n" expects 3
  // because two rows before it counted the same word in lower case.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    add_to_tested(s.text, tested::session);
    EXPECT_EQ(file_bytes(file("b_english_tested_session")), s.file_after);
    EXPECT_EQ(tested_list_text(tested::session), s.file_after);
  }
}

// The count is kept as text, so going from 9 to 10 needs one more character than the old value
// had. Both an entry loaded from a file and one created here are taken across that step.
TEST_F(TestedLists, TheTenthCountGainsADigit) {
  for (int i = 0; i < 10; ++i) add_to_tested("apple", tested::easy);
  // The loaded 3 plus ten counts gives 13.
  EXPECT_EQ(tested_count(tested::easy, "apple"), 13);
  for (int i = 0; i < 7; ++i) add_to_tested("ox", tested::hard);
  EXPECT_EQ(tested_count(tested::hard, "ox"), 7);
  // Three more take "ox" from 7 to 10, and the file has to show both digits.
  for (int i = 0; i < 3; ++i) add_to_tested("ox", tested::hard);
  EXPECT_EQ(file_bytes(file("b_english_tested_hard")), "ox 10\r\n");
  // A word that has no count stays as it is.
  add_to_tested("zebra", tested::easy);
  EXPECT_EQ(file_bytes(file("b_english_tested_easy")), "apple 13\r\nzebra\r\n");
}

TEST_F(TestedLists, ACountPastTheLimitEndsTheProgram) {
  ListInfo& easy = b_glob[size_t(tested::easy)];
  // The static array lives until the program ends, so an entry that holds a pointer to it cannot
  // dangle after the test body returns.
  static const char big[] = "999999";
  // The list is sorted, so first[0] is "apple". The next count would be 1000000, a seventh digit.
  easy.first[0].value = big;
  try {
    add_to_tested("apple", tested::easy);
    // Reached only if the call returns normally; the fatal error arrives here as an exception,
    // which lets the test read its exit code.
    FAIL() << "no fatal error";
  } catch (const platform::FatalError& e) {
    EXPECT_EQ(e.exit_code(), -1);
  }
}

TEST_F(TestedLists, AFullListRefusesANewWordWithABoxAndKeepsTheRest) {
  auto& boxes = platform::default_message_box_host();
  ListInfo& session = b_glob[size_t(tested::session)];
  add_to_tested("alpha", tested::session);
  // With "alpha" in the list, room and count are both 1. A new word needs a slot and is refused,
  // while counting "alpha" again only changes a value and still works.
  session.room = session.count;  // no spare slot left
  EXPECT_FALSE(add_to_tested("beta", tested::session));
  // An assertion that stops the test, because the next lines index calls[0].
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"b_english_tested_session"), std::u16string::npos);
  EXPECT_NE(boxes.calls[0].text.find(u"beta"), std::u16string::npos);
  EXPECT_EQ(file_bytes(file("b_english_tested_session")), "alpha 1\r\n");
  // A word already there is still counted.
  EXPECT_TRUE(add_to_tested("alpha", tested::session));
  EXPECT_EQ(file_bytes(file("b_english_tested_session")), "alpha 2\r\n");
}

TEST_F(TestedLists, EmptyingTheSessionListsLeavesTheAllTimeLists) {
  for (int row : {tested::session, tested::session_easy, tested::session_hard}) add_to_tested("dog", row);
  add_to_tested("dog", tested::hard);
  // The labels give the number of words in a list, not the sum of their counts: all-e is 2 for
  // "apple" and "zebra", although "apple" alone has been counted 3 times.
  EXPECT_EQ(session_count_label(), "1 e:1 h:1");
  EXPECT_EQ(all_count_label(), "all-e:2 all-h:1");
  for (int row : {tested::session, tested::session_easy, tested::session_hard}) erase_english_tested(row);
  EXPECT_EQ(session_count_label(), "0 e:0 h:0");
  EXPECT_EQ(all_count_label(), "all-e:2 all-h:1");
  for (auto name : {"b_english_tested_session", "b_english_tested_session_easy", "b_english_tested_session_hard"}) {
    SCOPED_TRACE(name);
    // Emptying leaves a file of zero bytes in place; it does not delete it.
    EXPECT_TRUE(fs::exists(file(name)));
    EXPECT_EQ(file_bytes(file(name)), "");
  }
  EXPECT_EQ(file_bytes(file("b_english_tested_hard")), "dog 1\r\n");
  EXPECT_EQ(file_bytes(file("b_english_tested_easy")), "apple 3\r\nzebra\r\n");
}

TEST_F(TestedLists, AnEmptyingThatCannotWriteSaysSoAndStaysEmpty) {
  // The file has to go first, since create_directory cannot make a folder where a regular file
  // exists.
  fs::remove(file("b_english_tested_easy"));
  fs::create_directory(file("b_english_tested_easy"));  // a folder where the file goes
  erase_english_tested(tested::easy);
  // Memory is emptied even though the write failed, so list and disk may differ after the box.
  EXPECT_EQ(b_glob[size_t(tested::easy)].count, 0);
  const auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a test for the opening
  // words.
  EXPECT_EQ(calls[0].text.rfind(u"Cannot write to ", 0), 0u);
  EXPECT_NE(calls[0].text.find(u"(errno = "), std::u16string::npos);
}

TEST_F(TestedLists, ShowingPrintsSessionCountsAndAllTimeWordsOnly) {
  add_to_tested("dog", tested::session_hard);
  add_to_tested("dog", tested::session_hard);
  add_to_tested("cat", tested::session_easy);
  add_to_tested("cat", tested::session);
  add_to_tested("dog", tested::session);
  add_to_tested("dog", tested::hard);
  // The number in a heading counts words and the number after a word is its count: "dog" was
  // counted twice in session_hard, giving "H A R D: 1" and "1. dog 2". The rows are independent,
  // so the same word has 1 under A L L.
  const std::vector<std::string> session = {"H A R D: 1", "1. dog 2", "",          "E A S Y: 1", "1. cat 1",
                                            "",           "A L L: 2", "1. cat 1", "2. dog 1"};
  EXPECT_EQ(session_lists_lines(), session);
  const std::vector<std::string> all = {"H A R D: 1", "1. dog", "", "E A S Y: 2", "1. apple", "2. zebra"};
  EXPECT_EQ(all_lists_lines(), all);
  for (int row : {tested::session, tested::session_easy, tested::session_hard, tested::easy, tested::hard})
    erase_english_tested(row);
  // Empty lists give no lines at all, not headings with 0.
  EXPECT_TRUE(session_lists_lines().empty());
  EXPECT_TRUE(all_lists_lines().empty());
}

TEST_F(TestedLists, TheListsComeBackAtTheNextStartInTheOrdinaryMode) {
  add_to_tested("owl", tested::session);
  add_to_tested("owl", tested::session);
  add_to_tested("bee", tested::session);
  // Dropping the store means the counts checked below can only have come back from the files that
  // add_to_tested wrote.
  reset_list_store();
  testkit::fill_store_from(d, /*packed=*/1);
  EXPECT_EQ(tested_count(tested::session, "owl"), 2);
  EXPECT_EQ(tested_count(tested::session, "bee"), 1);
  EXPECT_EQ(tested_count(tested::easy, "apple"), 3);
  // And counting goes on from there.
  add_to_tested("owl", tested::session);
  EXPECT_EQ(file_bytes(file("b_english_tested_session")), "bee 1\r\nowl 3\r\n");
}

// Both fields must be acceptable numbers, or the pair 1 and 62000 replaces them together: an empty
// "from" also discards a good 2000. Accepted numbers are written without leading zeros, so 007
// becomes 7.
TEST(TestRange, FileTextOfTheFields) {
  struct Case {
    std::u16string from, to;
    std::string text;
  };
  const Case cases[] = {
      {u"100", u"2000", "100\n2000"},
      {u"007", u"9", "7\n9"},
      {u"", u"2000", "1\n62000"},
      {u"100", u"", "1\n62000"},
      {u"1x", u"5", "1\n62000"},
      {u"-3", u"5", "1\n62000"},
      {u"5", u"1234567890", "1\n62000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(test_range_text(c.from, c.to), c.text);
  }
}

TEST(TestRange, ReadingTheFile) {
  testkit::TempDir dir;
  // Checked before the loop writes test_range.txt: a missing file gives no value, whereas an empty
  // file gives a value with two empty fields.
  EXPECT_FALSE(read_test_range(dir.path()).has_value());
  struct Case {
    std::string bytes;
    std::u16string from, to;
  };
  // Reading takes the first two lines as text, without a carriage return, and does not judge them:
  // 1234567890 comes back unchanged although test_range_text refuses it.
  const Case cases[] = {
      {"1\n62000", u"1", u"62000"},
      {"30\r\n400\r\n", u"30", u"400"},
      {"1234567890\n5", u"1234567890", u"5"},
      {"12", u"12", u""},
      {"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    dir.write("test_range.txt", c.bytes);
    const auto r = read_test_range(dir.path());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->from, c.from);
    EXPECT_EQ(r->to, c.to);
  }
}

}  // namespace
}  // namespace wb
