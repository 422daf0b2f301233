/*
 * Runs short Bulgarian texts through the comma checks and compares the report sections and the
 * orange marks they leave. After run() the report stands in left_, where section() finds a part of
 * it by its heading, and the source text in right_, where marks() reads the colours. The cases go
 * from conjunctions of one word to those of two, three and four, then to commas that split a
 * compound conjunction. What is found depends on two word lists, filled before each test and
 * emptied after it, and on global switches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/comma_checks.h"
#include "pipeline/checks/punctuation_block.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"

namespace wb {
namespace {

namespace pf = platform;
using list_tables::b_list_row;

// Both headings have to match the text of the report, since section() searches by them. With a
// wrong one the cases that expect nothing would still pass.
constexpr char kMissing[] = "потенциално пропуснати запетаи (невинаги е вярно!)";
constexpr char kSuperfluous[] = "излишни запетаи в сложен съюз";
// A COLORREF keeps red in its low byte, so 0x0055FF is red 255, green 85, blue 0.
constexpr pf::COLORREF kOrange = 0x0055FF;

class CommaChecksTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    // With this switch at 0 neither section is written, so it has to be on before run().
    gl_FIND_COMMA = 1;
    // Words that may stand before a relative word inside its clause, and
    // the words a comma goes before.
    set_pairs(b_list_row("b_bulgarian_comma1"),
              {{"в", std::nullopt}, {"на", std::nullopt}, {"от", std::nullopt}, {"с", std::nullopt}});
    set_pairs(b_list_row("b_bulgarian_comma2"),
              {{"че", std::nullopt},     {"който", std::nullopt},  {"която", std::nullopt},
               {"което", std::nullopt},  {"които", std::nullopt},  {"когато", std::nullopt},
               {"каквото", std::nullopt}, {"когото", std::nullopt}});
    // The known word къщата matters to the case "къща та", which expects the joined form first
    // among its suggestions; "Отидох та" gets no joined form.
    bulgarian_keys({"къщата", "мисля", "че"});
  }
  void TearDown() override {
    // The rows are emptied here so that the words of this fixture do not stay in the list tables
    // for later tests.
    for (int row : {b_list_row("b_bulgarian_comma1"), b_list_row("b_bulgarian_comma2")}) set_pairs(row, {});
    CheckWorld::TearDown();
  }

  // Source positions of an orange mark: underlined or plain.
  std::string marks() {
    // One sign comes out for each character, so an expected string lines up with the source text:
    // '.' is any other colour, '_' orange with underline, 'o' orange without it.
    std::string out;
    const long n = long(right_.get_text().size());
    for (long i = 0; i < n; ++i) {
      const auto f = right_.char_format_at(i);
      out += f.color != kOrange ? '.' : (f.effects & pf::CFE_UNDERLINE) ? '_' : 'o';
    }
    return out;
  }
};

struct Case {
  const char* text;
  std::vector<const char*> lines;  // empty: nothing reported
};

// The text of the case serves only as a trace label here. The caller must have run it already,
// which is why single checks pass an empty string.
void expect_section(const std::optional<std::vector<std::string>>& got, const Case& k) {
  SCOPED_TRACE(k.text);
  if (k.lines.empty()) {
    // The message is built only when the expectation fails, so an empty optional is not
    // dereferenced.
    EXPECT_FALSE(got) << ::testing::PrintToString(*got);
  } else {
    // A failed ASSERT leaves this function only; the loop of the calling test goes on with its
    // next case.
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::vector<std::string>(k.lines.begin(), k.lines.end()));
  }
}

// ------------------------------------------------------------ one word

TEST_F(CommaChecksTest, OneWordConjunctions) {
  // Each expected line quotes the word before the conjunction, then the text with the comma, then
  // any other small words that may have been meant. The words around decide: "Работи отколкото"
  // gets a comma, but after "повече" or "по-бързо" the same word continues a comparison and gets
  // none. Likewise "Даде знак че" is reported and "в знак че" is not.
  const Case cases[] = {
      {"Мисля че е така.", {"Мисля че -> Мисля, че"}},
      {"Мисля, че е така.", {}},
      {"Видях човека който дойде.", {"човека който -> човека, който"}},
      {"Стоя на който стол искам.", {"Стоя на който -> Стоя, на който"}},  // the comma goes before the preposition
      {"Дойде но не остана.", {"Дойде но -> Дойде, но | Дойде по | Дойде на | Дойде не | Дойде ни"}},
      {"Дойде Но не остана.", {"Дойде Но -> Дойде, Но"}},  // the alternatives only for the small word
      {"Тук а там не.", {"Тук а -> Тук, а | Тук в | Тук на | Тук и | Тук е | Тук с"}},
      {"Стана па тръгна.", {"Стана па -> Стана, па | Стана на | Стана по"}},
      {"Видях къща та ми хареса.", {"къща та -> къщата | къща, та | къща на"}},
      {"Отидох та видях.", {"Отидох та -> Отидох, та | Отидох на"}},
      {"Знам когато идва.", {"Знам когато -> Знам, когато"}},
      {"Той и когато спи, работи.", {}},
      {"Бяха 5 когато дойдох.", {}},                      // a number before it
      {"Прави каквото иска.", {}},                        // never alone
      {"Беше по-бързо отколкото мислех.", {}},
      {"Направи повече отколкото трябва.", {}},
      {"Работи отколкото трябва.", {"Работи отколкото -> Работи, отколкото"}},
      {"Кимна в знак че разбира.", {}},
      {"Даде знак че разбира.", {"знак че -> знак, че"}},
      {"Това е така че идва.", {"е така че -> е, така че"}},
      {"Не дойде понеже валеше.", {"дойде понеже -> дойде, понеже"}},
      {"Именно понеже валеше.", {}},
      {"Никой освен него.", {"Никой освен -> Никой, освен"}},
      {"И освен него.", {}},
      {"Дойде макар уморен.", {"Дойде макар -> Дойде, макар"}},
      {"Дойде макар, уморен.", {}},  // punctuation after the word
      {"И макар уморен.", {}},
      {"Отсега нататък където и да е.", {}},
      {"Беше там където и да е.", {"там където -> там, където"}},
  };
  for (const Case& k : cases) {
    run(k.text);
    expect_section(section(kMissing), k);
  }
}

TEST_F(CommaChecksTest, OneWordGroupsConcernOnlyTheirWord) {
  // "е" rules out a comma before "когато", not before "където" later on.
  run("Беше когато е където бяхме.");
  expect_section(section(kMissing), {"", {"е където -> е, където"}});
}

TEST_F(CommaChecksTest, WithoutTheListsOnlyTheFixedWordsAreFound) {
  set_pairs(b_list_row("b_bulgarian_comma1"), {});
  set_pairs(b_list_row("b_bulgarian_comma2"), {});
  // The same words "човека който" are reported when the lists are filled, so който is known only
  // from them, while че is found without them.
  run("Видях човека който каза че дойде.");
  expect_section(section(kMissing), {"", {"каза че -> каза, че"}});
}

TEST_F(CommaChecksTest, OneWordMarks) {
  run("Мисля че е така.");
  // The mark starts at the blank where the comma belongs, offset 5, which is underlined; the
  // conjunction at 6 and 7 is orange without underline.
  EXPECT_EQ(marks(), ".....\x5Foo........");
}

// A paragraph break ends every pair: no comma is asked for across it, nor
// inside a conjunction it splits.
TEST_F(CommaChecksTest, NothingAcrossAParagraphBreak) {
  // With a blank in place of the break, "Мисля че", "дойде за да" and "дойда в случай че" are all
  // reported in the other tests, so the break alone makes the difference here.
  for (const char* text : {"Мисля\rче е така.", "Той дойде\rза да види.", "Той дойде за\rда види.",
                           "Ще дойда в\rслучай че завали.", "Ще дойда\rв случай че завали."}) {
    SCOPED_TRACE(text);
    run(text);
    EXPECT_FALSE(section(kMissing)) << ::testing::PrintToString(*section(kMissing));
  }
}

TEST_F(CommaChecksTest, NoMarksWithoutColouringAndNothingWithoutTheSwitch) {
  // Colouring affects the marks only: the section is still written, but no character turns orange.
  gl_TEXT_COLORING = 0;
  run("Мисля че е така.");
  EXPECT_TRUE(section(kMissing));
  EXPECT_EQ(marks(), "................");
  gl_TEXT_COLORING = 1;
  gl_FIND_COMMA = 0;
  // This text holds a missing comma and a superfluous one, so a single run shows that the switch
  // governs both sections.
  run("Мисля че е така. Изглежда като, че вали.");
  EXPECT_FALSE(section(kMissing));
  EXPECT_FALSE(section(kSuperfluous));
}

// ------------------------------------------------------------ two words

TEST_F(CommaChecksTest, TwoWordConjunctions) {
  // A comma inside the pair breaks it ("за, да"), while one after it does not ("за да, види").
  // "които и да" is left alone only when "е" or "било" completes the set phrase; with "дойдат" the
  // comma is asked for.
  const Case cases[] = {
      {"Той дойде за да види.", {"дойде за да -> дойде, за да"}},
      {"Той просто за да види.", {}},
      {"Той не за да види.", {}},
      {"Мина преди да дойде.", {"Мина преди да -> Мина, преди да"}},
      {"Две години преди да дойде.", {}},
      {"Беше къщата на която живеехме.", {"къщата на която -> къщата, на която"}},
      {"Беше част от които знаем.", {}},
      {"Живя по времето на което цъфтяха.", {}},
      {"По времето на което цъфтяха.", {}},  // the phrase at the start of the text
      {"Говори така че всички чуха.", {"Говори така че -> Говори, така че"}},
      {"Каза не само че дойде.", {}},
      {"Хора от които и да било място.", {}},
      {"Хора от които и да е било.", {}},
      {"Хора от които и да е място.", {}},
      {"Хора от които и да дойдат.", {"Хора от които -> Хора, от които"}},
      {"Хора от които идват.", {"Хора от които -> Хора, от които"}},
      {"Той дойде за, да види.", {}},
      {"Той дойде за да, види.", {"дойде за да -> дойде, за да"}},
      {"Тръгна и за да види.", {}},
      {"Отиде Latin за да види.", {"Latin за да -> Latin, за да"}},
      {"Каза за Latin видя.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    expect_section(section(kMissing), k);
  }
}

TEST_F(CommaChecksTest, TwoWordsAfterTheLemmaOfHelp) {
  morphtest::install_real_types();
  // The exemption goes by lemma: the table leads "помогнах" to "помогна", so no comma is asked
  // for. "дойдох" has no row, and the same sentence built on it is reported.
  morphtest::HandTable forms({{"помогнах", nullptr, "помогна", type_id_of_code("159az"), 1}});
  run("Аз помогнах с каквото можах.");
  EXPECT_FALSE(section(kMissing));
  run("Аз дойдох с каквото можах.");
  expect_section(section(kMissing), {"", {"дойдох с каквото -> дойдох, с каквото"}});
}

TEST_F(CommaChecksTest, TwoWordMarks) {
  run("Той дойде за да види.");
  // The underlined blank is at 9, and the orange run from 10 to 14 takes in the blank between "за"
  // and "да".
  EXPECT_EQ(marks(), ".........\x5Fooooo......");
}

// ------------------------------------------------------------ three and four words

TEST_F(CommaChecksTest, CompoundConjunctions) {
  // A compound does not shut out the shorter rules: "макар и да" yields one line for "макар" and
  // one for the whole. When a Latin word breaks "в случай че", the one-word rule still reports
  // "Latin че". After "освен" the comma goes before "освен" and the compound gets none of its own.
  const Case cases[] = {
      {"Ще дойда в случай че завали.", {"дойда в случай че -> дойда, в случай че"}},
      {"Това беше в случай че завали.", {}},
      {"Няма освен в случай че завали.", {"Няма освен -> Няма, освен"}},
      {"Стана все едно че спи.", {"Стана все едно че -> Стана, все едно че"}},
      {"Стана само все едно че спи.", {"само все едно че -> само, все едно че"}},
      {"Стана само в смисъл че спи.", {}},
      {"Не дойде макар и да искаше.", {"дойде макар -> дойде, макар", "дойде макар и да -> дойде, макар и да"}},
      {"Не дойде и макар и да искаше.", {}},
      {"Ще дойда, в случай че завали.", {}},
      {"Ще дойда в случай, че завали.", {}},
      {"Ще дойда в Latin че завали.", {"Latin че -> Latin, че"}},
      {"Успя благодарение на това че работи.", {"Успя благодарение на това че -> Успя, благодарение на това че"}},
      {"Пази се да не би да падне.", {"се да не би да -> се, да не би да"}},
      {"Пази той да не би да падне.", {}},
      {"Не дойде по тази причина че валеше.", {"дойде по тази причина че -> дойде, по тази причина че"}},
      {"Не дойде именно по тази причина че валеше.", {}},
      {"Дойде 12 благодарение на това че работи.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    expect_section(section(kMissing), k);
  }
}

TEST_F(CommaChecksTest, CompoundMarks) {
  run("Ще дойда в случай че завали.");
  // All three words form one mark: the blank at 8 is underlined and offsets 9 to 19 are orange.
  EXPECT_EQ(marks(), "........\x5Fooooooooooo........");
}

// ------------------------------------------------------------ superfluous

TEST_F(CommaChecksTest, SuperfluousCommas) {
  // The left side quotes the source with its own spacing, while the suggestion has single blanks:
  // "в  случай ,че" becomes "в случай че". A capital is kept. "каза, че" is no compound, so its
  // comma stays.
  const Case cases[] = {
      {"Изглежда като, че вали.", {"като, че -> като че"}},
      {"Изглежда Като , че вали.", {"Като , че -> Като че"}},
      {"Ела в случай, че вали.", {"в случай, че -> в случай че"}},
      {"Ела в  случай ,че вали.", {"в  случай ,че -> в случай че"}},
      {"Успя благодарение на това, че работи.", {"благодарение на това, че -> благодарение на това че"}},
      {"Не дойде поради тази причина, че валеше.", {"поради тази причина, че -> поради тази причина че"}},
      {"Изглежда като,|че вали.", {"като,|че -> no suggestions"}},
      {"Изглежда като,\rче вали.", {}},
      {"Ела в\rслучай, че вали.", {}},
      {"Той каза, че вали.", {}},
      {"Изглежда като че вали.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    expect_section(section(kSuperfluous), k);
  }
}

TEST_F(CommaChecksTest, SuperfluousColoursAndMarks) {
  run("Изглежда като,|че вали.");
  const long bar = line_at("като,|че -> no suggestions");
  // A line that is not found gives a negative position, which must not be used as an offset below.
  ASSERT_GE(bar, 0);
  EXPECT_EQ(colour_at(left_, bar), colour::kReported);
  // The quoted text is 8 characters long and a blank follows, so offset 9 is the start of the
  // arrow. Its colour 0x090909 is an inert one, as there is no suggestion to click.
  EXPECT_EQ(colour_at(left_, bar + 9), 0x090909u);
  run("Изглежда като, че вали.");
  const long at = line_at("като, че -> като че");
  ASSERT_GE(at, 0);
  EXPECT_EQ(colour_at(left_, at + 9), colour::kSuggestion);
  // The comma at 13 keeps its colour; the mark begins with the underlined blank at 14 and covers
  // "че".
  EXPECT_EQ(marks(), "..............\x5Foo......");
}

TEST_F(CommaChecksTest, ShortTexts) {
  // Two words: the one-word pass runs, the superfluous passes do not.
  run("Мисля че");
  expect_section(section(kMissing), {"", {"Мисля че -> Мисля, че"}});
  run("като, че");
  EXPECT_FALSE(section(kSuperfluous));
  // A third word is enough for the superfluous pass to report the same pair.
  run("като, че вали");
  expect_section(section(kSuperfluous), {"", {"като, че -> като че"}});
}

}  // namespace
}  // namespace wb
