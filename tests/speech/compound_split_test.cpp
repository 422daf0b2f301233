// The compound split into two recorded words, and the consonant tests.
#include <gtest/gtest.h>

#include "speech/compound_split.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::u8;

class CompoundSplit : public speech_test::SpeechTest {
 protected:
  // Words both listed and recorded.
  void recorded(std::initializer_list<const char*> list) {
    testkit::Rows listed, parts;
    for (const char* w : list) {
      listed.push_back({w, std::nullopt});
      parts.push_back({w, "ab/"});
    }
    set_b(speech_row::b_bulgarian, listed);
    set_b(speech_row::b_english_ao82, parts);
  }
  std::pair<std::string, std::string> split(const char* word, int expected) {
    std::string a = "junk", b = "junk";
    EXPECT_EQ(get_two_parts(cp(word), a, b), expected) << word;
    return {u8(a), u8(b)};
  }
};

TEST_F(CompoundSplit, TheFirstCutWithTwoRecordedHalves) {
  recorded({"водо", "вода", "провод", "пад", "водопад", "слънце", "мерка"});
  EXPECT_EQ(split("водопадслънце", 1), (std::pair<std::string, std::string>{"водопад", "слънце"}));
  EXPECT_EQ(split("слънцемерка", 1), (std::pair<std::string, std::string>{"слънце", "мерка"}));
  EXPECT_EQ(split("а", 0), (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(split("слънцезор", 0), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(CompoundSplit, AShortRecordedHalfEndsTheSearch) {
  recorded({"пад", "водопад", "вод", "опад"});
  // вод (three bytes) is listed and recorded: no split at all, although
  // водопад | ... or вод | опад would fit.
  split("водопадвод", 0);
  recorded({"мерка", "водопад", "ски"});
  split("водопадски", 0);  // the second half ски is short
}

TEST_F(CompoundSplit, CutsBetweenVowelsThatAreReadAsOneAreNotTried) {
  recorded({"стрий", "оком", "абвь", "омар", "мали", "йоком", "йкома"});
  split("стрийоком", 0);  // ий|о is never cut
  split("абвьомар", 0);   // no cut after ь
  split("малийкома", 0);  // и|й is cut only before "йо" ...
  EXPECT_EQ(split("малийоком", 1), (std::pair<std::string, std::string>{"мали", "йоком"}));  // ... as here
}

TEST_F(CompoundSplit, HalvesOfMoreThan127BytesAreNotReturned) {
  const std::string long_half(128, cp("а")[0]);
  const std::string word = long_half + cp("мерка");
  set_b(speech_row::b_bulgarian, {{u8(long_half), std::nullopt}, {"мерка", std::nullopt}});
  set_b(speech_row::b_english_ao82, {{u8(long_half), "ab/"}, {"мерка", "ab/"}});
  std::string a, b;
  EXPECT_EQ(get_two_parts(word, a, b), 0);
}

TEST(ConsonantTests, OnlyConsonantsAndTheLongestRun) {
  EXPECT_EQ(cyrillic_conson_only(cp("вс-")), 1);
  EXPECT_EQ(cyrillic_conson_only(""), 1);
  EXPECT_EQ(cyrillic_conson_only(cp("в`ъ")), 0);
  EXPECT_EQ(cyrillic_conson_only(cp("й")), 0);
  EXPECT_EQ(cyrillic_conson_max_continuous(cp("контраст")), 3);
  EXPECT_EQ(cyrillic_conson_max_continuous(cp("пространство")), 4);
  EXPECT_EQ(cyrillic_conson_max_continuous(cp("аеиоу")), 0);
  EXPECT_EQ(cyrillic_conson_max_continuous(cp("бгд")), 3);
}

}  // namespace
}  // namespace wb
