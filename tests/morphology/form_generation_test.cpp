/*
 * Tests how word forms are generated from compiled-in ending lists and inflection type tables. The
 * code under test works on CP1251 bytes and writes candidates into global G4 slots, while the
 * literals here are UTF-8, so words are converted on the way in and slot entries on the way out.
 * The fixture installs a small set of types, loads settings and sets the G4 limits before each
 * test, and undoes this afterwards. Since later calls reuse the same slot, a test copies the slot
 * into a set before it generates again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "tests/kit/data_builder.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;

// One Cyrillic letter is one byte in CP1251 but two in UTF-8, so lengths and ending matches only
// hold on the converted word.
std::string cp(const char* utf8) { return cp1251::from_utf8(utf8); }

// The entries of a G4 slot as UTF-8 texts.
std::set<std::string> slot_texts(int slot) {
  // A slot with no storage reads as an empty set, so tests cannot tell it from one that was
  // emptied.
  std::set<std::string> out;
  if (!g_floor4[slot]) return out;
  // The entries run from g_floor4[slot] up to, but not including, g_nd4[slot]. Collecting them in
  // a set drops order and repeats.
  for (const TokenCounter* t = g_floor4[slot]; t < g_nd4[slot]; ++t)
    out.insert(cp1251::to_utf8(t->text));
  return out;
}

// The type tables, settings and G4 slots are global, so each test sets them up anew and can change
// them freely in its body.
class FormGenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    morphtest::install_fixture_types();
    // The settings must be on disk before init_settings reads the start directory, and the G4
    // limits are set up only once they are loaded.
    d_.write_settings();
    init_settings(d_.start_dir());
    init_gmake4_limits();
  }
  void TearDown() override {
    gmake_release_all();
    reset_settings();
    // Tests swap in the fixture types or edited rows, so the real ones go back for whatever runs
    // next in the process.
    morphtest::install_real_types();
  }
  // Type codes are strings such as "145az". The functions take the index that belongs to a code,
  // which is valid from 0 to kTypeCount - 1.
  int id(const char* code) { return type_id_of_code(code); }
  DataBuilder d_;
};

// ------------------------------------------------------------ ending lists

TEST_F(FormGenerationTest, EndingListsHoldTheirCompiledInRows) {
  // Count, first row and last row together catch a list that was shortened, extended or shifted at
  // either end.
  struct {
    const SuffixRow* rows;
    int count, expected;
    const char* first_utf8;
    const char* last_utf8;
  } lists[] = {
      {gl_suf_noun1, gl_suf_noun1_ct, 7, "ие", "ичка"},
      {gl_suf_noun2, gl_suf_noun2_ct, 9, "ието", "ичката"},
      {gl_suf_noun3, gl_suf_noun3_ct, 5, "ия", "ливости"},
      {gl_suf_noun4, gl_suf_noun4_ct, 5, "ията", "ливостите"},
      {gl_suf_noun5, gl_suf_noun5_ct, 2, "ий", "иус"},
      {gl_suf_adj1, gl_suf_adj1_ct, 30, "ионалистки", "ки"},
      {gl_suf_adj2, gl_suf_adj2_ct, 32, "ионалисткия", "кия"},
      {gl_suf_adj3, gl_suf_adj3_ct, 32, "ионалисткият", "кият"},
      {gl_suf_adj4, gl_suf_adj4_ct, 32, "ионалистка", "ка"},
      {gl_suf_adj5, gl_suf_adj5_ct, 32, "ионалистката", "ката"},
      {gl_suf_adj6, gl_suf_adj6_ct, 32, "ионалистко", "ко"},
      {gl_suf_adj7, gl_suf_adj7_ct, 32, "ионалисткото", "кото"},
      {gl_suf_adj8, gl_suf_adj8_ct, 16, "ионистични", "ови"},
      {gl_suf_adj9, gl_suf_adj9_ct, 32, "ионалистките", "ките"},
      {gl_suf_all, gl_suf_all_ct, 207, "", "ствата"},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.first_utf8);
    EXPECT_EQ(l.count, l.expected);
    EXPECT_EQ(cp1251::to_utf8(l.rows[0].text), l.first_utf8);
    EXPECT_EQ(cp1251::to_utf8(l.rows[l.count - 1].text), l.last_utf8);
  }
  // Repeated texts stay as stored: "ци" and "ците" twice, "ен" twice.
  int ci = 0;
  // The comparison binds tighter than +=, so each matching row adds 1.
  for (int i = 0; i < gl_suf_all_ct; ++i) ci += cp("ци") == gl_suf_all[i].text;
  EXPECT_EQ(ci, 2);
}

// Every ending list row by row, in order (ending_lists.inc).
TEST(EndingLists, EveryRowAsListed) {
  struct Listed {
    const char* name;
    const SuffixRow* rows;
    int count;
    std::vector<const char*> endings;  // UTF-8
  };
  // The included file supplies the initialisers of this array, so each of its entries must follow
  // the field order of Listed.
  const Listed listed[] = {
#include "tests/morphology/ending_lists.inc"
  };
  for (const Listed& l : listed) {
    SCOPED_TRACE(l.name);
    // Comparing whole vectors checks number, text and order at once, and a failure prints both
    // lists.
    std::vector<std::string> have, want(l.endings.begin(), l.endings.end());
    for (int i = 0; i < l.count; ++i) have.push_back(cp1251::to_utf8(l.rows[i].text));
    EXPECT_EQ(have, want);
  }
}

TEST_F(FormGenerationTest, StartUpSetsEndPointersAndLengths) {
  // A stored length is spoiled on purpose: the loop below passes only if init_gl_suf_tables
  // recomputes lengths from the texts.
  gl_suf_all[5].len = 0;
  init_gl_suf_tables();
  // End pointers point one past the last row, so 207 rows end at gl_suf_all + 207.
  EXPECT_EQ(gl_suf_all_top, gl_suf_all + 207);
  EXPECT_EQ(gl_suf_top_noun1, gl_suf_noun1 + 7);
  EXPECT_EQ(gl_suf_top_noun5, gl_suf_noun5 + 2);
  EXPECT_EQ(gl_suf_top1, gl_suf_adj1 + 30);
  EXPECT_EQ(gl_suf_top8, gl_suf_adj8 + 16);
  EXPECT_EQ(gl_suf_top9, gl_suf_adj9 + 32);
  for (const SuffixRow* r = gl_suf_all; r < gl_suf_all_top; ++r)
    ASSERT_EQ(r->len, int32_t(std::strlen(r->text)));
  EXPECT_EQ(gl_suf_all[0].len, 0);
}

TEST_F(FormGenerationTest, CapacityCheckNeedsTheSquareOfTheEndingCount) {
  // 207 endings squared make 42849. That capacity is just enough, and one less is refused.
  EXPECT_EQ(gl_suf_capacity_ok(42849), 1);
  EXPECT_EQ(gl_suf_capacity_ok(42848), 0);
  EXPECT_EQ(gl_suf_capacity_ok(-1), 0);
  d_.setting("MAX_UNIQUE_TOKENS4", "42849");
  d_.write_settings();
  init_settings(d_.start_dir());
  init_gl_suf_tables();  // passes
  // A changed setting takes effect only after it is written and loaded again, hence the three
  // steps before each call.
  d_.setting("MAX_UNIQUE_TOKENS4", "42848");
  d_.write_settings();
  init_settings(d_.start_dir());
  // The expected message is a regular expression, so the caret, parentheses and dots in it are
  // escaped.
  EXPECT_FATAL(init_gl_suf_tables(), 1,
              "Oops!: gl_suf_all_ct \\^ 2 is bigger than MAX_UNIQUE_TOKENS4 \\(42849 > 42848\\), "
              "fix MAX_UNIQUE_TOKENS4, now exiting\\.\\.\\.");
}

// ------------------------------------------------------ form of a type

TEST_F(FormGenerationTest, WordformOfTypeTakesTheLongestEnding) {
  // The expected value is the slot of the matched ending within the type's row, counted from 0, or
  // -1 when nothing matches.
  struct {
    const char* word;
    const char* code;
    int expected;
  } cases[] = {
      {"градът", "1", 2},
      {"градовете", "1", 4},   // not "ове"
      {"града", "1", 1},       // slot 5 repeats slot 1 (flag 1)
      {"град", "1", -1},       // the empty citation ending never counts
      {"Градът", "1", 2},      // only the ending is compared
      {"ГРАДЪТ", "1", -1},     // case-sensitive
      {"новата", "76", 4},     // not "а"
      {"новото", "76", 6},
      {"хлебът", "2", 2},      // "е?ът": the alternating letter masked
      {"хляба", "2", 5},
      {"хлябът", "2", -1},
      {"", "1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(is_wordform_of_type(cp(c.word).c_str(), id(c.code)), c.expected);
  }
  // A null word and an index just outside either end of the type table give -1.
  EXPECT_EQ(is_wordform_of_type(nullptr, 0), -1);
  EXPECT_EQ(is_wordform_of_type(cp("град").c_str(), -1), -1);
  EXPECT_EQ(is_wordform_of_type(cp("град").c_str(), kTypeCount), -1);
}

TEST_F(FormGenerationTest, WordformOfTypeTiesKeepTheLowerIndex) {
  std::string nominal(morphtest::kNominal);
  // The edited row has "ата" in slots 1 and 3. "селата" matches both at equal length, and the
  // lower slot, 1, must win.
  const std::string from = "54 1 0 : о ото а ата", to = "54 1 0 : о ата а ата";
  ASSERT_NE(nominal.find(from), std::string::npos);
  nominal.replace(nominal.find(from), from.size(), to);
  // The edited text takes effect through both calls: the table is rebuilt first, then the
  // inflection types are initialised from it.
  rebuild_bgtype_ar(nominal, morphtest::kVerbal);
  init_inflection_types();
  EXPECT_EQ(is_wordform_of_type(cp("селата").c_str(), id("54")), 1);
}

// -------------------------------------------------------- same-type forms

TEST_F(FormGenerationTest, SameTypeTakesAnUnknownWordAsACitationForm) {
  const int n = get_all_possible_forms_SAMETYPE(cp("стол").c_str(), 0);
  const std::set<std::string> got = slot_texts(kSlotSameType);
  // The set holds no repeats, so equality means the returned count is the number of distinct
  // forms.
  EXPECT_EQ(n, int(got.size()));
  for (const char* w : {"стол", "стола", "столът", "столове", "столовете", "столте", "стол-ът",
                        "столия", "столият", "столата", "столото", "столите"})
    EXPECT_TRUE(got.count(w)) << w;
  // Types whose citation ending the word lacks stay out ("жена", "село").
  EXPECT_FALSE(got.count("стоата"));
  // Both rejected texts are "сто" plus an ending, which is what cutting the last letter of "стол"
  // without comparing it would give.
  EXPECT_FALSE(got.count("стоото"));
}

TEST_F(FormGenerationTest, SameTypeBuildsFromTheMatchedForm) {
  // "хлебът" matches the masked ending "е?ът", which leaves "хл". The masked "б" is carried into
  // the rebuilt forms, as in "хл" + "я" + "б".
  get_all_possible_forms_SAMETYPE(cp("хлебът").c_str(), 0);
  const std::set<std::string> got = slot_texts(kSlotSameType);
  for (const char* w : {"хляб", "хлеба", "хлебът", "хлебове", "хлебовете", "хляба"})
    EXPECT_TRUE(got.count(w)) << w;

  get_all_possible_forms_SAMETYPE(cp("жената").c_str(), 0);
  const std::set<std::string> zhena = slot_texts(kSlotSameType);
  for (const char* w : {"жена", "жената", "жени", "жените"}) EXPECT_TRUE(zhena.count(w)) << w;
}

TEST_F(FormGenerationTest, SameTypeNeedsThreeLettersBeyondTheCut) {
  // Three letters are enough with an empty citation ending. With two, as in "ок", not even the
  // word itself is stored.
  get_all_possible_forms_SAMETYPE(cp("рог").c_str(), 0);
  EXPECT_TRUE(slot_texts(kSlotSameType).count("рогове"));
  get_all_possible_forms_SAMETYPE(cp("ок").c_str(), 0);
  const std::set<std::string> got = slot_texts(kSlotSameType);
  EXPECT_FALSE(got.count("окове"));
  EXPECT_FALSE(got.count("ок"));
}

TEST_F(FormGenerationTest, SameTypeLimitsAndUntouchedSlot) {
  get_all_possible_forms_SAMETYPE(cp("стол").c_str(), 0);
  const size_t before = slot_texts(kSlotSameType).size();
  ASSERT_GT(before, 0u);
  // Null and empty input return 0 before the slot is touched, so the earlier forms stay. An
  // overlong word also returns 0 but empties the slot.
  EXPECT_EQ(get_all_possible_forms_SAMETYPE(nullptr, 0), 0);
  EXPECT_EQ(get_all_possible_forms_SAMETYPE("", 0), 0);
  EXPECT_EQ(slot_texts(kSlotSameType).size(), before);  // left as it was

  // 39 bytes is the longest word accepted and 40 the first refused. Plain ASCII needs no
  // conversion.
  EXPECT_GT(get_all_possible_forms_SAMETYPE(std::string(39, 'a').c_str(), 0), 0);
  EXPECT_EQ(get_all_possible_forms_SAMETYPE(std::string(40, 'a').c_str(), 0), 0);
  EXPECT_TRUE(slot_texts(kSlotSameType).empty());  // emptied
  EXPECT_EQ(AVER4[kSlotSameType], 60);
}

TEST_F(FormGenerationTest, SameTypeLeavesOutVerbsWhenAsked) {
  morphtest::install_real_types();
  // Non-alternating verb types contribute without the flag only.
  const int all = get_all_possible_forms_SAMETYPE(cp("чета").c_str(), 0);
  // The slot has to be copied here because the next call fills it again.
  const std::set<std::string> with_verbs = slot_texts(kSlotSameType);
  const int nominal = get_all_possible_forms_SAMETYPE(cp("чета").c_str(), 1);
  const std::set<std::string> without = slot_texts(kSlotSameType);
  EXPECT_GT(all, nominal);
  EXPECT_TRUE(with_verbs.count("четох"));
  EXPECT_FALSE(without.count("четох"));
  EXPECT_TRUE(without.count("четата"));  // nominal types still do
  // The flag may only take forms away: whatever is built without verbs must also appear with them.
  for (const std::string& w : without) EXPECT_TRUE(with_verbs.count(w)) << w;
}

TEST_F(FormGenerationTest, AlternatingVerbTypesNeverBuildFromAMatchedForm) {
  // "пекох" ends like slot 6 ("?ох") of the alternating verb type 145az:
  // the type is left out, while the nominal types still take the word.
  ASSERT_EQ(is_wordform_of_type(cp("пекох").c_str(), id("145az")), 6);
  get_all_possible_forms_SAMETYPE(cp("пекох").c_str(), 0);
  // The match asserted above gives the missing forms their meaning: type 145az does recognise the
  // word, yet adds nothing.
  const std::set<std::string> got = slot_texts(kSlotSameType);
  for (const char* w : {"пека", "пекеш", "пекл"}) EXPECT_FALSE(got.count(w)) << w;
  EXPECT_TRUE(got.count("пекохът"));  // type 1 takes it as a citation form
}

TEST_F(FormGenerationTest, Class163StemsMustEndInAVowelOfTheClass) {
  // The fixture verbs plus the class 163az as the compiled-in data has it.
  const std::string verbal =
      std::string(morphtest::kVerbal) +
      "163az 1 0 : я еш е ем ете ят х _ _/1 хме хте ха ех еше еше/1 ехме ехте еха й йте л лия "
      "лият ла лата ло лото ли лите ел елия/2 елият/2 ела елата/2 ело елото/2 ели елите/2 т тия "
      "тият та тата то тото ти тите ещ ещия ещият еща ещата ещо ещото ещи ещите ейки\n";
  rebuild_bgtype_ar(morphtest::kNominal, verbal);
  init_inflection_types();
  // The index is looked up after the rebuild that adds the class.
  const int t = id("163az");
  ASSERT_EQ(is_wordform_of_type(cp("чуеш").c_str(), t), 1);
  // Both words match slot 1, "еш", so any difference in the results below comes from the stem and
  // not from the match.
  ASSERT_EQ(is_wordform_of_type(cp("стоеш").c_str(), t), 1);
  // Stem "чу": the class contributes its forms.
  get_all_possible_forms_SAMETYPE(cp("чуеш").c_str(), 0);
  // "чуеш" loses "еш", and the stem "чу" takes the ending "йте".
  EXPECT_TRUE(slot_texts(kSlotSameType).count("чуйте"));
  // Stem "сто": it is left out.
  get_all_possible_forms_SAMETYPE(cp("стоеш").c_str(), 0);
  const std::set<std::string> got = slot_texts(kSlotSameType);
  // These are "сто" with endings of the class: "йте", "я" and "х".
  for (const char* w : {"стойте", "стоя", "стох"}) EXPECT_FALSE(got.count(w)) << w;
  EXPECT_TRUE(got.count("стоешът"));  // the nominal types still take the word
}

// ------------------------------------------------------- ending swaps

TEST_F(FormGenerationTest, MultiTypesSwapsEveryEndingOfTheList) {
  EXPECT_EQ(get_all_possible_forms_MULTITYPES(nullptr), 0);
  EXPECT_EQ(get_all_possible_forms_MULTITYPES("a"), 0);
  EXPECT_TRUE(slot_texts(kSlotMultiTypes).empty());

  // Two bytes: only the empty ending fits, so the word meets every other row.
  std::set<std::string> endings;
  // Row 0 is the empty ending and is skipped. The set counts repeated texts once, as the slot is
  // expected to.
  for (int i = 1; i < gl_suf_all_ct; ++i) endings.insert(gl_suf_all[i].text);
  EXPECT_EQ(get_all_possible_forms_MULTITYPES("ab"), int(endings.size()));
  // The matched row is not swapped for itself, so the word comes back only if another row has the
  // same text.
  EXPECT_FALSE(slot_texts(kSlotMultiTypes).count("ab"));

  // Several endings of the word match and each is swapped in turn. Cutting "ите" leaves "птиц",
  // which gives "птица" and "птицата".
  get_all_possible_forms_MULTITYPES(cp("птиците").c_str());
  const std::set<std::string> got = slot_texts(kSlotMultiTypes);
  for (const char* w : {"птиците",      // one "ците" row for the other
                        "птица", "птицата",  // "ите" swapped
                        "птици",             // "ците" swapped for "ци"
                        "птицитека"})        // the empty ending
    EXPECT_TRUE(got.count(w)) << w;
}

TEST_F(FormGenerationTest, MultiTypesMatchesWithoutCaseAndCutsLongCandidates) {
  get_all_possible_forms_MULTITYPES(cp("ПТИЦИТЕ").c_str());
  // The stem keeps the case of the input while the new ending comes from the list in lower case.
  EXPECT_TRUE(slot_texts(kSlotMultiTypes).count("ПТИЦата"));
  // With 62 bytes, a new ending of two or more bytes goes past the limit of 63 and has to be cut.
  const std::string longword(62, 'q');
  get_all_possible_forms_MULTITYPES(longword.c_str());
  for (const std::string& w : slot_texts(kSlotMultiTypes)) {
    // The size is measured in CP1251 because UTF-8 would count each Cyrillic letter twice.
    const std::string a = cp1251::from_utf8(w);
    EXPECT_LE(a.size(), 63u) << w;
  }
}

TEST_F(FormGenerationTest, SuffixAlternativesStopAtTheFirstFruitfulList) {
  // "честност" leaves the stem "чест", which takes the six other endings of the seven in the first
  // list. The results share the slot used for same-type forms.
  EXPECT_EQ(get_noun_alternatives(cp("честност").c_str()), 6);
  const std::set<std::string> first = slot_texts(kSlotSameType);
  for (const char* w : {"честие", "честство", "честизъм", "честливост", "честица", "честичка"})
    EXPECT_TRUE(first.count(w)) << w;

  // No ending of the first list yields anything here, so the second is tried: nine rows less the
  // matched one make 8.
  EXPECT_EQ(get_noun_alternatives(cp("честността").c_str()), 8);  // the second list
  EXPECT_TRUE(slot_texts(kSlotSameType).count("честството"));

  EXPECT_EQ(get_noun_alternatives(cp("маса").c_str()), 0);
  EXPECT_EQ(get_noun_alternatives(cp("ия").c_str()), 0);  // two bytes must stay before it
  EXPECT_EQ(get_noun_alternatives(nullptr), 0);

  // "ски" is cut from the word and "българ" takes the other endings, such as "ов".
  EXPECT_GT(get_adj_alternatives(cp("български").c_str()), 0);
  const std::set<std::string> adj = slot_texts(kSlotSameType);
  EXPECT_TRUE(adj.count("българов"));
  EXPECT_FALSE(adj.count("българския"));  // a later list is not reached
  EXPECT_EQ(get_adj_alternatives(cp("стол").c_str()), 0);
}

}  // namespace
}  // namespace wb
