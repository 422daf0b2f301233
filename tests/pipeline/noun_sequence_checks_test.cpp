/*
 * Checks the report section about two nouns standing next to each other without punctuation. The
 * fixture fills a small word-form dictionary, a test runs a sentence through the checks, and
 * section() returns the lines under the heading or nullopt if there is none. Most sentences differ
 * in one detail from a pair that is reported, so a silent result can be traced to that detail. The
 * dictionary must be sorted and the types installed before the first run, and SetUp asserts both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/noun_sequence_checks.h"
#include "pipeline/checks/punctuation_block.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/check_fixture.h"

namespace wb {
namespace {

namespace c = colour;
namespace pf = platform;
using list_tables::b_list_row;

// section() and line_at() find the section by this text, so it has to match the printed heading.
constexpr char kHeading[] = "последователни съществителни (обикновено не е грешка!)";

class NounSequenceTest : public testkit::CheckWorld {
 protected:
  void SetUp() override {
    CheckWorld::SetUp();
    gl_FIND_TWO_NOUNS = 1;
    morphtest::install_real_types();
    // Type ids are looked up by code after the types are installed; they are not fixed numbers
    // that a test could write down.
    const int masculine = type_id_of_code("1"), feminine = type_id_of_code("41"),
              neuter = type_id_of_code("72"), indeclinable = type_id_of_code("52"),
              adjective = type_id_of_code("76"), verb = type_id_of_code("159az");
    // Guards the silent cases: if a type were wrongly classed as noun or not, a sentence could go
    // unreported for a reason other than the one its row names.
    for (int t : {masculine, feminine, neuter, indeclinable}) ASSERT_TRUE(ascii_noun[t]) << t;
    ASSERT_FALSE(ascii_noun[adjective]);
    ASSERT_FALSE(ascii_noun[verb]);
    // Sorted as the word-form dictionary keeps its forms.
    word_forms({
        {"вечер", nullptr, "вечер", indeclinable, 0},
        {"вечеря", "(вечеря 41 същ. suf:0), (вечерям 159az гл. suf:2)"},
        {"вода", nullptr, "вода", feminine, 0},
        {"госпожа", nullptr, "госпожа", feminine, 0},
        {"дама", nullptr, "дама", feminine, 0},
        {"директор", nullptr, "директор", masculine, 0},
        {"екшън", nullptr, "екшън", masculine, 0},
        {"камъни", nullptr, "камък", masculine, 3},
        {"кило", nullptr, "кило", indeclinable, 0},
        {"лавина", nullptr, "лавина", feminine, 0},
        {"мечка", nullptr, "мечка", feminine, 0},
        {"нещо", nullptr, "нещо", neuter, 0},
        {"нов", nullptr, "нов", adjective, 0},
        {"пика", nullptr, "пика", feminine, 0},
        {"пишещия", nullptr, "пиша", verb, 48},
        {"реалити", nullptr, "реалити", indeclinable, 0},
        {"риалити", nullptr, "риалити", indeclinable, 0},
        {"страх", nullptr, "страх", masculine, 0},
        {"сцени", nullptr, "сцена", feminine, 2},
        {"съжаление", nullptr, "съжаление", neuter, 0},
        {"телевизия", nullptr, "телевизия", feminine, 0},
        {"училище", nullptr, "училище", neuter, 0},
        {"чаша", nullptr, "чаша", feminine, 0},
        {"чаши", nullptr, "чаша", feminine, 2},
        {"шоу", nullptr, "шоу", indeclinable, 0},
        {"шоуто", nullptr, "шоу", indeclinable, 1},
    });
    // Comparing neighbours with a strict less-than rules out duplicates as well as a wrong order.
    // The message gives the index of the later form.
    for (long k = 1; k < bgmul_ct; ++k)
      ASSERT_LT(cp1251::icmp(bgmul_bottom[k - 1].form(), bgmul_bottom[k].form()), 0) << k;
    // Lookup ignores case. That matters for the row with "Училище" below: the word is found as a
    // noun, so the capital is what keeps the pair out of the report.
    ASSERT_TRUE(find_word_form(testkit::cp("Училище").c_str()));
  }
  void TearDown() override {
    // One test fills this list. Emptying it here works after a failed ASSERT too, because gtest
    // still calls TearDown.
    set_pairs(b_list_row("b_bulgarian_comma1"), {});
    CheckWorld::TearDown();
  }

  // The lines under the heading up to the first empty line; nullopt when
  // there is no heading.
  std::optional<std::vector<std::string>> section() { return CheckWorld::section(kHeading); }
};

struct Case {
  const char* text;
  std::vector<std::string> lines;  // empty: no section at all
};

void expect_section(const std::optional<std::vector<std::string>>& got, const Case& k) {
  SCOPED_TRACE(k.text);
  if (k.lines.empty()) {
    // The message is evaluated only when the check fails, which is when got holds a value, so
    // reading *got is valid there.
    EXPECT_FALSE(got) << ::testing::PrintToString(*got);
    return;
  }
  // ASSERT leaves this helper alone, not the calling test, and keeps the next line from reading an
  // empty optional.
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, k.lines);
}

TEST_F(NounSequenceTest, PairsReportedAndPassedOver) {
  const std::string school = "директор училище -> директор, училище | директор-училище";
  // A line repeats the pair and then offers it with a comma and with a hyphen. Equal pairs are not
  // merged: two in one sentence give two lines. Several exceptions have a counterpart that is
  // reported, for example "дама пика" against "дама вода", which shows that the combination
  // decides and not the first word.
  const Case cases[] = {
      {"Видях директор училище днес.", {school}},
      {"Видях директор\rучилище днес.", {}},  // a paragraph break between
      {"Видях директор училище и директор училище.", {school, school}},
      {"Видях Директор училище днес.", {"Директор училище -> Директор, училище | Директор-училище"}},
      {"Видях директор Училище днес.", {}},   // the second noun has a capital
      {"Видях директор, училище днес.", {}},  // a comma between
      {"Видях директор - училище днес.", {}}, // a dash between
      {"Видях нов директор днес.", {}},       // an adjective
      {"Дойде вечеря директор.", {}},         // also a verb form
      {"Видях директор вечеря.", {}},
      {"Видях нещо вода.", {}},
      {"Пих чаша вода днес.", {}},            // a container: the lemma counts
      {"Пих две чаши вода.", {}},
      {"Видях директор вечер.", {}},          // a word of time second
      {"Беше госпожа директор.", {}},         // a title first
      {"Беше за съжаление директор.", {}},
      {"Беше съжаление директор.", {"съжаление директор -> съжаление, директор | съжаление-директор"}},
      {"Видях мечка страх.", {}},             // a fixed compound
      {"Видях мечка вода.", {"мечка вода -> мечка, вода | мечка-вода"}},
      {"Гледах реалити шоу.", {}},
      {"Гледах риалити шоуто.", {}},
      {"Гледах телевизия шоу.", {"телевизия шоу -> телевизия, шоу | телевизия-шоу"}},
      {"Гледах екшън сцени.", {}},            // the lemma of сцени is сцена
      {"Мина лавина камъни.", {}},
      {"Купих кило вода.", {}},                // the first word alone decides
      {"Изиграх дама пика.", {}},              // a playing card
      {"Видях дама вода.", {"дама вода -> дама, вода | дама-вода"}},
  };
  for (const Case& k : cases) {
    // The cases share one fixture, so a run has to replace the report of the one before; otherwise
    // a silent case after a reported one would fail.
    run(k.text);
    expect_section(section(), k);
  }
}

// A participle or a word of b_bulgarian_comma1 two or three words back
// shows the pair to be correct: nothing is printed for it.
TEST_F(NounSequenceTest, WordsBeforeThePairShowItCorrect) {
  set_pairs(b_list_row("b_bulgarian_comma1"), {{"който", std::nullopt}});
  const std::string school = "директор училище -> директор, училище | директор-училище";
  // The distance is counted from the second noun. In "Днес там който директор училище" the comma
  // word is two back and silences the pair; without "Днес" it is just as far back, but too near
  // the start, and the pair is reported. A participle has no such limit: "пишещия" works as the
  // second word of the first sentence.
  const Case cases[] = {
      {"Видях пишещия директор училище.", {}},        // a participle two back
      {"Видях пишещия днес директор училище.", {}},   // three back
      {"Той, който има директор училище.", {}},       // a comma word three back
      {"Днес там който директор училище.", {}},       // two back
      {"Там който директор училище.", {school}},      // too near the start
      {"Днес който пишещия директор училище.", {}},
  };
  for (const Case& k : cases) {
    run(k.text);
    expect_section(section(), k);
  }
}

TEST_F(NounSequenceTest, LineColours) {
  run("Видях директор училище днес.");
  const long at = line_at("директор училище -> ");
  ASSERT_GE(at, 0);
  EXPECT_EQ(colour_at(left_, at), c::kReported);
  EXPECT_TRUE(bold_at(left_, at));
  // "директор училище" takes 8 + 1 + 7 = 16 characters, so offset 16 is the first one after the
  // pair, where the bold ends and the suggestion's colour begins.
  EXPECT_EQ(colour_at(left_, at + 16), c::kSuggestion);
  EXPECT_FALSE(bold_at(left_, at + 16));
  EXPECT_EQ(colour_at(left_, line_at(kHeading)), c::kHeading);
}

TEST_F(NounSequenceTest, NothingIsMarkedInTheText) {
  gl_FIND_TWO_NOUNS = 0;
  run("Видях директор училище днес.");
  // The colours of a run with the check off are the reference for the run with it on.
  std::vector<pf::COLORREF> before;
  for (long i = 0; i < long(right_.get_text().size()); ++i) before.push_back(right_.char_format_at(i).color);
  gl_FIND_TWO_NOUNS = 1;
  run("Видях директор училище днес.");
  // Without a reported pair, equal colours would prove nothing.
  ASSERT_TRUE(section());
  for (long i = 0; i < long(before.size()); ++i) EXPECT_EQ(right_.char_format_at(i).color, before[size_t(i)]) << i;
}

TEST_F(NounSequenceTest, OffWithoutItsSwitchOrTheWordForms) {
  gl_FIND_TWO_NOUNS = 0;
  run("Видях директор училище днес.");
  EXPECT_FALSE(section());
  // Switched on again so that the missing word forms are the one reason left for the silence.
  gl_FIND_TWO_NOUNS = 1;
  use_settings({{"LOAD_BG", "0"}});
  run("Видях директор училище днес.");
  EXPECT_FALSE(section());
}

TEST_F(NounSequenceTest, RunsBetweenTheLetterPairsAndTheImperatives) {
  std::vector<std::string> names;
  for (const PunctuationCheck& ch : punctuation_checks()) names.push_back(ch.name);
  // Gives the position of a check in the list, or the list's size if the name is absent, which the
  // ASSERT below catches for the noun check.
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  ASSERT_LT(at("consecutive nouns"), long(names.size()));
  // The noun check has to come directly after the letter pairs, while other checks may stand
  // between it and the imperatives.
  EXPECT_EQ(at("OCR letter pairs") + 1, at("consecutive nouns"));
  EXPECT_LT(at("consecutive nouns"), at("wrong imperative"));
}

}  // namespace
}  // namespace wb
