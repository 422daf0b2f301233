/*
 * Checks the functions that count, place, copy, move and vary the stress marks in a word: a grave
 * before the stressed vowel, or an apostrophe for a half stress. Texts are written in UTF-8,
 * turned into 1251 bytes by a() before a call and turned back by u8() for comparison, so buffer
 * sizes count one byte per letter or mark. The plain tests run without word lists. Those on
 * StressMarksListsTest load a small store first, since the functions they call look words up in
 * it.
 */
#include "stress/stress_marks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::u8;

// Syllables are counted by vowels, Э, Ё and Ы included. The last stress is a syllable number
// starting at 1, with 0 for none. Only graves count for it: "вод'а" gives 0 for both the last
// stress and the number of marks.
TEST(StressMarks, CountsAndPositions) {
  struct {
    const char* word;
    int syllables, last, graves;
  } cases[] = {
      {"мъж", 1, 0, 0},    {"сэр", 1, 0, 0},     {"вода", 2, 0, 0},   {"в`од`а", 2, 2, 2},
      {"вод'а", 2, 0, 0},  {"`ода", 2, 1, 1},    {"ЁЖЫК", 2, 0, 0},   {"", 0, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(get_ct_stress(a(c.word)), c.syllables) << c.word;
    EXPECT_EQ(get_last_stress(a(c.word)), c.last) << c.word;
    EXPECT_EQ(count_stress(a(c.word)), c.graves) << c.word;
  }
  EXPECT_EQ(get_ct_stress(nullptr), 0);
  EXPECT_EQ(get_ct_stressW(u"мъж"), 1);
  EXPECT_EQ(get_last_stressW(u"в`од`а"), 2);
  EXPECT_EQ(get_last_stressW(nullptr), 0);

  // Letter offsets are counted over letters: marks do not move them.
  EXPECT_EQ(get_stressed_char_from_syl(a("вода"), 2), 3);
  // Letters are в=0, о=1, д=2, а=3, so the second syllable is at 3 although its byte offset in the
  // marked word is 4.
  EXPECT_EQ(get_stressed_char_from_syl(a("в`ода"), 2), 3);
  EXPECT_EQ(get_stressed_char_from_syl(a("вода"), 1), 1);
  // Syllable numbers run from 1 to the number of vowels; a number outside that range gives -1.
  EXPECT_EQ(get_stressed_char_from_syl(a("вода"), 3), -1);
  EXPECT_EQ(get_stressed_char_from_syl(a("вода"), 0), -1);
}

TEST(StressMarks, WrongMarks) {
  // A mark may stand before or after a vowel, so "вода`" passes. It is wrong between two
  // consonants ("в`дода"), doubled, or before Ы or Э, even though both count as syllables.
  struct {
    const char* word;
    int wrong;
  } cases[] = {
      {"вод`а", 0}, {"вода`", 0}, {"в`дода", 1}, {"вод``а", 1}, {"в'ыход", 1}, {"вод'а", 0},
      {"с`эр", 1},
  };
  for (auto c : cases) EXPECT_EQ(is_stress_wrong(a(c.word)), c.wrong) << c.word;
}

TEST(StressMarks, AddingMarks) {
  std::string s = a("вода");
  EXPECT_EQ(add_stress(s, 2), 1);
  EXPECT_EQ(u8(s), "вод`а");
  EXPECT_EQ(add_stress2(s, 2), 1);  // already marked: unchanged
  EXPECT_EQ(u8(s), "вод`а");
  // A half stress joins the grave already in the word and does not replace it.
  EXPECT_EQ(add_stress_half(s, 1), 1);
  EXPECT_EQ(u8(s), "в'од`а");

  // Each refused number starts from a fresh word, to show that a failed call leaves the text
  // untouched.
  for (int n : {3, 0, -1}) {
    s = a("вода");
    EXPECT_EQ(add_stress(s, n), -1) << n;
    EXPECT_EQ(u8(s), "вода");
  }
  s = a("сэр");  // Э carries no mark
  EXPECT_EQ(add_stress(s, 1), -1);

  // Caller buffers: a mark that does not fit leaves the word as it was.
  char tight[5];
  // Four letters and the terminator fill all 5 bytes, so there is no room for a mark; the 6-byte
  // buffer below has room for exactly one.
  std::strcpy(tight, a("вода"));
  EXPECT_EQ(add_stress(tight, 1), -1);
  EXPECT_EQ(u8(tight), "вода");
  char room[6];
  std::strcpy(room, a("вода"));
  EXPECT_EQ(add_stress(room, 1), 1);
  EXPECT_EQ(u8(room), "в`ода");
  EXPECT_EQ(add_stress2(room, 1), 1);  // nothing to insert: no room needed

  char16_t wide[6] = u"вода";
  EXPECT_EQ(add_stressW(wide, 2), 1);
  EXPECT_EQ(std::u16string(wide), u"вод`а");
  EXPECT_EQ(add_stressW(wide, 1), -1);  // full
  EXPECT_EQ(std::u16string(wide), u"вод`а");
}

TEST(StressMarks, CopyingMarks) {
  std::string t = a("ЗАПАДНО-ЕВРОПЕЙСКИ");
  // The result is the number of marks copied. Letters are matched without regard to case and the
  // target keeps its own capitals.
  EXPECT_EQ(copy_stress(a("з`ападно-евр`опейски"), t), 2);
  EXPECT_EQ(u8(t), "З`АПАДНО-ЕВР`ОПЕЙСКИ");
  t = a("вода");
  EXPECT_EQ(copy_stress(a("в'од`а"), t), 2);
  EXPECT_EQ(u8(t), "в'од`а");
  t = a("вд");  // no vowel to take the mark
  EXPECT_EQ(copy_stress(a("вод`а"), t), 0);
  EXPECT_EQ(u8(t), "вд");
  // A buffer with room for one mark takes the first and stops.
  char buf[6];
  // The word takes 5 of the 6 bytes, so the first mark fills the buffer and the result counts that
  // one alone.
  std::strcpy(buf, a("вода"));
  EXPECT_EQ(copy_stress(a("в`од`а"), buf), 1);
  EXPECT_EQ(u8(buf), "в`ода");
}

TEST(StressMarks, MarksMovedBeforeTheirVowel) {
  // A mark that follows its vowel moves in front of it, also across a final й ("герой`"). Between
  // two vowels, as in "во`ала", it already precedes one and stays. The length never changes, so
  // the edit is done in place, and the result is -1 even when the text changed.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"во`да", "в`ода"}, {"герой`", "гер`ой"}, {"`ода", "`ода"},     {"во`ала", "во`ала"},
      {"вода`", "вод`а"}, {"ВО`ДА", "В`ОДА"},   {"й`ода", "й`ода"},
  };
  for (auto c : cases) {
    std::string s = a(c.in);
    EXPECT_EQ(move_stress_before_the_vowel(s.data()), -1);
    EXPECT_EQ(u8(s), c.out) << c.in;
  }
  EXPECT_EQ(move_stress_before_the_vowel(nullptr), -1);
}

TEST(StressMarks, RussianAndOtherSlavicLettersFolded) {
  // Ё becomes ЙО at the start of a word and ЬО after a consonant; Ы becomes ЪЙ, but ЫЙ gives a
  // single Й. With no lists loaded the soft sign of "только" is dropped. A capital such as Ђ that
  // turns into two letters gives small ones.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"мёд", "мьод"},   {"ёж", "йож"},     {"мыло", "мъйло"}, {"новый", "новъй"},
      {"эхо", "ехо"},    {"только", "толко"}, {"соль", "сол"},  {"ль", "ль"},
      {"ЁЖ", "ЙОЖ"},     {"ЫЙ", "ЪЙ"},      {"Ђак", "джак"},   {"Їжак", "ижак"},
      {"Љубљана", "лублана"}, {"Ѕвезда", "дзвезда"},
  };
  for (auto c : cases) {
    char out[128];
    fix_russian_charecters(a(c.in), out);
    EXPECT_EQ(u8(out), c.out) << c.in;
  }
  // Output stays within 127 bytes whatever the input.
  std::string longer(300, "ђ"_cp[0]);
  char out[128];
  // Each of the 300 letters turns into two, 600 bytes in all, so the output must be cut.
  fix_russian_charecters(longer.c_str(), out);
  EXPECT_LE(std::strlen(out), 127u);
  EXPECT_EQ(u8(std::string_view(out, 4)), "дждж");
}

TEST(StressMarks, TypographicApostrophe) {
  char out[128];
  EXPECT_EQ(replace_apos92(a("вода"), out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(replace_apos92("", out), 0);
  // The 0x92 bytes are joined on outside a(), because alone they are not valid UTF-8 for it to
  // convert.
  std::string t = std::string(a("д")) + "\x92" + a("Артанян") + "\x92";
  EXPECT_EQ(replace_apos92(t.c_str(), out), 1);
  EXPECT_EQ(u8(out), "д'Артанян'");
  std::string too_long(127, 'x');
  too_long += '\x92';  // 128 bytes: no room for the terminator
  EXPECT_EQ(replace_apos92(too_long.c_str(), out), 0);
  EXPECT_STREQ(out, "");
}

TEST(StressMarks, Capitalisation) {
  char out[512];
  const char* variants = a("в`ода | вод`а");
  capitalize_suggestion(a("ВОДА"), variants, out);
  EXPECT_EQ(u8(out), "В`ОДА | ВОД`А");
  capitalize_suggestion(a("Вода"), variants, out);
  EXPECT_EQ(u8(out), "В`ода | Вод`а");
  capitalize_suggestion(a("вода"), variants, out);
  EXPECT_EQ(u8(out), "в`ода | вод`а");
  capitalize_suggestion(a("Ода"), a("`ода | од`а"), out);
  EXPECT_EQ(u8(out), "`ода | Од`а");  // the first byte only: a mark stays
  // The first variant and its terminator need exactly 6 bytes; the separator and the second
  // variant are left out.
  char small[6];
  capitalize_suggestion(a("ВОДА"), variants, small);
  EXPECT_EQ(u8(small), "В`ОДА");

  // These two edit the text in place and look past a leading mark to find the letter to raise.
  // They differ on a small-letter model, where the first leaves the text alone and the second
  // lowers it, and on a Latin capital, which only the second obeys.
  struct {
    void (*f)(const char*, char*);
    const char* model;
    const char* text;
    const char* out;
  } cases[] = {
      {capitalize_suggestion2, "Ода", "`ода | од`а", "`Ода | Од`а"},
      {capitalize_suggestion2, "ОДА", "`ода | од`а", "`ОДА | ОД`А"},
      {capitalize_suggestion2, "ода", "`ОДА", "`ОДА"},
      {capitalize_suggestion2, "Oda", "`ода", "`ода"},  // Latin capital: unchanged
      {capitalize_suggestion3, "Oda", "`ода | од`а", "`Ода | Од`а"},
      {capitalize_suggestion3, "ода", "`ОДА | ОД`А", "`ода | од`а"},
  };
  for (auto c : cases) {
    std::string t = a(c.text);
    c.f(a(c.model), t.data());
    EXPECT_EQ(u8(t), c.out) << c.model << " " << c.text;
  }
}

TEST(StressMarks, CandidatePlacements) {
  char out[256];
  // There is one candidate for each vowel, and here Э does take a mark, unlike in add_stress.
  EXPECT_EQ(make_all_stress_NO_FIX(a("сэр"), out), 1);
  EXPECT_EQ(u8(out), "с`эр");
  EXPECT_EQ(make_all_stress_NO_FIX(a("вода"), out), 2);
  EXPECT_EQ(u8(out), "в`ода | вод`а");
  std::string long_word(128, 'x');
  EXPECT_EQ(make_all_stress_NO_FIX(long_word.c_str(), out), 0);
  EXPECT_STREQ(out, "");
  // Both candidates need 14 bytes with separator and terminator. The one that does not fit is
  // dropped whole, with no separator left behind.
  char small[12];
  EXPECT_EQ(make_all_stress_NO_FIX(a("вода"), small), 1);  // the second does not fit
  EXPECT_EQ(u8(small), "в`ода");

  // Without a dictionary no word is the citation form of two types.
  EXPECT_EQ(make_all_stress_with_slab(a("сэра"), "41", out, sizeof out), 1);
  // Э is passed over here, so two vowels give a single candidate.
  EXPECT_EQ(u8(out), "сэр`а");
}

// ------------------------------------------------------------ with lists

class StressMarksListsTest : public stresstest::StressFixture {
 protected:
  // The entries overlap on purpose: "вода" has different marks in b_S_log and b_S_log2, which
  // shows the one that decides, and "вяра" is a lemma of two types while "вода" has one.
  void SetUp() override {
    load("вяра 43\nВяра name\nвода 41\n",
         {
             {"b_S3_bulk",
              {{"залива", "з`ал`ива"},
               {"четири", "ч`ет`ир`и"},
               {"малина", "м`ал`ин`а`"},
               {"вода", "вод`а"},
               {"празно", std::nullopt}}},
             {"b_S3_manual", {{"река", "р`ек`а"}, {"мляко", "мл`яко | мляк`о"}}},
             {"b_S_log", {{"в", "вод`а"}, {"вода", "вод`а"}, {"водата", "в`од`ата"}}},
             {"b_S_log2", {{"вода", "в`ода"}, {"река", "р`ека"}}, true},
             {"b_S_log3", {{"поле", "поле"}, {"нещо", std::nullopt}}},
             {"b_bulgarian", {{"толъко", std::nullopt}}},
         });
  }
};

TEST_F(StressMarksListsTest, VariantsOfVariableStressWords) {
  // An entry with several marks is split into one variant for each mark, in order: "з`ал`ива"
  // gives "з`алива | зал`ива". Three marks are the most shown to work; four give nothing. An entry
  // already written as variants is passed on. The capitals follow the word asked for.
  struct {
    const char* word;
    const char* out;
  } cases[] = {
      {"залива", "з`алива | зал`ива"},
      {"Залива", "З`алива | Зал`ива"},
      {"ЗАЛИВА", "З`АЛИВА | ЗАЛ`ИВА"},
      {"четири", "ч`етири | чет`ири | четир`и"},
      {"река", "р`ека | рек`а"},  // from the manual list
      {"вода", "вод`а"},
      {"мляко", "мл`яко | мляк`о"},
      {"малина", ""},  // four marks
      {"празно", ""},  // no value
      {"непознато", ""},
  };
  for (auto c : cases) {
    char out[1024] = "garbage";
    expand_stress(a(c.word), out);
    EXPECT_EQ(u8(out), c.out) << c.word;
  }
  char small[8];
  EXPECT_EQ(expand_stress(a("залива"), small), 7);
  EXPECT_EQ(u8(small), "з`алива");

  // A marked word is valid when its mark is one of those in the entry. "мл`яко" fails although
  // expand_stress offers it, because its entry is written as separate variants.
  struct {
    const char* word;
    int valid;
  } marked[] = {
      {"зал`ива", 1}, {"З`АЛИВА", 1}, {"залив`а", 0}, {"вод`а", 1}, {"в`ода", 0},
      {"мл`яко", 0},  {"м`алина", 0}, {"непозн`ат", 0}, {"празн`о", 0},
  };
  for (auto c : marked) EXPECT_EQ(is_stress_valid_neopredelen(a(c.word)), c.valid) << c.word;
}

TEST_F(StressMarksListsTest, LearnedStressOfOneLetter) {
  // Offsets count letters from 0. For "водата" the value "в`од`ата" has marks at 1 and 3, and the
  // last one is returned. A value without a mark gives -1, just like a missing word.
  struct {
    const char* word;
    int offset;
  } cases[] = {
      {"вода", 3},    // b_S_log decides before b_S_log2
      {"водата", 3},  // the last of two marks
      {"река", 1},    {"поле", -1}, {"нещо", -1}, {"липсва", -1},
      {"в", 1},       // a mark beyond the word: its length
  };
  for (auto c : cases) EXPECT_EQ(get_stressed_LOG_char(a(c.word)), c.offset) << c.word;
}

TEST_F(StressMarksListsTest, SoftSignKeptAsHardSignWhenThatIsAWord) {
  char out[128];
  // The same input gives "толко" when no list is loaded; here "толъко" is in b_bulgarian, and the
  // lookup ignores case.
  fix_russian_charecters(a("только"), out);
  EXPECT_EQ(u8(out), "толъко");
  fix_russian_charecters(a("ТОЛЬКО"), out);
  EXPECT_EQ(u8(out), "ТОЛЪКО");
  // Past the 39th byte the soft sign is copied as it is.
  std::string far = std::string(40, 'x') + a("льк");
  fix_russian_charecters(far.c_str(), out);
  EXPECT_EQ(u8(out).substr(40), "льк");
}

TEST_F(StressMarksListsTest, PlacementsTaggedForLemmasOfSeveralTypes) {
  char out[256];
  // The tag is the code passed in, added to each placement because "вяра" is a lemma of two types.
  // "вода" has one type and gets no tag.
  EXPECT_EQ(make_all_stress_with_slab(a("вяра"), "43", out, sizeof out), 2);
  EXPECT_EQ(u8(out), "в`яра^43 | вяр`а^43");
  EXPECT_EQ(make_all_stress_with_slab(a("вода"), "41", out, sizeof out), 2);
  EXPECT_EQ(u8(out), "в`ода | вод`а");
}

}  // namespace
}  // namespace wb
