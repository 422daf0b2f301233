// Membership in a translation-form set, the colouring of a neighbour's
// renderings and the orphan lemmas.
#include <gtest/gtest.h>

#include "base/pane_helpers.h"
#include "corpus/membership.h"
#include "foundation/pane_output.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {
namespace {

constexpr int kSet = 41, kTarget = 42;

class Membership : public CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    lemmas("котка 41\nдобър 78b\nпиша 159az\nсъм 142\nвана 41\nван 1\nмоя 188\n");
    load();
  }
  // A finished set of the given texts.
  void set(int slot, std::initializer_list<const char*> texts) {
    ResetGmake4(slot);
    for (const char* t : texts) PutInG4(slot, cp(t).c_str());
    FinishGmakeAlphaCase4(slot);
  }
  std::string match(const char* word, uint8_t prefix = 0, int slot = kSet) {
    const TokenCounter* e = check_in_G4_X(cp(word).c_str(), prefix, slot);
    return e ? u8(e->text) : "-";
  }
};

TEST_F(Membership, FormsFindTheirLemma) {
  set(kSet, {"котка", "добър", "пиша", "ми", "file"});
  const struct {
    const char* word;
    const char* entry;
  } kCases[] = {
      {"котка", "котка"}, {"котки", "котка"},  {"котката", "котка"}, {"КОТКИТЕ", "котка"},
      {"по-добър", "добър"}, {"най-добрата", "добър"}, {"пишеш", "пиша"}, {"ми", "ми"},
      {"file", "file"},   {"files", "-"},       {"", "-"},           {"куче", "-"},
  };
  for (const auto& c : kCases) EXPECT_EQ(match(c.word), c.entry) << c.word;
}

TEST_F(Membership, StrictNounsAreLookedUpByNumber) {
  gl_CORPUS_STRICT_NOUN = 1;
  set(kSet, {"котки"});
  EXPECT_EQ(match("котките"), "котки");
  EXPECT_EQ(match("котки"), "котки");
  set(kSet, {"котка"});
  EXPECT_EQ(match("котки"), "котка");  // an unarticled plural: by its lemma
  EXPECT_EQ(match("котката"), "котка");
}

TEST_F(Membership, PrefixMode) {
  set(kSet, {"компютър", "кот"});
  EXPECT_EQ(match("комп", 1), "компютър");
  EXPECT_EQ(match("котарак", 1), "кот");  // a 3-letter entry begins the word
  EXPECT_EQ(match("ко", 1), "-");         // two letters are not tried by prefix
  EXPECT_EQ(match("комп", 0), "-");
}

TEST_F(Membership, ColouringMarksOnlyWordsThatMayCount) {
  set(kSet, {"котка", "съм", "и"});
  Pane pane = &bottom_;
  const std::string line = cp("Аз съм с котка и я");
  WordbenchShowMessage(pane, line.c_str(), 0);
  EXPECT_EQ(color_cyrillic_from_array(pane, line.c_str(), line.c_str(), 0, kSet, 1), 1);
  // "котка" at 9: green from its second letter, its first underlined.
  platform::ex_set_sel(pane, 10, 14);
  EXPECT_EQ(platform::get_char_format(pane, platform::SCF_SELECTION).color, 0x00C000u);
  platform::ex_set_sel(pane, 9, 10);
  EXPECT_TRUE(platform::get_char_format(pane, platform::SCF_SELECTION).effects &
              platform::CFE_UNDERLINE);
  // "съм" and "и" are never coloured even though the set holds them.
  platform::ex_set_sel(pane, 3, 6);
  EXPECT_NE(platform::get_char_format(pane, platform::SCF_SELECTION).color, 0x00C000u);
  gl_RTF_NEIGHBOR = 0;
  EXPECT_EQ(color_cyrillic_from_array(pane, line.c_str(), line.c_str(), 0, kSet, 1), 0);
}

TEST_F(Membership, OneLetterWordIsColouredWholeBackwards) {
  set(kSet, {"я"});
  Pane pane = &bottom_;
  const std::string line = cp("ти я");
  WordbenchShowMessage(pane, line.c_str(), 0);
  EXPECT_EQ(color_cyrillic_from_array(pane, line.c_str() + 3, line.c_str(), 0, kSet, 0), 1);
  platform::ex_set_sel(pane, 3, 4);
  const platform::CharFormat f = platform::get_char_format(pane, platform::SCF_SELECTION);
  EXPECT_EQ(f.color, 0x006800u);
  EXPECT_TRUE(f.effects & platform::CFE_UNDERLINE);
}

TEST_F(Membership, OrphanLemmas) {
  set(kSet, {"по-добър"});
  ResetGmake4(kTarget);
  accrue_missing_bg_lemmas_from_string_to_G4(cp("съм по-добър с вани и котка").c_str(), kTarget,
                                            kSet);
  FinishGmakeAlphaCase4(kTarget);
  // "съм" is a form that never counts; по-добър is in the reference set;
  // вани has the lemmas вана and ван and вана is preferred.
  EXPECT_EQ(slot_texts(kTarget), (std::vector<std::string>{"вана", "котка"}));
}

}  // namespace
}  // namespace wb::corpustest
