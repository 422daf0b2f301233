/*
 * Checks how a word's definition from wl_english2 is laid out and coloured in a memory pane, and
 * what is printed instead when the word is unknown, has no definition or refers to another word.
 * The fixture fills two word lists and points two global handles at further panes, which receive
 * copies when the last argument is 1. The printer adds to what the pane already holds, so a test
 * that wants a fresh result empties the pane between calls.
 */
#include "dictionary/english_definition.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

constexpr COLORREF kCopy = 0x7C3816;
constexpr COLORREF kWord = 0x2A00FF;
const std::string kRule = "\n-------------------- Eng to Eng ------------------------\n\n";

class EnglishDefinitionTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    // '#' separates the senses of a value. Two rows prepare special cases: bare has no value, and
    // dogs refers to dog, which wl_english holds but this list does not.
    set_m(mrow::wl_english2,
          {{"cat", "(kat) n small feline, a Cat#(kat) vt to hoist (in: ships) (C2) (W3) + anchor"},
           {"cats", "pl. of cat"},
           {"dogs", "pl. of dog"},
           {"bare", std::nullopt}});
    set_m(mrow::wl_english, words({"cat", "dog"}));
    hAddReShort3 = &short3;
    hAddReLong = &long_pane;
  }
  MemoryRichPane pane, short3, long_pane;
};

TEST_F(EnglishDefinitionTest, SensesOnTheirOwnLinesWithHighlights) {
  print_English_definition(&pane, "cat", 0);
  const std::string line = "cat (kat) n small feline, a Cat\n(kat) vt to hoist (in: ships) (C2) (W3) + anchor";
  EXPECT_EQ(text_of(pane), line + "\n\n");
  EXPECT_TRUE(looks(pane, 0, 3, {kWord, true}));
  // The search text starts at the closing bracket, so +2 steps over it and the blank to reach the
  // part of speech.
  EXPECT_TRUE(looks(pane, find_in(pane, ") n ") + 2, 1, {0, true}));
  EXPECT_TRUE(looks(pane, find_in(pane, ") vt ") + 2, 2, {0, true}));
  EXPECT_TRUE(looks(pane, find_in(pane, "Cat"), 3, {0xFF5500, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "in:"), 3, {kWord, false}));
  // Five positions take in both brackets and the blank after them.
  EXPECT_TRUE(looks(pane, find_in(pane, "(C2"), 5, {0x7C3816, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "(W3"), 5, {0x7F007F, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "+"), 1, {kWord, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "small"), 5, {0, false}));
  EXPECT_EQ(text_of(short3), "");
  // A second definition comes under the rule.
  print_English_definition(&pane, "bare", 0);
  EXPECT_EQ(text_of(pane), line + "\n\n" + kRule + "bare +en2, no definition\n\n");
  EXPECT_TRUE(looks(pane, find_in(pane, "-----"), 20, {kCopy, false}));
}

TEST_F(EnglishDefinitionTest, DictionaryWindowCopies) {
  print_English_definition(&pane, "cat", 1);
  print_English_definition(&pane, "cat", 1);
  const std::string raw = "cat (kat) n small feline, a Cat#(kat) vt to hoist (in: ships) (C2) (W3) + anchor";
  // The raw copies pile up in short3, '#' included, while long_pane holds the definition just once
  // after two calls.
  EXPECT_EQ(text_of(short3), raw + "\n" + raw + "\n");
  EXPECT_TRUE(looks(short3, 0, 3, {kCopy, true}));
  EXPECT_TRUE(looks(short3, 3, 10, {kCopy, false}));
  EXPECT_EQ(text_of(long_pane),
            "cat (kat) n small feline, a Cat\n(kat) vt to hoist (in: ships) (C2) (W3) + anchor\n");
}

TEST_F(EnglishDefinitionTest, ReferenceFollowedWithoutRule) {
  print_English_definition(&pane, "cats", 0);
  EXPECT_EQ(text_of(pane),
            "cats pl. of cat\n\ncat (kat) n small feline, a Cat\n(kat) vt to hoist (in: ships) (C2) "
            "(W3) + anchor\n\n");
  pane.set_text(u"");
  print_English_definition(&pane, "dogs", 0);
  EXPECT_EQ(text_of(pane).rfind("dogs pl. of dog\n\ndog -en2\n", 0), 0u);
}

TEST_F(EnglishDefinitionTest, UnknownWordAndApostropheForm) {
  print_English_definition(&pane, "catz", 0);
  std::string t = text_of(pane);
  EXPECT_EQ(t.rfind("catz -en2\n\n", 0), 0u);
  EXPECT_NE(t.find("cat (kat) n small feline"), std::string::npos);  // a suggestion's definition
  pane.set_text(u"");
  print_English_definition(&pane, "cat's", 0);
  t = text_of(pane);
  EXPECT_EQ(t.rfind("cat's -en2\n\n", 0), 0u);
  EXPECT_NE(t.find("-------------------- derivative ------------------------\n\ncat (kat)"),
            std::string::npos);
  EXPECT_EQ(gl_aposcase, 1);
}

TEST_F(EnglishDefinitionTest, NothingWithoutTheList) {
  // With an empty list not even the "-en2" line of an unknown word is printed.
  m_glob[mrow::wl_english2].count = 0;
  print_English_definition(&pane, "cat", 1);
  EXPECT_EQ(text_of(pane), "");
}

TEST_F(EnglishDefinitionTest, LongDefinitionIsCutForDisplay) {
  // Eleven bytes to start with and eleven more per round: the loop stops at 819 pieces, 9009
  // bytes.
  std::string v = "(x) n first";
  while (v.size() < 9000) v += "#sense text";
  set_m(mrow::wl_english2, {{"big", v}});
  print_English_definition(&pane, "big", 0);
  std::string t = text_of(pane);
  EXPECT_NE(t.find(" CHARS CUT]"), std::string::npos);
  EXPECT_LT(t.size(), 8100u);
  // The cut applies to the shown text alone; the stored value keeps its full length.
  EXPECT_EQ(cp1251::to_utf8(m_glob[mrow::wl_english2].first[0].value.get()), v);
}

}  // namespace
}  // namespace wb::entrytest
