#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "pipeline/run/colours.h"
#include "pipeline/word_pass/report_word_pass.h"
#include "spelling/suggestion_results.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

using testkit::cp;
namespace c = colour;
namespace row = list_tables::b_row;
constexpr int b_S_single = list_tables::b_list_row("b_S_single");
constexpr int b_bulgarian_concat = list_tables::b_list_row("b_bulgarian_concat");
constexpr int b_bulgarian_risk = list_tables::b_list_row("b_bulgarian_risk");

TEST(WordPassProgress, ShownFrom991WordsAtEveryThousandthToken) {
  struct Case {
    uint64_t seen, words;
    std::string expected;
  };
  const std::string bar20(20, '\x95');
  const Case cases[] = {
      {0, 990, ""},
      {0, 991, "0.00%  0 / ~ 991  "},
      {999, 5000, ""},
      {1000, 4000, "25.00%  1000 / ~ 4000  " + bar20},  // 25 % is 100 quarter-steps: 20 after 40
      {1000, 1001, "99.90%  1000 / ~ 1001  " + std::string(39, '\x95')},
      {2000, 2000, "100.00%  2000 / ~ 2000  "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.seen) + " of " + std::to_string(k.words));
    EXPECT_EQ(word_pass_progress(k.seen, k.words), k.expected);
  }
}

TEST(WordPassTrace, SeparatorsAsTheTraceShowsThem) {
  const std::pair<std::string, std::string> cases[] = {
      {", ", ", "},          {". ", ". "},        {"\r\n", "NL"},
      {",\n", ",\r\nNL"},    {",\r", ",\r\nNL"},  {",\r\n", ",\r\nNL"},
      {",\r\n\r\n", ",\r\nNL\r\nNL"}, {".\n", ".\r\nNL"}, {".\r\n", ".\r\n"},
      {".\r\n\r\n", ".\r\nNL\r\nNL"}, {".'\r\n", ".'\r\nNL"}, {" - ", " - "}};
  for (const auto& [sep, shown] : cases) {
    SCOPED_TRACE(sep);
    EXPECT_EQ(trace_separator(sep), shown);
  }
}

class WordPassTest : public testkit::ReportWorld {};

bool has_line(const std::vector<std::string>& lines, std::string_view start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(WordPassTest, ProgressLineNeeds991Words) {
  for (int words : {990, 991}) {
    SCOPED_TRACE(words);
    platform::default_status_labels().clear();
    std::string text;
    for (int i = 0; i < words; ++i) text += "7 ";
    run(text);
    const auto history = status_history(0);
    const bool shown = !history.empty() && history.front().rfind("0.00%  0 / ~ ", 0) == 0;
    EXPECT_EQ(shown, words == 991);
  }
}

TEST_F(WordPassTest, NumbersAndWordsWithDigitsInTheTrace) {
  dictionary_in_front();
  struct Case {
    const char* word;
    const char* line;
    bool coloured_in_text;
  };
  const Case cases[] = {
      {"2024", "2024 (number)", false},
      {"3.14", "3.14 (number with 1 decimal separator . )", false},
      {"1.2.3.4", "1.2.3.4 (number with 3 decimal separators . IP?)", false},
      {"1.5.7", "1.5.7 (number with 2 decimal separators . )", false},
      {"1,5", "1,5 (number with 1 decimal separator , )", false},
      {"1,5,7", "1,5,7 (number with 2 decimal separators , )", false},
      {"1.000,5", "1.000,5 (number with mixed decimal separators: 1 . and 1 , )", false},
      {"12:30", "12:30 (has digit(s), skipped)", true},
      {"A4", "A4 (has digit(s), skipped)", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word);
    run(k.word);
    const auto trace = lines(saved_);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0], k.line);
    EXPECT_EQ(colour_at(saved_, 0), c::kNumber);
    EXPECT_TRUE(bold_at(saved_, 0));
    const long after_word = long(std::string(k.word).size());
    EXPECT_FALSE(bold_at(saved_, after_word));
    EXPECT_EQ(colour_at(right_, 0), k.coloured_in_text ? c::kNumber : c::kPlain);
  }
}

TEST_F(WordPassTest, NoTraceWithTheMainWindowInFront) {
  gl_PRINT_FILTERED = 1;
  run("2024 A4");
  EXPECT_EQ(lines(saved_), (std::vector<std::string>{"", "DONE! 2 words found (7 characters)"}));
  EXPECT_EQ(colour_at(right_, 5), c::kNumber);  // A4 is coloured all the same
}

TEST_F(WordPassTest, BulgarianWordsColouredByTheirVerdict) {
  bulgarian_keys({"котка", "куче"});
  gl_SPELL_UPPERCASE = 1;
  run("котка кучета Кучета");
  EXPECT_EQ(word_colour(right_, "котка"), c::kPlain);
  EXPECT_EQ(word_colour(right_, "кучета"), c::kReported);
  EXPECT_EQ(word_colour(right_, "Кучета"), c::kCapitalUnknown);
  EXPECT_TRUE(bold_at(right_, 6));
  // Only the reported words reach the unknown-word list.
  std::vector<std::string> rows;
  for (const auto& l : lines(left_))
    if (l.rfind("котка", 0) == 0 || l.rfind("кучета", 0) == 0 || l.rfind("Кучета", 0) == 0) rows.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(rows, (std::vector<std::string>{"Кучета", "кучета"}));
}

TEST_F(WordPassTest, TreatAsUnknownLeavesTheTextUncolouredButTraces) {
  gl_TREAT_AS_UNKNOWN = 1;
  dictionary_in_front();
  run("кучета");
  EXPECT_EQ(word_colour(right_, "кучета"), c::kPlain);
  EXPECT_EQ(word_colour(saved_, "кучета"), c::kReported);
}

TEST_F(WordPassTest, SkippedWordsAreNotReportedButTraced) {
  dictionary_in_front();
  gl_LAZY_MODE = 1;
  gl_SPELL_UPPERCASE = 1;
  set_pairs(list_tables::b_list_row("b_S_log"), {{"пилета", std::nullopt}, {"агнета", std::nullopt}});
  set_pairs(list_tables::b_list_row("b_S_misspelling"), {{"агнета", std::nullopt}});
  run("пилета Кучета пилета агнета");
  EXPECT_EQ(word_colour(right_, "пилета"), c::kPlain);
  EXPECT_EQ(word_colour(right_, "агнета"), c::kReported);  // logged, but a listed misspelling
  // In the trace a skipped word takes the colour of the last reported one.
  const std::u16string trace = saved_.get_text();
  const auto first = trace.find(cp1251::utf8_to_utf16("пилета"));
  const auto second = trace.find(cp1251::utf8_to_utf16("пилета"), first + 1);
  ASSERT_NE(second, std::u16string::npos);
  EXPECT_EQ(colour_at(saved_, long(first)), c::kTraceKnown);
  EXPECT_EQ(colour_at(saved_, long(second)), c::kCapitalUnknown);
}

TEST_F(WordPassTest, RareKnownWordsColouredByRank) {
  set_pairs(row::b_bulgarian, {{"едно", "4995"}, {"две", "4996"}, {"три", "4997"}, {"четири", "4998"},
                                {"пет", "4999"}, {"шест", "5000"}, {"седем", "100"}, {"осем", std::nullopt}});
  gl_COLOR_RARE = 1;
  gl_RANK_RARE = 1000;
  run("едно две три четири пет шест седем осем");
  const std::pair<const char*, c::Colour> expected[] = {
      {"едно", c::kRareRankBelow4996}, {"две", c::kRareRank4996},   {"три", c::kRareRank4997},
      {"четири", c::kRareRank4998},    {"пет", c::kRareRank4999},   {"шест", c::kPlain},
      {"седем", c::kPlain},            {"осем", c::kNoRank}};
  for (auto [word, colour] : expected) {
    SCOPED_TRACE(word);
    EXPECT_EQ(word_colour(right_, word), colour);
  }
  // Known words are not counted as unknown.
  EXPECT_EQ(g_nd - g_floor, 0);
}

TEST_F(WordPassTest, RiskyWordInAListedPhraseIsNeitherColouredNorCounted) {
  set_pairs(b_S_single, {{"добър", std::nullopt}, {"ден", std::nullopt}});
  set_pairs(b_bulgarian_concat, {{"добър_ден", std::nullopt}});
  run("добър ден и добър вечер");
  // The first pair is a listed phrase; the second "добър" stays risky.
  EXPECT_EQ(word_colour(right_, "добър"), c::kPlain);
  EXPECT_EQ(word_colour(right_, "ден"), c::kPlain);
  EXPECT_EQ(word_colour(right_, "добър", 10), c::kRisky);
}

// Runs that share a suggestion memo's era (as the main window's do) keep
// whether the rows of risky words hold a word; a row that changes between
// them is read again.
TEST_F(WordPassTest, RunsOfOneEraSeeTheRiskyRowsChange) {
  const SuggestionMemo era;
  set_pairs(b_bulgarian_concat, {{"добър_ден", std::nullopt}});
  run("добър ден и добър вечер");
  EXPECT_EQ(word_colour(right_, "добър"), c::kReported);
  set_pairs(b_S_single, {{"добър", std::nullopt}, {"ден", std::nullopt}});
  run("добър ден и добър вечер");
  EXPECT_EQ(word_colour(right_, "добър"), c::kPlain);
  EXPECT_EQ(word_colour(right_, "добър", 10), c::kRisky);
  set_pairs(b_S_single, {});
  run("добър ден и добър вечер");
  EXPECT_EQ(word_colour(right_, "добър"), c::kReported);
}

// A row's size set by hand (no stamp moves) is seen at the next run of
// the era: the rows are looked at again once a run.
TEST_F(WordPassTest, RunsOfOneEraSeeARowSetByHand) {
  const SuggestionMemo era;
  set_pairs(b_bulgarian_concat, {{"добър_ден", std::nullopt}});
  set_pairs(b_S_single, {{"добър", std::nullopt}, {"ден", std::nullopt}});
  const long count = b_glob[b_S_single].count;
  b_glob[b_S_single].count = 0;
  run("добър ден и добър вечер");
  EXPECT_EQ(word_colour(right_, "добър"), c::kReported);
  b_glob[b_S_single].count = count;
  run("добър ден и добър вечер");
  EXPECT_EQ(word_colour(right_, "добър"), c::kPlain);
  EXPECT_EQ(word_colour(right_, "добър", 10), c::kRisky);
}

// The rows compare words without case: a capitalised word of a listed
// phrase answers alike in runs of an era (which read a set of the rows'
// keys) and in lone runs (which ask the rows).
TEST_F(WordPassTest, RiskyRowsAnswerCapitalisedWordsAsTheyCompare) {
  set_pairs(b_S_single, {{"ДОБЪР", std::nullopt}, {"ден", std::nullopt}});
  set_pairs(b_bulgarian_concat, {{"добър_ден", std::nullopt}});
  const char* text = "Добър ден и Добър вечер";
  run(text);
  const auto lone_first = word_colour(right_, "Добър"), lone_second = word_colour(right_, "Добър", 10);
  EXPECT_EQ(lone_first, c::kPlain);
  const SuggestionMemo era;
  run(text);
  EXPECT_EQ(word_colour(right_, "Добър"), lone_first);
  EXPECT_EQ(word_colour(right_, "Добър", 10), lone_second);
}

TEST_F(WordPassTest, UnknownWordHeadings) {
  struct Case {
    const char* text;
    std::vector<const char*> risky;
    const char* heading;  // "" for none
  };
  const Case cases[] = {
      {"кучета", {}, ""},
      {"кучета кучета", {}, "1 НЕПОЗНАТА ДУМА (2 срещания):"},
      {"кучета котета", {}, "2 НЕПОЗНАТИ ДУМИ (2 срещания):"},
      {"кучета котета", {"котета"}, "1 НЕПОЗНАТА ДУМА & 1 РИСКОВА (2 срещания):"},
      {"кучета котета пилета", {"котета", "пилета"}, "1 НЕПОЗНАТА ДУМА & 2 РИСКОВИ (3 срещания):"},
      {"кучета котета пилета", {"пилета"}, "2 НЕПОЗНАТИ ДУМИ & 1 РИСКОВА (3 срещания):"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    std::vector<std::pair<const char*, std::optional<const char*>>> risky;
    for (const char* r : k.risky) risky.push_back({r, std::nullopt});
    set_pairs(b_bulgarian_risk, risky);
    run(k.text);
    const auto report = lines(left_);
    bool found = false;
    for (const auto& l : report) found = found || l.find("НЕПОЗНАТ") != std::string::npos;
    if (*k.heading == 0) {
      EXPECT_FALSE(found);
      EXPECT_TRUE(has_line(report, "кучета -> ")) << "the row is there";
    } else {
      EXPECT_NE(std::find(report.begin(), report.end(), k.heading), report.end());
      EXPECT_EQ(word_colour(left_, k.heading), c::kHeading);
    }
  }
}

// A word longer than the list's tokens is still coloured, and the report
// names its place instead of dropping it without a word.
TEST_F(WordPassTest, UnknownWordTooLongForTheListIsNamedByItsPlace) {
  std::string long_word;
  for (int i = 0; i < 120; ++i) long_word += "аб";  // 240 letters
  run("ааб " + long_word + " ббв");
  const auto report = lines(left_);
  EXPECT_TRUE(has_line(report, "ааб -> "));
  EXPECT_TRUE(has_line(report, "ббв -> "));
  EXPECT_FALSE(has_line(report, "абаб"));
  EXPECT_TRUE(has_line(report, "Непознатите думи, по-дълги от 235 байта, не са в списъка. Места: 4"));
  EXPECT_EQ(colour_at(right_, 4 + 239), c::kReported);
  const std::string within = long_word.substr(0, 2 * 234);  // 234 letters: listed, no note
  run(within);
  EXPECT_TRUE(has_line(lines(left_), within + " -> "));
  EXPECT_FALSE(has_line(lines(left_), "Непознатите думи, по-дълги"));
}

// Every list whose words are held in a set of fixed token size names the
// words too long for it by their places, in the report's language: the
// unknown words, the Latin words and the words with letters outside 1251.
TEST_F(WordPassTest, EveryListOfFixedTokenSizeNamesWhatItCouldNotHold) {
  std::string bulgarian, latin, greek;
  for (int i = 0; i < 120; ++i) bulgarian += "аб", latin += "ab", greek += "αβ";  // 240 bytes each
  gl_PARSE_LATIN_WORDS = 1;
  struct Case {
    std::string text;
    bool english;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"дом " + bulgarian, false, "Непознатите думи, по-дълги от 235 байта, не са в списъка. Места: 4"},
      {"cat " + latin + " dog " + latin, false,
       "Думите на латиница, по-дълги от 235 байта, не са в списъка. Места: 4 249"},
      {"cat " + latin, true, "Latin words longer than 235 bytes are not in the list. At: 4"},
      {"дом " + greek, false, "Думите с букви извън Windows-1251, по-дълги от 235 байта, не са в списъка. Места: 4"},
      {"дом " + greek, true, "Words with letters outside Windows-1251 longer than 235 bytes are not in the list. At: 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    gl_ENGLISH_VERSION = c.english ? 1 : 0;
    run_wide(c.text);
    EXPECT_TRUE(has_line(lines(left_), c.line)) << testing::PrintToString(lines(left_));
  }
  gl_ENGLISH_VERSION = 0;
}

TEST_F(WordPassTest, UnknownListRowsNumberedFromFourEntries) {
  run("ааб ббв ввг");
  EXPECT_TRUE(has_line(lines(left_), "ааб -> "));
  run("ааб ббв ввг ггд");
  EXPECT_TRUE(has_line(lines(left_), "1. ааб -> "));
  EXPECT_TRUE(has_line(lines(left_), "4. ггд -> "));
  EXPECT_EQ(word_colour(left_, "4. "), c::kNeutral);
  EXPECT_EQ(word_colour(left_, "ггд"), c::kReported);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// Colouring and the report are not the user's edits: after a run over what
// the user typed, the typing can still be undone; the report pane's own
// history is dropped.
TEST_F(WordPassTest, TheUsersTypingStaysUndoableAfterARun) {
  right_.set_text(cp1251::utf8_to_utf16("една дума"));
  platform::ex_set_sel(&right_, 9, 9);
  right_.replace_selection(u" и още", true);
  left_.replace_selection(u"old report", true);
  buf_.clear();
  translate_text({.text = buf_, .src = &right_, .report = &left_, .label = hBigLabel, .tag = kTagMainReport});
  ASSERT_TRUE(right_.can_undo());
  EXPECT_FALSE(left_.can_undo());
  ASSERT_TRUE(right_.undo());
  EXPECT_EQ(pane_text(right_), "една дума");
}

}  // namespace
}  // namespace wb
