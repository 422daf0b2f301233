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
    const std::vector<std::pair<std::string, double>> by = use.by_stress(cp1251::from_utf8(word));
    ASSERT_EQ(by.size(), 2u);
    EXPECT_EQ(stresstest::u8(by[0].first), stressed);
    EXPECT_GE(by[0].second, kReadingMargin * by[1].second);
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

}  // namespace
}  // namespace wb::start_folder
