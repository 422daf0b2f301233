// How the word information run reads a selection: the selection text, the
// cleaned token, Latin phrases, the kind of token, the token under the
// caret and its label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/info/word_info.h"
#include "text/cp1251.h"

namespace wb {
namespace {

std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

TEST(WordInfoToken, SelectionTextLosesItsTrailingBreaksAndExtraBlanks) {
  struct Case {
    std::string in, out;
    int dropped;
  } cases[] = {
      {"cat\r", "cat", 1},
      {"cat\r\n\r", "cat", 3},
      {"  two   words ", "two words", 0},
      {"\r\r", "", 2},
      {"a\rb\r", "a\rb", 1},  // inner breaks stay for the cleaning
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    int dropped = -1;
    EXPECT_EQ(trim_selection_text(c.in, &dropped), c.out);
    EXPECT_EQ(dropped, c.dropped);
  }
}

TEST(WordInfoToken, CleaningDropsMarksAndJoinsLines) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\x93word\x94", "word"},         // typographic quotation marks
      {"\"word\"", "word"},
      {"don\x92t", "don't"},            // typographic apostrophe
      {cp("къ`ща"), cp("къща")},        // the stress mark
      {"well-\rknown", "well-known"},   // a hyphen at a line end joins the word
      {"two\rlines", "two lines"},
      {"word^41", "word"},              // cut at the first '^'
      {"a\tb", "a b"},
      {"a  \t b", "a b"},
      {"\x93", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(clean_token(c.in), c.out);
  }
}

TEST(WordInfoToken, LatinTokensCountTheirWordsAndOtherTokensAreEnglishUnlessCyrillic) {
  struct Case {
    std::string token;
    bool latin;
    std::string after;
    int words;
    bool bulgarian;
  } cases[] = {
      {"good morning to you", true, "good_morning_to_you", 4, false},
      {"cat", true, "cat", 1, false},
      {"1st place", true, "1st_place", 2, false},  // the second byte is Latin
      {"12 cats", false, "12 cats", 1, false},     // a number is English all the same
      {"-x", true, "-x", 1, false},
      {cp("къща"), false, cp("къща"), 1, true},
      {cp("Ёлка"), false, cp("Ёлка"), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    std::string t = c.token;
    int words = 0;
    EXPECT_EQ(latin_phrase(t, &words), c.latin);
    EXPECT_EQ(t, c.after);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(bulgarian_token(c.token), c.bulgarian);
  }
}

TEST(WordInfoToken, TheCaretTokenAndItsLabel) {
  // "The cat sat on the mat": words at offsets 0 4 8 12 15 19.
  const std::vector<TextToken> t = {{"The", "", 0}, {"cat", " ", 4}, {"sat", " ", 8},
                                    {"on", " ", 12}, {"the", " ", 15}, {"mat", " ", 19}};
  const TextToken* first = t.data();
  const TextToken* end = t.data() + t.size();
  struct Case {
    long caret;
    long index;
  } cases[] = {{0, 0}, {2, 0}, {4, 1}, {7, 1}, {13, 3}, {19, 5}, {40, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    EXPECT_EQ(caret_token(first, end, c.caret) - first, c.index);
  }
  // A text whose first word stands after blanks: a caret before it takes it.
  const std::vector<TextToken> u = {{"cat", "  ", 2}, {"sat", " ", 6}};
  EXPECT_EQ(caret_token(u.data(), u.data() + 2, 0), u.data());
  EXPECT_EQ(caret_token(first, first, 3), nullptr);

  EXPECT_EQ(position_label("mat", 17, 0), "mat 17");
  EXPECT_EQ(position_label("mat", 17, 5), "mat 17(5)");
  EXPECT_EQ(position_label(std::string(80, 'w').c_str(), 1, 0), std::string(63, 'w'));
}

TEST(WordInfoToken, TheParagraphOutlineListsEachParagraphWithTheClickedOneMarked) {
  // "Alpha beta.\r>Gamma delta\r>Eps": lines starting with '>' begin
  // paragraphs; the last token begins one that is not listed. A guard
  // token follows the table, as in the program's tables.
  const std::vector<TextToken> t = {{"Alpha", "", 0}, {"beta", " ", 6},   {"Gamma", ".\r>", 13},
                                    {"delta", " ", 19}, {"Eps", "\r>", 26}, {"", "", 0}};
  long grey = -1, line = -1;
  EXPECT_EQ(paragraph_outline(t.data(), t.data() + 5, 20, &grey, &line), "(13) Alpha beta\r(6) (13) Gamma delta\r");
  EXPECT_EQ(grey, 16);
  EXPECT_EQ(line, 16);
  // A click in the first paragraph: nothing grey, the caret at 0.
  EXPECT_EQ(paragraph_outline(t.data(), t.data() + 5, 7, &grey, &line), "(6) (13) Alpha beta\r(13) Gamma delta\r");
  EXPECT_EQ(grey, 0);
  // Without '>' lines: one line, the first line's words, the length up to the last word.
  const std::vector<TextToken> u = {{"a", "", 0}, {"b", " ", 2}, {"c", "\r", 4}, {"d", " ", 6}, {"", "", 0}};
  EXPECT_EQ(paragraph_outline(u.data(), u.data() + 4, 0, &grey, &line), "(0) (6) a b\r");
  // A long first line stops at 30 tokens.
  std::vector<TextToken> many;
  for (int i = 0; i < 40; ++i) many.push_back({"word", i ? " " : "", 5 * i});
  many.push_back({"", "", 0});
  const std::string one = paragraph_outline(many.data(), many.data() + 40, 0, &grey, &line);
  EXPECT_EQ(one, "(0) (195) " + [] {
    std::string s = "word";
    for (int i = 1; i < 30; ++i) s += " word";
    return s;
  }() + "\r");
}

}  // namespace
}  // namespace wb
