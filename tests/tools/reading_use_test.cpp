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

// A reading of a lemma with no ranked form but the word itself counts as
// unused: the stress of a reading of the same part of speech that the
// ranks show wins over it (държ`ах of държа before д`ържах of държам);
// one of another part of speech decides nothing (the plural г`овори of
// говор against the present гов`ори), nor does the copula's.
class UnusedReadingTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("говоря 173az\nговор 7\nдържа 1784az\nдържам 186az\nходя 173az_\nсъм 142\nбия 163az\n"
         "въздържа 1784da\nвъздържам 186az\n",
         {{"b_stress_file3", {{"говоря_173az", "гов`оря"}, {"говор_7", "г`овор"}, {"държа_1784az", "държ`а"},
                              {"държам_186az", "д`ържам"}, {"ходя_173az_", "х`одя"}, {"бия_163az", "б`ия"},
                              {"въздържа_1784da", "въздърж`а"}, {"въздържам_186az", "възд`ържам"}}},
          {"b_bulgarian", {{"говори", "40"}, {"говоря", "300"}, {"говорят", "350"}, {"говорим", "400"},
                           {"държах", "900"}, {"държи", "200"}, {"държат", "250"}, {"държиш", "300"},
                           {"ходя", "100"}, {"ходиш", "120"}, {"ходят", "130"}, {"ходех", "500"},
                           {"съм", "2"}, {"е", "1"}, {"бях", "30"}, {"бие", "400"}, {"бият", "450"}, {"били", "20"}}}});
  }
};

TEST_F(UnusedReadingTest, AReadingOfNoRankedFormGivesWayToItsOwnPartOfSpeech) {
  ReadingUse use(word_form_lemmas());
  EXPECT_EQ(stresstest::u8(use.most_used(cp1251::from_utf8("държах"))), "държ`ах");
  EXPECT_EQ(use.most_used(cp1251::from_utf8("говори")), "");
  // The copula's бил`и, whose slot the ranks cannot weigh, before бия's.
  EXPECT_EQ(use.most_used(cp1251::from_utf8("били")), "");
  // The unranked въздържах takes държах's stress, which one of its
  // readings gives.
  EXPECT_EQ(use.most_used(cp1251::from_utf8("въздържах")), "");
  const std::vector<ListEntry> listed = most_used_readings(word_form_lemmas());
  EXPECT_NE(std::find(listed.begin(), listed.end(),
                      ListEntry{cp1251::from_utf8("въздържах"), cp1251::from_utf8("въздърж`ах")}),
            listed.end());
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
