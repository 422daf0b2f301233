#include "stress/unknown_stress.h"

#include <gtest/gtest.h>

#include <string>

#include "stress/stress_marks.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;

// вода, барака, вълна, кота, кот, арак and рак are known with their stress.
class UnknownStressTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("вода 41\nбарака 41\nвълна 41\nкота 41\nкот 1\nарак 1\nрак 1\n",
         {{"b_stress_file3",
           {{"вода_41", "вод`а"},
            {"барака_41", "бар`ака"},
            {"вълна_41", "вълн`а"},
            {"кота_41", "к`ота"},
            {"кот_1", "к`от"},
            {"арак_1", "ар`ак"},
            {"рак_1", "р`ак"}}},
          {"b_S_single", {{"Кемп", "К`емп"}}},
          {"b_S_unsorted", {{"Торп", "Торп"}}}});
  }
  void TearDown() override {
    set_stress_suggestion_source(nullptr);
    StressFixture::TearDown();
  }
};

TEST_F(UnknownStressTest, CorrectionOffUAndEr) {
  struct {
    const char* word;
    int n, expected;
  } cases[] = {
      {"вода", 2, 2},    {"вода", 5, 5},     // no such vowel: as given
      {"ауа", 2, 3},     // у between а and а: one on
      {"маута", 2, 1},   // у after а: one back
      {"гуаш", 1, 2},    // у before а, also as the first vowel
      {"мъгъл", 2, 1},   // ъ: one back
      {"бъкъртъ", 3, 1}, // ъ after ъ: two back
      {"пакъл", 2, 1},   {"уъ", 2, 2},       // ъ right after a first у stays
      {"махукъ", 3, 2},  // back to у after х: stays on у
      {"аукъ", 3, 1},    // back to у after а: one more back
      {"", 1, 1},
  };
  for (auto c : cases) EXPECT_EQ(fix_stress(a(c.word), c.n), c.expected) << c.word << " " << c.n;
}

TEST_F(UnknownStressTest, GuessFromTheFirstSuggestion) {
  struct {
    const char* word;
    const char* suggestions;
    int expected;
  } cases[] = {
      {"вуда", " -> вода | вади", 2},             // same syllable count: its stress
      {"водаа", " -> вода", 2},                   // the word has more letters
      {"вод", " -> вода", 1},                     // fewer letters: not past its vowels
      {"брака", " -> барака", 1},                 // a vowel missing before the stress
      {"барака", " -> брака | барака", 2},        // not known: the ending rules
      {"брака", " -> две думи | барака", 1},      // a two-word item is passed over
      {"брака", " -> барака (рядко) | вади", 1},  // a note after the item
      {"брака", " -> (нищо) | барака", 2},        // an item in parentheses ends the list
      {"вадааа", " -> no suggestions", 3},        // V = 4: past the middle
      {"вадааа", " (някоя бележка)", 3},
      {"хипотетически", " -> вода", 4},           // lengths too far apart: the endings
  };
  for (auto c : cases)
    EXPECT_EQ(guess_stress_from_suggestion_text(a(c.word), a(c.suggestions)), c.expected)
        << c.word << c.suggestions;
}

TEST_F(UnknownStressTest, GuessFromEndingsAndTheMiddle) {
  struct {
    const char* word;
    int expected;
  } cases[] = {
      {"хипотетически", 4},   // -ически: V - 2
      {"химическият", 2},     // -ическият: V - 3
      {"македонският", 2},    // -ският: V - 2, then the middle
      {"пасиански", 3},       // -иански: V - 1
      {"маратон", 3},         // -он: the last vowel
      {"робинсон", 2},        // -сон is no -он: the middle
      {"адюлтер", 3},         // дю anywhere: the last vowel
      {"мадрид", 2},          // V = 2: the second vowel
      {"пепъл", 1},           // ... unless it is ъ
      {"бркн", 1},            // no vowel at all
      {"", 1},
      {"иранията", 1},        // -иранията: V - 4
      {"имплементирате", 4},  // the -ирам verbs: V - 2
      {"дефрагментираха", 4},
      {"ХИПОТЕТИЧЕСКИ", 4},   // endings whatever the case
      {"МаратоН", 3},
      {"Македонският", 2},
      {"АДЮЛТЕР", 3},
  };
  for (auto c : cases) {
    EXPECT_EQ(guess_stress_from_suggestion_text(a(c.word), nullptr), c.expected) << c.word;
    EXPECT_EQ(guess_stress_from_suggestion(a(c.word)), c.expected) << c.word;  // no source
  }
}

TEST_F(UnknownStressTest, GuessAsksTheInstalledSource) {
  set_stress_suggestion_source([](const char* word, std::string& text) {
    text = std::string(a(" -> ")) + (word[0] == a("б")[0] ? a("барака") : "");
  });
  EXPECT_EQ(guess_stress_from_suggestion(a("брака")), 1);
  EXPECT_EQ(guess_stress_from_suggestion(a("мадрид")), 2);
  std::string out;
  EXPECT_EQ(guess_stress_from_suggestion_outer(a("брака"), out), 1);
  EXPECT_EQ(u8(out), "бр`ака");
  EXPECT_EQ(guess_stress_from_suggestion_outer(a("хипотетически"), out), 1);
  EXPECT_EQ(u8(out), "хипотет`ически");
  EXPECT_EQ(guess_stress_from_suggestion_outer(a("бркн"), out), 0);  // nowhere to mark
  EXPECT_EQ(out, "");
}

TEST_F(UnknownStressTest, GuessNeverAnswersNone) {
  const std::string long_word(600, a("а")[0]);
  for (const std::string& w : {long_word, std::string(600, '-'), std::string(600, '7'),
                               std::string("---"), std::string(a("ъъъъ"))}) {
    EXPECT_GE(guess_stress_from_suggestion(w.c_str()), 1);
    std::string out;
    guess_stress_from_suggestion_outer(w.c_str(), out);
    EXPECT_LT(out.size(), 128u);
  }
}

TEST_F(UnknownStressTest, ForeignNameEndings) {
  struct {
    const char* word;
    int found;
    const char* ending;
    const char* stressed;
  } cases[] = {
      {"Фрайбург", 1, "бург", "Фр`айбург"},        // two syllables: no half stress
      {"Хамбургски", 1, "бургски", "Х`амб'ургски"},
      {"Андерсон", 1, "сон", "`Андерс'он"},         // a stem of the first-vowel list
      {"Кемпбел", 0, "", ""},
      {"Кемпхаус", 1, "хаус", "К`емпх'аус"},        // the stem from a stress set
      {"Торпхаус", 1, "хаус", "Торпх'аус"},         // a set value without a mark: box
      {"Абург", 0, "", ""},                          // the stem would be one letter
      {"бург", 0, "", ""},
      {"Фрай-бург", 0, "", ""},
      {"Бирмингам", 1, "ингам", "Б`ирмингам"},      // -ингам: no half stress
  };
  for (auto c : cases) {
    std::string ending = "old";
    EXPECT_EQ(has_foreign_suffix(a(c.word), &ending), c.found) << c.word;
    if (!c.found) continue;
    EXPECT_EQ(u8(ending), c.ending) << c.word;
    std::string out;
    make_word_with_foreign_siffix_with_stress(a(c.word), ending.c_str(), out);
    EXPECT_EQ(u8(out), c.stressed) << c.word;
  }
  EXPECT_EQ(stresstest::boxes(), std::vector<std::string>{"Missing stress! Торп"});
  std::string out = "old";
  const std::string long_name = std::string(61, 'x') + a("бург");
  make_word_with_foreign_siffix_with_stress(long_name.c_str(), a("бург"), out);
  EXPECT_EQ(out, "");
  make_word_with_foreign_siffix_with_stress(a("Брбург"), a("бург"), out);  // no vowel in the stem
  EXPECT_EQ(out, "");
}

TEST_F(UnknownStressTest, CompoundsOfKnownParts) {
  struct {
    const char* word;
    const char* stressed;
  } cases[] = {
      {"котавода", "к`отавод`а"},
      {"микровълна", "м`икровълн`а"},      // a learned prefix
      {"Микровълна", "М`икровълн`а"},
      {"котарак", ""},                     // кота+рак and кот+арак: ambiguous
      {"вода", ""},                        // too short
      {"кота-вода", ""},
      {"водакх", ""},
  };
  for (auto c : cases) {
    std::string out = "old";
    make_complex_word_with_stress(a(c.word), out);
    EXPECT_EQ(u8(out), c.stressed) << c.word;
  }
}

TEST_F(UnknownStressTest, EveryAdmissibleStress) {
  struct {
    const char* word;
    int fold;
    int result;
    const char* listed;
  } cases[] = {
      {"вада", 0, 2, "в`ада | вад`а"},
      {"град", 0, 1, "гр`ад"},
      {"сэр", 1, 1, "с`ер"},                                      // Russian letters folded
      {"Фрайбург", 0, 2, "Фр`айбург | Фр`айбург | Фрайб`ург"},
      {"микровълна", 0, 4,
       "м`икровълн`а | м`икровълн'а | м`икровълна | микр`овълна | микров`ълна | микровълн`а"},
      {"вода-лудо", 0, 2, "вод`а-л`удо | вод`а-луд`о"},            // the second part unsure
      {"лудо-вода", 0, 2, "л`удо-вод`а | луд`о-вод`а"},            // the first part unsure
      {"вода-вода", 0, 0, "вод`а-вод`а"},
      {"5-вода", 0, 0, "5-вод`а"},
      {"лудо-мудо", 0, -1, "лудо-мудо"},
      {"вода-лудо-вода", 0, -1, "вод`а-лудо-вод`а"},
      {"вода-вода-вода", 0, 0, "вод`а-вод`а-вод`а"},
      {"вода-вода-вода-лудо", 0, -1, "вод`а-вод`а-вод`а-лудо"},
      {"бркн", 0, 0, ""},
      {"", 0, 0, ""},
  };
  for (auto c : cases) {
    std::string out = "old";
    EXPECT_EQ(make_all_stress(a(c.word), out, c.fold), c.result) << c.word;
    EXPECT_EQ(u8(out), c.listed) << c.word;
  }
}

TEST_F(UnknownStressTest, ListingsAreBounded) {
  std::string out;
  EXPECT_EQ(make_all_stress(std::string(128, 'x').c_str(), out, 0), 0);
  EXPECT_EQ(out, "");
  // 120 vowels: the listing stops once it passes 512 bytes.
  const std::string vowels(120, a("а")[0]);
  int n = make_all_stress(vowels.c_str(), out, 1);
  EXPECT_GT(n, 2);
  EXPECT_LT(n, 120);
  EXPECT_LE(out.size(), 512u + 124u);
  EXPECT_LE(make_all_stress(std::string(127, '-').c_str(), out, 0), 0);
  EXPECT_EQ(out, std::string(127, '-'));
  EXPECT_EQ(make_all_stress(std::string(127, '9').c_str(), out, 0), 0);
}

TEST_F(UnknownStressTest, EndingClasses) {
  struct {
    const char* word;
    int ski, ov, ovets, an_en;
  } cases[] = {
      {"шопски", 1, 0, 0, 0},     {"ски", 0, 0, 0, 0},        {"шопските", 1, 0, 0, 0},
      {"Петров", 0, 2, 0, 0},     {"Петрова", 0, 3, 0, 0},    {"Петровия", 0, 4, 0, 0},
      {"Петровият", 0, 5, 0, 0},  {"ов", 0, 0, 0, 0},         {"старец", 0, 0, 1, 0},
      {"старецът", 0, 0, 1, 0},   {"Иван", 0, 0, 0, 2},       {"Ивана", 0, 0, 0, 3},
      {"Дания", 0, 0, 0, 4},      {"Иваната", 0, 0, 0, 5},    {"дом", 0, 0, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(is_ski(a(c.word)), c.ski) << c.word;
    EXPECT_EQ(is_ov(a(c.word)), c.ov) << c.word;
    EXPECT_EQ(is_ovets(a(c.word)), c.ovets) << c.word;
    EXPECT_EQ(is_an_en(a(c.word)), c.an_en) << c.word;
  }
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// Whatever the word, every output stays within its stated size.
TEST_F(UnknownStressTest, OddWordsStayWithinBounds) {
  const std::string cyrillic600(600, stresstest::a("ш")[0]);
  std::string vowels600;
  for (int i = 0; i < 300; ++i) vowels600 += stresstest::a("ба");
  const std::string words[] = {cyrillic600,           vowels600,         std::string(600, '-'),
                               std::string(600, '5'), std::string("-"),  std::string("--5--"),
                               std::string(a("бург")) + std::string(590, 'x')};
  for (const std::string& w : words) {
    std::string out, ending;
    EXPECT_GE(fix_stress(w.c_str(), 300), 1);
    if (has_foreign_suffix(w.c_str(), &ending)) {
      EXPECT_LT(ending.size(), kForeignEndingSize);
      make_word_with_foreign_siffix_with_stress(w.c_str(), ending.c_str(), out);
      EXPECT_LT(out.size(), kStressWordSize);
    }
    make_complex_word_with_stress(w.c_str(), out);
    EXPECT_EQ(out, "");  // longer than 64 bytes, or no known parts
    make_all_stress(w.c_str(), out, 1);
    EXPECT_LE(out.size(), 512u + 130u);
  }
}

}  // namespace
}  // namespace wb
