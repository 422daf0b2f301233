/*
 * Checks the 256-entry byte tables that init_ascii_LETTERS_arrays builds and the text predicates
 * that go with them. The tables are process-wide and are built from the option table that OP
 * points to, so the fixture sets OP before each build and restores and rebuilds at the end. Table
 * tests compare member counts, exact members and the effect of the CHARSET_ settings, while the
 * predicates are run through one list of calls and results. Texts marked _cp are CP1251, one byte
 * a letter, which is why a letter can be looked up as element 0.
 */
#include "foundation/char_classes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/packed.h"
#include "foundation/settings.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Runs every test on tables built from the default settings and puts the
// process-wide state back afterwards.
class CharClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_op_ = OP;
    // A null OP makes the build use the default settings, whatever an earlier test left in place.
    OP = nullptr;
    init_ascii_LETTERS_arrays();
  }
  void TearDown() override {
    // OP goes back before the rebuild. In the other order the tables would keep this test's
    // settings, and OP could point into rows_ after the fixture is gone.
    OP = saved_op_;
    init_ascii_LETTERS_arrays();
  }
  // Builds the tables with the given CHARSET_ rows in a private option table.
  void init_with(int eng, int utf8, int extra, int number, const char* ascii) {
    // Works on a copy, so the defaults in opt stay untouched and the rows not set below keep their
    // default values.
    rows_.assign(opt.begin(), opt.end());
    rows_[opt_row::CHARSET_ENG].int_value = eng;
    rows_[opt_row::CHARSET_UTF8].int_value = utf8;
    rows_[opt_row::CHARSET_EXTRA].int_value = extra;
    rows_[opt_row::CHARSET_NUMBER].int_value = number;
    rows_[opt_row::CHARSET_ASCII].string_value = ascii;
    // Set after the assignment, which may move the rows to new memory. rows_ is a member because
    // OP goes on pointing into it after this function returns.
    OP = rows_.data();
    init_ascii_LETTERS_arrays();
  }

  // Collects the members in ascending byte order, so expected strings must be in that order too: Ё
  // (A8) and ё (B8) come before А (C0).
  static std::string members(const CharClassTable& t) {
    std::string s;
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end.
    for (int i = 0; i < 256; ++i)
      if (t[static_cast<unsigned char>(i)]) s += static_cast<char>(i);
    return s;
  }

 private:
  OptionEntry* saved_op_ = nullptr;
  std::vector<OptionEntry> rows_;
};

TEST_F(CharClasses, EveryTableHasItsMemberCount) {
  // Several counts are sums of others, which helps when one changes: ascii_upper is 26 + 30 = 56,
  // ascii_latin_cyrillic is 52 + 60 = 112, and ascii_latin_cyrillic_rus_digit is 52 + 66 + 10 =
  // 128.
  const std::map<std::string, int> expected = {
      {"ascii_latin", 52},
      {"ascii_latin_upper", 26},
      {"ascii_latin_lower", 26},
      {"ascii_latin_vowel", 12},
      {"ascii_sxz", 6},
      {"ascii_digit", 10},
      {"ascii_cyrillic", 60},
      {"ascii_cyrillic_upper", 30},
      {"ascii_cyrillic_lower", 30},
      {"ascii_cyrillic_vowel", 16},
      {"ascii_cyrillic_vowel_stress", 22},
      {"ascii_cyrillic_vowel10", 26},
      {"ascii_cyrillic_conson", 40},
      {"ascii_cyrillic_rus", 66},
      {"ascii_cyrillic_slav", 28},
      {"ascii_upper", 56},
      {"ascii_lower", 56},
      {"ascii_latin_cyrillic", 112},
      {"ascii_latin_cyrillic_rus_digit", 128},
      {"ascii_word", 161},
      {"ascii_valid", 161},
      {"ascii_apos", 4},
      {"ascii_aposhyp", 5},
      {"ascii_hyp", 3},
      {"ascii_punct", 6},
      {"ascii_punctmain", 3},
      {"ascii_punctnocomma", 5},
      {"ascii_left_quote", 3},
      {"ascii_right_quote", 3},
      {"ascii_space", 2},
      {"ascii_nl", 2},
      {"ascii_grave", 5},
      {"ascii_sfb", 9},
      {"ascii_list_t", 213},
      {"ascii_filename", 241},
  };
  // With equal sizes, and each table's name looked up below, a table added to the code without a
  // count here fails the test.
  ASSERT_EQ(kCharClassTableCount, expected.size());
  for (size_t i = 0; i < kCharClassTableCount; ++i) {
    const CharClassEntry& e = kCharClassTables[i];
    auto it = expected.find(e.name);
    // Stops before it->second is read from an end iterator.
    ASSERT_NE(it, expected.end()) << e.name;
    EXPECT_EQ(e.table->count(), it->second) << e.name;
  }
}

TEST_F(CharClasses, ExactMembersOfTheTablesThatAreEasyToGetWrong) {
  using namespace std::string_literals;
  struct Case {
    const CharClassTable* table;
    std::string members;
  };
  const Case cases[] = {
      {&ascii_cyrillic_vowel, std::string("АЕИОУЪЮЯаеиоуъюя"_cp)},
      {&ascii_cyrillic_vowel_stress, std::string("ЁёАЕИОУЪЫЭЮЯаеиоуъыэюя"_cp)},
      {&ascii_cyrillic_slav,
       "\x80\x81\x83\x8A\x8C\x8D\x8E\x8F\x90\x9A\x9C\x9D\x9E\x9F\xA1\xA2\xA3\xA5\xAA\xAF"
       "\xB2\xB3\xB4\xBA\xBC\xBD\xBE\xBF"s},
      {&ascii_apos, "'`\x91\x92"s},
      {&ascii_hyp, "-\x96\x97"s},
      {&ascii_left_quote, "\"\x84\xAB"s},
      {&ascii_right_quote, "\"\x93\xBB"s},
      {&ascii_space, " \xA0"s},
      {&ascii_grave, "\x9A\x9C\x9F\xA2\xAE"s},
      {&ascii_sfb, "ACDEFIMPT"s},
  };
  for (const Case& c : cases) {
    std::string got = members(*c.table);
    EXPECT_EQ(got, c.members);
  }
  // Bulgarian letters exclude the Russian Ы Э; the Russian set adds Ё ё.
  for (std::string_view b : {"Ы"_cp, "Э"_cp, "ы"_cp, "э"_cp}) {
    // The six extra letters Ы Э ы э Ё ё are the difference between the 60 of ascii_cyrillic and
    // the 66 of ascii_cyrillic_rus.
    EXPECT_FALSE(ascii_cyrillic.has(b[0]));
    EXPECT_TRUE(ascii_cyrillic_rus.has(b[0]));
  }
  EXPECT_TRUE(ascii_cyrillic_rus.has("Ё"_cp[0]));
  // Й is in neither the vowel nor the consonant table, so "not a vowel" must not be taken to mean
  // "a consonant".
  EXPECT_FALSE(ascii_cyrillic_conson.has("Й"_cp[0]));
  // ь is missing from the plain vowel table above and belongs only to this wider one.
  EXPECT_TRUE(ascii_cyrillic_vowel10.has("ь"_cp[0]));
  // File names: the forbidden bytes only; byte 0 and control bytes stay.
  for (char c : "\x06\x09\x0A\x0C\x0D\"*/:<>?\\|\x7F"s) EXPECT_FALSE(ascii_filename.has(c)) << int(c);
  // The 15 bytes just tried are the whole gap between 256 and the table's count of 241, so other
  // control bytes such as 01 are members.
  EXPECT_TRUE(ascii_filename.has('\x01'));
  EXPECT_FALSE(ascii_list_t.has('5'));
  EXPECT_FALSE(ascii_list_t.has(' '));
  EXPECT_TRUE(ascii_list_t.has('\x06'));
}

// Where char is signed, 0xE0 is -32 and would index before the start of the array. Both has() and
// the subscript have to turn it into 224 first.
TEST_F(CharClasses, SignedCharsIndexAsUnsignedBytes) {
  char a = "а"_cp[0];  // 0xE0, negative as a plain char here
  EXPECT_TRUE(ascii_cyrillic.has(a));
  EXPECT_EQ(ascii_cyrillic_lower[a], 1);
  EXPECT_EQ(ascii_latin[a], 0);
}

TEST_F(CharClasses, InitRebuildsChangedTables) {
  ascii_latin['0'] = 1;
  ascii_valid[0x84] = 1;  // the Bulgarian text tokeniser adds entries at run time
  // A rebuild clears what was there before, so entries added at run time are lost and have to be
  // added again after it.
  init_ascii_LETTERS_arrays();
  EXPECT_EQ(ascii_latin['0'], 0);
  EXPECT_EQ(ascii_valid[0x84], 0);
  EXPECT_EQ(ascii_valid, ascii_word);
  // The packed-file codec is built at its first use, not in this step.
  build_codec_tables();
  EXPECT_GT(ascii_co2['a'].length, 0);
  // Coding "a" and looking its code up in the decoding table must lead back to "a", which ties the
  // two tables together.
  EXPECT_EQ(ascii_dc2[ascii_co2['a'].code], 'a');
}

TEST_F(CharClasses, ValidTokenCharactersFollowTheSettings) {
  init_with(0, 0, 0, 0, "39 45 96 145 146");
  CharClassTable expected = ascii_cyrillic_slav;
  expected.add_bytes("'-`\x91\x92");
  // With the four switches off, the 28 letters of ascii_cyrillic_slav and the five bytes ' - ` 91
  // 92 remain: 28 + 5 = 33.
  EXPECT_EQ(ascii_valid.count(), 33);
  EXPECT_EQ(ascii_valid, expected);

  // Numbers above 255 are ignored; 0 would end every text and is never added.
  init_with(0, 0, 0, 0, "300 35,0;;1000000000000000000000 7");
  // Only 35 (#) and 7 are new. expected still holds the five bytes from above, so they are members
  // even when the setting does not name them.
  expected.add_bytes("#\x07");
  EXPECT_EQ(ascii_valid, expected);

  init_with(1, 1, 1, 1, "");
  // Latin 52, digits 10, 80-BF 64 (holding the other Cyrillic letters, Ё ё
  // and 91 92), C0-FF 64, and ' - `.
  EXPECT_EQ(ascii_valid.count(), 52 + 10 + 64 + 64 + 3);
  // The count alone could hide one byte missing and another one extra, so the whole range is
  // checked byte by byte.
  for (int b = 0x80; b <= 0xBF; ++b) EXPECT_EQ(ascii_valid[static_cast<unsigned char>(b)], 1) << b;

  // The other settings add Latin 52, digits 10 and Russian Cyrillic 66 to the 33 of the first
  // case, which gives the 161 of ascii_word.
  init_with(1, 0, 1, 1, "39 45 96 145 146");
  EXPECT_EQ(ascii_valid, ascii_word);
}

// ----------------------------------------------------------------- predicates

struct PredicateCase {
  const char* name;
  // Results are compared for equality, so a predicate has to return exactly 1 for yes; another
  // nonzero value fails.
  int (*fn)(const char*);
  std::string_view text;
  int expected;
};

TEST_F(CharClasses, PredicatesGiveTheirResults) {
  // A named string because the cases keep only a view of its bytes; a temporary would be gone
  // before the loop reads them. Its Ы is Cyrillic but not Bulgarian, so HasCyrrilic gives 1 and
  // IsCyrrilicOnlyStrict gives 0.
  const std::string yery(std::string("мЫш"_cp));
  // Pairs of near-equal texts mark the limits. IsDigitsOnly accepts hyphens, even a lone one, and
  // the strict form does not. The English checks want a letter besides the permitted signs, so
  // "'-'" gives 0. In HasMidexcCyrrilicLatin a hyphen between the alphabets does not settle the
  // matter: "ab-вг" gives 0 but "NO-име" gives 1.
  const PredicateCase cases[] = {
      {"IsDigitsOnly", IsDigitsOnly, "123", 1},
      {"IsDigitsOnly", IsDigitsOnly, "-", 1},
      {"IsDigitsOnly", IsDigitsOnly, "12-34", 1},
      {"IsDigitsOnly", IsDigitsOnly, "12a", 0},
      {"IsDigitsOnly", IsDigitsOnly, "", 0},
      {"IsDigitsOnly", IsDigitsOnly, "a12", 0},
      {"IsDigitsOnly", IsDigitsOnly, "1\xB9", 0},  // a high byte
      {"IsDigitsOnlyStrict", IsDigitsOnlyStrict, "0123456789", 1},
      {"IsDigitsOnlyStrict", IsDigitsOnlyStrict, "-", 0},
      {"IsDigitsOnlyStrict", IsDigitsOnlyStrict, "12-34", 0},
      {"IsDigitsOnlyStrict", IsDigitsOnlyStrict, "", 0},
      {"IsNumber", IsNumber, "1.234,5:6-7\x96" "8", 1},
      {"IsNumber", IsNumber, "1 2", 0},
      {"IsNumber", IsNumber, "", 0},
      {"HasDigit", HasDigit, "ab7", 1},
      {"HasDigit", HasDigit, "abc", 0},
      {"HasDigit", HasDigit, "", 0},
      {"IsCyrrilicOnlyStrict", IsCyrrilicOnlyStrict, "дума"_cp, 1},
      {"IsCyrrilicOnlyStrict", IsCyrrilicOnlyStrict, yery, 0},
      {"IsCyrrilicOnlyStrict", IsCyrrilicOnlyStrict, "", 0},
      {"IsCyrrilicOnlyHyp", IsCyrrilicOnlyHyp, "горе-долу"_cp, 1},
      {"IsCyrrilicOnlyHyp", IsCyrrilicOnlyHyp, "горе долу"_cp, 0},
      {"HasCyrrilic", HasCyrrilic, yery, 1},
      {"HasCyrrilic", HasCyrrilic, "Ё"_cp, 1},
      {"HasCyrrilic", HasCyrrilic, "abc", 0},
      {"HasCyrrilicNoRus", HasCyrrilicNoRus, "Ы"_cp, 0},
      {"HasCyrrilicNoRus", HasCyrrilicNoRus, "xЯ"_cp, 1},
      {"HasCyrrilicVowel", HasCyrrilicVowel, "бв"_cp, 0},
      {"HasCyrrilicVowel", HasCyrrilicVowel, "бъ"_cp, 1},
      {"HasCyrrilicVowelStress", HasCyrrilicVowelStress, "э"_cp, 1},
      {"HasCyrrilicVowelStress", HasCyrrilicVowelStress, "й"_cp, 0},
      {"HasCyrrilicConsonant", HasCyrrilicConsonant, "ай"_cp, 0},
      {"HasCyrrilicConsonant", HasCyrrilicConsonant, "ащ"_cp, 1},
      {"HasSlav", HasSlav, "\xA5", 1},
      {"HasSlav", HasSlav, "Ё"_cp, 0},
      {"HasLatin", HasLatin, "12z", 1},
      {"HasLatin", HasLatin, "дума"_cp, 0},
      {"HasLatinVowel", HasLatinVowel, "xyz", 1},
      {"HasLatinVowel", HasLatinVowel, "bcd", 0},
      {"HasLatinCyrillicRusDigit", HasLatinCyrillicRusDigit, "-5-", 1},
      {"HasLatinCyrillicRusDigit", HasLatinCyrillicRusDigit, "\xA5-", 0},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "дomа"_cp, 1},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "abвг"_cp, 1},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "ab-вг"_cp, 0},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "NO-име"_cp, 1},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "no-Ыш"_cp, 0},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "д"_cp, 0},
      {"HasMidexcCyrrilicLatin", HasMidexcCyrrilicLatin, "", 0},
      {"HasEnglishCharsOnly", HasEnglishCharsOnly, "don't-`\x91\x92", 1},
      {"HasEnglishCharsOnly", HasEnglishCharsOnly, "'-'", 0},
      {"HasEnglishCharsOnly", HasEnglishCharsOnly, "Mr.", 0},
      {"HasEnglishCharsOnly", HasEnglishCharsOnly, "", 0},
      {"HasEnglishCharsOnlyFullstop", HasEnglishCharsOnlyFullstop, "Mr.", 1},
      {"HasEnglishCharsOnlyFullstop", HasEnglishCharsOnlyFullstop, "..", 0},
      {"HasEnglishCharsOnlyFullstop", HasEnglishCharsOnlyFullstop, "a\x7F", 0},
      {"HasEnglishCharsOnlyFullstopUnicode", HasEnglishCharsOnlyFullstopUnicode, "a.\x7F", 1},
      {"HasEnglishCharsOnlyFullstopUnicode", HasEnglishCharsOnlyFullstopUnicode, "a1", 0},
      {"HasNL", HasNL, "a\rb", 1},
      {"HasNL", HasNL, "a\nb", 1},
      {"HasNL", HasNL, "a b", 0},
      {"HasNL", HasNL, "", 0},
  };
  for (const PredicateCase& c : cases) {
    // The predicates read up to a zero byte, which a string_view does not promise; the copy
    // supplies one.
    std::string text(c.text);
    EXPECT_EQ(c.fn(text.c_str()), c.expected) << c.name << "(\"" << cp1251::to_utf8(text) << "\")";
    // Each predicate is also called with null and must answer 0, so callers need no check of their
    // own.
    EXPECT_EQ(c.fn(nullptr), 0) << c.name << "(null)";
  }
}

TEST_F(CharClasses, FirstNonDigitStopsAtTheFirstOtherByte) {
  const char* t = "2024-05";
  // The result points into the text passed in, here at the hyphen after the four digits of "2024".
  EXPECT_EQ(FirstNonDigit(t), t + 4);
  const char* all = "123";
  EXPECT_EQ(FirstNonDigit(all), all + 3);
  // With digits only, the result is the closing zero byte, so it can be read without a null check.
  EXPECT_EQ(*FirstNonDigit(all), 0);
  const char* none = "x1";
  EXPECT_EQ(FirstNonDigit(none), none);
  char buf[] = "7a";
  // A writable buffer gives back a writable pointer, so the caller can change the text at that
  // place.
  char* p = FirstNonDigit(buf);
  EXPECT_EQ(p, buf + 1);
  // Null gives an empty text instead of null. The cast chooses the const form, which a bare
  // nullptr would leave open.
  EXPECT_STREQ(FirstNonDigit(static_cast<const char*>(nullptr)), "");
}

}  // namespace
}  // namespace wb
