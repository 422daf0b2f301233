/*
 * Checks the reader that turns a sentence file into pairs of English and Bulgarian text with their
 * closing marks. A test writes a plain or packed list through the data builder, lets fl_to_list3
 * fill the slots of room, and compares the pairs, the text on standard error and any message box.
 * Damaged packed files cost only the lines that were lost, whereas a malformed line or a full
 * store ends the process, so those cases run as death tests. Settings, sentence texts and the
 * running count arl3_nd are global and are reset around each test.
 */
#include "foundation/sentence_pairs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"

namespace wb {
namespace {

using testkit::DataBuilder;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Death tests match standard error against a regular expression, while the expected messages hold
// dots, parentheses and paths. Each special character gets a backslash, so "(10)" becomes "\(10\)"
// and matches literally.
std::string literal_regex(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Building a std::string from a null pointer is undefined, so a missing text shows up as "<null>"
// in a failed comparison.
std::string u8(const char* s) { return s ? cp1251::to_utf8(s) : "<null>"; }

class SentencePairsTest : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  // arl3_nd counts towards the capacity limit, so a value left by one test would make a later one
  // run out of room early.
  static void clean() {
    reset_settings();
    release_sentence_texts();
    arl3_nd = 0;
    platform::default_message_box_host().clear();
  }
  // Options must be put into the builder before this call, which writes the settings file and then
  // reads it.
  void settings() {
    d.write_settings();
    init_settings(d.start_dir());
  }
  // Reads the set "cs_11" written from the UTF-8 text.
  long read(std::string_view utf8, bool packed = false, uint8_t sort_check = 1) {
    // The caller passes the name "cs_11.txt" in both forms; the last argument of fl_to_list3 makes
    // it read the packed twin, _cs_11.d.
    d.list_text("cs_11", utf8, {.packed = packed});
    // The capture covers only the read itself, so err holds the messages of the latest call and ""
    // means it ran silently.
    CaptureStderr();
    long n = fl_to_list3(room, d.alt_dir(), "cs_11.txt", sort_check, 1, packed ? 1 : 0);
    err = GetCapturedStderr();
    return n;
  }
  // For death tests: standard error is left to the death test.
  void read_and_die(std::string_view utf8) {
    d.list_text("cs_11", utf8);
    fl_to_list3(room, d.alt_dir(), "cs_11.txt", 1, 1, 0);
  }

  DataBuilder d;
  // The size of this vector is a limit of its own, apart from the one in the settings.
  std::vector<SentencePair> room = std::vector<SentencePair>(64);
  std::string err;
};

// The English part ends at the first blank or tab, which is why its words are joined by
// underscores, and these stay in the stored text. The mark is taken off the text and kept beside
// it; 0 means that the Bulgarian part had none. The ellipsis is a mark in English but stays part
// of the Bulgarian text.
TEST_F(SentencePairsTest, LinesSplitIntoSentencesAndMarks) {
  struct Case {
    const char* line;
    const char* en;
    const char* bg;
    char en_mark;
    char bg_mark;
  };
  const Case cases[] = {
      {"Good_morning. Добро утро, приятелю.", "Good_morning", "Добро утро, приятелю", '.', '.'},
      {"Really? Наистина", "Really", "Наистина", '?', 0},
      {"Wait\x85 Чакай\x85", "Wait", "Чакай\x85", '\x85', 0},
      {"Yes!\tДа!", "Yes", "Да", '!', '!'},
      {"No;  \t Не;", "No", "Не", ';', ';'},
      {"Note: Бележка:   ", "Note", "Бележка", ':', ':'},
      {"Also, Също,", "Also", "Също", ',', ','},
      {"It's_42. Това е 42.", "It's_42", "Това е 42", '.', '.'},
      {"Ok. Да", "Ok", "Да", '.', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    // The ellipsis byte is written as 1251 directly.
    std::string text;
    // The case text mixes UTF-8 letters with a raw 0x85 byte. A new case must not contain a letter
    // whose UTF-8 form includes that byte, such as "х" (D1 85), or this loop would tear it apart.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\x85') text += "\xE2\x80\xA6";  // U+2026 in UTF-8 is 0x85 in 1251
      else text += line[i];
    }
    ASSERT_EQ(read(text + "\r\n"), 1);
    std::string bg;
    for (char ch : std::string(c.bg)) {
      if (ch == '\x85') bg += "\xE2\x80\xA6";
      else bg += ch;
    }
    EXPECT_EQ(u8(room[0].en), c.en);
    EXPECT_EQ(u8(room[0].bg), bg);
    EXPECT_EQ(room[0].en_mark, uint8_t(c.en_mark));
    EXPECT_EQ(room[0].bg_mark, uint8_t(c.bg_mark));
    release_sentence_texts();
  }
}

// Of the lines given, the comment, the empty ones and the one of blanks yield nothing. The three
// pairs end in "\n", in "\r\n" and with the end of the file, and are already in order, so no
// sorting message appears.
TEST_F(SentencePairsTest, CommentsBlankLinesAndLineEndsDoNotMatter) {
  const std::string text =
      "/ a comment line\r\n\r\n   \t\r\nAt_once. Веднага.\nBe_quick! Бързо!\r\n\r\n  Come_in. Влез.";
  ASSERT_EQ(read(text), 3);
  EXPECT_EQ(u8(room[0].en), "At_once");
  EXPECT_EQ(u8(room[1].bg), "Бързо");
  EXPECT_EQ(u8(room[2].en), "Come_in");
  EXPECT_EQ(u8(room[2].bg), "Влез");
  EXPECT_EQ(err, "");
}

TEST_F(SentencePairsTest, PackedTwinGivesTheSamePairs) {
  const std::string text = "Go. Иди.\r\nStop! Спри!\r\n";
  ASSERT_EQ(read(text, true), 2);
  EXPECT_EQ(u8(room[1].en), "Stop");
  EXPECT_EQ(u8(room[1].bg), "Спри");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

TEST_F(SentencePairsTest, PackedFileWithAWrongTrailerKeepsWhatUnpacked) {
  std::string packed = DataBuilder::packed_file("Go. Иди.\r\n"_cp);
  // The number after the last blank is the unpacked length. The line is 10 bytes in 1251 (3 + 1 +
  // 4 + 2), so 999 contradicts it: the pair is kept, and one box reports both numbers.
  packed = packed.substr(0, packed.rfind(' ')) + " 999";
  d.raw("alt/_cs_11.d", packed);
  long n = fl_to_list3(room, d.alt_dir(), "cs_11.txt", 1, 1, 1);
  EXPECT_EQ(n, 1);
  auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(cp1251::utf16_to_utf8(calls[0].text),
            "|cs_11.txt| |10 999|\r\n_cs_11.d unpacks to 10 bytes, its end announces 999: it is cut "
            "short. Every line it holds is used.");
  EXPECT_EQ(calls[0].caption, u"Oops!");
}

// A corpus list cut short: the pairs before the cut are read, the cut
// line never becomes a pair, and the box names the file with what it
// expected and found.
TEST_F(SentencePairsTest, PackedCorpusListCutShortDropsItsCutLine) {
  std::string text;
  // The English part has a dot inside, as in "000.100_the...", which must not end the sentence:
  // only the mark before the blank does.
  for (int i = 0; i < 40; ++i)
    text += "00" + std::to_string(i % 10) + "." + std::to_string(100 + i) + "_the_exim4-base_package. Пакетът "
            "По-после " + std::to_string(i) + ".\r\n";
  const std::string packed = DataBuilder::packed_file(cp1251::from_utf8(text));
  // Dropping the last third also removes the length at the end, hence the wording expected in the
  // box.
  const std::string cut = packed.substr(0, packed.size() * 2 / 3);
  d.raw("alt/_cs_11.d", cut);
  // The sort flag is 0, so slot i holds line i and can be compared by number. How many lines
  // survive depends on the packing, so only a range is required.
  const long n = fl_to_list3(room, d.alt_dir(), "cs_11.txt", 0, 1, 1);
  ASSERT_GT(n, 0);
  ASSERT_LT(n, 40);
  for (long i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(u8(room[size_t(i)].bg), "Пакетът По-после " + std::to_string(i));
    EXPECT_EQ(room[size_t(i)].bg_mark, '.');
  }
  auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  const std::string box = cp1251::utf16_to_utf8(calls[0].text);
  EXPECT_THAT(box, ::testing::StartsWith("|cs_11.txt| |"));
  EXPECT_THAT(box, ::testing::HasSubstr("_cs_11.d has no length at its end"));
  EXPECT_THAT(box, ::testing::HasSubstr("Its last line, cut short after"));
}

// Cut where its code bytes hold a blank and a digit, a corpus list seems
// to end in a length trailer (a wrong one): its cut last line is still
// left out, and the box names the file once.
TEST_F(SentencePairsTest, PackedCorpusListCutAfterABlankAndDigitsDropsItsCutLine) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "Line_" + std::to_string(i) + "_of_the_" + std::to_string(7 * i) + "th_list. Ред " + std::to_string(i) +
            " от списъка.\r\n";
  const std::string packed = DataBuilder::packed_file(cp1251::from_utf8(text));
  // The code bytes cut two thirds in, where the last two bytes left are a
  // blank and "0" (as a real list cut by head -c ended).
  std::string cut = packed.substr(0, packed.rfind(' ') * 2 / 3);
  cut += " 0";
  d.raw("alt/_cs_11.d", cut);
  const long n = fl_to_list3(room, d.alt_dir(), "cs_11.txt", 0, 1, 1);
  ASSERT_GT(n, 0);
  ASSERT_LT(n, 40);
  for (long i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(u8(room[size_t(i)].bg), "Ред " + std::to_string(i) + " от списъка");
    EXPECT_EQ(room[size_t(i)].bg_mark, '.');
  }
  auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  const std::string box = cp1251::utf16_to_utf8(calls[0].text);
  EXPECT_THAT(box, ::testing::StartsWith("|cs_11.txt| |"));
  EXPECT_THAT(box, ::testing::HasSubstr("Its last line, cut short after"));
}

// Without WRITE_ZERO a missing file just gives 0 pairs. With it an empty file is left under the
// name that was tried, which is cs_12.txt for a plain list but _cs_13.d for a packed one.
TEST_F(SentencePairsTest, MissingFileIsAnEmptySetAndWriteZeroLeavesTheNameToRead) {
  EXPECT_EQ(fl_to_list3(room, d.alt_dir(), "cs_12.txt", 1, 1, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(d.alt_dir() / "cs_12.txt"));
  d.common_setting("WRITE_ZERO", "1");
  settings();
  std::filesystem::create_directories(d.alt_dir());
  EXPECT_EQ(fl_to_list3(room, d.alt_dir(), "cs_12.txt", 1, 1, 0), 0);
  EXPECT_TRUE(std::filesystem::exists(d.alt_dir() / "cs_12.txt"));
  EXPECT_EQ(fl_to_list3(room, d.alt_dir(), "cs_13.txt", 1, 1, 1), 0);
  EXPECT_TRUE(std::filesystem::exists(d.alt_dir() / "_cs_13.d"));
  EXPECT_FALSE(std::filesystem::exists(d.alt_dir() / "cs_13.txt"));
  // The empty packed file now reads as an empty set.
  EXPECT_EQ(fl_to_list3(room, d.alt_dir(), "cs_13.txt", 1, 1, 1), 0);
}

// The order ignores case; by byte value "A_dog" would come before "a_bird". "b_cat" and "B_CAT"
// compare equal and keep their file order, with "Котка Б" ahead of "Котка А", so the Bulgarian
// text plays no part.
TEST_F(SentencePairsTest, UnsortedSetIsSortedByEnglishOnly) {
  const std::string text =
      "b_cat. Котка Б.\r\nA_dog. Куче.\r\nB_CAT! Котка А!\r\na_bird. Птица.\r\n";
  ASSERT_EQ(read(text), 4);
  EXPECT_EQ(err, "cs_11.txt NOT SORTED, sorting\r\n");
  const std::vector<std::string> en = {"a_bird", "A_dog", "b_cat", "B_CAT"};
  const std::vector<std::string> bg = {"Птица", "Куче", "Котка Б", "Котка А"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(u8(room[i].en), en[i]) << i;
    EXPECT_EQ(u8(room[i].bg), bg[i]) << i;
  }
  // Without the flag the file order stays.
  release_sentence_texts();
  ASSERT_EQ(read(text, false, 0), 4);
  EXPECT_EQ(u8(room[0].en), "b_cat");
  EXPECT_EQ(err, "");
}

TEST_F(SentencePairsTest, MalformedLinesEndTheStartUpNamingTheFaultTheFileAndTheLine) {
  struct Case {
    const char* title;
    const char* text;
    std::string message;
    int line;
  };
  const Case cases[] = {
      {"one run", "/ a comment\r\n\r\nFine. Добре.\r\nNo_Bulgarian_here.\r\n",
       "Missing Bulgarian sentence, please fix the sentence file and try again. Now "
       "exiting...\r\nNo_Bulgarian_here.",
       4},
      {"bad first byte", "\x01 abc. Абв.\r\n",
       "Some sentence not starting with a valid char, pleas fix the sentence file and try again. "
       "Now exiting...\r\n",
       1},
      {"one-character English", "Fine. Добре.\n. Точка.\n",
       "Some sentence starting with punctuation mark, please fix the sentence file and try again. "
       "Now exiting...\r\n",
       2},
      {"English without a mark", "Hello Здравей.\r\n",
       "Some English sentence not ending with punctuation mark, please fix the sentence file and "
       "try again. Now exiting...\r\nHello Здравей.",
       1},
      {"English ending in a Cyrillic letter", "\r\n\r\n\r\nHello_я Здравей.\r\n",
       "Some English sentence not ending with punctuation mark, please fix the sentence file and "
       "try again. Now exiting...\r\nHello_я Здравей.",
       4},
      {"one-character Bulgarian", "Yes. Д\r\n",
       "Some Bulgarian sentence in cs_11.txt is too short, please fix the sentence file and try "
       "again. Now exiting...\r\n",
       1},
  };
  const std::string path = (d.alt_dir() / "cs_11.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_FATAL(read_and_die(c.text), 255,
                 literal_regex("Oops!: " + c.message + "\r\nin " + path + ", line " +
                               std::to_string(c.line)));
  }
}

// For a packed list the line number refers to the unpacked text, but the file named is the one on
// disk.
TEST_F(SentencePairsTest, MalformedLineOfAPackedListNamesThePackedFile) {
  d.list_text("cs_11", "Fine. Добре.\r\nBad Лошо.\r\n", {.packed = true});
  EXPECT_FATAL(fl_to_list3(room, d.alt_dir(), "cs_11.txt", 1, 1, 1), 255,
               literal_regex("in " + (d.alt_dir() / "_cs_11.d").string() + ", line 2"));
}

TEST_F(SentencePairsTest, FullSentenceStoreEndsTheStartUp) {
  d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "10");
  settings();
  // With 7 already counted and a limit of 10, two more pairs make 9 and fit, while a third would
  // reach 10 and is refused: the count has to stay below the option. The fatal read happens in the
  // death test's child process, so the parent still starts from 7 for the read that succeeds.
  arl3_nd = 7;
  const std::string msg =
      "The option \"MAX_TOKENS_IN_SENTENCE_DICTIONARIES\" (10) is not big enough. Put a bigger value "
      "in settings.txt and try again. Now exiting...";
  EXPECT_FATAL(read_and_die("A. Б.\r\nB. В.\r\nC. Г.\r\n"), 255,
              literal_regex(msg));
  // Two pairs fit.
  EXPECT_EQ(read("A. Бв.\r\nB. Вг.\r\n"), 2);
}

TEST_F(SentencePairsTest, RoomIsNeverOverrun) {
  // The capacity test is off (0) but the slice has only two slots.
  d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "0");
  settings();
  // Two pairs fill the slice exactly and are accepted. The third has no slot and ends the process
  // with a message naming the same option, even though its own test is switched off.
  room.resize(2);
  EXPECT_FATAL(read_and_die("A. Бв.\r\nB. Вг.\r\nC. Гд.\r\n"), 255,
              "MAX_TOKENS_IN_SENTENCE_DICTIONARIES");
  EXPECT_EQ(read("A. Бв.\r\nB. Вг.\r\n"), 2);
}

}  // namespace
}  // namespace wb
