// Locate selects where the passage renders the clicked word: its own
// translation when the passage holds one, else the word at its place, read
// off the neighbours whose renderings the passage holds once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "corpus/aligner.h"
#include "foundation/gmake.h"
#include "tests/corpus/aligner_fixture.h"

namespace wb::corpustest {
namespace {

class AlignerPlace : public AlignerWorld {
 protected:
  void SetUp() override {
    AlignerWorld::SetUp();
    lemmas("котка 41\nмаса 41\nкнига 41\nстена 41\nлампа 41\nврата 41\nкола 41\nрека 41\nптица 41\nгора 41\n");
    translations(0, {{"cat", "котка"}, {"table", "маса"}, {"book", "книга"}, {"wall", "стена"}, {"lamp", "лампа"},
                     {"door", "врата"}, {"car", "кола"}, {"river", "река"}, {"bird", "птица"}, {"forest", "гора"}});
    load();
    tables();
    start_dir = data_.start_dir();
    gl_CORPUS_PLACE = 1;
  }
  // Clicks the nth English word `word`; the selected Bulgarian word, or ""
  // when only the caret was placed.
  std::string click(const char* word, int nth = 0) {
    const TextToken& t = sen_floorR[en_index(word, nth)];
    right_.set_selection({t.offset, t.offset + long(std::strlen(t.word))});
    find_bg_part(kAlignLocate, 0, 0, 0, 0);
    const platform::CHARRANGE sel = bg_pane_.get_selection();
    if (sel.cpMin == sel.cpMax) return "";
    for (const TextToken* b = sen_floor2; b < sen_nd2; ++b)
      if (b->offset == sel.cpMin) return u8(b->word);
    return "?";
  }
};

TEST_F(AlignerPlace, TheClickedWordIsSelectedWhereThePassageRendersIt) {
  const struct {
    const char *en, *bg, *clicked, *selected;
  } kCases[] = {
      // Its own translation, as before.
      {"The cat sat on the table.", "Котката седна на масата.", "table", "масата"},
      // Between two placed neighbours, at the same share of the way.
      {"The cat sat on the table.", "Котката седна на масата.", "sat", "седна"},
      // One side placed: as many tokens away from it.
      {"The cat slept well.", "Котката спа добре.", "slept", "спа"},
      // The articles of the way have no Bulgarian words of their own.
      {"Yesterday we read the book.", "Вчера четохме книгата.", "read", "четохме"},
      // A neighbour rendered twice in the passage fixes no place: the next
      // one out does.
      {"The cat met the book, the cat sat by the table.", "Котката срещна книгата, котката седна до масата.", "sat",
       "седна"},
      // Nothing placed: the caret goes to the passage's end.
      {"We went home.", "Отидохме си.", "went", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.en) + " / " + c.clicked);
    english(c.en);
    bulgarian(c.bg);
    EXPECT_EQ(click(c.clicked), c.selected);
  }
}

TEST_F(AlignerPlace, WithoutThePlaceOptionOnlyATranslationIsSelected) {
  gl_CORPUS_PLACE = 0;
  english("The cat sat on the table.");
  bulgarian("Котката седна на масата.");
  EXPECT_EQ(click("table"), "масата");
  EXPECT_EQ(click("sat"), "");  // the caret at the passage's end
}

TEST_F(AlignerPlace, InALongerTextTheWordIsPlacedInItsOwnSentence) {
  // The passage spans several sentences; the clicked verb has no
  // translation, its sentence's nouns have.
  english("The cat sat on the table. A book lay near the wall. The lamp stood by the door. "
          "The car went along the river. A bird flew over the forest.");
  bulgarian("Котката седна на масата. Една книга лежеше до стената. Лампата стоеше до вратата. "
            "Колата мина покрай реката. Една птица прелетя над гората.");
  EXPECT_EQ(click("stood"), "стоеше");
  EXPECT_EQ(click("lay"), "лежеше");
  EXPECT_EQ(click("went"), "мина");
}

TEST_F(AlignerPlace, WithoutThePlaceOptionTheClickedWordsOwnRenderingIsSelected) {
  gl_CORPUS_PLACE = 0;
  const struct {
    const char *en, *bg, *clicked;
    int nth;
    long selected;  // index of the selected Bulgarian token; -1: none
  } kCases[] = {
      // A rendering repeated in the passage: the one at the clicked word's
      // place, not the first.
      {"The cat sat on the table. A bird saw the cat by the door.",
       "Котката седна на масата. Птица видя котката до вратата.", "cat", 1, 6},
      {"The cat sat on the table. A bird saw the cat by the door.",
       "Котката седна на масата. Птица видя котката до вратата.", "cat", 0, 0},
      // Names, commands and numbers that the translation keeps as they stand.
      {"Convert the names to UTF-8 now.", "Преобразувай имената в UTF-8 сега.", "UTF-8", 0, 3},
      {"Run git status on the table.", "Изпълни git status на масата.", "git", 0, 1},
      {"The cat waited 15 seconds.", "Котката чака 15 секунди.", "15", 0, 2},
      // An article stands for nothing, even where a Latin "a" stands.
      {"The cat chose a table.", "Котката избра a) маса.", "a", 0, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.en) + " / " + c.clicked);
    english(c.en);
    bulgarian(c.bg);
    click(c.clicked, c.nth);
    const platform::CHARRANGE sel = bg_pane_.get_selection();
    long selected = -1;
    for (const TextToken* b = sen_floor2; sel.cpMin != sel.cpMax && b < sen_nd2; ++b)
      if (b->offset == sel.cpMin) selected = long(b - sen_floor2);
    EXPECT_EQ(selected, c.selected);
  }
}

TEST_F(AlignerPlace, SetZeroHoldsTheWholeWindowAgainAfterThePlacing) {
  english("The cat met the book by the table.");
  bulgarian("Котката срещна книгата до масата.");
  EXPECT_EQ(click("met"), "срещна");
  for (const char* word : {"котката", "книгата", "масата"})
    EXPECT_FALSE(match_bg_word(cp(word).c_str(), false).form.empty()) << word;
}

}  // namespace
}  // namespace wb::corpustest
