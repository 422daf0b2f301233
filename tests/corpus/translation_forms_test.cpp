// Translation-form sets built from small translation sets and a lemma list
// run through the real inflection types.
#include <gtest/gtest.h>

#include <algorithm>

#include "corpus/translation_forms.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {
namespace {

constexpr int kSlot = 40;

class TranslationForms : public CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    lemmas("котка 41\nдобър 78b\nпиша 159az\nсъм 142\nбъда 143\nград 1\n");
    translations(0, {{"cat", "котките"}, {"kitten", "котки"}, {"town", "град"}});
    translations(7, {{"best", "най-добър"}, {"better", "по-добър"}, {"good", "По-добър"},
                     {"okay", "пО-добър"}});
    translations(13, {{"be", "съм"}, {"write", "пиша"}});
    translations(29, {{"Sofia", "СОФИЯ"}, {"a", "един"}, {"ab", "аб"}, {"boys", "момчета"},
                      {"etc", "... 12"}, {"hello", "здравей"}, {"let's", "нека"}});
    translations(30, {{"John", "Джон"}, {"Kennedy", "Джон Кенеди"}, {"Sofia", "София"}});
    translations(58, {{"only58", "нещо"}});
    translations(60, {{"not", "не никак"}});
    translations(61, {{"only61", "нещо"}});
    translations(62, {{"the", "този"}});
    load();
  }

  std::vector<std::string> forms(const char* word, uint8_t loose = 0, uint8_t with_not = 1) {
    make_G4_X(cp(word).c_str(), kSlot, 0, loose, with_not);
    std::vector<std::string> v = slot_texts(kSlot);
    std::sort(v.begin(), v.end());
    return v;
  }
};

using V = std::vector<std::string>;

TEST_F(TranslationForms, GroupRulesAndSkippedWords) {
  const struct {
    const char* word;
    uint8_t loose;
    V expected;
  } kCases[] = {
      {"cat", 0, {"котка"}},           // articled plural: the lemma
      {"kitten", 0, {"котка"}},        // unarticled plural: the lemma
      {"better", 0, {"добър"}},        // по- is dropped before the adjective rule
      {"best", 0, {"добър"}},
      {"good", 0, {"добър"}},          // По- too
      {"okay", 0, {"пО-добър"}},       // пО- is no prefix: the word-split rule
      {"write", 0, {"пиша"}},
      {"be", 0, {}},                   // a form of "съм" in an az-verb group
      {"hello", 0, {"здравей"}},
      {"etc", 0, {}},                  // no letter: nothing, not the text either
      {"John's", 0, {"Джон"}},         // possessive dropped
      {"Kennedy", 0, {"Джон", "Кенеди"}},
      {"boys'", 0, {"момчета"}},
      {"let's", 0, {"нека"}},          // a contraction, looked up as it stands
      {"ab's", 0, {}},                 // four characters: not shortened
      {"a", 1, {}},                    // always skipped
      {"The", 0, {}},                  // skipped without loose
      {"the", 1, {"този"}},            // group 62 with loose
      {"only58", 1, {}},               // groups 58 and 61 never count
      {"only61", 1, {}},
      {"not", 0, {"никак"}},           // group 60 with with-not; "не" never counts
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    V expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(forms(c.word, c.loose), expected);
  }
  EXPECT_EQ(forms("not", 0, 0), V{});
}

TEST_F(TranslationForms, LooseTakesTheFormsOfSam) {
  V with = forms("be", 1);
  EXPECT_FALSE(with.empty());
  EXPECT_EQ(forms("be", 0), V{});
}

TEST_F(TranslationForms, StrictNounsKeepTheirNumber) {
  gl_CORPUS_STRICT_NOUN = 1;
  EXPECT_EQ(forms("cat"), V{"котки"});     // articled plural: the plural
  EXPECT_EQ(forms("kitten"), V{"котки"});  // unarticled plural: itself
  EXPECT_EQ(forms("town"), V{"град"});
}

TEST_F(TranslationForms, TextsDifferingInCaseBecomeOneEntry) {
  make_G4_X("Sofia", kSlot, 0, 0, 1);
  const V v = slot_texts(kSlot, true);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0] == "СОФИЯ:2" || v[0] == "София:2") << v[0];
}

TEST_F(TranslationForms, NegativeGroupsAlone) {
  make_G4_X_Real_NotNot("only61", kSlot, 0, 1);
  EXPECT_EQ(slot_texts(kSlot), V{"нещо"});
  make_G4_X_Real_NotNot("not", kSlot, 0, 2);
  EXPECT_EQ(slot_texts(kSlot), V{"никак"});
  make_G4_X_Real_NotNot("the", kSlot, 0, 0);  // "the" is skipped here always
  EXPECT_EQ(slot_texts(kSlot), V{});
}

TEST_F(TranslationForms, FromTextLeavesOutTheExcludedWordInAnyCase) {
  make_G4_X_from_array("John's cat, the boys' town", kSlot, "CAT", 1);
  V v = slot_texts(kSlot);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (V{"Джон", "град", "момчета", "този"}));
  make_G4_X_from_array("John's cat", kSlot, "cat", 0);
  v = slot_texts(kSlot);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (V{"Джон", "котка"}));
}

TEST(TranslationFormWords, PossessiveAndComparative) {
  const struct {
    const char* in;
    const char* out;
  } kPossessive[] = {{"John's", "John"}, {"girls'", "girls"}, {"it's", "it's"},
                     {"that's", "that's"}, {"ab's", "ab's"}, {"JAMES'S", "JAMES"}};
  for (const auto& c : kPossessive) {
    char out[128];
    strip_possessive(c.in, out);
    EXPECT_STREQ(out, c.out) << c.in;
  }
  const struct {
    const char* in;
    const char* out;
  } kPrefix[] = {{"по-добър", "добър"}, {"По-добър", "добър"}, {"пО-добър", "пО-добър"},
                 {"най-добър", "добър"}, {"Най-добър", "добър"}, {"по-", "по-"}, {"най-а", "най-а"}};
  for (const auto& c : kPrefix) {
    const std::string w = cp(c.in);
    EXPECT_EQ(u8(strip_comparative(w.c_str())), c.out) << c.in;
  }
}

}  // namespace
}  // namespace wb::corpustest
