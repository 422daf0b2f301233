// The searches of an English word in the translation and sentence sets:
// which sets and pairs they take, the lines, their colours, the stage texts.
#include <gtest/gtest.h>

#include "dictionary/set_searches.h"
#include "tests/dictionary/set_search_fixture.h"

namespace wb::entrytest {
namespace {

constexpr COLORREF kBlack = 0x010101, kBlue = 0xFF3800, kGrey = 0x878787;

using SetSearchTest = SearchTest;

TEST_F(SetSearchTest, SetColourByGroupAndSenseParity) {
  struct Case {
    int group, sense;
    COLORREF colour;
  } cases[] = {{0, 1, 0xFF3800}, {4, 2, 0xFFAA00}, {5, 1, 0xFF00AB}, {6, 2, 0xFF00AB},
               {7, 3, 0x00A800}, {7, 2, 0x00E000}, {8, 1, 0x277ABD}, {10, 2, 0x277ABD},
               {13, 1, 0x0000FF}, {13, 2, 0x6565FF}, {14, 1, 0x007FFF}, {14, 4, 0x00AAFF},
               {15, 1, 0x007CB0}, {15, 2, 0x008CC0}, {24, 2, 0x557FFF}, {62, 1, 0x277ABD}};
  for (const Case& c : cases) EXPECT_EQ(c_set_colour(c.group, c.sense), c.colour) << c.group;
}

TEST_F(SetSearchTest, WholeWordInPhraseKeysOfTheSearchedSets) {
  set_c(crow::c_c11, {{"look", "поглед"},         // the word itself: never
                      {"look_up", "търся"},        // a phrase with the word
                      {"outlook", "перспектива"},  // inside a longer word
                      {"good-looking", "хубав"},
                      {"look_out", std::nullopt}});  // no value
  set_c(crow::c_adj12, {{"LOOK_ALIKE", "подобен"}});
  set_c(crow::c_misc11, {{"the_look", "видът"}});
  // The sets no walk visits, and the negative and error groups.
  set_c(crow::all_fem, {{"look_at", "погледни"}});
  set_c(crow::hard, {{"look_at", "погледни"}});
  set_c(crow::c_not11, {{"look_at", "погледни"}});
  set_c(crow::c_error_en11, {{"look_at", "погледни"}});
  EXPECT_EQ(search_EN_in_c_word("look", &out_), 1);
  EXPECT_EQ(text_of(out_),
            "\n11: look up търся\n"
            "a12: LOOK ALIKE подобен\n"
            "msc11: the look видът\n");
  EXPECT_EQ(status(), "1: whole English word in all c files");
  // Label and colon in the set's colour, key black, value blue, the word
  // bold inside the key.
  const long a12 = find_in(out_, "a12:");
  EXPECT_TRUE(looks(out_, a12, 4, {0x00A800, false}));
  EXPECT_TRUE(looks(out_, a12 + 4, 1, {kBlack, false}));
  EXPECT_TRUE(looks(out_, a12 + 5, 4, {kBlack, true}));    // "LOOK"
  EXPECT_TRUE(looks(out_, a12 + 10, 5, {kBlack, false}));  // "ALIKE"
  EXPECT_TRUE(looks(out_, a12 + 15, 8, {kBlue, false}));   // " подобен"
  const long msc = find_in(out_, "msc11:");
  EXPECT_TRUE(looks(out_, msc, 6, {0x277ABD, false}));
  EXPECT_TRUE(looks(out_, msc + 11, 4, {kBlack, true}));  // "look" after "the "
}

TEST_F(SetSearchTest, WordSearchRefusesShortWordsAndTheSwitchOff) {
  set_c(crow::c_c11, {{"a_b", "х"}});
  for (const char* word : {"", "a"}) EXPECT_EQ(search_EN_in_c_word(word, &out_), 0) << word;
  EXPECT_EQ(search_EN_in_c_word(nullptr, &out_), 0);
  gl_SEARCH_IN_C_WORD = 0;
  set_c(crow::c_c11, {{"look_up", "търся"}});
  EXPECT_EQ(search_EN_in_c_word("look", &out_), 0);
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(SetSearchTest, SentenceSectionsOfTheThreeVariants) {
  set_sentences(cs_cust_glob[0], {{"Look", '.', "Гледай", '.'}, {"Look_at_me", '.', "Погледни ме", 0}});
  set_sentences(cse_cust_glob[0], {{"Look_out", '!', "Внимавай", '!'}});
  set_sentences(cs_glob[3], {{"Good_looks", '.', "Хубост", '.'},  // not the whole word
                             {"look", '.', "гледай", '.'}});
  set_sentences(cs_globC[0], {{"Look", ',', nullptr, 0}, {"Look_here", ',', "Виж", ','}});
  EXPECT_EQ(search_EN_in_c_word("look", &out_), 1);
  EXPECT_EQ(text_of(out_),
            "\n----- whole sentence (custom) -----\n"
            "+s11: Look. Гледай.\n"
            "-------- sentence (custom) -----\n"
            "+s11: Look at me. Погледни ме\n"
            "+e11: Look out! Внимавай!\n"
            "\n-------- whole sentence --------\n"
            "s14: look. гледай.\n"
            "\n----- sentence (comma) -----\n"
            ",s11: Look here, Виж,\n");
  // Label in the variant's colour, English with its mark black, the rest
  // blue, the word bold in the English sentence.
  const long custom = find_in(out_, "+s11: Look at");
  EXPECT_TRUE(looks(out_, custom, 5, {0x0000FF, false}));
  EXPECT_TRUE(looks(out_, custom + 5, 1, {kBlack, false}));
  EXPECT_TRUE(looks(out_, custom + 6, 4, {kBlack, true}));
  EXPECT_TRUE(looks(out_, custom + 10, 7, {kBlack, false}));  // " at me."
  EXPECT_TRUE(looks(out_, custom + 17, 12, {kBlue, false}));
  EXPECT_TRUE(looks(out_, find_in(out_, "s14:"), 4, {0x277ABD, false}));
  EXPECT_TRUE(looks(out_, find_in(out_, "-------- whole sentence"), 32, {kGrey, false}));
}

TEST_F(SetSearchTest, SentenceSearchAloneReportsWhetherItPrinted) {
  set_sentences(cs_glob[0], {{"Look", '.', "Гледай", '.'}});
  EXPECT_EQ(search_EN_in_c_sentence("see", 3, &out_, plain_sentence_sets(), "W\n", "S\n", kBlue), 0);
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(search_EN_in_c_sentence("look", 4, &out_, plain_sentence_sets(), "W", "S", kBlue), 1);
  EXPECT_EQ(text_of(out_), "\nW\ns11: Look. Гледай.\n");
}

}  // namespace
}  // namespace wb::entrytest

namespace wb::entrytest {
namespace {

TEST_F(SetSearchTest, PartialSearchListsKeysThatContainTheWord) {
  set_c(crow::c_c11, {{"cate", "х"}, {"category", "категория"}, {"DEDICATED", "посветен"},
                      {"locate", std::nullopt}});
  set_c(crow::all_fem, {{"cater", "обслужвам"}});         // groups 39 to 41 are searched
  set_c(crow::c_not11, {{"catering", "кетъринг"}});       // and group 60
  set_c(crow::hard, {{"catechism", "катехизис"}});        // 66 to 68 are not
  set_c(crow::c_error_en11, {{"cate_x", "грешка"}});      // nor 64
  print_EN_in_c_partial(&out_, "cate");
  EXPECT_EQ(text_of(out_),
            "\ncategory категория\n"
            "DEDICATED посветен\n"
            "cater обслужвам\n"
            "catering кетъринг\n");
  EXPECT_EQ(status(), "2: partial English word in all c files");
  const long line = find_in(out_, "category");
  EXPECT_TRUE(looks(out_, line, 8, {kBlack, false}));
  EXPECT_TRUE(looks(out_, line + 8, 10, {0xFF00AB, false}));
}

TEST_F(SetSearchTest, PartialSearchNeedsFourBytes) {
  set_c(crow::c_c11, {{"category", "категория"}});
  print_EN_in_c_partial(&out_, "cat");
  print_EN_in_c_partial(&out_, nullptr);
  gl_SEARCH_IN_C_PART = 0;
  print_EN_in_c_partial(&out_, "categ");
  EXPECT_EQ(out_.text_length(), 0);
}

TEST_F(SetSearchTest, StressSourcesOfTheTranslations) {
  set_c(crow::c_c11, {{"cat", "котка"}});
  set_c(crow::c_c12, {{"cat", "котарак"}});
  set_c(crow::c_adj11, {{"cat", "котешки"}});
  set_c(crow::c_adv11, {{"cat", "по котешки"}});
  set_c(crow::c_az11, {{"cat", std::nullopt}});  // no value: no line
  set_c(crow::c_misc11, {{"cat", "котенце"}});
  // b_S_not_found comes last here (the coloured lines read it before b_S_sf).
  set_b(list_tables::b_list_row("b_S_not_found"), {{"котенце", "к`отенце"}});
  set_b(list_tables::b_list_row("b_S_sf"), {{"котенце", "котенц`е"}});
  set_c(crow::hard, {{"cat", "котка"}});          // never searched
  set_b(list_tables::b_list_row("b_bulgarian"), words({"котка"}));
  set_b(list_tables::b_list_row("b_S_single"), {{"котарак", "котар`ак"}});
  set_b(list_tables::b_list_row("b_S_log3"), {{"котарак", "к`отарак"}, {"котешки", std::nullopt}});
  EXPECT_EQ(search_EN_BG_pairs("cat", &out_), 1);
  EXPECT_EQ(text_of(out_),
            "\nкотка котка, bg\n"
            "котарак котар`ак, single\n"         // the first list in order decides
            "котешки (no stressed form), log3\n"  // a list entry without a value
            "по котешки по котешки\n"          // no list: the value twice
            "котенце котенц`е, sf\n");
  const long line = find_in(out_, "котарак");
  EXPECT_TRUE(looks(out_, line, 7, {kBlack, false}));
  EXPECT_TRUE(looks(out_, line + 7, 17, {kBlue, false}));
  out_.set_text(u"");
  EXPECT_EQ(search_EN_BG_pairs("c", &out_), 0);
  EXPECT_EQ(search_EN_BG_pairs("dog", &out_), 0);
  EXPECT_EQ(out_.text_length(), 0);
}

}  // namespace
}  // namespace wb::entrytest

namespace wb::entrytest {
namespace {

TEST(WordFinder, CaseWholeWordsAndStressedVowels) {
  const std::string far = std::string(2000, 'x') + " " + cp("Котка");  // past 1,023 bytes
  struct Case {
    const char* word;
    std::string text;
    bool whole, stressed;
    size_t at;
  } cases[] = {
      {"котка", cp("мъжка КОТКА"), true, false, 6},
      {"котка", cp("котката"), true, false, std::string::npos},
      {"котка", cp("котката и котка"), true, false, 10},
      {"котка", cp("котката"), false, false, 0},
      {"look", "good-looking", true, false, std::string::npos},
      {"look", "look_up", true, false, 0},
      {"look", "a-look", true, false, 2},
      {"котка", far, true, false, 2001},
      // Stressed и (џ) and ъ (љ) of the dictionary's entries.
      {"птица", cp("птџца"), true, true, 0},
      {"птица", cp("птџца"), true, false, std::string::npos},
      {"път", cp("пљт, обњт"), true, true, 0},
      {"п", cp("птџ"), true, true, std::string::npos},  // џ counts as a letter
      {"", "text", true, false, std::string::npos},
  };
  for (const Case& c : cases) {
    const WordFinder f(cp(c.word), c.whole, c.stressed);
    EXPECT_EQ(f.find(c.text), c.at) << c.word << " in " << cp1251::to_utf8(c.text);
  }
}

}  // namespace
}  // namespace wb::entrytest
