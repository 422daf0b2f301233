/*
 * Checks the two functions that cut a line of context around a token of the main table.
 * get_context_string() takes a window of words to the left and right, can set the word between
 * bars and can show control characters as visible signs; get_context_string_sent() keeps to the
 * sentence. Both write into the caller's buffer and return 1, or -1 for a token outside the main
 * table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pipeline/tokens/context_lines.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

using testkit::cp;
using testkit::u8;

class ContextLinesTest : public testkit::RunWorld {
 protected:
  // Fills the main table from 1251 text; the index of the token whose word is `w`.
  void fill(const std::string& text) {
    smakeR();
    fill_token_table_plain(main_token_table, text);
  }
  const TextToken* find(const char* w) {
    // The first match wins, so a word looked up must occur once in the text. A missing word fails
    // the test but yields the first token, which keeps the pointer usable.
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
      if (std::string(t->word) == w) return t;
    ADD_FAILURE() << w;
    return sen_floorR;
  }
  std::string line(unsigned left, unsigned right, const char* w, int mark = 1, int visible = 1) {
    EXPECT_EQ(get_context_string(left, right, find(w), mark, visible, out_), 1);
    return out_;
  }
  std::string sent(unsigned left, const char* w) {
    EXPECT_EQ(get_context_string_sent(left, find(w), out_), 1);
    return out_;
  }
  static std::string words(int from, int to) {  // "w<from> ... w<to>"
    std::string s;
    for (int i = from; i <= to; ++i) s += (i > from ? " w" : "w") + std::to_string(i);
    return s;
  }
  char out_[kContextLineSize];
};

TEST_F(ContextLinesTest, LongSentenceGetsTwoMoreWordsEachSide) {
  fill("Start. " + words(0, 40) + ".");
  // The window of 6 and 4 grows to 8 and 6: w7 to w14 before the word, w16 to w21 after it.
  EXPECT_EQ(line(6, 4, "w15"), words(7, 14) + " |w15| " + words(16, 21));
  EXPECT_EQ(line(6, 4, "w15", 0), words(7, 21));
}

TEST_F(ContextLinesTest, WindowWidensToSentenceBorders) {
  fill("aa bb cc. s1 s2 s3 w0 s5 s6 s7 s8 s9?! tail words here");
  // The sentence starts 3 words back: the line starts at its first word.
  // It ends 2 words after the window (s5 to s7) and closes with its marks.
  EXPECT_EQ(line(3, 3, "w0"), "s1 s2 s3 |w0| s5 s6 s7 s8 s9?!");
}

TEST_F(ContextLinesTest, LastWordsRunToTheTextEnd) {
  fill("one two three four?!");
  EXPECT_EQ(line(6, 4, "three"), "one two |three| four?!");
  fill(cp("Ред\r\n\r\nдва\tтри     четири") + "\xA0" + cp("пет."));
  // The bytes spell "два" in code page 1251. Two line breaks shrink to one sign, the tab gets its
  // own, five blanks become two and the no-break space a plain blank.
  EXPECT_EQ(u8(line(6, 4, "\xe4\xe2\xe0")), "Ред¶|два|›три  четири пет.");
}

TEST_F(ContextLinesTest, VisibleOffKeepsControlsAndCapitalisesTheIdTag) {
  fill("x\t$id = 5 y");
  EXPECT_EQ(line(6, 4, "x", 0, 0), "x\t$Id = 5 y");
}

TEST_F(ContextLinesTest, SentenceLine) {
  fill("Prev. a " + words(0, 12) + ". Next one.");
  EXPECT_EQ(sent(11, "w2"), "a " + words(0, 6) + "\r\n");  // four words follow
  // Only w11 and w12 follow, so the line ends with the sentence and gets no line break, unlike the
  // cut line above.
  EXPECT_EQ(sent(11, "w10"), "a " + words(0, 12) + ".");
  EXPECT_EQ(sent(2, "w10"), words(8, 12) + ".");  // at most `left` words back
}

TEST_F(ContextLinesTest, TokensOutsideTheMainTableGiveMinusOne) {
  fill("main words");
  smake();
  fill_token_table_plain(dictionary_token_table, "dictionary words");
  // Old content in the buffer shows that a refused call empties it rather than leaving it
  // untouched.
  std::strcpy(out_, "junk");
  EXPECT_EQ(get_context_string(6, 4, sen_floor, 1, 1, out_), -1);
  EXPECT_STREQ(out_, "");
  EXPECT_EQ(get_context_string_sent(11, sen_floor, out_), -1);
  EXPECT_EQ(get_context_string(6, 4, nullptr, 1, 1, out_), -1);
}

TEST_F(ContextLinesTest, LineStaysInsideTheBuffer) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(60, char('a' + i % 26)) + " ";
  fill(text);
  char small[50];
  ASSERT_EQ(get_context_string(11, 6, sen_floorR + 12, 1, 1, small, sizeof small), 1);
  // One word of 60 letters already exceeds the 50 bytes, so the line is cut inside a word at 49
  // characters, leaving room for the terminating zero.
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
  ASSERT_EQ(get_context_string(11, 6, sen_floorR + 12, 1, 1, out_), 1);
  EXPECT_LT(std::strlen(out_), kContextLineSize);
}

}  // namespace
}  // namespace wb
