/*
 * Runs the writers that put dictionary entries into text panes and compares the returned text, the
 * pane's text and the colour and weight of chosen ranges with hand-written values. The fixture
 * loads a dictionary and a small ranked word list, and some tests then replace rows to build a
 * special entry. Much of the control goes through globals (pane pointers, mode flags, print
 * settings), which have to be set before the call. The tests lead from single lines and laid-out
 * entries to whole-word lookups that fill several panes and the balloon, and then to the
 * reference, info and detail printers.
 */
#include "dictionary/entry_writers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/entry_colour.h"
#include "dictionary/entry_printers.h"
#include "dictionary/text/entry_format.h"
#include "foundation/settings.h"
#include "tests/kit/data_builder.h"
#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

namespace col = writer_colour;
constexpr Look kTranscriptionBlue{entry_colour::kTranscription, false};

class WriterTest : public EntryTest {
 protected:
  // The base set-up comes first, then the dictionary, then the ranks. cat and go carry a rank,
  // while thing is listed without a value. The two globals point at panes of this fixture, so that
  // the side output of WriteCompleteToken can be read back.
  void SetUp() override {
    EntryTest::SetUp();
    load_dictionary();
    set_m(mrow::wl_english, {{"cat", "1234"}, {"go", "50"}, {"thing", std::nullopt}});
    hAddReShort3 = &short3;
    hAddReBg = &bg;
  }
  const WordPair& entry(const char* key) { return *find_in_b(brow::b_en_bg, cp(key).c_str()); }

  MemoryRichPane pane, short3, bg;
};

// ------------------------------------------------------------ one line

TEST_F(WriterTest, OneLineWithRankAndColours) {
  // The text already there makes the start 7 instead of 0, so a writer that counted its offsets
  // from the pane's beginning would fail the colour checks. A paragraph end is stored as \r, and
  // text_of returns it as \n.
  pane.set_text(u"before\r");
  long start = pane.text_length();
  std::u16string line = WriteOneColoredLine(&pane, entry("cat"), u"", 1234, true, start);
  const std::string want = "cat 1234 [kæt] n 1. котка 2. котарак I. v 1. вдигам котва";
  EXPECT_EQ(u8(line), want);
  EXPECT_EQ(text_of(pane), "before\n" + want + "\n");
  EXPECT_TRUE(looks(pane, start, 3, {col::kOneLineHead, true}));
  EXPECT_TRUE(looks(pane, start + 3, 1, {0, false}));
  EXPECT_TRUE(looks(pane, start + 4, 5, {col::kRank, true}));
  EXPECT_TRUE(looks(pane, find_in(pane, "[kæt]"), 5, kTranscriptionBlue));
  // runs_of joins the runs of one look with a bar. "I." is not in this list because it does not
  // have the plain number look.
  EXPECT_EQ(runs_of(pane, entry_colour::kNumber, false), "1. |2. |1. ");
  EXPECT_TRUE(pane.redraw());
}

TEST_F(WriterTest, RankShownOnlyWhenAsked) {
  struct Case {
    int rank;
    uint8_t setting;
    const char* want;
  };
  // A rank is printed when there is one and the setting is nonzero: 500000 counts as a rank,
  // kNoRank leaves no gap behind the head, and a setting of 0 hides 77.
  const Case cases[] = {
      {kNoRank, 1, "thing [θiŋ] n нещо"},
      {500000, 1, "thing 500000 [θiŋ] n нещо"},
      {77, 0, "thing [θiŋ] n нещо"},
  };
  for (const Case& c : cases) {
    gl_PRINT_RANK_IN_ONELINE = c.setting;
    MemoryRichPane p;
    EXPECT_EQ(u8(WriteOneColoredLine(&p, entry("thing"), u"thing", c.rank, false, 0)), c.want);
  }
  MemoryRichPane p;
  EXPECT_EQ(u8(WriteOneColoredLine(&p, entry("novalue"), u"", kNoRank, true, 0)),
            "novalue +bg, no definition");
  // Labels go, substitutes become their signs.
  EXPECT_EQ(u8(WriteOneColoredLine(&p, entry("colour"), u"", kNoRank, true, 0)), "colour ['kʌlә] n цвят");
}

// The bird row covers the five stressed vowels, each of which turns one stored letter into two
// units, the vowel and U+0300. земя puts the last one at the very end of the line, where the
// accent must still come before the paragraph end.
TEST_F(WriterTest, EverySubstituteLetterIsShownAsItsSign) {
  const std::pair<const char*, const char*> cases[] = {
      {"thing", "thing [θiŋ] n нещо"},
      {"measure", "measure ['mɛʒә] n 1. мярка 2. мерка (in: the sky)"},
      {"this", "this [ðis] pron този"},
      {"shut", "shut [ʃʌt] v затварям"},
      {"law", "law [lɔ:] n закон"},
      {"role", "role [ròl] n роля"},
      {"voila", "voila [vwàlà] interj ето"},
      {"fiance", "fiance [fi'ansè] n годеник"},
      {"cat", "cat [kæt] n 1. котка 2. котарак I. v 1. вдигам котва"},
      {"bird", "bird [bә:d] n пти\u0300ца, пу\u0300йка, пъ\u0300т, обю\u0300т, земя\u0300"},
  };
  for (auto& [key, shown] : cases) {
    SCOPED_TRACE(key);
    MemoryRichPane p;
    EXPECT_EQ(u8(WriteOneColoredLine(&p, entry(key), u"", kNoRank, true, 0)), shown);
    EXPECT_EQ(text_of(p), std::string(shown) + "\n");
  }
}

TEST_F(WriterTest, OneLineGoesToTheLivePaneToo) {
  MemoryRichPane live;
  live.set_text(u"x");
  hLiveRe = &live;
  WriteOneColoredLine(&pane, entry("thing"), u"", kNoRank, true, 0);
  EXPECT_EQ(text_of(live), "xthing [θiŋ] n нещо\n");
  // The x already in the live pane moves the line to offset 1 there, although the start passed for
  // the first pane is 0, so each pane needs its own start. The selection is left collapsed in
  // front of the new line.
  EXPECT_TRUE(looks(live, 1, 5, {col::kOneLineHead, true}));
  EXPECT_EQ(live.get_selection(), (platform::CHARRANGE{1, 1}));
}

TEST_F(WriterTest, TooLongForTheWorkBufferIsCutAtASense) {
  std::string v = "[k]";
  while (v.size() < 40000) v += " # ab";
  set_b(brow::b_en_bg, {{"many", v}});
  std::u16string line = WriteOneColoredLine(&pane, entry("many"), u"", kNoRank, true, 0);
  // The loop ends at 40003 bytes, 3 for "[k]" and 5 for each of 8000 senses, and numbering
  // lengthens that further. The result may fall short of the buffer size by less than 20 units,
  // and the mark must follow "ab" directly, which rules out half a sense or a loose number before
  // it.
  EXPECT_LT(line.size(), kEntryWorkUnits);
  EXPECT_GT(line.size(), kEntryWorkUnits - 20);
  EXPECT_EQ(line.substr(line.size() - kSenseCutMarkW.size()), kSenseCutMarkW);
  std::u16string before = line.substr(0, line.size() - kSenseCutMarkW.size());
  EXPECT_EQ(before.substr(before.size() - 2), u"ab");  // a whole sense
  EXPECT_EQ(pane.text_length(), long(line.size()) + 1);
}

// ------------------------------------------------------------ laid out

struct SplitCase {
  const char* line;
  const char* want;
};

// Roman groups are split in sequence from I. to IX., so X?. stays in its line, and so does a III.
// with no II. before it. Senses need no sequence: 36. starts a line right after 1., but 37. does
// not. Without a blank after the bracket, as in "x [k]n", the text stays whole and even the r and
// L notes are left out.
TEST_F(WriterTest, LaidOutEntries) {
  const SplitCase cases[] = {
      {"cat [kæt] I. n 1. котка 2. котарак II. v 1. вдигам III. adj 1. x",
       "cat [kæt]   r L\n\nI. n\n1. котка\n2. котарак\n\nII. v\n1. вдигам\n\nIII. adj\n1. x"},
      {"go [gou] v 1. a 2. b", "go [gou] v   r L\n\n1. a\n2. b"},
      {"thing [θiŋ] n нещо", "thing [θiŋ]   r L\n\nn нещо"},
      {"x [k]n нещо", "x [k]n нещо"},
      {"word text", "word   r L\n\ntext"},
      {"w [a] [B] text", "w [a] [B]   r L\n\ntext"},
      {"z I. a II. b III. c IV. d V. e VI. f VII. g VIII. h IX. i X?. j",
       "z   r L\n\nI. a\n\nII. b\n\nIII. c\n\nIV. d\n\nV. e\n\nVI. f\n\nVII. g\n\nVIII. h\n\nIX. i X?. j"},
      {"s 1. a 36. b 37. c", "s   r L\n\n1. a\n36. b 37. c"},
      {"y I. a III. b", "y   r L\n\nI. a III. b"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.line);
    MemoryRichPane p;
    p.set_text(u"ab");
    std::u16string text = WriteSplitColoredDefinition(&p, w(c.line), u"r", u"L", 1, 2);
    EXPECT_EQ(u8(text), c.want);
    EXPECT_EQ(text_of(p), "ab" + std::string(c.want) + "\n");
  }
}

TEST_F(WriterTest, LaidOutColours) {
  MemoryRichPane p;
  WriteSplitColoredDefinition(&p, w("cat [kæt] I. n 1. котка 2. котарак II. v 1. вдигам"), u"r",
                              u"", 3, 0);
  EXPECT_TRUE(looks(p, 0, 3, {col::kSplitHead, true}));
  EXPECT_TRUE(looks(p, 4, 5, kTranscriptionBlue));
  // A group number is bold and its run stops before the blank; a sense number is plain and its run
  // includes the blank. The last check makes sure that the bold type has ended before the part of
  // speech.
  EXPECT_EQ(runs_of(p, entry_colour::kNumber, true), "I.|II.");
  EXPECT_EQ(runs_of(p, entry_colour::kNumber, false), "1. |2. |1. ");
  EXPECT_FALSE(look_at(p, find_in(p, " n")).bold);
}

// ------------------------------------------------------------ one word

TEST_F(WriterTest, KnownWordFillsEveryPane) {
  // One call feeds four places: the two side panes get the single line without a rank, the main
  // pane the laid-out entry, and the balloon a denser text. In the last two the rank note closes
  // the first group, ahead of the blank line and "I.", not the whole entry.
  EXPECT_EQ(WriteCompleteToken(&pane, "cat", 1), 1);
  const std::string line = "cat [kæt] n 1. котка 2. котарак I. v 1. вдигам котва";
  EXPECT_EQ(text_of(short3), line + "\n");
  EXPECT_EQ(text_of(bg), line + "\n");
  EXPECT_TRUE(looks(bg, 0, 3, {col::kBgPaneHead, true}));
  EXPECT_EQ(text_of(pane),
            "cat [kæt] n\n1. котка\n2. котарак   rank:1234  (Eng)\n\nI. v\n1. вдигам котва\n\n");
  EXPECT_EQ(u8(balloon),
            "cat [kæt] n 1. котка 2. котарак   rank:1234 (Eng)\n\nI. v 1. вдигам котва\n");
  // A repeat is not copied into the Bulgarian pane again.
  WriteCompleteToken(&pane, "cat", 1);
  EXPECT_EQ(text_of(bg), line + "\n");
}

TEST_F(WriterTest, DictionaryWindowLookupStopsAfterTheOneLine) {
  // With fg_from_add set, the call stops once the short pane is written and returns -1 with the
  // main pane still empty. The second flag lifts that stop, and the same word then runs through to
  // 1.
  fg_from_add = 1;
  EXPECT_EQ(WriteCompleteToken(&pane, "cat", 1), -1);
  EXPECT_EQ(text_of(pane), "");
  EXPECT_NE(text_of(short3), "");
  hAddUpdateDefAfterAdd_checked = 1;
  EXPECT_EQ(WriteCompleteToken(&pane, "cat", 1), 1);
  EXPECT_NE(text_of(pane), "");
}

TEST_F(WriterTest, UnknownWordGetsItsLineAndSuggestions) {
  MemoryRichPane info;
  hInfo = 1;
  hInfoReTop = &info;
  EXPECT_EQ(WriteCompleteToken(&pane, "catt", 1), 1);
  EXPECT_EQ(text_of(short3), "catt -en -bg \n");
  EXPECT_EQ(text_of(info).substr(0, 11), "catt -b -en");
  std::string shown = text_of(pane);
  EXPECT_EQ(shown.rfind("Може би имате предвид: cat\n", 0), 0u) << shown;
  long heading = find_in(pane, "Може");
  platform::CharFormat f = pane.char_format_at(heading);
  EXPECT_EQ(f.color, col::kSuggestHeading);
  EXPECT_EQ(f.height, entry_colour::kBigHeight);
  EXPECT_EQ(pane.char_format_at(find_in(pane, "cat\r")).color, col::kSuggestList);
  EXPECT_NE(shown.find("[kæt] n"), std::string::npos);  // the suggestion's definition
  EXPECT_EQ(u8(balloon), "catt -en -bg \r\n\r\nМоже би: cat\r\n");

  for (int mode : {2, 3}) {
    MemoryRichPane p;
    WriteCompleteToken(&p, "catt", mode);
    EXPECT_EQ(text_of(p).find("Може"), std::string::npos) << mode;
  }
}

TEST_F(WriterTest, MaintainerModeAddsSimilarWords) {
  // REGKEY 47 switches maintainer mode on, which the detail view test asserts. The word lists are
  // replaced so that each holds a near neighbour of cat: cut in the first, cast in the second.
  settings({{"REGKEY", "47"}});
  set_m(mrow::wl_english2, {{"cast", "(k) v to throw"}});
  set_m(mrow::wl_english, {{"cat", "1234"}, {"cut", "5"}});
  WriteCompleteToken(&pane, "cat", 1);
  std::string t = text_of(pane);
  size_t similar = t.find("similar: ");
  ASSERT_NE(similar, std::string::npos) << t;
  EXPECT_TRUE(looks(pane, find_in(pane, "similar: "), 9, {col::kSimilar, false}));
  size_t similar2 = t.find("\nsimilar2: cast\n\n");
  ASSERT_NE(similar2, std::string::npos) << t;
  EXPECT_GT(similar2, similar);
  EXPECT_TRUE(looks(pane, find_in(pane, "similar2: ") + 10, 4, {col::kMaintainerList, false}));
  EXPECT_NE(t.find("cast (k) v to throw", similar2), std::string::npos);
}

TEST_F(WriterTest, BalloonNeverPassesItsSize) {
  for (int i = 0; i < 20; ++i) WriteCompleteToken(&pane, "set", 3);
  EXPECT_EQ(balloon.size(), kBalloonMax);
}

// ------------------------------------------------------------ printers

TEST_F(WriterTest, ReferencesTwoLevelsDeep) {
  // The chain runs from gonna to going to go, with one rule before each further entry. gonna and
  // going print -en because the set-up leaves them out of the English list, where go has rank 50.
  // The search for a third rule shows that the chain ends at go.
  print_multiline_english_definition_to_re(&pane, "gonna");
  std::string t = text_of(pane);
  const std::string rule =
      "\n-----------------------------------------------------------stem, "
      "etc.-----------------------------------------------------------\n";
  size_t first = t.find(rule), second = t.find(rule, first + 1);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(t.find(rule, second + 1), std::string::npos);
  EXPECT_EQ(t.substr(0, first), "gonna   -en \n\nsame as going\n\n");
  EXPECT_EQ(t.substr(first + rule.size(), second - first - rule.size()),
            "going   -en \n\nprp of go\n\n");
  EXPECT_EQ(t.substr(second + rule.size(), 20), "go [gou] v   rank:50");
}

TEST_F(WriterTest, AReferenceBackIsNotWrittenTwice) {
  // The two entries refer to each other, so following references blindly would not end. The last
  // search starts at 1 to step over the aa that opens the text.
  set_b(brow::b_en_bg, {{"aa", "same as bb"}, {"bb", "same as aa"}});
  print_multiline_english_definition_to_re(&pane, "aa");
  std::string t = text_of(pane);
  EXPECT_EQ(t.find("aa   -en \n\nsame as bb"), 0u);
  EXPECT_NE(t.find("bb   -en \n\nsame as aa"), std::string::npos);
  EXPECT_EQ(t.find("aa   -en", 1), std::string::npos);
}

TEST_F(WriterTest, ApostropheForms) {
  set_b(brow::b_en_bg, {{"it", "[it] pron то"}, {"it's", "[its] то е"}, {"don't", "[dount] не"}});
  set_m(mrow::wl_english, words({"it", "do"}));
  print_multiline_english_definition_to_re(&pane, "it's");
  std::string t = text_of(pane);
  EXPECT_EQ(t.rfind("it's [its]", 0), 0u);
  EXPECT_NE(t.find("it [it]"), std::string::npos);
  MemoryRichPane p;
  print_multiline_english_definition_to_re(&p, "don't");
  EXPECT_EQ(text_of(p), "don't [dount]   -en \n\nне\n\n");
}

TEST_F(WriterTest, OneLineKeyPlusStem) {
  WriteOneLineKeyPlusStem(&pane, "cats", entry("cats"), 0);
  EXPECT_EQ(text_of(pane),
            "cats [kæts] pl. of cat\ncats -> cat 1234 [kæt] n 1. котка 2. котарак I. v 1. вдигам котва\n");
  long arrow = find_in(pane, "cats ->");
  EXPECT_TRUE(looks(pane, arrow, 4, {0xFF55D4, true}));
  EXPECT_TRUE(looks(pane, arrow + 8, 3, {col::kOneLineHead, true}));
  MemoryRichPane p;
  // thing refers to no other word, so one line is enough. Its list row has no value, and the
  // printer shows that as rank 500000.
  WriteOneLineKeyPlusStem(&p, "thing", entry("thing"), 0);
  EXPECT_EQ(text_of(p), "thing 500000 [θiŋ] n нещо\n");
}

TEST_F(WriterTest, InfoPrinterNeedsTheInfoWindow) {
  // Without an info window the call must return before it touches the balloon. Once hInfo and
  // hInfoReTop are set, it replaces the old pane text and the old balloon instead of adding to
  // them, empties corpusaccrue and puts the caret at the top.
  balloon = u"kept";
  print_in_info("cat");
  EXPECT_EQ(balloon, u"kept");
  MemoryRichPane info;
  info.set_text(u"old text");
  hInfo = 1;
  hInfoReTop = &info;
  corpusaccrue = "x";
  print_in_info("cat");
  std::string t = text_of(info);
  EXPECT_EQ(t.rfind("cat [kæt]", 0), 0u);
  EXPECT_EQ(t.find("old text"), std::string::npos);
  EXPECT_TRUE(corpusaccrue.empty());
  EXPECT_EQ(info.get_selection(), (platform::CHARRANGE{0, 0}));
  EXPECT_EQ(u8(balloon).rfind("cat [kæt]", 0), 0u);
}

TEST_F(WriterTest, BulkLine) {
  set_b(brow::b_english_bulgarian, {{"cat", "котка"}, {"dog", std::nullopt}});
  print_bulk(&pane, "cat");
  print_bulk(&pane, "dog");
  EXPECT_EQ(text_of(pane), "bulk: cat котка\n");
  EXPECT_TRUE(looks(pane, 0, 15, {0xFF3800, false}));
}

TEST_F(WriterTest, ShortDetailView) {
  set_b(brow::b_corpus, {{"cat", "cat 12"}});
  set_b(brow::b_english_bulgarian, {{"cat", "котка"}});
  print_EN_detailed_SHORTER(&pane, "cat", 0, 1, 1);
  EXPECT_EQ(text_of(pane),
            "\ncat +b 1234 Eng  [kæt] n 1. котка 2. котарак I. v 1. вдигам котва\n"
            "cat cat 12\n"
            "bulk: cat котка\n"
            "\n cat  1234 -- котка \n");
  EXPECT_TRUE(pane.redraw());
}

// The detail views hold the word's lines in the translation sets and, in
// the full view, the searches of the sets for the word, for the headword it
// refers to, and the partial matches.
TEST_F(WriterTest, DetailViewsHoldTheSetSearches) {
  struct Case {
    const char* word;
    bool maintainer, stem_search, full;
    std::vector<const char*> lines;  // whole lines, in this order
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"cat", false, false, false, {"11: cat котка", "", "cat +b 1234"}, {"котка котка"}},
      {"cat", true, false, false, {"11: cat котка", "котка котка", "", "cat +b 1234"}, {}},
      // The partial matches show keys as stored.
      {"cats", false, true, true,
       {"11: cats and dogs порой", "------------ stem ------------", "11: cat flap котешка вратичка", "",
        "cats_and_dogs порой"},
       {}},
      {"cats", false, false, true, {"11: cats and dogs порой", "", "cats_and_dogs порой"},
       {"stem", "cat flap"}},
  };
  set_c(0, {{"cat", "котка"}, {"cat_flap", "котешка вратичка"}, {"cats_and_dogs", "порой"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + (c.full ? " full" : " short"));
    testkit::DataBuilder settings;
    settings.setting("REGKEY", c.maintainer ? "47" : "0").write_settings();
    init_settings(settings.start_dir());
    ASSERT_EQ(is_maintainer_mode(), c.maintainer);
    // This flag decides whether a search for cats also looks for cat. It brings in the stem rule
    // and "cat flap", which the last case expects to be absent.
    gl_SEARCH_IN_C_LEMMA = c.stem_search;
    gl_PRINT_C_SYNSETS = gl_SEARCH_IN_C_WORD = gl_SEARCH_IN_C_PART = 1;
    MemoryRichPane view;
    if (c.full)
      print_EN_detailed(&view, c.word, 0);
    else
      print_EN_detailed_SHORTER(&view, c.word, 0, 0, 0);
    const std::string shown = "\n" + text_of(view);
    size_t at = 0;
    for (const char* line : c.lines) {
      // A match is tied to the start of a line, not to its end, so "cat +b 1234" may go on. An
      // empty string asks for two breaks in a row. The next search begins at the last unit of the
      // match; after a blank line that is the second break, which also opens the following line.
      const std::string want = "\n" + std::string(line) + (*line ? "" : "\n");
      const size_t found = shown.find(want, at);
      ASSERT_NE(found, std::string::npos) << "\"" << line << "\" in:" << shown;
      at = found + want.size() - 1;
    }
    for (const char* piece : c.absent) EXPECT_EQ(shown.find(piece), std::string::npos) << piece;
  }
}

}  // namespace
}  // namespace wb::entrytest
