#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/cp1251.h"
#include "spelling/stress_verdicts.h"
#include "stress/stress_sets.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;
namespace col = stress_verdict_colour;

constexpr std::string_view kLemmas =
    "жена 41\n"
    "чета 41\n"
    "чета 145az\n"
    "садя 174az\n"
    "горя 167az_\n"
    "град 1\n"
    "амче 188\n"
    "Иван name\n"
    "пера 41\n"
    "пера 145az\n"
    "пера 188\n"
    "сера 41\n"
    "вода 41\n"
    "майка 41\n";

struct Verdict {
  std::string text;  // UTF-8
  COLORREF colour = 0;
  int length = 0;
  uint8_t settled = 0;
};

class StressVerdictsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load(kLemmas, {{"b_S3_bulk", {{"пара", "п`ар`а"}, {"сега", "с`ег`а"}, {"садя", "сад`я"}}},
                   {"b_stress_file3", {{"майка_41", "м`айка"}}},
                   {"b_bulgarian_new", {{"вода_41", std::nullopt}}},
                   {"b_audio_replace", {{"сера", "с`ера"}, {"пера", std::nullopt}}}});
  }
  static Verdict stress(const char* utf8) {
    Verdict v;
    char text[kGlSugSize];
    std::memset(text, 'x', sizeof text);
    v.length = get_lensug_stress(a(utf8), text, &v.colour);
    v.text = u8(text);
    EXPECT_EQ(size_t(v.length), std::strlen(text)) << utf8;
    return v;
  }
  static Verdict input(const char* utf8, uint8_t settled = 0) {
    Verdict v;
    v.settled = settled;
    char text[kGlSugSize];
    v.length = get_lensug_input(a(utf8), text, &v.colour, &v.settled);
    v.text = u8(text);
    EXPECT_EQ(size_t(v.length), std::strlen(text)) << utf8;
    return v;
  }
};

// ------------------------------------------------------------ stress mode

TEST_F(StressVerdictsTest, StressModeTable) {
  struct Case {
    const char* word;
    const char* text;
    COLORREF colour;
  } cases[] = {
      // A marked word in no list: the word itself, then its spoken spelling
      // (nothing to say for an unstressed ending).
      {"к`ъща", " -> к`ъща", col::kMarked},
      // Marked, the stressed ending reduced by the rules.
      {"сад`я", " -> сад`я (става садЙ`Ъ)", col::kMarked},
      {"Сад`я", " -> Сад`я (става СадЙ`Ъ)", col::kMarked},
      // Marked, undecidable: the forced spoken spelling is offered.
      {"гор`я", " -> гор`я | горЙ`Ъ", col::kSpoken},
      {"ГОР`Я", " -> ГОР`Я | ГОРЙ`Ъ", col::kSpoken},
      // Unknown words: the ending is written as stressed.
      {"звъня", " -> звън`Я", col::kGuessed},
      {"звъна", " -> звън`А", col::kGuessed},
      {"звънят", " -> звън`ЯТ", col::kGuessed},
      {"звънат", " -> звън`АТ", col::kGuessed},
      {"дом", " -> дом", col::kGuessed},
      {"ят", " -> ят", col::kGuessed},  // too short for a rule
      // The four listed words keep their text and get the spoken colour.
      {"кума", " -> кум`А", col::kSpoken},
      // Variable stress: the variants; the last one gives the spoken spelling.
      {"пара", " -> п`ара | пар`а", col::kPlain},
      {"Сега", " -> С`ега | Сег`а", col::kPlain},
      // Half-stress spellings.
      {"п'от", " -> под", col::kMarked},
      {"П'от", " -> Под", col::kMarked},
      {"П'ОТ", " -> ПОД", col::kMarked},
      {"прод'а", " -> прод'а", col::kMarked},
  };
  for (const Case& c : cases) {
    Verdict v = stress(c.word);
    EXPECT_EQ(v.text, c.text) << c.word;
    EXPECT_EQ(v.colour, c.colour) << c.word;
  }
}

TEST_F(StressVerdictsTest, UnmarkedKnownWordTakesItsFormFromTheDictionary) {
  // One vowel: the dictionary form is stressed by the one-vowel rule and has
  // nothing to reduce; the shown text is the guessed ending.
  Verdict v = stress("жена");
  EXPECT_EQ(v.text, " -> жен`А");
  EXPECT_EQ(v.colour, col::kGuessed);
}

TEST_F(StressVerdictsTest, SingleVariableStressVariantIsTheStressedForm) {
  // A one-mark value is copied; that stressed word, not the unmarked one,
  // is what the spoken spelling is made of.
  Verdict v = stress("садя");
  EXPECT_EQ(v.text, " -> сад`я (става садЙ`Ъ)");
  EXPECT_EQ(v.colour, col::kPlain);
}

TEST_F(StressVerdictsTest, StressModeCutsToTheBuffer) {
  char small[8];
  std::memset(small, 'x', sizeof small);
  COLORREF c = 0;
  int n = get_lensug_stress(a("звъня"), small, &c, sizeof small);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(u8(small), " -> звъ");
  // A very long word keeps its ending rather than a cut mark.
  std::string longw(200, "а"_cp[0]);
  char text[kGlSugSize];
  n = get_lensug_stress(longw.c_str(), text, &c);
  EXPECT_EQ(std::string(text).find('`'), std::string::npos);
  EXPECT_EQ(n, int(std::strlen(text)));
}

// ------------------------------------------------------------ lemma mode

TEST_F(StressVerdictsTest, NonLemmaIsSettledWithAnEmptyArrow) {
  for (const char* w : {"жени", "непознато", ""}) {
    Verdict v = input(w);
    EXPECT_EQ(v.text, " -> ") << w;
    EXPECT_EQ(v.length, 4) << w;
    EXPECT_EQ(v.colour, col::kSettled) << w;
    EXPECT_EQ(v.settled, 1) << w;
  }
}

TEST_F(StressVerdictsTest, LemmaModeTable) {
  struct Case {
    const char* word;
    const char* text;
    COLORREF colour;
    uint8_t settled;
  } cases[] = {
      {"жена", " -> ж`ена | жен`а", col::kPlain, 0},          // one reading
      {"Жена", " -> ж`ена | жен`а", col::kPlain, 0},          // lower-cased variants
      {"чета", " -> ч`ета^41 | чет`а^41", col::kTwoReadings, 0},
      {"пера", " -> п`ера^41 | пер`а^41", col::kManyReadings, 0},  // no value in b_audio_replace
      {"град", " -> гр`ад", col::kSettled, 1},                // one vowel
      {"амче", " -> `амче | амч`е", col::kSettled, 1},        // spoken without stress
      {"майка", " -> м`айка | майк`а", col::kSettled, 1},     // b_stress_file3
      {"вода", " -> в`ода | вод`а", col::kSettled, 1},        // b_bulgarian_new
      {"сера", " -> с`ера | сер`а", col::kSettled, 1},        // b_audio_replace
      {"Иван", " -> `Иван | Ив`ан", col::kSettled, 1},        // proper name: case kept
  };
  for (const Case& c : cases) {
    Verdict v = input(c.word);
    EXPECT_EQ(v.text, c.text) << c.word;
    EXPECT_EQ(v.colour, c.colour) << c.word;
    EXPECT_EQ(v.settled, c.settled) << c.word;
  }
}

TEST_F(StressVerdictsTest, SettledFlagIsNeverCleared) {
  Verdict v = input("жена", 1);
  EXPECT_EQ(v.colour, col::kPlain);
  EXPECT_EQ(v.settled, 1);
  // Null outputs are allowed.
  char text[kGlSugSize];
  EXPECT_EQ(get_lensug_input(a("жена"), text, nullptr, nullptr), v.length);
}

}  // namespace
}  // namespace wb
