// Texts judged word by word: reading the marks, pairing a stresser's words
// with the line's, and scoring places and word types.
#include "tools/stress_check/judged_texts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/kit/utf8.h"

namespace wb::stress_check {
namespace {

using testkit::cp;
using testkit::u8;

std::vector<JudgedLine> judged(const std::string& utf8) {
  std::istringstream in(utf8);
  return read_judged(in);
}

// A stresser that answers from a table of whole lines (UTF-8).
Stresser answering(std::vector<std::pair<std::string, std::string>> lines) {
  return [lines](const std::string& line) {
    for (const auto& [plain, said] : lines)
      if (cp(plain) == line) return cyrillic_words(cp(said));
    return std::vector<std::string>{};
  };
}

TEST(JudgedTexts, ReadsMarkedWordsAndLeavesCommentsOut) {
  const std::vector<JudgedLine> lines =
      judged("# a comment\n\nПр`еди това не знаех.\r\nНа паркинга има 15 к`оли.\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(u8(lines[0].text), "Преди това не знаех.");
  EXPECT_EQ(lines[0].number, 3);
  ASSERT_EQ(lines[0].words.size(), 4u);
  EXPECT_EQ(u8(lines[0].words[0]), "Пр`еди");
  EXPECT_EQ(u8(lines[1].text), "На паркинга има 15 коли.");
  EXPECT_EQ(u8(lines[1].words.back()), "к`оли");
}

TEST(JudgedTexts, AMarkBeforeNoVowelNamesItsLine) {
  try {
    judged("Добре.\nНа`р ред.\n");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "line 2: a mark before no vowel");
  }
  EXPECT_THROW(judged("Накрая`\n"), std::runtime_error);
}

TEST(JudgedTexts, PairsWordsByTheirLetters) {
  const std::vector<std::string> plain = cyrillic_words(cp("Той видя сина си"));
  struct Case {
    const char* said;
    std::vector<const char*> paired;
  } cases[] = {
      {"Т`ой вид`я син`а си", {"Т`ой", "вид`я", "син`а", "си"}},
      // A spoken spelling (capitals, letters said otherwise) still pairs.
      {"т`ой фид`Ъ син`Ъ си", {"т`ой", "фид`Ъ", "син`Ъ", "си"}},
      // A word said otherwise and one left out: the rest by letters.
      {"т`ой гл`едаше син`а", {"т`ой", "", "син`а", ""}},
      {"т`ой допълнително вид`я син`а си", {"т`ой", "вид`я", "син`а", "си"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const std::vector<std::string> got = pair_words(plain, cyrillic_words(cp(c.said)));
    std::vector<std::string> shown;
    for (const std::string& g : got) shown.push_back(u8(g));
    EXPECT_EQ(shown, std::vector<std::string>(c.paired.begin(), c.paired.end()));
  }
}

TEST(JudgedTexts, ScoresPlacesAndTypes) {
  const std::vector<JudgedLine> lines = judged(
      "К`азах ти мн`ого пъти.\n"
      "Вече ти к`азах.\n"
      "По-вис`оки цени.\n");
  const JudgedScore s = score_judged(lines, answering({{"Казах ти много пъти.", "каз`ах ти мн`ого п`ъти"},
                                                       {"Вече ти казах.", "в`ече ти к`азах"},
                                                       {"По-високи цени.", "п`о-вис`оки цен`и"}}));
  EXPECT_EQ(s.words, 4);
  EXPECT_EQ(s.right, 3);  // a one-vowel part's own mark is no miss
  EXPECT_EQ(s.types, 3);  // казах twice, right once: a wrong type
  EXPECT_EQ(s.types_right, 2);
  ASSERT_EQ(s.misses.size(), 1u);
  EXPECT_EQ(s.misses[0], "К`азах -> каз`ах | Казах ти много пъти.");
}

TEST(JudgedTexts, AWordTheStresserLeftOutIsAMiss) {
  const JudgedScore s = score_judged(judged("Всичко е нар`ед.\n"), answering({}));
  EXPECT_EQ(s.words, 1);
  EXPECT_EQ(s.right, 0);
  ASSERT_EQ(s.misses.size(), 1u);
  EXPECT_EQ(s.misses[0], "нар`ед -> (none) | Всичко е наред.");
}

}  // namespace
}  // namespace wb::stress_check
