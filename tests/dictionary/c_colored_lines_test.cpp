// The coloured lines of an English word in the translation sets: one line
// per set, the colours of the label by group, the statistics of the
// word's translations on the words of each translation, the stress and
// rank texts; and the whole-range test of the main text pane.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dictionary/c_colored_lines.h"
#include "foundation/char_classes.h"
#include "morphology/inflection_types.h"
#include "tests/dictionary/set_search_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::entrytest {
namespace {

constexpr COLORREF kBlack = 0x010101, kStressGrey = 0xB4B4B4;
constexpr int kStatsbg = list_tables::b_list_row("b_statsbg");

class ColouredLinesTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    morphtest::install_real_types();
    gl_PRINT_C_SYNSETS = 1;
    const int noun = type_id_of_code("41"), masc = type_id_of_code("1"), adj = type_id_of_code("76");
    forms_ = std::make_unique<morphtest::HandTable>(std::initializer_list<morphtest::HandTable::Row>{
        {"котарак", nullptr, "котарак", masc},
        {"котенце", nullptr, "котенце", noun},
        {"котка", nullptr, "котка", noun},
        {"котки", nullptr, "котка", noun, 1},
        {"черна", nullptr, "черен", adj, 2},
    });
  }
  std::unique_ptr<morphtest::HandTable> forms_;
};

TEST_F(ColouredLinesTest, OneLinePerSetWithoutStatistics) {
  set_c(crow::c_c11, {{"cat", "котка"}});
  set_c(crow::c_adj12, {{"cat", "котешки"}});
  set_c(crow::c_az11, {{"cat", std::nullopt}});
  set_c(crow::c_misc11, {{"dog", "куче"}});
  print_c_colored_lines(&out_, "cat");
  EXPECT_EQ(text_of(out_), "11: cat котка\na12: cat котешки\naz11: cat (no definition)\n");
  EXPECT_TRUE(looks(out_, 0, 3, {0xFF3800, false}));
  EXPECT_TRUE(looks(out_, 3, 4, {kBlack, false}));
  EXPECT_TRUE(looks(out_, 8, 5, {kBlack, true}));  // the value, bold
  EXPECT_TRUE(looks(out_, find_in(out_, "a12:"), 4, {0x00A800, false}));
  const long az = find_in(out_, "az11:");
  EXPECT_TRUE(looks(out_, az, 5, {0x0000FF, false}));
  EXPECT_TRUE(looks(out_, az + 10, 15, {kBlack, true}));
  out_.set_text(u"");
  gl_PRINT_C_SYNSETS = 0;
  print_c_colored_lines(&out_, "cat");
  EXPECT_EQ(out_.text_length(), 0);
}

TEST_F(ColouredLinesTest, StatisticsFiguresAndTheirWords) {
  // Slot 0: the marked котка; slot 1 котарак; slot 2 котенце (after "~").
  set_b(kStatsbg, {{"cat", "-котка12/40 котарак5/10 котенце~3"}});
  set_c(crow::c_c11, {{"cat", "котка"}});          // first word, a noun lemma
  set_c(crow::c_c12, {{"cat", "черна котка"}});    // first word no noun: the scan finds котка
  set_c(crow::c_c21, {{"cat", "котарак"}});
  set_c(crow::c_c13, {{"cat", "котка и котарак"}});  // a noun first, the rest by the scan
  set_c(crow::c_misc11, {{"cat", "котенце"}});     // other groups: the scan
  print_c_colored_lines(&out_, "cat");
  EXPECT_EQ(text_of(out_),
            "11: cat котка 12/40\n"
            "12: cat черна котка 12/40\n"
            "13: cat котка и котарак 5/10 12/40\n"
            "21: cat котарак 5/10\n"
            "msc11: cat котенце 3\n");
  const long l1 = 0, l2 = find_in(out_, "12: cat"), l3 = find_in(out_, "21: cat"), l4 = find_in(out_, "msc11");
  EXPECT_TRUE(looks(out_, l1 + 8, 5, {0x008CC0, true}));   // slot 0 with figures
  EXPECT_TRUE(looks(out_, l1 + 13, 6, {kBlack, true}));     // the figures
  EXPECT_TRUE(looks(out_, l2 + 8, 5, {kBlack, true}));      // черна: no slot
  EXPECT_TRUE(looks(out_, l2 + 14, 5, {0x008CC0, true}));
  EXPECT_TRUE(looks(out_, l3 + 8, 7, {0x6565FF, true}));   // slot 1, 5/10
  EXPECT_TRUE(looks(out_, l4 + 11, 7, {0x00AAFF, true}));  // slot 2, no second number: rank 2
  EXPECT_TRUE(looks(out_, l3, 3, {0xFFAA00, false}));      // group 0, even sense
  const long l5 = find_in(out_, "13: cat");
  EXPECT_TRUE(looks(out_, l5 + 8, 5, {0x008CC0, true}));   // котка: slot 0 by its noun lemma
  EXPECT_TRUE(looks(out_, l5 + 13, 3, {kBlack, true}));    // " и "
  EXPECT_TRUE(looks(out_, l5 + 16, 7, {0x6565FF, true}));  // котарак: slot 1 by the scan
}

TEST_F(ColouredLinesTest, StressAndRankTexts) {
  set_c(crow::c_c11, {{"cat", "котка"}});
  set_c(crow::c_c12, {{"cat", "котарак"}});
  set_c(crow::c_c13 , {{"cat", "котенце"}});
  set_b(list_tables::b_list_row("b_bulgarian"), words({"котка"}));
  set_b(list_tables::b_list_row("b_S_single"), {{"котарак", "котар`ак"}});
  set_b(list_tables::b_list_row("b_S_risk"), words({"котенце"}));  // no value: nothing
  set_c(crow::c_c14, {{"cat", "коте"}});
  set_b(list_tables::b_list_row("b_S_sf"), {{"коте", "кот`е"}});
  set_b(list_tables::b_list_row("b_S_not_found"), {{"коте", "к`оте"}});  // read before b_S_sf
  set_b(list_tables::b_list_row("b_bulgarian_corpus"), {{"котка", "120"}, {"котенце", std::nullopt}});
  print_c_colored_lines(&out_, "cat");
  EXPECT_EQ(text_of(out_),
            "11: cat котка бг (120)\n"
            "12: cat котарак котар`ак, single\n"
            "13: cat котенце (1)\n"
            "14: cat коте к`оте, неоткрито у-е\n");
  const long l1 = 0;
  EXPECT_TRUE(looks(out_, l1 + 8, 5, {kBlack, true}));
  EXPECT_TRUE(looks(out_, l1 + 13, 9, {kStressGrey, false}));
}

// The set "hard": no figures, no word colours; red when its value is the
// word's whole translation list, orange when the list holds it.
TEST_F(ColouredLinesTest, HardSetColourByTheTranslationList) {
  set_b(kStatsbg, {{"cat", "-котка12/40"}, {"dog", "-куче3/5"}});
  set_c(crow::c_c11, {{"cat", "котка"}, {"dog", "куче"}, {"pup", "кученце"}});
  set_c(crow::c_c12, {{"dog", "пес"}});
  set_c(crow::hard, {{"cat", "котка"}, {"dog", "куче"}, {"pup", "малко куче"}});
  struct Case {
    const char* word;
    COLORREF colour;
  } cases[] = {{"cat", 0x0000FF}, {"dog", 0x007FFF}, {"pup", 0x277ABD}};
  for (const Case& c : cases) {
    out_.set_text(u"");
    print_c_colored_lines(&out_, c.word);
    const long hard = find_in(out_, "hard:");
    ASSERT_NE(hard, -1) << c.word;
    EXPECT_TRUE(looks(out_, hard, 5, {c.colour, false})) << c.word;
    const std::string shown = text_of(out_);
    EXPECT_EQ(shown.substr(shown.rfind("hard:")).find('/'), std::string::npos) << c.word;
  }
  EXPECT_TRUE(looks(out_, find_in(out_, "hard: pup") + 10, 10, {kBlack, true}));
}

// Slots from figure texts: the colour of each slot's words.
TEST(StatisticsColours, ByTheFiguresOfEachSlot) {
  const auto slots = [](std::initializer_list<const char*> figures) {
    std::vector<StatSlot> v;
    for (const char* f : figures) v.push_back(StatSlot{{}, f, {}, {}, {}});
    return v;
  };
  struct Case {
    const char* name;
    std::vector<StatSlot> slots;
    int group, marked;
    std::vector<COLORREF> colours;
  } cases[] = {
      {"slot 0 by its figures", slots({"12/40"}), 0, 1, {0x008CC0}},
      {"slot 0 without figures", slots({""}), 0, 1, {0}},
      {"slot 0 beginning with 0", slots({"0/40"}), 0, 1, {0x878787}},
      {"group 62, first, many", slots({"12/60"}), 62, 1, {0x0000FF}},
      {"group 62, second, few", slots({"12/9"}), 62, 2, {0x00BFFF}},
      {"group 62, third, few", slots({"12/9"}), 62, 3, {0x9F9FF4}},
      {"group 62, second number 1", slots({"12/1"}), 62, 2, {0x787878}},
      {"group 62, no second number", slots({"12"}), 62, 4, {0x00E000}},
      {"slot 1 frequent", slots({"", "9/50"}), 0, 0, {0, 0x0000FF}},
      {"slot 1 rarer", slots({"", "9/49"}), 0, 0, {0, 0x6565FF}},
      {"zero and empty figures", slots({"", "0/40", "", "0"}), 0, 0, {0, 0xB4B4B4, 0xB4B4B4, 0xB4B4B4}},
      {"no second number: rank among earlier slots", slots({"", "5", "9", "7", "3"}), 0, 0,
       {0, 0x6565FF, 0x6565FF, 0x00AAFF, 0x00E000}},
      {"second number 1 or less", slots({"", "5/1", "5/0"}), 0, 0, {0, 0x787878, 0x787878}},
      {"slot 2 equal to slot 1, slot 1 frequent", slots({"", "5/60", "5/30"}), 0, 0, {0, 0x0000FF, 0x0000FF}},
      {"slot 2 equal to slot 1, slot 1 rarer", slots({"", "5/40", "5/30"}), 0, 0, {0, 0x6565FF, 0x6565FF}},
      {"slot 2 different, few", slots({"", "5/40", "4/9"}), 0, 0, {0, 0x6565FF, 0x00BCFF}},
      {"slot 2 different, slot 1 over 50", slots({"", "5/51", "4/19"}), 0, 0, {0, 0x0000FF, 0x00BCFF}},
      {"slot 2 different, many", slots({"", "5/40", "4/19"}), 0, 0, {0, 0x6565FF, 0x00AAFF}},
      {"slot 3 equal to slot 2, few", slots({"", "5/40", "4/9", "4/30"}), 0, 0,
       {0, 0x6565FF, 0x00BCFF, 0x00BCFF}},
      {"slot 3 different, few", slots({"", "5/40", "4/30", "3/9"}), 0, 0,
       {0, 0x6565FF, 0x00AAFF, 0x9F9FF4}},
      {"slot 4 equal to slot 3", slots({"", "5/40", "4/30", "3/9", "3/20"}), 0, 0,
       {0, 0x6565FF, 0x00AAFF, 0x9F9FF4, 0x9F9FF4}},
      {"slot 5 equal to slot 4", slots({"", "5/40", "4/30", "3/20", "2/20", "2/30"}), 0, 0,
       {0, 0x6565FF, 0x00AAFF, 0x7D7DD4, 0x00E000, 0x00E000}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(statistics_colours(c.slots, c.group, c.marked), c.colours) << c.name;
}

TEST_F(ColouredLinesTest, RangeGluedToWordCharacters) {
  init_ascii_LETTERS_arrays();
  MemoryRichPane text;
  hBigReRight = &text;
  text.set_text(cp1251::utf8_to_utf16("abc-cd т.н.xy z (ул.xy) 'qr"));
  set_b(list_tables::b_list_row("b_bulgarian"), words({"т.н."}));
  const long n = text.text_length();
  struct Case {
    long start, end;
    int glued;
  } cases[] = {
      {0, 1, 1},    // the text's start, then a letter
      {n - 1, n, 1},  // a letter, then the text's end
      {1, 2, 1},    // inside "abc"
      {0, 3, 0},    // "abc", then a hyphen
      {4, 5, 0},    // a hyphen before
      {11, 12, 1},  // after the dotted abbreviation т.н.
      {20, 21, 0},  // after "ул.", which b_bulgarian lacks
      {12, 13, 0},  // a blank after
      {14, 15, 0},  // a blank before
      {25, 26, 0},  // an apostrophe before
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_surrounded_by_vaild(nullptr, c.start, c.end, n), c.glued) << c.start << "-" << c.end;
}

}  // namespace
}  // namespace wb::entrytest
