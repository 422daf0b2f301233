#include "morphology/inflection_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "text/cp1251.h"
#include "morphology/builtin_type_texts.h"
#include "morphology/type_data.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

std::string form_of(std::string_view lemma_utf8, int type, int k) {
  std::string out;
  if (!build_form(cp1251::from_utf8(lemma_utf8), type, k, out)) return "<none>";
  return cp1251::to_utf8(out);
}

int id_of(const char* code) { return type_id_of_code(code); }

// ------------------------------------------------------------ fixed tables

TEST(TypeTablesTest, CodesCountsAndTextsFollowTheTypeList) {
  EXPECT_STREQ(kTypeCodes[0], "1");
  EXPECT_STREQ(kTypeCodes[95], "38c");
  EXPECT_STREQ(kTypeCodes[250], "142");
  EXPECT_STREQ(kTypeCodes[253], "145az");
  EXPECT_STREQ(kTypeCodes[479], "187da_");
  EXPECT_STREQ(kTypeCodes[489], "301");
  EXPECT_STREQ(kTypeCodes[503], "unclassified");
  EXPECT_STREQ(kTypeCodes[504], "new");
  for (int i = 0; i < kTypeCount; ++i)
    for (int j = i + 1; j < kTypeCount; ++j)
      ASSERT_NE(cp1251::icmp(kTypeCodes[i], kTypeCodes[j]), 0) << i << " " << j;

  long slots = 0, added = 0;
  for (int i = 0; i < kFixedTypeCount; ++i) slots += fixed_suff_ct(i);
  for (int i = kFixedTypeCount; i < kTypeCount; ++i) added += fixed_suff_ct(i);
  EXPECT_EQ(slots, 14724);
  EXPECT_EQ(added, 68 + 5 * 57);
  struct {
    int id, count;
  } counts[] = {{0, 7},   {95, 8},   {102, 7},  {103, 5},  {134, 4},  {160, 9}, {191, 1},
                {195, 3}, {206, 9},  {210, 10}, {216, 6},  {229, 6},  {232, 8}, {233, 9},
                {246, 5}, {247, 1},  {249, 9},  {250, 58}, {251, 68}, {252, 57}, {479, 57},
                {480, 1}, {489, 4},  {490, 6},  {491, 4},  {492, 1},  {504, 1}};
  for (auto c : counts) EXPECT_EQ(fixed_suff_ct(c.id), c.count) << c.id;

  morphtest::install_fixture_types();
  struct {
    int id;
    const char* pos;
  } texts[] = {{0, "същ. м.р."},      {103, "същ. ж.р."},       {489, "същ. ср.р."},
               {160, "прил."},        {161, "прил., епоним"},   {167, "прил., топоним"},
               {168, "прил., епоним"}, {192, "възвр. лич. мест. вин./дат. пад."},
               {210, "възвр. притеж. мест."}, {491, "неопр. мест."}, {493, "неопр. наречие."},
               {250, "глагол"},       {495, ""},                {503, ""},
               {504, "??"}};
  for (auto t : texts) EXPECT_EQ(cp1251::to_utf8(bgtype_ar[t.id].pos), t.pos) << t.id;

  // The paradigm captions name the texts of the types whose labels they pick.
  struct {
    int id;
    std::u16string_view caption;
  } captions[] = {{0, pos_nmW},      {103, pos_nfW},      {489, pos_nnW},
                  {250, pos_vW},     {160, pos_adjW},     {167, pos_toponymW},
                  {161, pos_toponymW2}};
  for (auto c : captions) EXPECT_EQ(cp1251::to_utf16(bgtype_ar[c.id].pos), c.caption) << c.id;
}

// Every type against the type list: code, form count, part-of-speech
// text, and the code index finding it (type_codes.inc).
TEST(TypeTablesTest, EveryTypeAsListed) {
  struct Listed {
    const char* code;
    int forms;
    const char* pos;  // UTF-8
  };
  static constexpr Listed kListed[] = {
#include "tests/morphology/type_codes.inc"
  };
  static_assert(std::size(kListed) == kTypeCount);
  morphtest::install_real_types();
  for (int id = 0; id < kTypeCount; ++id) {
    const Listed& t = kListed[id];
    SCOPED_TRACE(std::to_string(id) + " " + t.code);
    EXPECT_STREQ(kTypeCodes[size_t(id)], t.code);
    EXPECT_STREQ(bgtype_ar[size_t(id)].code, t.code);
    EXPECT_EQ(fixed_suff_ct(id), t.forms);
    EXPECT_EQ(bgtype_ar[size_t(id)].suff_ct, t.forms);
    EXPECT_EQ(cp1251::to_utf8(bgtype_ar[size_t(id)].pos ? bgtype_ar[size_t(id)].pos : "<null>"),
              t.pos);
    EXPECT_EQ(type_id_of_code(t.code), id);
  }
}

TEST(TypeTablesTest, FlagTablesHoldExactlyTheirMembers) {
  init_ascii_POS_arrays();
  EXPECT_EQ(ascii_noun.count(), 161);
  EXPECT_EQ(ascii_adj.count(), 31 + 8 + 3);
  EXPECT_EQ(ascii_numeral.count(), 15);
  EXPECT_EQ(ascii_verb.count(), 230 + kAddedTypeCount);
  EXPECT_EQ(ascii_verb_az.count(), 113 + 2);
  EXPECT_EQ(ascii_verb_da.count(), 115 + 4);
  EXPECT_EQ(ascii_proper.count(), 9);
  EXPECT_EQ(ascii_name.count(), 5);
  EXPECT_EQ(ascii_188.count(), 1);
  EXPECT_TRUE(ascii_noun[489] && ascii_188[480] && ascii_name[498] && !ascii_name[496]);
  // Read as the checks read them: past the span, a table answers 0.
  for (int id = kTypeCount; id < kTypeFlagSpan + 2; ++id)
    EXPECT_FALSE(std::as_const(ascii_noun)[id] || std::as_const(ascii_verb)[id]);
  // An added type is a verb of its twin's aspect.
  for (int id = kFixedTypeCount; id < kTypeCount; ++id) {
    const int twin = twin_type_id(id);
    SCOPED_TRACE(kTypeCodes[id]);
    EXPECT_TRUE(ascii_verb[id] && ascii_verb[twin] && is_verbal_type_id(id) && !is_nominal_type_id(id));
    EXPECT_EQ(ascii_verb_az[id], ascii_verb_az[twin]);
    EXPECT_EQ(ascii_verb_da[id], ascii_verb_da[twin]);
    EXPECT_EQ(fixed_suff_ct(id), fixed_suff_ct(twin));
  }
  // The aspect tables follow the codes: "az" (plus 142, 166) and "da"
  // (plus 143, 146, 146a, 147); 144 and 165 are in neither.
  for (int id = 250; id < 480; ++id) {
    std::string c = kTypeCodes[id];
    bool az = c.find("az") != std::string::npos || c == "142" || c == "166";
    bool da = c.find("da") != std::string::npos || c == "143" || c == "146" || c == "146a" ||
              c == "147";
    EXPECT_EQ(ascii_verb_az[id] != 0, az) << c;
    EXPECT_EQ(ascii_verb_da[id] != 0, da) << c;
  }
}

TEST(TypeTablesTest, LabelsOfTheParadigmTable) {
  EXPECT_EQ(std::u16string(formlabel_nm[5]), u"бройна форма");
  EXPECT_EQ(std::u16string(formlabel_nm[7]), u"?");
  EXPECT_EQ(std::u16string(formlabel_nf[4]), u"звателна форма");
  EXPECT_EQ(std::u16string(formlabel_adj[8]), u"мн.ч., членувано");
  EXPECT_EQ(std::u16string(formlabel_v[2]), u"3л., ед.ч.");
  EXPECT_EQ(std::u16string(formlabel_v[17]), u"3л., мн.ч.");
  EXPECT_EQ(std::u16string(formlabel_v[19]), u"мн.ч.");
  EXPECT_EQ(std::u16string(formlabel_v[31]), u"м.р., пълен член (грешно)");
  EXPECT_EQ(std::u16string(formlabel_v[46]), u"мн.ч., членувано");
  EXPECT_EQ(std::u16string(formlabel_v[56]), u"деепричастие");
  EXPECT_EQ(std::u16string(formlabel_v[57]), u"?");
  EXPECT_EQ(std::u16string(formlabel_v[68]), u"?");
  EXPECT_EQ(std::u16string(vremeW[3]), u"повелит. наклонение ");
  EXPECT_EQ(vremeW_first_slot[6], 38);
}

// ------------------------------------------------------------- the parser

bool any_id(int) { return true; }

TEST(TypeDataParserTest, ReadsSlotsFlagsAndComments) {
  auto p = parse_type_data("# UTF-8\n\n1 0 0 : _ а ът ове овете а/1 -   # град\n"
                           "1c 0 0 :\t- - -  _/2 те - -\n",
                           "t.txt", any_id);
  ASSERT_TRUE(p.errors.empty()) << p.errors[0];
  ASSERT_EQ(p.types.size(), 2u);
  EXPECT_EQ(p.types[0].id, 0);
  EXPECT_EQ(p.types[0].slots[0].ending, u"");
  EXPECT_EQ(p.types[0].slots[2].ending, u"ът");
  EXPECT_EQ(p.types[0].slots[5].flag, 1);
  EXPECT_EQ(p.types[0].slots[6].ending, u"-");
  EXPECT_EQ(p.types[1].id, 3);
  EXPECT_EQ(p.types[1].slots[3].ending, u"");
  EXPECT_EQ(p.types[1].slots[3].flag, 2);
}

TEST(TypeDataParserTest, EveryBadLineIsReportedWithFileAndLine) {
  struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"1 0 0 _ а ът ове овете а -", "expected"},
      {"zz 0 0 : _", "unknown type code"},
      {"1 0 0 : _ а ът ове овете а", "has 6 slots, needs 7"},
      {"1 10 0 : _ а ът ове овете а -", "bad cut"},
      {"2 1 2 : я? е?а е?ът е?ове е?овете я?а -", "bad alternation"},
      {"1 0 0 : _ а/3 ът ове овете а -", "bad flag"},
      {"1 0 0 : _ а ът ове овете а -/1", "takes no flag"},
      {"1 0 0 : _ a ът ове овете а -", "bad character"},  // Latin a
      {"1 0 0 : _ ѝ ът ове овете а -", "bad character"},  // not in 1251
      {"142 3 0 : съм", "does not belong"},
  };
  for (auto c : cases) {
    std::string text = std::string("# UTF-8\n") + c.line + "\n";
    auto p = parse_type_data(text, "types_nominal.txt", is_nominal_type_id);
    ASSERT_EQ(p.errors.size(), 1u) << c.line;
    EXPECT_EQ(p.errors[0].rfind("types_nominal.txt:2: ", 0), 0u) << p.errors[0];
    EXPECT_NE(p.errors[0].find(c.message), std::string::npos) << p.errors[0];
    EXPECT_TRUE(p.types.empty());
  }
  auto order = parse_type_data("1a 0 0 : _ а ът ове овете а -\n1 0 0 : _ а ът ове овете а -\n",
                               "f", any_id);
  ASSERT_EQ(order.errors.size(), 1u);
  EXPECT_NE(order.errors[0].find("out of order"), std::string::npos);
}

TEST(TypeDataParserTest, MissingTypesBecomePlaceholdersWithoutForms) {
  const TypeDataStatus& s = rebuild_bgtype_ar(morphtest::kNominal, "");
  EXPECT_TRUE(s.errors.empty());
  EXPECT_EQ(s.missing.size(), size_t(kTypeCount - 11));
  init_inflection_types();
  EXPECT_EQ(get_first_valid_idsuff(253), 57);  // no 145az row: every slot "-"
  EXPECT_EQ(form_of("плета", 253, 0), "<none>");
  morphtest::install_fixture_types();
}

// The table filled from the built-in texts, from others and from the
// built-in ones again: each time every ending's 1251 text is its wide text
// converted, and the built-in rows read as the first time, ending by ending.
TEST(TypeDataParserTest, RefilledTablesReadAsTheFirst) {
  const auto table = [] {
    std::string out;
    for (int id = 0; id < kTypeCount; ++id) {
      const InflectionType& t = bgtype_ar[id];
      out += std::string(t.code) + ' ' + std::to_string(t.cut) + ' ' + std::to_string(t.alt) + ' ' +
             std::to_string(t.suff_ct) + ':';
      for (int k = 0; k < t.suff_ct; ++k) {
        const InflectionEnding& e = t.endings[k];
        EXPECT_EQ(std::string(e.ending_a), cp1251::from_utf16(e.ending)) << t.code << ' ' << k;
        out += ' ' + cp1251::to_utf8(e.ending_a) + '/' + std::to_string(e.flag);
      }
      out += '\n';
    }
    return out;
  };
  ASSERT_TRUE(rebuild_bgtype_ar().errors.empty());
  const std::string first = table();
  EXPECT_TRUE(first.starts_with("1 0 0 7: /0 а/0 ът/0 ове/0 овете/0 а/1 -/0\n1a 0 0 7: /0 а/0 ът/0"));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(rebuild_bgtype_ar(morphtest::kNominal, "").errors.empty());
    const std::string fixture = table();
    EXPECT_NE(fixture, first);
    ASSERT_TRUE(rebuild_bgtype_ar().errors.empty());
    EXPECT_EQ(table(), first);
    EXPECT_EQ(form_of("град", 0, 2), "градът");
  }
  morphtest::install_fixture_types();
}

// ------------------------------------------------------- building forms

class FormBuildingTest : public ::testing::Test {
 protected:
  void SetUp() override { morphtest::install_fixture_types(); }
};

TEST_F(FormBuildingTest, WorkedExamples) {
  struct {
    const char* lemma;
    const char* code;
    int slot;
    const char* form;
  } cases[] = {
      {"вяра", "43", 0, "вяра"},    {"вяра", "43", 2, "вери"},     {"вяра", "43", 3, "верите"},
      {"плета", "145az", 0, "плета"}, {"плета", "145az", 20, "плел"}, {"плета", "145az", 13, "плетеше"},
      {"хляб", "2", 0, "хляб"},     {"хляб", "2", 1, "хлеба"},     {"хляб", "2", 3, "хлебове"},
      {"град", "1", 2, "градът"},   {"град", "1", 6, "<none>"},    {"очила", "1c", 3, "очила"},
      {"съм", "142", 0, "съм"},     {"съм", "142", 57, "бидейки"}, {"съм", "142", 40, "<none>"},
      {"бъда", "143", 6, "бих"},    {"бъда", "143", 67, "бидейки"}, {"Шон", "1e", 2, "Шон-ът"},
      {"добър", "76", 8, "добърите"}, {"вяра", "43", 99, "<none>"},
  };
  for (auto c : cases) {
    int id = id_of(c.code);
    ASSERT_GE(id, 0) << c.code;
    EXPECT_EQ(form_of(c.lemma, id, c.slot), c.form) << c.lemma << " " << c.code << " " << c.slot;
  }
}

TEST_F(FormBuildingTest, CitationIndexSkipsMissingAndNeverGeneratedSlots) {
  EXPECT_EQ(get_first_valid_idsuff(uint16_t(id_of("1c"))), 3);
  EXPECT_EQ(get_first_valid_idsuff(0), 0);
  EXPECT_EQ(get_first_valid_idsuff(250), 0);
  EXPECT_EQ(ending_flag(0, 5), 1);
  EXPECT_EQ(ending_flag(253, 30), 2);
  EXPECT_EQ(ending_flag(253, 99), 0);
  // Only the low byte of the flag counts; other values behave as 0.
  bgtype_ar[0].endings[0].flag = 0x102;
  EXPECT_EQ(ending_flag(0, 0), 2);
  bgtype_ar[0].endings[0].flag = 7;
  EXPECT_EQ(ending_flag(0, 0), 0);
  bgtype_ar[0].endings[0].flag = 0;
}

TEST_F(FormBuildingTest, CodeSearchIgnoresCaseAndKnowsEveryRow) {
  EXPECT_EQ(id_of("145AZ"), 253);
  EXPECT_EQ(id_of("Name_Place"), 499);
  EXPECT_EQ(id_of("1C"), 3);
  EXPECT_EQ(id_of("145az "), -1);
  EXPECT_EQ(id_of("0"), -1);
  EXPECT_EQ(type_id_of_code(std::string_view("145azXX", 5)), 253);
  for (int i = 0; i < kTypeCount; ++i) ASSERT_EQ(id_of(kTypeCodes[i]), i);
  ASSERT_EQ(slab_id_bot.size(), size_t(kTypeCount));
  EXPECT_EQ(slab_id_bot[0].code, bgtype_ar[slab_id_bot[0].id].code);  // the same text
}

TEST_F(FormBuildingTest, OutputNeverOverrunsAndShortLemmasStaySafe) {
  char out[6];
  std::memset(out, 'x', sizeof out);
  std::string lemma = cp1251::from_utf8("вяра");
  EXPECT_EQ(build_form(lemma, 110, 3, out, 4), -1);  // "верите" does not fit
  EXPECT_EQ(cp1251::to_utf8(out), "вер");
  EXPECT_EQ(out[4], 'x');
  EXPECT_EQ(build_form(lemma, 110, 3, out, 0), -1);
  // A lemma shorter than the cut: empty stem; the alternating letter is
  // missing, so "?" stays visible.
  EXPECT_EQ(form_of("я", 110, 2), "е?и");
  EXPECT_EQ(form_of("", 0, 3), "ове");
}

TEST_F(FormBuildingTest, QuestionMarkStaysWithoutAlternation) {
  const TypeDataStatus& s = rebuild_bgtype_ar("# UTF-8\n41 1 0 : а? ата и ите -\n", "");
  ASSERT_TRUE(s.errors.empty());
  EXPECT_EQ(form_of("жена", 103, 0), "жена?");
}

// The start fills the table from the compiled-in texts on a thread of its
// own; a table given since by a rebuild is what every later use sees.
TEST_F(FormBuildingTest, ARebuiltTableOutlivesTheStartsLateFill) {
  ASSERT_TRUE(rebuild_bgtype_ar("# UTF-8\n41 1 0 : а? ата и ите -\n", "").errors.empty());
  const long slots = type_data_status().slots;
  std::thread(prepare_builtin_types).join();
  ensure_bgtype_ar();
  EXPECT_EQ(form_of("жена", 103, 0), "жена?");
  EXPECT_EQ(type_data_status().slots, slots);
}

// ---------------------------------------------------- the compiled-in data

TEST(RealTypeDataTest, EveryTypeIsThereWithItsSlotCount) {
  auto nominal = parse_type_data(type_data::kNominalText, type_data::kNominalName,
                                 is_nominal_type_id);
  auto verbal =
      parse_type_data(type_data::kVerbalText, type_data::kVerbalName, is_verbal_type_id);
  for (auto* p : {&nominal, &verbal})
    for (auto& e : p->errors) ADD_FAILURE() << e;
  const TypeDataStatus& s = morphtest::install_real_types_status();
  std::string missing;
  for (int id : s.missing) missing += std::string(kTypeCodes[id]) + " ";
  EXPECT_TRUE(s.missing.empty()) << s.missing.size() << " types missing: " << missing;
  EXPECT_EQ(s.slots, 14724 + 68 + 5 * 57);  // the fixed types' and the added ones'
  std::printf("type data: %ld slots: %ld flag 0, %ld flag 1, %ld flag 2, %ld \"-\"\n", s.slots,
              s.flag0, s.flag1, s.flag2, s.none);
  for (auto* p : {&nominal, &verbal})
    for (const ParsedType& t : p->types) EXPECT_EQ(int(t.slots.size()), fixed_suff_ct(t.id));
}

TEST(RealTypeDataTest, TellingRowsAsTheTableGivesThem) {
  morphtest::install_real_types();
  struct {
    const char* lemma;
    const char* code;
    int slot;
    const char* form;
  } cases[] = {
      {"вяра", "43", 0, "вяра"},     {"вяра", "43", 2, "вери"},  {"плета", "145az", 0, "плета"},
      {"плета", "145az", 20, "плел"}, {"хляб", "2", 1, "хлеба"},   {"хляб", "2", 3, "хлебове"},
      {"съм", "142", 0, "съм"},      {"съм", "142", 57, "бидейки"}, {"град", "1", 5, "града"},
  };
  for (auto c : cases)
    EXPECT_EQ(form_of(c.lemma, id_of(c.code), c.slot), c.form) << c.lemma << " " << c.code;
  EXPECT_EQ(get_first_valid_idsuff(uint16_t(id_of("1c"))), 3);
  EXPECT_EQ(ending_flag(0, 5), 1);
  // "1e" writes its endings with a hyphen.
  int e = id_of("1e");
  bool hyphen = false;
  for (int k = 0; k < fixed_suff_ct(e); ++k)
    hyphen |= std::string(bgtype_ar[e].endings[k].ending_a).rfind("-", 0) == 0 &&
              std::strcmp(bgtype_ar[e].endings[k].ending_a, "-") != 0;
  EXPECT_TRUE(hyphen) << "no ending of \"1e\" begins with a hyphen";
  std::string f;
  ASSERT_TRUE(build_form(cp1251::from_utf8("Шон"), e, 2, f));
  EXPECT_NE(f.find('-'), std::string::npos) << cp1251::to_utf8(f);
  morphtest::install_fixture_types();
}

// The ten telling rows, slot by slot: ending, flag, cut and alternation as
// the fixture (written from the fixed rows) has them.
TEST(RealTypeDataTest, TellingRowsMatchSlotBySlot) {
  auto nominal = parse_type_data(morphtest::kNominal, "fixture", is_nominal_type_id);
  auto verbal = parse_type_data(morphtest::kVerbal, "fixture", is_verbal_type_id);
  ASSERT_TRUE(nominal.errors.empty() && verbal.errors.empty());
  morphtest::install_real_types();
  const char* telling[] = {"1", "1c", "2", "41", "43", "54", "76", "145az", "142", "143"};
  int rows = 0;
  for (auto* p : {&nominal, &verbal})
    for (const ParsedType& want : p->types) {
      if (std::find_if(std::begin(telling), std::end(telling), [&](const char* c) {
            return want.code == c;
          }) == std::end(telling))
        continue;
      ++rows;
      const InflectionType& got = bgtype_ar[size_t(want.id)];
      EXPECT_EQ(got.cut, want.cut) << want.code;
      EXPECT_EQ(got.alt, want.alt) << want.code;
      ASSERT_EQ(int(want.slots.size()), fixed_suff_ct(want.id)) << want.code;
      for (size_t k = 0; k < want.slots.size(); ++k) {
        EXPECT_EQ(cp1251::utf16_to_utf8(got.endings[k].ending),
                  cp1251::utf16_to_utf8(want.slots[k].ending))
            << want.code << " slot " << k;
        EXPECT_EQ(ending_flag(want.id, int(k)), want.slots[k].flag) << want.code << " slot " << k;
      }
    }
  EXPECT_EQ(rows, 10);
  morphtest::install_fixture_types();
}

// The fixed rules of the tables: a "-" slot is never flagged; every verb
// type leaves the articled past imperfect participle unused; every
// perfective type but "143" has no present participle; the invariable
// classes have one empty slot of flag 0.
TEST(RealTypeDataTest, RulesEveryTableFollows) {
  morphtest::install_real_types();
  for (int id = 0; id < kTypeCount; ++id)
    for (int k = 0; k < fixed_suff_ct(id); ++k)
      if (ending_is_none(id, k)) {
        EXPECT_EQ(ending_flag(id, k), 0) << kTypeCodes[id] << " " << k;
      }
  for (int id = 250; id <= 479; ++id)
    for (int k : {30, 31, 33, 35, 37})
      if (!ending_is_none(id, k)) {
        EXPECT_EQ(ending_flag(id, k), 2) << kTypeCodes[id] << " " << k;
      }
  for (int id = 250; id <= 479; ++id) {
    if (!ascii_verb_da[id] || std::strcmp(kTypeCodes[id], "143") == 0) continue;
    for (int k = 47; k <= 56; ++k)
      EXPECT_EQ(ending_flag(id, k), 2) << kTypeCodes[id] << " " << k;
  }
  for (const char* code : {"188", "189", "190", "191", "192", "203", "204", "206", "207", "304",
                           "305", "306", "abbr", "place", "cult", "name", "name_place", "propr",
                           "trans", "alltowns", "unclassified", "new"}) {
    int id = id_of(code);
    ASSERT_GE(id, 0) << code;
    ASSERT_EQ(fixed_suff_ct(id), 1) << code;
    EXPECT_EQ(cp1251::utf16_to_utf8(bgtype_ar[size_t(id)].endings[0].ending), "") << code;
    EXPECT_EQ(ending_flag(id, 0), 0) << code;
    EXPECT_EQ(form_of("тук", id, 0), "тук") << code;
  }
  morphtest::install_fixture_types();
}

// A class whose verbs are all perfective has no present participle, and one
// whose verbs are all intransitive no past passive participle, in every
// variant: otherwise the unused variants make non-words (слезещ, вземещ,
// растен, стоян) that the guesser would offer.
TEST(RealTypeDataTest, ClassesWithoutImperfectiveOrTransitiveVerbsMakeNoSuchForms) {
  morphtest::install_real_types();
  // мра's class: its perfectives спра, опра take an object, so "1621da"
  // keeps the passive participle.
  struct {
    const char* klass;
    bool imperfective, transitive;
    std::vector<const char*> variants = {"az", "az_", "da", "da_"};
  } classes[] = {{"1452", false, false}, {"171", false, true},  {"1621", true, false, {"az", "az_", "da_"}},
                 {"1622", true, false},  {"1781", true, false}, {"1782", true, false}};
  for (const auto& c : classes)
    for (const char* variant : c.variants) {
      std::string code = std::string(c.klass) + variant;
      int id = id_of(code.c_str());
      ASSERT_GE(id, 0) << code;
      for (int k = 47; k <= 56 && !c.imperfective; ++k) {
        EXPECT_EQ(ending_flag(id, k), 2) << code << " " << k;
      }
      for (int k = 38; k <= 46 && !c.transitive; ++k) {
        EXPECT_EQ(ending_flag(id, k), 2) << code << " " << k;
      }
    }
  EXPECT_EQ(ending_flag(id_of("1621da"), 38), 0);
  // A transitive imperfective class keeps both.
  EXPECT_EQ(ending_flag(id_of("145az"), 38), 0);
  EXPECT_EQ(ending_flag(id_of("145az"), 47), 0);
  morphtest::install_fixture_types();
}

// Forms that the tables once got wrong.
TEST(RealTypeDataTest, CorrectedForms) {
  morphtest::install_real_types();
  struct {
    const char* lemma;
    const char* code;
    int slot;
    const char* form;
  } cases[] = {
      // -ям verbs keep their я in the participles (стреляли, not стрелели).
      {"стрелям", "187az_", 27, "стреляли"}, {"стрелям", "187az_", 28, "стрелялите"},
      {"внасям", "187az", 36, "внасяли"},    {"внасям", "187az", 45, "внасяни"},
      {"внасям", "187az", 46, "внасяните"},  {"внасям", "187az", 23, "внасяла"},
      // The past passive participle keeps я in its article forms and has е
      // in the plural only, as both Debian word lists write it (the tables
      // once made виденият, петият, влетият).
      {"видя", "147", 38, "видян"},          {"видя", "147", 39, "видяния"},
      {"видя", "147", 40, "видяният"},       {"видя", "147", 45, "видени"},
      {"спра", "1621da", 38, "спрян"},       {"спра", "1621da", 39, "спряния"},
      {"спра", "1621da", 40, "спряният"},    {"спра", "1621da", 45, "спрени"},
      {"пея", "164az", 39, "пятия"},         {"пея", "164az", 40, "пятият"},
      {"лея", "164az_", 40, "лятият"},       {"възпея", "164da", 39, "възпятия"},
      {"влея", "164da", 40, "влятият"},      {"излея", "164da_", 40, "излятият"},
      // The present participle of these classes has е in the plural
      // (гризещи, not гризящи), я elsewhere.
      {"гриза", "151az", 47, "гризящ"},      {"гриза", "151az", 54, "гризещи"},
      {"кова", "150az", 54, "ковещи"},       {"кова", "150az", 55, "ковещите"},
      {"зова", "172az", 54, "зовещи"},       {"зова", "172az_", 55, "зовещите"},
      {"гриза", "151az_", 55, "гризещите"},  {"бера", "170az", 54, "берещи"},
      {"бера", "170az", 55, "берещите"},     {"пера", "170az_", 54, "перещи"},
      {"спя", "1781az", 49, "спящият"},      {"спя", "1781az_", 54, "спещи"},
      {"спя", "1781az_", 55, "спещите"},
  };
  for (auto c : cases) {
    int id = id_of(c.code);
    ASSERT_GE(id, 0) << c.code;
    EXPECT_EQ(form_of(c.lemma, id, c.slot), c.form) << c.lemma << " " << c.code << " " << c.slot;
  }
  // The archaic plural човеци stays in човек's table but is not generated.
  EXPECT_EQ(form_of("човек", id_of("38c"), 7), "човеци");
  EXPECT_EQ(ending_flag(id_of("38c"), 7), 2);
  morphtest::install_fixture_types();
}

// Every line of type_samples.txt: the generator must write exactly the
// forms a Bulgarian speaker writes.
TEST(RealTypeDataTest, SampleLemmasMakeTheirForms) {
  morphtest::install_real_types();
  std::string_view text = type_data::kSamplesText;
  int line_no = 0, checked = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string line(text.substr(pos, nl - pos));
    pos = nl + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> tok;
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
      if (j > i) tok.push_back(line.substr(i, j - i));
      i = j;
    }
    std::string where = "type_samples.txt:" + std::to_string(line_no);
    if (tok.size() < 3 || tok[2] != ":") {
      ADD_FAILURE() << where << ": expected \"<code> <lemma> : <forms>\"";
      continue;
    }
    int id = -1;
    for (int i = 0; i < kTypeCount; ++i)
      if (tok[0] == kTypeCodes[i]) id = i;
    if (id < 0) {
      ADD_FAILURE() << where << ": unknown type code " << tok[0];
      continue;
    }
    if (int(tok.size()) - 3 != fixed_suff_ct(id)) {
      ADD_FAILURE() << where << ": " << tok.size() - 3 << " forms, type " << tok[0] << " has "
                    << fixed_suff_ct(id);
      continue;
    }
    for (int k = 0; k < fixed_suff_ct(id); ++k) {
      std::string got = form_of(tok[1], id, k);
      std::string want = tok[3 + k] == "-" ? "<none>" : tok[3 + k];
      EXPECT_EQ(got, want) << where << ": " << tok[0] << " " << tok[1] << " slot " << k;
    }
    ++checked;
  }
  std::printf("type samples: %d lines checked\n", checked);
  morphtest::install_fixture_types();
}

}  // namespace
}  // namespace wb
