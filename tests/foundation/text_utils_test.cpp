/*
 * Checks the text helpers: blank removal, replacement, letter case, word picking, searching, bit
 * strings, encoding and scrambling. Most tests call a helper on a small buffer and compare both
 * the return value and the text left behind. Size limits are tested with buffers that carry a
 * filled zone behind the usable part, which must stay unchanged. Helpers that report errors do so
 * through a shared recording message box host, so tests that look at its calls empty it first.
 */
#include "foundation/text_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/char_classes.h"
#include "text/cp1251.h"
#include "platform/message_box.h"

namespace wb {
namespace {

using namespace std::string_literals;

// A buffer with guard bytes behind the usable part, to catch writes past it.
struct Guarded {
  // The usable part is filled with 0xEE as well, so it holds no terminator until the code under
  // test writes one. Sixteen extra bytes follow it. An overrun that happens to write 0xEE would go
  // unnoticed.
  explicit Guarded(size_t size) : bytes(size + 16, '\xEE'), size(size) {}
  char* data() { return bytes.data(); }
  // Reads up to the first zero byte, so call it only after the tested function has terminated its
  // output.
  std::string text() const { return std::string(bytes.data()); }
  bool guard_intact() const {
    for (size_t i = size; i < bytes.size(); ++i)
      if (bytes[i] != '\xEE') return false;
    return true;
  }
  std::vector<char> bytes;
  size_t size;
};

// The host is shared by the whole test program and its calls pile up. Clear it before counting
// them, or boxes from an earlier test are counted too.
platform::RecordingMessageBoxHost& boxes() { return platform::default_message_box_host(); }

// ------------------------------------------------------ characters and blanks

TEST(TextBlanks, InPlaceBlankOperations) {
  struct Case {
    void (*fn)(char*);
    const char* name;
    std::string in, out;
  };
  // For replace_EOLs_with_spaces, a CR becomes a blank unless it follows a hyphen, stands at the
  // start or already has a blank beside it. Only the CR is handled and LF stays: in "one \r
  // two\r\n" the first CR merges with its blanks, the second becomes a blank, and the result is
  // "one two \n".
  const Case cases[] = {
      {remove_extra_spaces, "remove_extra_spaces", "  a   b  ", "a b"},
      {remove_extra_spaces, "remove_extra_spaces", "     ", ""},
      {remove_extra_spaces, "remove_extra_spaces", "a", "a"},
      {remove_extra_spaces, "remove_extra_spaces", "", ""},
      {remove_extra_spaces, "remove_extra_spaces", "a\t b", "a\t b"},  // only 0x20 is a blank
      {remove_extra_spaces_ends, "remove_extra_spaces_ends", "  a   b  ", "a   b"},
      {remove_extra_spaces_ends, "remove_extra_spaces_ends", "   ", ""},
      {remove_leading_spaces, "remove_leading_spaces", "  a b  ", "a b  "},
      {remove_leading_spaces, "remove_leading_spaces", "  ", ""},
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "co-\roperate", "co-operate"},
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "one\rtwo", "one two"},
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "one \r two\r\n", "one two \n"},
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "co-\r\noperate", "co-\noperate"},
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "-\rx", "-x"},  // hyphen at the start
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "\rx", "x"},
      {replace_EOLs_with_spaces, "replace_EOLs_with_spaces", "end-\r", "end-"},  // CR last
  };
  for (const Case& c : cases) {
    std::string buf = c.in;
    c.fn(buf.data());
    // The functions shorten the text without telling the std::string, whose size stays the same.
    // Going through c_str() compares only up to the new terminator.
    EXPECT_EQ(std::string(buf.c_str()), c.out) << c.name << "(\"" << c.in << "\")";
  }
}

TEST(TextBlanks, RemoveCharacters) {
  char a[] = "a-b--c-";
  remove_char(a, '-');
  EXPECT_STREQ(a, "abc");
  char b[] = "abc";
  // Asking for the terminator itself to be removed must leave the text as it is.
  remove_char(b, 0);
  EXPECT_STREQ(b, "abc");

  char16_t w[] = u"x.y.z.";
  remove_charW(w, u'.');
  EXPECT_EQ(std::u16string(w), u"xyz");
  char16_t l[] = u"x.y.z";
  // Only the last match goes: "x.y.z" loses its second dot and keeps the first.
  remove_charW_last(l, u'.');
  EXPECT_EQ(std::u16string(l), u"x.yz");
  char16_t n[] = u"xyz";
  remove_charW_last(n, u'.');
  EXPECT_EQ(std::u16string(n), u"xyz");

  char16_t s[] = u"  дума   дума  ";
  remove_extra_spacesW(s);
  EXPECT_EQ(std::u16string(s), u"дума дума");
}

// ---------------------------------------------------- substring replacement

TEST(TextReplace, InsideReplacesInPlaceAndRefusesToGrow) {
  char t[] = "aXXbXXc";
  EXPECT_EQ(replace_substring_inside(t, "XX", "-"), 2);
  EXPECT_STREQ(t, "a-b-c");
  char u[] = "aaaa";
  // The matches are at 0 and 2. The "a" just written is not scanned again, otherwise the text
  // would shrink further than "aa".
  EXPECT_EQ(replace_substring_inside(u, "aa", "a"), 2);  // goes on after each replacement
  EXPECT_STREQ(u, "aa");
  char v[] = "abc";
  // An in-place replacement has no spare room, so a replacement longer than the search text is
  // refused with -1 before anything is changed. An empty search text is refused in the same way.
  EXPECT_EQ(replace_substring_inside(v, "b", "longer"), -1);
  EXPECT_STREQ(v, "abc");
  EXPECT_EQ(replace_substring_inside(v, "", ""), -1);
  EXPECT_STREQ(v, "abc");
}

TEST(TextReplace, CopyingForms) {
  char out[64];
  EXPECT_EQ(replace_substring("one two one", out, "one", "three"), 2);
  EXPECT_STREQ(out, "three two three");
  EXPECT_EQ(replace_substring("ab", out, "abc", "x"), 0);  // shorter than find: a copy
  EXPECT_STREQ(out, "ab");

  EXPECT_EQ(replace_substring_once("one two one", out, "one", "1"), 1);
  EXPECT_STREQ(out, "1 two one");
  // Without a match this form leaves an empty output and not a copy, so a caller must look at the
  // count before using the text.
  EXPECT_EQ(replace_substring_once("two", out, "one", "1"), 0);
  EXPECT_STREQ(out, "");

  char16_t w[64];
  EXPECT_EQ(replace_substringW(u"котка и котка", w, u"котка", u"куче"), 2);
  EXPECT_EQ(std::u16string(w), u"куче и куче");
  EXPECT_EQ(replace_substringW(u"без", w, u"котка", u"куче"), 0);
  EXPECT_EQ(std::u16string(w), u"");  // empty means "not found"
  // A match at the start replaced by nothing keeps the rest of the text.
  EXPECT_EQ(replace_substringW(u"xabc", w, u"x", u""), 1);
  EXPECT_EQ(std::u16string(w), u"abc");

  // The W2 form returns a text that can be used directly: the unchanged input when nothing
  // matches, the replaced text otherwise.
  EXPECT_EQ(std::u16string(replace_substringW2(u"без", w, u"котка", u"куче")), u"без");
  EXPECT_EQ(std::u16string(replace_substringW2(u"a-b", w, u"-", u"+")), u"a+b");

  const char16_t* text = u"ab-cd-ef";
  // The return value points at the match inside the source text, not into the output, so a caller
  // can tell where the replacement took place. Null goes with an empty output.
  EXPECT_EQ(replace_substring_onceW(text, w, u"-", u"__"), text + 2);
  EXPECT_EQ(std::u16string(w), u"ab__cd-ef");
  EXPECT_EQ(replace_substring_onceW(text, w, u"+", u"__"), nullptr);
  EXPECT_EQ(std::u16string(w), u"");
}

TEST(TextReplace, ResultsThatDoNotFitAreCutNotOverrun) {
  // The full result "a---b---c---d" needs 13 characters. Eight bytes leave room for seven and the
  // terminator, so the cut falls inside the second replacement and -1 reports it.
  Guarded g(8);
  EXPECT_EQ(replace_substring("a.b.c.d", g.data(), g.size, ".", "---"), -1);
  EXPECT_EQ(g.text(), "a---b--");
  EXPECT_TRUE(g.guard_intact());

  Guarded h(4);
  EXPECT_EQ(replace_substring_once("abcdef", h.data(), h.size, "a", "xyz"), -1);
  EXPECT_EQ(h.text(), "xyz");
  EXPECT_TRUE(h.guard_intact());

  // The size counts char16_t units, not bytes. The array has one unit more than the function is
  // told about, and that last '#' serves as the guard.
  char16_t w[5];
  std::fill(std::begin(w), std::end(w), u'#');
  EXPECT_EQ(replace_substringW(u"aaaa", w, 4, u"a", u"bb"), -1);
  EXPECT_EQ(std::u16string(w), u"bbb");
  EXPECT_EQ(w[4], u'#');
}

// ------------------------------------------------------------- capitalisation

TEST(TextCase, CapitalisationOfSuggestionLists) {
  char out[kCapitalizeMax + 1];
  // Items are separated by a bar and a blank. The copying form changes the first byte of each
  // item, so an item that opens with the stress mark keeps its small letter. The in-place forms
  // below skip the mark and change the letter after it.
  capitalize_all_first("дума| къща| `ябълка"_cp.data(), out);
  EXPECT_EQ(cp1251::to_utf8(out), "Дума| Къща| `ябълка");  // the mark counts as the first byte

  std::string s(std::string("`дума| `къща| ябълка"_cp));
  capitalize_all_first2(s.data());
  EXPECT_EQ(cp1251::to_utf8(s), "`Дума| `Къща| Ябълка");
  lowercase_all_first2(s.data());
  EXPECT_EQ(cp1251::to_utf8(s), "`дума| `къща| ябълка");

  capitalize_all("Dog и котка"_cp.data(), out);
  EXPECT_EQ(cp1251::to_utf8(out), "DOG И КОТКА");
  std::string t(std::string("abc юя"_cp));
  capitalize_all2(t.data());
  EXPECT_EQ(cp1251::to_utf8(t), "ABC ЮЯ");
}

TEST(TextCase, BarsAtTheEndTouchNothingBeyondTheText) {
  Guarded g(kCapitalizeMax + 1);
  capitalize_all_first("a|", g.data());
  EXPECT_EQ(g.text(), "A|");
  // After the last bar there is only the terminator, so there is no blank to skip and no letter to
  // raise. In the third text the stress mark comes last, and the byte after it is the terminator.
  std::string s = "a| b|";
  capitalize_all_first2(s.data());
  EXPECT_EQ(s, "A| B|");
  std::string m = "a| `";
  capitalize_all_first2(m.data());
  EXPECT_EQ(m, "A| `");
}

TEST(TextCase, CopiesStopAt511Bytes) {
  std::string long_text(700, 'a');
  // The buffer has exactly the room for the longest result and its terminator, so a single byte
  // too many lands in the guard zone.
  Guarded g(kCapitalizeMax + 1);
  capitalize_all(long_text.c_str(), g.data());
  EXPECT_EQ(g.text(), std::string(kCapitalizeMax, 'A'));
  EXPECT_TRUE(g.guard_intact());
  Guarded h(kCapitalizeMax + 1);
  capitalize_all_first(long_text.c_str(), h.data());
  EXPECT_EQ(h.text().size(), kCapitalizeMax);
  EXPECT_TRUE(h.guard_intact());
}

TEST(TextCase, AllUpperAndAllLower) {
  struct Case {
    std::string_view word;
    int upper, lower;
  };
  // A word fails a test only if it holds a letter of the other case. Text without such letters,
  // such as "" or "123", therefore passes both.
  const Case cases[] = {
      {"", 1, 1},      {"123", 1, 1},          {"ABC", 1, 0},          {"abc", 0, 1},
      {"Abc", 0, 0},   {"ДУМА"_cp, 1, 0},      {"дума"_cp, 0, 1},      {"ДУМа"_cp, 0, 0},
      {"ЫЭ"_cp, 1, 1},  // Russian-only letters are in neither class
  };
  // The word is copied into a std::string because a string_view does not promise a terminator,
  // which the functions need.
  for (const Case& c : cases) {
    std::string w(c.word);
    EXPECT_EQ(is_all_upper(w.c_str()), c.upper) << cp1251::to_utf8(w);
    EXPECT_EQ(is_all_lower(w.c_str()), c.lower) << cp1251::to_utf8(w);
  }
}

// --------------------------------------------------------- definition words

TEST(TextWords, NthWordOfADefinition) {
  boxes().clear();
  // The quotes around the second word and the comma after it are not part of the word.
  // Get_Nth_TokenA2 returns the word's offset instead of 1: "sign " takes bytes 0 to 4, the quote
  // is byte 5 and the word starts at 6.
  const std::string def = "sign \x84word\x93, more";
  char out[32];
  EXPECT_EQ(Get_Nth_TokenA(2, def.c_str(), out, sizeof out), 1);
  EXPECT_STREQ(out, "word");
  EXPECT_EQ(Get_Nth_TokenA2(2, def.c_str(), out, sizeof out), 6);
  EXPECT_EQ(Get_Nth_TokenA(1, def.c_str(), out, sizeof out), 1);
  EXPECT_STREQ(out, "sign");
  EXPECT_EQ(Get_Nth_TokenA(3, def.c_str(), out, sizeof out), 1);
  EXPECT_STREQ(out, "more");
  EXPECT_EQ(Get_Nth_TokenA(1, "\"\"quoted\" two", out, sizeof out), 1);
  EXPECT_STREQ(out, "quoted");
  // A quote also ends a word, so the x behind it is dropped.
  EXPECT_EQ(Get_Nth_TokenA(2, "\"quoted\" two\"x", out, sizeof out), 1);
  EXPECT_STREQ(out, "two");
  // Two blanks in a row enclose an empty word.
  EXPECT_EQ(Get_Nth_TokenA(2, "a  b", out, sizeof out), 1);
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(boxes().calls.empty());

  // Cut to size - 1.
  char small[4];
  // A word that is cut still counts as found and returns 1, so the caller cannot tell from the
  // result that it was shortened.
  EXPECT_EQ(Get_Nth_TokenA(1, "abcdef", small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");
}

TEST(TextWords, TooFewWordsShowsTheBoxAndKeepsOut) {
  boxes().clear();
  char out[16] = "keep";
  // The two forms fail with different values, 0 and -1, because the second returns an offset. Each
  // failing call shows one box, hence two in the list.
  EXPECT_EQ(Get_Nth_TokenA(4, "one two", out, sizeof out), 0);
  EXPECT_EQ(Get_Nth_TokenA2(4, "one two", out, sizeof out), -1);
  EXPECT_STREQ(out, "keep");
  // This has to stop the test on failure, since the lines below index into the list.
  ASSERT_EQ(boxes().calls.size(), 2u);
  EXPECT_EQ(boxes().calls[0].text, u"Няма толкова думи в дефиницията. Опитайте пак.");
  EXPECT_EQ(boxes().calls[0].caption, u"Oops!");
  EXPECT_EQ(boxes().calls[0].icon(), platform::MB_ICONERROR);
}

TEST(TextWords, WordCount) {
  struct Case {
    const char* text;
    int count;
  };
  // The result is the number of separator runs plus one, with blank and underscore both
  // separating. "a _ b" has one run and gives 2, and a run at either end counts too, so "a " also
  // gives 2. Empty text gives 1.
  const Case cases[] = {{"a b_c", 3}, {"", 1}, {"a ", 2}, {" a", 2}, {"a _ b", 2}, {"a  b", 2}};
  for (const Case& c : cases) EXPECT_EQ(GetWordCountA(c.text), c.count) << '"' << c.text << '"';
}

// ------------------------------------------------------------------ searches

TEST(TextSearch, CaseInsensitiveAndWholeWord) {
  const char* t = "the Cat sat";
  EXPECT_EQ(my_strcasestr(t, "CAT"), t + 4);
  EXPECT_EQ(my_strcasestr_word(t, "cat"), t + 4);
  EXPECT_EQ(my_strcasestr_word("concatenate", "cat"), nullptr);
  EXPECT_NE(my_strcasestr("concatenate", "cat"), nullptr);
  // A hyphen is a word boundary for the plain word search. The no_hyphen form rejects a match that
  // has a hyphen on either side.
  const char* h = "cat-like";
  EXPECT_EQ(my_strcasestr_word(h, "cat"), h);
  EXPECT_EQ(my_strcasestr_word_no_hyphen(h, "cat"), nullptr);
  EXPECT_EQ(my_strcasestr_word_no_hyphen("a-cat", "cat"), nullptr);
  // A rejected match does not hide a later whole word.
  const char* r = "cats and cat";
  EXPECT_EQ(my_strcasestr_word(r, "cat"), r + 9);
  // Overlapping candidates: the whole-word one is found.
  const char* o = "xa a a";
  // The match at 1 fails because x stands before it. The good one at 3 overlaps it, so the search
  // must go on one byte further and not behind the rejected match.
  EXPECT_EQ(my_strcasestr_word(o, "a a"), o + 3);

  std::string bg(std::string("Голяма КЪЩА"_cp));
  std::string needle(std::string("къща"_cp));
  // Windows-1251 uses one byte per letter, so the first word and its blank take up 7 bytes.
  EXPECT_EQ(my_strcasestr_word(bg.c_str(), needle.c_str()), bg.c_str() + 7);
  char mutable_text[] = "Find ME";
  char* m = my_strcasestr(mutable_text, "me");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m, mutable_text + 5);
}

TEST(TextSearch, OnlyTheFirst1023BytesAreSearched) {
  // The needle starts at offset 1020. "nee" ends with the 1023rd byte and is found, while "need"
  // requires one byte more and is not.
  std::string t(1020, 'x');
  t += "needle";
  EXPECT_EQ(my_strcasestr(t.c_str(), "need"), nullptr);  // ends past byte 1023
  EXPECT_EQ(my_strcasestr(t.c_str(), "nee"), t.c_str() + 1020);
  EXPECT_EQ(my_strcasestr("abc", ""), nullptr);
  // A needle too long for the copy finds nothing rather than its first part.
  std::string text(1100, 'y');
  // If both texts were cut to 1023 bytes they would be equal and seem to match, although the full
  // needle is longer than what was compared.
  std::string needle(1050, 'y');
  EXPECT_EQ(my_strcasestr(text.c_str(), needle.c_str()), nullptr);
}

// ----------------------------------------------------- bits, bytes, encodings

TEST(TextBits, BitStringsAndHexLabels) {
  // Bits are numbered from 1, starting with the lowest bit of the first byte. Bit 8 is therefore
  // 0x80 in byte 0 and bit 9 is 0x01 in byte 1. Bit 0 does not exist and the call returns 0.
  unsigned char bits[3] = {};
  set_bit_in_string(bits, 9);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 0x01);
  set_bit_in_string(bits, 8);
  EXPECT_EQ(bits[0], 0x80);
  set_bit_in_string(bits, 1);
  EXPECT_EQ(bits[0], 0x81);
  EXPECT_EQ(set_bit_in_string(bits, 0), 0);
  for (int b = 1; b <= 24; ++b)
    EXPECT_EQ(read_bit_in_string(bits, b), (b == 1 || b == 8 || b == 9) ? 1 : 0) << b;

  char hex[3];
  ByteToHexLabel(0xE0, hex);
  EXPECT_STREQ(hex, "E0");
  ByteToHexLabel(0x0A, hex);
  EXPECT_STREQ(hex, "0A");
}

TEST(TextBits, Byte2Bin) {
  const unsigned char in[] = {'A', 0x0A, 0xE0};
  // Each input byte takes one line of fixed length, and the extra byte is for the terminator. A
  // line holds the bits in two groups of four, the character and the hex value. A control byte
  // such as 0x0A shows as a question mark so that it cannot break the line.
  char out[3 * kByte2BinLine + 1];
  byte2bin(in, out, 3);
  EXPECT_EQ(std::string(out), "0100 0001 A 41\n0000 1010 ? 0A\n1110 0000 \xE0 E0\n");
  // As a side effect the same call leaves the input in this global as \xNN entries of four
  // characters each.
  EXPECT_STREQ(byte2bin_gl, "\\x41\\x0A\\xE0");
}

TEST(TextBits, Byte2BinGlobalStaysInsideItsBuffer) {
  // 5000 entries would need 20000 characters. The global stops at 4095 whole entries, 16380
  // characters, while the caller's own buffer still receives each line.
  const int count = 5000;  // more entries than byte2bin_gl holds
  std::vector<unsigned char> in(count, 0x41);
  std::vector<char> out(count * kByte2BinLine + 1);
  byte2bin(in.data(), out.data(), count);
  EXPECT_EQ(std::strlen(out.data()), count * kByte2BinLine);
  size_t n = std::strlen(byte2bin_gl);
  EXPECT_LT(n, kByte2BinGlSize);
  EXPECT_EQ(n % 4, 0u);
  EXPECT_EQ(n, 4095u * 4);
}

TEST(TextEncoding, AnsiToUtf8) {
  char out[kAnsiToUtf8Size];
  ansi_to_utf8(std::string("дума"_cp).c_str(), out);
  EXPECT_STREQ(out, "дума");

  // Too long: cut before the character that does not fit, never inside one.
  std::string lots = "a";
  for (int i = 0; i < 100; ++i) lots += "я"_cp;  // two UTF-8 bytes each
  Guarded g(kAnsiToUtf8Size);
  ansi_to_utf8(lots.c_str(), g.data());
  // The "a" takes one byte and 63 letters take 126, which makes 127. One more letter would need
  // 129.
  EXPECT_EQ(g.text().size(), 127u);
  std::string expected = "a";
  for (int i = 0; i < 63; ++i) expected += "я";
  EXPECT_EQ(g.text(), expected);
  EXPECT_TRUE(g.guard_intact());

  boxes().clear();
  // A null text is reported in a box and still leaves a valid empty output.
  ansi_to_utf8(nullptr, out);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].text, u"DDD 12");
}

TEST(TextScramble, RoundTripKeepsLengthAndNeverMakesATerminator) {
  std::string all;
  for (int b = kScrambleFirst; b <= kScrambleLast; ++b) all += static_cast<char>(b);
  const std::string texts[] = {"About wordbench\r\n(c) 2024", all, "x", ""};
  for (const std::string& original : texts) {
    std::string s = original;
    // The text is changed in place and the length is returned. It must contain no zero byte
    // afterwards, or strlen would come up short and the tail could not be restored.
    EXPECT_EQ(textscramble(s.data()), static_cast<int>(original.size()));
    EXPECT_EQ(std::strlen(s.c_str()), original.size());
    // An empty text has nothing to change, so only the others must differ from their original.
    if (!original.empty()) {
      EXPECT_NE(s, original);
    }
    EXPECT_EQ(textunscramble(s.data()), s.data());
    EXPECT_EQ(s, original);
  }
  // Unscrambling any text never produces a terminator inside it.
  std::string any;
  // The text holds each byte value from 1 to 255 once. If any of them mapped to zero, the length
  // would fall below 255.
  for (int b = 1; b < 256; ++b) any += static_cast<char>(b);
  textunscramble(any.data());
  EXPECT_EQ(std::strlen(any.c_str()), 255u);
}

TEST(TextScramble, BytesThatCannotComeBackAreRefused) {
  std::string s(std::string("я"_cp));  // 0xFF
  EXPECT_EQ(textscramble(s.data()), -1);
  EXPECT_EQ(s, std::string("я"_cp));
  // The first byte could be scrambled and the second could not. The text must come back whole,
  // with no half-changed part left after the -1.
  std::string c = "a\x01";
  EXPECT_EQ(textscramble(c.data()), -1);
  EXPECT_EQ(c, "a\x01");
}

}  // namespace
}  // namespace wb
