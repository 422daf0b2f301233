/*
 * Runs short Bulgarian texts through the pipeline and checks the lists it prints of words that
 * have no recorded stress or are missing from a recorded pack. A test first fills the word lists
 * with set_pairs and sets the switches, then calls run, and reads the outcome from the left pane,
 * its colours, the message boxes and the counter slots. The lists and switches are global state
 * read during the run, so they have to be in place before it. Whether a word counts as known
 * depends on the small lemma list loaded by the fixture.
 */
#include "pipeline/reports/missing_stress_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "morphology/word_forms.h"
#include "pipeline/run/colours.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

namespace c = colour;
using list_tables::b_list_row;
using testkit::cp;
using testkit::u8;

// Fixture with a handful of lemmas, so that "котка" or "куче" is known to the dictionary while
// made-up words such as "бръмбазък" and "дзън" are not.
class MissingStressTest : public testkit::ReportWorld {
 protected:
  // The base is set up first, and the inflection types are installed before the lemma lines that
  // refer to them by code, as "котка 41" does. If no lemma loads, the ASSERT fails and gtest skips
  // the test body.
  void SetUp() override {
    ReportWorld::SetUp();
    morphtest::install_real_types();
    // Known words without stress data, but стол has its only vowel.
    ASSERT_GT(morphtest::load_lemmas(data_,
                                     "котка 41\nкъща 41\nстол 1\nкуче 56\nстар 76\nнов 76\nчервен 76\n"
                                     "тук 188\nтам 188\nсега 188\nвчера 188\nднес 188\nутре 188\n"),
              0);
    gl_STRESS_MODE = 1;
    gl_TEXT_COLORING = 1;
    gl_PRINT_MISSING_STRESS_ALPHABETICALLY = 1;
  }
  // Undoes the steps in reverse: the word forms are reset before the base is torn down.
  void TearDown() override {
    reset_bgmul();
    ReportWorld::TearDown();
  }
  // The report's lines from the first that starts with `heading` up to
  // the empty line after its rows (the empty lines under headings are
  // left out).
  std::vector<std::string> section(std::string_view heading) {
    // An absent heading gives an empty vector. Searching with rfind at position 0 accepts a match
    // at the start of a line only, so the number in a heading is compared from its first digit.
    std::vector<std::string> out;
    bool in = false, rows = false;
    for (const std::string& l : lines(left_)) {
      if (!in && l.rfind(heading, 0) == 0) in = true;
      if (!in) continue;
      if (l.empty()) {
        if (rows) break;
        continue;
      }
      // A row is told by the two spaces before its count, as in "1. котка  2". Until one has been
      // seen, an empty line belongs to the heading and must not end the section.
      rows = rows || l.find("  ") != std::string::npos;  // "entry  count"
      out.push_back(l);
    }
    return out;
  }
  std::vector<std::string> slot(int s) {
    std::vector<std::string> out;
    // A slot is the half-open range from g_floor4 to g_nd4, and a null start means that it is
    // empty. A repeated word has one counter, so it appears once.
    for (TokenCounter* e = g_floor4[s]; e && e < g_nd4[s]; ++e) out.push_back(u8(e->text));
    return out;
  }
};

// Entries are counted by spelling, so "Котка" stands apart from "котка", and the heading gives the
// number of entries, not of occurrences. A row offers one variant for each vowel, two for "куче"
// and three for "бръмбазък".
TEST_F(MissingStressTest, KnownAndUnknownWordsWithoutStress) {
  run("котка котка къща стол куче бръмбазък бръмбазък пра по-строен в и к`ъща 123 cat Котка");
  // стол takes its only vowel; в, и, по-строен, a marked word, a number
  // and a Latin word are never listed.
  EXPECT_EQ(section("4 познати"),
            (std::vector<std::string>{"4 познати думи с липсващо ударение (БГ)", "1. котка  2 -> к`отка | котк`а",
                                      "2. Котка  1 -> К`отка | Котк`а", "3. куче  1 -> к`уче | куч`е",
                                      "4. къща  1 -> к`ъща | къщ`а"}));
  // A single vowel settles the stress of a known word only: "стол" is left out above, but the
  // unknown "пра" is listed, with its one possible variant.
  EXPECT_EQ(section("2 непознати"),
            (std::vector<std::string>{"2 непознати думи с липсващо ударение",
                                      "1. бръмбазък  2 -> бр`ъмбазък | бръмб`азък | бръмбаз`ък",
                                      "2. пра  1 -> пр`а"}));
  EXPECT_EQ(slot(kMissingStressKnownSlot), (std::vector<std::string>{"котка", "Котка", "куче", "къща"}));
  EXPECT_EQ(slot(kMissingStressUnknownSlot), (std::vector<std::string>{"бръмбазък", "пра"}));
  EXPECT_EQ(word_colour(left_, "2 непознати"), c::kHeading);
  const std::u16string all = left_.get_text();
  // Adding 3 steps over the row number "2. " to the first letter of the entry.
  EXPECT_EQ(colour_at(left_, long(all.find(u"2. Котка")) + 3), c::kRisky);  // capitalised
  EXPECT_EQ(word_colour(left_, " -> к`уче | куч`е"), c::kSuggestTail);
  // One letter of an entry, its guessed stressed vowel, has its own colour.
  const std::u16string report = left_.get_text();
  const long at = long(report.find(cp1251::utf8_to_utf16("бръмбазък  2")));
  int guessed = 0;
  // The entry has nine letters. Which vowel is guessed is left open; the test asks that exactly
  // one letter differ and the other eight have the normal colour.
  for (long k = 0; k < 9; ++k) {
    const auto col = colour_at(left_, at + k);
    if (col == c::kRareGuessed) ++guessed;
    else EXPECT_EQ(col, c::kReported) << k;
  }
  EXPECT_EQ(guessed, 1);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(MissingStressTest, UnknownWordsAlsoByCount) {
  gl_PRINT_MISSING_STRESS_BY_COUNT = 1;
  struct Case {
    const char* text;
    std::vector<std::string> by_count;  // empty: the count order is not printed
  };
  // In the first text "бръмбазък" leads the alphabetical list and occurs twice, so the order by
  // count is printed too. In the second "аба" leads with one occurrence, and that alone suppresses
  // it, although "дзън" occurs twice.
  const Case cases[] = {
      {"дзън бръмбазък дзън бръмбазък дзън пра", {"3 непознати думи с липсващо ударение", "(подредени по честота)",
                                                 "1. дзън  3 -> дз`ън", "2. бръмбазък  2 -> бр`ъмбазък | бръмб`азък | бръмбаз`ък",
                                                 "3. пра  1 -> пр`а"}},
      // The first entry of the alphabetical list occurs once.
      {"аба дзън дзън", {}},
      {"дзън дзън", {}},  // one entry
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    run(k.text);
    std::vector<std::string> got;
    const auto all = lines(left_);
    const auto at = std::find(all.begin(), all.end(), "(подредени по честота)");
    // section() cannot serve here, because the same heading stands above the alphabetical list and
    // would be found first. The scan starts one line above the marker, at the heading of the count
    // order, and ends at the first empty line except the one directly under the marker.
    if (at != all.end())
      for (auto l = at - 1; l != all.end() && (!l->empty() || l == at + 1); ++l)
        if (!l->empty()) got.push_back(*l);
    EXPECT_EQ(got, k.by_count);
  }
  // Without the alphabetical order the count order stands alone.
  gl_PRINT_MISSING_STRESS_ALPHABETICALLY = 0;
  // The same text printed no count order above. With the alphabetical list off it is the one list
  // left, so it comes even though "аба" occurs once.
  run("аба дзън дзън");
  EXPECT_EQ(section("2 непознати"), (std::vector<std::string>{"2 непознати думи с липсващо ударение",
                                                              "(подредени по честота)", "1. дзън  2 -> дз`ън",
                                                              "2. аба  1 -> `аба | аб`а"}));
}

TEST_F(MissingStressTest, StressListsWithoutMarksStopWithABox) {
  // "котка" has a value without the stress mark, which raises the first box; "къща" is marked and
  // passes. In the next list "бръмбазък" has no value at all and raises the second, whose text
  // quotes the key.
  set_pairs(list_tables::b_list_row("b_S_single"), {{"котка", "котка"}, {"къща", "к`ъща"}});
  set_pairs(list_tables::b_list_row("b_S_risk"), {{"бръмбазък", std::nullopt}, {"дзън", "дз`ън"}});
  set_pairs(list_tables::b_list_row("b_S_log"), {{"пра", "пр`а"}});
  // With this switch on, an entry in b_S_log settles a word, so "пра" is not listed. Only "куче",
  // which stands in none of the three lists, remains.
  gl_SKIP_LOG = 1;
  run("котка къща куче бръмбазък дзън пра");
  std::vector<std::string> texts;
  for (auto& b : boxes()) texts.push_back(cp1251::utf16_to_utf8(b.text));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "(1) Missing stress! котка",
                       "(2) Missing stress! If correct, add the word (not the comment) to gl_fixed_without_stress!"
                       "\r\n\r\nбръмбазък "}));
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].caption), "Oops!");
  // Listed words go into no list, marked or not.
  EXPECT_EQ(slot(kMissingStressKnownSlot), (std::vector<std::string>{"куче"}));
  EXPECT_EQ(slot(kMissingStressUnknownSlot), (std::vector<std::string>{}));
}

TEST_F(MissingStressTest, WordsMissingInTheRecordedPack) {
  constexpr int ao82 = b_list_row("b_english_ao82");
  // The digit in front of a key is its number of words, so "1котка" is an entry for the single
  // word "котка".
  set_pairs(ao82, {{"1котка", std::nullopt}, {"1стол", std::nullopt}});
  run("котка куче куче стол Иван 3-ти 5-ххх к`ъща cat");
  // "котка" and "стол" are in the pack, and the ordinal "3-ти", the marked "к`ъща" and the Latin
  // "cat" are passed over. "куче" leads with two occurrences, before the two words that occur
  // once. "5-ххх" has no vowel to stress, so a note about consonants takes the place of the
  // variants.
  EXPECT_EQ(section("3 думи, липсващи"),
            (std::vector<std::string>{"3 думи, липсващи в audio8", "1. куче  2 -> к`уче | куч`е",
                                      "2. 5-ххх  1 ->  (САМО СЪГЛАСНИ) | 5-ххх", "3. Иван  1 -> `Иван | Ив`ан"}));
  EXPECT_EQ(colour_at(left_, long(left_.get_text().find(u"3. Иван")) + 3), c::kRisky);
  // Without numbering the row loses its "1. " but keeps the two spaces before the count, by which
  // section() recognises it. The heading also switches to the singular for one word.
  gl_MISSING_LIST_IS_NOT_NUMBERED = 1;
  run("куче");
  EXPECT_EQ(section("1 дума"), (std::vector<std::string>{"1 дума, липсваща в audio8", "куче  1 -> к`уче | куч`е"}));
}

TEST_F(MissingStressTest, ManyWordsMissingInThePackAskFirst) {
  set_pairs(b_list_row("b_english_ao82"), {{"1котка", std::nullopt}});
  // 2,001 distinct made-up words that the missing-stress lists leave alone.
  const std::vector<std::string> consonants = {"б", "в", "г", "д", "з", "к", "л", "м", "н", "п", "р", "с", "т"};
  // Thirteen consonants in three places allow 13 * 13 * 13 = 2197 different words, enough for the
  // 2001 wanted. The size test stops the adding while the loops run on.
  std::vector<std::string> words;
  for (const auto& a : consonants)
    for (const auto& b : consonants)
      for (const auto& d : consonants)
        if (words.size() < 2001) words.push_back("а" + a + "а" + b + "а" + d);
  std::vector<std::pair<const char*, std::optional<const char*>>> listed;
  std::string text = "бръмбазък, ";
  // The list keeps pointers into words, so it is built after the last push_back: a growing vector
  // moves its strings and would leave earlier pointers dangling.
  for (const auto& w : words) {
    listed.push_back({w.c_str(), std::nullopt});
    text += w + ". ";
  }
  set_pairs(b_list_row("b_bulgarian_new"), listed);
  gl_TEXT_COLORING = 0;  // no question about colouring a long text
  use_settings({{"MAX_WORDS_IN_FILE", "4096"}});
  // The answer is set before the run because the box opens in the middle of it. The question asks
  // whether to go on without the list, so yes means that no list is printed.
  answer(platform::IDYES);
  run(text);
  ASSERT_EQ(boxes().size(), 1u);
  // The 2001 generated words and "бръмбазък" make 2002.
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text), "2002 липсващи в audio8 думи! Искате ли без списък?");
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].caption), "Warning!");
  EXPECT_TRUE(section("2002 думи").empty());
  // The missing-stress lists still come.
  EXPECT_EQ(section("1 непозната"), (std::vector<std::string>{"1 непозната дума с липсващо ударение",
                                                              "1. бръмбазък  1 -> бр`ъмбазък | бръмб`азък | бръмбаз`ък"}));
}

// A number with its ordinal ending, as in "3-ти" or "21-ви", is not missing. The hyphen alone does
// not decide, since "5-ххх" is missing, and so are a bare number and a number with a unit
// attached.
TEST(DigitWords, MissingUnlessOrdinalOrNumberPart) {
  const std::pair<const char*, bool> cases[] = {
      {"1995", true}, {"3-ти", false}, {"21-ви", false}, {"5-ххх", true}, {"2км", true}};
  for (auto [w, missing] : cases) {
    SCOPED_TRACE(w);
    EXPECT_EQ(digit_word_missing(cp(w).c_str()), missing);
  }
}

TEST_F(MissingStressTest, LoggedWordsAreCountedApartAndShowTheirLog) {
  set_pairs(b_list_row("b_S_log2"), {{"куче", "к`уче"}});
  set_pairs(b_list_row("b_S_log"), {{"пра", "пр`а"}});
  run("котка куче пра");  // without SKIP_LOG the logs do not settle a word
  // The number in brackets counts the entries without a log: of "котка" and "куче" the second is
  // logged, hence "2 (1)". In the unknown list the only entry is logged, hence "1 (0)". The row of
  // a logged word shows the name of its log and the value found there before the variants.
  EXPECT_EQ(section("2 (1) познати"),
            (std::vector<std::string>{"2 (1) познати думи с липсващо ударение (БГ)", "1. котка  1 -> к`отка | котк`а",
                                      "2. куче  1 ->  (log2 к`уче) | к`уче | куч`е"}));
  EXPECT_EQ(section("1 (0) непозната"),
            (std::vector<std::string>{"1 (0) непозната дума с липсващо ударение", "1. пра  1 ->  (log пр`а) | пр`а"}));
  const std::u16string all = left_.get_text();
  EXPECT_EQ(colour_at(left_, long(all.find(u"2. куче")) + 3), c::kLogEntry);
  EXPECT_EQ(colour_at(left_, long(all.find(u" ->  (log2")) + 1), c::kLoggedTail);
}

TEST_F(MissingStressTest, CorpusRanksAndParadigmForms) {
  set_pairs(b_list_row("b_bulgarian_corpus"),
            {{"котка", "120"}, {"къща", "9000"}, {"бръмбазък", std::nullopt}, {"бръмбазъка", "3"}, {"бръмбазъци", "2"}});
  run("котка къща бръмбазък");
  EXPECT_EQ(section("2 познати"), (std::vector<std::string>{"2 познати думи с липсващо ударение (БГ)",
                                                            "1. котка  1 -> к`отка | котк`а (120)",
                                                            "2. къща  1 -> к`ъща | къщ`а (9000)"}));
  // A corpus key without a value ranks 1; three forms of its paradigm are
  // in the corpus, itself included.
  EXPECT_EQ(section("1 непозната"),
            (std::vector<std::string>{"1 непозната дума с липсващо ударение",
                                      "1. бръмбазък  1 -> бр`ъмбазък | бръмб`азък | бръмбаз`ък (1) (3ф)"}));
  // Entry colours by rank, and the guessed vowel's colour after a frequent one.
  const std::u16string all = left_.get_text();
  // Collects the colours in an entry without its row number: the first 3 characters are skipped
  // and the rest of the row's length is read. Two colours are expected, one for the letters and
  // one for the guessed vowel.
  const auto colours_of = [&](std::u16string_view row) {
    std::set<platform::COLORREF> out;
    const long at = long(all.find(row)) + 3;
    for (long k = 0; k < long(row.size()) - 3; ++k) out.insert(colour_at(left_, at + k));
    return out;
  };
  EXPECT_EQ(colours_of(u"1. котка"), (std::set<platform::COLORREF>{c::kCorpusFrequent, c::kCapitalUnknown}));
  // Rank 9000 gets the plain colours, while 120 above and 1 below both count as frequent; a
  // smaller rank means a more frequent word.
  EXPECT_EQ(colours_of(u"2. къща"), (std::set<platform::COLORREF>{c::kReported, c::kRareGuessed}));
  EXPECT_EQ(colours_of(u"1. бръмбазък"), (std::set<platform::COLORREF>{c::kCorpusFrequent, c::kCapitalUnknown}));
}

// Maintainer mode lists the context-stress entries that decide a word from
// a longer context; one-word entries are only counted.
TEST_F(MissingStressTest, ContextStressDiagnosticsInMaintainerMode) {
  set_pairs(b_list_row("b_str_concat"), {{"2на_ръка", "р`ъка"}, {"1под", "п`од"}, {"2в_ръце", "ръц`е"}});
  const char* text = "на ръка под масата в ръце";
  // The first run is the control: the same text and entries print no diagnostics until the setting
  // is changed.
  run(text);
  EXPECT_TRUE(section("ЕДИНИЧНИ").empty());
  use_settings({{"REGKEY", "47"}});
  run(text);
  const auto all = lines(left_);
  const std::vector<std::string> tail(all.end() - 3, all.end());
  // The number in brackets is the word's position in the text counted from 0, so "ръка" is 1 and
  // "ръце" is 5. "под" is decided by the one-word entry "1под" and appears only in the closing
  // count.
  EXPECT_EQ(tail, (std::vector<std::string>{"2. ръка -> 2на_ръка р`ъка (1)", "2. ръце -> 2в_ръце ръц`е (5)",
                                            "ЕДИНИЧНИ -> (1)"}));
  EXPECT_EQ(word_colour(left_, "2. ръка -> 2на_ръка р`ъка (1)"), c::kLogEntry);
  EXPECT_TRUE(boxes().empty());
}
}  // namespace
}  // namespace wb
