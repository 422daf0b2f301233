/*
 * Tests the export that merges the lists b_en_bg and file1 into b_en_bg0.txt, with file1 winning
 * where both have a key. A test writes its lists through the DataBuilder, and run() then writes
 * and loads the settings and calls export_add_dictionary; the result is read from the return
 * value, the file, the pane, standard error and the message boxes. The settings, arl_plus, the
 * boxes and hAddReLong are process-wide, so the fixture resets them before and after each test. A
 * changed setting takes effect only once settings() has run, which the tests of fatal errors call
 * themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/add_dictionary.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "base/pane_handles.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using testkit::file_bytes;

using testkit::DataBuilder;
using testkit::ListFileOptions;
using testkit::ListRows;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// List files hold CP1251 bytes while the expected texts here are UTF-8, so file contents are
// converted before they are compared.
std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

// The literal text as a regular expression.
std::string literal_regex(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the backslash the "(3)" in an expected message would be a group matching a bare "3";
    // escaped as "\(3\)" it matches the parentheses too.
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

class AddDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clean();
    hAddReLong = &pane;
    // Room for the largest merge here, the 25001 pairs of the progress test; tests of the limit
    // set a lower value afterwards.
    d.setting("MAX_TOKENS_IN_ADD_DICTIONARIES", "100000");
  }
  void TearDown() override {
    clean();
    // The pane is a member of this fixture and is destroyed with it, so the global pointer must
    // not outlive the test.
    hAddReLong = nullptr;
  }
  // Also called between the cases of one test, where boxes left from the case before would spoil
  // the count of one box per run.
  static void clean() {
    free_arl_plus();
    reset_settings();
    platform::default_message_box_host().clear();
  }
  // The file has to be written before init_settings reads the folder.
  void settings() {
    d.write_settings();
    init_settings(d.start_dir());
  }
  // Runs the export command; standard error is kept in `err`.
  long run() {
    settings();
    // Capturing starts after the settings are loaded, so err holds only what the export prints.
    // Each capture has to be ended before another begins.
    CaptureStderr();
    long r = export_add_dictionary(d.alt_dir());
    err = GetCapturedStderr();
    return r;
  }
  std::string output() const { return u8(file_bytes(d.alt_dir() / "b_en_bg0.txt")); }
  std::string pane_text() { return cp1251::utf16_to_utf8(pane.get_text()); }

  DataBuilder d;
  platform::MemoryRichPane pane;
  std::string err;
};

TEST_F(AddDictionaryTest, AddedEntriesReplaceDictionaryEntries) {
  struct Case {
    const char* title;
    ListRows dictionary, added;
    const char* expected;  // UTF-8 file text
  };
  // In the expected texts CRLF stands between lines and not after the last one, and a key without
  // a value is written alone.
  const Case cases[] = {
      {"a key in both files takes the added value",
       {{"cat", "котка"}, {"dog", "куче"}},
       {{"cat", "коте"}},
       "cat коте\r\ndog куче"},
      {"keys of one file only are kept",
       {{"b", "бе"}, {"d", std::nullopt}},
       {{"a", "а"}, {"c", "це"}, {"e", "е"}},
       "a а\r\nb бе\r\nc це\r\nd\r\ne е"},
      {"keys equal but for case form one group, spelled as the last pair",
       {{"Apple", "ябълка"}, {"pear", "круша"}},
       {{"APPLE", "ябълкова"}},
       "APPLE ябълкова\r\npear круша"},
      {"an empty added file keeps one line per distinct key",
       {{"a", "1"}, {"b", "2"}, {"b", "3"}, {"c", std::nullopt}},
       {},
       "a 1\r\nb 3\r\nc"},
      {"an added key without a value replaces the value",
       {{"x", "хикс"}},
       {{"x", std::nullopt}},
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    clean();
    pane.set_text(u"");
    d.list("b_en_bg", c.dictionary);
    d.list("file1", c.added);
    // The export returns the number of pairs read, not of lines written: the first case returns 3
    // for a file of two lines.
    long given = long(c.dictionary.size() + c.added.size());
    EXPECT_EQ(run(), given);
    EXPECT_EQ(output(), c.expected);
    EXPECT_EQ(arl_plus, nullptr);  // freed after the job
    // Stops the test if there is no box or more than one, before calls[0] is used.
    ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
    const auto& box = platform::default_message_box_host().calls[0];
    EXPECT_EQ(box.caption, u"Done!");
    EXPECT_EQ(box.text,
              u"Done!\r\n\r\nTo complete the process you should:\r\n1. Manually rename the new "
              u"b_en_bg0.txt to b_en_bg.txt overwriting the old b_en_bg.txt\r\n2. Restart the "
              u"program");
    EXPECT_EQ(box.icon(), unsigned(platform::MB_ICONINFORMATION));
  }
}

// Blank lines and lines that begin with a slash give no pair. A key ends at the first blank or
// tab, outer blanks are dropped, and the rest is the value with its inner blanks kept, so "mid 1 2
// 3" has the value "1 2 3".
TEST_F(AddDictionaryTest, LinesAreCutAsTheListReaderCutsThem) {
  d.list_text("b_en_bg",
              "// a comment\r\n\r\n  cat   котка  \r\nzebra\tзебра\nmid 1 2 3\r\n/ also a comment\r\n");
  d.list_text("file1", "dog куче", {});  // no final line end
  // Three entries from b_en_bg and one from file1.
  EXPECT_EQ(run(), 4);
  EXPECT_EQ(output(), "cat котка\r\ndog куче\r\nmid 1 2 3\r\nzebra зебра");
}

TEST_F(AddDictionaryTest, ProgressNumberIsReplacedInTheLongPane) {
  pane.set_text(u"before\r");
  ListRows rows;
  for (int i = 0; i < 25000; ++i) {
    char key[16];
    // Padding with zeros makes the alphabetical order equal the numeric one, so w00000 must come
    // first and w24999 last.
    std::snprintf(key, sizeof key, "w%05d", i);
    rows.push_back({key, std::nullopt});
  }
  d.list("b_en_bg", rows);
  d.list("file1", {{"w00007", "seven"}});
  // "w00007" is in both files, so 25001 pairs are read and 25000 lines are written.
  EXPECT_EQ(run(), 25001);
  // A single 25000 after the dots shows that each progress number overwrote the one before, and
  // that the text already in the pane was left alone.
  EXPECT_EQ(pane_text(),
            "before\rCreating the new file b_en_bg0.txt...25000\rTotal words in the new file: "
            "25000\r\r");
  std::string out = output();
  EXPECT_EQ(out.substr(0, 14), "w00000\r\nw00001");
  EXPECT_NE(out.find("\r\nw00007 seven\r\n"), std::string::npos);
  EXPECT_TRUE(out.ends_with("\r\nw24999"));
}

TEST_F(AddDictionaryTest, MissingFilesAreCreatedEmpty) {
  d.list("b_en_bg", {{"cat", "котка"}});
  // A missing file1 is reported on standard error, but the merge goes on with the one pair it has.
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(err, "\nCannot open file1.txt\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(d.alt_dir() / "file1.txt"));
  EXPECT_EQ(std::filesystem::file_size(d.alt_dir() / "file1.txt"), 0u);
  EXPECT_EQ(output(), "cat котка");
}

TEST_F(AddDictionaryTest, NothingToMergeWritesNoFileAndSaysSo) {
  d.list("b_en_bg", {});
  d.list("file1", {});
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(std::filesystem::exists(d.alt_dir() / "b_en_bg0.txt"));
  EXPECT_EQ(pane_text(), "");
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  // There is still one box, but it must not announce success.
  EXPECT_NE(platform::default_message_box_host().calls[0].caption, u"Done!");
}

TEST_F(AddDictionaryTest, TooManyPairsEndTheProgram) {
  const std::string msg = literal_regex(
      "The option \"MAX_TOKENS_IN_ADD_DICTIONARIES\" (3) is not big enough. Put a bigger value in "
      "settings.txt and try again. Now exiting...");
  d.setting("MAX_TOKENS_IN_ADD_DICTIONARIES", "3");
  // Two pairs fit; the third reaches the capacity.
  d.list("b_en_bg", {{"a", "1"}});
  d.list("file1", {{"b", "2"}});
  EXPECT_EQ(run(), 2);
  d.list("file1", {{"b", "2"}, {"c", "3"}});
  // The settings are loaded outside the expectation, so the expected end can come only from the
  // export itself.
  settings();
  EXPECT_FATAL(export_add_dictionary(d.alt_dir()), 255, msg);
}

// With a capacity of 0 the very first pair already reaches the limit, so the program ends before
// storing it.
TEST_F(AddDictionaryTest, NoCapacityKeyStillNeverWritesPastTheArray) {
  d.setting("MAX_TOKENS_IN_ADD_DICTIONARIES", "0");
  d.list("b_en_bg", {{"a", "1"}});
  d.list("file1", {});
  settings();
  EXPECT_FATAL(export_add_dictionary(d.alt_dir()), 255,
              "MAX_TOKENS_IN_ADD_DICTIONARIES");
}

TEST_F(AddDictionaryTest, AnOutputThatCannotBeCreatedEndsTheProgram) {
  d.list("b_en_bg", {{"a", "1"}});
  d.list("file1", {});
  // A folder with the output's name makes it impossible to create the file.
  std::filesystem::create_directories(d.alt_dir() / "b_en_bg0.txt");
  settings();
  EXPECT_FATAL(export_add_dictionary(d.alt_dir()), 255,
              "Cannot open b_en_bg0.txt");
}

TEST_F(AddDictionaryTest, AMergeThatCannotBeSavedKeepsTheEarlierOutputWhole) {
  d.list("b_en_bg", {{"cat", "котка"}, {"dog", "куче"}});
  d.list("file1", {{"cow", "крава"}});
  // Recognisable old contents: after each failed save they must still be there in full, not cut
  // short or mixed with the new merge.
  d.raw("alt/b_en_bg0.txt", "earlier output");
  // A failure is tried at three points of a save, each with and without the kill setting, which
  // makes six runs.
  for (platform::SaveStep step : {platform::SaveStep::write, platform::SaveStep::sync, platform::SaveStep::rename})
    for (bool kill : {false, true}) {
      SCOPED_TRACE(std::to_string(int(step)) + (kill ? " killed" : ""));
      platform::default_message_box_host().clear();
      platform::SaveFault fault;
      fault.step = step;
      fault.after_bytes = 4;
      fault.kill = kill;
      platform::set_save_fault(fault);
      EXPECT_EQ(run(), -1);
      EXPECT_EQ(output(), "earlier output");
      const auto& calls = platform::default_message_box_host().calls;
      ASSERT_FALSE(calls.empty());
      // The last box is checked because others may have been shown before it.
      EXPECT_EQ(calls.back().text, u"ERROR: Can't write the b_en_bg0.txt file");
    }
  platform::clear_stale_temporaries(d.alt_dir());
  // The last fault has not been withdrawn yet, so this success shows that a fault is used up by
  // the save it hits.
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(output(), "cat котка\r\ncow крава\r\ndog куче");
  platform::set_save_fault(std::nullopt);
}

TEST_F(AddDictionaryTest, MergeOrderIsKeyThenFileNumber) {
  // Each pair is a key, a value and a file number.
  PlusPair pairs[] = {{"b", "6", 6}, {"A", "5", 5}, {"B", "5", 5}, {"a", "6", 6}, {"b", "6b", 6}};
  // "A" and "a" are equal keys, so 5 against 6 decides. In the last comparison the key decides
  // first: "a" from file 6 comes before "B" from file 5.
  EXPECT_LT(cmp_alpha_plus(pairs[1], pairs[3]), 0);
  EXPECT_GT(cmp_alpha_plus(pairs[0], pairs[2]), 0);
  EXPECT_EQ(cmp_alpha_plus(pairs[0], pairs[4]), 0);
  EXPECT_LT(cmp_alpha_plus(pairs[3], pairs[2]), 0);
  // Equal key and file number: the later pair in file order wins.
  settings();
  // No list was written in this test, so the output folder has to be made by hand.
  std::filesystem::create_directories(d.alt_dir());
  // The end pointer is one past the last pair. Of "B 5", "b 6" and "b 6b" the last is kept; since
  // the last two compare as equal, that holds only if sorting leaves them in their given order.
  EXPECT_EQ(a_plus_b_replace(pairs, pairs + 5, "merged", 1, d.alt_dir()), 5);
  EXPECT_EQ(file_bytes(d.alt_dir() / "merged.txt"), "a 6\r\nb 6b");
  // The same start and end is an empty range: it returns 0 and creates no file.
  EXPECT_EQ(a_plus_b_replace(pairs, pairs, "none", 1, d.alt_dir()), 0);
  EXPECT_FALSE(std::filesystem::exists(d.alt_dir() / "none.txt"));
}

}  // namespace
}  // namespace wb
