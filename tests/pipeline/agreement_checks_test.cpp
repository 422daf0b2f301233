#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/punctuation_block.h"
#include "spelling/suggestion_results.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"

namespace wb {
namespace {

namespace c = colour;
using list_tables::b_list_row;

constexpr char kHeading[] = "потенциално несъгласувани прилагателно и съществително";

// A report run over a small word-form table: adjectives of the "нов" type,
// masculine, feminine and neuter nouns, a numeral and a few words that the
// exceptions name.
class AgreementChecksTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    gl_FIND_CONCORD = 1;
    morphtest::install_real_types();
    const int adj = type_id_of_code("76"), adj_i = type_id_of_code("78t");
    const int masc = type_id_of_code("1"), fem = type_id_of_code("41"), neut = type_id_of_code("54");
    const int two = type_id_of_code("132"), ordinal = type_id_of_code("140"), human = type_id_of_code("83");
    // Sorted by form, without regard to case.
    word_forms({
        {"аташе", nullptr, "аташе", neut, 0},
        {"блестяща", nullptr, "блестящ", adj, 3},
        {"бързо", "(бързо 188 нареч. suf:0), (бърз 76 прил. suf:5)"},
        {"година", nullptr, "година", fem, 0},
        {"да", nullptr, "да", fem, 0},  // a noun reading of a particle
        {"два", nullptr, "два", two, 0},
        {"жена", nullptr, "жена", fem, 0},
        {"жени", nullptr, "жена", fem, 2},
        {"зла", nullptr, "зъл", adj, 3},
        {"известно", nullptr, "известен", adj, 5},
        {"красив", nullptr, "красив", adj, 0},
        {"красива", nullptr, "красив", adj, 3},
        {"красиви", nullptr, "красив", adj, 7},
        {"любим", nullptr, "любим", adj, 0},
        {"мили", nullptr, "мил", adj, 7},
        {"нейно", nullptr, "неин", adj, 5},
        {"нов", nullptr, "нов", adj, 0},
        {"нови", nullptr, "нов", adj, 7},
        {"пиши", "(пиша 160az глаг. suf:18), (пиша 41 същ. suf:2)"},
        {"прави", nullptr, "прав", adj, 7},
        {"само", "(само 54 същ. suf:0), (сам 76 прил. suf:5)"},
        {"село", nullptr, "село", neut, 0},
        {"сити", nullptr, "сит", adj, 7},
        {"софийски", nullptr, "софийски", adj_i, 0},
        {"стол", nullptr, "стол", masc, 0},
        {"стола", "(стол 1 същ. suf:1), (стол 1 същ. suf:5)"},
        {"столове", nullptr, "стол", masc, 3},
        {"столът", nullptr, "стол", masc, 2},
        {"татко", nullptr, "татко", masc, 0},
        {"трети", nullptr, "трети", ordinal, 0},
        {"умисъл", nullptr, "умисъл", masc, 0},
        {"червено", nullptr, "червен", adj, 5},
        {"човешки", nullptr, "човешки", human, 0},
    });
  }
  void TearDown() override {
    set_pairs(b_list_row("b_bulgarian_pronoun"), {});
    CheckWorld::TearDown();
  }

  // The lines under the check's heading up to the blank line; nullopt when
  // the heading is absent.
  std::optional<std::vector<std::string>> findings() { return section(kHeading); }

  struct Case {
    const char* text;
    const char* finding;  // null: nothing reported
  };
  void check(const Case& k) {
    SCOPED_TRACE(k.text);
    run(k.text);
    const auto got = findings();
    if (!k.finding) {
      EXPECT_FALSE(got) << ::testing::PrintToString(*got);
      return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::vector<std::string>{std::string(k.finding) + " -> no suggestions"});
  }
};

TEST_F(AgreementChecksTest, GenderAndNumberMismatches) {
  const Case cases[] = {
      {"Видях красива стол.", "красива стол"},
      {"Видях красив стол.", nullptr},
      {"Видях красив жени.", "красив жени"},
      {"Видях красиви столове.", nullptr},
      {"Видях червено стол.", "червено стол"},
      {"Видях нов аташе.", nullptr},  // a masculine noun of neuter form
      {"Видях нов година там.", "нов година"},
      {"Видях софийски жени.", nullptr},  // the masculine in -и before a plural
      {"Видях трети жени.", nullptr},     // of every type whose plural it is too
      {"Видях човешки жени.", nullptr},
      {"Видях трети жена.", "трети жена"},
      {"Видях красива Стол.", nullptr},   // a capitalised noun
      {"Видях красива, стол.", nullptr},  // not in one run of words
      {"Видях там стол.", nullptr},       // no adjective
  };
  for (const Case& k : cases) check(k);
}

// A lone run keeps each word's facts once for all its tokens, runs that
// share a memo keep them by the words' bytes: the same findings, each
// repeated word judged in every pair it stands in.
TEST_F(AgreementChecksTest, RepeatedWordsAreJudgedInEveryPair) {
  const char* text = "Видях красива стол. Видях красив стол. Видях красива жена. Видях красив жени. "
                     "Видях красива стол. Видях нов година там. Видях красив стол.";
  run(text);
  const auto lone = findings();
  ASSERT_TRUE(lone);
  std::optional<std::vector<std::string>> held;
  {
    SuggestionMemo shared;
    run(text);
    held = findings();
  }
  EXPECT_EQ(held, lone);
  std::string all;
  for (const std::string& l : *lone) all += l + "\n";
  for (const char* want : {"красива стол", "красив жени", "нов година"})
    EXPECT_NE(all.find(want), std::string::npos) << want << " in " << all;
  for (const char* never : {"красив стол", "красива жена"})
    EXPECT_EQ(all.find(std::string(never) + " "), std::string::npos) << never << " in " << all;
}

TEST_F(AgreementChecksTest, CapitalisedAdjectiveOnlyAtSentenceStart) {
  const Case cases[] = {
      {"Видях Красива стол.", nullptr},
      {"Тук. Красива стол.", "Красива стол"},
      {"Красива стол.", "Красива стол"},
  };
  for (const Case& k : cases) check(k);
}

TEST_F(AgreementChecksTest, CountedFormsAfterNumbersAndCountingWords) {
  const Case cases[] = {
      {"Видях два нови стола.", nullptr},
      {"Видях 2 нови стола.", nullptr},
      {"Видях много нови стола.", nullptr},
      {"Видях 2 дълги нови стола.", nullptr},       // three back
      {"Видях 2 тези дълги нови стола.", nullptr},  // four back
      {"Видях тези дълги нови стола.", "нови стола"},
      {"Видях нови стола.", "нови стола"},
      {"Видях два, нови стола.", "нови стола"},  // the comma ends the run
  };
  for (const Case& k : cases) check(k);
}

TEST_F(AgreementChecksTest, ExceptionsAroundThePair) {
  const Case cases[] = {
      // The word after the noun.
      {"Видях красива стол село.", nullptr},  // only a noun follows
      {"Видях красива стол там.", "красива стол"},
      {"Видях нов година преди.", nullptr},
      {"Видях нови стола и жени.", nullptr},
      {"Видях нови стола и там.", "нови стола"},
      // Words before the adjective.
      {"Вървим по красива стол.", nullptr},
      {"Вървим към красива стол.", "красива стол"},
      {"Видях в червено стол.", nullptr},
      {"Това беше известно стол.", nullptr},
      {"Това стана известно стол.", "известно стол"},
      // The pair itself.
      {"Мили татко, ела.", nullptr},
      {"Видях мили стол там.", "мили стол"},
      {"Видях зла умисъл.", nullptr},
      {"Видях зла стол.", "зла стол"},
      {"Видях любим жена.", nullptr},    // a present participle ending
      {"Видях блестяща стол.", nullptr}, // and its lemma's
      {"Видях прави стол.", nullptr},
  };
  for (const Case& k : cases) check(k);
}

TEST_F(AgreementChecksTest, ListsCompareWithoutCaseButTheNameExactly) {
  const Case cases[] = {
      {"ЗЛА умисъл.", nullptr},
      {"Прави стол.", nullptr},
      {"Сити стол.", nullptr},
      {"сити стол.", "сити стол"},
      {"СИТИ стол.", "СИТИ стол"},
  };
  for (const Case& k : cases) check(k);
}

// Word forms whose readings mislead: a particle with a noun reading, and an
// adjective whose lemma is listed behind a first reading of another word.
TEST_F(AgreementChecksTest, MisleadingReadings) {
  const Case cases[] = {
      {"Видях красив да там.", nullptr},
      {"Видях красив жена там.", "красив жена"},
      {"Видях само стол.", nullptr},
      {"Видях нейно стол.", "нейно стол"},
  };
  for (const Case& k : cases) check(k);
}

TEST_F(AgreementChecksTest, PronounsOfTheListPass) {
  check({"Видях нейно стол.", "нейно стол"});
  set_pairs(b_list_row("b_bulgarian_pronoun"), {{"нейно", std::nullopt}});
  check({"Видях нейно стол.", nullptr});
}

TEST_F(AgreementChecksTest, FindingForm) {
  run("Видях красива стол и зла стол.");
  ASSERT_EQ(findings(), (std::vector<std::string>{"красива стол -> no suggestions", "зла стол -> no suggestions"}));
  const long at = line_at("красива стол -> no suggestions");
  EXPECT_EQ(colour_at(left_, at), c::kReported);
  EXPECT_TRUE(bold_at(left_, at));
  EXPECT_EQ(colour_at(left_, at + 12), c::kNeutral);  // " -> no suggestions"
  EXPECT_FALSE(bold_at(left_, at + 12));
  EXPECT_EQ(colour_at(left_, line_at(kHeading)), c::kHeading);
  // Nothing is marked in the text.
  EXPECT_NE(right_.char_format_at(6).color, c::kReported);
}

// A paragraph break ends every pair.
TEST_F(AgreementChecksTest, NoPairAcrossAParagraphBreak) {
  run("Видях красива\rстол.");
  EXPECT_FALSE(findings());
}

// Read through every reading: an adverb is no adjective, an imperative no
// noun, another reading of the pair may agree, and an adjective without
// the article is no attribute of a noun that has it.
TEST_F(AgreementChecksTest, EveryReadingOfTheWordForms) {
  const Case cases[] = {
      {"Видях бързо стол.", nullptr},
      {"Видях красива пиши.", nullptr},
      {"Видях червено столът.", nullptr},
      // "стола" is a counted form too: the pair is checked.
      {"Видях червено стола.", "червено стола"},
      {"Видях красива стол.", "красива стол"},
  };
  for (const Case& k : cases) check(k);
}

TEST_F(AgreementChecksTest, Switches) {
  gl_FIND_CONCORD = 0;
  run("Видях красива стол.");
  EXPECT_FALSE(findings());
  gl_FIND_CONCORD = 1;
  use_settings({{"LOAD_BG", "0"}});
  run("Видях красива стол.");
  EXPECT_FALSE(findings());
}

}  // namespace
}  // namespace wb
