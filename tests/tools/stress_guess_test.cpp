// The stress learned from the endings of stressed words, for the words no
// list stresses.
#include "tools/start_folder/stress_guess.h"

#include <gtest/gtest.h>

#include "text/cp1251.h"

namespace wb::start_folder {
namespace {

std::string a(const char* utf8) { return cp1251::from_utf8(utf8); }

TEST(EndingStress, TheLongestSharedEndingOutweighsTheShorterOnes) {
  EndingStress learned;
  for (const char* w : {"п`иша", "зап`иша", "подп`иша", "ръкоп`ис",
                        // Most words in -а stress their last vowel.
                        "вод`а", "жен`а", "сестр`а", "земл`я", "стен`а", "игл`а", "глав`а", "звезд`а"})
    learned.learn(a(w));
  struct {
    const char* word;
    int vowel;
  } cases[] = {
      {"напиша", 2},   // "иша": пиша, запиша, подпиша
      {"НАПИША", 2},   // case is no matter
      {"трева", 2},    // "а": the last vowel
      {"стрела", 2},
      {"кит", 1},      // one vowel
      {"прозорец", 0}, // no learned word ends in -ц
  };
  for (const auto& c : cases) EXPECT_EQ(learned.guess(a(c.word)), c.vowel) << c.word;
}

TEST(EndingStress, ThePlaceAClassTakesComesBeforeThePlaceOfOtherWords) {
  EndingStress learned;
  // The words in -ека split: nouns of the class "n" stress the stem, verbs
  // of the class "v" their last vowel.
  for (const char* w : {"апт`ека", "библиот`ека", "ипот`ека", "л`одка", "ш`апка"}) learned.learn(a(w), "n");
  for (const char* w : {"пек`а", "тек`а", "влек`а"}) learned.learn(a(w), "v");
  EXPECT_EQ(learned.guess(a("сека"), "v"), 2);
  EXPECT_EQ(learned.guess(a("сека"), "n"), 1);
  EXPECT_EQ(learned.guess(a("сека")), 1);  // no class: the shorter -ка, most of them nouns
}

TEST(EndingStress, APlaceTheSharingWordsNeverStressGetsNoWeight) {
  EndingStress learned;
  // Every word in -ността stresses its stem, the third vowel from the end;
  // the other words in -а stress the last one.
  for (const char* w : {"възм`ожността", "отгов`орността", "акт`ивността", "с`ъщността"}) learned.learn(a(w));
  for (const char* w : {"автомобил`а", "университет`а", "министерств`а"}) learned.learn(a(w));
  EXPECT_EQ(learned.guess(a("производителността")), 5);
  EXPECT_EQ(learned.guess(a("писта")), 2);  // -та alone: the -а words' place
  EXPECT_EQ(learned.learned(), 7);
}

TEST(EndingStress, OnlyWordsWithOneMarkBeforeAVowelAreLearned) {
  EndingStress learned;
  for (const char* w : {"з`ал`ива", "в`ода-в`ода", "вод`", "в`ъ", "вода", "в`тора"}) learned.learn(a(w));
  EXPECT_EQ(learned.learned(), 0);
  EXPECT_EQ(learned.guess(a("нива")), 0);
}

}  // namespace
}  // namespace wb::start_folder
