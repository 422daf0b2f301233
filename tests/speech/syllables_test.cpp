// The syllable split: normalisation and cutting, on the worked examples,
// with a small word list where the rules ask for one.
#include <gtest/gtest.h>

#include "speech/syllables.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::u8;

class Syllables : public speech_test::SpeechTest {};

TEST_F(Syllables, NormalisationFoldsMarksCaseAndSpellings) {
  const std::pair<const char*, const char*> cases[] = {
      {"Бо`ян", "боян"},     {"йуг", "юг"},       {"мйсто", "мисто"}, {"сьомга", "сйомга"},
      {"Хьюстън", "хюстън"}, {"штух", "щух"},     {"сладт", "слат"},  {"трупп", "труп"},
      {"ааааа", "а"},        {"д'а", "да"},       {"сйа", "ся"},      {"майййка", "майка"},
      {"ьов", "йов"},        {"ьт", "ът"},        {"ьа", "ъа"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    std::string w = cp(in);
    normalize_word(w);
    EXPECT_EQ(u8(w), out);
  }
}

TEST_F(Syllables, ListedWordsKeepDoubledLettersAndTheirSoftSign) {
  set_b(speech_row::b_bulgarian, words({"ссора", "штатски"}));
  std::string w = cp("ссора");
  normalize_word(w);
  EXPECT_EQ(u8(w), "ссора");
  w = cp("штатски");
  normalize_word(w);
  EXPECT_EQ(u8(w), "штатски");
  // A soft sign between consonants becomes ъ only where the changed word is listed.
  w = cp("пъртьтк");
  normalize_word(w);
  EXPECT_EQ(u8(w), "пъртьтк");
  set_b(speech_row::b_bulgarian, words({"бъкт"}));
  w = cp("бькт");
  normalize_word(w);
  EXPECT_EQ(u8(w), "бъкт");
}

TEST_F(Syllables, WordsAreCutAsTheWorkedExamplesShow) {
  const std::pair<const char*, const char*> cases[] = {
      {"сестра", "се стра"},         {"контрол", "кон трол"},     {"гражданство", "гра ждан ство"},
      {"страна", "стра на"},         {"майка", "май ка"},         {"бойко", "бой ко"},
      {"майонеза", "май о не за"},   {"миялник", "ми ял ник"},    {"поезия", "по е зи я"},
      {"радио", "ра ди о"},          {"йогурт", "йо гурт"},       {"аудиовизуален", "аудио ви зу а лен"},
      {"шоуто", "шо у то"},          {"12-ти", "12 ти"},          {"бг", "бг"},
      {"ааааа", "а"},                {"Бо`ян", "бо ян"},          {"преди-после", "пре ди по сле"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    std::string syllables;
    EXPECT_EQ(generate_syllables(cp(in), syllables), 1);
    EXPECT_EQ(u8(syllables), out);
  }
}

TEST_F(Syllables, PrefixOfTheSecondTableNeedsAKnownRest) {
  std::string s;
  set_b(speech_row::b_bulgarian, words({"герой"}));
  ASSERT_EQ(generate_syllables(cp("супергерой"), s), 1);
  EXPECT_EQ(u8(s), "супер ге рой");
  // An ending of the forbidding table keeps the number whole for the cut.
  set_b(speech_row::b_bulgarian, words({"ите"}));
  ASSERT_EQ(generate_syllables(cp("десетите"), s), 1);
  EXPECT_EQ(u8(s), "де се ти те");
}

// A prefix before a listed word keeps its letters: the cluster tables
// would give "про и зво ди те ля", "по дре дба", "бе зо па сен". A start
// that only looks like a prefix (no listed word behind it) and a cut the
// tables already make at the prefix's end are left as they were.
TEST_F(Syllables, ACutNeverCrossesTheEndOfAPrefix) {
  set_b(speech_row::b_bulgarian, words({"водителя", "редба", "опасен", "вестен", "раждат", "виден", "ремонт"}));
  const std::pair<const char*, const char*> cases[] = {
      {"производителя", "про из во ди те ля"},
      {"подредба", "под ред ба"},
      {"безопасен", "без о па сен"},
      {"произв`одителя", "про из во ди те ля"},
      {"известен", "из ве стен"},
      {"непредвиден", "не пред ви ден"},
      {"пораждат", "по ра ждат"},
      {"обратно", "о брат но"},
      {"отрема", "о тре ма"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    std::string syllables;
    EXPECT_EQ(generate_syllables(cp(in), syllables), 1);
    EXPECT_EQ(u8(syllables), out);
  }
  EXPECT_EQ(prefix_ends(cp("производителя")), (std::vector<size_t>{3, 5}));
  EXPECT_TRUE(prefix_ends(cp("обратно")).empty());
}

// A compound of two listed words, the first ending in its linking vowel,
// is cut at their boundary (просто|смъртни, not прос|тос|мърт|ни); halves
// the lists do not both hold leave the tables to cut.
TEST_F(Syllables, ACutNeverCrossesTheBoundaryOfACompound) {
  set_b(speech_row::b_bulgarian, words({"просто", "смъртни", "тъмно", "зелен", "бяло", "смяна"}));
  const std::pair<const char*, const char*> cases[] = {
      {"простосмъртни", "про сто смърт ни"},
      {"Простосм`ъртни", "про сто смърт ни"},
      {"тъмнозелен", "тъм но зе лен"},
      {"простосмяната", "про стос мя на та"},  // смяната is not listed
      {"бялосмяна", "бя ло смя на"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    std::string syllables;
    EXPECT_EQ(generate_syllables(cp(in), syllables), 1);
    EXPECT_EQ(u8(syllables), out);
  }
  EXPECT_EQ(compound_end(cp("простосмъртни")), 6u);
  EXPECT_EQ(compound_end(cp("смъртни")), 0u);
}

// The stressed syllable of a split, by the word's mark; counted from the
// end when the split's spelling lost a vowel (doubled letters made one).
TEST_F(Syllables, TheStressedSyllableIsTheOneOfTheMarkedVowel) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"произв`одителя", "про из во ди те ля", 2},
      {"пор`аждат", "по ра ждат", 1},
      {"к`отка", "кот ка", 0},
      {"кооперац`ия", "ко пе ра ци я", 3},
      {"д'ума", "ду ма", 0},
      {"котка", "кот ка", -1},
      {"бг`", "бг", -1},
  };
  for (const auto& [word, syllables, stressed] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(stressed_syllable(cp(word), cp(syllables)), stressed);
  }
}

TEST_F(Syllables, WordsThatAreSpelledInstead) {
  set_b(speech_row::b_audio_replace, words({"виж"}));
  for (const char* word : {"123", "г-н", "бул.", "виж", "-"}) {
    SCOPED_TRACE(word);
    std::string s;
    EXPECT_EQ(generate_syllables(cp(word), s), -1);
  }
  // Only the lone hyphen, which leaves nothing to cut, is a problem to show.
  const auto boxes = box_texts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Problem - nothing in buffer |-|");
}

TEST_F(Syllables, AVeryLongWordIsCutWhole) {
  std::string word;
  for (int i = 0; i < 400; ++i) word += cp("ба");
  std::string s;
  ASSERT_EQ(generate_syllables(word, s), 1);
  EXPECT_EQ(s.size(), 400u * 3 - 1);  // 400 syllables, nothing cut off
}

}  // namespace
}  // namespace wb
