/*
 * Prints words into in-memory panes and compares the text, and in places the colours, with what
 * the summary line and the statistics printers should give. The fixture loads a small dictionary
 * and marks a few words as hard, deleted or ranked; each test adds the list rows it needs. The
 * printers append to the pane, so a test empties it before a fresh comparison. Switches, the pane
 * handle hAddReHyphen and the gathered texts corpusaccrue and harddelaccrue are globals that the
 * printers share.
 */
#include <gtest/gtest.h>

#include <string>

#include "dictionary/stats_printers.h"
#include "dictionary/summary_line.h"
#include "foundation/pane_output.h"
#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

namespace col = stats_colour;

// The list rows shared by the summary and statistics tests. "cat" has a value in each list set
// here, while "bird" stands in some without one, so both ways of printing can be checked.
class SummaryTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    load_dictionary();
    // The dictionary is set again with two more entries. "less" has to be a word, or "catless"
    // would have no split to refuse; "pct" holds a percent sign, which must come out as it is, and
    // a "#", which comes out as "1.".
    set_b(brow::b_en_bg, [] {
      Rows r = dictionary_rows();
      r.push_back({"less", "[lis] adv по-малко"});
      r.push_back({"pct", "5% от # нещо"});
      return r;
    }());
    set_m(mrow::wl_english, {{"cat", "1234"}, {"bird", std::nullopt}});
    set_c(kHard, {{"cat", "котак"}});
    set_c(kHard3, {{"bird", std::nullopt}});
    set_b(brow::b_english_deleted, {{"cat", "стара котка"}});
  }
  MemoryRichPane pane;
};

// "bird" has a row without a rank, hence "(rare, no rank)", and gets "+h3" from its row in kHard3.
// "pct" is in the dictionary but not in wl_english, so it shows "+b" together with "-en".
TEST_F(SummaryTest, LineOfAKnownWord) {
  PrintH(&pane, "cat");
  EXPECT_EQ(text_of(pane),
            "cat +b 1234 Eng +h +del  [kæt] n 1. котка 2. котарак I. v 1. вдигам котва\n");
  pane.set_text(u"");
  PrintH(&pane, "bird");
  EXPECT_EQ(text_of(pane),
            "bird +b (rare, no rank) Eng +h3  [bә:d] n пти\u0300ца, пу\u0300йка, пъ\u0300т, "
            "обю\u0300т, земя\u0300\n");
  pane.set_text(u"");
  PrintH(&pane, "pct");
  EXPECT_EQ(text_of(pane), "pct +b -en  5% от 1. нещо\n");
  pane.set_text(u"");
  PrintH(&pane, "zzz");
  EXPECT_EQ(text_of(pane), "zzz -b -en\n");
}

TEST_F(SummaryTest, EnglishEditionHasNoDictionaryMark) {
  gl_ENGLISH_VERSION = 1;
  PrintH(&pane, "zzz");
  EXPECT_EQ(text_of(pane), "zzz -en\n");
}

// A word that splits into two entries also gets a line with a hyphen and one with an underscore,
// and its transcription is joined from both halves: "catgo" gives "kєt gou". A word typed with a
// hyphen gets the joined and the underscore form instead.
TEST_F(SummaryTest, OtherSpellings) {
  struct Case {
    const char* word;
    std::vector<std::string> lines;  // the first word of each line
    std::string transcription;
    std::string hyphen;
  };
  const Case cases[] = {
      {"e-mail", {"e-mail", "email", "e_mail"}, "", "email"},
      {"catless", {"catless"}, "", ""},  // the only split ends in "less"
      {"catbird", {"catbird", "cat-bird", "cat_bird"}, "kєt bэ:d", "cat-bird"},
      {"catgo", {"catgo", "cat-go", "cat_go"}, "kєt gou", "cat-go"},
      {"gocat", {"gocat", "go-cat", "go_cat"}, "gou kєt", "go-cat"},
      {"cat", {"cat"}, "", ""},
      {"thingx", {"thingx"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    pane.set_text(u"");
    // The old value must not survive: for "cat", which has no second spelling, the expected
    // transcription is empty.
    gl_transcription = "old";
    PrintH_Triple(&pane, c.word);
    std::vector<std::string> firsts;
    // The text ends with a line break, so the last line of the pane is empty and is left out.
    for (long i = 0; i + 1 < pane.line_count(); ++i) {
      std::string l = u8(pane.get_line(i));
      firsts.push_back(l.substr(0, l.find(' ')));
    }
    EXPECT_EQ(firsts, c.lines);
    EXPECT_EQ(cp1251::to_utf8(gl_transcription), c.transcription);
    EXPECT_EQ(get_hyphen_info(c.word), c.hyphen);
  }
}

// The head is cut to 50 characters and the whole to 99, which with the closing zero fills a buffer
// of 100. Of the 80 letters of the tail, 49 remain. The printed line and get_hyphen_info must cut
// at the same place.
TEST_F(SummaryTest, LongHyphenatedHeadIsBounded) {
  std::string word = std::string(80, 'h') + "-" + std::string(80, 't');
  PrintH_Triple(&pane, word.c_str());
  EXPECT_EQ(u8(pane.get_line(1)).substr(0, 100), std::string(50, 'h') + std::string(49, 't') + " ");
  char out[100];
  get_hyphen_info(out, sizeof out, word.c_str());
  EXPECT_EQ(std::string(out), std::string(50, 'h') + std::string(49, 't'));
}

// ------------------------------------------------------------ statistics

class StatsTest : public SummaryTest {};

// A row without a value prints nothing, as with "bird"; a word without a row is reported as not in
// the corpus.
TEST_F(StatsTest, CorpusLines) {
  set_b(brow::b_corpus, {{"cat", "cat 12 345"}, {"bird", std::nullopt}, {"email", "e 7"}});
  print_corpus_data(&pane, "cat");
  print_corpus_data(&pane, "dog");
  print_corpus_data(&pane, "bird");
  EXPECT_EQ(text_of(pane), "cat cat 12 345\ndog (not in the corpus)\n");
  EXPECT_EQ(runs_of(pane, col::kCorpus, false), "cat cat 12 345|dog (not in the corpus)");
  // Nothing has been gathered so far. Once hAddReHyphen is the pane printed to, corpusaccrue takes
  // the same lines with CRLF ends and a blank line in place of the dashes.
  EXPECT_TRUE(corpusaccrue.empty());

  MemoryRichPane hyphen;
  hAddReHyphen = &hyphen;
  print_corpus_data_Double(&hyphen, "e-mail");
  EXPECT_EQ(text_of(hyphen), "e-mail (not in the corpus)\nemail e 7\n" + std::string(36, '-') + "\n");
  EXPECT_EQ(corpusaccrue, "e-mail (not in the corpus)\r\nemail e 7\r\n\r\n");
  hyphen.set_text(u"");
  print_corpus_data_Double(&hyphen, "cat");
  EXPECT_EQ(text_of(hyphen), "cat cat 12 345\n");

  // The rows are still in the list; with the setting at 0 neither printer shows them.
  settings({{"LOAD_B_CORPUS", "0"}});
  pane.set_text(u"");
  print_corpus_data(&pane, "cat");
  print_corpus_data_Double(&pane, "cat");
  EXPECT_EQ(text_of(pane), "");
}

// The deleted line comes before the hard line, and a row without a value has a wording of its own.
// The English edition prints neither.
TEST_F(StatsTest, DeletedAndHardLines) {
  MemoryRichPane hyphen;
  hAddReHyphen = &hyphen;
  print_DEL_HARD_data(&hyphen, "cat");
  EXPECT_EQ(text_of(hyphen), "cat +del стара котка\ncat +hard котак\n");
  EXPECT_EQ(cp1251::to_utf8(harddelaccrue), "cat +del стара котка\r\ncat +hard котак\r\n");
  set_c(kHard, {{"bird", std::nullopt}});
  set_b(brow::b_english_deleted, {{"bird", std::nullopt}});
  print_DEL_HARD_data(&pane, "bird");
  EXPECT_EQ(text_of(pane), "bird +del, no del. definition\nbird +hard, no definition\n");
  gl_ENGLISH_VERSION = 1;
  pane.set_text(u"");
  print_DEL_HARD_data(&pane, "bird");
  EXPECT_EQ(text_of(pane), "");
}

TEST_F(StatsTest, StatisticsLines) {
  set_b(brow::b_statsmiss, {{"cat", "m1 m2"}, {"bird", std::nullopt}});
  set_b(brow::b_statsbg, {{"cat", "котка 5"}});
  set_b(brow::b_statslr, {{"cat", "|a|b|c|d|e|f|g"}, {"dog", "one field"}});
  print_statsmiss(&pane, "cat");
  print_statsmiss(&pane, "bird");
  print_statsmiss(&pane, "zzz");
  print_statsbg(&pane, "cat");
  print_statsbg(&pane, "zzz");
  print_statslr(&pane, "zzz");
  EXPECT_EQ(text_of(pane),
            "missing:\nm1 m2\nzzz (not in statsmiss)\nкотка 5\nzzz (not in statsbg)\n"
            "zzz (not in statslr)\n");
  EXPECT_EQ(runs_of(pane, col::kGrey, false), "missing:");
  EXPECT_EQ(runs_of(pane, col::kStatsLr, false), "zzz (not in statslr)");

  pane.set_text(u"");
  print_statslr(&pane, "cat");
  // Of the seven bars the first and the last stay, and the five between them become line breaks,
  // so "f|g" is one line.
  EXPECT_EQ(text_of(pane),
            "Context words - one left/right, 2nd+3rd count left/right, two left/right:\n"
            "|a\nb\nc\nd\ne\nf|g\n");
  long at = find_in(pane, "|a");
  // Offsets count from "|a": "b" is at 3 after the line break, and "f|g" at 11.
  EXPECT_TRUE(looks(pane, at, 2, {0xB34517, false}));
  EXPECT_TRUE(looks(pane, at + 3, 1, {0xFFAA00, false}));
  EXPECT_TRUE(looks(pane, at + 11, 3, {0xFF2AD4, false}));
  // The stored value must still be whole, since the line breaks may not be written into the list's
  // own string.
  EXPECT_EQ(cp1251::to_utf8(b_glob[brow::b_statslr].first[0].value.get()), "|a|b|c|d|e|f|g");
  pane.set_text(u"");
  print_statslr(&pane, "dog");
  EXPECT_TRUE(looks(pane, find_in(pane, "one field"), 9, {0xB34517, false}));
}

TEST_F(StatsTest, FormLines) {
  // Of "goes +went ~gone going" the output has "went" without its plus sign. "gone", which carries
  // a tilde and has no row in wl_english, is not printed.
  set_b(brow::b_english_grouped, {{"go", "goes +went ~gone going"}, {"cat", "cats"}});
  set_m(mrow::wl_english, {{"go", "10"}, {"goes", "20"}, {"went", "30"}, {"going", "40"},
                           {"cat", "50"}, {"cats", std::nullopt}});
  set_b(brow::b_english_bulgarian, {{"going", "ходене"}});
  set_b(brow::b_english_ao0, words({"went"}));
  print_all_eng_forms(&pane, "go");
  EXPECT_EQ(text_of(pane), "\n go  10 -- \n goes  20 -- \n went  30 -- \n going  40 -- ходене \n");
  EXPECT_TRUE(looks(pane, find_in(pane, "went"), 4, {col::kMarkedForm, true}));
  EXPECT_TRUE(looks(pane, find_in(pane, " go ") + 1, 2, {col::kStats, true}));
  EXPECT_TRUE(looks(pane, find_in(pane, "ходене "), 7, {col::kGrey, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "  30"), 6, {col::kNearBlack, false}));

  pane.set_text(u"");
  print_all_eng_forms(&pane, "cat");
  long cats = find_in(pane, "cats");
  EXPECT_TRUE(looks(pane, find_in(pane, "cat "), 3, {col::kMarkedForm, true}));
  EXPECT_TRUE(looks(pane, cats, 4, {col::kGrey, false}));  // rare: grey, not bold
  EXPECT_TRUE(looks(pane, cats + 4, 5, {col::kGrey, false}));

  set_b(brow::b_statsmiss, {{"goes", "m"}, {"went", std::nullopt}});
  pane.set_text(u"");
  print_all_eng_forms_missing(&pane, "go");
  // "goes" shows its value and a form without a row gets "--". "went", which has a row without a
  // value, is not named.
  EXPECT_EQ(text_of(pane), "\n go --\n goes m\n\n going --\n");
  EXPECT_TRUE(looks(pane, find_in(pane, "going"), 5, {col::kMissingOther, true}));

  gl_PRINT_ALL_EN_FORMS = 0;
  pane.set_text(u"");
  print_all_eng_forms(&pane, "go");
  EXPECT_EQ(text_of(pane), "");
}

// The numbers are row indexes, not a count of matches: row 2 is "dog", so 1 is followed by 3. The
// first three matches get a line each with the English; after them the words go four to a line
// under the number of the first, here 4 to 7 and then 8. Case does not matter.
TEST_F(StatsTest, BulgarianWordsOfAnEnglishWord) {
  gl_SEARCH_ENG_IN_UNSORTED = 1;
  Rows r;
  for (int i = 0; i < 9; ++i)
    r.push_back({"дума" + std::to_string(i), i == 2 ? "dog" : "Cat"});
  set_b(brow::b_bulgarian_english_unsorted, r, false);
  print_all_eng_from_bulgarian_english_unsorted(&pane, "cat");
  EXPECT_EQ(text_of(pane),
            "\n0. дума0 Cat\n1. дума1 Cat\n3. дума3 Cat\n"
            "4. дума4 дума5 дума6 дума7 \n8. дума8 \n");
  EXPECT_TRUE(looks(pane, find_in(pane, "0. "), 3, {col::kStats, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "дума0 "), 6, {col::kNearBlack, false}));
  EXPECT_TRUE(looks(pane, find_in(pane, "Cat"), 3, {col::kGrey, false}));
  gl_SEARCH_ENG_IN_UNSORTED = 0;
  pane.set_text(u"");
  print_all_eng_from_bulgarian_english_unsorted(&pane, "cat");
  EXPECT_EQ(text_of(pane), "");
}

}  // namespace
}  // namespace wb::entrytest
