/*
 * Pins down the text rules that decide whether a full stop or similar mark really ends a sentence.
 * The first tests cover the building blocks, character classes and Roman numerals; the rest ask
 * one exception rule at a time about a mark in a SentenceScan. Those rules take the mark's
 * position counted from 1, which the helper mark() finds, so an index counted from 0 would point
 * one character too early.
 */
#include "murcli/word_classes.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

TEST(WordClasses, CharacterClasses) {
  struct Case {
    char16_t c;
    bool letter, word_char, lower, upper;
  };
  // Letters are also word characters, while digits are word characters only. Fullwidth and Chinese
  // characters count as letters without being lower or upper case, so a rule that asks for a
  // capital does not fire on them.
  const Case cases[] = {
      {u'a', true, true, true, false},      {u'Z', true, true, false, true},
      {u'5', false, true, false, false},    {u'_', false, false, false, false},
      {u'ж', true, true, true, false},      {u'Ж', true, true, false, true},
      {0x0301, true, true, false, false},   // combining acute (Mn)
      {0x200D, true, true, false, false},   // zero width joiner
      {0x00AA, true, true, false, false},   // feminine ordinal (Lo)
      {0x0663, false, true, false, false},  // Arabic-Indic digit three
      {0x00B2, false, false, false, false}, // superscript two is no digit
      {0xFF21, true, true, false, false},   // fullwidth A: upper case, but of a special script
      {0xFF41, true, true, false, false},
      {0x4E2D, true, true, false, false},
      {0x03B1, true, true, true, false},    // Greek alpha
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsWordLetter(c.c), c.letter);
    EXPECT_EQ(IsWordChar(c.c), c.word_char);
    EXPECT_EQ(IsLowerWordLetter(c.c), c.lower);
    EXPECT_EQ(IsUpperWordLetter(c.c), c.upper);
  }
}

TEST(WordClasses, RomanNumerals) {
  struct Case {
    int n;
    std::u16string roman;
  };
  // Each pair is checked in both directions. The values cover the subtractive forms, such as 1994
  // = M + CM + XC + IV.
  const Case cases[] = {{1, u"I"},     {4, u"IV"},      {9, u"IX"},        {14, u"XIV"},
                        {40, u"XL"},   {90, u"XC"},     {400, u"CD"},      {1009, u"MIX"},
                        {1994, u"MCMXCIV"}, {3999, u"MMMCMXCIX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(ToRoman(c.n), c.roman);
    EXPECT_EQ(RomanValue(c.roman), c.n);
  }
  EXPECT_EQ(ToRoman(0), u"");
  EXPECT_EQ(ToRoman(-5), u"");
  EXPECT_EQ(RomanValue(u"IIII"), 4);  // read, though not canonical
}

TEST(WordClasses, IsRomanNumeral) {
  struct Case {
    std::u16string s;
    bool ok;
    int value;
  };
  // The value is filled in even when the answer is no: IIII gives 4, and IC gives 100 - 1 = 99
  // though 99 is properly XCIX. With several numerals the last one read counts, so XIV-XV gives
  // 15, while IC XI stops at the bad first part. A string of separators alone passes with 0, so a
  // caller cannot take true to mean that a numeral was found.
  const Case cases[] = {
      {u"", false, 0},          {u"XIV", true, 14},         {u"IIII", false, 4},
      {u"MIX", true, 1009},     {u"xiv", false, 0},         {u"XIV-XV", true, 15},
      {u"IX, XII", true, 12},   {u"XIVa", false, 0},        {u"XI5", false, 0},
      {u" - ", true, 0},        {u"MMMMMMMMMMI", true, 0},  // ten or more letters are not tested
      {u"IC XI", false, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.s));
    auto [ok, value] = IsRomanNumeral(c.s);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(value, c.value);
  }
}

// Position of the n-th occurrence (1-based) of ch in text, 1-based.
long mark(std::u16string_view text, char16_t ch, int nth = 1) {
  // The count goes down only on a match, because && skips --nth for other characters. In "In 1.
  // place" the stop has index 4, so the result is 5; 0 means that there is no such occurrence.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ch && --nth == 0) return static_cast<long>(i + 1);
  return 0;
}

TEST(SentenceExceptions, ListNumbers) {
  struct Case {
    std::u16string text;
    int nth;  // which full stop
    bool list, roman;
  };
  // The number must open its line, though blanks may precede it, and the stop must follow it
  // directly. Roman numbers may be all upper or all lower case but not mixed, and IIII fails as it
  // is not canonical.
  const Case cases[] = {
      {u"1. First item", 1, true, false},
      {u"In 1. place", 1, false, false},
      {u"Intro.\r\n  12. Twelfth", 2, true, false},
      {u"Intro.\r\n12 . Twelfth", 2, false, false},
      {u"IV. Chapter", 1, false, true},
      {u"x\r\niv. chapter", 1, false, true},
      {u"Iv. Chapter", 1, false, false},
      {u"IIII. Chapter", 1, false, false},
      {u"MIX. Chapter", 1, false, true},
      {u"MMMMMMMMMMM. Chapter", 1, false, true},
      {u"A XIV. Chapter", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.text));
    SentenceScan s{c.text};
    long p = mark(c.text, u'.', c.nth);
    EXPECT_EQ(IsListNumber(s, p), c.list);
    EXPECT_EQ(IsRomanListNumber(s, p), c.roman);
  }
}

TEST(SentenceExceptions, Abbreviations) {
  struct Case {
    std::u16string text;
    int nth;
    bool abbreviation;
  };
  // Both stops of z.B. count, with or without a blank between the parts, so neither one splits the
  // sentence. A letter directly before the abbreviation rules it out (Xbzw.) but a digit does not
  // (5bzw.), and case matters: Dr. passes, dr. does not.
  const Case cases[] = {
      {u"Das ist z.B. gut", 1, true},     {u"Das ist z.B. gut", 2, true},
      {u"Das ist z. B. gut", 1, true},    {u"Das ist z. B. gut", 2, true},
      {u"A bzw. B", 1, true},             {u"Xbzw. B", 1, false},
      {u"5bzw. B", 1, true},              {u"bzw. B", 1, true},
      {u"Dr. Smith", 1, true},            {u"dr. Smith", 1, false},
      {u"He came. Then", 1, false},       {u"в т. ч. още", 1, true},
      {u"в т. ч. още", 2, true},          {u"гр. София", 1, false},
      {u"1999 г. беше", 1, true},         {u"i.e.S. weiter", 2, true},
      {u"Ende.", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.text) + " #" + std::to_string(c.nth));
    EXPECT_EQ(IsAbbreviation(SentenceScan{c.text}, mark(c.text, u'.', c.nth)), c.abbreviation);
  }
  EXPECT_FALSE(IsAbbreviation(SentenceScan{u"Dr! x"}, 3));  // only full stops
}

TEST(SentenceExceptions, Parentheses) {
  const std::u16string pad(80, u'x');
  // After 80 characters of padding come a blank, the bracket and "see p", which puts the stop at
  // 80 + 8 = 88.
  EXPECT_TRUE(IsInParentheses(SentenceScan{pad + u" (see p. 5)"}, static_cast<long>(pad.size()) + 8));
  EXPECT_FALSE(IsInParentheses(SentenceScan{pad + u"x(see p. 5)"}, static_cast<long>(pad.size()) + 8));
  EXPECT_FALSE(IsInParentheses(SentenceScan{pad + u" (a) see p. 5"}, static_cast<long>(pad.size()) + 11));
  // The same words without the long padding: the stop is at position 13 and the rule does not
  // apply.
  const std::u16string early = u"Short (see p. 5)";
  EXPECT_FALSE(IsInParentheses(SentenceScan{early}, mark(early, u'.')));
  // Here the bracket opens 61 characters before the stop.
  const std::u16string far = pad + u" (" + std::u16string(60, u'y') + u". z";
  EXPECT_FALSE(IsInParentheses(SentenceScan{far}, mark(far, u'.')));
}

TEST(SentenceExceptions, OrdinalDates) {
  struct Case {
    std::u16string text;
    bool date;
  };
  // The month must follow on the same line, but a year is not needed, as März shows. With a line
  // break between Januar and 2020 the answer is no.
  const Case cases[] = {
      {u"Am 3. Januar 2020 kam", true},  {u"Am 3. Januar\r\n2020", false},
      {u"Am 3. März ist", true},         {u"Am 3. Sept. 2020", true},
      {u"Am 3. Tag", false},             {u"Am x. Januar 2020", false},
      {u"Am 13. September 1999", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.text));
    EXPECT_EQ(IsOrdinalDate(SentenceScan{c.text}, mark(c.text, u'.')), c.date);
  }
}

TEST(SentenceExceptions, ShortLineSentences) {
  const std::u16string t = u"Oh! Yes, indeed.";
  // Position 3 is the exclamation mark of "Oh!"; below, 5 is that of "Well!" and 13 the stop after
  // twelve letters.
  EXPECT_TRUE(IsShortLineSentence(SentenceScan{t, 1, true, 0}, 3));
  EXPECT_FALSE(IsShortLineSentence(SentenceScan{t, 1, false, 0}, 3));  // only in line mode
  EXPECT_FALSE(IsShortLineSentence(SentenceScan{t, 1, true, 200}, 3)); // only without a sentence pause
  const std::u16string longer = u"Well! Yes.";
  EXPECT_FALSE(IsShortLineSentence(SentenceScan{longer, 1, true, 0}, 5));
  const std::u16string far = u"abcdefghijkl. x";
  EXPECT_FALSE(IsShortLineSentence(SentenceScan{far, 1, true, 0}, 13));
}

}  // namespace
}  // namespace wb::murcli
