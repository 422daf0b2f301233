#include "dictionary/text/entry_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace wb {
namespace {

// ------------------------------------------------------- sense numbering

struct NumberCase {
  const char* in;
  const char* out;  // "" when nothing is numbered
};

TEST(NumberSignsToNumbers, RenumbersSensesAndGroups) {
  const NumberCase cases[] = {
      {"n @ # one # two @ # three", "n I. 1. one 2. two II. 1. three"},
      {"plain text without markers", ""},
      {"", ""},
      {"n # one # two", "n 1. one 2. two"},
      {"@ x @ y", "I. x II. y"},
      // '@' without a blank restarts the count but makes no group.
      {"# a @b # c", "1. a @b 1. c"},
      // '#' without a blank is no sense; a final '#' neither.
      {"#a # b", "#a 1. b"},
      {"x #", ""},
      {"x @", ""},
      {"# a # b # c # d # e # f # g # h # i # j", "1. a 2. b 3. c 4. d 5. e 6. f 7. g 8. h 9. i 10. j"},
      {"@ a @ b @ c @ d @ e @ f @ g @ h @ i @ j @ k",
       "I. a II. b III. c IV. d V. e VI. f VII. g VIII. h IX. i X?. j X?. k"},
      // Markers glued to other text.
      {"a# b@ # c", "a1. bI. 1. c"},
      {"a@b # c", "a@b 1. c"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(number_signs_to_numbers(std::string_view(c.in)), c.out) << c.in;
    char out[256];
    std::memset(out, 'x', sizeof out);
    int r = number_signs_to_numbers(c.in, out);
    EXPECT_STREQ(out, c.out) << c.in;
    EXPECT_EQ(r, *c.out ? 1 : 0) << c.in;
  }
}

TEST(NumberSignsToNumbers, KeepsCyrillicAndHighBytes) {
  std::string in = std::string("[\xFD\xA9] n # ") + std::string("котка"_cp) + " @ # \x85";
  EXPECT_EQ(number_signs_to_numbers(in),
            std::string("[\xFD\xA9] n 1. ") + std::string("котка"_cp) + " I. 1. \x85");
}

TEST(NumberSignsToNumbers, BufferFormCutsWithinItsSize) {
  // The numbered text grows ("# " -> "10. "); a small buffer gets a cut,
  // terminated prefix and nothing past it.
  std::array<char, 16> buf;
  buf.fill('g');
  int r = number_signs_to_numbers("# a # b # c # d", buf.data(), 10);
  EXPECT_EQ(r, -1);
  EXPECT_STREQ(buf.data(), "1. a 2. b");
  for (size_t i = 10; i < buf.size(); ++i) EXPECT_EQ(buf[i], 'g') << i;

  char exact[15];  // "1. a 2. b 3. c" is 14 bytes
  EXPECT_EQ(number_signs_to_numbers("# a # b # c", exact), 1);
  EXPECT_STREQ(exact, "1. a 2. b 3. c");

  char out[8] = "old";
  EXPECT_EQ(number_signs_to_numbers(nullptr, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(number_signs_to_numbers("# a", out, 0), -1);
}

// ---------------------------------------------------- provenance labels

struct LabelCase {
  std::u16string in;
  std::u16string out;
  int removing_passes;  // labels of distinct kinds found (buffer swaps)
};

TEST(RemoveBulkLabelW, RemovesLabelsAndTheirBlanks) {
  const LabelCase cases[] = {
      {u"word [BULK]", u"word", 1},
      {u"[kæt] n котка (M)", u"[kæt] n котка", 1},
      {u"a (M) b", u"a b", 1},
      {u"x (M2) (E)", u"x", 2},
      {u"a [AUTO] b [B]  c", u"a b c", 2},
      {u"a [BULK] b [BULK] c", u"a b c", 1},
      {u"  lead  and (M3) trail  ", u"lead and trail", 1},
      // No label: left exactly as it is, blanks included.
      {u"two  blanks ", u"two  blanks ", 0},
      {u"[B]no blank before", u"[B]no blank before", 0},
      {u"", u"", 0},
      // A text that is only a label becomes empty.
      {u" [BULK]", u"", 1},
      {u" (M) (E)", u"", 2},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.in));
    EXPECT_EQ(remove_bulk_labelW(std::u16string_view(c.in)), c.out);

    std::vector<char16_t> a(64, u'#'), b(64, u'#');
    std::copy(c.in.begin(), c.in.end(), a.begin());
    a[c.in.size()] = 0;
    char16_t* other = nullptr;
    char16_t* result = remove_bulk_labelW(a.data(), b.data(), a.size(), &other);
    EXPECT_EQ(std::u16string(result), c.out);
    // The buffers change roles once per removing pass.
    char16_t* expected = c.removing_passes % 2 ? b.data() : a.data();
    EXPECT_EQ(result, expected);
    EXPECT_EQ(other, result == a.data() ? b.data() : a.data());
  }
}

TEST(RemoveBulkLabelW, NullBuffersAreLeftAlone) {
  char16_t text[] = u"x (M)";
  char16_t* other = text;
  EXPECT_EQ(remove_bulk_labelW(text, nullptr, 6, &other), text);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(std::u16string(text), u"x (M)");
}

// ------------------------------------------------------ substitute codes

TEST(SubstituteCodes, TableAgreesWithTheCodePage) {
  for (const SubstituteCode& code : kSubstituteCodes) {
    EXPECT_EQ(cp1251::kToUnicode[code.stored], code.arrives) << int(code.stored);
    EXPECT_NE(code.shown, code.arrives);
  }
  // Exactly the last five carry the accent.
  for (size_t i = 0; i < kSubstituteCodes.size(); ++i)
    EXPECT_EQ(kSubstituteCodes[i].combining != 0, i >= 13) << i;
}

std::string all_substitute_bytes() {
  std::string bytes;
  for (const SubstituteCode& code : kSubstituteCodes) bytes += char(code.stored);
  return bytes;
}

TEST(ReplaceAChars, AllEighteenGrowByFiveAndMapBack) {
  std::string stored = "[" + all_substitute_bytes() + "] abc " + std::string("абв"_cp);
  std::u16string converted = cp1251::to_utf16(stored);

  std::u16string shown = converted;
  EXPECT_EQ(ReplaceAChars(shown), 0);
  ASSERT_EQ(shown.size(), converted.size() + 5);
  EXPECT_EQ(shown, u"[әɔæʃʌŋʒθɛðàèòи\u0300у\u0300ъ\u0300ю\u0300я\u0300] abc абв");

  std::u16string back = shown;
  ReplaceWChars(back);
  EXPECT_EQ(back, converted);
  EXPECT_EQ(cp1251::from_utf16(back), stored);

  // The buffer forms give the same texts.
  std::vector<char16_t> buf(converted.size() + 6, u'#');
  std::copy(converted.begin(), converted.end(), buf.begin());
  buf[converted.size()] = 0;
  EXPECT_EQ(ReplaceAChars(buf.data(), buf.size()), 0);
  EXPECT_EQ(std::u16string(buf.data()), shown);
  ReplaceWChars(buf.data());
  EXPECT_EQ(std::u16string(buf.data()), converted);
}

TEST(ReplaceAChars, StressedVowelLastKeepsItsAccentBeforeTheTerminator) {
  char16_t text[8] = u"к\u045F";  // stored "к" + 0x9F
  EXPECT_EQ(ReplaceAChars(text), 0);
  EXPECT_EQ(std::u16string(text), u"ки\u0300");
}

TEST(ReplaceAChars, ShortBufferDropsOnlyTheAccentsThatDoNotFit) {
  // Five stressed vowels, room for three accents.
  std::u16string in = u"\u045F\u045E\u0459\u045A\u00AE";
  std::vector<char16_t> buf(in.size() + 3 + 1 + 4, u'#');  // 4 guard units
  std::copy(in.begin(), in.end(), buf.begin());
  buf[in.size()] = 0;
  EXPECT_EQ(ReplaceAChars(buf.data(), in.size() + 3 + 1), -1);
  EXPECT_EQ(std::u16string(buf.data()), u"и\u0300у\u0300ъ\u0300юя");
  for (size_t i = in.size() + 4; i < buf.size(); ++i) EXPECT_EQ(buf[i], u'#') << i;

  // An unterminated buffer is cut to leave room for the terminator.
  char16_t raw[3] = {u'a', u'\u044D', u'b'};
  EXPECT_EQ(ReplaceAChars(raw, 3), 0);
  EXPECT_EQ(std::u16string(raw), u"aә");
}

TEST(ReplaceWChars, OnlyTheTableIsTouched) {
  struct Case {
    std::u16string in, out;
  };
  const Case cases[] = {
      {u"", u""},
      {u"а\u0300 е\u0300", u"а\u0300 е\u0300"},  // other vowels keep the accent
      {u"\u045D", u"\u045D"},                     // precomposed ѝ is no substitute
      {u"и\u0300", u"\u045F"},
      {u"И\u0300", u"И\u0300"},                   // capitals have no substitute
      {u"\u0300и", u"\u0300и"},
      {u"voilà", u"voil\u045B"},                  // the lossy direction
      {u"ʃɔ:t", u"\u00A7\u00A9:t"},
      {u"я\u0300\u0300", u"\u00AE\u0300"},
  };
  for (const Case& c : cases) {
    std::u16string s = c.in;
    ReplaceWChars(s);
    EXPECT_EQ(s, c.out) << cp1251::utf16_to_utf8(c.in);
    std::vector<char16_t> buf(c.in.begin(), c.in.end());
    buf.push_back(0);
    ReplaceWChars(buf.data());
    EXPECT_EQ(std::u16string(buf.data()), c.out) << cp1251::utf16_to_utf8(c.in);
  }
  char16_t empty[1] = {0};
  EXPECT_EQ(ReplaceAChars(empty), 0);
  EXPECT_EQ(empty[0], 0);
}

}  // namespace
}  // namespace wb
