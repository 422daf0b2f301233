/*
 * Checks the dictionary queries on word forms: type tests, lemma lists, noun, adjective and verb
 * predicates, and comparative prefixes. SetUp installs a small type table and loads a short lemma
 * list, so a query sees readings derived from those two. Where the order of readings or an odd
 * analyses text matters, a test puts a HandTable in front of the loaded table until it goes out of
 * scope. Expected numbers are type ids, not the codes of the lemma lines: code 1 has id 0, code 43
 * id 110, code 145az id 253. Slot numbers (suf) count the endings of a type row from 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;

// 1251 copies of UTF-8 test texts that live for the whole test.
const char* a(const char* utf8) {
  // A deque does not move its elements when it grows at the end, so the pointers returned earlier
  // stay valid. A vector would move short strings, which hold their text inline, and leave those
  // pointers dangling.
  static std::deque<std::string> keep;
  return keep.emplace_back(cp1251::from_utf8(utf8)).c_str();
}
// Query results are in code page 1251; they are turned back to UTF-8 so that they compare with the
// literals of this source and print readably on failure.
std::string u8(const char* s) { return cp1251::to_utf8(s); }

// The fixture dictionary (morph_fixture.h) over the fixture types, with an
// empty list store.
class QueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types go in before the lemmas: the lemma lines name codes such as 145az, and their forms
    // come from the endings of this table.
    morphtest::install_fixture_types();
    reset_list_store();
    // The message box host is shared by the whole process and records its calls; boxes from an
    // earlier test would otherwise be counted in this one.
    platform::default_message_box_host().clear();
    DataBuilder d;
    // A fatal failure here makes gtest skip the test body, so no query runs against an empty
    // dictionary.
    ASSERT_GT(morphtest::load_lemmas(d, morphtest::kLemmaLines), 0);
  }
  void TearDown() override {
    // The type table stays installed, since the next SetUp installs it again; the dictionary and
    // the settings are dropped.
    reset_bgmul();
    reset_settings();
  }
};

// ------------------------------------------------------------ core queries

TEST_F(QueriesTest, TypeTestsAndFirstAnalysis) {
  // The expected value is the id of the reading that the flag table accepts, or -1. One form can
  // answer differently by table: плетено is a noun of its own (134), the neuter of плетен (160)
  // and slot 43 of плета (253).
  struct {
    const char* form;
    const TypeFlagTable* table;
    int has_ascii;
  } has[] = {
      {"плетено", &ascii_noun, 134}, {"плетено", &ascii_adj, 160}, {"плетено", &ascii_verb, 253},
      {"ПЛЕТЕНО", &ascii_verb, 253}, {"плетено", &ascii_188, -1},  {"няма", &ascii_noun, -1},
      {"тук", &ascii_188, 480},      {"иван", &ascii_name, 498},   {"", &ascii_noun, -1},
  };
  for (auto c : has) {
    EXPECT_EQ(TypeHasAscii(a(c.form), *c.table), c.has_ascii) << c.form;
    // The negated query is a plain 0 or 1 and is the exact opposite, so an unknown word and an
    // empty string count as not having the type.
    EXPECT_EQ(TypeDoesNotHaveAscii(a(c.form), *c.table), c.has_ascii == -1 ? 1 : 0) << c.form;
  }
  // ново is both the neuter of нов (160) and an adverb (480), and a match in either reading is
  // enough. Id 0 belongs to code 1, which ново does not have.
  EXPECT_EQ(TypeHas(a("ново"), 480), 1);
  EXPECT_EQ(TypeHas(a("ново"), 160), 1);
  EXPECT_EQ(TypeHas(a("ново"), 0), 0);
  EXPECT_EQ(TypeHas(a("няма"), 480), 0);

  // The first analysis, not the record's own (last) fields.
  EXPECT_EQ(GetType(a("вяра")), 110);
  EXPECT_EQ(GetType(a("плетено")), 134);
  // Id 0 is a real type, that of code 1, so a caller must test for -1 and not for zero to find an
  // unknown word.
  EXPECT_EQ(GetType(a("градът")), 0);
  EXPECT_EQ(GetType(a("няма")), -1);
  // The noun reading of плетеното comes first, and ото is slot 1 of code 54; as an adjective it
  // would be slot 6, as a participle slot 44.
  EXPECT_EQ(GetFirstTypeSuf(a("плетеното")), 1);
  EXPECT_EQ(GetFirstTypeSuf(a("плете")), 2);
  EXPECT_EQ(GetFirstTypeSuf(a("градът")), 2);
  EXPECT_EQ(GetFirstTypeSuf(a("няма")), -1);

  char out[128];
  // The result does not tell whether the word was found: градът gives its code with -1, and няма
  // gives -1 as well. The text in out, "1" against "", tells them apart.
  EXPECT_EQ(GetFirstTypeSlab(a("вяра"), out), 1);
  EXPECT_STREQ(out, "43");
  EXPECT_EQ(GetFirstTypeSlab(a("градът"), out), -1);  // one analysis: code and -1
  EXPECT_STREQ(out, "1");
  EXPECT_EQ(GetFirstTypeSlab(a("няма"), out), -1);
  EXPECT_STREQ(out, "");
}

TEST_F(QueriesTest, LemmaOfAChosenAnalysis) {
  // A requested type that the form does not have, and -1, both fall back to the first reading:
  // вяра asked for 250 still gives 110. The result is therefore the type that was used, which may
  // differ from the one asked for.
  struct {
    const char* form;
    int type;
    int result;
    const char* lemma;
  } cases[] = {
      {"вяра", 498, 498, "Вяра"}, {"вяра", -1, 110, "вяра"}, {"вяра", 250, 110, "вяра"},
      {"градът", 250, 0, "град"}, {"плетено", 253, 253, "плета"}, {"няма", -1, -1, ""},
  };
  for (auto c : cases) {
    // The buffer starts non-empty so that the row for няма shows it being cleared, not just left
    // alone.
    char out[128] = "x";
    EXPECT_EQ(GetBgLemma(a(c.form), c.type, out), c.result) << c.form;
    EXPECT_EQ(u8(out), c.lemma) << c.form;
  }
}

TEST_F(QueriesTest, FormOfALemma) {
  // Id 7 is code 2, which cuts two letters of хляб and puts the alternating б in place of "?":
  // slot 1, "е?а", gives хл + еба. The empty slot 6, the slots 7 and -1 outside the row and the
  // unknown type 999 all give the lemma back unchanged.
  struct {
    const char* lemma;
    int type, slot;
    const char* form;
  } cases[] = {
      {"хляб", 7, 0, "хляб"},   {"хляб", 7, 1, "хлеба"},  {"хляб", 7, 3, "хлебове"},
      {"хляб", 7, 7, "хляб"},   {"хляб", 7, 6, "хляб"},   {"хляб", 7, -1, "хляб"},
      {"плета", 253, 30, "плетялия"},  // flag 2 is built like any slot
      {"хляб", 999, 0, "хляб"},
  };
  for (auto c : cases) {
    char out[128];
    GetBgForm(a(c.lemma), c.type, c.slot, out);
    EXPECT_EQ(u8(out), c.form) << c.lemma << " " << c.slot;
  }
  // A long lemma is cut to 127 characters.
  std::string lemma(300, "а"_cp[0]);
  // The buffer holds 127 characters and the terminator, so neither the 300 letters nor the ending
  // of slot 3 may be written past it.
  char out[128];
  GetBgForm(lemma.c_str(), 0, 3, out);
  EXPECT_EQ(std::strlen(out), 127u);
}

TEST_F(QueriesTest, AnalysesAsDisplayText) {
  char out[512];
  // The return value is the length of the text written, without the terminator; an unknown word
  // gives 0 and an empty text.
  int n = GetBgType(a("градът"), out, sizeof out);
  EXPECT_EQ(n, int(std::strlen(out)));
  EXPECT_EQ(u8(out), "(град 1 същ. м.р. suf:2)");
  GetBgType(a("вяра"), out, sizeof out);
  // Look-up ignores case, so the noun and the name share one record. The name type has no part of
  // speech, which leaves two spaces before suf.
  EXPECT_EQ(u8(out), "(вяра 43 същ. ж.р. suf:0), (Вяра name  suf:0)");
  EXPECT_EQ(GetBgType(a("няма"), out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GetBgType(a("вяра"), out, 6), 5);  // cut to the buffer
}

TEST_F(QueriesTest, DistinctReadings) {
  // A reading here is a lemma with its type, whatever the slot. града is slots 1 and 5 of град and
  // counts once, плете is slots 2, 7 and 8 of плета and counts once, while бидейки comes from both
  // съм and бъда and counts twice.
  struct {
    const char* form;
    int n;
  } cases[] = {{"града", 1}, {"вяра", 2}, {"плете", 1}, {"бидейки", 2},
               {"плетено", 3}, {"тук", 1}, {"няма", 0}};
  for (auto c : cases) EXPECT_EQ(PrintBgTypeAuto_CtOnly(a(c.form)), c.n) << c.form;
  // Only neighbours are compared: a reading coming back after another
  // counts again.
  morphtest::HandTable t({{"ааа", "(x 1 същ. м.р. suf:0), (y 1 същ. м.р. suf:1), (x 1 същ. м.р. suf:2)"}});
  EXPECT_EQ(PrintBgTypeAuto_CtOnly(a("ааа")), 3);
}

// The form index is read after the first ":" of the analyses text, which a
// lemma may hold; a number too large for an int counts as absent.
TEST_F(QueriesTest, FormIndexAfterTheFirstColonIsReadBounded) {
  // The rows step across the limit: 2147483647 is the largest int and is kept, one more gives 0.
  // In "x:12" the colon inside the lemma wins, so 12 is read and not the 4 after suf. A colon with
  // no digit after it also gives 0.
  const struct {
    const char* analyses;
    int suf;
  } cases[] = {
      {"(x 1 същ. м.р. suf:4), (y 1 същ. м.р. suf:5)", 4},
      {"(x:12 1 същ. м.р. suf:4), (y 1 същ. м.р. suf:5)", 12},
      {"(x:2147483647 1 същ. м.р. suf:4), (y 1 същ. м.р. suf:5)", 2147483647},
      {"(x:2147483648 1 същ. м.р. suf:4), (y 1 същ. м.р. suf:5)", 0},
      {"(x:99999999999999999999 1 същ. м.р. suf:4), (y 1 същ. м.р. suf:5)", 0},
      {"(x: 1 същ. м.р. suf:4), (y 1 същ. м.р. suf:5)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.analyses);
    // Built anew in each turn: the destructor puts the loaded table back, so each row is looked up
    // on its own.
    morphtest::HandTable t({{"ааа", c.analyses}});
    EXPECT_EQ(GetFirstTypeSuf(a("ааа")), c.suf);
  }
  // The walk reads the form index of each analysis the same way.
  morphtest::HandTable t({{"ааа", "(x 1 същ. м.р. suf:99999999999), (y 1 същ. м.р. suf:3)"}});
  // The oversized index becomes 0 and the walk still reaches the second analysis with its 3.
  std::vector<int> sufs;
  AnalysisWalk w(find_word_form(a("ааа")));
  for (Analysis an; w.next(an);) sufs.push_back(an.suf);
  EXPECT_EQ(sufs, (std::vector<int>{0, 3}));
}

TEST_F(QueriesTest, UnknownCodeInAnAnalysesTextIsReportedAndWalkGoesOn) {
  morphtest::HandTable t({{"ааа", "(x zz същ. м.р. suf:3), (y 2 същ. м.р. suf:2), (z qq suf:4)"}});
  EXPECT_EQ(GetType(a("ааа")), 0);            // the first: no previous type, 0
  EXPECT_EQ(TypeHas(a("ааа"), 7), 1);
  EXPECT_EQ(IsOnlyType(a("ааа"), 7), 0);       // 0, 7, 7 (the previous id kept)
  auto& calls = platform::default_message_box_host().calls;
  // At least one call, not exactly one: the queries above walk the same text again and may report
  // it again. The host was emptied in SetUp, so the first entry comes from this test.
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"Broken database");
  EXPECT_EQ(calls[0].caption, u"Oops!");
  EXPECT_EQ(calls[0].icon(), unsigned(platform::MB_ICONERROR));
  // Both y and z are read with id 7, z because its unknown code keeps the previous id. The first
  // of them supplies the lemma.
  char out[128];
  GetBgLemma(a("ааа"), 7, out);
  EXPECT_STREQ(out, "y");
}

TEST_F(QueriesTest, BrokenDatabaseShowsOncePerTextRun) {
  morphtest::HandTable t({{"ааа", "(x zz същ. м.р. suf:3), (y 2 същ. м.р. suf:2)"}});
  auto& calls = platform::default_message_box_host().calls;
  calls.clear();
  {
    // The run lasts as long as this object. Of the five equal reports the first shows and the
    // other four are only counted.
    OopsBoxRun run;
    for (int i = 0; i < 5; ++i) GetType(a("ааа"));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(oops_box_suppressed(), 4);
  }
  GetType(a("ааа"));  // outside a run every box shows
  EXPECT_EQ(calls.size(), 2u);
}

// Homographs whose order of readings matters to the queries that stop at
// the first qualifying or failing reading.
TEST_F(QueriesTest, HomographReadingOrder) {
  // The rows are written by hand to fix the order of the readings, and the forms stay sorted
  // because the look-up bisects. Slots of 145az used here: 2 is a finite form (?е), 18 the
  // imperative (?и), 20 the participle in л, 28 its articled plural (лите), 38 and 41 the passive
  // participle in masculine and feminine (?ен, ?ена).
  morphtest::HandTable t({
      {"ааа", "(x 1 същ. м.р. suf:0), (x 76 прил. suf:0)"},
      {"ббб", "(x 1 същ. м.р. suf:0), (y 145az глагол suf:28)"},
      {"ввв", "(y 145az глагол suf:2), (y 145az глагол suf:20)"},
      {"ггг", "(x 76 прил. suf:0), (y 145az глагол suf:2), (z 145az_ глагол suf:38)"},
      {"ддд", "(x 1 същ. м.р. suf:0), (y 145az глагол suf:41)"},
      {"еее", "(y 145az глагол suf:18), (z 188 наречие suf:0)"},
  });
  // A lemma first met in an unflagged reading is collected at the flagged one.
  LemmaSlot s[4];
  int32_t types[4] = {};
  EXPECT_EQ(GetLemmasSamePos(a("ааа"), ascii_adj, s, 4), 1);
  EXPECT_STREQ(s[0], "x");
  EXPECT_EQ(GetLemmasSamePosExclusive(a("ааа"), ascii_adj, s, types, 4), 1);
  EXPECT_EQ(types[0], 160);
  // Here a lemma counts once for each type, so x as a noun and x as an adjective make two entries.
  EXPECT_EQ(GetLemmasAllExclusive(a("ааа"), s, types, 4), 2);
  // An articled aorist participle after a noun reading.
  EXPECT_EQ(TypeVerb_CHLEN_IL(a("ббб")), 1);
  // Slot 28 is the lower end of this range and belongs to it.
  EXPECT_EQ(TypeVerb28_55(a("ббб")), 1);
  EXPECT_EQ(TypeVerb38_55_NE_SEGASHNO(a("ббб")), 0);
  // Finite forms of one verb, then a participle: not finite only.
  EXPECT_EQ(TypeVerb_NO_PRICH_Only(a("ввв")), 0);
  EXPECT_EQ(TypeVerb_NO_PRICH(a("ввв")), 1);
  // A feminine passive participle after a non-verb reading.
  EXPECT_EQ(TypeVerbANAT_NECHLENUVANO(a("ддд")), 2);
  EXPECT_EQ(TypeVerbAN(a("ддд")), 1);
  // An imperative among two readings: only the "some" member says yes.
  EXPECT_EQ(TypeVerbImperative(a("еее")), 1);
  // The adverb reading after the imperative is enough to refuse the stricter test.
  EXPECT_EQ(TypeVerbImperativeOnly(a("еее")), 0);
  // A finite verb reading met before the requested participle ends the walk.
  AgreementInfo i{1, 1, 1, 1, 1};
  EXPECT_EQ(GetAdjInfo(&i, 254, a("ггг")), 0);
  EXPECT_EQ(i.gender, 255);
  // Asked for 160, the walk is satisfied by the first reading, before it meets the finite verb.
  // The same struct is reused, so this also shows that the 255 left by the failed call is
  // overwritten.
  EXPECT_EQ(GetAdjInfo(&i, 160, a("ггг")), 1);
  EXPECT_EQ(i.gender, 0);
  EXPECT_EQ(i.type, 160);
}

// ------------------------------------------------------ lemma lists

TEST_F(QueriesTest, LemmaLists) {
  LemmaSlot s[8];
  int32_t types[8] = {};
  // An unknown word is returned as its own lemma, so a count of 1 does not prove that the
  // dictionary has it.
  EXPECT_EQ(GetLemmasAll(a("няма"), s, 8), 1);
  EXPECT_EQ(u8(s[0]), "няма");
  EXPECT_EQ(GetLemmasAll(a("плете"), s, 8), 1);
  EXPECT_EQ(u8(s[0]), "плета");
  EXPECT_EQ(GetLemmasAll(a("вяра"), s, 8), 1);  // вяра and Вяра: one lemma
  EXPECT_EQ(GetLemmasAll(a("плетено"), s, 8), 3);
  EXPECT_EQ(u8(s[2]), "плета");
  EXPECT_EQ(GetLemmasAll(a("плетено"), s, 2), 2);  // never past the caller's slots

  EXPECT_EQ(GetLemmasAllExclusive(a("няма"), s, types, 8), 1);
  // The two lemmas differ only in case, yet they are kept apart here because their types, 110 and
  // 498, differ; GetLemmasAll above merges them.
  EXPECT_EQ(GetLemmasAllExclusive(a("вяра"), s, types, 8), 2);
  EXPECT_EQ(types[0], 110);
  EXPECT_EQ(types[1], 498);
  EXPECT_EQ(GetLemmasAllExclusive(a("плете"), s, types, 8), 1);

  // The queries limited to a part of speech have no such fallback: an unknown word gives 0 and no
  // lemma.
  EXPECT_EQ(GetLemmasSamePos(a("няма"), ascii_noun, s, 8), 0);
  EXPECT_EQ(GetLemmasSamePos(a("плетено"), ascii_verb, s, 8), 1);
  EXPECT_EQ(u8(s[0]), "плета");
  EXPECT_EQ(GetLemmasSamePos(a("плетено"), ascii_188, s, 8), 0);
  EXPECT_EQ(GetLemmasSamePos(a("тук"), ascii_188, s, 8), 1);
  EXPECT_EQ(GetLemmasSamePosExclusive(a("плетено"), ascii_adj, s, types, 8), 1);
  EXPECT_EQ(types[0], 160);
  EXPECT_EQ(GetLemmasSamePosExclusive(a("няма"), ascii_adj, s, types, 8), 0);
}

TEST_F(QueriesTest, LemmaTests) {
  // is_lemma is a type id, so the 0 for град means yes and -1 means no. how_many counts the
  // readings in which the form is a citation form: плетено has three readings but is a lemma only
  // as a noun. A form with a single reading gives 0 there even when it is a lemma, as град shows.
  struct {
    const char* form;
    int is_lemma, how_many, all_same;
  } cases[] = {
      {"град", 0, 0, 0},     {"града", -1, 0, 0}, {"вяра", 110, 2, 1},  {"Вяра", 110, 2, 1},
      {"плетено", 134, 1, 0}, {"ново", 480, 1, 0}, {"плете", -1, 0, 0}, {"бидейки", -1, 0, 0},
      {"няма", -1, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(IsLemma(a(c.form)), c.is_lemma) << c.form;
    EXPECT_EQ(LemmaInHowManyTypes(a(c.form)), c.how_many) << c.form;
    EXPECT_EQ(AreAllLemmasTheSame(a(c.form)), c.all_same) << c.form;
  }
}

TEST_F(QueriesTest, SingleReadingPredicates) {
  // Some rows come in pairs that mark the border between two predicates. IsTypeVerbSHTOnly takes
  // the bare плетящ (slot 47) and refuses плетяща (slot 50), which IsTypeVerbSHTOnlyAll takes.
  // плети fails IsTypeVerbOnly because it is also listed under 188.
  struct {
    const char* form;
    int (*pred)(const char*);
    int expected;
  } cases[] = {
      {"иван", IsTypeProperOnly, 1},     {"вяра", IsTypeProperOnly, 0},
      {"иван", IsTypeNameOnly, 1},       {"няма", IsTypeNameOnly, 0},
      {"бидейки", IsTypeVerbOnly, 1},    {"плети", IsTypeVerbOnly, 0},
      {"плетящ", IsTypeVerbSHTOnly, 1},  {"плетяща", IsTypeVerbSHTOnly, 0},
      {"плетяща", IsTypeVerbSHTOnlyAll, 1}, {"плете", IsTypeVerbSHTOnlyAll, 0},
      {"плете", IsTypeVerbNotAdjOnly, 1}, {"бил", IsTypeVerbNotAdjOnly, 0},
      {"плетейки", IsTypeVerbNotAdjOnly, 1}, {"иван", IsLemmaProperOnly, 1},
      {"вяра", IsLemmaProperOnly, 0},    {"градът", IsLemmaProperOnly, 0},
  };
  for (auto c : cases) EXPECT_EQ(c.pred(a(c.form)), c.expected) << c.form;
  EXPECT_EQ(IsOnlyType(a("плете"), 253), 1);
  EXPECT_EQ(IsOnlyType(a("плетено"), 253), 0);
  // The argument is an id and not a code: градът has code 1, which is id 0, so asking for 1 fails.
  EXPECT_EQ(IsOnlyType(a("градът"), 1), 0);
  // An unknown word has no reading that could differ, but the answer is still no, even for id 0.
  EXPECT_EQ(IsOnlyType(a("няма"), 0), 0);
  EXPECT_EQ(IsOnlyAsciiType(a("плете"), ascii_verb), 1);

  // Only citation slots count for IsLemmaProperOnly.
  morphtest::HandTable t({{"ааа", "(x 1 същ. м.р. suf:2), (X name  suf:0)"},
                          {"ббб", "(x 1 същ. м.р. suf:2), (y 1 същ. м.р. suf:3)"}});
  EXPECT_EQ(IsLemmaProperOnly(a("ааа")), 1);
  // With no citation reading to object, the answer is yes for this record of two analyses, whereas
  // градът, a single reading at slot 2, gives 0 above.
  EXPECT_EQ(IsLemmaProperOnly(a("ббб")), 1);  // no citation slot at all
}

TEST_F(QueriesTest, TwoAndThreeLemmaPatterns) {
  LemmaSlot s[4];
  EXPECT_EQ(GetLemmasAdjAdvPairs(a("ново"), s, 4), 1);
  EXPECT_EQ(u8(s[0]), "нов");
  EXPECT_EQ(u8(s[1]), "ново");
  EXPECT_EQ(GetLemmasAdjAdvPairs(a("плети"), s, 4), 0);  // a verb before the adverb
  EXPECT_EQ(GetLemmasAdjAdvPairs(a("плетено"), s, 4), 0);  // a third pair
  // Lemmas are written even when the pattern does not hold, so the contents of the slots mean
  // nothing until the result has been checked.
  EXPECT_EQ(u8(s[2]), "плета");
  EXPECT_EQ(GetLemmasAdjAdvPairs(a("тук"), s, 4), 0);

  // плетения is slot 1 of the adjective плетен and slot 39 of the verb плета; the lemmas come out
  // in the order adjective, verb.
  EXPECT_EQ(GetLemmasAdjVerbPairs(a("плетения"), s, 4), 1);
  EXPECT_EQ(u8(s[0]), "плетен");
  EXPECT_EQ(u8(s[1]), "плета");
  EXPECT_EQ(GetLemmasAdjVerbPairs(a("плетено"), s, 4), 0);  // has a noun reading
  EXPECT_EQ(GetLemmasAdjVerbPairs(a("ново"), s, 4), 0);     // has an adverb reading

  // плетено has exactly one noun, one adjective and one verb lemma, so of the three-lemma patterns
  // tried here this one alone accepts it.
  EXPECT_EQ(GetLemmas_3_NounAdjVerb(a("плетено"), s, 4), 1);
  EXPECT_EQ(GetLemmas_3_NounNounVerb(a("плетено"), s, 4), 0);
  EXPECT_EQ(GetLemmas_3_AdjVerbVerbPairs(a("плетено"), s, 4), 0);
  EXPECT_EQ(GetLemmas_3_NounAdjVerb(a("плетения"), s, 4), 0);  // two lemmas only

  // Each row is the smallest text for one pattern, except the last, which adds a fourth lemma to
  // an otherwise fitting set.
  morphtest::HandTable t({
      {"ааа", "(x 79 прил. suf:0), (y 145az глагол suf:20)"},
      {"ббб", "(x 1 същ. м.р. suf:0), (y 2 същ. м.р. suf:0), (z 145az глагол suf:20)"},
      {"ввв", "(x 1 същ. м.р. suf:0), (y 145az глагол suf:0), (z 142 глагол suf:20)"},
      {"ггг", "(x 76 прил. suf:0), (y 145az глагол suf:38), (z 188 наречие suf:0)"},
      {"ддд", "(x 76 прил. suf:0), (y 145az глагол suf:38), (z 142 глагол suf:0), (w 188 наречие suf:0)"},
  });
  EXPECT_EQ(GetLemmasAdj79VerbPairs(a("ааа"), s, 4), 1);
  EXPECT_EQ(GetLemmas_3_NounNounVerb(a("ббб"), s, 4), 1);
  EXPECT_EQ(GetLemmas_3_NounVerbVerb(a("ввв"), s, 4), 1);
  EXPECT_EQ(GetLemmas_3_NounVerbVerb(a("ббб"), s, 4), 0);
  EXPECT_EQ(GetLemmas_3_AdjVerbAdvPairs(a("ггг"), s, 4), 1);
  EXPECT_EQ(GetLemmas_3_AdjVerbAdvPairs(a("ддд"), s, 4), 0);  // a fourth lemma
  // The fourth lemma is stored although the pattern fails, and it takes the last of the four slots
  // passed in.
  EXPECT_EQ(u8(s[3]), "w");
}

// --------------------------------------------------- noun and adjective

TEST_F(QueriesTest, NounInformation) {
  // Gender is 0 masculine, 1 feminine, 2 neuter. града is both slot 1 and slot 5 of code 1, and
  // the first, definite one is taken. хляба is slot 5 alone, since slot 1 of code 2 is хлеба, and
  // so counts as indefinite. плетено asked for 110 falls back to its own noun type, 134.
  struct {
    const char* form;
    int type;
    int result, gender, plural, definite, suf, info_type;
  } cases[] = {
      {"градовете", -1, 1, 0, 1, 1, 4, 0}, {"града", 0, 1, 0, 0, 1, 1, 0},
      {"хляба", -1, 1, 0, 0, 0, 5, 7},     {"селата", -1, 1, 2, 1, 1, 3, 134},
      {"жената", -1, 1, 1, 0, 1, 1, 103},  {"плетено", 110, 1, 2, 0, 0, 0, 134},
  };
  for (auto c : cases) {
    AgreementInfo i;
    EXPECT_EQ(GetNounInfo(&i, c.type, a(c.form)), c.result) << c.form;
    EXPECT_EQ(i.gender, c.gender) << c.form;
    EXPECT_EQ(i.plural, c.plural) << c.form;
    EXPECT_EQ(i.definite, c.definite) << c.form;
    EXPECT_EQ(i.suf, c.suf) << c.form;
    EXPECT_EQ(i.type, c.info_type) << c.form;
  }
  // On failure the struct keeps what the caller had in it, unlike GetAdjInfo, which marks the
  // gender with 255.
  AgreementInfo kept{9, 9, 9, 9, 9};
  EXPECT_EQ(GetNounInfo(&kept, -1, a("плете")), 0);
  EXPECT_EQ(kept.gender, 9);
}

TEST_F(QueriesTest, AdjectiveInformation) {
  // Gender 3 stands for the plural, where the three genders share one form. The slots are those of
  // code 76: ият is 2, ата 4, о 5 and и 7.
  struct {
    const char* form;
    int result, gender, plural, definite, suf;
  } cases[] = {
      {"новият", 1, 0, 0, 1, 2}, {"новата", 1, 1, 0, 1, 4}, {"нови", 1, 3, 1, 0, 7},
      {"плетено", 1, 2, 0, 0, 5},
  };
  for (auto c : cases) {
    AgreementInfo i;
    EXPECT_EQ(GetAdjInfo(&i, -1, a(c.form)), c.result) << c.form;
    EXPECT_EQ(i.gender, c.gender) << c.form;
    EXPECT_EQ(i.plural, c.plural) << c.form;
    EXPECT_EQ(i.definite, c.definite) << c.form;
    EXPECT_EQ(i.suf, c.suf) << c.form;
  }
  AgreementInfo i;
  // плетените is also slot 8 of the adjective плетен; naming type 253 selects the participle, slot
  // 46 of плета.
  EXPECT_EQ(GetAdjInfo(&i, 253, a("плетените")), 1);  // the participle reading asked for
  EXPECT_EQ(i.gender, 3);
  EXPECT_EQ(i.plural, 1);
  EXPECT_EQ(i.definite, 1);
  EXPECT_EQ(i.suf, 46);
  EXPECT_EQ(GetAdjInfo(&i, -1, a("плете")), 0);  // a finite verb form
  EXPECT_EQ(i.gender, 255);
  EXPECT_EQ(GetAdjInfo(&i, -1, a("град")), 0);

  // With no analyses text the single reading is taken from the record itself, here type 208 and
  // slot 9.
  morphtest::HandTable t({{"мой", nullptr, "мой", 208, 9}});
  AgreementInfo p{1, 1, 1, 1, 1};
  EXPECT_EQ(GetAdjInfo(&p, -1, a("мой")), 0);  // the short possessive: no agreement form
  EXPECT_EQ(p.gender, 255);
  // The refusal changes the gender to 255 and leaves suf as it was, so the other fields must not
  // be read after a 0.
  EXPECT_EQ(p.suf, 1);
}

TEST_F(QueriesTest, IndefiniteNounAndSingularTests) {
  // The result says whether an article was taken off, so град gives 0 with its text copied
  // unchanged, while a word with no noun reading gives 0 and an empty text. edin is 2 for a
  // definite singular, 1 for an indefinite one and 0 otherwise; хляба, slot 5, falls under 0.
  struct {
    const char* form;
    int result;
    const char* out;
    int edin;
  } cases[] = {
      {"градът", 1, "град", 2},        {"градовете", 1, "градове", 0}, {"градове", 0, "градове", 0},
      {"селата", 1, "села", 0},        {"жената", 1, "жена", 2},       {"град", 0, "град", 1},
      {"хляба", 0, "хляба", 0},        {"плете", 0, "", 0},
  };
  for (auto c : cases) {
    char out[128];
    EXPECT_EQ(GetNechlenuvanNoun(a(c.form), out), c.result) << c.form;
    EXPECT_EQ(u8(out), c.out) << c.form;
    EXPECT_EQ(IsNounEdinChislo(a(c.form)), c.edin) << c.form;
    // The articled test is a yes exactly where the singular test gives 2.
    EXPECT_EQ(IsNounEdinChisloChlenuvano(a(c.form)), c.edin == 2 ? 1 : 0) << c.form;
  }
  char out[128];
  EXPECT_EQ(GetAdjLemma(a("новото"), out), 1);
  EXPECT_EQ(u8(out), "нов");
  EXPECT_EQ(GetAdjLemma(a("плете"), out), 0);
  EXPECT_STREQ(out, "");
}

// ---------------------------------------------------- verb-form predicates

TEST_F(QueriesTest, VerbFormPredicates) {
  // Most rows expect 0 or 1, but TypeVerbANAT_NECHLENUVANO returns a kind: 1 masculine, 2
  // feminine, 3 neuter, 4 plural, and 0 for an articled form such as плелия. Digits in a name are
  // no sure guide to what it accepts: TypeVerb_shte_ti_se0235 takes плетеш, slot 1, and refuses
  // плете, whose first slot is 2.
  struct {
    const char* form;
    int (*pred)(const char*);
    int expected;
  } cases[] = {
      {"плетено", TypeVerbAN, 1},            {"плетено", TypeVerb38_55, 1},
      {"плетено", TypeVerbANAT, 1},          {"плетено", TypeVerb38_55_NE_SEGASHNO, 0},
      {"плетено", TypeVerbANAT_NECHLENUVANO, 3}, {"плетена", TypeVerbANAT_NECHLENUVANO, 2},
      {"плели", TypeVerbANAT_NECHLENUVANO, 4}, {"плетящ", TypeVerbANAT_NECHLENUVANO, 1},
      {"плелия", TypeVerbANAT_NECHLENUVANO, 0},
      {"чети", TypeVerbImperativeOnly, 1},   {"плети", TypeVerbImperativeOnly, 0},
      {"плети", TypeVerbImperative, 1},      {"плете", TypeVerb_NO_PRICH_Only, 1},
      {"плетях", TypeVerb_NO_PRICH_Only, 0}, {"плетях", TypeVerb_NO_PRICH, 1},
      {"плелите", TypeVerb_CHLEN_IL, 1},     {"плелите", TypeVerb28_55, 1},
      {"плелите", TypeVerbIL, 1},            {"плелите", TypeVerb_PRICH, 1},
      {"плетеш", TypeVerbSH, 1},             {"ПЛЕТЕШ", TypeVerbSH, 1},
      {"плетеш", TypeVerb_shte_ti_se0235, 1}, {"плете", TypeVerb_shte_ti_se0235, 0},
      {"плетеш", TypeVerbDA, 1},             {"плетат", TypeVerb_TE_5_11_17_27_36, 1},
      {"плетейки", TypeVerbEIKI, 1},         {"плетейки", TypeVerb38_55, 0},
      {"плетейки", TypeVerb38_56, 1},        {"плетейки", TypeVerb38_56_NE_SEGASHNO, 1},
      {"плетейки", TypeVerb38_55_NE_SEGASHNO, 0}, {"плетящ", TypeVerbASHT, 1},
      {"бидейки", TypeVerb_PRICH, 1},        {"бидейки", TypeVerbEIKI, 0},
      {"плели", TypeVerbLI27, 1},            {"плели", TypeVerb27_36_45_54, 1},
      {"плели", TypeVerb_nechlen_prich, 1},  {"плетял", TypeVerb_minal_vr_nechlen_prich, 1},
      {"плетял", TypeVerb_0_37, 1},          {"плетял", TypeVerbIL, 0},
      {"плетен", TypeVerb_0_46, 1},          {"плетен", TypeVerb_0_37, 0},
      {"плетен", TypeVerb38_55_NE_SEGASHNO, 0}, {"плетящи", TypeVerb20_55, 1},
      {"плете", TypeVerb_minal_vr_nechlen_prich, 1}, {"плетеш", TypeVerb_minal_vr_nechlen_prich, 0},
      {"нов", TypeVerb_0_46, 0},
  };
  for (auto c : cases) EXPECT_EQ(c.pred(a(c.form)), c.expected) << c.form;
  // Running over the enum up to kCount brings a newly added query under these three checks without
  // a new row: an unknown word, an empty string and a pure adverb must give 0.
  for (int q = 0; q < int(VerbQuery::kCount); ++q) {
    EXPECT_EQ(verb_form_test(VerbQuery(q), a("няма")), 0) << verb_predicate(VerbQuery(q)).name;
    EXPECT_EQ(verb_form_test(VerbQuery(q), ""), 0) << verb_predicate(VerbQuery(q)).name;
    EXPECT_EQ(verb_form_test(VerbQuery(q), a("тук")), 0) << verb_predicate(VerbQuery(q)).name;
  }
  EXPECT_EQ(TypeVerbSUF_ID(a("плетеш"), 1), 1);
  EXPECT_EQ(TypeVerbSUF_ID(a("плетеш"), 2), 0);
  // Slot numbers outside the row simply match nothing, on either side.
  EXPECT_EQ(TypeVerbSUF_ID(a("плетеш"), 99), 0);
  EXPECT_EQ(TypeVerbSUF_ID(a("плетеш"), -1), 0);
}

// ------------------------------------------------------- comparatives

TEST_F(QueriesTest, PrefixMeasures) {
  // Each "най-" measures 4 and each "по-" 3, provided at least two letters follow: най-д gives 0,
  // най-до 4, and най-най-д 4 because its second prefix has a single letter after it. po_nai skips
  // one prefix only and does not skip the all-capital НАЙ-, although nai_ct still measures it. The
  // last column sums repeated "най-" but takes "по-" once.
  struct {
    const char* word;
    const char* po_nai_rest;
    int nai, po, po_once, many;
  } cases[] = {
      {"най-добър", "добър", 4, 0, 0, 4},  {"най-д", "най-д", 0, 0, 0, 0},
      {"най-до", "до", 4, 0, 0, 4},        {"НАЙ-добър", "НАЙ-добър", 4, 0, 0, 4},
      {"Най-добър", "добър", 4, 0, 0, 4},  {"ПО-добър", "добър", 0, 3, 3, 3},
      {"по-д", "по-д", 0, 0, 0, 0},        {"по-до", "до", 0, 3, 3, 3},
      {"най-най-добър", "най-добър", 8, 0, 0, 8}, {"най-най-д", "най-д", 4, 0, 0, 4},
      {"по-по-добър", "по-добър", 0, 6, 3, 3}, {"добър", "добър", 0, 0, 0, 0},
      {"", "", 0, 0, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(u8(po_nai(a(c.word))), c.po_nai_rest) << c.word;
    EXPECT_EQ(nai_ct(a(c.word)), c.nai) << c.word;
    EXPECT_EQ(po_ct(a(c.word)), c.po) << c.word;
    EXPECT_EQ(po_once_ct(a(c.word)), c.po_once) << c.word;
    EXPECT_EQ(nai_many_po_once(a(c.word)), c.many) << c.word;
  }
}

TEST_F(QueriesTest, ProperComparativesWithoutLists) {
  // checks is the prefix length when the rest can be compared, 0 when it cannot (плета has only a
  // verb reading, град only a noun one) and -1 without a prefix. concat gives -3 without a prefix
  // and -2 when no listed number is found, which is the case throughout here as the store is
  // empty.
  struct {
    const char* word;
    int checks, concat;
  } cases[] = {
      {"нов", -1, -3},        {"по-нов", 3, -2},    {"най-нов", 4, -2},   {"най-най-нов", 8, -2},
      {"по-плета", 0, -2},    {"по-тук", 3, -2},    {"по-плетен", 3, -2}, {"най-град", 0, -2},
  };
  for (auto c : cases) {
    EXPECT_EQ(nai_many_po_once_WITH_CHECKS(a(c.word)), c.checks) << c.word;
    EXPECT_EQ(nai_many_po_once_CONCAT(a(c.word)), c.concat) << c.word;
  }
}

// The queries that read word lists: a store with the lists they consult.
class QueriesWithListsTest : public QueriesTest {
 protected:
  void SetUp() override {
    // The base goes first because it empties the list store and loads the dictionary; the lists
    // come on top from a builder of their own.
    QueriesTest::SetUp();
    testkit::store_size_settings(d_, "1000000", "100000");
    d_.setting("LOAD_B_BULGARIAN", "1");
    auto list = [&](const char* name, testkit::ListRows rows) {
      d_.list(name, rows, {.packed = true});
    };
    // The comparatives are keyed without the hyphen: по-нов is looked up as понов.
    list("b_bulgarian", {{"найнов", "200"}, {"понов", "100"}, {"потук", "300"}});
    list("b_bulgarian_po_nai", {{"плетен", std::nullopt}});
    list("b_bulgarian_risk", {{"вяра", std::nullopt}, {"по-тук", std::nullopt}});
    list("b_stress_file3", {{"вяра_43", "вя`ра"}});
    list("b_stress_file32", {{"град_1", "гра`д"}});
    list("b_S3_bulk", {{"вяра", "вя`ра"}});
    list("b_bulgarian_n", {{"Вяра", std::nullopt}, {"град", std::nullopt}});
    list("b_bulgarian_nolam", {{"град", std::nullopt}});
    reset_list_store();
    // Loading comes after the lists are written and the store is emptied, so that the store holds
    // just these rows.
    testkit::load_store_from(d_, 1);
  }
  void TearDown() override {
    // The store is emptied before the base drops the dictionary and the settings, in the reverse
    // order of SetUp.
    reset_list_store();
    QueriesTest::TearDown();
  }
  DataBuilder d_;
};

TEST_F(QueriesWithListsTest, DisplayTextWithStressedLemmas) {
  char out[512];
  GetBgType(a("градът"), out, sizeof out);
  // The stressed lemma comes from the row keyed град_1, the lemma and its type code joined by an
  // underscore; without lists the same call shows plain град.
  EXPECT_EQ(u8(out), "(гра`д 1 същ. м.р. suf:2)");
}

TEST_F(QueriesWithListsTest, ProperComparativesWithLists) {
  // The result is 5000 less the listed number: понов has 100 and gives 4900, найнов has 200 and
  // gives 4800. A repeated "най-" is looked up as a single one, so the third call gives 4800 too.
  EXPECT_EQ(nai_many_po_once_CONCAT(a("по-нов")), 4900);
  EXPECT_EQ(nai_many_po_once_CONCAT(a("най-нов")), 4800);
  EXPECT_EQ(nai_many_po_once_CONCAT(a("най-най-нов")), 4800);
  // потук is listed with 300, yet the entry по-тук in the risk list overrules it.
  EXPECT_EQ(nai_many_po_once_CONCAT(a("по-тук")), -2);     // a risky form
  EXPECT_EQ(nai_many_po_once_CONCAT(a("по-плетен")), -2);  // rest listed in po_nai
  // Without lists this word gives 3; the entry плетен in b_bulgarian_po_nai turns it into a
  // refusal.
  EXPECT_EQ(nai_many_po_once_WITH_CHECKS(a("по-плетен")), 0);
  EXPECT_EQ(nai_many_po_once_WITH_CHECKS(a("най-плетен")), 4);  // the list is for "по-" only
}

}  // namespace
}  // namespace wb
