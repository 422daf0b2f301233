/*
 * Runs short Bulgarian sentences through the checks for forms of съм beside a noun or a verb and
 * for participles in -лия, and compares the report's lines with the expected ones. The fixture
 * first builds a small table of word forms and a list of known words; the tests then run a text
 * and look for the findings in the report under a check's heading. An empty list of expected lines
 * means that the sentence must go unreported. Later tests cover colours, settings left unchanged
 * and the order of the checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/punctuation_block.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"

namespace wb {
namespace {

namespace c = colour;

// The headings are the keys by which the tests find a check's results, so a change to their
// wording in the report must be made here too.
constexpr char kNounVerb[] =
    "потенциално грешно \"е\" или липсваща запетая пред обособ. част, започваща с причастие/дееприч.";
constexpr char kSa[] = "потенциално несъгласувани форми на съм (са/бяха/били и пр.)";
constexpr char kSa2[] =
    "потенциално грешно \"са\" или липсваща запетая в края на вмъкнато да-изречение, подчин. изреч. или "
    "обособ. част";
constexpr char kSuffix21[] = "рискови мин.св.деят.прич.";

// A few forms of съм, бъда, a verb of each aspect, nouns and an
// adjective, with the form indexes the checks tell apart.
class VerbFormsTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    morphtest::install_real_types();
    // Ids are looked up by code, so the real types have to be installed first.
    const int be = type_id_of_code("142"), bada = type_id_of_code("143");
    const int write = type_id_of_code("159az");  // imperfective: a verb_az type
    const int lie = type_id_of_code("145da");    // perfective: not verb_az
    const int noun = type_id_of_code("41");
    // The last number is the form index, on which many cases turn: пише (2) after са is reported,
    // while писали (27) agrees with it. Verbs of different patterns share the type in write.
    // умрелия is given as text instead, because it needs two readings, a verb with index 21 and an
    // adjective with index 1.
    word_forms({
        {"беше", nullptr, "съм", be, 8},
        {"би", nullptr, "бъда", bada, 7},
        {"бивахте", nullptr, "бивам", write, 16},
        {"били", nullptr, "съм", be, 27},
        {"бог", nullptr, "бог", noun, 0},
        {"бяха", nullptr, "съм", be, 11},
        {"взето", nullptr, "взема", write, 42},
        {"вий", nullptr, "вия", write, 18},
        {"е", nullptr, "съм", be, 2},
        {"жена", nullptr, "жена", noun, 0},
        {"жената", nullptr, "жена", noun, 1},
        {"знае", nullptr, "зная", write, 2},
        {"значи", nullptr, "знача", write, 2},
        {"легналия", nullptr, "легна", lie, 21},
        {"може", nullptr, "мога", write, 2},
        {"нещо", nullptr, "нещо", noun, 0},
        {"обичащ", nullptr, "обичам", write, 47},
        {"писали", nullptr, "пиша", write, 27},
        {"писалия", nullptr, "пиша", write, 21},
        {"пише", nullptr, "пиша", write, 2},
        {"са", nullptr, "съм", be, 5},
        {"сте", nullptr, "съм", be, 4},
        {"умрелия", "(умра 159az гл. suf:21), (умрял 76 прил. suf:1)"},
        {"човек", nullptr, "човек", noun, 0},
        {"шилия", nullptr, "шия", write, 21},
    });
    bulgarian_keys({"е", "жена", "пише", "са", "човек", "шилия", "писали"});
  }
  void TearDown() override {
    // RiskyParticiples fills this custom list; emptying it after each test keeps its entry from
    // reaching the next one.
    set_pairs(list_tables::b_list_row("b_bulgarian_custom"), {});
    CheckWorld::TearDown();
  }
};

TEST_F(VerbFormsTest, BeBeforeNounAndVerb) {
  // Only "е" can be a slip for "с", so it gets two suggestions, the preposition or a comma after
  // the noun; беше and били get the comma alone. A capital is carried over: "Е жена" gives "С
  // жена".
  expect_cases(kNounVerb, {
      {"Това е жена пише писма.", {"е жена пише -> с жена пише | е жена, пише"}},
      {"Това Е жена пише.", {"Е жена пише -> С жена пише | Е жена, пише"}},
      {"Той беше човек обичащ музиката.", {"беше човек обичащ -> беше човек, обичащ"}},
      {"Те били жена пише.", {"били жена пише -> били жена, пише"}},
      {"Това е\rжена пише.", {}},        // a paragraph break
      {"Това е Жена пише.", {}},          // a capital noun
      {"Това е жена, пише.", {}},         // a comma before the verb
      {"Това е жена тук.", {}},           // no verb after the noun
      {"Това е нещо пише.", {}},
      {"Те Били жена пише.", {}},
      {"Трябва да е жена пише.", {}},
      {"Това може би жена пише.", {}},    // "би" of "може би"
      {"Това е бог знае какво.", {}},
      {"Това е жена може би.", {}},
      {"Това пише жена пише.", {}},       // the first word is no form of съм
  });
}

TEST_F(VerbFormsTest, FindingColoursAndNoneAcrossAParagraphBreak) {
  run("Той беше човек обичащ музиката.");
  const long at = line_at("беше човек обичащ -> ");
  ASSERT_GE(at, 0);
  EXPECT_EQ(colour_at(left_, at + 3), c::kReported);
  // The finding "беше човек обичащ" takes 4+1+5+1+6 = 17 characters, so offset 3 is still inside
  // it and offset 17 is the first place after it.
  EXPECT_EQ(colour_at(left_, at + 17), c::kSuggestion);
  EXPECT_FALSE(bold_at(left_, at + 17));
  // Nothing of the source pane is coloured.
  EXPECT_NE(right_.char_format_at(5).color, c::kReported);
  run("Той беше\rчовек обичащ музиката.");
  EXPECT_EQ(line_at("беше човек обичащ -> "), -1);
}

TEST_F(VerbFormsTest, SaBeforeVerbForm) {
  // The replacements се, си, да and с are offered for "са" alone; other forms are reported without
  // a suggestion.
  expect_cases(kSa, {
      {"Те са пише.", {"са пише -> се пише | си пише | да пише | с пише | са, пише"}},
      {"Те Са пише.", {"Са пише -> Се пише | Си пише | Да пише | С пише | Са, пише"}},
      {"Те бяха пише.", {"бяха пише -> no suggestions"}},
      {"Те бивахте пише.", {"бивахте пише -> no suggestions"}},
      {"Те били пише.", {"били пише -> no suggestions"}},
      {"Те са писали.", {}},     // a participle agrees
      {"Те са Пише.", {}},
      {"Те са, пише.", {}},
      {"Те са жена.", {}},
      {"Те са може би тук.", {}},
      {"Те Били пише.", {}},     // only the small "били"
      {"Те били са тук.", {}},
  });
}

TEST_F(VerbFormsTest, VerbFormBeforeSa) {
  // Here the comma goes before the form of съм, and "СА" in capitals gives suggestions in
  // capitals. For "вий сте" the first word is mended instead. значи has the same index as пише
  // (2), yet it is let through, as is взето after "Общо".
  expect_cases(kSa2, {
      {"Той пише са тук.", {"пише са -> пише се | пише си | пише да | пише с | пише, са"}},
      {"Той пише СА тук.", {"пише СА -> пише СЕ | пише СИ | пише ДА | пише С | пише, СА"}},
      {"Той пише бяха тук.", {"пише бяха -> пише, бяха"}},
      {"Той вий сте тук.", {"вий сте -> вие сте"}},
      {"Той взето са тук.", {"взето са -> взето се | взето си | взето да | взето с | взето, са"}},
      {"Вий сте тук.", {}},          // a capital first word
      {"Те писали са тук.", {}},     // a participle
      {"Те са били тук.", {}},
      {"Той значи са тук.", {}},
      {"Общо взето са тук.", {}},
      {"Той пише, са тук.", {}},
      {"Той жена са тук.", {}},
  });
}

TEST_F(VerbFormsTest, RiskyParticiples) {
  set_pairs(list_tables::b_list_row("b_bulgarian_custom"), {{"шилия", std::nullopt}});
  expect_cases(kSuffix21, {
      {"Видях шилия човек.", {"шилия -> шилия"}},  // accepted by the verdict: itself
      {"Видях умрелия човек.", {"умрелия -> no suggestions"}},
      {"Видях милия човек.", {}},                  // not in the word forms
      {"Видях легналия човек.", {}},               // not a verb_az type
  });
  run("Видях писалия човек.");
  const auto got = section(kSuffix21);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 1u);
  // Only the start of the line is compared, so the test does not depend on which suggestions
  // follow.
  EXPECT_EQ((*got)[0].rfind("писалия -> ", 0), 0u) << (*got)[0];
  EXPECT_NE((*got)[0], "писалия -> no suggestions");  // "писали" is a known word
}

TEST_F(VerbFormsTest, RiskyParticipleExceptionsIgnoreCase) {
  // These rows have the type and index that get шилия reported, so silence here must come from the
  // words themselves being excepted.
  const morphtest::HandTable table({
      {"бушувалия", nullptr, "бушувам", type_id_of_code("159az"), 21},
      {"търтилия", nullptr, "търтя", type_id_of_code("159az"), 21},
      {"юлия", nullptr, "юля", type_id_of_code("159az"), 21},
  });
  for (const char* text : {"Видях бушувалия вятър.", "Видях БУШУВАЛИЯ вятър.", "Видях търтилия.", "Видях Юлия."}) {
    SCOPED_TRACE(text);
    run(text);
    EXPECT_FALSE(section(kSuffix21));
  }
}

TEST_F(VerbFormsTest, RiskyParticipleColours) {
  run("Видях шилия и умрелия.");
  const long sure = line_at("шилия -> ");
  const long unclear = line_at("умрелия -> ");
  ASSERT_GE(sure, 0);
  ASSERT_GE(unclear, 0);
  EXPECT_EQ(colour_at(left_, sure), c::kReported);
  // шилия has five letters and a blank follows, so offset 6 is the arrow; for умрелия, with seven
  // letters, it is offset 8.
  EXPECT_EQ(colour_at(left_, sure + 6), c::kSuggestion);
  // Without a suggestion the word and its arrow share one colour, and only the bold type sets the
  // word apart.
  EXPECT_EQ(colour_at(left_, unclear), 0x5C5C5Cu);
  EXPECT_TRUE(bold_at(left_, unclear));
  EXPECT_EQ(colour_at(left_, unclear + 8), 0x5C5C5Cu);
  EXPECT_FALSE(bold_at(left_, unclear + 8));
}

TEST_F(VerbFormsTest, RiskyParticiplesLeaveTheirSettingsAsTheyWere) {
  // Both values are tried, since a check that left the setting at a fixed value would pass with
  // one of them. The section must exist, or the check may not have run at all.
  for (uint8_t suggest : {0, 1}) {
    gl_ALLWAYS_SUGGEST = suggest;
    run("Видях шилия и умрелия.");
    ASSERT_TRUE(section(kSuffix21));
    EXPECT_EQ(gl_ALLWAYS_SUGGEST, suggest);
    EXPECT_EQ(gl_STRESS_MODE, 0);
  }
  // The setting is global and would otherwise stay at 1 for later tests.
  gl_ALLWAYS_SUGGEST = 0;
}

TEST_F(VerbFormsTest, NothingWithoutTheWordForms) {
  use_settings({{"LOAD_BG", "0"}});
  // Each of the four sentences would give a finding under one of the headings if the word forms
  // were loaded.
  run("Това е жена пише. Те са пише. Той пише са. Видях шилия.");
  for (const char* heading : {kNounVerb, kSa, kSa2, kSuffix21}) EXPECT_FALSE(section(heading)) << heading;
}

TEST_F(VerbFormsTest, ChecksRunInOrderBeforeTheImperative) {
  // The sentences stand in the reverse of the expected order, so the order in the report can't
  // come from the text.
  run("Видях шилия. Той пише са. Те са пише. Това е жена пише.");
  const long a = line_at(kNounVerb), b = line_at(kSa), c2 = line_at(kSa2), d = line_at(kSuffix21);
  ASSERT_GE(a, 0);
  // A missing heading gives -1, so with the first one found these comparisons also prove that the
  // others are there.
  EXPECT_LT(a, b);
  EXPECT_LT(b, c2);
  EXPECT_LT(c2, d);
  std::vector<std::string> names;
  for (const PunctuationCheck& check : punctuation_checks()) names.push_back(check.name);
  const auto at = std::find(names.begin(), names.end(), "wrong imperative");
  ASSERT_NE(at, names.end());
  // Four checks must come before the imperative, which also makes it valid to read the entry just
  // before it.
  ASSERT_GE(at - names.begin(), 4);
  EXPECT_EQ(*(at - 1), "risky participles in -лия");
}

}  // namespace
}  // namespace wb
