// The reverse search from a Bulgarian word: the sets its part of speech
// opens, the lines and colours of its hits, the bulk pairs, the English
// dictionary, the sentence sets, Esc and a search started inside a search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_state.h"
#include "dictionary/reverse_search.h"
#include "morphology/inflection_types.h"
#include "tests/dictionary/set_search_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::entrytest {
namespace {

constexpr COLORREF kBlack = 0x010101, kBlue = 0xFF3800, kGrey = 0x878787, kRed = 0x0000FF;
constexpr int kBBulgarian = list_tables::b_list_row("b_bulgarian");

GroupSet of(std::initializer_list<int> groups) {
  GroupSet g;
  for (int i : groups) g.set(size_t(i));
  return g;
}
GroupSet range(int from, int to) {
  GroupSet g;
  for (int i = from; i <= to; ++i) g.set(size_t(i));
  return g;
}

class ReverseSearchTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    morphtest::install_real_types();
  }
  int type(const char* code) { return type_id_of_code(code); }
};

TEST_F(ReverseSearchTest, GroupsFollowTheWordsAnalyses) {
  int az = -1;
  for (int id = 0; id < kTypeCount && az < 0; ++id)
    if (ascii_verb_az[id] && !ascii_verb_da[id] && !ascii_adj[id]) az = id;
  ASSERT_GE(az, 0);
  morphtest::HandTable forms({
      {"бързо", nullptr, "бърз", type("188")},
      {"до", nullptr, "до", type("192")},
      {"или", nullptr, "или", type("189")},
      {"котка", nullptr, "котка", type("41")},
      {"ох", nullptr, "ох", type("190")},
      {"пиша", nullptr, "пиша", az},
      {"София", nullptr, "София", type("name_place")},
  });
  set_b(kBBulgarian, words({"бързо", "до", "или", "котка", "ох", "пиша", "София"}));
  const GroupSet any = of({29, 57, 60, 61, 62, 63, 65});
  const GroupSet names = range(29, 38) | range(49, 57) | of({60, 61, 63, 65});
  struct Case {
    const char* word;
    GroupSet groups;
  } cases[] = {
      {"котка", any | of({0, 1, 2, 3, 4, 5, 6, 9, 17, 43, 44})},
      {"бързо", any | of({8, 10, 11, 12})},
      {"до", any | of({8, 10, 11, 12, 25, 26, 47})},
      {"или", any | of({26})},
      {"ох", any | of({27})},
      {"пиша", any | of({9, 13, 15, 16, 24, 46, 48})},
      // Open words: a proper name only, or a word b_bulgarian lacks.
      {"София", names},
      {"Непознато", names},
      {"непознато", GroupSet().set()},
  };
  for (const Case& c : cases) EXPECT_EQ(reverse_search_groups(cp(c.word).c_str()), c.groups) << c.word;
}

class ReverseSearchWorld : public ReverseSearchTest {
 protected:
  void SetUp() override {
    ReverseSearchTest::SetUp();
    forms_ = std::make_unique<morphtest::HandTable>(
        std::initializer_list<morphtest::HandTable::Row>{{"котка", nullptr, "котка", type("41")}});
    set_b(kBBulgarian, words({"котка"}));
    set_c(crow::c_c11, {{"cat", "котка"}, {"pussy", "котенце"}});
    set_c(crow::c_adj11, {{"cat", "котешки"}});
    set_c(crow::c_two11, {{"tomcat", "мъжка КОТКА"}, {"kitty_cat", "котката"}});
    set_c(crow::c_adv11, {{"catlike", "като котка"}});  // adverbs: not for a noun
    set_c(crow::c_misc11, {{"puss", "котка"}});
    set_c(crow::hard, {{"cat", "котка"}});            // never searched
    set_c(crow::c_error_en11, {{"catt", "котка"}});   // group 64: never
    set_b(brow::b_english_bulgarian, {{"kitten", "котка"}, {"kit", "котката"}});
    load_dictionary();
  }
  std::unique_ptr<morphtest::HandTable> forms_;
};

TEST_F(ReverseSearchWorld, HitsOfTheFittingSetsThenBulkAndDictionary) {
  const std::string word = cp("котка");
  EXPECT_EQ(search_BG_in_c_word(word.c_str(), nullptr, &out_), 1);
  // The key's full translation list follows the value unless it is just as
  // long; the adverb set, "hard" and group 64 are not searched.
  EXPECT_EQ(text_of(out_),
            "\nкотка:\n"
            "11: cat котка котка (бг без у-е) n; котешки a\n"
            "two11: tomcat мъжка КОТКА\n"
            "msc11: puss котка котка (бг без у-е)\n"
            "bulk: kitten котка\n"
            "dict: cat котка\n");
  EXPECT_EQ(status(), "DONE! (5)");
  EXPECT_EQ(fg_BG_in_c_running, 0);
  EXPECT_TRUE(looks(out_, 1, 6, {kRed, false}));  // "котка:"
  const long cat = find_in(out_, "11: cat");
  EXPECT_TRUE(looks(out_, cat, 3, {0xFF3800, false}));  // label of group 0, sense 1
  EXPECT_TRUE(looks(out_, cat + 3, 4, {kBlack, false}));
  EXPECT_TRUE(looks(out_, cat + 7, 1, {kBlue, false}));
  EXPECT_TRUE(looks(out_, cat + 8, 5, {kBlue, true}));  // the word, bold
  EXPECT_TRUE(looks(out_, cat + 13, 31, {kGrey, false}));
  const long tom = find_in(out_, "КОТКА");
  EXPECT_TRUE(looks(out_, tom, 5, {kBlue, true}));
  EXPECT_TRUE(looks(out_, find_in(out_, "bulk:"), 18, {kBlue, false}));
  const long dict = find_in(out_, "dict:");
  EXPECT_TRUE(looks(out_, dict, 9, {kBlack, false}));
  EXPECT_TRUE(looks(out_, dict + 9, 1, {kBlue, false}));
  EXPECT_TRUE(looks(out_, dict + 10, 5, {kBlue, true}));
}

TEST_F(ReverseSearchWorld, ShortWordsAndWordsWithoutHits) {
  for (const char* w : {"", "к"}) {
    EXPECT_EQ(search_BG_in_c_word(cp(w).c_str(), nullptr, &out_), 0) << w;
    EXPECT_EQ(fg_BG_in_c_running, 0);
  }
  EXPECT_EQ(search_BG_in_c_word(nullptr, nullptr, &out_), 0);
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(search_BG_in_c_word(cp("куче").c_str(), nullptr, &out_), 0);
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(status(), "DONE! (0)");
}

// Esc during the search stops the walk over the sets; the bulk pairs, the
// dictionary and the sentence sets are still searched.
TEST_F(ReverseSearchWorld, EscStopsTheSetsOnly) {
  set_sentences(cs_glob[0], {{"A_cat", '.', "Една котка", '.'}});
  platform::default_event_pump().post_esc(hBig);
  EXPECT_EQ(search_BG_in_c_word(cp("котка").c_str(), nullptr, &out_), 1);
  EXPECT_EQ(text_of(out_),
            "\nкотка:\n"
            "bulk: kitten котка\n"
            "dict: cat котка\n"
            "\nкотка:\n"
            "-------- sentence --------\n"
            "s11: A cat. Една котка.\n");
  EXPECT_EQ(status(), "BG CANCELED! (2)");
  EXPECT_EQ(gl_cancel_BG_in_c, 0);
  EXPECT_EQ(platform::default_event_pump().cancel_flag(), nullptr);
}

// Esc pressed before the search (no job ran): every set is searched, and
// the "(cancel)" label is emptied.
TEST_F(ReverseSearchWorld, EscBeforeTheSearchOpensEverySet) {
  gl_cancel = 1;
  platform::status_labels().set_text(hBig, kBigCodeLabel, u"(cancel)");
  EXPECT_EQ(search_BG_in_c_word(cp("котка").c_str(), nullptr, &out_), 1);
  EXPECT_NE(find_in(out_, "adv11: catlike като котка"), -1);
  EXPECT_EQ(find_in(out_, "hard:"), -1);
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(platform::status_labels().text(hBig, kBigCodeLabel), u"");
}

// A click that would start a second search while one pumps messages finds
// the busy flag, clears it and returns 0; the running search carries on.
TEST_F(ReverseSearchWorld, SearchStartedInsideASearch) {
  int inner = -1;
  platform::default_event_pump().post([&] {
    MemoryRichPane other;
    inner = search_BG_in_c_word(cp("котка").c_str(), nullptr, &other);
    EXPECT_EQ(other.text_length(), 0);
  });
  EXPECT_EQ(search_BG_in_c_word(cp("котка").c_str(), nullptr, &out_), 1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(fg_BG_in_c_running, 0);
  EXPECT_NE(find_in(out_, "dict: cat"), -1);
  fg_BG_in_c_running = 1;
  EXPECT_EQ(search_BG_in_c_word(cp("котка").c_str(), nullptr, &out_), 0);
  EXPECT_EQ(fg_BG_in_c_running, 0);
}

// From the main text pane into the info window's lower pane: every hit's
// English entry goes to the upper pane, citations only for the first hit.
TEST_F(ReverseSearchWorld, FromTheTextPaneIntoTheInfoWindow) {
  MemoryRichPane text, top;
  hBigReRight = &text;
  hInfoReBot = &out_;
  hInfoReTop = &top;
  gl_SEARCH_IN_BULK_EN = 1;
  std::vector<std::string> cited;
  set_reverse_search_citations([&](const char* key) { cited.push_back(key); });
  EXPECT_EQ(search_BG_in_c_word(cp("котка").c_str(), &text, &out_), 1);
  set_reverse_search_citations({});
  EXPECT_EQ(cited, std::vector<std::string>{"cat"});
  EXPECT_NE(find_in(top, "[kæt]"), -1);
  EXPECT_EQ(top.get_selection(), (platform::CHARRANGE{0, 0}));
}

TEST_F(ReverseSearchWorld, SentenceFamiliesInterleaveBySetPosition) {
  set_sentences(cs_cust_glob[1], {{"A_cat", '.', "Една котка", '.'}});
  set_sentences(cs_cust_glob[0], {{"Cat", '.', "Котка", '.'}, {"The_cat", '.', "Котката", '.'}});
  set_sentences(csc_cust_glob[0], {{"Cat", ',', "котка", 0}});
  set_sentences(cs_globC[2], {{"Cat", ',', "котка", ','}});
  EXPECT_EQ(search_BG_in_c_sentence(cp("котка").c_str(), &out_, custom_sentence_sets(), "T",
                                    0x0000FF), 1);
  EXPECT_EQ(text_of(out_),
            "\nкотка:\nT\n"
            "+s11: Cat. Котка.\n"
            "+c11: Cat, котка\n"
            "+s12: A cat. Една котка.\n");
  const long line = find_in(out_, "+s12:");
  EXPECT_TRUE(looks(out_, line, 5, {0x0000FF, false}));
  EXPECT_TRUE(looks(out_, line + 5, 7, {kBlack, false}));
  EXPECT_TRUE(looks(out_, line + 12, 6, {kBlue, false}));
  EXPECT_TRUE(looks(out_, line + 18, 5, {kBlue, true}));
  EXPECT_TRUE(looks(out_, find_in(out_, "T"), 1, {kGrey, false}));
}

TEST_F(ReverseSearchWorld, PlainListOfNameAndMiscellanyHits) {
  set_c(crow::z_name1, {{"Kitty", "Котка"}});
  set_b(brow::b_corpus, {{"Kitty", "Kitty 25310"}});
  std::string list;
  EXPECT_EQ(get_EN_from_BG_in_c_word(cp("котка").c_str(), list), gl_cct);
  EXPECT_EQ(cp1251::to_utf8(list), "/puss 600K msc11: котка (бг без у-е)\r\n"
            "/Kitty 25K name: Котка (бг без у-е) (име)");
  EXPECT_EQ(get_EN_from_BG_in_c_word(cp("куче").c_str(), list), gl_cct);
  EXPECT_EQ(list, "");
}

TEST(SenseAround, TheGroupOrSenseHoldingTheOffset) {
  const std::string_view v = "[kat] n # котка # котарак @ v # вдигам котва";
  struct Case {
    size_t offset;
    const char* sense;
  } cases[] = {{v.find("котка"), "котка"},
               {v.find("котарак") + 2, "котарак"},
               {v.find("вдигам"), "вдигам котва"},
               {0, "[kat] n"}};
  for (const Case& c : cases) EXPECT_EQ(sense_around(v, c.offset), c.sense) << c.offset;
  EXPECT_EQ(sense_around("само текст", 3), "само текст");
}

}  // namespace
}  // namespace wb::entrytest
