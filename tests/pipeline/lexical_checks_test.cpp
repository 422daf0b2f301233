#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/lexical_checks.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/checks/verb_form_checks.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"

namespace wb {
namespace {

namespace c = colour;
namespace pf = platform;
using list_tables::b_list_row;

constexpr char kComparative[] = "сравнителна или превъзходна степен без тире (невинаги е вярно!)";
constexpr char kComparatives[] = "сравнителни или превъзходни степени без тире (невинаги е вярно!)";
constexpr char kShtSh[] = "потенциална грешка: щ -> ш (причастие вместо глагол)";
constexpr char kSplit[] = "разкъсанa думa или грешнa/рисковa двойкa думи";
constexpr char kSplits[] = "разкъсани думи или грешни/рискови двойки думи";
constexpr char kCombination[] = "грешна/рискова комбинация от думи";

class LexicalTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    gl_FIND_PO_NAI = gl_FIND_SHT_SH = gl_FIND_SH_SHT = 1;
    morphtest::install_real_types();
    const int adj = type_id_of_code("76");
    const int verb = type_id_of_code("159az");
    word_forms({
        {"варна", nullptr, "Варна", 485, 0},
        {"голям", nullptr, "голям", adj, 0},
        {"пишат", nullptr, "пиша", verb, 5},
        {"пишеш", nullptr, "пиша", verb, 1},
        {"пишещ", nullptr, "пиша", verb, 47},
        {"цял", nullptr, "цял", adj, 0},
    });
    bulgarian_keys({"варна", "голям", "ден", "на", "напред", "наука", "пишеш", "пишещ", "пред", "цял"});
  }
  void TearDown() override {
    for (int row : {b_list_row("b_bulgarian_risk"), b_list_row("b_bulgarian_misspelling"),
                    b_list_row("b_bulgarian_miss_fast"), b_list_row("b_bulgarian_po_nai"),
                    b_list_row("b_bulgarian_capit"), b_list_row("b_bulgarian_comma1"),
                    b_list_row("b_bulgarian_two_letters")})
      set_pairs(row, {});
    CheckWorld::TearDown();
  }

  // The lines of the report section under `heading` up to the first empty
  // line; nullopt when there is no such section. A heading with counts is
  // found by its text after the count.
  std::optional<std::vector<std::string>> section(std::string_view heading) {
    const std::vector<std::string> all = lines(left_);
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].find(heading) == std::string::npos) continue;
      size_t k = i + 1;
      if (k < all.size() && all[k].empty()) ++k;  // the form with counts has two breaks
      std::vector<std::string> out;
      for (; k < all.size() && !all[k].empty(); ++k) out.push_back(all[k]);
      return out;
    }
    return std::nullopt;
  }
};

struct Case {
  const char* text;
  std::vector<const char*> lines;  // empty: nothing reported
};

#define EXPECT_SECTION(heading, k)                                   \
  do {                                                               \
    SCOPED_TRACE((k).text);                                          \
    const auto got = section(heading);                               \
    if ((k).lines.empty()) {                                         \
      EXPECT_FALSE(got) << ::testing::PrintToString(*got);            \
    } else {                                                         \
      ASSERT_TRUE(got);                                              \
      EXPECT_EQ(*got, std::vector<std::string>((k).lines.begin(), (k).lines.end())); \
    }                                                                \
  } while (0)

// ------------------------------------------------------------ comparatives

TEST_F(LexicalTest, Comparatives) {
  set_pairs(b_list_row("b_bulgarian_po_nai"), {{"цял", std::nullopt}});
  const Case cases[] = {
      {"Той е по голям от мен.", {"по голям -> по-голям"}},
      {"Той е най голям от нас.", {"най голям -> най-голям"}},
      {"Той е По голям от мен.", {"По голям -> По-голям"}},
      {"Той е по  голям от мен.", {"по голям -> по-голям"}},
      {"Той е по, голям от мен.", {}},
      {"Той е по-голям от мен.", {}},
      {"Отидох по Варна днес.", {}},      // no adjective reading
      {"Спа по цял ден тук вчера.", {}},  // a key of the list after "по"
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kComparative, k);
  }
}

// "по" before a word with no degrees is the preposition: a pronoun or a
// numeral, an adverb of degree, a present participle.
TEST_F(LexicalTest, NoComparativeOfWordsWithoutDegrees) {
  const int possessive = type_id_of_code("112"), numeral = type_id_of_code("131");
  const int adverb = type_id_of_code("188"), verb = type_id_of_code("159az");
  word_forms({
      {"ваш", nullptr, "ваш", possessive, 0},
      {"голям", nullptr, "голям", type_id_of_code("76"), 0},
      {"доста", nullptr, "доста", adverb, 0},
      {"един", nullptr, "един", numeral, 0},
      {"пишещи", nullptr, "пиша", verb, 50},
  });
  bulgarian_keys({"ваш", "един", "доста", "пишещи", "голям"});
  const Case cases[] = {
      {"Дойде по ваш избор.", {}},
      {"Взеха по един хляб.", {}},
      {"Стана по доста труден.", {}},
      {"Вървяха по пишещи машини.", {}},
      {"Той е по голям от мен.", {"по голям -> по-голям"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kComparative, k);
  }
}

TEST_F(LexicalTest, ComparativePhrasesOnlyWithTwoWordsAfter) {
  // "цял ден" is a phrase, tried only while two tokens follow.
  const Case cases[] = {
      {"Спа по цял ден тук вчера.", {}},
      {"Спа по цял ден", {"по цял -> по-цял"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kComparative, k);
  }
}

TEST_F(LexicalTest, ComparativeSwitches) {
  gl_FIND_PO_NAI = 0;
  run("Той е по голям и най голям.");
  const auto got = section(kComparative);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"най голям -> най-голям"}));
  gl_FIND_PO_NAI = 1;
  run("Той е по голям и най голям, по голям.");
  const auto all = section(kComparatives);
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (std::vector<std::string>{"по голям  2 -> по-голям", "най голям  1 -> най-голям"}));
}

TEST_F(LexicalTest, ComparativeEntryColours) {
  run("Беше По голям и по голям.");
  const long capital = line_at("По голям -> По-голям");
  const long small = line_at("по голям -> по-голям");
  ASSERT_GE(capital, 0);
  ASSERT_GE(small, 0);
  EXPECT_EQ(colour_at(left_, capital), 0xFF55FFu);
  EXPECT_EQ(colour_at(left_, small), c::kReported);
  EXPECT_EQ(colour_at(left_, small + 9), c::kSuggestion);
}

// ------------------------------------------------------------ щ and ш

TEST_F(LexicalTest, ParticipleForVerb) {
  const Case cases[] = {
      {"Трябва да пишещ сега.", {"пишещ -> пишеш"}},
      {"Трябва пишещ сега.", {"пишещ -> пишеш"}},
      {"Това на пишещ човек.", {}},    // after "на"
      {"Те пишат пишещ днес.", {}},    // after a verb-only word
      {"Трябва да пишеш сега.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kShtSh, k);
  }
}

TEST_F(LexicalTest, ParticipleAfterDaIsMarkedInTheText) {
  run("Трябва да пишещ сега.");
  EXPECT_EQ(right_.char_format_at(10).color, c::kReported);
  EXPECT_EQ(right_.char_format_at(14).color, c::kReported);
  EXPECT_FALSE(right_.char_format_at(10).effects & pf::CFE_UNDERLINE);
  run("Трябва пишещ сега.");
  EXPECT_NE(right_.char_format_at(7).color, c::kReported);
}

TEST_F(LexicalTest, ParticipleNeedsBothFormsKnownAndItsSwitch) {
  bulgarian_keys({"пишещ"});
  run("Трябва пишещ сега.");
  EXPECT_FALSE(section(kShtSh));
  bulgarian_keys({"пишещ", "пишеш"});
  gl_FIND_SHT_SH = 0;
  run("Трябва пишещ сега.");
  EXPECT_FALSE(section(kShtSh));
}

TEST_F(LexicalTest, VerbForParticiple) {
  const char* heading = "ПОТЕНЦИАЛНИ ГРЕШКИ: Ш -> Щ";
  const Case cases[] = {
      {"Човекът пишеш писмо.", {"1. пишеш  1 -> пишещ"}},
      {"Човекът пишеш и пишеш.", {"1. пишеш  2 -> пишещ"}},
      {"Ти пишеш писмо.", {}},
      {"Какво пишеш сега?", {}},
      {"Той к’во пишеш сега?", {}},  // the typographic apostrophe
      {"Човекът пишеш ли?", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(heading, k);
  }
  run("Човекът пишеш и пишеш.");
  const auto all = lines(left_);
  EXPECT_NE(std::find(all.begin(), all.end(), "ОБОБЩЕНИЕ НА 1 ПОТЕНЦИАЛНИ ГРЕШКИ: Ш -> Щ (2 срещания):"),
            all.end());
}

// ------------------------------------------------------------ split words and pairs

TEST_F(LexicalTest, SplitWordsAndPairs) {
  set_pairs(b_list_row("b_bulgarian_risk"), {{"по_добре", "по-добре"}});
  set_pairs(b_list_row("b_bulgarian_misspelling"), {{"на_сън", "насън"}, {"от_тук", std::nullopt}});
  const Case cases[] = {
      {"Това е нау ка за всички.", {"нау ка -> наука"}},
      {"Това е нау\rка за всички.", {"нау ка -> наука"}},
      {"Това е нау  ка за всички.", {}},   // two blanks
      {"Това е нау, ка за всички.", {}},   // a comma
      {"Отиде на пред бързо.", {}},        // known words whose join is known
      {"Така е по добре.", {"по добре -> по-добре"}},
      {"Така е По добре.", {"По добре -> По-добре"}},
      {"Спа на сън.", {"на сън -> насън"}},
      {"Говори по време на сън.", {}},     // a fixed phrase holds the pair
      {"Мина от тук днес.", {"от тук -> no suggestions"}},
      {"Мина от тук нататък.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kSplit, k);
  }
}

TEST_F(LexicalTest, LooseSplitListsKnownWordsToo) {
  gl_LOOSE_SPLIT = 1;
  run("Отиде на пред бързо.");
  const auto got = section(kSplit);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"на пред -> напред"}));
  // Both words known: the joined word is a plain suggestion.
  EXPECT_EQ(colour_at(left_, line_at("на пред -> напред") + 8), c::kSuggestion);
}

TEST_F(LexicalTest, SplitListColours) {
  set_pairs(b_list_row("b_bulgarian_risk"), {{"по_добре", "по-добре"}});
  run("Така е по добре, нау ка.");
  const auto got = section(kSplits);
  ASSERT_TRUE(got);
  const long risk = line_at("по добре -> по-добре");
  EXPECT_GE(risk, 0) << ::testing::PrintToString(lines(left_));
  EXPECT_EQ(colour_at(left_, risk), 0x271FCAu);
  EXPECT_EQ(colour_at(left_, risk + 10), 0xFF552Au);
  const long split = line_at("нау ка -> наука");
  EXPECT_EQ(colour_at(left_, split), c::kReported);
  EXPECT_EQ(colour_at(left_, split + 8), 0xFF552Au);  // "нау" is no known word
}

TEST_F(LexicalTest, NoSplitWordsWithoutTheWordForms) {
  use_settings({{"LOAD_BG", "0"}});
  run("Това е нау ка за всички.");
  EXPECT_FALSE(section(kSplit));
}

// ------------------------------------------------------------ combinations

TEST_F(LexicalTest, RiskyCombinations) {
  set_pairs(b_list_row("b_bulgarian_risk"), {{"за_пореден_път_отново", std::nullopt}});
  set_pairs(b_list_row("b_bulgarian_misspelling"), {{"из_между_им", "измежду им"}});
  const Case cases[] = {
      {"Стана за пореден път отново.", {"за пореден път отново -> no suggestions"}},
      {"Един из между им дойде.", {"из между им -> измежду им"}},
      {"Един Из между им дойде.", {"Из между им -> Измежду им"}},
      {"Един из между, им дойде.", {}},
      {"Един из\rмежду им дойде.", {"из между им -> измежду им"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kCombination, k);
  }
}

TEST_F(LexicalTest, CombinationColoursAndMarks) {
  set_pairs(b_list_row("b_bulgarian_risk"), {{"за_пореден_път_отново", std::nullopt}});
  set_pairs(b_list_row("b_bulgarian_misspelling"), {{"из_между_им", "измежду им"}});
  run("Един из\rмежду им, за пореден път отново.");
  const long from_list = line_at("из между им -> измежду им");
  ASSERT_GE(from_list, 0);
  EXPECT_EQ(colour_at(left_, from_list), c::kReported);
  EXPECT_EQ(colour_at(left_, from_list + 1), c::kLineBreakMark);
  EXPECT_EQ(colour_at(left_, from_list + 12), 0xFF552Au);
  const long risk = line_at("за пореден път отново -> no suggestions");
  EXPECT_EQ(colour_at(left_, risk), 0x271FCAu);
  EXPECT_EQ(colour_at(left_, risk + 21), 0x090909u);
  // The words are underlined in the text from the first to the last.
  for (long at : {5L, 8L, 14L}) EXPECT_TRUE(right_.char_format_at(at).effects & pf::CFE_UNDERLINE) << at;
  EXPECT_EQ(right_.char_format_at(19).color, 0x271FCAu);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// ------------------------------------------------------------ capitals inside a sentence

constexpr char kRareCapitals[] = "с под 4 повторения, възможно е да са грешки";
constexpr char kFrequentCapitals[] = "с над 3 повторения, вероятно не са грешки";

class CapitalTest : public LexicalTest {
 protected:
  void SetUp() override {
    LexicalTest::SetUp();
    gl_FIND_NO_STOP = 1;
    bulgarian_keys({"бал", "варна", "дом", "е", "каза", "на", "ще"});
    set_pairs(b_list_row("b_bulgarian_comma1"), {{"на", std::nullopt}, {"като", std::nullopt}});
  }
};

TEST_F(CapitalTest, RareCapitals) {
  const Case cases[] = {
      {"Той каза Ще дойда.", {"каза Ще -> каза. Ще | каза! Ще | каза ще"}},
      {"Той отиде на Дом и спа.", {"на Дом -> на дом"}},
      {"Той беше като Дом за нас.", {"като Дом -> като. Дом | като! Дом | като дом"}},
      {"Той каза, Дом е тук.", {"каза, Дом -> каза, дом | каза. Дом"}},
      {"Той каза\rДом е тук.", {}},                  // a paragraph starts
      {"Той каза\r\rДом е тук.", {}},
      {"Той каза. Дом е тук.", {}},                   // a sentence ended
      {"Отидох във Варна днес.", {}},                 // a proper name
      {"Видях Нотр Дам днес.", {}},
      {"Видях Нотр Бал днес.", {}},                   // a name of two words
      {"Той и Емил Дом дойдоха.", {}},
      {"Той каза ДОМ днес.", {}},                     // capitals only
      {"ТОВА Е тук.", {}},                            // a heading in capitals
      {"Той каза Ще дойда и каза Ще дойде.", {"каза Ще -> каза. Ще | каза! Ще | каза ще"}},  // once
      {"Той каза Неизвестна дума.", {}},              // not a known word
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

TEST_F(CapitalTest, NormallyCapitalisedWordsAndPairs) {
  set_pairs(b_list_row("b_bulgarian_capit"), {{"Дом", std::nullopt}, {"Бал_дом", std::nullopt}});
  run("Той каза Дом днес.");
  EXPECT_FALSE(section(kRareCapitals));
  run("Той каза Бал дом днес.");
  EXPECT_FALSE(section(kRareCapitals));
}

TEST_F(CapitalTest, FrequentCapitalsAreListedApart) {
  run("аз, Дом, ти, Дом, той, Дом, тя, Дом, каза Ще.");
  const auto frequent = section(kFrequentCapitals);
  ASSERT_TRUE(frequent);
  EXPECT_EQ(*frequent, (std::vector<std::string>{"1. Дом  4 -> дом"}));
  const auto rare = section(kRareCapitals);
  ASSERT_TRUE(rare);
  EXPECT_EQ(*rare, (std::vector<std::string>{"каза Ще -> каза. Ще | каза! Ще | каза ще"}));
  // Three times: no list of frequent words, each one printed.
  run("аз, Дом, ти, Дом, той, Дом.");
  EXPECT_FALSE(section(kFrequentCapitals));
  const auto three = section(kRareCapitals);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->size(), 3u);
}

// Capitals a sentence may hold: the polite вие and ваш, a name after the
// generic word before it (умение Засада, град Дом), and a word of which
// the text writes two forms with a capital, more often than in small
// letters (the text's name of a people). One form three times is still
// printed, and so is a word the text writes small more often.
TEST_F(CapitalTest, NamesOfTheTextAndPoliteForms) {
  const int noun = type_id_of_code("7"), pronoun = type_id_of_code("112");
  word_forms({
      {"вашия", nullptr, "ваш", pronoun, 1},
      {"засада", nullptr, "засада", type_id_of_code("41"), 0},
      {"умение", nullptr, "умение", type_id_of_code("54"), 0},
      {"шаман", nullptr, "шаман", noun, 0},
      {"шамана", nullptr, "шаман", noun, 1},
      {"шаманите", nullptr, "шаман", noun, 4},
  });
  bulgarian_keys({"шаман", "шамана", "шаманите", "вашия", "умение", "засада", "град"});
  const Case cases[] = {
      {"Видях Вашия дом.", {}},
      {"Той има умение Засада сега.", {}},
      {"Дойде на Шамана и видя Шаманите там.", {}},
      {"Дойде на Шамана и видя шамана и шамана там.", {"на Шамана -> на шамана"}},
      {"Дойде на Шамана там.", {"на Шамана -> на шамана"}},
      {"Той има Засада сега.", {"има Засада -> има. Засада | има! Засада | има засада"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// What the rest of the text shows of a capitalised word: a slip of the
// shift key comes once, a name comes again or stands among names.
class CapitalNamesTest : public CapitalTest {
 protected:
  void SetUp() override {
    CapitalTest::SetUp();
    const int masc = type_id_of_code("7"), fem = type_id_of_code("41"), adj = type_id_of_code("76");
    const int verb = type_id_of_code("159az");
    word_forms({
        {"войн", nullptr, "войн", masc, 0},
        {"войни", nullptr, "войн", masc, 3},
        {"зона", nullptr, "зона", fem, 0},
        {"зоната", nullptr, "зона", fem, 1},
        {"калай", nullptr, "калай", masc, 0},
        {"нови", nullptr, "нов", adj, 7},
        {"новите", nullptr, "нов", adj, 8},
        {"огнени", nullptr, "огнен", adj, 7},
        {"огнените", nullptr, "огнен", adj, 8},
        {"огнено", nullptr, "огнен", adj, 5},
        {"останали", nullptr, "остана", verb, 27},
        {"останалите", nullptr, "остана", verb, 28},
        {"сърца", nullptr, "сърце", type_id_of_code("54"), 2},
        {"сърце", nullptr, "сърце", type_id_of_code("54"), 0},
        {"шамана", nullptr, "шаман", masc, 1},
        {"шаманите", nullptr, "шаман", masc, 4},
    });
    bulgarian_keys({"бал", "войн", "войни", "дом", "е", "зона", "зоната", "калай", "каза", "на", "новите", "огнени",
                    "огнено", "огнените", "сърце", "шамана", "шаманите"});
  }
};

// A noun the text writes with a capital inside a sentence twice or more, in
// any of its forms, and in small letters less than ten times as often.
TEST_F(CapitalNamesTest, NounsTheTextCapitalisesAgain) {
  std::string often_small = "Дойде на Зона и видя Зона там.";
  for (int k = 0; k < 20; ++k) often_small += " Ето зоната.";
  const Case cases[] = {
      {"Дойде на Зона и видя Зона там.", {}},
      {"Дойде на Зона и видя Зоната там.", {}},
      {"Дойде на Зона, видя Зоната, зона, зона и зоната там.", {}},
      {often_small.c_str(), {"на Зона -> на зона", "видя Зона -> видя. Зона | видя! Зона | видя зона"}},
      // At the start of a sentence a capital tells nothing.
      {"Дойде на Зона. Зона е там.", {"на Зона -> на зона"}},
      // An adjective written so twice is no name by itself.
      {"Той беше Огнено и тя стана Огнено.",
       {"беше Огнено -> беше. Огнено | беше! Огнено | беше огнено",
        "стана Огнено -> стана. Огнено | стана! Огнено | стана огнено"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A word the text capitalises four times or more names something, and so
// does every other form of its lemma (Великият, Великата), an adjective's
// too and where the text writes the word small more often; a form of
// another lemma is still printed.
TEST_F(CapitalNamesTest, FormsOfAFrequentCapital) {
  std::string often = "Тя видя Огнените, видя Огнените, видя Огнените, видя Огнените.";
  for (int k = 0; k < 20; ++k) often += " Ето огнено.";  // the word is common too
  const std::string form = often + " Тя стана Огнено.", other = often + " Тя стана Огнено и каза Дом.";
  const Case cases[] = {
      {form.c_str(), {}},
      {other.c_str(), {"каза Дом -> каза. Дом | каза! Дом | каза дом"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
  const auto frequent = section(kFrequentCapitals);
  ASSERT_TRUE(frequent);
  EXPECT_EQ(*frequent, (std::vector<std::string>{"1. Огнените  4 -> огнените"}));
}

// A compass word with a capital names a region; a word with a capital
// before a generic noun of places names a place, unless the text writes the
// pair in small letters too; a title or an articled word before another
// capitalised word starts a name of two words.
TEST_F(CapitalTest, RegionsPlacesAndTitlesBeforeNames) {
  const int masc = type_id_of_code("7"), adj = type_id_of_code("76");
  word_forms({
      {"бойно", nullptr, "боен", adj, 5},
      {"бойното", nullptr, "боен", adj, 6},
      {"гора", nullptr, "гора", type_id_of_code("41"), 0},
      {"изток", nullptr, "изток", masc, 0},
      {"изтока", nullptr, "изток", masc, 1},
      {"крал", nullptr, "крал", masc, 0},
      {"поле", nullptr, "поле", type_id_of_code("54"), 0},
      {"тихата", nullptr, "тих", adj, 4},
  });
  bulgarian_keys({"бал", "дом", "е", "каза", "на", "ще", "изток", "изтока", "тихата", "гора", "бойно", "бойното", "поле", "крал"});
  const Case cases[] = {
      {"Той дойде от Изтока днес.", {}},
      {"Той видя Тихата гора днес.", {}},
      {"Той видя Тихата гора и тихата гора.", {"видя Тихата -> видя. Тихата | видя! Тихата | видя тихата"}},
      {"Той спа на Бойното поле, а на бойното поле беше тихо.", {"на Бойното -> на бойното"}},
      {"Той видя Тихата днес.", {"видя Тихата -> видя. Тихата | видя! Тихата | видя тихата"}},
      {"Той и Крал Халдрик дойдоха.", {}},
      {"Той и Крал дойдоха.", {"и Крал -> и. Крал | и! Крал | и крал"}},
      // An articled word before a capitalised one starts a name of two words.
      {"Той видя Тихата Дом днес.", {}},
      {"Той видя Тихата Вие днес.", {"видя Тихата -> видя. Тихата | видя! Тихата | видя тихата"}},
      {"Той видя Изток Дом днес.", {}},
      {"Той видя Бойно Дом днес.", {"видя Бойно -> видя. Бойно | видя! Бойно | видя бойно"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A noun the text writes with a capital three times or more, sentence
// starts and places after another capital counted, and never in small
// letters: a name that mostly opens its sentences.
TEST_F(CapitalNamesTest, NounsTheTextAlwaysCapitalises) {
  const char* line = "видя Калай -> видя. Калай | видя! Калай | видя калай";
  const Case cases[] = {
      {"Калай дойде. Калай спа. Тя видя Калай там.", {}},
      {"Калай дойде. Бал Калай спа. Тя видя Калай там.", {}},
      {"Зоната е там. Зона е тук. Тя видя Зона там.", {}},  // any forms of the lemma
      {"Калай дойде. Тя видя Калай там.", {line}},          // twice only
      {"Калай дойде. Калай спа. Тя видя Калай там. Имаше калай.", {line}},
      {"Зоната е там. Зона е тук. Тя видя Зона там. Ето зоната.",
       {"видя Зона -> видя. Зона | видя! Зона | видя зона"}},
      // An adjective is no name by this.
      {"Огнено е. Огнено беше. Тя стана Огнено.", {"стана Огнено -> стана. Огнено | стана! Огнено | стана огнено"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A noun the text calls someone by with a capital (after a comma, before
// the "!" or "?" that ends the sentence) is a title wherever it stands.
TEST_F(CapitalNamesTest, TitlesTheTextAddresses) {
  const char* line = "онзи Калай -> онзи. Калай | онзи! Калай | онзи калай";
  std::string small = "Тя видя онзи Калай там. Видя ли, Калай!";
  for (int k = 0; k < 20; ++k) small += " Ето калай.";
  const Case cases[] = {
      {"Видя ли, Калай!", {}},
      {"Видя ли, Калай ?", {}},
      {"Видя ли, Калай.", {"ли, Калай -> ли, калай | ли. Калай"}},
      {small.c_str(), {}},  // however often the text writes it small
      {"Тя видя онзи Калай там. Калай!", {line}},  // an exclamation, not an address
      {"Видя ли, Огнено?", {"ли, Огнено -> ли, огнено | ли. Огнено"}},  // an adjective
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// Capitalised words joined by "и" or "или", the preposition said again or
// not; the first of them stands inside the sentence.
TEST_F(CapitalNamesTest, ListsOfCapitalisedWords) {
  const Case cases[] = {
      {"Той видя Дом и Бал днес.", {}},
      {"Търси на Дом или на Бал днес.", {}},
      {"Търси на Дом и в Бал днес.", {"на Дом -> на дом", "в Бал -> в. Бал | в! Бал | в бал"}},
      {"Той каза. Дом и Бал са тук.", {"и Бал -> и. Бал | и! Бал | и бал"}},
      {"Той видя Дом, и Бал днес.", {"видя Дом -> видя. Дом | видя! Дом | видя дом", "и Бал -> и. Бал | и! Бал | и бал"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A plural noun in a sentence with a plural name of the text: kinds named
// side by side. A singular one, or one in another sentence, is printed.
TEST_F(CapitalNamesTest, KindsNamedSideBySide) {
  const Case cases[] = {
      {"Видях Шаманите там. Срещу Шаманите стоят Войни сега.", {}},
      {"Видях Шаманите там. Срещу Шаманите стоеше Войн сега.", {"стоеше Войн -> стоеше. Войн | стоеше! Войн | стоеше войн"}},
      {"Видях Шаманите там. Срещу Шаманите стоят. Идват и Войни сега.", {"и Войни -> и. Войни | и! Войни | и войни"}},
      {"Видях Шаманите и Войни.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A capitalised adjective and its noun, a pair the text writes elsewhere
// and never with the adjective in small letters.
TEST_F(CapitalNamesTest, AdjectiveAndNounNamesThatRecur) {
  const char* line = "рядко Огнено -> рядко. Огнено | рядко! Огнено | рядко огнено";
  const Case cases[] = {
      {"Огнените сърца нямат сила. Много рядко Огнено сърце дойде.", {}},
      {"Много рядко Огнено сърце дойде.", {line}},
      {"Видях огнените сърца. Много рядко Огнено сърце дойде.", {line}},
      {"Огнените сърца нямат сила. Видях огнени сърца. Много рядко Огнено сърце дойде.", {line}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A singular noun after a word that can only be an articled plural
// adjective or participle is not the common word: the name of a people. An
// indefinite plural participle is a verb as often (са останали Калай).
TEST_F(CapitalNamesTest, WordsThatCannotBeTheCommonWord) {
  const Case cases[] = {
      {"Накрая останалите Калай се върнаха.", {}},
      {"Накрая новите Калай се върнаха.", {}},
      {"Накрая останали Калай се върнаха.",
       {"останали Калай -> останали. Калай | останали! Калай | останали калай"}},
      {"Накрая нови Калай се върнаха.", {"нови Калай -> нови. Калай | нови! Калай | нови калай"}},
      {"Накрая новите Войни се върнаха.", {"новите Войни -> новите. Войни | новите! Войни | новите войни"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

// A capital after a title, or where direct speech or a new thought opens
// (a colon, a dash, a quote, an ellipsis), is no slip. After a person's
// title only a word that may be a noun or an adjective is taken for a name.
TEST_F(CapitalTest, TitlesAndSpeechOpeners) {
  word_forms({
      {"дом", nullptr, "дом", type_id_of_code("7"), 0},
      {"тече", nullptr, "тека", type_id_of_code("159az"), 0},
  });
  bulgarian_keys({"дом", "е", "каза", "на", "тече"});
  const Case cases[] = {
      {"Видя капитан Дом днес.", {}},
      {"Видя сър Дом днес.", {}},
      {"Видя капитанът, Дом днес.", {"капитанът, Дом -> капитанът, дом | капитанът. Дом"}},
      {"Видя капитан Тече днес.", {"капитан Тече -> капитан. Тече | капитан! Тече | капитан тече"}},
      {"Там река Тече днес.", {}},  // a river may bear a verb's form
      {"Отвори папка Дом днес.", {}},  // a part of a program's window
      {"Отвори папка Тече днес.", {"папка Тече -> папка. Тече | папка! Тече | папка тече"}},
      {"Той каза: Дом е тук.", {}},
      {"Той каза – Дом е тук.", {}},
      {"Той каза „Дом е тук“.", {}},
      {"Той каза… Дом е тук.", {}},
      {"Той каза... Дом е тук.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kRareCapitals, k);
  }
}

TEST_F(CapitalTest, OffWithoutItsSwitch) {
  gl_FIND_NO_STOP = 0;
  run("Той каза Ще дойда.");
  EXPECT_FALSE(section(kRareCapitals));
}

// ------------------------------------------------------------ OCR letter pairs

class OcrTest : public LexicalTest {
 protected:
  void SetUp() override {
    LexicalTest::SetUp();
    gl_FIND_TWO_LETTERS = 1;
    bulgarian_keys({"лак", "липа", "пак", "пила", "пипа"});
    set_pairs(b_list_row("b_bulgarian_two_letters"), {{"п", "л"}, {"ш", std::nullopt}});
  }
};

TEST_F(OcrTest, SummaryOfWordsWithKnownVariants) {
  run("Той пак дойде, пак пипа и Пак стана.");
  const std::vector<std::string> all = lines(left_);
  const std::vector<std::string> want = {
      "потенциални грешки: п -> л",
      "(без подробен списък, виж обобщението по-долу)",
      "",
      "ОБОБЩЕНИЕ НА 3 ПОТЕНЦИАЛНИ ГРЕШКИ: П -> Л (4 срещания):",
      "",
      "1. пак  2 -> лак",
      "2. Пак  1 -> Лак",
      "3. пипа  1 -> липа | пила",
  };
  const auto at = std::search(all.begin(), all.end(), want.begin(), want.end());
  ASSERT_NE(at, all.end()) << ::testing::PrintToString(all);
  EXPECT_EQ(colour_at(left_, line_at("2. Пак") + 3), 0xFF55FFu);
  EXPECT_EQ(colour_at(left_, line_at("1. пак") + 3), c::kReported);
  EXPECT_EQ(colour_at(left_, line_at("-> липа")), c::kSuggestion);
}

TEST_F(OcrTest, NothingWithoutAKnownVariantOrTheSwitch) {
  run("Той дойде и стана рано.");
  EXPECT_EQ(line_at("потенциални грешки: п -> л"), -1);
  gl_FIND_TWO_LETTERS = 0;
  run("Той пак дойде.");
  EXPECT_EQ(line_at("потенциални грешки: п -> л"), -1);
}

TEST_F(OcrTest, WordsOf128BytesAreNotRead) {
  std::string a127, a126;
  for (int i = 0; i < 127; ++i) a127 += "а";
  for (int i = 0; i < 126; ++i) a126 += "а";
  const std::string long_p = "п" + a127, long_l = "л" + a127, short_p = "п" + a126, short_l = "л" + a126;
  bulgarian_keys({long_p.c_str(), long_l.c_str(), short_p.c_str(), short_l.c_str()});
  run("Той " + long_p + " дойде.");
  EXPECT_EQ(line_at("потенциални грешки"), -1);
  run("Той " + short_p + " дойде.");
  EXPECT_GE(line_at("потенциални грешки"), 0);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// ------------------------------------------------------------ imperative and X Y X

constexpr char kImperative[] = "потенциално грешна заповедна форма";
constexpr char kXyx[] = "потенциално грешен израз (X Y X) или липсваща запетая";

class GrammarTest : public LexicalTest {
 protected:
  void SetUp() override {
    LexicalTest::SetUp();
    const int verb = type_id_of_code("159az");
    const int conjunction = 481;  // the conjunctions' type id
    table_.reset();  // one table installed at a time
    table_ = std::make_unique<morphtest::HandTable>(std::initializer_list<morphtest::HandTable::Row>{
        {"и", nullptr, "и", conjunction, 0},
        {"пише", nullptr, "пиша", verb, 2},
        {"пиши", nullptr, "пиша", verb, 18},
    });
    bulgarian_keys({"да", "две", "дом", "е", "едно", "и", "не", "са", "само", "те", "тук", "възможно"});
  }
};

TEST_F(GrammarTest, ImperativeWhereTheContextRulesItOut) {
  const Case cases[] = {
      {"Трябва да не пиши сега.", {"да не пиши -> no suggestions"}},
      {"Трябва да не\rпиши сега.", {}},  // a paragraph break ends the context
      {"Трябва да\rне пиши сега.", {}},
      {"Трябва да не Пиши сега.", {}},  // a capital
      {"Трябва, не пиши сега.", {}},    // nothing rules it out
      {"Трябва да не, пиши сега.", {}}, // a comma before it
      {"Трябва да не пише сега.", {}},  // no imperative
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kImperative, k);
  }
}

// The block runs the imperative check under its own name, between the
// participles in -лия and the X Y X check.
TEST(GrammarChecks, TheImperativeCheckRunsAfterTheVerbFormChecks) {
  const auto checks = punctuation_checks();
  const auto at = std::find_if(checks.begin(), checks.end(),
                               [](const PunctuationCheck& c) { return c.run == &PUNC_wrong_imperative; });
  ASSERT_NE(at, checks.end());
  EXPECT_STREQ(at->name, "wrong imperative");
  ASSERT_NE(at, checks.begin());
  EXPECT_EQ((at - 1)->run, &PUNC_suffix21);
  ASSERT_NE(at + 1, checks.end());
  EXPECT_EQ((at + 1)->run, &lexical::repeated_around_word);
}

TEST_F(GrammarTest, WordRepeatedAroundAnother) {
  const Case cases[] = {
      {"Там дом тук дом има.", {"дом тук дом -> no suggestions"}},
      {"Там дом\rтук дом има.", {}},      // a paragraph break
      {"Там дом тук\rдом има.", {}},
      {"Там дом, тук дом има.", {}},       // a comma
      {"Там дом дом дом има.", {}},        // X equals Y
      {"Там дом и дом има.", {}},          // a conjunction
      {"Казах те са те.", {}},             // a fixed expression
      {"Там е да е.", {"е да е -> no suggestions"}},
      {"Било възможно е да е.", {}},
      {"Било възможно ли е да е.", {}},
      {"Казах не само не.", {}},
      {"Казах не тук не само.", {}},
      {"Казах едно две едно.", {}},        // number words
      {"Казах да тук да.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    EXPECT_SECTION(kXyx, k);
  }
}

TEST_F(GrammarTest, NothingWithoutTheWordForms) {
  use_settings({{"LOAD_BG", "0"}});
  run("Там дом тук дом има. Трябва да не пиши сега.");
  EXPECT_FALSE(section(kXyx));
  EXPECT_FALSE(section(kImperative));
}

}  // namespace
}  // namespace wb
