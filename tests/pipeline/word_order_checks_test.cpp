#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/punctuation_block.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"

namespace wb {
namespace {

namespace c = colour;
using list_tables::b_list_row;

constexpr char kPrepositionVerb[] = "предлог пред глагол (обикновено е грешка)";
constexpr char kDaNonVerb[] = "да пред неглагол (обикновено е грешка)";
constexpr char kVerbE[] = "глагол пред е (възможна грешка е -> c или пропусната затваряща запетая пред е)";
constexpr char kSuspicious[] = "съмнителни изрази (обикновено е грешка)";
constexpr char kPrepositions[] = "съседни предлози (обикновено е грешка)";
constexpr char kNeNoun[] = "не пред членувано съществително (възможна грешка не -> на)";
constexpr unsigned kNoSuggestionColour = 0x080808;

class WordOrderTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    morphtest::install_real_types();
    const int be = type_id_of_code("142"), bada = type_id_of_code("143"), verb = type_id_of_code("159az");
    const int noun = type_id_of_code("41"), conjunction = 481, odd = type_id_of_code("unclassified");
    word_forms({
        {"беше", nullptr, "съм", be, 8},
        {"би", nullptr, "бъда", bada, 7},
        {"и", nullptr, "и", conjunction, 0},
        {"колата", nullptr, "кола", noun, 1},
        {"къщата", nullptr, "къща", noun, 1},
        {"лежи", nullptr, "лежа", verb, 2},
        {"маса", nullptr, "маса", noun, 0},
        {"може", nullptr, "мога", verb, 2},
        {"ок", nullptr, "ок", odd, 0},
        {"писа", nullptr, "пиша", verb, 7},
        {"писали", nullptr, "пиша", verb, 27},
        {"писано", nullptr, "пиша", verb, 42},
        {"пише", nullptr, "пиша", verb, 2},
        {"пиши", nullptr, "пиша", verb, 18},
        {"ходи", nullptr, "ходя", verb, 2},
    });
    bulgarian_keys({"беше", "и", "колата", "къщата", "лежи", "маса", "може", "ок", "писали", "писано", "писа",
                    "пише", "тук", "ходи"});
    set_pairs(b_list_row("b_bulgarian_comma1"),
              {{"в", std::nullopt}, {"до", std::nullopt}, {"за", std::nullopt}, {"към", std::nullopt},
               {"на", std::nullopt}, {"от", std::nullopt}, {"по", std::nullopt}, {"под", std::nullopt},
               {"против", std::nullopt}, {"като", std::nullopt}, {"след", std::nullopt}});
    set_pairs(b_list_row("b_str_verb_imperative_only"), {{"пиши", std::nullopt}});
  }
  void TearDown() override {
    set_pairs(b_list_row("b_bulgarian_comma1"), {});
    set_pairs(b_list_row("b_str_verb_imperative_only"), {});
    CheckWorld::TearDown();
  }
};

TEST_F(WordOrderTest, PrepositionBeforeVerb) {
  expect_cases(kPrepositionVerb, {
      {"Отиде за ходи там.", {"за ходи -> no suggestions"}},
      {"Отиде за\rходи там.", {}},     // a paragraph break between
      {"Отиде за Ходи там.", {}},
      {"Отиде за, ходи там.", {}},
      {"Отиде като ходи там.", {}},       // "като" may stand before a verb
      {"Отиде за писали там.", {}},       // a participle
      {"Отиде за маса там.", {}},
      {"Това под писа там.", {}},         // "подписа" is no known word here
      {"Нищо против може би.", {}},
      {"Нищо против може тук.", {"против може -> no suggestions"}},
      {"Падна по беше там.", {}},
  });
  bulgarian_keys({"беше", "и", "колата", "къщата", "лежи", "маса", "може", "ок", "писали", "писано", "писа", "пише",
                  "ходи", "подписа", "подлежи"});
  expect_cases(kPrepositionVerb, {
      {"Това под писа там.", {"под писа -> no suggestions"}},
      {"Това под лежи там.", {}},  // лежа after "под"
  });
}

// A verb form in -я or -ят after a preposition that a noun in -й of the
// list has as its short article (кроя of крой, which the lists hold only as
// the imperative) reads as the noun; a form without such a noun, or
// without a vowel before "я", is still a verb.
TEST_F(WordOrderTest, PrepositionBeforeAVerbFormThatANounInIHasToo) {
  const int verb = type_id_of_code("175az");
  word_forms({
      {"кроя", nullptr, "кроя", verb, 0},
      {"кроят", nullptr, "кроя", verb, 5},
      {"пея", nullptr, "пея", verb, 0},
      {"спя", nullptr, "спя", verb, 0},
  });
  bulgarian_keys({"крой", "кроя", "кроят", "пея", "спя", "сп"});
  expect_cases(kPrepositionVerb, {
      {"Говорихме за кроя на роклята.", {}},
      {"Говорихме за кроят на роклята.", {}},
      {"Говорихме за пея на роклята.", {"за пея -> no suggestions"}},  // no noun пей listed
      {"Говорихме за спя на роклята.", {"за спя -> no suggestions"}},  // a consonant before я
  });
}

TEST_F(WordOrderTest, PrepositionBeforeVerbMarksAndColours) {
  run("Отиде за ходи там.");
  const long at = line_at("за ходи -> ");
  ASSERT_GE(at, 0);
  EXPECT_EQ(colour_at(left_, at), c::kReported);
  EXPECT_EQ(colour_at(left_, at + 7), kNoSuggestionColour);
  // Plain red in the text from "за" to the end of "ходи".
  for (long pos : {6L, 7L, 8L, 9L, 12L}) {
    EXPECT_EQ(right_.char_format_at(pos).color, c::kReported) << pos;
    EXPECT_FALSE(right_.char_format_at(pos).effects & platform::CFE_UNDERLINE) << pos;
  }
  EXPECT_NE(right_.char_format_at(13).color, c::kReported);
  EXPECT_NE(right_.char_format_at(5).color, c::kReported);
}

TEST_F(WordOrderTest, DaBeforeNonVerb) {
  expect_cases(kDaNonVerb, {
      {"Иска да маса.", {"да маса -> да, маса | за маса | до маса | на маса | маса"}},
      {"Иска ДА маса.", {"ДА маса -> ДА, маса | ЗА маса | ДО маса | НА маса | маса"}},
      {"Иска Да маса.", {"Да маса -> Да, маса | За маса | До маса | На маса | маса"}},
      {"Иска да и тук.", {"да и -> да й"}},
      {"Иска да не маса.", {"да не маса -> no suggestions"}},
      {"Иска да не и тук.", {"да не и -> да не й"}},
      {"Иска да писано.", {"да писано -> да, писано | за писано | до писано | на писано | писано"}},
      {"Иска да и не.", {}},
      {"Иска да пише.", {}},
      {"Иска да писали.", {}},   // a participle in -ли reads as a verb
      {"Иска да се.", {}},
      {"Иска да ок.", {}},       // unclassified
      {"Иска да непозната.", {}},
      {"Иска да тук.", {"да тук -> да, тук | за тук | до тук | на тук | тук"}},  // listed, no analyses
      {"Иска да Маса.", {}},
      {"Иска да, маса.", {}},
      {"Иска не маса.", {}},
  });
}

// A word of the word list that the word forms do not hold has no verb
// reading: "и" without its conjunction analysis is still the clitic's typo.
// One that a verb prefix makes a verb form of is that verb's form without
// the prefix (ида of отида); a prefix that makes a noun of it (избор) or a
// participle (отиден) proves nothing.
TEST_F(WordOrderTest, DaBeforeAListedWordWithoutAnalyses) {
  const int verb = type_id_of_code("159az"), noun = type_id_of_code("41"), go = type_id_of_code("146");
  word_forms({{"избор", nullptr, "избор", type_id_of_code("1"), 0},
              {"маса", nullptr, "маса", noun, 0},
              {"отида", nullptr, "отида", go, 0},
              {"отиден", nullptr, "отида", go, 38},
              {"пише", nullptr, "пиша", verb, 2}});
  bulgarian_keys({"беше", "и", "колата", "къщата", "лежи", "маса", "може", "ок", "писали", "писано", "писа", "пише",
                  "тук", "ходи", "ида", "бор", "иден"});
  expect_cases(kDaNonVerb, {
      {"Иска да ида.", {}},
      {"Иска да не ида.", {}},
      {"Иска да бор.", {"да бор -> да, бор | за бор | до бор | на бор | бор"}},
      {"Иска да иден.", {"да иден -> да, иден | за иден | до иден | на иден | иден"}},
      {"Иска да и тук.", {"да и -> да й"}},
      {"Иска да не и тук.", {"да не и -> да не й"}},
      {"Иска да маса.", {"да маса -> да, маса | за маса | до маса | на маса | маса"}},
      {"Иска да пише.", {}},
      {"Иска да и не.", {}},
      {"Иска да непозната.", {}},  // not in the word list either
  });
}

TEST_F(WordOrderTest, DaNeMarksFromNe) {
  bulgarian_keys({"да", "иска", "маса", "не"});
  run("Иска да не маса.");
  ASSERT_GE(line_at("да не маса -> "), 0);
  // The text is marked from "не" on.
  EXPECT_NE(right_.char_format_at(5).color, c::kReported);
  EXPECT_EQ(right_.char_format_at(8).color, c::kReported);
  // Nothing across a paragraph break.
  run("Иска да не\rмаса.");
  EXPECT_FALSE(section(kDaNonVerb));
}

TEST_F(WordOrderTest, VerbBeforeE) {
  expect_cases(kVerbE, {
      {"Той беше е тук.", {"беше е -> беше с | беше в | беше и | беше, е"}},
      {"Той каза. Беше е тук.", {"Беше е -> Беше с | Беше в | Беше и | Беше, е"}},
      {"Беше е тук.", {}},          // a capital without a sentence end before it
      {"Той, Беше е тук.", {}},
      {"Той беше, е тук.", {}},
      {"Той писали е тук.", {}},    // a participle
      {"Той маса е тук.", {}},
  });
}

TEST_F(WordOrderTest, SuspiciousExpressions) {
  expect_cases(kSuspicious, {
      {"Казах ако се маса.", {"ако се маса -> no suggestions"}},
      {"Казах не ми се маса.", {"не ми се маса -> no suggestions"}},
      {"Казах да не пиши.", {"не пиши -> no suggestions"}},
      {"Казах ако се пише.", {}},      // a verb
      {"Казах ако се ок.", {}},
      {"Казах ако се тук.", {}},       // no analyses
      {"Казах ако, се маса.", {}},
      {"Казах ако се Маса.", {}},
      {"Казах не пиши.", {}},          // nothing rules the imperative out
  });
  run("Казах ако се маса, но ми се маса.");
  const auto got = section(kSuspicious);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"ако се маса -> no suggestions", "но ми се маса -> no suggestions"}))
      << "pass 1 before pass 2; one heading";
  EXPECT_EQ(colour_at(left_, line_at("ако се маса -> ") + 11), kNoSuggestionColour);
  // A paragraph break inside the expression.
  run("Казах ако се\rмаса, но ми се маса.");
  EXPECT_EQ(section(kSuspicious), (std::vector<std::string>{"но ми се маса -> no suggestions"}));
}

TEST_F(WordOrderTest, AdjacentPrepositions) {
  expect_cases(kPrepositions, {
      {"Мина от до края.", {"от до -> no suggestions"}},
      {"Мина до към края.", {}},
      {"Мина за в края.", {}},
      {"Мина в на края.", {}},
      {"Мина от от края.", {}},
      {"Мина от, до края.", {}},
      {"Мина от До края.", {}},
      {"Мина От до края.", {}},
      {"Нищо против до края.", {}},
      {"Мина към до края.", {"към до -> no suggestions"}},
  });
}

TEST_F(WordOrderTest, NeBeforeDefiniteNoun) {
  expect_cases(kNeNoun, {
      {"Отиде не къщата.", {"не къщата -> на къщата"}},
      {"Отиде НЕ къщата.", {"НЕ къщата -> НА къщата"}},
      {"Отиде Не къщата.", {"Не къщата -> На къщата"}},
      {"Не къщата, а колата ми хареса.", {}},
      {"Отиде не къщата (тук), а колата ми хареса.", {}},
      {"Отиде не къщата. А колата ми хареса.", {"не къщата -> на къщата"}},
      {"Беше а не къщата.", {}},
      {"Видя какви ли не къщата.", {}},
      {"Отиде не Къщата.", {}},
      {"Отиде не маса.", {}},
      {"Отиде не пише.", {}},
  });
}

TEST_F(WordOrderTest, NothingWithoutTheWordForms) {
  use_settings({{"LOAD_BG", "0"}});
  run("Отиде за ходи. Иска да маса. Той беше е тук. Мина от до края. Отиде не къщата.");
  for (const char* h : {kPrepositionVerb, kDaNonVerb, kVerbE, kSuspicious, kPrepositions, kNeNoun})
    EXPECT_FALSE(section(h)) << h;
}

TEST_F(WordOrderTest, ChecksEndTheBlockInOrder) {
  run("Отиде не къщата. Мина от до края. Казах ако се маса. Той беше е тук. Иска да маса. Отиде за ходи.");
  long previous = -1;
  for (const char* h : {kPrepositionVerb, kDaNonVerb, kVerbE, kSuspicious, kPrepositions, kNeNoun}) {
    const long at = line_at(h);
    EXPECT_GT(at, previous) << h;
    previous = at;
  }
  const auto checks = punctuation_checks();
  ASSERT_GE(checks.size(), 6u);
  EXPECT_STREQ(checks.back().name, "не before a definite noun");
}

}  // namespace
}  // namespace wb
