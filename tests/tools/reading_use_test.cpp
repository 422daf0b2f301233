// The reading of a homograph real text uses most, from the word list's
// ranks: a preposition's own use against a verb's slot, a noun's plural
// against another noun's articled form.
#include "tools/start_folder/reading_use.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stress/inflected_stress.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"
#include "tools/start_folder/stress_lists.h"

namespace wb::start_folder {
namespace {


class ReadingUseTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    // The slots' shares come from the lemmas whose forms are theirs alone
    // (книга, стол, преда's other forms).
    load("преди 192\nпреда 145az\nкола 41\nкол 1\nкнига 41\nстол 1\n",
         {{"b_stress_file3", {{"преди_192", "пр`еди"}, {"преда_145az", "пред`а"}, {"кола_41", "кол`а"}}},
          {"b_bulgarian",
           {{"преди", "5"}, {"преда", "900"}, {"преде", "950"}, {"предох", "990"}, {"кола", "50"},
            {"колата", "40"}, {"коли", "60"}, {"колите", "70"}, {"кол", "800"}, {"колът", "900"},
            {"колове", "950"}, {"книга", "30"}, {"книгата", "45"}, {"книги", "80"}, {"книгите", "90"},
            {"стол", "100"}, {"стола", "300"}, {"столът", "400"}, {"столове", "500"}}}});
  }
};

TEST_F(ReadingUseTest, TheMostUsedReadingsStressComesFirst) {
  ReadingUse use(word_form_lemmas());
  const std::pair<const char*, const char*> cases[] = {{"преди", "пр`еди"}, {"кола", "кол`а"}};
  const std::vector<ListEntry> most_used = most_used_readings(word_form_lemmas());
  for (const auto& [word, stressed] : cases) {
    SCOPED_TRACE(word);
    const std::vector<StressUse> by = use.by_stress(cp1251::from_utf8(word));
    ASSERT_EQ(by.size(), 2u);
    EXPECT_EQ(stresstest::u8(by[0].form), stressed);
    EXPECT_GE(by[0].use, kReadingMargin * by[1].use);
    EXPECT_EQ(stresstest::u8(use.most_used(cp1251::from_utf8(word))), stressed);
    // Given as the word's stress unless its first reading gives it already.
    char first[64] = {};
    get_stress_from_nonlemma(cp1251::from_utf8(word).c_str(), first);
    const bool listed = std::find(most_used.begin(), most_used.end(),
                                  ListEntry{cp1251::from_utf8(word), cp1251::from_utf8(stressed)}) != most_used.end();
    EXPECT_NE(listed, stresstest::u8(first) == stressed);
  }
  // A word its readings stress alike has no entry.
  EXPECT_TRUE(use.by_stress(cp1251::from_utf8("колите")).empty());
}

// A reading whose lemma stress is only guessed outweighs no reading whose
// lemma stress the dictionary gives: the guessed adverb до́бро does not
// take добро from добър's neuter, however its use is counted.
class GuessedReadingTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("добро 188\nдобър 80\n",
         {{"b_stress_file3", {{"добър_80", "доб`ър"}}},
          {"b_stress_file32", {{"добро_188", "д`обро"}}},
          {"b_bulgarian", {{"добро", "85"}, {"добър", "600"}, {"добра", "700"}, {"добри", "750"}}}});
  }
};

TEST_F(GuessedReadingTest, AGuessOutweighsNoStressTheDictionaryGives) {
  ReadingUse use(word_form_lemmas(), [](const std::string& key) { return key == cp1251::from_utf8("добро_188"); });
  const std::vector<StressUse> by = use.by_stress(cp1251::from_utf8("добро"));
  ASSERT_EQ(by.size(), 2u);
  EXPECT_EQ(stresstest::u8(by[0].form), "д`обро");  // the most used by the ranks
  EXPECT_EQ(use.most_used(cp1251::from_utf8("добро")), "");
  ReadingUse unsure(word_form_lemmas());  // no lemma stress known as a guess
  EXPECT_EQ(stresstest::u8(unsure.most_used(cp1251::from_utf8("добро"))), "д`обро");
}

}  // namespace
}  // namespace wb::start_folder
