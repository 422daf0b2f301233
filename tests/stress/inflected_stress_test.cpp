#include "stress/inflected_stress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "morphology/inflection_types.h"
#include "stress/inflected_stress_rules.h"
#include "stress/inflected_stress_tables.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"
#include "foundation/run_boxes.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::boxes;
using stresstest::u8;
using stresstest::w;

int id(const char* code) {
  for (int i = 0; i < kTypeCount; ++i)
    if (std::strcmp(kTypeCodes[i], code) == 0) return i;
  ADD_FAILURE() << "no type " << code;
  return 0;
}

TEST(InflectedStressTables, ListsAndRowsAreSound) {
  EXPECT_EQ(gl_fixed_type_singles.size(), 106u);
  EXPECT_EQ(gl_fixed_type_1_1.size(), 95u);
  EXPECT_EQ(gl_fixed_type_1_2.size(), 110u);
  EXPECT_EQ(gl_fixed_type_1_3.size(), 15u);
  EXPECT_EQ(gl_fixed_type_41ab.size(), 9u);
  EXPECT_EQ(gl_fixed_type_54.size(), 261u);
  EXPECT_EQ(gl_fixed_type_66.size(), 36u);
  EXPECT_TRUE(gl_fixed_type_1_1.contains(a("ГРАД")));
  EXPECT_TRUE(gl_fixed_type_54.contains(a("ято")));  // the last entry
  EXPECT_FALSE(gl_fixed_type_1_1.contains(a("стол")));
  EXPECT_TRUE(shift_rule_errors().empty()) << shift_rule_errors().front();
  EXPECT_EQ(shift_rules::table().rows.size(), 47u);
  EXPECT_TRUE(shift_rules::table().gate.test(size_t(id("73"))));
}

TEST(InflectedStressTables, RowCompilerReportsBadRows) {
  const ShiftRowText bad[] = {
      {1, "zz: any", "1 > V"},
      {2, "1: list gl_none", "1 > W"},
      {3, "1 any", "1-x > V-1"},
  };
  shift_rules::Table t = shift_rules::compile(bad, "2 nosuch");
  ASSERT_EQ(t.errors.size(), 6u);
  EXPECT_EQ(t.errors[0], "stress/inflected_stress_tables.cpp: row 1: unknown type code \"zz\"");
  EXPECT_NE(t.errors[5].find("\"nosuch\""), std::string::npos);
}

// ------------------------------------------------- forms of a dictionary

class InflectedStressTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load(
        "град 1\n"
        "стол 1\nтелефон 1\nбог 1\nдим 1\nпоп 1\nхляб 2\nмях 2\nжена 41a\nсело 54\n"
        "път 26\nсън 26\nдесет 138\nсам 76\nплета 145az\nбъда 143\nрадост 49\nпроизводителност 49\n"
        "четири 133\nтри 134\nдевет 134a\nдвадесет 137\n",
        {{"b_stress_file3",
          {{"телефон_1", "телеф`он"},
           {"жена_41a", "жен`а"},
           {"село_54", "с`ело"},
           {"плета_145az", "плет`а"},
           {"бъда_143", "бъд`а"},
           {"радост_49", "р`адост"},
           {"производителност_49", "производ`ителност"},
           {"четири_133", "ч`етири"},
           {"девет_134a", "д`евет"},
           {"двадесет_137", "дв`адесет"}}},
         {"b_stress_file32", {{"град_1", "гр`ад"}, {"десет_138", "д`есет"}}}});
  }
  std::string form(const char* lemma, const char* code, int index, int expect = 1) {
    char out[kStressWordSize] = "garbage";
    EXPECT_EQ(stressed_form_of_lemma(w(lemma).c_str(), out, id(code), index), expect)
        << lemma << " " << index;
    return u8(out);
  }
};

// The lemma lists of the shift rows, word for word and in their order
// (shift_lemma_lists.inc).
TEST(ShiftLemmaLists, EveryWordAsListed) {
  struct Listed {
    const char* name;
    std::vector<const char*> words;  // UTF-8
  };
  const Listed listed[] = {
#include "tests/stress/shift_lemma_lists.inc"
  };
  for (const Listed& l : listed) {
    SCOPED_TRACE(l.name);
    const FixedWordList* list = fixed_type_list(l.name);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> have, want;
    for (std::string_view w : list->words()) have.push_back(cp1251::to_utf8(w));
    for (const char* w : l.words) want.push_back(w);
    EXPECT_EQ(have, want);
  }
}

TEST_F(InflectedStressTest, ParadigmStressAndShiftRows) {
  struct {
    const char* lemma;
    const char* code;
    int index;
    const char* out;
  } cases[] = {
      // Type 1 in gl_fixed_type_1_1: the plural takes the stress on its end.
      {"град", "1", 0, "гр`ад"},         {"град", "1", 1, "град`а"},
      {"град", "1", 2, "град`ът"},       {"град", "1", 3, "градов`е"},
      {"град", "1", 4, "градов`ете"},    {"град", "1", 5, "гр`ада"},
      // In no list: the lemma's stress stays in the stem.
      {"стол", "1", 3, "ст`олове"},      {"телефон", "1", 4, "телеф`оновете"},
      {"бог", "1", 2, "б`огът"},         {"бог", "1", 3, "богов`е"},  // gl_fixed_type_1_3
      {"дим", "1", 1, "дим`а"},          {"дим", "1", 3, "д`имове"},  // gl_fixed_type_1_2
      {"поп", "1", 3, "поп`ове"},        {"поп", "1", 4, "поп`овете"},  // a single: row 4
      // Type 2: the ending is stressed (row 9); мях only in forms 1 and 2.
      {"хляб", "2", 0, "хл`яб"},         {"хляб", "2", 1, "хлеб`а"},
      {"хляб", "2", 3, "хлебов`е"},      {"хляб", "2", 4, "хлебов`ете"},
      {"мях", "2", 1, "мех`а"},          {"мях", "2", 3, "м`ехове"},
      // Stress on the cut part of the lemma lands on the ending.
      {"жена", "41a", 0, "жен`а"},       {"жена", "41a", 2, "жен`и"},
      {"жена", "41a", 4, "ж`ено"},       // row 18
      {"село", "54", 0, "с`ело"},        {"село", "54", 2, "сел`а"},
      {"село", "54", 3, "сел`ата"},      // row 26
      {"сам", "76", 1, "сам`ия"},        {"сам", "76", 3, "сам`а"},  // row 27
      // D = 2: the ending's second vowel, else its first; no vowel: the stem.
      {"бъда", "143", 0, "бъд`а"},       {"бъда", "143", 6, "б`их"},
      {"плета", "145az", 0, "плет`а"},   {"плета", "145az", 6, "пл`етох"},  // row 37
      {"плета", "145az", 9, "пл`етохме"}, {"плета", "145az", 20, "пл`ел"},
      {"десет", "138", 2, "дес`етима"},  // row 45
      // Row 25: the article takes the stress of a short lemma only.
      {"радост", "49", 1, "радостт`а"},  {"производителност", "49", 1, "производ`ителността"},
      {"производителност", "49", 3, "производ`ителностите"},
      // Row 10: the short article on its end, the plural back to the stem.
      {"сън", "26", 1, "сън`я"},         {"сън", "26", 3, "с`ънища"},
      {"сън", "26", 4, "с`ънищата"},
  };
  for (auto c : cases) EXPECT_EQ(form(c.lemma, c.code, c.index), c.out) << c.lemma << c.index;
  EXPECT_TRUE(boxes().empty());
}

// The class rows after the listed ones: the aorist and participles of
// verb classes and the articled and plural forms of nouns as a reader says
// them, where the listed rows leave them or move them too far.
class ClassRowsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load(
        "мога 165\nвидя 147\nсъздам 1811da\nям 181az\nдойда 146a\nотида 146\nпрочета 145da\n"
        "чета 145az\nдонеса 1451az\nпаса 1451az\nбъда 143\nзапочна 152da\nстана 152da\nзамина 152da\n"
        "вдигна 152da\nсин 1\nден 12\nпът 26\nсън 26\nчовек 38c\nмясто 54a\nвода 41\nполе 65\nпомощ 49\n"
        "радост 49\nправ 76\nпромяна 43\nкола 41\nходя 173az_\nправя 173az\nработя 173az_\nговоря 173az\n"
        "отговоря 173da\nкупя 173da\nпиша 159az\nкажа 156da\nмажа 156az\nмост 1\nмраз 1\nбог 1\nпохваля 173da\nсам 104\nлъв 1\nхитрец 7\nхляб 1\nлист 7b\nкръв 48\nмисъл 46\n",
        {{"b_stress_file3",
          {{"мога_165", "м`ога"},       {"видя_147", "в`идя"},       {"създам_1811da", "създ`ам"},
           {"дойда_146a", "д`ойда"},    {"отида_146", "от`ида"},     {"прочета_145da", "прочет`а"},
           {"чета_145az", "чет`а"},     {"донеса_1451az", "донес`а"}, {"паса_1451az", "пас`а"},
           {"бъда_143", "бъд`а"},       {"започна_152da", "зап`очна"}, {"стана_152da", "ст`ана"},
           {"замина_152da", "зам`ина"}, {"вдигна_152da", "вд`игна"}, {"промяна_43", "пром`яна"},
           {"човек_38c", "чов`ек"},     {"място_54a", "м`ясто"},     {"вода_41", "вод`а"},
           {"поле_65", "пол`е"},        {"помощ_49", "п`омощ"},      {"радост_49", "р`адост"},
           {"кола_41", "кол`а"},        {"ходя_173az_", "х`одя"},    {"правя_173az", "пр`авя"},
           {"работя_173az_", "раб`отя"}, {"говоря_173az", "гов`оря"}, {"отговоря_173da", "отгов`оря"},
           {"купя_173da", "к`упя"},     {"пиша_159az", "п`иша"},     {"кажа_156da", "к`ажа"},
           {"мажа_156az", "м`ажа"},     {"похваля_173da", "похвал`я"}, {"хитрец_7", "хитр`ец"}, {"мост_1", "м`ост"},         {"хляб_1", "хл`яб"},         {"мисъл_46", "м`исъл"}}}});
  }
};

TEST_F(ClassRowsTest, VerbAndNounClassesTakeTheirStress) {
  struct {
    const char* lemma;
    const char* code;
    int index;
    const char* out;
  } cases[] = {
      {"мога", "165", 0, "м`ога"},          {"мога", "165", 6, "мож`ах"},
      {"мога", "165", 9, "мож`ахме"},       {"мога", "165", 20, "мог`ъл"},
      {"мога", "165", 23, "могл`а"},        {"мога", "165", 27, "могл`и"},
      // The я of the aorist, е before a front vowel, under the stress.
      {"видя", "147", 0, "в`идя"},          {"видя", "147", 6, "вид`ях"},
      {"видя", "147", 8, "вид`я"},          {"видя", "147", 20, "вид`ял"},
      {"видя", "147", 27, "вид`ели"},       {"видя", "147", 38, "вид`ян"},
      {"създам", "1811da", 1, "създад`еш"}, {"създам", "1811da", 4, "създад`ете"},
      {"създам", "1811da", 6, "създ`адох"}, {"създам", "1811da", 7, "създад`е"},
      {"създам", "1811da", 9, "създ`адохме"},
      {"ям", "181az", 2, "яд`е"},           {"ям", "181az", 6, "яд`ох"},
      {"ям", "181az", 9, "яд`охме"},       {"ям", "181az", 12, "яд`ях"},
      {"ям", "181az", 13, "яд`еше"},       {"ям", "181az", 15, "яд`яхме"},
      {"създам", "1811da", 15, "създад`яхме"},
      {"дойда", "146a", 6, "д`ойдох"},      {"дойда", "146a", 8, "дойд`е"},
      {"дойда", "146a", 9, "д`ойдохме"},    {"дойда", "146a", 20, "дош`ъл"},
      {"отида", "146", 2, "от`иде"},        {"отида", "146", 8, "отид`е"},
      {"отида", "146", 6, "от`идох"},       {"отида", "146", 27, "отишл`и"},
      // Prefixed verbs of a consonant stem on the ending, unprefixed ones on
      // the root.
      {"прочета", "145da", 6, "прочет`ох"}, {"прочета", "145da", 9, "прочет`охме"},
      {"прочета", "145da", 38, "прочет`ен"}, {"прочета", "145da", 41, "прочет`ена"},
      {"чета", "145az", 2, "чет`е"},        {"чета", "145az", 6, "ч`етох"},
      {"чета", "145az", 8, "ч`ете"},        {"донеса", "1451az", 6, "донес`ох"},
      {"донеса", "1451az", 20, "дон`есъл"}, {"донеса", "1451az", 23, "донесл`а"},
      {"донеса", "1451az", 38, "донес`ен"}, {"паса", "1451az", 6, "п`асох"},
      {"бъда", "143", 9, "б`ихме"},       {"бъда", "143", 57, "бид`ох"},
      {"бъда", "143", 58, "бид`е"},         {"бъда", "143", 59, "бид`охме"},
      {"започна", "152da", 0, "зап`очна"},  {"започна", "152da", 6, "започн`ах"},
      {"започна", "152da", 9, "започн`ахме"}, {"започна", "152da", 20, "започн`ал"},
      // (за)ми́на as по́чна: the present on the root, the aorist on its а;
      // other verbs of the class keep the root (ста́нах, вди́гнах).
      {"замина", "152da", 2, "зам`ине"},    {"замина", "152da", 9, "замин`ахме"},
      {"замина", "152da", 20, "замин`ал"},  {"стана", "152da", 6, "ст`анах"},
      {"вдигна", "152da", 6, "вд`игнах"},
      // Nouns.
      {"син", "1", 1, "син`а"},             {"син", "1", 2, "син`ът"},
      {"син", "1", 3, "синов`е"},           {"син", "1", 4, "синов`ете"},
      {"ден", "12", 1, "ден`я"},            {"ден", "12", 2, "ден`ят"},
      {"път", "26", 1, "п`ътя"},            {"път", "26", 2, "п`ътят"},
      {"път", "26", 3, "п`ътища"},          {"сън", "26", 2, "сън`ят"},
      {"човек", "38c", 3, "х`ора"},         {"човек", "38c", 4, "х`ората"},
      {"място", "54a", 2, "мест`а"},        {"място", "54a", 3, "мест`ата"},
      {"вода", "41", 1, "вод`ата"},         {"вода", "41", 2, "в`оди"},
      {"вода", "41", 3, "в`одите"},         {"поле", "65", 2, "полет`а"},
      {"поле", "65", 3, "полет`ата"},       {"помощ", "49", 1, "п`омощта"},
      {"радост", "49", 1, "радостт`а"},     {"прав", "76", 3, "прав`а"},
      {"прав", "76", 7, "прав`и"},          {"прав", "76", 8, "прав`ите"},
      {"промяна", "43", 1, "пром`яната"},   {"промяна", "43", 2, "пром`ени"},
      {"промяна", "43", 3, "пром`ените"},   {"кола", "41", 2, "кол`и"},
      {"кола", "41", 3, "кол`ите"},
      // The second conjugation's imperfectives of a one-vowel stem, and
      // гово́ря's verbs, on their и in the aorist and its participle;
      // пра́вя, рабо́тя and the perfectives keep the root.
      {"ходя", "173az_", 1, "х`одиш"},      {"ходя", "173az_", 6, "ход`их"},
      {"ходя", "173az_", 8, "ход`и"},       {"ходя", "173az_", 9, "ход`ихме"},
      {"ходя", "173az_", 18, "ход`и"},      {"ходя", "173az_", 20, "ход`ил"},
      {"ходя", "173az_", 23, "ход`ила"},    {"ходя", "173az_", 24, "ход`илата"},
      {"ходя", "173az_", 12, "х`одех"},     {"говоря", "173az", 2, "гов`ори"},
      {"говоря", "173az", 6, "говор`их"},   {"говоря", "173az", 27, "говор`или"},
      {"отговоря", "173da", 8, "отговор`и"}, {"отговоря", "173da", 1, "отгов`ориш"},
      {"правя", "173az", 6, "пр`авих"},     {"работя", "173az_", 6, "раб`отих"},
      {"купя", "173da", 6, "к`упих"},
      // The first conjugation's imperfectives that change the stem before
      // the aorist's а; the perfective к`азах keeps the root.
      {"пиша", "159az", 6, "пис`ах"},       {"пиша", "159az", 20, "пис`ал"},
      {"пиша", "159az", 9, "пис`ахме"},     {"пиша", "159az", 2, "п`ише"},
      {"мажа", "156az", 6, "маз`ах"},       {"мажа", "156az", 20, "маз`ал"},
      {"кажа", "156da", 6, "к`азах"},
      // похваля́ on its ending but for its participle.
      {"похваля", "173da", 2, "похвал`и"},  {"похваля", "173da", 6, "похвал`их"},
      {"похваля", "173da", 38, "похв`ален"}, {"похваля", "173da", 40, "похв`аленият"},
      {"похваля", "173da", 41, "похв`алена"}, {"похваля", "173da", 46, "похв`алените"},
      // One-vowel nouns that stress their article: the listed ones, not хля́бът.
      {"мост", "1", 1, "мост`а"},           {"мост", "1", 2, "мост`ът"},
      {"мост", "1", 3, "мостов`е"},         {"мост", "1", 4, "мостов`ете"},
      // мраз, whose plural the listed rows end-stress, on its article too;
      // бог, of the same rows, keeps бо́гът.
      {"мраз", "1", 1, "мраз`а"},           {"мраз", "1", 2, "мраз`ът"},
      {"мраз", "1", 3, "мразов`е"},         {"бог", "1", 2, "б`огът"},
      {"бог", "1", 3, "богов`е"},
      // сам typed with the pronouns: its forms on their ending as the
      // adjective's rows give them.
      {"сам", "104", 3, "сам`а"},           {"сам", "104", 5, "сам`о"},
      {"сам", "104", 7, "сам`и"},           {"сам", "104", 2, "сам`ият"},
      {"сам", "104", 4, "сам`ата"},         {"сам", "104", 8, "сам`ите"},
      // Nouns the listed rows name under another type.
      {"лъв", "1", 1, "лъв`а"},             {"лъв", "1", 2, "лъв`ът"},
      {"хитрец", "7", 3, "хитрец`и"},       {"хитрец", "7", 4, "хитрец`ите"},
      {"хитрец", "7", 2, "хитр`ецът"},
      {"хляб", "1", 2, "хл`ябът"},          {"лист", "7b", 2, "лист`ът"},
      {"кръв", "48", 1, "кръвт`а"},         {"мисъл", "46", 1, "мисълт`а"},
  };
  for (auto c : cases) {
    char out[kStressWordSize] = {};
    EXPECT_EQ(stressed_form_of_lemma(w(c.lemma).c_str(), out, id(c.code), c.index), 1) << c.lemma << c.index;
    EXPECT_EQ(u8(out), c.out) << c.lemma << " " << c.code << " " << c.index;
  }
  EXPECT_TRUE(shift_rule_errors().empty());
  EXPECT_TRUE(boxes().empty());
}

// The numeral classes of the shift rows: the articled form stresses its
// article, the person and the approximate forms their last but one vowel,
// and their articled forms keep it there.
TEST_F(InflectedStressTest, NumeralClassesTakeTheirRowsStress) {
  struct {
    const char* lemma;
    const char* code;
    int index;
    const char* out;
  } cases[] = {
      {"четири", "133", 1, "четирит`е"},    {"четири", "133", 2, "четир`има"},
      {"четири", "133", 3, "четир`имата"},  {"три", "134", 1, "трит`е"},
      {"три", "134", 2, "тр`има"},          {"три", "134", 3, "тр`имата"},
      {"девет", "134a", 1, "деветт`е"},     {"девет", "134a", 2, "девет`има"},
      {"девет", "134a", 3, "девет`имата"},  {"девет", "134a", 4, "девет`ина"},
      {"девет", "134a", 5, "девет`ината"},  {"двадесет", "137", 1, "двадесетт`е"},
      {"двадесет", "137", 2, "двадесет`ина"}, {"двадесет", "137", 3, "двадесет`ината"},
  };
  for (auto c : cases) EXPECT_EQ(form(c.lemma, c.code, c.index), c.out) << c.lemma << c.index;
  EXPECT_TRUE(boxes().empty());
}

TEST_F(InflectedStressTest, FormsThatCannotBeBuilt) {
  EXPECT_EQ(form("град", "1", 6, -1), "");    // "-"
  EXPECT_EQ(form("град", "1", 99, -1), "");   // past the table
  EXPECT_EQ(form("плета", "145az", 30, -1), "");  // never generated
  // A lemma the dictionary does not know is given back as it is.
  EXPECT_EQ(form("зъбер", "1", 3), "зъбер");
  EXPECT_EQ(form("зъбер", "1", 6, -1), "");  // but a slot without a form still fails
  char out[kStressWordSize];
  EXPECT_EQ(stressed_form_of_lemma(nullptr, out, 0, 0), -1);
  EXPECT_EQ(stressed_form_of_lemma(u"град", out, -1, 0), -1);
  EXPECT_EQ(stressed_form_of_lemma(u"град", out, kTypeCount, 0), -1);
}

TEST_F(InflectedStressTest, LongLemmaIsCut) {
  std::u16string lemma(300, u'т');
  char out[kStressWordSize + 8];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(stressed_form_of_lemma(lemma.c_str(), out, 0, 3), 1);
  EXPECT_EQ(std::strlen(out), kStressWordSize - 1);
  EXPECT_EQ(out[kStressWordSize], 'x');
}

TEST_F(InflectedStressTest, KnownWords) {
  char out[kStressWordSize] = "keep";
  EXPECT_EQ(get_stress_from_nonlemma(a("непознат"), out), -1);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(get_stress_from_nonlemma(a("градове"), out), 1);
  EXPECT_EQ(u8(out), "градов`е");
  EXPECT_EQ(get_stress_from_nonlemma(a("ЖЕНИ"), out), 1);
  EXPECT_EQ(u8(out), "жен`и");  // the lemma's spelling
  EXPECT_EQ(get_stress_from_nonlemma(a("столовете"), out), 1);
  EXPECT_EQ(u8(out), "ст`оловете");
  EXPECT_EQ(get_stress_from_nonlemma("", out), -1);
  EXPECT_TRUE(boxes().empty());

  // An analysis in a slot without a form: "DDD", still 1.
  morphtest::HandTable hand({{"xx", nullptr, "град", 0, 6}});
  EXPECT_EQ(get_stress_from_nonlemma("xx", out), 1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(boxes(), std::vector<std::string>{"DDD"});
}

TEST_F(InflectedStressTest, ShiftRowsGateAndMessages) {
  struct {
    const char* lemma;
    const char* code;
    int index;
    const char* in;
    const char* out;
    const char* box;
  } cases[] = {
      // Row 3 names type 40a with "any", but only singles pass the gate.
      {"поп", "40a", 1, "п`опа", "поп`а", nullptr},
      {"зет", "40a", 1, "з`ета", "з`ета", nullptr},
      // Every type for кум.
      {"кум", "1", 2, "к`умът", "кум`ът", nullptr},
      // Row 45: V-2 of a one-vowel form does not exist.
      {"пет", "138", 2, "п`ет", "пет", "DDD 1"},
      {"пет", "138", 3, "п`етим", "петим", "DDD 2"},
      // Row 32 needs a lemma with веза, греба or гриза.
      {"превеза", "151az", 6, "превез`ах", "прев`езах", nullptr},
      {"плета", "151az", 6, "плет`ох", "плет`ох", nullptr},
      // Row 25: type 42 lemmas ending in a consonant.
      {"мозък", "42", 1, "м`озъка", "мозък`а", nullptr},
      {"море", "42", 1, "м`орето", "м`орето", nullptr},
      // No mark: nothing to move.
      {"кум", "1", 2, "кумът", "кумът", nullptr},
  };
  for (auto c : cases) {
    platform::default_message_box_host().clear();
    std::string f = a(c.in);
    make_new_stress(a(c.lemma), f, id(c.code), c.index);
    EXPECT_EQ(u8(f), c.out) << c.lemma << " " << c.in;
    std::vector<std::string> want;
    if (c.box) want.push_back(c.box);
    EXPECT_EQ(boxes(), want) << c.lemma << " " << c.in;
  }
}

// A text run asks for the same form of every word: each box shows once,
// the rest are logged.
TEST_F(InflectedStressTest, BoxesShownOncePerRun) {
  morphtest::HandTable hand({{"xx", nullptr, "град", 0, 6}, {"yy", nullptr, "град", 0, 6}});
  char out[kStressWordSize];
  {
    OopsBoxRun run;
    EXPECT_EQ(get_stress_from_nonlemma("xx", out), 1);
    EXPECT_EQ(get_stress_from_nonlemma("yy", out), 1);
    for (int i = 0; i < 3; ++i) {
      std::string f = a("п`ет");
      make_new_stress(a("пет"), f, id("138"), 2);
      EXPECT_EQ(u8(f), "пет");
    }
    EXPECT_EQ(boxes(), (std::vector<std::string>{"DDD", "DDD 1"}));
    EXPECT_EQ(oops_box_suppressed(), 3);
    EXPECT_EQ(oops_box_log(), (std::vector<std::string>{"DDD", "DDD 1", "DDD 1"}));
  }
  platform::default_message_box_host().clear();
  EXPECT_EQ(get_stress_from_nonlemma("xx", out), 1);  // outside a run: shown again
  EXPECT_EQ(boxes(), std::vector<std::string>{"DDD"});
}

}  // namespace
}  // namespace wb
