/*
 * Checks the sets that count tokens, in three forms: one single set, the numbered sets of family 3
 * and the numbered slots of G4. A test writes options and limits, puts tokens into a set and
 * finishes it, then reads the entries from floor up to nd. Puts gather in sections, which are
 * appended to the entry array without merging with earlier ones; a full array is compacted and,
 * where that is not enough, grown. The sets, limits and options are globals, so the fixture resets
 * them around each test, and tests write the limits before the set is created.
 */
#include "foundation/gmake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

// One family seen through a common face, so each case runs on all three.
struct Family {
  const char* name;
  // Wrapping the calls in argumentless functions binds the set number once, so a shared case never
  // needs to know which family it runs on.
  std::function<void()> create, reset;
  std::function<void(const char*)> put;
  // Two choices make four steps: whether spellings that differ only in case are merged, and
  // whether the order is by falling count or by text first.
  std::function<void()> finish, finish_case, finish_alpha, finish_alpha_case;
  // Functions rather than stored pointers, because creating or growing a set can change the
  // globals they read.
  std::function<TokenCounter*()> floor, nd;
};

// This slot stands for all of G4 in the shared cases. Tests that give it special limits rely on
// SetUp calling init_gmake4_limits before the next test.
constexpr int kSlot = 42;

// Built on the first call and then shared. Family 3 is represented by its set 1, G4 by kSlot.
const std::vector<Family>& families() {
  static const std::vector<Family> f = {
      {"single", gmake1, ResetGmake, PutInG, FinishGmake, FinishGmakeCase, FinishGmakeAlpha, FinishGmakeAlphaCase,
       [] { return g_floor; }, [] { return g_nd; }},
      {"family3", [] { gmake3(1); }, [] { ResetGmake3(1); }, [](const char* t) { PutInG3(1, t); },
       [] { FinishGmake3(1); }, [] { FinishGmakeCase3(1); }, [] { FinishGmakeAlpha3(1); },
       [] { FinishGmakeAlphaCase3(1); }, [] { return g_floor3[1]; }, [] { return g_nd3[1]; }},
      {"G4", [] { gmake4(kSlot); }, [] { ResetGmake4(kSlot); }, [](const char* t) { PutInG4(kSlot, t); },
       [] { FinishGmake4(kSlot); }, [] { FinishGmakeCase4(kSlot); }, [] { FinishGmakeAlpha4(kSlot); },
       [] { FinishGmakeAlphaCase4(kSlot); }, [] { return g_floor4[kSlot]; }, [] { return g_nd4[kSlot]; }},
  };
  return f;
}

// Copies the half-open range, so nd itself is not read, and a null floor gives an empty result.
// The texts become strings, so the result stays valid after the set is emptied or released.
Entries read(TokenCounter* floor, TokenCounter* nd) {
  Entries out;
  for (TokenCounter* e = floor; e && e != nd; ++e) out.emplace_back(e->text, e->count);
  return out;
}
Entries read(const Family& f) { return read(f.floor(), f.nd()); }
Entries read_single() { return read(g_floor, g_nd); }

class GmakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_settings();
    // OP and opt must refer to the same rows, since the tests write through opt.
    OP = opt.data();
    fill_option_table(opt, {});
    // Sets outlive a test unless released, and a leftover one would be emptied and reused with its
    // old memory instead of being allocated under the new limits.
    gmake_release_all();
    init_gmake4_limits();
    platform::default_message_box_host().clear();
  }
  void TearDown() override {
    // Zero lifts the limit, so that a test that starved the allocator, or stopped halfway, does
    // not starve the next one.
    set_gmake_alloc_limit(0);
    gmake_release_all();
    reset_settings();
    platform::default_message_box_host().clear();
  }
  static void set(int row, int32_t v) { opt[size_t(row)].int_value = v; }
};

// --------------------------------------------------------- finishing

enum class Step { Exact, Case, Alpha, AlphaCase };

// One row of the table: the tokens in the order they are put, the step that finishes them and the
// entries in their exact final order.
struct FinishCase {
  const char* what;
  std::vector<std::string> tokens;
  Step step;
  Entries expected;
};

TEST_F(GmakeTest, FinishingStepsMergeAndOrderInEveryFamily) {
  // In code page 1251 the capital first letter is 0xC4 and the small one 0xE4, so the capitalized
  // spelling is the byte-smallest and is the one a merge keeps.
  const std::string up_d = std::string("Дума"_cp), low_d = std::string("дума"_cp);
  // Example, "case by count": c c C merge to C with 3, b B to B with 2, and a stays at 1, so
  // falling count gives C, B, a although the text order is the reverse.
  const std::vector<FinishCase> cases = {
      {"nothing put", {}, Step::Exact, {}},
      {"a b a", {"a", "b", "a"}, Step::Exact, {{"a", 2}, {"b", 1}}},
      {"equal counts by bytes", {"b", "a", "B"}, Step::Exact, {{"B", 1}, {"a", 1}, {"b", 1}}},
      {"Word word exact", {"word", "Word"}, Step::Exact, {{"Word", 1}, {"word", 1}}},
      {"Word word case", {"word", "Word"}, Step::Case, {{"Word", 2}}},
      {"Cyrillic case", {low_d, up_d, low_d}, Step::Case, {{up_d, 3}}},
      {"case by count", {"b", "B", "a", "c", "c", "C"}, Step::Case, {{"C", 3}, {"B", 2}, {"a", 1}}},
      {"alpha keeps spellings", {"b", "B", "a", "B"}, Step::Alpha, {{"a", 1}, {"B", 2}, {"b", 1}}},
      {"alpha ties by bytes", {"word", "Word"}, Step::Alpha, {{"Word", 1}, {"word", 1}}},
      {"alpha case", {"b", "A", "a", "B", "c"}, Step::AlphaCase, {{"A", 2}, {"B", 2}, {"c", 1}}},
      {"prefix first", {"ab", "a", "abc"}, Step::AlphaCase, {{"a", 1}, {"ab", 1}, {"abc", 1}}},
      {"empty token taken", {"", "x", ""}, Step::Exact, {{"", 2}, {"x", 1}}},
  };
  for (const Family& f : families()) {
    for (const FinishCase& c : cases) {
      // Creating a set that already exists empties it, which keeps the tokens of the previous row
      // out of this one.
      f.create();
      for (const std::string& t : c.tokens) f.put(t.c_str());
      switch (c.step) {
        case Step::Exact: f.finish(); break;
        case Step::Case: f.finish_case(); break;
        case Step::Alpha: f.finish_alpha(); break;
        case Step::AlphaCase: f.finish_alpha_case(); break;
      }
      EXPECT_EQ(read(f), c.expected) << f.name << ": " << c.what;
    }
  }
}

TEST_F(GmakeTest, CaseMergeKeepsTheSameSpellingWhateverTheInputOrder) {
  // Pinned: the byte-smallest spelling survives; equal texts tie by bytes.
  for (const Family& f : families()) {
    // Across the three orders each spelling stands once in first, middle and last place, so a
    // merge that kept the first or the last spelling seen would fail.
    for (auto tokens : {std::vector<const char*>{"word", "WORD", "Word"}, {"Word", "word", "WORD"},
                        {"WORD", "Word", "word"}}) {
      f.create();
      for (const char* t : tokens) f.put(t);
      f.finish_alpha();
      EXPECT_EQ(read(f), (Entries{{"WORD", 1}, {"Word", 1}, {"word", 1}})) << f.name;
      // The second round starts from an emptied set; without this the counts would add up to 6
      // instead of 3.
      f.create();
      for (const char* t : tokens) f.put(t);
      f.finish_case();
      EXPECT_EQ(read(f), (Entries{{"WORD", 3}})) << f.name;
    }
  }
}

// Finishing many texts (sorted by their first bytes as numbers, the rest
// by the comparator) gives the order of the comparators alone: texts that
// share their first eight bytes, differ only in case or in bytes past the
// eighth, prefixes of one another, high and low bytes, equal counts.
TEST_F(GmakeTest, FinishingManyTextsGivesTheComparatorsOrder) {
  // A fixed seed makes the token list the same on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Bytes above 0x7F would sort before the ASCII letters if they were compared as signed
  // characters, so they show up a wrong byte order.
  const std::string letters = std::string("aAbBzZ09 '-") + "\xE0\xC0\xFF\xDF\xB8\xA8\x7F\x01";
  std::vector<std::string> tokens;
  for (int i = 0; i < 3000; ++i) {
    // Both long stems fill exactly eight bytes and differ only in case, so what tells their texts
    // apart often starts at the ninth byte. The one-letter stem puts the differences inside the
    // first eight.
    std::string t = i % 3 == 0 ? "prefixes" : i % 3 == 1 ? "PREFIXEs" : "q";  // never digits alone
    const size_t n = rng() % 12;
    for (size_t k = 0; k < n; ++k) t += letters[rng() % letters.size()];
    // Each generated text goes in zero to three times, so equal counts are common and the text has
    // to break the tie.
    for (uint32_t r = rng() % 4; r > 0; --r) tokens.push_back(t);
  }
  using Cmp = int (*)(const void*, const void*);
  struct Case {
    Step step;
    bool merge_case;
    Cmp order;
  };
  // Pairs each finishing step with what the reference must do: merge by case or not, and which
  // comparator to sort with. Both alpha steps share one comparator and differ only in the merge.
  const Case cases[] = {{Step::Exact, false, cmp_g_strcmp_ct_nm},
                        {Step::Case, true, cmp_g_strcasecmp_ct_nm},
                        {Step::Alpha, false, cmp_g_strcasecmp_nm_ct2},
                        {Step::AlphaCase, true, cmp_g_strcasecmp_nm_ct2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.step));
    // The reference: counted in a map, merged by case keeping the
    // byte-smallest spelling, sorted by the comparator.
    std::map<std::string, uint32_t> counted;
    for (const std::string& t : tokens) ++counted[t];
    std::vector<std::pair<std::string, uint32_t>> merged;
    for (const auto& [t, n] : counted) merged.emplace_back(t, n);
    if (c.merge_case) {
      // Sorting by folded text and then by bytes puts all spellings of a word side by side with
      // the byte-smallest first. The loop below keeps that first one and only adds the counts of
      // the rest: Word 1, word 1 becomes Word 2.
      std::sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        const int i = cp1251::icmp(a.first, b.first);
        return i != 0 ? i < 0 : a.first < b.first;
      });
      std::vector<std::pair<std::string, uint32_t>> groups;
      for (const auto& e : merged)
        if (!groups.empty() && cp1251::icmp(groups.back().first, e.first) == 0)
          groups.back().second += e.second;
        else
          groups.push_back(e);
      merged = groups;
    }
    std::vector<TokenCounter> entries;
    // The entries point into the strings held by merged, so merged must stay unchanged until
    // expected has been copied out.
    for (auto& [t, n] : merged) entries.push_back({t.data(), n});
    // std::sort promises no order between equal elements, so the comparison below also relies on
    // the comparator separating any two entries that are left.
    std::sort(entries.begin(), entries.end(),
              [&](const TokenCounter& a, const TokenCounter& b) { return c.order(&a, &b) < 0; });
    const Entries expected = read(entries.data(), entries.data() + entries.size());
    for (const Family& f : families()) {
      f.create();
      for (const std::string& t : tokens) f.put(t.c_str());
      switch (c.step) {
        case Step::Exact: f.finish(); break;
        case Step::Case: f.finish_case(); break;
        case Step::Alpha: f.finish_alpha(); break;
        case Step::AlphaCase: f.finish_alpha_case(); break;
      }
      EXPECT_EQ(read(f), expected) << f.name;
    }
  }
}

// Finishing does not close a set: the a counted before the first finish is merged with the one put
// after it, giving 2.
TEST_F(GmakeTest, FinishedSetTakesMoreTokensAndCountsAddUp) {
  gmake1();
  PutInG("a");
  FinishGmake();
  PutInG("a");
  PutInG("b");
  FinishGmake();
  EXPECT_EQ(read_single(), (Entries{{"a", 2}, {"b", 1}}));
  ResetGmake();
  // Finishing with nothing put since the reset must work too, and leaves floor and nd equal.
  FinishGmake();
  EXPECT_TRUE(read_single().empty());
}

// ------------------------------------------------------- token filter

TEST_F(GmakeTest, TokenFilterOnLengthAndDigits) {
  set(opt_row::MAX_TOKEN_LENGTH, 5);
  set(opt_row::MAX_TOKEN_LENGTH4, 5);
  struct Case {
    const char* token;
    bool digits_on;
    bool taken;
  };
  // With the limit at 5, abcde just fits and abcdef does not. While the digits option is off, a
  // token of nothing but digits and hyphens is dropped, even a lone hyphen; a single letter is
  // enough to let 12a in.
  const Case cases[] = {
      {"abcde", false, true}, {"abcdef", false, false}, {"123", false, false}, {"12-3", false, false},
      {"-", false, false},    {"12a", false, true},     {"123", true, true},   {"12-3", true, true},
  };
  for (const Case& c : cases) {
    set(opt_row::DIGITS_ONLY_TOKENS, c.digits_on);
    // Both sets are emptied for each row, so a size of 1 can only come from the row's own token.
    gmake1();
    gmake4(kSlot);
    PutInG(c.token);
    PutInG4(kSlot, c.token);
    FinishGmake();
    FinishGmake4(kSlot);
    EXPECT_EQ(read_single().size(), c.taken ? 1u : 0u) << c.token;
    EXPECT_EQ(read(g_floor4[kSlot], g_nd4[kSlot]).size(), c.taken ? 1u : 0u) << c.token;
  }
  set(opt_row::DIGITS_ONLY_TOKENS, 0);
  gmake4(kSlot);
  // This form takes tokens made only of digits while the option is off, but the length limit of 5
  // still applies to it.
  PutInG4_digits(kSlot, "123");
  PutInG4_digits(kSlot, "12-3");
  PutInG4_digits(kSlot, "123456");  // still too long
  FinishGmake4(kSlot);
  // Both counts are 1, so bytes decide: the third character is a hyphen, 0x2D, in one text and the
  // digit 3, 0x33, in the other.
  EXPECT_EQ(read(g_floor4[kSlot], g_nd4[kSlot]), (Entries{{"12-3", 1}, {"123", 1}}));
}

// A text counted n times at once counts as n single puts, filters included.
TEST_F(GmakeTest, CountedPutsMatchRepeatedPuts) {
  set(opt_row::MAX_TOKEN_LENGTH, 5);
  set(opt_row::MAX_TOKEN_LENGTH4, 5);
  set(opt_row::TOKENS_IN_SECTION, 3);
  struct Put {
    const char* token;
    uint32_t n;
  };
  // What should remain is b 3 + 4 = 7, a 2 and B 1. The digits-only 123 and the eight-byte
  // long_one are filtered out, and c with a count of 0 must leave no entry.
  const std::vector<Put> puts = {{"b", 3}, {"a", 2}, {"B", 1}, {"b", 4}, {"123", 2}, {"long_one", 1}, {"c", 0}};
  // Feeds the same list either with counts or one token at a time. The release makes both runs
  // start without sets, and each family is finished by a different step to cover more than one
  // ordering.
  auto run = [&](bool counted) {
    gmake_release_all();
    for (const Put& p : puts) {
      if (counted) {
        PutInG_n(p.token, p.n);
        PutInG3_n(1, p.token, p.n);
        PutInG4_n(kSlot, p.token, p.n);
      } else {
        for (uint32_t k = 0; k < p.n; ++k) {
          PutInG(p.token);
          PutInG3(1, p.token);
          PutInG4(kSlot, p.token);
        }
      }
    }
    FinishGmakeAlphaCase();
    FinishGmake3(1);
    FinishGmakeAlpha4(kSlot);
    return std::vector<Entries>{read_single(), read(g_floor3[1], g_nd3[1]), read(g_floor4[kSlot], g_nd4[kSlot])};
  };
  // The length form, each text a view into a longer text with no NUL after it.
  auto by_length = [&] {
    gmake_release_all();
    const CountedPuts single = CountedPuts::single(), three = CountedPuts::set3(1), four = CountedPuts::set4(kSlot);
    for (const Put& p : puts) {
      // The tail after the token catches code that ignores the length: a would be read as a123xyz,
      // seven bytes, and be dropped by the limit of 5. The string lives for one pass of the loop
      // only, so the set has to hold its own copy of the text.
      const std::string longer = std::string(p.token) + "123xyz";
      const std::string_view token(longer.data(), std::strlen(p.token));
      single.put(token, p.n);
      three.put(token, p.n);
      four.put(token, p.n);
    }
    FinishGmakeAlphaCase();
    FinishGmake3(1);
    FinishGmakeAlpha4(kSlot);
    return std::vector<Entries>{read_single(), read(g_floor3[1], g_nd3[1]), read(g_floor4[kSlot], g_nd4[kSlot])};
  };
  // Single puts are the yardstick: two results are checked against written-out values, then both
  // counted forms must match all three.
  const std::vector<Entries> one_by_one = run(false);
  EXPECT_EQ(one_by_one[0], (Entries{{"a", 2}, {"B", 8}}));  // the merge keeps the byte-first spelling
  EXPECT_EQ(one_by_one[1], (Entries{{"b", 7}, {"a", 2}, {"B", 1}}));
  EXPECT_EQ(run(true), one_by_one);
  EXPECT_EQ(by_length(), one_by_one);
}

// A run of counted puts filters as the settings stood when it was made; a
// setting changed later applies to the next run.
TEST_F(GmakeTest, CountedPutsTakeAChangedSettingInTheNextRun) {
  auto put_all = [](const CountedPuts& into) {
    // The first text depends on the digits option, the second on a length limit of at least 6, and
    // the third passes under all settings used here.
    for (std::string_view t : {"12-3", "abcdef", "abc"}) into.put(t, 2);
  };
  set(opt_row::DIGITS_ONLY_TOKENS, 0);
  set(opt_row::MAX_TOKEN_LENGTH4, 5);
  // Made while digits-only tokens are refused and the limit is 5; these values stay with it for
  // all its puts.
  const CountedPuts first = CountedPuts::set4(kSlot);
  set(opt_row::DIGITS_ONLY_TOKENS, 1);  // not seen by the run already made
  put_all(first);
  FinishGmake4(kSlot);
  EXPECT_EQ(read(g_floor4[kSlot], g_nd4[kSlot]), (Entries{{"abc", 2}}));

  set(opt_row::MAX_TOKEN_LENGTH4, 6);
  ResetGmake4(kSlot);
  // A new object picks up the changed options, so all three texts now pass. The reset before it
  // removed the count of abc from the first run.
  put_all(CountedPuts::set4(kSlot));
  FinishGmake4(kSlot);
  EXPECT_EQ(read(g_floor4[kSlot], g_nd4[kSlot]), (Entries{{"12-3", 2}, {"abc", 2}, {"abcdef", 2}}));
}

// ------------------------------------------------ sections and a model

TEST_F(GmakeTest, ManySmallSectionsCountLikeAMap) {
  set(opt_row::TOKENS_IN_SECTION, 7);
  set(opt_row::TOKENS_IN_SECTION4, 5);
  set(opt_row::MAX_UNIQUE_TOKENS, 60);
  set(opt_row::AVER_LEN, 400);  // a pool limit well above the texts
  // All slots get the limits that the options above give the other two families, so the three runs
  // are under the same pressure.
  for (int& m : MAX4) m = 60;
  for (int& a : AVER4) a = 400;
  // Twelve spellings that fold to seven words. With 2,000 puts in sections of 5 or 7 and room for
  // 60 entries, the array has to be compacted many times over.
  const std::vector<std::string> words = {"a",  "A",
                                          "b",  "B",
                                          "ab", "Ab",
                                          "c",  cp1251::from_utf8("дом"),
                                          cp1251::from_utf8("Дом"), cp1251::from_utf8("ДОМ"),
                                          "z",  "zz"};
  std::mt19937 rng(7);
  std::vector<std::string> stream;
  for (int i = 0; i < 2000; ++i) stream.push_back(words[rng() % words.size()]);

  // The plain maps are the model: one counts exact spellings, the other counts words regardless of
  // case.
  std::map<std::string, uint32_t> exact;
  std::map<std::string, uint32_t> folded;  // by lower-case text
  for (const std::string& w : stream) {
    ++exact[w];
    ++folded[cp1251::to_lower(w)];
  }
  for (const Family& f : families()) {
    f.create();
    for (const std::string& w : stream) f.put(w.c_str());
    f.finish();
    Entries got = read(f);
    ASSERT_EQ(got.size(), exact.size()) << f.name;
    // A text that was never put would read 0 from the map and fail, since an entry counts at least
    // one token.
    for (auto& [t, n] : got) EXPECT_EQ(n, exact[t]) << f.name << " " << t;
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto& x, auto& y) {
      return x.second != y.second ? x.second > y.second : x.first < y.first;
    })) << f.name;

    f.create();
    for (const std::string& w : stream) f.put(w.c_str());
    f.finish_alpha_case();
    got = read(f);
    ASSERT_EQ(got.size(), folded.size()) << f.name;
    // Looked up by its lower-case form, because this test leaves open which spelling the merge
    // kept.
    for (auto& [t, n] : got) EXPECT_EQ(n, folded[cp1251::to_lower(t)]) << f.name << " " << t;
  }
}

TEST_F(GmakeTest, LongTokensCloseASectionBeforeTheTokenPoolOverflows) {
  // G4 token pool: AVER4 * section + 65,536 = 67,536 bytes, room for 67
  // tokens of 1,000 bytes, while a section holds 200 tokens.
  set(opt_row::TOKENS_IN_SECTION4, 200);
  set(opt_row::MAX_TOKEN_LENGTH4, 2000);
  // Plenty of room for entries, so the token pool is the only thing that can force a section to
  // close early.
  MAX4[kSlot] = 100000;
  AVER4[kSlot] = 10;
  std::vector<std::string> toks;
  // The number at the end makes 150 different texts, where the letter alone would give 26. Each
  // returns 150 puts later, beyond the 67 that fit in the pool, so its two halves land in
  // different sections and are joined by a later merge.
  for (int i = 0; i < 300; ++i) toks.push_back(std::string(1000, char('a' + i % 150 % 26)) + std::to_string(i % 150));
  gmake4(kSlot);
  for (const std::string& t : toks) PutInG4(kSlot, t.c_str());
  FinishGmake4(kSlot);
  Entries got = read(g_floor4[kSlot], g_nd4[kSlot]);
  ASSERT_EQ(got.size(), 150u);
  for (auto& e : got) EXPECT_EQ(e.second, 2u);
}

// ------------------------------------------------ overflow, compaction

TEST_F(GmakeTest, LaterOverflowCompactsAndMergesTheSectionAgain) {
  set(opt_row::MAX_UNIQUE_TOKENS, 5);
  set(opt_row::AVER_LEN, 400);
  set(opt_row::TOKENS_IN_SECTION, 2);
  gmake1();
  PutInG("a");
  PutInG("b");  // section 1: a b
  PutInG("a");
  PutInG("b");  // section 2: a b a b (4 entries)
  // Sections are not merged with one another on arrival, so a and b each stand here twice.
  EXPECT_EQ(g_nd - g_floor, 4);
  PutInG("a");
  PutInG("c");  // would be 6: compaction to a b, then merged again
  // The base is the number of entries the compaction left, a and b. The section a c then follows
  // them, which makes 4 entries again.
  EXPECT_EQ(bigarray_base, 2u);
  EXPECT_EQ(g_nd - g_floor, 4);
  FinishGmake();
  EXPECT_EQ(read_single(), (Entries{{"a", 3}, {"b", 2}, {"c", 1}}));
  // The repacked pool holds exactly the surviving texts, back to back.
  size_t bytes = 0;
  // Each text must lie inside the used part of the pool, and the lengths with their NULs must add
  // up to the offset, so there is no gap: a, b and c take 3 * 2 = 6 bytes.
  for (TokenCounter* e = g_floor; e != g_nd; ++e) {
    EXPECT_GE(e->text, malg);
    EXPECT_LT(e->text, malg + malg_offset);
    bytes += std::strlen(e->text) + 1;
  }
  EXPECT_EQ(bytes, malg_offset);
}

TEST_F(GmakeTest, SectionThatFillsTheArrayExactlyIsCompactedAtOnce) {
  // Room for exactly two sections of two tokens, so the second one reaches the capacity without
  // exceeding it.
  MAX4[kSlot] = 4;
  AVER4[kSlot] = 400;
  set(opt_row::TOKENS_IN_SECTION4, 2);
  gmake4(kSlot);
  PutInG4(kSlot, "a");
  PutInG4(kSlot, "b");
  EXPECT_EQ(g_nd4[kSlot] - g_floor4[kSlot], 2);
  PutInG4(kSlot, "b");
  PutInG4(kSlot, "a");  // 4 entries: full, compacted to 2
  EXPECT_EQ(g_nd4[kSlot] - g_floor4[kSlot], 2);
  EXPECT_EQ(bigarray_base4[kSlot], 2u);
  // The saved end still marks where the entries stopped before the compaction, 4 past the floor,
  // while nd has moved back to 2.
  EXPECT_EQ(g_nd_save4[kSlot] - g_floor4[kSlot], 4);
  FinishGmake4(kSlot);
  EXPECT_EQ(read(g_floor4[kSlot], g_nd4[kSlot]), (Entries{{"a", 2}, {"b", 2}}));
}

// Sets whose overflow compaction cannot cure: the first section alone
// overflows, a compacted section overflows again, a G4 slot, the entry pool
// before the capacity, a direct append beyond the array.
struct Overflow {
  // The steps run in the order settings, create, fill, finished. The settings come first because
  // the capacity and the pool are sized when the set is created.
  const char* name;
  std::function<void()> settings;
  std::function<void()> create, fill;
  std::function<Entries()> finished;
  Entries want;  // when the set may grow
  // A regular expression matched against the box text, hence the escaped parentheses.
  const char* box;  // when it may not
};

std::vector<std::string> numbered(const char* stem, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// Takes its own copy to sort by bytes, so token10 comes before token2, as the finished set has it.
Entries counted_once(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  Entries out;
  for (auto& t : texts) out.emplace_back(t, 1);
  return out;
}

class GmakeOverflowTest : public GmakeTest {
 protected:
  // In the second row the sections are a b c, a d e and f e: compaction leaves 3 entries, and 3
  // more exceed 5. In the G4 row the pool limit is 1,500 - 235 - 1,000 = 265; a, b and c use 2
  // bytes each with their NULs, and 265 - 6 is the 259 in the box.
  std::vector<Overflow> cases() {
    return {
        {"first section", [] {
           set(opt_row::MAX_UNIQUE_TOKENS, 5);
           set(opt_row::AVER_LEN, 400);
         },
         gmake1, [] { for (const char* t : {"a", "b", "c", "d", "e", "f"}) PutInG(t); },
         [] { FinishGmakeAlpha(); return read_single(); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}},
         "Oops!: \r\nThe available tokens excede the number specified by the \"Max unique tokens\" option \\(5\\)"},
        {"compacted section again",
         [] {
           set(opt_row::MAX_UNIQUE_TOKENS, 5);
           set(opt_row::AVER_LEN, 400);
           set(opt_row::TOKENS_IN_SECTION, 3);
         },
         [] { gmake3(1); },
         [] { for (const char* t : {"a", "b", "c", "a", "d", "e", "f", "e"}) PutInG3(1, t); },
         [] { FinishGmakeAlpha3(1); return read(g_floor3[1], g_nd3[1]); },
         {{"a", 2}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 2}, {"f", 1}},
         "Max unique tokens\" option \\(5\\)"},
        {"G4 slot", [] { MAX4[7] = 3, AVER4[7] = 500; },  // pool limit 1,500 - 235 - 1,000
         [] { gmake4(7); }, [] { for (const char* t : {"a", "b", "c", "d"}) PutInG4(7, t); },
         [] { FinishGmakeAlpha4(7); return read(g_floor4[7], g_nd4[7]); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}},
         "\\(SHORT 4 only!\\) The available tokens excede the number specified by the \"Max unique tokens 4\" "
         "option \\(7: 3\\) \\(malg_offset4 to malg_limit4 = 259\\)"},
        {"entry pool before capacity",
         [] {
           set(opt_row::MAX_UNIQUE_TOKENS, 1000);
           set(opt_row::AVER_LEN, 2);  // pool limit 765
         },
         gmake1,
         [] {
           // Ten texts of 7 bytes and ninety of 8, NULs included, take 790 bytes. That passes the
           // pool limit of 765 long before the 1,000 entries are used up.
           for (auto& t : numbered("token", 100)) PutInG(t.c_str());
         },
         [] { FinishGmakeAlpha(); return read_single(); }, counted_once(numbered("token", 100)),
         "option \\(1000\\)"},
        {"direct append", [] { MAX4[8] = 2, AVER4[8] = 400; }, [] { gmake4(8); },
         [] {
           // Three different texts for two places: when c arrives, compaction finds nothing to
           // merge.
           PutInG4_ct(8, "a", 5);
           PutInG4_ct(8, "b", 5);
           PutInG4_ct(8, "c", 5);
         },
         [] { FinishGmakeAlpha4(8); return read(g_floor4[8], g_nd4[8]); }, {{"a", 5}, {"b", 5}, {"c", 5}},
         "option \\(8: 2\\)"},
    };
  }
};

TEST_F(GmakeOverflowTest, AnOverflowCompactionCannotCureGrowsTheSet) {
  for (const Overflow& c : cases()) {
    SCOPED_TRACE(c.name);
    // Sets, slot limits and options are all put back first, otherwise the small limits of one row
    // would still hold in the next.
    gmake_release_all();
    init_gmake4_limits();
    fill_option_table(opt, {});
    c.settings();
    c.create();
    c.fill();
    EXPECT_EQ(c.finished(), c.want);
    // Growing is silent: no box may appear when memory is available.
    EXPECT_TRUE(platform::default_message_box_host().calls.empty());
  }
}

TEST_F(GmakeOverflowTest, ASetThatCannotGrowEndsTheProgramWithTheOverflowBox) {
  for (const Overflow& c : cases()) {
    SCOPED_TRACE(c.name);
    gmake_release_all();
    init_gmake4_limits();
    fill_option_table(opt, {});
    c.settings();
    c.create();
    // Set only after the creation, so that the set itself gets its memory and just the attempt to
    // grow fails.
    set_gmake_alloc_limit(1);  // no memory for growing
    // The finishing step belongs inside, because an open section may reach the array only then; in
    // the first row the overflow can come as late as that.
    EXPECT_FATAL(
        {
          c.fill();
          c.finished();
        },
        1, c.box);
    // Lifted again before the next row creates its set.
    set_gmake_alloc_limit(0);
  }
}

// Many growths with compactions between them, in a slot whose capacity the
// caller set low (as the text run sets the word set's): every word counted.
TEST_F(GmakeTest, GrowingKeepsEveryCountThroughRepeatedGrowths) {
  set(opt_row::TOKENS_IN_SECTION4, 700);
  MAX4[29] = 1000;
  AVER4[29] = 8;
  std::vector<std::string> words;
  // 100003 is prime and i stays below it, so the 12,000 numbers are all different, while the
  // multiplication keeps them from arriving in rising order.
  for (int i = 0; i < 12000; ++i) words.push_back("w" + std::to_string(i * 7919 % 100003));
  std::vector<std::string> twice = words;
  twice.insert(twice.end(), words.begin(), words.end());
  std::mt19937 rng(29);
  // Shuffling scatters the two copies of each word over different sections, so counts have to
  // survive compactions and growths to reach 2.
  std::shuffle(twice.begin(), twice.end(), rng);
  gmake4(29);
  for (const std::string& w : twice) PutInG4(29, w.c_str());
  FinishGmakeAlpha4(29);
  Entries want = counted_once(words);
  for (auto& e : want) e.second = 2;
  EXPECT_EQ(read(g_floor4[29], g_nd4[29]), want);
  // Emptied for the next text, it keeps its room.
  const TokenCounter* before = g_floor4[29];
  // Emptying must keep the grown array, so the floor stays where it was and the next 12,000 words
  // start with that room.
  gmake4(29);
  EXPECT_EQ(g_floor4[29], before);
  for (const std::string& w : words) PutInG4(29, w.c_str());
  FinishGmakeAlpha4(29);
  EXPECT_EQ(read(g_floor4[29], g_nd4[29]), counted_once(words));
}

using GmakeFatalTest = GmakeTest;

TEST_F(GmakeTest, DirectAppendCompactsDuplicatesWhenFull) {
  MAX4[8] = 2;
  AVER4[8] = 400;
  // The call returns the slot number it was given.
  EXPECT_EQ(PutInG4_ct(8, "a", 5), 8);
  PutInG4_ct(8, "a", 2);
  // The two entries for a fill the capacity of 2. Compaction joins them into a with 5 + 2 = 7,
  // which frees the place that b takes.
  PutInG4_ct(8, "b", 1);  // full: compaction makes room
  EXPECT_EQ(g_nd4[8] - g_floor4[8], 2);
  FinishGmake4(8);
  EXPECT_EQ(read(g_floor4[8], g_nd4[8]), (Entries{{"a", 7}, {"b", 1}}));
}

// ---------------------------------------------------- creation, memory

TEST_F(GmakeTest, SlotLifecycle) {
  EXPECT_EQ(gl_fg_gmake4_created[3], 0);
  // Reset doubles as creation for a slot that has none yet, so callers need not check the created
  // flag first.
  EXPECT_EQ(ResetGmake4(3), 3);  // never created: allocates
  EXPECT_EQ(gl_fg_gmake4_created[3], 1);
  ASSERT_NE(g_floor4[3], nullptr);
  TokenCounter* floor = g_floor4[3];
  PutInG4(3, "x");
  FinishGmake4(3);
  EXPECT_EQ(g_nd4[3] - g_floor4[3], 1);
  EXPECT_EQ(gmake4(3), 3);  // exists: emptied, same memory
  EXPECT_EQ(g_floor4[3], floor);
  // An end equal to the floor is what an empty set looks like; the x counted before is gone.
  EXPECT_EQ(g_nd4[3], floor);
  // Adding to a set nobody created creates it.
  PutInG("y");
  PutInG4(4, "z");
  FinishGmake();
  FinishGmake4(4);
  EXPECT_EQ(read_single(), (Entries{{"y", 1}}));
  EXPECT_EQ(read(g_floor4[4], g_nd4[4]), (Entries{{"z", 1}}));
}

TEST_F(GmakeTest, EntryArrayIsRetriedSmallerAndTheLoweredCapacityIsKept) {
  set(opt_row::MAX_UNIQUE_TOKENS, 40000);
  set(opt_row::AVER_LEN, 1);
  set(opt_row::TOKENS_IN_SECTION, 10);
  // Just enough for 37,500 entries. The first request, for 40,000, fails, and the first step down
  // by a sixteenth succeeds.
  set_gmake_alloc_limit(37500 * sizeof(TokenCounter));
  gmake1();
  EXPECT_EQ(opt[opt_row::MAX_UNIQUE_TOKENS].int_value, 37500);  // 40,000 - 40,000/16
  PutInG("a");
  FinishGmake();
  EXPECT_EQ(read_single(), (Entries{{"a", 1}}));
}

TEST_F(GmakeTest, G4LoweringAsksInMaintainerMode) {
  set(opt_row::REGKEY, kMaintainerCode);
  set(opt_row::TOKENS_IN_SECTION4, 10);
  MAX4[5] = 40000;
  AVER4[5] = 1;
  // The same limit as in the test above, but the lowered capacity goes to MAX4 for this slot
  // instead of to the option.
  set_gmake_alloc_limit(37500 * sizeof(TokenCounter));
  gmake4(5);
  EXPECT_EQ(MAX4[5], 37500);
  auto& calls = platform::default_message_box_host().calls;
  // One step down means one question. No answer was queued, and the run goes on with the smaller
  // array.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"(g_floor4) MAX_UNIQUE_TOKENS4 (5) reduced to: 37500. Continue?");
  EXPECT_EQ(calls[0].caption, u"Oops!");
  EXPECT_EQ(calls[0].flags, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
}

TEST_F(GmakeFatalTest, G4LoweringAnsweredNoOrTooSmallEndsTheProgram) {
  set(opt_row::TOKENS_IN_SECTION4, 10);
  AVER4[5] = 1;
  // Remembered so that the second half can leave maintainer mode again.
  const auto ordinary = option_int(opt_row::REGKEY);
  EXPECT_FATAL(
      {
        set(opt_row::REGKEY, kMaintainerCode);
        platform::default_message_box_host().answers.push_back(platform::IDNO);
        MAX4[5] = 40000;
        set_gmake_alloc_limit(37500 * sizeof(TokenCounter));
        gmake4(5);
      },
      1, "Insufficient memory");
  // Outside maintainer mode nothing is asked; the sets start afresh.
  set(opt_row::REGKEY, ordinary);
  // Drops the queued answer and any recorded boxes before the second half.
  platform::default_message_box_host().clear();
  gmake_release_all();
  AVER4[5] = 1;
  // 70,000 bytes are only 3.5 for each of the 20,000 entries, less than an entry needs, so one
  // step down does not help and the capacity falls too low to go on with.
  EXPECT_FATAL(
      {
        MAX4[5] = 20000;
        set_gmake_alloc_limit(70000);
        gmake4(5);
      },
      1, "Insufficient memory");
}

TEST_F(GmakeFatalTest, SetNumbersOutOfRangeAreAnError) {
  // A bad set number ends with status 255, while running out of memory or room ends with 1. Both
  // putting and creating check the number.
  EXPECT_FATAL(PutInG4(100, "a"), 255, "counting set 100 of G4 does not exist");
  EXPECT_FATAL(gmake3(-1), 255, "counting set -1 of family 3 does not exist");
}

TEST_F(GmakeTest, MaintainerLogLineBeforeEachG4Compaction) {
  platform::MemoryRichPane pane;
  hBigReBot = &pane;
  MAX4[9] = 400;
  AVER4[9] = 100;
  PutInG4(9, "a");
  // Closes the open section, which moves a into the entry array; the lines below report it as the
  // old base of 1.
  tok_to_g4(9);
  g_to_g4(9);  // not in maintainer mode: no line
  set(opt_row::REGKEY, kMaintainerCode);
  g_to_g4(9);  // the main window does not exist: no line
  // A nonzero handle stands for an existing main window, so from here on both conditions for a
  // line hold.
  hBig = 1;
  g_to_g4(9);
  g_to_g4(9);
  hBig = 0;
  // The pane is a local object, so the global pointer to it must not outlive the test.
  hBigReBot = nullptr;
  // One entry in a capacity of 400 gives the 0.25%.
  EXPECT_EQ(cp1251::utf16_to_utf8(platform::get_text(&pane, platform::GT_USECRLF)),
            "BIG ARRAY 9, loop 1, old perc 0.25%, old base: 1, 0 < 400 (g - g_floor4) < MAX_UNIQUE_TOKENS4\r\n"
            "BIG ARRAY 9, loop 2, old perc 0.25%, old base: 1, 0 < 400 (g - g_floor4) < MAX_UNIQUE_TOKENS4\r\n");
  // Four compactions ran but the loop counter stands at 2: the two that wrote no line were not
  // counted.
  EXPECT_EQ(g_loop4[9], 2u);
}

// --------------------------------------------------------- comparators

TokenCounter tc(const char* t, uint32_t n) { return TokenCounter{const_cast<char*>(t), n}; }

// Sorting with an inconsistent comparator has no defined result, so each one is tried on all pairs
// and triples of 11 texts with 3 counts, 33 items in all.
TEST_F(GmakeTest, ComparatorsAreStrictWeakOrders) {
  const char* texts[] = {"", "a", "A", "ab", "aB", "a\x1f", "a ", "b", "\xe0", "\xc0", "a1"};
  std::vector<TokenCounter> items;
  // The counts include 10 because it would come before 2 if counts were compared as text.
  for (const char* t : texts)
    for (uint32_t n : {1u, 2u, 10u}) items.push_back(tc(t, n));
  using Cmp = int (*)(const void*, const void*);
  const std::pair<const char*, Cmp> cmps[] = {
      {"strcmp_nm", cmp_g_strcmp_nm},          {"strcasecmp_nm", cmp_g_strcasecmp_nm},
      {"ct", cmp_g_ct},                        {"strcmp_ct_nm", cmp_g_strcmp_ct_nm},
      {"strcasecmp_ct_nm", cmp_g_strcasecmp_ct_nm}, {"strcasecmp_nm_ct2", cmp_g_strcasecmp_nm_ct2},
      {"strcasecmp_nm_ct", cmp_g_strcasecmp_nm_ct},
  };
  for (const auto& entry : cmps) {
    const char* name = entry.first;
    const Cmp cmp = entry.second;
    auto less = [cmp](const TokenCounter& a, const TokenCounter& b) { return cmp(&a, &b) < 0; };
    for (auto& a : items) {
      EXPECT_FALSE(less(a, a)) << name;
      for (auto& b : items) {
        // Swapping the arguments must flip the sign; only signs are compared, as the size of the
        // result carries no meaning.
        EXPECT_EQ(cmp(&a, &b) < 0, cmp(&b, &a) > 0) << name;
        for (auto& c : items) {
          if (less(a, b) && less(b, c)) {
            EXPECT_TRUE(less(a, c)) << name;
          }
          // Two items are equivalent when neither is less. This relation has to carry over from a
          // to c as well, which a merely partial order would not guarantee.
          bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
          if (ab && bc) {
            EXPECT_TRUE(!less(a, c) && !less(c, a)) << name;
          }
        }
      }
    }
  }
}

TEST_F(GmakeTest, ComparatorKeys) {
  struct Case {
    const char* name;
    int (*cmp)(const void*, const void*);
    TokenCounter a, b;
    int sign;
  };
  // In the Cyrillic row 0xE0 is the greater byte, yet it sorts first because 0xC1 folds to 0xE1.
  // In the last row z comes before 0xE0, which signed characters would reverse.
  const Case cases[] = {
      {"ct: count descending", cmp_g_ct, tc("a", 5), tc("b", 3), -1},
      {"ct: no text key", cmp_g_ct, tc("a", 3), tc("b", 3), 0},
      {"strcmp_ct_nm: then bytes", cmp_g_strcmp_ct_nm, tc("b", 3), tc("B", 3), 1},
      {"strcasecmp_ct_nm: then icase", cmp_g_strcasecmp_ct_nm, tc("B", 3), tc("a", 3), 1},
      {"nm_ct2: text first", cmp_g_strcasecmp_nm_ct2, tc("b", 9), tc("A", 1), 1},
      {"nm_ct2: equal texts by count", cmp_g_strcasecmp_nm_ct2, tc("a", 1), tc("A", 9), 1},
      {"nm_ct: equal texts by count", cmp_g_strcasecmp_nm_ct, tc("word", 2), tc("Word", 10), 1},
      {"strcasecmp_nm: Cyrillic folds", cmp_g_strcasecmp_nm, tc("\xe0", 1), tc("\xc1", 1), -1},
      {"strcmp_nm: unsigned bytes", cmp_g_strcmp_nm, tc("z", 1), tc("\xe0", 1), -1},
  };
  for (const Case& c : cases) {
    int r = c.cmp(&c.a, &c.b);
    // Reduces the result to -1, 0 or 1 before comparing, since a comparator may return any number
    // of the right sign.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.name;
  }
  char* pa = const_cast<char*>("p");
  char* pb = const_cast<char*>("q");
  // This comparator sorts arrays of plain text pointers, so it is given the address of a pointer
  // and not of an entry.
  EXPECT_LT(cmp_tok_strcmp_nm(&pa, &pb), 0);
}

TEST_F(GmakeTest, BinarySearchOverAFinishedSet) {
  for (const char* t : {"beta", "Alpha", "gamma", "alpha"}) PutInG(t);
  // The search halves the range, so the set must first be in case-folded text order. Alpha and
  // alpha merge here, and the capital spelling stays with a count of 2.
  FinishGmakeAlphaCase();
  TokenCounter* hit = find_case_in_g(g_floor, g_nd, "ALPHA");
  ASSERT_NE(hit, nullptr);
  EXPECT_STREQ(hit->text, "Alpha");
  EXPECT_EQ(hit->count, 2u);
  EXPECT_EQ(find_case_in_g(g_floor, g_nd, "delta"), nullptr);
  // The exact search needs byte order instead, so the same entries are sorted again before it is
  // used.
  std::qsort(g_floor, size_t(g_nd - g_floor), sizeof(TokenCounter), cmp_g_strcmp_nm);
  EXPECT_NE(find_in_g(g_floor, g_nd, "gamma"), nullptr);
  EXPECT_EQ(find_in_g(g_floor, g_nd, "GAMMA"), nullptr);
  // An empty range given as two nulls must simply find nothing.
  EXPECT_EQ(find_in_g(nullptr, nullptr, "x"), nullptr);
}

TEST_F(GmakeTest, WriteRawDumpsTheSingleSet) {
  testkit::TempDir dir;
  auto old = std::filesystem::current_path();
  // The dump lands in the current directory, so the test moves into a temporary one, and moves
  // back before that directory is removed.
  std::filesystem::current_path(dir.path());
  for (const char* t : {"b", "a", "b"}) PutInG(t);
  FinishGmake();
  write_raw(u"_list.txt");
  std::filesystem::current_path(old);
  // Binary mode keeps the carriage returns, which the expected text includes.
  std::ifstream in(dir.path() / "raw_list.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // Each line gives the rank, the text and its count: b was put twice and comes first.
  EXPECT_EQ(ss.str(), "1 b  2c\r\n2 a  1c\r\n");
}

}  // namespace
}  // namespace wb
