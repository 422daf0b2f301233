#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "pipeline/run/colours.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/reports/token_export.h"
#include "spelling/suggestion_results.h"
#include "tests/pipeline/report_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::cp;
namespace c = colour;
namespace row = list_tables::b_row;
constexpr int wl_english = 0;

// A G4 slot's entries and counts, in the set's order.
std::vector<std::pair<std::string, uint32_t>> slot_entries(int slot) {
  std::vector<std::pair<std::string, uint32_t>> out;
  for (TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e) out.push_back({e->text, e->count});
  return out;
}
// The words of `t` counted into `slot` the plain way (every word put,
// merged without regard to case, sorted by text without regard to case).
void count_words_plainly(const std::vector<TextToken>& t, int slot) {
  ResetGmake4(slot);
  for (const TextToken& k : t) PutInG4(slot, k.word);
  FinishGmakeCase4(slot);
  std::sort(g_floor4[slot], g_nd4[slot],
            [](const TokenCounter& a, const TokenCounter& b) { return cmp_g_strcasecmp_nm(&a, &b) < 0; });
}

// ------------------------------------------------------------ English list

TEST(EnglishWordList, RankBandsAndTheirClicks) {
  struct Case {
    int rank;
    bool known;
    c::Colour expected;
  };
  const Case cases[] = {
      {1, true, 0x005000},       {7999, true, 0x005000},    {7999, false, 0x2A00FF},
      {8000, true, 0x007F00},    {18004, true, 0x007F00},   {18005, true, 0x319F71},
      {28007, false, 0x319F71},  {28008, true, 0xB24517},   {40419, true, 0xB24517},
      {40420, true, 0xFF9800},   {57843, true, 0xFFE600},   {78724, true, 0xFF0099},
      {97242, true, 0xFF0099},   {97243, true, 0x6699CC},   {499999, true, 0x6699CC},
      {500000, true, 0x005000},  {500000, false, 0x2A00FF}, {600000, false, 0x2A00FF},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rank);
    const c::Colour got = english_rank_colour(k.rank, k.known);
    EXPECT_EQ(got, k.expected);
    // Every row of the list explains its word when clicked.
    EXPECT_EQ(c::click_class(got, false), c::ClickClass::active);
  }
}

class ReportListsTest : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    gl_PARSE_LATIN_WORDS = 1;
  }
  // The rows of the report that follow a line starting with `heading`
  // (or the whole report when it is empty) up to the next empty line.
  std::vector<std::string> rows_after(std::string_view heading) {
    std::vector<std::string> out;
    bool in = heading.empty();
    for (const std::string& l : lines(left_)) {
      if (!in) {
        in = l.rfind(heading, 0) == 0;
        continue;
      }
      if (l.empty()) {
        if (!out.empty()) break;
        continue;
      }
      out.push_back(l);
    }
    return out;
  }
};

TEST_F(ReportListsTest, EnglishWordsListedWithHeadingAndNumbers) {
  set_english(wl_english, {{"I", "5"}, {"cat", "9000"}, {"dog", std::nullopt}});
  gl_ENGLIST_ALL = 1;
  gl_ENGLIST_NO_BG = 1;
  gl_ENGLIST_UPPERCASE = 1;
  run("cat cat dog I Mrs zebra");
  const auto rows = rows_after("5 РАЗЛИЧНИ ДУМИ НА ЛАТИНИЦА (6 срещания):");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "1. cat  2 -> ");  // the blank stays when the tail has no translations
  // I: short and known; Mrs: capitalised, unknown; zebra: unknown.
  EXPECT_EQ(word_colour(left_, "1. "), c::kNeutral);
  EXPECT_EQ(word_colour(left_, "cat  "), std::nullopt);  // entry and count differ
  const std::u16string report = left_.get_text();
  const auto at = [&](const char* s) { return long(report.find(cp1251::utf8_to_utf16(s))); };
  EXPECT_EQ(colour_at(left_, at("cat  2") ), c::kEnglishBand8000);
  EXPECT_EQ(colour_at(left_, at("cat  2") + 5), c::kCount);
  EXPECT_EQ(colour_at(left_, at(" I ") + 1), c::kEnglishKnownShort);
  EXPECT_EQ(colour_at(left_, at("Mrs")), c::kCapitalUnknown);
  EXPECT_EQ(colour_at(left_, at("zebra")), c::kReported);
  EXPECT_EQ(colour_at(left_, at("zebra") + 8), c::kTreatedUnknown);
}

TEST_F(ReportListsTest, EnglishHeadingRules) {
  gl_ENGLIST_ALL = 1;
  gl_ENGLIST_NO_BG = 1;
  struct Case {
    const char* text;
    const char* heading;
  };
  const Case cases[] = {
      {"один zebra", ""},
      {"zebra zebra", "1 НЕПОЗНАТИ ДУМИ НА ЛАТИНИЦА (2 срещания):"},
      {"zebra quagga", "2 РАЗЛИЧНИ ДУМИ НА ЛАТИНИЦА (2 срещания):"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    run(k.text);
    const auto report = lines(left_);
    const bool any = std::any_of(report.begin(), report.end(),
                                 [](const std::string& l) { return l.find("ЛАТИНИЦА") != std::string::npos; });
    if (*k.heading) EXPECT_NE(std::find(report.begin(), report.end(), k.heading), report.end());
    else EXPECT_FALSE(any);
    EXPECT_FALSE(rows_after("").empty());
  }
}

TEST_F(ReportListsTest, ShortEndingsCutForTheFullList) {
  gl_ENGLIST_ALL = 1;
  gl_ENGLIST_NO_BG = 1;
  gl_ENGLIST_SKIP_APOS1 = 1;
  gl_ENGLIST_ALPHABETICALLY = 1;
  run("cat's cat’s they'll rock'n'roll cat");
  std::vector<std::string> entries;
  for (const auto& l : lines(left_))
    if (l.find(" -> ") != std::string::npos) entries.push_back(l.substr(0, l.find(" -> ")));
  EXPECT_EQ(entries, (std::vector<std::string>{"cat  3", "rock'n'roll  1", "they  1"}));
}

TEST_F(ReportListsTest, OneLetterLatinWordAndCorrectWords) {
  set_english(wl_english, {{"cat", "100"}});
  run("x cat");
  EXPECT_EQ(colour_at(right_, 0), c::kReported);
  EXPECT_EQ(word_colour(right_, "cat"), c::kPlain);
  gl_PRINT_ALL_LATIN = 1;
  run("x cat");
  EXPECT_EQ(colour_at(right_, 0), c::kEnglishListed);  // not listed as unknown: "correct"
  EXPECT_EQ(word_colour(right_, "cat"), c::kEnglishListed);
  const auto report = lines(left_);
  EXPECT_NE(std::find(report.begin(), report.end(), "cat -> correct"), report.end());
  EXPECT_EQ(word_colour(left_, "cat -> correct"), std::nullopt);
  EXPECT_EQ(word_colour(left_, " -> correct"), c::kGreyTail);
}

TEST_F(ReportListsTest, StressModeCountsOnlyLatinWordsWithoutSpeech) {
  gl_STRESS_MODE = 1;
  set_pairs(list_tables::b_list_row("b_audio_replace_eng"), {{"cat", "к`ет"}, {"dog", "дог"}});
  run("cat dog zebra");
  // cat has a stressed replacement and is not counted; dog and zebra are.
  std::vector<std::string> entries;
  for (const auto& r : lines(left_))
    if (r.find(" -> ") != std::string::npos) entries.push_back(r.substr(0, r.find(" -> ")));
  EXPECT_EQ(entries, (std::vector<std::string>{"dog", "zebra"}));
  EXPECT_EQ(word_colour(left_, "dog"), c::kLogEntry);
  EXPECT_EQ(word_colour(left_, "zebra"), c::kReported);
}

// ------------------------------------------------------------ after the word pass

TEST(ReportStatistics, AverageLengthsFromThePools) {
  // Two words "ab" "cde": 5 letters + 2 NULs; separators "" and " ": 1 + 2 NULs.
  EXPECT_EQ(statistics_line(2, 2, 7, 3, true),
            "100.00%  2 / ~ 2, average word length: 2.500; aver. space length: 2.000");
  EXPECT_EQ(statistics_line(2, 3, 7, 4, false),
            "100.00%  2 / ~ 3, average word length: 2.500; aver. space length: 1.000");
}

TEST_F(ReportListsTest, StatisticsLineOfARun) {
  platform::default_status_labels().clear();
  run("ab");
  for (const auto& l : status_history(0)) EXPECT_EQ(l.find("average word length"), std::string::npos);
  run("ab cde");
  ASSERT_FALSE(status_history(0).empty());
  EXPECT_EQ(status_history(0).back(),
            "100.00%  2 / ~ 2, average word length: 2.500; aver. space length: 1.000");
}

TEST_F(ReportListsTest, ArticlesAndSubtitleKind) {
  run("The cat and THE dog of a man, an owl: then another offer, Anne");  // longer words are none
  EXPECT_EQ(gl_the_ct, 2);
  EXPECT_EQ(gl_a_ct, 1);
  EXPECT_EQ(gl_an_ct, 1);
  EXPECT_EQ(gl_of_ct, 1);
  run("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there");
  EXPECT_EQ(gl_fg_subtitle, 1);
  run("1\r\n00:00:01,000 --> 00:00:02,000");  // 3 tokens
  EXPECT_EQ(gl_fg_subtitle, 0);
  run("a --> b");
  EXPECT_EQ(gl_fg_subtitle, 0);
}

TEST_F(ReportListsTest, SingleCyrillicWordShowsItsNeighbourhood) {
  bulgarian_keys({"ала", "бала", "вала", "гала"});
  run("бала");
  const std::u16string report = left_.get_text();
  const long at = long(report.find(cp1251::utf8_to_utf16("бала")));
  ASSERT_GE(at, 0);
  EXPECT_EQ(word_colour(left_, "бала"), c::kNeighbourhoodKey);
  EXPECT_NE(report.find(u"ала"), std::u16string::npos);
  run("zebra");
  EXPECT_EQ(left_.get_text().find(u"гала"), std::u16string::npos);
}

// ------------------------------------------------------------ repeated passages

std::vector<TextToken> tokens(const std::vector<std::string>& words, std::deque<std::string>& keep) {
  std::vector<TextToken> out;
  int32_t offset = 0;
  for (const std::string& w : words) {
    out.push_back({keep.emplace_back(w).c_str(), " ", offset});
    offset += int32_t(w.size()) + 1;
  }
  return out;
}

std::vector<std::string> words_of(int n, const std::string& stem) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

TEST(RepeatedPassages, FoundOnceFromTheirFirstWord) {
  std::deque<std::string> keep;
  struct Case {
    const char* name;
    std::vector<std::string> text;
    int step, longer_than;
    std::vector<RepeatedPassage> expected;
  };
  auto concat = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const auto passage = words_of(60, "w");
  const auto ten = words_of(10, "t");
  const auto nine = words_of(9, "n");
  auto ten_upper = ten;
  for (auto& w : ten_upper) w[0] = 'T';
  const Case cases[] = {
      {"60 words pasted twice, default step",
       concat({words_of(30, "a"), passage, words_of(20, "b"), passage}), 50, 9, {{30, 110, 60, false}}},
      {"10 words, a start inside", concat({ten, words_of(5, "b"), ten}), 3, 9, {{0, 15, 10, false}}},
      {"case does not matter", concat({ten, words_of(5, "b"), ten_upper}), 1, 9, {{0, 15, 10, false}}},
      {"9 words never", concat({nine, words_of(5, "b"), nine}), 1, 9, {}},
      {"one token", {"x"}, 1, 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto t = tokens(k.text, keep);
    const auto got = find_repeated_passages(t.data(), t.data() + t.size(), k.step, k.longer_than);
    ASSERT_EQ(got.size(), k.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first_start, k.expected[i].first_start);
      EXPECT_EQ(got[i].second_start, k.expected[i].second_start);
      EXPECT_EQ(got[i].count, k.expected[i].count);
    }
  }
}

TEST(RepeatedPassages, AStepBelowOneCountsAsOne) {
  std::deque<std::string> keep;
  std::vector<std::string> text = words_of(12, "r");
  const auto again = text;
  text.insert(text.end(), again.begin(), again.end());
  const auto t = tokens(text, keep);
  for (int step : {0, -3}) {
    SCOPED_TRACE(step);
    const auto got = find_repeated_passages(t.data(), t.data() + t.size(), step, 9);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].count, 12);
  }
}

TEST(TokenExport, WordsMergedWithoutRegardToCase) {
  std::deque<std::string> keep;
  const auto t = tokens({"Beta", "alpha", "beta", "ALPHA", "gamma"}, keep);
  init_gmake4_limits();
  export_sorted_tokens_and_spaces(t.data(), t.data() + t.size());
  std::vector<std::pair<std::string, uint32_t>> got;
  for (TokenCounter* e = g_floor4[kTextWordsSlot]; e < g_nd4[kTextWordsSlot]; ++e)
    got.push_back({cp1251::to_lower(e->text), e->count});
  EXPECT_EQ(got, (std::vector<std::pair<std::string, uint32_t>>{{"alpha", 2}, {"beta", 2}, {"gamma", 1}}));
  gmake_release_all();
}

// The export against every token put into a set of its own and finished
// the same way: the same words, spellings and counts in the same order,
// over sections and a set that grows, with case variants, digits alone,
// empty words and words over the length limit.
TEST(TokenExport, TheSetIsTheOneEveryTokenPutMakes) {
  std::deque<std::string> keep;
  std::mt19937 rng(3);
  const std::string letters = cp1251::from_utf8("абвгдежзийклмнопрстуфхцчшщъьюяАБВГДabcXYZ");
  std::vector<std::string> vocabulary = {"", "2026", "007", std::string(236, 'x'), std::string(235, 'y')};
  while (vocabulary.size() < 900) {
    std::string w;
    for (size_t n = 1 + rng() % 7; n > 0; --n) w += letters[rng() % letters.size()];
    vocabulary.push_back(w);
  }
  std::vector<std::string> text;
  for (int i = 0; i < 6000; ++i) {
    std::string w = vocabulary[rng() % vocabulary.size()];
    if (rng() % 3 == 0) w = cp1251::to_upper(w);
    text.push_back(w);
  }
  const auto t = tokens(text, keep);
  constexpr int kReference = 29;
  gmake_release_all();
  init_gmake4_limits();
  MAX4[kTextWordsSlot] = MAX4[kReference] = 200;  // the sets grow
  opt[opt_row::TOKENS_IN_SECTION4].int_value = 700;  // the tokens fill sections
  export_sorted_tokens_and_spaces(t.data(), t.data() + t.size());
  count_words_plainly(t, kReference);
  const auto got = slot_entries(kTextWordsSlot);
  EXPECT_GT(got.size(), 700u);
  EXPECT_EQ(got, slot_entries(kReference));
  gmake_release_all();
}

// Runs that share a memo keep the words and count again only what an edit
// changed: after each edit the set is the one every token put makes. The
// edits take a word's byte-smallest spelling away (another spelling is
// shown), bring it back, change the filter and replace most of the text.
TEST(TokenExport, KeptCountsFollowEdits) {
  std::deque<std::string> keep;
  std::mt19937 rng(7);
  const std::string letters = cp1251::from_utf8("абвгдеАБВГabAB");
  std::vector<std::string> vocabulary = {"", "2026", "007", std::string(236, 'x'), "beta"};
  while (vocabulary.size() < 120) {
    std::string w;
    for (size_t n = 1 + rng() % 3; n > 0; --n) w += letters[rng() % letters.size()];
    vocabulary.push_back(w);
  }
  std::vector<std::string> text;
  for (int i = 0; i < 800; ++i) text.push_back(vocabulary[rng() % vocabulary.size()]);
  text[400] = "Beta";  // the one spelling shown before "beta"
  constexpr int kReference = 29;
  gmake_release_all();
  init_gmake4_limits();
  const int32_t digits_before = opt[opt_row::DIGITS_ONLY_TOKENS].int_value;
  const SuggestionMemo held;
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    const auto t = tokens(text, keep);
    {
      const SuggestionMemo run;
      export_sorted_tokens_and_spaces(t.data(), t.data() + t.size());
    }
    count_words_plainly(t, kReference);
    ASSERT_EQ(slot_entries(kTextWordsSlot), slot_entries(kReference));
  };
  check("first run");
  const uint64_t before = kept_words_recounted();
  text[400] = "gamma";
  check("Beta gone: beta shown");
  text[400] = "Beta";
  check("Beta back");
  text.erase(text.begin() + 10, text.begin() + 13);
  check("three words taken out");
  text.insert(text.begin() + 700, {"Gamma", std::string("нова"_cp), "", "123"});
  check("words put in");
  text.front() = "Начало"_cp;
  text.back() = "край"_cp;
  check("both ends");
  text.push_back("2026");
  check("digits alone at the end");
  EXPECT_LT(kept_words_recounted() - before, 20u) << "counted again only where the edits were";
  opt[opt_row::DIGITS_ONLY_TOKENS].int_value = digits_before ? 0 : 1;
  check("the filter changed");
  opt[opt_row::DIGITS_ONLY_TOKENS].int_value = digits_before;
  for (size_t i = 0; i < text.size(); i += 2) text[i] = vocabulary[rng() % vocabulary.size()];
  check("half the words replaced");
  for (int step = 0; step < 40; ++step) {
    const size_t at = rng() % text.size();
    if (rng() % 2) text[at] = vocabulary[rng() % vocabulary.size()];
    else text.insert(text.begin() + long(at), vocabulary[rng() % vocabulary.size()]);
    check("a random edit");
  }
  gmake_release_all();
}

// The separators' count against every separator put one by one as the
// window's own run did (digits alone kept), both finished by case: the
// same entries in the same order, over a set that grows, with separators
// that differ only in case, digits alone, empty ones and ones over the
// length limit.
TEST(TokenExport, SeparatorsCountAsEveryOnePutOneByOne) {
  std::deque<std::string> keep;
  std::mt19937 rng(5);
  const std::string marks = cp1251::from_utf8(" ,.;:!?-\"()\r\n\tabAB«»—…");
  std::vector<std::string> vocabulary = {"", " ", "2026", "07", std::string(236, ' '), std::string(235, '.')};
  while (vocabulary.size() < 400) {
    std::string s;
    for (size_t n = 1 + rng() % 5; n > 0; --n) s += marks[rng() % marks.size()];
    vocabulary.push_back(s);
  }
  std::vector<TextToken> t;
  for (int i = 0; i < 5000; ++i) {
    std::string s = vocabulary[rng() % vocabulary.size()];
    if (rng() % 4 == 0) s = cp1251::to_upper(s);
    t.push_back({"w", keep.emplace_back(s).c_str(), i});
  }
  constexpr int kSlot = 3, kReference = 29;
  gmake_release_all();
  init_gmake4_limits();
  MAX4[kSlot] = MAX4[kReference] = 90;                 // the sets grow
  const int32_t digits_before = opt[opt_row::DIGITS_ONLY_TOKENS].int_value;
  opt[opt_row::TOKENS_IN_SECTION4].int_value = 300;  // the puts fill sections
  opt[opt_row::DIGITS_ONLY_TOKENS].int_value = 0;    // words of digits alone dropped, separators not
  count_separators(t.data(), t.data() + t.size(), kSlot);
  gmake4(kReference);
  for (const TextToken& k : t) PutInG4_digits(kReference, k.separator);
  FinishGmakeCase4(kReference);
  const auto got = slot_entries(kSlot);
  EXPECT_GT(got.size(), 300u);
  EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](const auto& e) { return e.first == "2026"; }));
  EXPECT_EQ(got, slot_entries(kReference));
  opt[opt_row::DIGITS_ONLY_TOKENS].int_value = digits_before;
  gmake_release_all();
}

// The separators kept the same way: after each edit the set is the one
// every separator put one by one makes, counts first. The edits change
// which separator is most frequent and which spelling a case pair shows.
TEST(TokenExport, KeptSeparatorCountsFollowEdits) {
  std::deque<std::string> keep;
  std::mt19937 rng(11);
  const std::vector<std::string> vocabulary = {" ", ", ", ". ", "\r\n", " - ", "", "07", "aB", "ab"};
  std::vector<std::string> separators;
  for (int i = 0; i < 600; ++i) separators.push_back(vocabulary[rng() % vocabulary.size()]);
  constexpr int kSlot = 3, kReference = 29;
  gmake_release_all();
  init_gmake4_limits();
  const SuggestionMemo held;
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    std::vector<TextToken> t;
    for (size_t i = 0; i < separators.size(); ++i)
      t.push_back({"w", keep.emplace_back(separators[i]).c_str(), int32_t(i)});
    {
      const SuggestionMemo run;
      count_separators(t.data(), t.data() + t.size(), kSlot);
    }
    gmake4(kReference);
    for (const TextToken& k : t) PutInG4_digits(kReference, k.separator);
    FinishGmakeCase4(kReference);
    ASSERT_EQ(slot_entries(kSlot), slot_entries(kReference));
  };
  check("first run");
  const uint64_t before = kept_words_recounted();
  separators[300] = "AA";
  check("a new separator");
  separators[301] = "AB";  // shown before "aB" and "ab"
  check("a case pair's smaller spelling");
  separators[300] = separators[301] = " ";
  check("taken back");
  for (int i = 0; i < 30; ++i) separators.insert(separators.begin() + 200, " - ");
  check("one separator becomes frequent");
  EXPECT_LT(kept_words_recounted() - before, 40u) << "counted again only where the edits were";
  for (int step = 0; step < 30; ++step) {
    separators[rng() % separators.size()] = vocabulary[rng() % vocabulary.size()];
    check("a random edit");
  }
  gmake_release_all();
}

}  // namespace
}  // namespace wb
