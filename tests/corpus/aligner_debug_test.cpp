// The debug files of a locate run: the translation log of the window, set
// 0, set 5 and the score at each Bulgarian token, written only by locate
// runs with the debug switch on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corpus/aligner.h"
#include "foundation/gmake.h"
#include "platform/message_box.h"
#include "tests/corpus/aligner_fixture.h"

namespace wb::corpustest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDebugFiles[] = {"_____A.txt", "_____A20.txt", "_____A21.txt", "_____A2000.txt"};

class AlignerDebug : public AlignerWorld {
 protected:
  void SetUp() override {
    AlignerWorld::SetUp();
    lemmas("котка 41\nвино 54\n");
    // cat: a noun whose type the English list gives; wine: a two-word
    // translation led by no noun; likes and red: words of no known type.
    translations(0, {{"cat", "котка"}, {"wine", "червено вино"}});
    translations(7, {{"red", "червен"}});
    translations(13, {{"likes", "харесва"}});
    translations(15, {{"likes", "се харесва"}});
    word_list("b_english_types", {{"cat", "12"}});
    load();
    tables();
    start_dir = data_.start_dir();
    english("My cat likes red wine.");
    bulgarian("Днес моята котка пак харесва червено вино.");
    gl_CORPUS_DEBUG_FILES = 1;
  }
  void TearDown() override {
    gl_CORPUS_DEBUG_FILES = 0;
    AlignerWorld::TearDown();
  }
  void select(std::string_view word) {
    const TextToken& t = sen_floorR[en_index(word)];
    right_.set_selection({t.offset, t.offset + long(std::strlen(t.word))});
  }
  // The file's lines as UTF-8, each with its "\r\n".
  std::vector<std::string> lines(const char* name) {
    const std::string text = read_file(start_dir / name);
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      end = end == std::string::npos ? text.size() : end + 2;
      out.push_back(u8(text.substr(at, end - at)));
      at = end;
    }
    return out;
  }
  int debug_files() {
    int found = 0;
    for (const char* f : kDebugFiles) found += fs::exists(start_dir / f) ? 1 : 0;
    return found;
  }
};

TEST_F(AlignerDebug, ALocateRunWritesTheFourFiles) {
  // The Bulgarian table ends in a token without a word: it gets no line.
  ASSERT_EQ(sen_nd2 - sen_floor2, 8);
  ASSERT_STREQ(sen_floor2[7].word, "");
  select("wine");
  find_bg_part(kAlignLocate, 0, 0, 0, 0);
  const struct {
    const char* file;
    std::vector<std::string> lines;
  } kCases[] = {
      // Key and translation, in the order of the window's words and the
      // rows; the noun type from the English list, the word splits by row kind.
      {"_____A.txt",
       {"N1 SWITCH cat  котка 12\r\n", "- likes  харесва\r\n", "- SE likes  се харесва\r\n",
        "- AD red  червен\r\n", "- N wine  червено вино\r\n"}},
      // The window's set, sorted without regard to case, with its counts.
      {"_____A20.txt",
       {"1 cat  1c\r\n", "2 likes  1c\r\n", "3 My  1c\r\n", "4 red  1c\r\n", "5 wine  1c\r\n",
        "6 вино  1c\r\n", "7 котка  1c\r\n", "8 харесва  2c\r\n", "9 червен  1c\r\n",
        "10 червено  1c\r\n"}},
      // The clicked word's translations, and the word itself: a
      // translation may keep a Latin word as it stands.
      {"_____A21.txt", {"1 wine  1c\r\n", "2 вино  1c\r\n", "3 червено  1c\r\n"}},
      // Tokens seen, index, window sum (0 until six tokens fill the ring),
      // best, the previous attempt's result (none in a locate run).
      {"_____A2000.txt",
       {"1. (0) 0.0 0.0 \r\n", "2. (1) 0.0 0.0 \r\n", "3. (2) 0.0 0.0 \r\n", "4. (3) 0.0 0.0 \r\n",
        "5. (4) 0.0 0.0 \r\n", "6. (5) 3.0 3.0 \r\n", "7. (6) 4.0 4.0 \r\n"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(lines(c.file), c.lines);
  }
  // The run itself is the same: the passage holds the clicked word's translation.
  ASSERT_GE(bg_start_save, 0);
  EXPECT_EQ(u8(sen_floor2[bg_end_save].word), "вино");
}

TEST_F(AlignerDebug, OnlyLocateRunsWithTheSwitchWriteThem) {
  platform::MemoryRichPane machine;
  hMachine = 0x500;
  hMachineRe = &machine;
  gl_CORPUS_COLOR = 0;
  gl_dir_res = start_dir;  // the test pass's files
  const struct {
    AlignMode mode;
    uint8_t test_pass, debug;
  } kCases[] = {
      {kAlignLocate, 0, 0},
      {kAlignOccurrences, 0, 1},
      {kAlignWalk, 0, 1},
      {kAlignWalk, 1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " test " << int(c.test_pass));
    gl_CORPUS_DEBUG_FILES = c.debug;
    select("wine");
    find_bg_part(c.mode, c.test_pass, 0, 1, 0);
    EXPECT_EQ(debug_files(), 0);
  }
  gl_CORPUS_DEBUG_FILES = 1;
  select("wine");
  find_bg_part(kAlignLocate, 0, 0, 0, 0);
  EXPECT_EQ(debug_files(), 4);
}

TEST_F(AlignerDebug, AFileThatCannotBeCreatedIsLeftOutAndTheRunGoesOn) {
  fs::create_directory(start_dir / "_____A20.txt");  // a folder in the file's place
  auto& boxes = platform::default_message_box_host();
  boxes.calls.clear();
  select("wine");
  find_bg_part(kAlignLocate, 0, 0, 0, 0);
  ASSERT_GE(bg_start_save, 0) << "the passage was found";
  EXPECT_EQ(u8(sen_floor2[bg_end_save].word), "вино");
  EXPECT_EQ(lines("_____A21.txt").size(), 3u);
  EXPECT_EQ(lines("_____A2000.txt").size(), 7u);
  EXPECT_EQ(lines("_____A.txt").size(), 5u);
  EXPECT_TRUE(fs::is_directory(start_dir / "_____A20.txt"));
  ASSERT_EQ(boxes.calls.size(), 1u) << "named once";
  EXPECT_NE(boxes.calls[0].text.find(u"_____A20"), std::u16string::npos);
}

}  // namespace
}  // namespace wb::corpustest
