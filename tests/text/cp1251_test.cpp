#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::cp1251 {
namespace {

TEST(Cp1251, EveryByteRoundTripsThroughUtf16AndUtf8) {
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = char(i);
  EXPECT_EQ(from_utf16(to_utf16(all)), all);
  EXPECT_EQ(from_utf8(to_utf8(all)), all);
  EXPECT_EQ(to_utf16("\x98")[0], u'\x0098');
}

TEST(Cp1251, LiteralHelperYieldsCp1251Bytes) {
  constexpr std::string_view s = "Ёжи №1 „а“"_cp;
  EXPECT_EQ(s, std::string_view("\xA8\xE6\xE8 \xB9" "1 \x84\xE0\x93"));
  EXPECT_EQ(s.data()[s.size()], '\0');
}

TEST(Cp1251, UnmappableUnitsKeepPositions) {
  // One byte per UTF-16 unit: a surrogate pair stays two positions.
  std::u16string in = u"a\u4E2Db\U0001F600c";
  EXPECT_EQ(from_utf16(in), "a?b??c");
  EXPECT_EQ(from_utf8("x\xE4\xB8\xADy"), "x?y");
  EXPECT_EQ(from_utf8("bad\xC3"), "bad?");
  // A character beyond the 16-bit range read from UTF-8 takes the two
  // positions of its surrogate pair, as the same text read from a pane.
  EXPECT_EQ(from_utf8("a\xF0\x9F\x98\x80" "b"), "a??b");
}

// Text read for analysis takes the base letter of ѝ and ѐ (and their
// capitals), one byte a unit like any read; saving keeps them unknown, and
// no other letter 1251 lacks gets a base letter.
TEST(Cp1251, AnalysedTextTakesTheBaseLetterOfTheGraveLetters) {
  const std::u16string in = u"ѝ Ѝ ѐ Ѐ й ŝ\U0001F600\x7F?";
  EXPECT_EQ(to_utf8(to_analysed(in)), "и И е Е й ???\x7F?");
  EXPECT_EQ(to_analysed(in, '\x7F'), "\xE8 \xC8 \xE5 \xC5 \xE9 \x7F\x7F\x7F\x7F?");
  EXPECT_EQ(to_analysed(in).size(), in.size());
  EXPECT_EQ(to_utf8(from_utf16(in)), "? ? ? ? й ???\x7F?");
  for (char32_t c = 0; c < 0x10000; ++c) {
    const int b = base_letter_byte(c);
    if (b < 0) continue;
    EXPECT_EQ(byte_of(c), -1) << unsigned(c);
    EXPECT_TRUE(c == 0x045D || c == 0x0450 || c == 0x040D || c == 0x0400) << unsigned(c);
  }
}

// UTF-8 straight to 1251 is the same as through UTF-16, for any bytes:
// well-formed text of every length of sequence, overlong forms (also of
// two bytes), surrogates, cut and stray sequences, a mark, ASCII runs
// shorter and longer than a block, in random mixtures; the last piece often
// ends the text cut short.
TEST(Cp1251, Utf8To1251AgreesWithTheWayThroughUtf16) {
  const std::vector<std::string> pieces = {
      "a", "Я", "ё", "€", "№", "\u0098", "é", "\u00A0", "\u0500", "\u07FF", "中", "\U0001F600", "\xC0\xAF",
      "\xC1\xBF", "\xC2", "\xDF", "\xD0\x30", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3", "\xE2\x82", "\x80",
      "\xFF", "\xEF\xBB\xBF", "?", "\x7F", std::string(1, '\0'), "word ", "seven b", "eight by",
      "\r\nnine byte", "a run of ASCII longer than two blocks\r\n"};
  uint32_t seed = 12345;
  for (int round = 0; round < 4000; ++round) {
    std::string in;
    for (int k = 0; k < 12; ++k) {
      seed = seed * 1103515245u + 12345u;
      in += pieces[(seed >> 16) % pieces.size()];
    }
    if (round % 3 == 1) in.pop_back();
    SCOPED_TRACE(::testing::PrintToString(in));
    ASSERT_EQ(from_utf8(in), from_utf16(utf8_to_utf16(in)));
  }
}

// The same at every cut of one text: each sequence cut at the end of the
// buffer, at every distance from a block boundary.
TEST(Cp1251, Utf8To1251AtEveryEndOfTheBuffer) {
  const std::string text =
      "plain ASCII, then \xD0\x9A\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB0 \xE2\x80\x9E\xE2\x80\x9C \xC3\xA9\xE4\xB8\xAD"
      "\xF0\x9F\x98\x80\xC0\x80 and ASCII again";
  for (size_t start = 0; start < 9; ++start)
    for (size_t n = 0; start + n <= text.size(); ++n) {
      const std::string in = text.substr(start, n);
      SCOPED_TRACE(::testing::PrintToString(in));
      ASSERT_EQ(from_utf8(in), from_utf16(utf8_to_utf16(in)));
    }
  EXPECT_EQ(from_utf8("\xEF\xBB\xBF" "abc"), "?abc");  // a mark is a character like any other
  EXPECT_EQ(from_utf8("12345678\xD0"), "12345678?");
  EXPECT_EQ(from_utf8("1234567\xD0\x99"), "1234567\xC9");
  EXPECT_EQ(from_utf8("\xC1\x81x"), "??x");  // overlong 'A': two bad bytes
}

TEST(Cp1251, NearestSpellingOfLettersCp1251Lacks) {
  struct Case {
    const char* in;
    const char* out;  // UTF-8 of the 1251 result
    bool changed;
  } cases[] = {
      {"café", "cafe", true},
      {"Malmö Ålesund", "Malmo Alesund", true},
      {"Chișinău Constanța", "Chisinau Constanta", true},  // comma below
      {"Białystok Tromsø Kırklareli", "Bialystok Tromso Kirklareli", true},
      {"Straße Æsir œuvre", "Strasse AEsir oeuvre", true},
      {"Nǚ", "Nu", true},
      {"ѝ Ѝ ѐ Ѐ", "и И е Е", true},              // the Bulgarian letters with a grave
      {"ɪ̈", "?", true},                      // the mark goes, the IPA letter stays unknown
      {"Котка © №", "Котка © №", false},      // what 1251 holds stays as it is
      {"中", "?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    bool changed = !c.changed;
    EXPECT_EQ(to_utf8(from_utf8_nearest(c.in, &changed)), c.out);
    EXPECT_EQ(changed, c.changed);
  }
}

TEST(Cp1251, Utf8AndUtf16Agree) {
  std::string u8 = "Здравей, свят! \xF0\x9F\x98\x80";
  EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(u8)), u8);
  EXPECT_EQ(to_utf8("\xC0\xE1"), "Аб");
}

TEST(Cp1251, CaseFoldsCyrillicAndOtherSlavLetters) {
  struct Case { char up, lo; } cases[] = {
      {'A', 'a'}, {'\xC0', '\xE0'}, {'\xDF', '\xFF'}, {'\xA8', '\xB8'}, {'\x80', '\x90'},
      {'\x81', '\x83'}, {'\xA3', '\xBC'}, {'\xA5', '\xB4'}, {'\xB2', '\xB3'}, {'\xBD', '\xBE'}};
  for (auto c : cases) {
    SCOPED_TRACE(int(uint8_t(c.up)));
    EXPECT_EQ(to_lower(c.up), c.lo);
    EXPECT_EQ(to_upper(c.lo), c.up);
  }
  EXPECT_EQ(to_lower('_'), '_');
  EXPECT_EQ(to_upper('\xB5'), '\xB5');  // micro sign has no capital here
}

TEST(Cp1251, IcmpOrdersFoldedBytesUnsigned) {
  EXPECT_EQ(icmp("ЯБЪЛКА"_cp, "ябълка"_cp), 0);
  EXPECT_LT(icmp("abc", "ABD"), 0);
  EXPECT_LT(icmp("ab", "abc"), 0);
  EXPECT_LT(icmp("z", "\xE0"), 0);   // Latin before Cyrillic
  EXPECT_LT(icmp("a_b", "aab"), 0);  // '_' sorts before letters once folded
  EXPECT_EQ(icmp_n("Абв", "АБг", 2), 0);
  EXPECT_EQ(ifind("Добро УТРО"_cp, "утро"_cp), 6u);
  EXPECT_TRUE(iends_with("Добро УТРО"_cp, "утро"_cp));
  EXPECT_FALSE(iends_with("тро"_cp, "утро"_cp));  // shorter than the tail
  EXPECT_EQ(icmp(u"Ёлха", u"ёЛХА"), 0);
}

}  // namespace
}  // namespace wb::cp1251

TEST(Cp1251, ValidUtf8RefusesEveryMalformedSequence) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"Cyrillic and ASCII", "\xD0\xBF\xD1\x8A\xD1\x82 x", true},
      {"a real U+FFFD", "\xEF\xBF\xBD", true},
      {"four bytes, U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"1251 letters", "\xEF\xFA\xF2", false},
      {"lone continuation", "a\x80", false},
      {"cut at the end", "\xD0", false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F8", "\xF8\x88\x80\x80\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(wb::cp1251::valid_utf8(c.bytes), c.valid) << c.name;
}
