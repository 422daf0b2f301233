// The reviewed table of lemma stresses: reading its lines, and the lists
// the start folder's build makes with it.
#include "tools/start_folder/reviewed_stress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "morphology/inflection_types.h"
#include "stress/inflected_stress.h"
#include "stress/stress_sets.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"
#include "tools/start_folder/stress_lists.h"

namespace wb::start_folder {
namespace {


// The input mixes a comment, a blank line, a line ending in CR LF and lines ending in LF alone.
// Only the three data lines become records, in the order they stand, so t[0] to t[2] can be
// checked by index.
TEST(ReviewedStress, ReadsEachLineWithItsVerdictAndEvidence) {
  const std::vector<ReviewedStress> t = read_reviewed_stress(
      "# a comment\n\nговоря verb говор`я corrected by=printed: printed гово́ря\r\nтака other так`а kept: espeak т`ака\n"
      "часът form час`ът corrected: the articled forms of час\n",
      "t.txt");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(stresstest::u8(t[0].word), "говоря");
  EXPECT_EQ(t[0].part, "verb");
  EXPECT_EQ(stresstest::u8(t[0].stressed), "говор`я");
  EXPECT_TRUE(t[0].corrected);
  EXPECT_EQ(t[0].sources, std::vector<std::string>{"printed"});
  // The evidence is what follows the colon, without the space before it or the carriage return
  // that ends this line.
  EXPECT_EQ(t[0].evidence, "printed гово́ря");
  EXPECT_EQ(t[0].line, 3);
  EXPECT_FALSE(t[1].corrected);
  EXPECT_EQ(t[2].part, "form");
}

// A correction is applied only where it names the second sources that
// agree with it; one that names none is kept out, with a warning naming
// its line.
TEST(ReviewedStress, ACorrectionWithoutSourcesIsNotApplied) {
  // Not const, because drop_unsupported_corrections below changes the table it is given.
  std::vector<ReviewedStress> t = read_reviewed_stress(
      "говоря verb гов`оря corrected by=printed,espeak: printed 6 times\n"
      "затова form зат`ова corrected: a reader alone\nтака other так`а kept: espeak т`ака\n",
      "t.txt");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].sources, (std::vector<std::string>{"printed", "espeak"}));
  EXPECT_TRUE(applied(t[0]));
  EXPECT_TRUE(t[1].corrected);
  EXPECT_FALSE(applied(t[1]));
  // A kept verdict has nothing to apply, so applied() is false here for another reason than for
  // t[1], which is a correction without sources.
  EXPECT_FALSE(applied(t[2]));
  const std::vector<std::string> warnings = drop_unsupported_corrections(t, "t.txt");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "t.txt:2: зат`ова names no second source (by=...): the correction is not applied");
  // This flag was true before the call, so the warning comes with a change to the table itself;
  // the correction that names its sources stays as it was.
  EXPECT_FALSE(t[1].corrected);
  EXPECT_TRUE(t[0].corrected);
}

TEST(ReviewedStress, ALineItCannotReadNamesItsFileAndLine) {
  // Each message is compared whole, so a change of wording in the reader must be made here too.
  // The three stress cases are two marks, no mark, and a mark in a different word (чет`а for
  // говоря).
  const std::pair<const char*, const char*> cases[] = {
      {"говоря verb говор`я corrected printed", "t.txt:2: no \":\" before the evidence"},
      {"говоря verbs говор`я corrected: x", "t.txt:2: unknown part of speech \"verbs\""},
      {"говоря verb говор`я fixed: x", "t.txt:2: the verdict is kept or corrected"},
      {"говоря verb гов`ор`я corrected: x", "t.txt:2: the stress is not one mark before a vowel of the word"},
      {"говоря verb говоря corrected: x", "t.txt:2: the stress is not one mark before a vowel of the word"},
      {"говоря verb чет`а corrected: x", "t.txt:2: the stress is not one mark before a vowel of the word"},
      {"говоря verb говор`я corrected:", "t.txt:2: no evidence"},
      {"говоря verb говор`я corrected extra: x", "t.txt:2: more fields than lemma, part, stress, verdict and sources"},
      {"говоря verb говор`я corrected by=forms extra: x",
       "t.txt:2: more fields than lemma, part, stress, verdict and sources"},
      {"говоря verb говор`я kept by=forms: x", "t.txt:2: sources stand only after \"corrected\""},
      {"говоря verb говор`я corrected by=forms,guess: x", "t.txt:2: unknown source \"guess\""},
      {"говоря verb говор`я corrected by=: x", "t.txt:2: \"by=\" names no source"},
  };
  for (const auto& [line, why] : cases) {
    SCOPED_TRACE(line);
    try {
      // The comment line put in front makes the tested line the second, which is why every
      // expected message says t.txt:2.
      read_reviewed_stress(std::string("# head\n") + line + "\n", "t.txt");
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), why);
    }
  }
}

// The table in the repository reads whole, each lemma and part once.
TEST(ReviewedStress, TheRepositorysTableReads) {
  std::ifstream in(std::string(WB_LIST_DATA_DIR) + "/reviewed_stress.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::vector<ReviewedStress> t = read_reviewed_stress(s.str(), "reviewed_stress.txt");
  // A file that did not open would leave the text empty, and the loop below would then pass with
  // nothing to check; this lower limit catches that.
  EXPECT_GE(t.size(), 1000u);
  // The part belongs to the key because one spelling may have two entries, as чета does as a verb
  // and as a noun. Lowercasing the word makes entries that differ only in case count as
  // duplicates.
  std::set<std::pair<std::string, std::string>> seen;
  for (const ReviewedStress& r : t)
    EXPECT_TRUE(seen.insert({cp1251::to_lower(r.word), r.part}).second) << stresstest::u8(r.word) << " " << r.part;
}

// Every correction of the table in the repository names its second
// sources: the build would leave out one that does not.
TEST(ReviewedStress, EveryCorrectionInTheRepositorysTableNamesItsSources) {
  std::ifstream in(std::string(WB_LIST_DATA_DIR) + "/reviewed_stress.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::vector<ReviewedStress> t = read_reviewed_stress(s.str(), "reviewed_stress.txt");
  for (const std::string& w : drop_unsupported_corrections(t, "reviewed_stress.txt")) ADD_FAILURE() << w;
}

// Loads a small lexicon before each test. It holds чета under two type codes, 145az and 41b, so a
// test can tell whether a correction of one reaches the other.
class ReviewedListsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override { load("говоря 173az\nчета 145az\nчета 41b\nчас 1\n", {}); }
  static std::string preferred(const char* word) {
    // Zero-filled, so the result reads as an empty string if the lookup writes nothing.
    char out[64] = {};
    get_preferred_stress(cp1251::from_utf8(word).c_str(), out);
    return stresstest::u8(out);
  }
};

TEST_F(ReviewedListsTest, CorrectedStressesReplaceThePrintedOnes) {
  // The printed text puts an acute after the stressed vowel, while the reviewed lines put a
  // backtick before it. Its <v> and <n> headings give чета once as a verb and once as a noun, both
  // printed че́та.
  const std::vector<DictionaryStress> printed =
      dictionary_stresses("speak гово́ря\nspeaks гово́ри\nread <v>\nче́та\nband <n>\nче́та\nthe hour ча́сът\n");
  const std::vector<ReviewedStress> reviewed = read_reviewed_stress(
      "говоря verb говор`я corrected by=forms: x\nчета verb чет`а corrected by=forms: x\nчета noun ч`ета kept: x\n"
      "часът form час`ът corrected by=rule: x\nчаса form час`а corrected: no source\n",
      "t.txt");
  StressListCounts counts;
  // The reviewed table goes in without drop_unsupported_corrections, so the list maker itself has
  // to pass over часа, whose correction names no source.
  const StressLists lists = make_stress_lists(printed, {}, &counts, {}, &reviewed);
  EXPECT_EQ(counts.reviewed, 2);  // говоря and чета, the verbs
  EXPECT_EQ(counts.reviewed_forms, 1);  // часът; часа names no source
  // A named object lives to the end of the test; the calls below are not handed the lists, so they
  // must run while it exists.
  const InstalledStressLists installed(lists);
  // The verbs' paradigms follow the corrected lemmas; the noun keeps its
  // printed stress; the printed гово́ри of a corrected lemma is no evidence.
  char built[64] = {};
  const std::u16string govorya = cp1251::utf8_to_utf16("говоря"), cheta = cp1251::utf8_to_utf16("чета");
  // Every call writes into the same buffer, so the result is returned as a string of its own
  // before the next call overwrites it.
  const auto form = [&](const std::u16string& lemma, const char* code, int index) {
    stressed_form_of_lemma(lemma.c_str(), built, type_id_of_code(code), index);
    return stresstest::u8(built);
  };
  EXPECT_EQ(form(govorya, "173az", 2), "говор`и");
  EXPECT_EQ(form(govorya, "173az", 6), "говор`их");
  EXPECT_EQ(form(cheta, "145az", 2), "чет`е");
  // The same lemma as the line above with the other type code: the verb gives чет`е from the
  // corrected чет`а, while the noun stays ч`ета.
  EXPECT_EQ(form(cheta, "41b", 0), "ч`ета");
  EXPECT_EQ(preferred("говори"), "говор`и");
  // The printed text has ча́сът, so this result can only come from the reviewed form line.
  EXPECT_EQ(preferred("часът"), "час`ът");
}

}  // namespace
}  // namespace wb::start_folder
