#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/word_class_tests.h"
#include "morphology/inflection_types.h"
#include "tests/kit/data_builder.h"
#include "tests/morphology/morph_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Lemmas on the compiled-in inflection tables: маса and гледка are also
// adverbs here (ambiguous), Ангел is also a given name.
constexpr std::string_view kLemmas =
    "град 1\n"
    "ангел 1\n"
    "Ангел 206\n"
    "маса 41\n"
    "маса 188\n"
    "гледка 41\n"
    "гледка 188\n"
    "село 54\n"
    "опитам 186da\n"
    "отрупам 186da\n"
    "съм 142\n"
    "ох 190\n";

class WordClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    morphtest::install_real_types();
    ASSERT_GT(morphtest::load_lemmas(data_, kLemmas), 0);
  }
  static std::string w(std::string_view utf8) {
    std::string s;
    for (size_t i = 0; i < utf8.size();) {  // ˋ is the stored grave accent
      if (utf8.substr(i, 2) == "ˋ") {
        s += '`';
        i += 2;
      } else {
        s += utf8[i++];
      }
    }
    return cp1251::from_utf8(s);
  }
  testkit::DataBuilder data_;
};

TEST_F(WordClassTest, Interjections) {
  ASSERT_EQ(type_id_of_code("190"), kInterjectionTypeId);
  struct Case {
    const char* word;
    int expect;
  };
  const std::vector<Case> cases = {
      {"ДА", 1}, {"Напротив", 1}, {"дˋа", 1}, {"н-н-н-е", 1}, {"тцъ", 1}, {"ох", 1}, {"Ох", 1},
      {"да-а-а-а-а-а", 0}, {"град", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(is_mezhdumetie(w(c.word).c_str()), c.expect);
  }
}

TEST_F(WordClassTest, ParticiplesAndRelativePronouns) {
  struct Case {
    const char* participle;
    const char* pronoun;
    int expect;
  };
  const std::vector<Case> cases = {
      {"опитан", "който", 1}, {"опитан", "когото", 1}, {"опитана", "която", 1}, {"опитана", "Чиято", 1},
      {"опитана", "който", 0}, {"опитано", "к’вото", 1}, {"опитано", "к'вото", 1}, {"опитани", "които", 1},
      {"опитани", "което", 0}, {"била", "която", 0},  // an auxiliary's form never agrees
      {"бил", "който", 0}, {"опитаната", "която", 0},  // definite: no class
      {"град", "който", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.participle) + " " + c.pronoun);
    EXPECT_EQ(koito_ANAT_match(w(c.participle).c_str(), w(c.pronoun).c_str()), c.expect);
  }
}

TEST_F(WordClassTest, ParticiplesAndNouns) {
  struct Case {
    const char* noun;
    const char* participle;
    int expect;
  };
  const std::vector<Case> cases = {
      // Unambiguous nouns: gender and number decide.
      {"град", "опитан", 1}, {"град", "опитана", 0}, {"село", "опитано", 1}, {"село", "опитан", 0},
      {"градове", "опитани", 1}, {"села", "опитани", 1}, {"градове", "опитан", 0},
      {"град", "бил", 0},  // the auxiliary's forms
      // маса is ambiguous: only its pairs go on.
      {"маса", "отрупана", 1}, {"маса", "опитана", 0}, {"маси", "опитани", 1},
      // гледка is ambiguous too, but in the noun list.
      {"гледка", "опитана", 1}, {"гледка", "опитан", 0},
      // ангел matches the list only as written.
      {"ангел", "опитан", 1}, {"Ангел", "опитан", 0},
      // Forms the dictionary lacks: the stressed list of the participle's class.
      {"сˋедмица", "опитана", 1}, {"сˋедмица", "опитан", 0}, {"сˋедмица", "била", 1},
      {"крилˋото", "опитано", 1}, {"хˋората", "опитани", 1}, {"хˋората", "опитана", 0},
      {"родˋъ", "опитан", 1}, {"кˋотка", "опитана", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.noun) + " " + c.participle);
    EXPECT_EQ(noun_ANAT_match(w(c.noun).c_str(), w(c.participle).c_str()), c.expect);
  }
}

}  // namespace
}  // namespace wb
