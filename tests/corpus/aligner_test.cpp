// The aligner's pieces on small texts: the English window, its translation
// set and collocation marks, the matching and scoring of Bulgarian words,
// the range fitting of a test pass, the texts and pair lines of a step,
// and the modes of the driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "corpus/aligner.h"
#include "corpus/aligner_output.h"
#include "foundation/gmake.h"
#include "platform/rich_pane.h"
#include "tests/corpus/aligner_fixture.h"

namespace wb::corpustest {
namespace {

namespace p = platform;
using V = std::vector<std::string>;

class Aligner : public AlignerWorld {
 protected:
  void SetUp() override {
    AlignerWorld::SetUp();
    lemmas("котка 41\nкуче 54\nдобър 78b\nсъм 142\nвреме 54\nвъпреки 188\nвино 54\nград 1\n");
    translations(0, {{"cat", "котка"}, {"dog", "куче"}, {"weather", "време"}, {"wine", "вино"},
                     {"town", "град"}});
    translations(7, {{"best", "най-добър"}, {"good", "добър"}});
    translations(13, {{"is", "съм"}});
    translations(29, {{"in_spite_of", "въпреки"}, {"spite", "котка"}, {"red,_wine", "вино"},
                      {"New_York", "Ню Йорк"}, {"John", "куче"}, {"of", "град"}});
    load();
    tables();
  }
  V set0() {
    V v = slot_texts(0);
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(Aligner, TheEnglishWindowCountsContentWordsOnEachSide) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "w" + std::to_string(i) + " ";
  english(text);
  const long count = long(sen_ndR - sen_floorR);
  const struct {
    const char* what;
    long pos;
    int wide;
    AlignWindow expected;
  } kCases[] = {
      {"middle, no articles: 25 tokens", 20, 12, {8, 32, 25}},
      {"start of the text", 0, 12, {0, 12, 13}},
      {"wide 2", 20, 2, {18, 22, 5}},
      // A wide beyond the ring is bounded by it.
      {"wide 1000", 20, 1000, {0, count - 1, int(count)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const AlignWindow w = aligner_window(sen_floorR, count, c.pos, c.wide);
    EXPECT_EQ(w.first, c.expected.first);
    EXPECT_EQ(w.last, c.expected.last);
    EXPECT_EQ(w.n, c.expected.n);
  }
  // Articles ride along without counting; "of" does not count in n.
  english("x1 the x2 of x3 a x4 x5");
  const AlignWindow w = aligner_window(sen_floorR, long(sen_ndR - sen_floorR), en_index("x3"), 2);
  EXPECT_EQ(w.first, en_index("x1"));
  EXPECT_EQ(w.last, en_index("x5"));
  EXPECT_EQ(w.n, 7);  // eight tokens less "of"
}

TEST_F(Aligner, TheRingBoundsTheWindowWhateverTheWidth) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += "w" + std::to_string(i) + " ";
  english(text);
  const AlignWindow w = aligner_window(sen_floorR, long(sen_ndR - sen_floorR), 300, 100000);
  EXPECT_LE(w.last - w.first + 1, kAlignRing);
  EXPECT_LE(w.n, kAlignRing);
  EXPECT_LE(w.first, 300);
  EXPECT_GE(w.last, 300);
}

TEST_F(Aligner, CollocationsComeBeforeTheirWords) {
  gl_CORPUS_COLOR = 1;
  english("It rained in spite of the weather");
  AlignWindow w{0, long(sen_ndR - sen_floorR) - 1, 0};
  build_window_set(sen_floorR, w, hBigReRight);
  // "in_spite_of" gives its translation; "spite" alone is not looked up, "of" never.
  EXPECT_EQ(set0(), (V{"It", "in", "of", "rained", "spite", "the", "weather", "време", "въпреки"}));
  // The three words in the colour of three-word collocations, first letters underlined.
  const long in = sen_floorR[en_index("in")].offset;
  EXPECT_EQ(right_.char_format_at(in).color, 0x319F71u);
  EXPECT_TRUE(right_.char_format_at(in).effects & p::CFE_UNDERLINE);
  EXPECT_FALSE(right_.char_format_at(in + 1).effects & p::CFE_UNDERLINE);
  const long spite = sen_floorR[en_index("spite")].offset;
  EXPECT_EQ(right_.char_format_at(spite + 2).color, 0x319F71u);
}

TEST_F(Aligner, CollocationKeysAndSingleWords) {
  const struct {
    const char* text;
    uint8_t maxtwo;
    V expected;
  } kCases[] = {
      {"I saw New York", 0, {"I", "New", "York", "saw", "Йорк", "Ню"}},
      // A line break ends a collocation; a comma and a blank do not.
      {"red\r\nwine", 0, {"red", "wine", "вино"}},
      {"red, wine", 0, {"red", "wine", "вино"}},
      {"John's dog", 0, {"John's", "dog", "куче"}},
      {"in spite of", 1, {"in", "of", "spite", "котка"}},  // pairs only: "spite" alone
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    gl_CORPUS_MAXTWO = c.maxtwo;
    english(c.text);
    build_window_set(sen_floorR, {0, long(sen_ndR - sen_floorR) - 1, 0}, nullptr);
    EXPECT_EQ(set0(), c.expected);
  }
}

TEST_F(Aligner, BulgarianWordsMatchTheSetByTheirRules) {
  english("The best cat is John in New York 2024");
  build_window_set(sen_floorR, {0, long(sen_ndR - sen_floorR) - 1, 0}, nullptr);
  // Set 4 gives the Latin name another weight; it matches with 1.0 all the same.
  bulgarian("New котки най-добрият New");
  const struct {
    const char* word;
    const char* form;
    bool weight_one;
  } kCases[] = {
      {"New", "New", true},          // Latin, as it stands
      {"2024", "2024", true},        // a number
      {"котки", "котка", false},     // a noun's lemma
      {"най-добрият", "добър", false},  // weighed without "най-", matched through its lemma
      {"е", "", true},               // a form of "съм" never matches
      {"съм", "", true},
      {"куче", "куче", false},       // John's translation
      {"вино", "", true},            // not in the set
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    const BgMatch m = match_bg_word(cp(c.word).c_str(), false);
    EXPECT_EQ(u8(m.form), c.form);
    if (c.weight_one) {
      EXPECT_EQ(m.weight, 1.0);
    }
  }
  // най-добрият is weighed as добрият.
  EXPECT_EQ(match_bg_word(cp("най-добрият").c_str(), false).weight,
            match_bg_word(cp("добрият").c_str(), false).weight);
}

TEST_F(Aligner, AWindowScoresEachDistinctFormOnce) {
  english("cat dog");
  build_window_set(sen_floorR, {0, 1, 0}, nullptr);
  bulgarian("котка котки котката куче град град");
  AlignRun run;
  run.en = sen_floorR;
  run.en_count = 2;
  run.bg = sen_floor2;
  run.bg_count = long(sen_nd2 - sen_floor2);
  run.win = {0, 1, 4};
  run.from = 0;
  run.to = run.bg_count;
  search_stretch(run);
  const double cat = match_bg_word(cp("котка").c_str(), false).weight;
  const double dog = match_bg_word(cp("куче").c_str(), false).weight;
  // The best window holds котка (three times) and куче once: two forms.
  EXPECT_EQ(run.matched, 2);
  EXPECT_DOUBLE_EQ(run.best, cat + dog);
  // A stretch shorter than the window scores nothing and keeps the passage.
  run.best_start = 3;
  run.to = 3;
  search_stretch(run);
  EXPECT_EQ(run.best, 0);
  EXPECT_EQ(run.best_start, 3);
}

TEST_F(Aligner, TheStretchAroundTheExpectedPlace) {
  AlignRun run;
  run.bg_count = 10000;
  run.relpos = 0.5;
  gl_CORPUS_RANGE = 300;
  choose_stretch(run, false);
  EXPECT_EQ(run.mid, 5000);
  EXPECT_EQ(run.from, 4700);
  EXPECT_EQ(run.to, 5300);
  gl_CORPUS_ACTIVE = 0;  // "fast" off: five times the range
  choose_stretch(run, false);
  EXPECT_EQ(run.from, 3500);
  gl_CORPUS_LIMITED = 0;  // the whole text
  choose_stretch(run, false);
  EXPECT_EQ(run.from, 0);
  EXPECT_EQ(run.to, 10000);
  // After a confirmed step of a producing walk: around the anchor.
  gl_CORPUS_LIMITED = 1;
  run.confirmed = true;
  run.conf_best_start = 4000;
  run.conf_n = 20;
  run.no_nine = 0;
  run.advance = 12.4;
  choose_stretch(run, false);
  EXPECT_EQ(run.from, 4000 + 10 + 12 - 40);
  EXPECT_EQ(run.to, 4000 + 10 + 12 + 40);
  choose_stretch(run, true);  // a retry takes the wide stretch
  EXPECT_EQ(run.from, 3500);
}

TEST_F(Aligner, TheTestPassFitsTheRangeToTheDrift) {
  AlignRun run;
  run.test_pass = 1;
  run.win.n = 24;  // good = 6
  gl_CORPUS_RANGE = 300;
  // A confirmed step 120 tokens before its place.
  run.best = 10;
  run.dis = -120;
  count_step(run, nullptr);
  EXPECT_EQ(gl_CORPUS_RANGE, 420);
  const struct {
    long changes[2];
    int32_t range;
  } kCases[] = {
      {{30, 80}, 820},  // |30 + 80| >= 100 and |80| > 50: 8 x 50
      {{30, 40}, 420},  // bounced: the same range
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.range);
    AlignRun r = run;
    gl_CORPUS_RANGE = 420;
    r.best = 1;
    r.dis = run.dis + c.changes[0];
    count_step(r, nullptr);
    EXPECT_EQ(gl_CORPUS_RANGE, 420) << "the first bad step leaves the range";
    std::string log;
    r.dis += c.changes[1];
    count_step(r, &log);
    EXPECT_EQ(gl_CORPUS_RANGE, c.range);
    EXPECT_NE(log.find(c.range == 420 ? "same range: 420 (BAD:2)" : "NEW range: 820 (BAD:2 + 400)"),
              std::string::npos)
        << log;
  }
}

TEST_F(Aligner, PairLinesAndTheirFiles) {
  EXPECT_EQ(pair_line(1, 10, 100, "The_cat", "9.0/2/4 котка", "0'0-0'0"), "001.00a_The_cat 9.0/2/4 котка 0'0-0'0\r\n");
  EXPECT_EQ(pair_line(1, 10, 5000, "k", "b", "a"), "001.000a_k b a\r\n");
  EXPECT_EQ(pair_line(0x12, 10, 70000, "k", "b", "a"), "012.0000a_k b a\r\n");
  EXPECT_EQ(pair_line(1, 1, 1, std::string(2000, 'x'), "b", "a").size(), 1023u);

  const auto& names = pair_file_names();
  auto files = [&](double best, int n, std::vector<int> ranks, V norank = {}) {
    V out;
    const auto in = pair_files_for(best, n, ranks, norank);
    for (size_t i = 0; i < in.size(); ++i)
      if (in[i]) out.push_back(names[i]);
    return out;
  };
  // Exactly 9 is confirmed for the files (the walk's anchors need more).
  EXPECT_EQ(files(9, 40, {100}), (V{"csb__ALL", "csb_11_(9_end)"}));
  EXPECT_EQ(files(3, 40, {80000, 500000}), (V{"csb__ALL", "csb__y70_end_(0plus)", "csb__y_rarenorank_(0plus)"}));
  EXPECT_EQ(files(4, 16, {2600, 9500}),
            (V{"csb__ALL", "csb_15_(good_end)", "csb__z09_10_(4plus)", "csb__025_030", "csb__09_10"}));
  EXPECT_EQ(files(4, 40, {600000, 600000}, {"co-op", "don't"}), (V{"csb__ALL", "csb__zNorank_hyphen_(4plus)"}));
  EXPECT_EQ(files(15, 40, {45000}),
            (V{"csb__ALL", "csb_15_(good_end)", "csb_11_(9_end)", "csb__(12_end)", "csb__(14_end)", "csb__z40_57_(4plus)",
               "csb__z28_end_(4plus)", "csb__z40_end_(4plus)"}));
  EXPECT_EQ(names.size(), 43u);
}

TEST_F(Aligner, TheTextsOfAStep) {
  bulgarian("Котката спи. Кучето лае силно тук.");
  const struct {
    const char* english;
    const char* first;
    const char* last;
    const char* expected;
  } kCases[] = {
      // Two words into a sentence: no leading context, no "^".
      {"Rain. One two three four.", "three", "four", "three four."},
      // Right after a sentence-initial article: the article, "^", the separator.
      {"Rain. The cat sat here now.", "cat", "sat", "The^ cat sat…"},
      // The last word before a line break.
      {"one two\r\nthree four five six", "one", "two", "one two…"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.english);
    english(c.english);
    AlignRun run;
    run.en = sen_floorR;
    run.en_count = long(sen_ndR - sen_floorR);
    run.bg = sen_floor2;
    run.bg_count = long(sen_nd2 - sen_floor2);
    run.win = {en_index(c.first), en_index(c.last), 2};
    run.pos = run.win.first;
    run.best_start = 3;
    run.best = 2;
    run.matched = 1;
    EXPECT_EQ(u8(step_texts(run).english), c.expected);
  }
}

}  // namespace
}  // namespace wb::corpustest
