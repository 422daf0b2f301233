// The joins the start folder's pack plans over its word forms: a form of a
// preferred stress, which the reading run asks for by its marked key, is
// joined under that key too, and the pack's choice of words passes such a
// form over only where that key joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "tests/kit/list_rows.h"
#include "tests/morphology/morph_fixture.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"

namespace wb {
namespace {

using speech_pack::PackKey;

class FolderJoinsTest : public testkit::ListRowsTest {
 protected:
  // жена's forms and колата (of кола), each of one reading.
  FolderJoinsTest()
      : forms_({{"жена", nullptr, "жена", type41_, 0},
                {"жената", nullptr, "жена", type41_, 1},
                {"жени", nullptr, "жена", type41_, 2},
                {"жените", nullptr, "жена", type41_, 3},
                {"колата", nullptr, "кола", type41_, 1}}) {}

  // The phonemes are espeak-ng's, once its Bulgarian voice is started.
  void SetUp() override {
    ListRowsTest::SetUp();
    std::string why;
    voice_ = speech_pack::espeak_bulgarian(why);
    ASSERT_TRUE(voice_) << why;
  }

  // Recorded: жена (the stem жен`а) and колата (the ending `ата).
  static std::vector<PackKey> keys() {
    return {{cp1251::from_utf8("жена"), cp1251::from_utf8("жен`а")},
            {cp1251::from_utf8("колата"), cp1251::from_utf8("кол`ата")}};
  }
  // Each word as the folder stresses it.
  static std::string stress_of(const std::string& word) {
    static const std::map<std::string, std::string> stressed = {
        {"жена", "жен`а"}, {"жената", "жен`ата"}, {"жени", "жен`и"}, {"жените", "жен`ите"}, {"колата", "кол`ата"}};
    const auto it = stressed.find(cp1251::to_utf8(word));
    return it == stressed.end() ? word : cp1251::from_utf8(it->second);
  }
  void prefer(const testkit::Rows& rows) { set_b(list_tables::b_list_row("b_S3_prefer"), rows); }

  static std::vector<std::string> words(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* w : utf8) out.push_back(cp1251::from_utf8(w));
    return out;
  }

 private:
  const int type41_ = type_id_of_code("41");
  speech_pack::Voice voice_;
  morphtest::HandTable forms_;
};

TEST_F(FolderJoinsTest, AFormOfAPreferredStressIsJoinedUnderItsMarkedKeyToo) {
  prefer({{"жената", "жен`ата"}});
  const speech_pack::PackJoins joins = speech_pack::folder_joins(keys(), stress_of);
  std::map<std::string, speech_pack::Phonemes> wanted;
  for (const speech_pack::JoinWord& w : joins.wanted) wanted[cp1251::to_utf8(w.word)] = w.phonemes;
  ASSERT_TRUE(wanted.count("жената")) << "espeak-ng gave no phonemes";
  ASSERT_TRUE(wanted.count("жен`ата"));
  EXPECT_EQ(wanted["жен`ата"], wanted["жената"]);
  EXPECT_TRUE(wanted.count("жени"));
  EXPECT_FALSE(wanted.count("жена"));  // a key of its own
  EXPECT_EQ(joins.sources.size(), 2u);
}

// The order's word жената, joined from жена's stem and колата's ending, is
// passed over for its join unless the reading run asks for it by a marked
// key no clip joins (ж`ената, a stress no source's stem has).
TEST_F(FolderJoinsTest, APreferredFormIsPassedOverOnlyWhereItsMarkedKeyJoins) {
  struct Case {
    const char* preferred;  // жената's preferred key, or none
    bool passed;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"жен`ата", true}, Case{"ж`ената", false}}) {
    SCOPED_TRACE(c.preferred ? c.preferred : "no preferred key");
    prefer(c.preferred ? testkit::Rows{{"жената", c.preferred}} : testkit::Rows{});
    std::vector<std::string> passed;
    const std::vector<std::string> recorded =
        speech_pack::recorded_words(words({"жената", "жени"}), 5, keys(), stress_of, &passed);
    EXPECT_EQ(passed, c.passed ? words({"жената"}) : words({}));
    EXPECT_EQ(recorded, c.passed ? words({"жени"}) : words({"жената", "жени"}));
  }
}

}  // namespace
}  // namespace wb
