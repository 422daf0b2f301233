// The end of the report block: the subtitle file, the colouring passes over
// the whole token table (missing, hard and rare English words, the stress
// colours of variable-stress words, the clitic check) and the
// stress-concatenation colouring.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/pane_helpers.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "pipeline/report_end/collocation_colouring.h"
#include "pipeline/report_end/report_end.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/pipeline/report_fixture.h"

namespace wb::testkit {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using list_tables::b_list_row;

// The four attributes that shape() prints and tokens() clears. An attribute left out here would
// survive from one case of a loop to the next and show up in the next shape().
constexpr uint32_t kAllMasks = p::CFM_COLOR | p::CFM_BOLD | p::CFM_ITALIC | p::CFM_UNDERLINE;

// Fixture for tests that colour the source pane right_. A test first fills its lists, then calls
// tokens(), hands the run to a colouring pass and reads the pane back with at() or shape(). The
// members below own the strings and rows that the global tables point to, so they have to last as
// long as the test uses those tables.
class ReportEndWorld : public ReportWorld {
 protected:
  void TearDown() override {
    // These rows point into c_pairs_, which goes away with the fixture, so they are emptied here,
    // or the global table would keep dangling pointers. A row set twice is listed twice, and
    // emptying it again does no harm.
    for (int row : c_rows_) c_glob[row] = {};
    gl_COLOR_MISSING = gl_COLOR_HARD = gl_COLOR_RARE = gl_STRESS_COLORING = gl_STRESS_COLORING_CONCAT = 0;
    gl_STRIP_TIMECODE = gl_COLOR_COLLOCATIONS = 0;
    // A subtitle run leaves 0.5 here, which would otherwise carry over into the next test.
    gl_big_left_ratio = 0;
    ReportWorld::TearDown();
  }

  // The source pane holds the tokens (UTF-8 pairs of separator and word) in
  // the main table, every format cleared; run_ covers them.
  TextRun& tokens(std::vector<std::pair<const char*, const char*>> utf8) {
    // Dropping the old strings ends the life of the previous run's tokens, so a run is only good
    // until the next call of tokens().
    texts_.clear();
    std::string all;
    for (auto [s, w] : utf8) {
      texts_.push_back(cp(s));
      texts_.push_back(cp(w));
      // The pane text is the plain joining of separators and words, one byte per character, so
      // positions can be counted from the arguments: {"", "на"}, {" ", "ръка"} puts на at 0 and 1,
      // the blank at 2 and ръка at 3 to 6.
      all += texts_[texts_.size() - 2] + texts_.back();
    }
    std::vector<SeparatorWord> pairs;
    // The pairs are made in a second loop, when texts_ has stopped growing, because a growing
    // vector moves its strings and would spoil pointers into them.
    for (size_t i = 0; i < texts_.size(); i += 2) pairs.push_back({texts_[i], texts_[i + 1]});
    smakeR();
    fill_token_table(main_token_table, pairs);
    right_.set_text(cp1251::to_utf16(all));
    // The range 0 to -1 means the whole text, as in a rich edit selection. Starting from zero
    // colour and effects is what lets a test read a nonzero format as the work of the pass.
    ColorRangeOn(&right_, 0, -1, kAllMasks, 0, 0);
    // This frees the run of the previous call, so a reference kept from that call must not be used
    // any more.
    run_ = std::make_unique<TextRun>(buf_);
    run_->src = &right_;
    run_->report = &left_;
    // The bounds are read only after fill_token_table, so that they enclose the tokens just put
    // in.
    run_->first_token = sen_floorR;
    run_->end_token = sen_ndR;
    return *run_;
  }

  // The translation set at a c_glob row (UTF-8 keys, one value each).
  void c_set(int row, std::vector<std::pair<const char*, const char*>> rows) {
    // Map nodes stay where they are when other rows are added, so the data pointers already given
    // to c_glob remain good. Setting the same row again may move its pairs, which is why both the
    // pointer and the count are written anew below.
    auto& pairs = c_pairs_[row];
    pairs.clear();
    for (auto [k, v] : rows) pairs.push_back({store(cp(k)), store(cp(v))});
    // Sorting here, without regard to case, lets a test list its rows in whatever order reads
    // best.
    std::sort(pairs.begin(), pairs.end(), [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    c_glob[row].first = pairs.data();
    c_glob[row].count = long(pairs.size());
    c_rows_.push_back(row);
  }

  p::CharFormat at(long pos) { return right_.char_format_at(pos); }
  // Colour (hex) and effects of every position of the pane, "." for an
  // untouched one.
  std::string shape() {
    // Each position gives one item and a blank: colour 0xFF0099 with bold gives "FF0099b ", italic
    // and underline without colour give "iu ". Colour 0 is not printed, so black text and
    // uncoloured text look the same. The hex digits run blue, green, red, as in a COLORREF, so
    // 0000E1 is a red.
    std::string out;
    const long n = long(right_.get_text().size());
    for (long i = 0; i < n; ++i) {
      const p::CharFormat f = at(i);
      if (f.color == 0 && f.effects == 0) {
        out += ". ";
        continue;
      }
      char hex[16] = "";
      if (f.color) std::snprintf(hex, sizeof hex, "%06X", unsigned(f.color));
      out += hex;
      if (f.effects & p::CFE_BOLD) out += 'b';
      if (f.effects & p::CFE_ITALIC) out += 'i';
      if (f.effects & p::CFE_UNDERLINE) out += 'u';
      out += ' ';
    }
    return out;
  }

  // A deque leaves its elements in place when it grows at the end, so the pointers returned
  // earlier stay valid. A vector would move short strings together with their characters.
  const char* store(std::string s) { return owned_.emplace_back(std::move(s)).c_str(); }

  std::unique_ptr<TextRun> run_;
  // Separators sit at even indexes and their words at the odd ones after them.
  std::vector<std::string> texts_;
  std::deque<std::string> owned_;
  std::map<int, std::vector<WordPair>> c_pairs_;
  // The rows c_set() has filled, kept so that TearDown() knows which to empty.
  std::vector<int> c_rows_;
};

// ------------------------------------------------------------ missing English

TEST_F(ReportEndWorld, MissingEnglishWordsGetTheirFirstLetterColoured) {
  gl_COLOR_MISSING = 1;
  // The two known words carry the possessive cases: cat's and cats' lead back to cat, boxes' to
  // box, while dog's leads to a word in neither list and is coloured.
  set_english(2, {{"cat", std::nullopt}, {"box", std::nullopt}});  // wl_english2
  set_pairs(b_list_row("b_english_bulgarian"), {{"Paris", "Париж"}});
  set_pairs(b_list_row("b_bulgarian_english_unsorted"), {{"София", "sofia"}});
  c_set(484, {{"ice", "лед"}, {"no.", "номер"}});  // c_one11
  struct Case {
    const char* word;
    const char* next;
    p::COLORREF colour;  // of the first letter; 0: left alone
    bool bold;
  } cases[] = {
      {"dog", "x", 0x0000E1, true},
      {"Paris", "x", 0x0000E1, true},   // a key of b_english_bulgarian
      {"Sofia", "x", 0x277ABD, true},   // a value of the Bulgarian-English list
      {"Zork", "x", 0x277ABD, false},   // colour only
      {"cat's", "x", 0, false},         // possessive of a known word
      {"cats'", "x", 0, false},
      {"boxes'", "x", 0, false},
      {"dog's", "x", 0x0000E1, true},   // dog is not known
      {"ice", "x", 0, false},           // a translation-set key
      {"No.", "way", 0, false},         // "no." before a word
      {"Dogs", "5", 0x277ABD, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.next);
    // Each case gets a fresh pane, so a colour from the previous case cannot pass for a result of
    // this one. The second token matters to "No.", which is judged together with what follows it.
    colour_missing_english(tokens({{"", c.word}, {" ", c.next}}));
    EXPECT_EQ(at(0).color, c.colour);
    EXPECT_EQ((at(0).effects & p::CFE_BOLD) != 0, c.bold);
    EXPECT_EQ(at(1).color, 0u);  // only the first letter
  }
}

// The same text is coloured twice, with the key "no." added in between. tokens() clears the pane
// before the second pass, so the 0 at the end shows that this pass left the word alone.
TEST_F(ReportEndWorld, NoBeforeANumberIsColouredOnlyWhenNotATranslationKey) {
  gl_COLOR_MISSING = 1;
  colour_missing_english(tokens({{"", "no."}, {" ", "5"}}));
  EXPECT_EQ(at(0).color, 0x0000E1u);
  c_set(484, {{"no.", "номер"}});
  colour_missing_english(tokens({{"", "no."}, {" ", "5"}}));
  EXPECT_EQ(at(0).color, 0u);
}

TEST_F(ReportEndWorld, NothingIsColouredInTheDictionaryCopyField) {
  gl_COLOR_MISSING = gl_COLOR_RARE = 1;
  set_english(0, {{"zyx", std::nullopt}});
  TextRun& run = tokens({{"", "dog"}, {" ", "zyx"}});
  // The run's source pane is made the copy field itself. In another pane these settings would
  // colour the first letter of dog, a missing word, and zyx from its second letter, as a listed
  // word without a rank.
  hAddReShortCopy = &right_;
  colour_missing_english(run);
  colour_hard_and_rare(run);
  EXPECT_EQ(shape(), ". . . . . . . ");
}

// ------------------------------------------------------------ hard and rare

TEST_F(ReportEndWorld, RareWordsByRankBand) {
  gl_COLOR_RARE = 1;
  // The values are ranks held as text. 8000 and 7999 test the lower limit from both sides, and
  // 40419 is the upper end of its band. A ranked word is coloured from its fourth letter on, so
  // six-letter words show three untouched and three coloured positions.
  set_english(0, {{"abacus", "8000"}, {"abbess", "7999"}, {"abject", "97243"}, {"ablest", "40419"},
                  {"zyx", std::nullopt}});
  struct Case {
    const char* word;
    const char* shape;
  } cases[] = {
      {"abacus", ". . . 007F00b 007F00b 007F00b "},           // 0x007F00 from rank 8,000
      {"abbess", ". . . . . . "},                          // 7,999: nothing
      {"abject", ". . . 6699CCb 6699CCb 6699CCb "},      // 0x6699CC from 97,243
      {"ablest", ". . . B24517b B24517b B24517b "},   // 28,008 to 40,419
      {"zyx", ". 0055FFb 0055FFb "},                          // no value: from the second letter
      {"other", ". . . . . "},                              // not in the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    colour_hard_and_rare(tokens({{"", c.word}}));
    EXPECT_EQ(shape(), c.shape);
  }
}

// The two sets mark different parts of a word. tough, at 0 to 4, is coloured from its second
// letter to its end, while rough, at 6 to 10, has only its second letter coloured, at position 7.
TEST_F(ReportEndWorld, HardWords) {
  gl_COLOR_HARD = 1;
  c_set(632, {{"tough", "труден"}});  // hard
  c_set(634, {{"rough", "груб"}});    // hard3
  colour_hard_and_rare(tokens({{"", "tough"}, {" ", "rough"}, {" ", "x"}}));
  EXPECT_EQ(shape(), ". 0055FFb 0055FFb 0055FFb 0055FFb . . FF0099b . . . . . ");
}

// ------------------------------------------------------------ stress colours

class StressColourWorld : public ReportEndWorld {
 protected:
  void SetUp() override {
    ReportEndWorld::SetUp();
    // Both switches are set for each test anew, as TearDown() turns gl_STRESS_COLORING off again.
    gl_STRESS_MODE = gl_STRESS_COLORING = 1;
  }
};

TEST_F(StressColourWorld, VariableStressWords) {
  // Every word tested is in the bulk list, and the other three lists decide what becomes of it: a
  // preferred stress, a problem colour or no colour. гора is in none of them and gets the general
  // colour.
  set_pairs(b_list_row("b_S3_bulk"), {{"дума", std::nullopt}, {"вода", std::nullopt}, {"гора", std::nullopt},
                                     {"два", std::nullopt}});
  // The mark stands before the stressed letter, so its offset in the value is that letter's offset
  // in the plain word: in д`ума it is 1, which is у.
  set_pairs(b_list_row("b_S3_prefer"), {{"дума", "д`ума"}});
  set_pairs(b_list_row("b_S3_problem"), {{"вода", std::nullopt}});
  set_pairs(b_list_row("b_S3_skip"), {{"два", std::nullopt}});
  struct Case {
    const char* word;
    const char* shape;
  } cases[] = {
      {"дума", "271FCAb FF0099b 271FCAb 271FCAb "},  // preferred: its stressed letter
      {"вода", "2A00FFb 2A00FFb 2A00FFb 2A00FFb "},
      {"гора", "FF55FFb FF55FFb FF55FFb FF55FFb "},
      {"два", ". . . "},  // skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    colour_variable_stress(tokens({{"", c.word}}));
    EXPECT_EQ(shape(), c.shape);
  }
  EXPECT_TRUE(boxes().empty());
}

// река has a value without a stress mark and гора has no value, which gives two different
// messages. река occurs twice in the text, yet there are two boxes and not three.
TEST_F(StressColourWorld, FaultyPreferredEntryIsToldOncePerWord) {
  set_pairs(b_list_row("b_S3_bulk"), {{"река", std::nullopt}, {"гора", std::nullopt}});
  set_pairs(b_list_row("b_S3_prefer"), {{"река", "река"}, {"гора", std::nullopt}});
  colour_variable_stress(tokens({{"", "река"}, {" ", "река"}, {" ", "гора"}}));
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text), "|река| Missing stress in S3_prefer");
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[1].text), "|гора| Missing comment in S3_prefer");
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].caption), "Oops!");
  EXPECT_EQ(at(0).color, 0x271FCAu);  // the pass goes on
}

TEST_F(StressColourWorld, WordsOfTheMissingStressSets) {
  gmake4(96);
  // The set holds the word with a capital and the text has it in lower case, so this entry also
  // tests the comparison without regard to case.
  PutInG4_ct(96, cp("Небе").c_str(), 1);
  gmake4(97);
  // The Latin o keeps a code of its own in code page 1251, so set and text must both contain it to
  // match. In the pane this word starts at 5, which puts the Latin letter at 6, р in the set's
  // colour at 7 and the guessed vowel at 8.
  PutInG4_ct(97, cp("мoре").c_str(), 1);  // a Latin o
  colour_variable_stress(tokens({{"", "небе"}, {" ", "мoре"}}));
  // set 96 (found without regard to case): from the second letter; set 97
  // the same in another colour, its Latin letter apart, and the vowel that
  // the guess from the suggestions gives.
  EXPECT_EQ(shape(), ". 319F71b 319F71b 319F71b . . 55FF00b FF9800b B34517b ");
}

TEST_F(StressColourWorld, AsksBeforeColouringMoreThan50000Tokens) {
  set_pairs(b_list_row("b_S3_bulk"), {{"гора", std::nullopt}});
  for (long count : {50000L, 50001L}) {
    SCOPED_TRACE(count);
    tokens({{"", "гора"}});
    // One entry more than count, so that end_token points at a real, empty token. The table is
    // local to this turn of the loop, and run_ must not be used with it afterwards.
    std::vector<TextToken> table(size_t(count) + 1, TextToken{"", "", 0});
    // Only this token has text in the pane, which still holds just гора. The fillers are there to
    // bring the number up to the limit.
    table[0] = *run_->first_token;
    for (long i = 1; i < count; ++i) table[size_t(i)] = {"x", " ", 5};
    run_->first_token = table.data();
    run_->end_token = table.data() + count;
    boxes().clear();
    // The question is whether to go without colouring, so Yes means that the pass does nothing.
    // With 50,000 tokens nobody asks, and the answer stays in the queue.
    answer(p::IDYES);
    colour_variable_stress(*run_);
    if (count == 50000) {
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(at(0).color, 0xFF55FFu);
    } else {
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text),
                "50001 думи! Оцветяването на ударенията ще е бавно. Искате ли без оцветяване?");
      EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].caption), "Warning!");
      EXPECT_EQ(at(0).color, 0u);  // Yes: no colouring
    }
  }
  // Removes the unused answer, which a message box in a later test would otherwise take.
  platform::default_message_box_host().answers.clear();
}

TEST_F(StressColourWorld, CliticAfterNa) {
  gl_TEXT_COLORING = 1;
  struct Case {
    std::vector<std::pair<const char*, const char*>> tokens;
    bool red;
  } cases[] = {
      {{{"", "на"}, {" ", "ти"}}, true},
      {{{"", "На"}, {"\r", "ми"}}, true},
      {{{"", "на"}, {", ", "ти"}}, false},
      {{{"", "на"}, {" ", "тях"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens[0].first + std::string(c.tokens[1].first) + c.tokens[1].second);
    // Both letters of на turn red when a clitic follows after a blank or a line end. A comma
    // between them or a word such as тях prevents it.
    colour_clitics_after_na(tokens(c.tokens));
    EXPECT_EQ(at(0).color, c.red ? 0x2A00FFu : 0u);
    EXPECT_EQ(at(1).color, c.red ? 0x2A00FFu : 0u);
    // After a one-character separator this is the first letter of the second word, which keeps its
    // format. After ", " it is the blank.
    EXPECT_EQ(at(3).color, 0u);
  }
  gl_STRESS_MODE = 0;
  // The text of the first case again, now with stress mode off: the pass must leave it alone
  // although gl_TEXT_COLORING is still on.
  colour_clitics_after_na(tokens({{"", "на"}, {" ", "ти"}}));
  EXPECT_EQ(at(0).color, 0u);
}

// ------------------------------------------------------------ stress concatenations

class ConcatWorld : public ReportEndWorld {
 protected:
  // A key is a digit followed by the words of the run joined with underscores. The digit tells
  // which word the value belongs to: 2на_ръка has a value for ръка, 1в_ръка one for в.
  void concat(std::vector<std::pair<const char*, const char*>> entries) {
    std::vector<std::pair<const char*, std::optional<const char*>>> rows;
    for (auto [k, v] : entries) rows.push_back({k, v});
    set_pairs(b_list_row("b_str_concat_NO"), rows);
  }
  // Here n is the number of tokens in a run, not the number of tokens in the text.
  std::string colour_run(int n, std::vector<std::pair<const char*, const char*>> utf8) {
    TextRun& run = tokens(std::move(utf8));
    color_consecutive_words_stress(n, 0, run.first_token, run.end_token, &right_);
    return shape();
  }
};

// One key with five values and separators, all with plain colouring on. In "marked" ръка starts at
// 3 and the mark's offset is 1, so position 4 is purple. In "## prefix" the offset 3 less the two
// prefix characters is again 1, so position 4 is grey. One hash or @@ leaves the run untouched
// even with the switch on.
TEST_F(ConcatWorld, EntriesByValueAndContext) {
  gl_STRESS_COLORING_CONCAT = 1;
  struct Case {
    const char* name;
    const char* value;
    const char* separator;
    const char* shape;
  } cases[] = {
      // After one blank the entry is marked: the run in green, the first word
      // italic, the stressed letter purple.
      {"marked", "р`ъка", " ", "009800i 009800i . 009800 FF0099b 009800 009800 "},
      // After a comma it is not: underlined, the first word italic too.
      {"unmarked", "р`ъка", ", ", "iu iu . . u u u u "},
      // A prefixed value: the entry's word pink and bold, the other italic,
      // the stress offset counted without the prefix, the mark grey.
      {"## prefix", "##р`ъка", " ", "i i . FF55FFb 888888b FF55FFb FF55FFb "},
      {"one hash", "#р`ъка", " ", ". . . . . . . "},
      {"@@", "@@р`ъка", " ", ". . . . . . . "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    concat({{"2на_ръка", c.value}});
    EXPECT_EQ(colour_run(2, {{"", "на"}, {c.separator, "ръка"}}), c.shape);
  }
}

TEST_F(ConcatWorld, PlainColouringOffLeavesWordsBlack) {
  gl_STRESS_COLORING_CONCAT = 0;
  concat({{"2на_ръка", "р`ъка"}});
  EXPECT_EQ(colour_run(2, {{"", "на"}, {" ", "ръка"}}), ". . . . . . . ");
  // A single @ gives the same formats as ## does with the switch on. The mark's offset 2 less one
  // prefix character is 1, so the grey letter is again at 3 + 1 = 4.
  concat({{"2на_ръка", "@р`ъка"}});  // a prefix shows the stress all the same
  EXPECT_EQ(colour_run(2, {{"", "на"}, {" ", "ръка"}}), "i i . FF55FFb 888888b FF55FFb FF55FFb ");
}

TEST_F(ConcatWorld, RunsThatDoNotApply) {
  gl_STRESS_COLORING_CONCAT = 1;
  concat({{"2на_ръка", "р`ъка"}});
  // Fewer tokens than the run length, a word already marked, a key of other words.
  EXPECT_EQ(colour_run(3, {{"", "на"}, {" ", "ръка"}}), ". . . . . . . ");
  // The mark in the text is a character of its own, so this pane has eight positions and not
  // seven.
  EXPECT_EQ(colour_run(2, {{"", "на"}, {" ", "р`ъка"}}), ". . . . . . . . ");
  EXPECT_EQ(colour_run(2, {{"", "на"}, {" ", "крак"}}), ". . . . . . . ");
}

TEST_F(ConcatWorld, ColouringTwiceGivesTheSameFormats) {
  gl_STRESS_COLORING_CONCAT = 1;
  // In the second value the mark comes after the last letter: offset 3 less the prefix of 2 is 1,
  // the full length of в, so no letter follows it. The two runs of the text are на ръка and в
  // ръка.
  concat({{"2на_ръка", "р`ъка"}, {"1в_ръка", "##в`"}});
  TextRun& run = tokens({{"", "на"}, {" ", "ръка"}, {" ", "в"}, {" ", "ръка"}});
  color_consecutive_words_stress(2, 0, run.first_token, run.end_token, &right_);
  const std::string once = shape();
  // No tokens() call in between, so the second pass works on the formats that the first one left.
  color_consecutive_words_stress(2, 0, run.first_token, run.end_token, &right_);
  EXPECT_EQ(shape(), once);
  // Without this the test would also pass if neither call coloured anything.
  EXPECT_NE(once.find("009800i"), std::string::npos);
}

// ------------------------------------------------------------ the phase in a run

TEST_F(ReportEndWorld, SubtitleRunWritesTheTextWithoutTimeCodes) {
  const fs::path dir = fs::path(data_.start_dir()) / "subs";
  fs::create_directories(dir);
  gl_droppedW = u"film.srt";
  // Both forms of the dropped name are set before the run. The result file is expected next to
  // this path, so the folder has to exist first.
  gl_dropped = (dir / "film.srt").string();
  gl_STRIP_TIMECODE = 1;
  run("1\r00:00:01,000 --> 00:00:02,000\rHe came.\r\r2\r00:00:03,000 --> 00:00:04,000\rThe old cat.\r");
  // Without the text being taken for subtitles the checks below would mean little, so the test
  // stops here if it was not.
  ASSERT_EQ(gl_fg_subtitle, 1);
  std::ifstream in(dir / "NO_TIME_CODE_film.srt", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The number and time lines are gone with their line ends, while the empty line between the two
  // subtitles stays, hence the two \r in a row. The line ends are written as they were in the
  // text.
  EXPECT_EQ(bytes.str(), "He came.\r\rThe old cat.\r");
  EXPECT_EQ(gl_big_left_ratio, 0.5);
  EXPECT_TRUE(right_.redraw());
  // Taken with the line above: redrawing was switched off at least once during the run and is on
  // again at its end.
  EXPECT_GT(right_.redraw_off_count(), 0);
}

TEST_F(ReportEndWorld, MaintainerModeAlsoWritesTheTextWithTimeCodes) {
  use_settings({{"REGKEY", std::to_string(kMaintainerCode).c_str()}});
  const fs::path dir = fs::path(data_.start_dir()) / "subs";
  fs::create_directories(dir);
  gl_droppedW = u"film.srt";
  gl_dropped = (dir / "film.srt").string();
  gl_STRIP_TIMECODE = 1;
  const std::string srt = "1\r00:00:01,000 --> 00:00:02,000\rHe came.\r";
  run(srt);
  std::ifstream in(dir / "TIME_CODE_film.srt", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // This file must equal the loaded text byte for byte, numbers and time codes included.
  EXPECT_EQ(bytes.str(), srt);
}

TEST_F(ReportEndWorld, FailedSubtitleFileKeepsTheOldOneAndSaysSo) {
  const fs::path dir = fs::path(data_.start_dir()) / "subs";
  // A file cannot be opened for writing where a folder has its name, which makes the save fail
  // without depending on access rights.
  fs::create_directories(dir / "NO_TIME_CODE_film.srt");  // a folder in the file's place
  gl_droppedW = u"film.srt";
  gl_dropped = (dir / "film.srt").string();
  gl_STRIP_TIMECODE = 1;
  run("1\r00:00:01,000 --> 00:00:02,000\rHe came.\r");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(cp1251::utf16_to_utf8(boxes()[0].text).find("Cannot save"), std::string::npos);
  // What stood at the target before must still be there after the failed save.
  EXPECT_TRUE(fs::is_directory(dir / "NO_TIME_CODE_film.srt"));
}

TEST_F(ReportEndWorld, ResultFilesStayInTheLoadedFilesFolder) {
  struct Case {
    const char* loaded;
    const char* path;
  } cases[] = {
      {"/data/film.srt", "/data/NO_TIME_CODE_film.srt"},
      {"/data/sub/../film.srt", "/data/sub/../NO_TIME_CODE_film.srt"},
      {"/data/..", "/data/NO_TIME_CODE_.."},  // a file named "NO_TIME_CODE_.." in /data
      {"/data/sub/", "/data/NO_TIME_CODE_sub"},
      {"film.srt", "NO_TIME_CODE_film.srt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    // This only has to be non-empty, as the names expected below come from gl_dropped.
    gl_droppedW = u"x";
    gl_dropped = c.loaded;
    const fs::path path = result_file_path("NO_TIME_CODE");
    EXPECT_EQ(path.string(), c.path);
    // Searching backwards from position 0 can only match at the start, so this tests that the name
    // begins with the prefix.
    EXPECT_EQ(path.filename().string().rfind("NO_TIME_CODE_", 0), 0u);
  }
  gl_droppedW.clear();
  gl_dropped.clear();
  // With no file loaded, the result goes to the start folder as the bare prefix with .txt.
  EXPECT_EQ(result_file_path("NO_TIME_CODE"), start_dir / "NO_TIME_CODE.txt");
}

TEST_F(ReportEndWorld, RunColoursCollocations) {
  gl_COLOR_COLLOCATIONS = 1;
  c_set(484, {{"ice_cream", "сладолед"}});
  run("I like ice cream a lot");
  // Position 7 is the i of ice and 10 the blank before cream, so the underline runs across the gap
  // between the words. Position 2 is the l of like, outside the collocation.
  EXPECT_TRUE(at(7).effects & p::CFE_UNDERLINE);
  EXPECT_TRUE(at(10).effects & p::CFE_UNDERLINE);
  EXPECT_FALSE(at(2).effects & p::CFE_UNDERLINE);
}

TEST_F(ReportEndWorld, LongCollocationsOnlyWithoutTheLimitOfFourWords) {
  gl_COLOR_COLLOCATIONS = 1;
  // Five words joined with underscores, one more than the limit allows, so the entry applies only
  // while the limit is off.
  c_set(484, {{"once_in_a_blue_moon", "веднъж на сто години"}});
  for (bool up_to_4 : {true, false}) {
    SCOPED_TRACE(up_to_4);
    gl_COLOR_COLLOCATIONS_UP_TO_LEN_4 = up_to_4;
    run("It happens once in a blue moon here");
    // Positions in the text: "It happens " takes 0 to 10, so once starts at 11, and moon takes 26
    // to 29.
    const long once = 11, moon_last = 29;
    EXPECT_EQ(at(once).color == 0xFFAA00, !up_to_4);
    EXPECT_EQ((at(once).effects & p::CFE_ITALIC) != 0, !up_to_4);  // the first word in italics
    EXPECT_NE(at(moon_last).color, 0xFFAA00u);  // a word's last letter keeps its colour
  }
}

}  // namespace
}  // namespace wb::testkit
