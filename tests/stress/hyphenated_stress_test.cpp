#include "stress/hyphenated_stress.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;

// къща and вода are known with their lemma stress; лудо, мамо and годишен
// come from the lists only.
class HyphenatedStressTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("къща 41\nвода 41\n",
         {{"b_stress_file3", {{"къща_41", "к`ъща"}, {"вода_41", "вод`а"}}},
          {"b_S_alt", {{"лудо", "л`удо"}}},
          {"b_S_misspelling", {{"мамо", "м`амо"}}},
          {"b_S_single", {{"защо", "защ`о"}, {"ясно", "`ясно"}, {"бзик", "бз`ик"}}},
          {"b_S_unsorted", {{"мудо", "мудо"}}},
          {"b_bulgarian", {{"годишен", ""}}},
          {"b_bulgarian_secondpart", {{"годишен", ""}}},
          {"b_S3_prefer", {{"годишен", "год`ишен"}}},
          {"b_audio_replace_num", {{"7-ми-те", "седмите"}}}});
  }
  struct Case {
    const char* word;
    int spoken, annotate, keep_tail;
    int result;
    const char* out;  // compared when the result is 1
  };
  void check(const Case& c) {
    std::string out = "old";
    EXPECT_EQ(hyphenated_parts_with_stress(a(c.word), out, c.spoken, c.annotate, c.keep_tail),
              c.result)
        << c.word;
    if (c.result == 1) {
      EXPECT_EQ(u8(out), c.out) << c.word;
    }
  }
};

TEST_F(HyphenatedStressTest, PartsStressedOneByOne) {
  const Case cases[] = {
      {"къща", 0, 0, 0, 0, ""},                       // no hyphen
      {"", 0, 0, 0, 0, ""},
      {"къща-вода", 0, 0, 0, 1, "к`ъща-вод`а"},
      {"КЪЩА-Вода", 0, 0, 0, 1, "К`ЪЩА-Вод`а"},        // each part keeps its capitals
      {"път-се-къща", 0, 0, 0, 1, "п`ът-се-к`ъща"},    // a later clitic stays unmarked
      {"не-ми-къща", 0, 0, 0, 1, "не-м`и-к`ъща"},      // ... unless it follows не
      {"път-бзик", 0, 0, 0, 1, "п`ът-бз`ик"},          // a later one-syllable word
      {"вода-мамо", 0, 0, 0, 1, "вод`а-м`амо"},        // from a stress set
      {"5-къща", 0, 0, 0, 1, "к`ъща"},                // digits give nothing, not even "-"
      {"къща-5-вода", 0, 0, 0, 1, "к`ъща-вод`а"},
      {"къща-кхм", 0, 0, 0, 0, ""},                   // a part without any stress
      {"къща-мудо", 0, 0, 0, 0, ""},                  // a set value without a mark
  };
  for (const Case& c : cases) check(c);
}

TEST_F(HyphenatedStressTest, ListedTailsEndTheWord) {
  const Case cases[] = {
      {"къща-ски", 0, 0, 1, 1, "к`ъща-ски"},
      {"къща-ски", 0, 0, 0, 0, ""},
      {"вода-то", 0, 0, 1, 1, "вод`а-то"},
      {"вода-ите", 0, 1, 1, 1, "вод`а-ите"},          // no note after a tail
      {"къща-ми", 0, 0, 1, 1, "к`ъща-ми"},             // an unstressed clitic
      {"5-годишен", 0, 0, 1, 1, "годишен"},            // a listed second part
      {"по-годишен", 0, 0, 1, 1, "п`о-год`ишен"},      // but not after по-
  };
  for (const Case& c : cases) check(c);
}

TEST_F(HyphenatedStressTest, DrawnOutVowelsAndRepeatsAreRefused) {
  // Checked before the tail test: "а" alone would otherwise pass as a tail.
  const Case cases[] = {
      {"да-а", 0, 0, 1, 0, ""},
      {"а-а", 0, 0, 1, 0, ""},
      {"вода-а", 0, 0, 1, 0, ""},
      {"къща-у", 0, 0, 1, 1, "к`ъща-у"},  // у after а is no repeat: a tail
  };
  for (const Case& c : cases) check(c);
}

TEST_F(HyphenatedStressTest, NotesOfTheLastPart) {
  const Case cases[] = {
      {"къща-лудо", 0, 1, 0, 1, "к`ъща-л`удо (ALT)"},
      {"мамо-къща", 0, 1, 0, 1, "м`амо-к`ъща (MISSPELLING_NOT_FIRST_PART)"},
      {"лудо-къща", 0, 1, 0, 1, "л`удо-к`ъща ( ALT_NOT_FIRST_PART)"},
      {"къща-мамо", 0, 1, 0, 1, "к`ъща-м`амо (MISSPELLING!!!)"},
      {"къща-вода", 0, 1, 0, 1, "к`ъща-вод`а"},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(HyphenatedStressTest, SpokenSpellingOfStressedParts) {
  // An unstressed final а is said ъ; a part kept as written is not rewritten.
  const Case cases[] = {
      {"къща-вода", 1, 0, 0, 1, "к`ъщЪ-вод`а"},
      {"къща-ски", 1, 0, 1, 1, "к`ъщЪ-ски"},
      {"не-ми-къща", 1, 0, 0, 1, "не-м`и-к`ъщЪ"},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(HyphenatedStressTest, LimitsNeverOverrun) {
  std::string out;
  const std::string long_part = std::string(a("къща-")) + std::string(128, 'x');
  EXPECT_EQ(hyphenated_parts_with_stress(long_part.c_str(), out, 0, 0, 1), 0);
  // 130 parts of къща: the output passes 512 bytes long before the end.
  std::string many;
  for (int i = 0; i < 130; ++i) many += std::string(a("къща")) + "-";
  many.pop_back();
  EXPECT_EQ(hyphenated_parts_with_stress(many.c_str(), out, 1, 1, 1), 0);
  EXPECT_LE(out.size(), 512u + 64u);
  for (const char* odd : {"-", "---", "-къща", "къща-", "5-5-5", "1234567-89"}) {
    EXPECT_EQ(hyphenated_parts_with_stress(odd, out, 1, 1, 1), 0) << odd;
    EXPECT_EQ(get_multihyphens_stress(odd, &out), 0) << odd;
    EXPECT_LE(get_stutter_stress(odd, &out), 0) << odd;
  }
  const std::string six_hundred(600, '-');
  EXPECT_EQ(hyphenated_parts_with_stress(six_hundred.c_str(), out, 1, 1, 1), 0);
  EXPECT_EQ(get_multihyphens_stress(six_hundred.c_str(), &out), 0);
  EXPECT_EQ(get_stutter_stress(six_hundred.c_str(), &out), 0);
}

TEST_F(HyphenatedStressTest, SpelledOutWords) {
  struct {
    const char* word;
    int result;
    const char* out;
  } cases[] = {
      {"з-а-щ-о", 1, "защ`о"},
      {"в-о-д-а", 1, "вод`а"},
      {"к-ъ-щ-а", 1, "к`ъщЪ"},   // said as one word
      {"за-що", 0, ""},           // one hyphen only
      {"з-а-щ-о-о", 0, ""},       // not a word
      {"д-а", 0, ""},
  };
  for (auto c : cases) {
    std::string out = "old";
    EXPECT_EQ(get_multihyphens_stress(a(c.word), &out), c.result) << c.word;
    EXPECT_EQ(u8(out), c.out) << c.word;
    EXPECT_EQ(get_multihyphens_stress(a(c.word), nullptr), c.result) << c.word;
  }
  std::string long_word;
  for (int i = 0; i < 60; ++i) long_word += "a-";
  long_word += "a";  // 121 bytes
  std::string out;
  EXPECT_EQ(get_multihyphens_stress(long_word.c_str(), &out), 0);
}

TEST_F(HyphenatedStressTest, StutteredWords) {
  struct {
    const char* word;
    int result;
    const char* out;
  } cases[] = {
      {"з-з-защо", 1, "зъзъзащ`о"},
      {"я-я-ясно", 1, "яа`ясно"},
      {"д-д-да", 1, "дъдъда"},       // да stays unmarked
      {"з-з-з-з-защо", 1, "зъзъзъзащ`о"},  // a fourth opening is not written
      {"з--защо", 1, "зъзащ`о"},     // a run of hyphens is one separator
      {"до-до", 0, ""},               // the repeated part is the last part
      {"добре-добре", 0, ""},         // the opening is longer than 3 bytes
      {"з-вода", 0, ""},              // the word does not begin with the opening
      {"защо", -1, ""},
      {"з-з-", -1, ""},
      {"", 0, ""},
  };
  for (auto c : cases) {
    std::string out = "old";
    EXPECT_EQ(get_stutter_stress(a(c.word), &out), c.result) << c.word;
    if (c.result == 1) {
      EXPECT_EQ(u8(out), c.out) << c.word;
    }
  }
}

TEST_F(HyphenatedStressTest, NumeralsWithDigits) {
  struct {
    const char* word;
    int redno, secondpart;
  } cases[] = {
      {"21-ви", 1, 0},     {"21-ВИ", 1, 0},      {"5-и", 1, 0},        {"100-ните", 1, 0},
      {"21-ви-те", 0, 0},  {"ви-21", -1, -1},    {"21", 0, 0},         {"", -1, -1},
      {"5а-ви", 0, 0},     {"7-ми-те", 1, 0},       {"5-годишен", 0, 1},  {"5-къща", 0, 0},
      {"5а-годишен", 0, 0}, {"5-лудо", 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(is_chislo_redno(a(c.word)), c.redno) << c.word;
    EXPECT_EQ(is_chislo_secondpart(a(c.word)), c.secondpart) << c.word;
  }
  EXPECT_EQ(is_chislo_redno_suffix(a("-тата")), 1);
  EXPECT_EQ(is_chislo_redno_suffix(a("тата")), 0);
  EXPECT_EQ(is_chislo_redno_suffix(a("-ки")), 0);
  EXPECT_EQ(is_chislo_redno_suffix(nullptr), 0);
}

}  // namespace
}  // namespace wb
