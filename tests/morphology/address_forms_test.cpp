#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "morphology/address_forms.h"
#include "morphology/inflection_types.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

const char* a(const char* utf8) {
  static std::deque<std::string> keep;
  return keep.emplace_back(cp1251::from_utf8(utf8)).c_str();
}

// The real inflection types (their codes and noun flags), a hand-made
// word-form table and a two-word b_bulgarian_obrasht.
class AddressFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    morphtest::install_real_types();
    neuter_ = type_id_of_code("54");
    ASSERT_GT(neuter_, 133);
    for (int t : {1, 31, 74, 104, neuter_}) ASSERT_TRUE(ascii_noun[t]) << t;
    saved_ = b_glob[kListObrasht];
    list_ = {{a("градът"), nullptr}, {a("колега"), nullptr}};
    b_glob[kListObrasht].first = list_.data();
    b_glob[kListObrasht].count = long(list_.size());
  }
  void TearDown() override { b_glob[kListObrasht] = saved_; }
  int neuter_ = -1;
  ListInfo saved_;
  std::vector<WordPair> list_;
};

// Rows sorted by form. Analyses texts: (lemma code part-of-speech suf:N).
morphtest::HandTable table(int neuter) {
  return morphtest::HandTable({
      {"бате", nullptr, "бате", 494, 0},
      {"вввв", "(вввв 306 обр. suf:0), (вввв 188 нар. suf:0)"},
      {"гггг", "(гггг 1a същ. suf:0), (гггг 1a същ. suf:6)"},
      {"граде", nullptr, "град", 1, 6},
      {"градът", nullptr, "град", 1, 2},
      {"дддд", "(д 1a същ. suf:0), (дд 41a същ. suf:2)"},
      {"ееее", "(а 1a същ. suf:0), (б 1a същ. suf:0), (в 1a същ. suf:0), (г 1a същ. suf:0), "
               "(д 1a същ. suf:0)"},
      {"жено", nullptr, "жена", 104, 4},
      {"жжжж", "(ж 1a същ. suf:0), (ж 1a същ. suf:1)"},
      {"зззз", "(з 1a същ. suf:0), (зз 41a същ. suf:0)"},
      {"ииии", "(и 41a същ. suf:0), (ии 1a същ. suf:0)"},
      {"кккк", "(к 1a същ. suf:0), (кк 54 същ. suf:0), (ккк 41a същ. suf:0)"},
      {"лллл", "(л 1a същ. suf:0), (лл 41a същ. suf:0), (ллл 41a същ. suf:0)"},
      {"мммм", "(м 1a същ. suf:0), (мм 1a същ. suf:0), (ммм 41a същ. suf:0), "
               "(мммм 41a същ. suf:0)"},
      {"нннн", "(н 1a същ. suf:0), (нн 54 същ. suf:0), (ннн 41a същ. suf:0), "
               "(нннн 41a същ. suf:0)"},
      {"очила", nullptr, "очила", 74, 0},
      {"писано", nullptr, "писано", 104, 4},
      {"пппп", nullptr, "пппп", 31, 6},
      {"село", nullptr, "село", neuter, 0},
      {"стол", nullptr, "стол", 1, 0},
  });
}

TEST_F(AddressFormsTest, AddressForms) {
  morphtest::HandTable t = table(neuter_);
  struct {
    const char* word;
    int expected;
  } cases[] = {
      {"колега", 1},   // listed, unknown to the word forms
      {"градът", 1},   // listed, whatever its analyses
      {"граде", 1},    // masculine vocative (form 6)
      {"стол", 0},     // the plain singular
      {"гггг", 0},     // the first analysis decides
      {"пппп", 1},     // type 8f
      {"жено", 1},     // feminine vocative (form 4)
      {"писано", 0},   // never from the feminine step
      {"ПИСАНО", 0},
      {"бате", 1},     // only the address-form class
      {"вввв", 0},     // the class and an adverb
      {"мадам", 1},
      {"МаДаМ", 1},
      {"маса", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(is_obrasht(a(c.word)), c.expected) << c.word;
  EXPECT_EQ(is_obrasht(nullptr), 0);
}

TEST_F(AddressFormsTest, FixedAddressWords) {
  for (const char* w : {"господин", "ГОСПОДИН", "Миличък", "ск`ъпи", "скъпи", "сладурче",
                        "многоуважаема", "везирю"})
    EXPECT_EQ(is_obrasht2(a(w)), 1) << w;
  for (const char* w : {"господине", "скъп", "ск'ъпи", "мадам", ""})
    EXPECT_EQ(is_obrasht2(a(w)), 0) << w;
  EXPECT_EQ(is_obrasht2(nullptr), 0);
}

TEST_F(AddressFormsTest, NounAvailability) {
  morphtest::HandTable t = table(neuter_);
  struct {
    const char* word;
    int plural, male, female, neut, male_plural, female_plural, male_female;
  } cases[] = {
      {"стол", 0, 1, 0, 0, 0, 0, 0},
      {"градът", 0, 1, 0, 0, 0, 0, 0},
      {"жено", 0, 0, 1, 0, 0, 0, 0},
      {"село", 0, 0, 0, 1, 0, 0, 0},
      {"очила", 1, 1, 0, 0, 0, 0, 0},   // 31b in form 0 counts as plural
      {"дддд", 1, 1, 0, 0, 1, 1, 0},    // masculine singular + feminine plural
      {"жжжж", 0, 1, 0, 0, 0, 0, 0},    // one reading, listed twice
      {"зззз", 0, 1, 1, 0, 0, 0, 1},
      {"ииии", 0, 1, 1, 0, 0, 0, 0},    // feminine first
      {"кккк", 0, 1, 1, 1, 0, 0, 0},    // a neuter reading in the middle
      {"лллл", 0, 1, 1, 0, 0, 0, 1},
      {"мммм", 0, 1, 1, 0, 0, 0, 1},    // four readings
      {"нннн", 0, 1, 1, 1, 0, 0, 0},
      {"ееее", 0, 0, 0, 0, 0, 0, 0},    // five readings
      {"бате", 0, 0, 0, 0, 0, 0, 0},    // no noun reading
      {"маса", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const char* w = a(c.word);
    EXPECT_EQ(has_noun_plural(w), c.plural);
    EXPECT_EQ(has_noun_male_singular(w), c.male);
    EXPECT_EQ(has_noun_female_singular(w), c.female);
    EXPECT_EQ(has_noun_neut_singular(w), c.neut);
    EXPECT_EQ(has_noun_both_male_plural(w), c.male_plural);
    EXPECT_EQ(has_noun_both_female_plural(w), c.female_plural);
    EXPECT_EQ(has_noun_both_male_female_edinstveno_chislo(w), c.male_female);
  }
  EXPECT_EQ(has_noun_plural(nullptr), 0);
  EXPECT_EQ(has_noun_both_male_female_edinstveno_chislo(""), 0);
}

// The vocatives of the classes the address check lists, made by the real
// tables from a loaded lemma list; every listed class makes one, and so do
// брат, колега, чорбаджия, зет and човек.
TEST(AddressFormsRealTablesTest, VocativesOfTheListedClasses) {
  morphtest::install_real_types();
  reset_list_store();
  testkit::DataBuilder d;
  ASSERT_GT(morphtest::load_lemmas(d, "министър 38b\nпетел 38a\nмъж 24\nкон 24a\nгений 21\n"
                                      "певец 8c\nпедагог 9b\nвятър 4\nовца 43e\nорел 6\n"
                                      "козел 8d\nмонах 9c\nден 12\nприятел 31a\n"
                                      "пророк 29\nгосподар 31d\nбай 32d\nкрал 35\n"
                                      "брат 10\nколега 17\nчорбаджия 32b\nчовек 38c\n"),
            0);
  struct {
    const char* word;
    int expected;
  } cases[] = {
      {"министре", 1}, {"министър", 0}, {"министри", 0}, {"петле", 1},   {"петел", 0},
      {"мъжо", 1},     {"мъжа", 0},     {"коньо", 1},    {"гению", 1},   {"певецо", 1},
      {"педагоже", 1}, {"ветре", 1},    {"вятър", 0},    {"овцо", 1},    {"овца", 0},
      {"орли", 0},     {"орел", 0},     {"козле", 1},    {"козли", 0},   {"монаше", 1},
      {"монаси", 0},   {"дене", 1},     {"дни", 0},       {"пророче", 1}, {"пророци", 0},
      {"господарю", 1}, {"господаря", 0}, {"байо", 1},   {"бая", 0},     {"кралю", 1},
      {"краля", 0},    {"крале", 0},    {"брате", 1},    {"братя", 0},   {"колего", 1},
      {"колеги", 0},   {"чорбаджийо", 1}, {"човече", 1}, {"хора", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(is_obrasht(a(c.word)), c.expected) << c.word;
  reset_bgmul();
  reset_settings();
  morphtest::install_fixture_types();
}

}  // namespace
}  // namespace wb
