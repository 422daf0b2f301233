/*
 * Writes text as bytes in many encodings and checks that the readers for files, standard input and
 * plain line lists give the same text back. Small encoders at the top build the Cyrillic and
 * UTF-16 bytes, so the expected text stays readable. Which decoder is used depends on a byte order
 * mark, a forced encoding, the detector and the ANSI code page; that page is shared state, so the
 * tests that depend on a particular one set it before they read. The last tests cover the locale's
 * charset, the error printer and the checks on input files and code pages.
 */
#include "murcli/text_input.h"

#include <gtest/gtest.h>

#include <sstream>

#include "murcli/input_checks.h"
#include "murcli/unicode_text.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/scoped_env.h"

namespace wb::murcli {
namespace {

const std::u16string kRussian =
    u"Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный — пора, красавица, проснись: "
    u"открой сомкнуты негой взоры навстречу северной Авроры, звездою севера явись!\r\n"
    u"Вечор, ты помнишь, вьюга злилась, на мутном небе мгла носилась; луна, как бледное пятно, "
    u"сквозь тучи мрачные желтела, и ты печальная сидела — а нынче погляди в окно.";

// Single-byte Cyrillic code pages, built here from their layouts.
std::string cyrillic_bytes(std::u16string_view text, const std::u16string& lower32, const std::u16string& upper32,
                           const std::u16string& upper_from) {
  // The two start bytes come in the order lower case, then capitals: upper_from[0] is the byte of
  // the first letter in lower32, upper_from[1] that of the first in upper32. With 0xE0 and 0xC0, г
  // at index 3 becomes 0xE3 and Г becomes 0xC3. This works only for layouts where each case fills
  // 32 bytes in a row, in the order of its string.
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    size_t k = lower32.find(c);
    if (k != std::u16string::npos) {
      out.push_back(static_cast<char>(upper_from[0] + k));
      continue;
    }
    k = upper32.find(c);
    if (k != std::u16string::npos) {
      out.push_back(static_cast<char>(upper_from[1] + k));
      continue;
    }
    out.push_back('?');  // ё, dashes: not in every layout
  }
  return out;
}

// Makes the expected text lose what the encoders lose: ё and the long dash are written as a
// question mark there, so decoded text can match only after the same change here.
std::u16string without_extras(std::u16string s) {
  for (auto& c : s)
    if (c == u'ё') c = u'?';
    else if (c == u'—') c = u'?';
  return s;
}

const std::u16string kLower = u"абвгдежзийклмнопрстуфхцчшщъыьэюя";
const std::u16string kUpper = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

std::string cp1251(std::u16string_view t) { return cyrillic_bytes(t, kLower, kUpper, std::u16string{0xE0, 0xC0}); }

std::string cp866(std::u16string_view t) {
  std::string out;
  for (char16_t c : t) {
    size_t k;
    // Capitals are one run from 0x80, but the small letters are split: the first 16 start at 0xA0
    // and the other 16 at 0xE0. So п, index 15, is 0xAF and р, index 16, is 0xE0. That split is
    // why cyrillic_bytes cannot build this page.
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else if ((k = kUpper.find(c)) != std::u16string::npos) out.push_back(static_cast<char>(0x80 + k));
    else if ((k = kLower.find(c)) != std::u16string::npos) out.push_back(static_cast<char>(k < 16 ? 0xA0 + k : 0xE0 + k - 16));
    else out.push_back('?');
  }
  return out;
}

std::string koi8r(std::u16string_view t) {
  // The order of this string is the code page: a letter's index is its offset from 0xC0. Sorting
  // it by the alphabet would break each koi8r case.
  const std::u16string lower = u"юабцдефгхийклмнопярстужвьызшэщчъ";  // 0xC0..0xDF
  std::u16string upper;
  // In Unicode the capitals from А to Я lie 0x20 below their small letters. The letter ё does not
  // follow that rule and is kept as it is. Unlike 1251, this page has the small letters first,
  // hence 0xC0 before 0xE0 in the call below.
  for (char16_t c : lower) upper.push_back(static_cast<char16_t>(c == u'ё' ? c : c - 0x20));
  return cyrillic_bytes(t, lower, upper, std::u16string{0xC0, 0xE0});
}

std::string utf8(std::u16string_view t) { return utf16_to_utf8(t); }

std::string utf16(std::u16string_view t, bool big_endian) {
  std::string out;
  // Writes code units one by one and adds no mark; a case that wants one puts it in front itself.
  for (char16_t c : t) {
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out.push_back(big_endian ? hi : lo);
    out.push_back(big_endian ? lo : hi);
  }
  return out;
}

TEST(TextInput, FilesInEveryEncodingDecodeRight) {
  const std::u16string ascii = u"Plain old ASCII text, long enough to pass the fifty byte limit of the rule.";
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8(kRussian), kRussian},
      {"UTF-8 without mark", utf8(kRussian), kRussian},
      {"UTF-16 LE with mark", "\xFF\xFE" + utf16(kRussian, false), kRussian},
      {"UTF-16 BE with mark", "\xFE\xFF" + utf16(kRussian, true), kRussian},
      {"UTF-16 LE without mark", utf16(kRussian, false), kRussian},
      {"UTF-16 BE without mark", utf16(kRussian, true), kRussian},
      {"UTF-16 LE, Latin text", utf16(ascii, false), ascii},
      // A last odd byte (a file cut short, or a newline added in one byte)
      // is dropped, as it is past the detector's sample of a long file.
      {"UTF-16 LE without mark, odd byte", utf16(kRussian, false) + "\n", kRussian},
      {"UTF-16 BE without mark, odd byte", utf16(kRussian, true) + "\x04", kRussian},
      {"1251", cp1251(kRussian), without_extras(kRussian)},
      {"866", cp866(kRussian), without_extras(kRussian)},
      {"KOI8-R", koi8r(kRussian), without_extras(kRussian)},
      {"ASCII", utf8(ascii), ascii},
      {"short unknown text is UTF-8", "\xC3\xA9t\xC3\xA9", u"été"},
      {"short lines are no UTF-16", "1\n2\n3\n4\n5\n", u"1\n2\n3\n4\n5\n"},
      // A few words of 1251 are too little for the detector, which takes
      // them for Greek, Hebrew, Mac Cyrillic, 1252 or nothing it knows:
      // they are read in 1251, not in its guess nor as UTF-8.
      {"short 1251, taken for Greek", cp1251(u"Успение."), u"Успение."},
      {"short 1251, taken for Hebrew", cp1251(u"Асеан."), u"Асеан."},
      {"short 1251, taken for Mac Cyrillic", cp1251(u"Щом е така, добре."), u"Щом е така, добре."},
      {"short 1251, taken for 1252", cp1251(u"В."), u"В."},
      {"short 1251, not recognised", cp1251(u"На."), u"На."},
      {"short KOI8-R", koi8r(u"Здравей, свят!"), u"Здравей, свят!"},
      {"short 866", cp866(u"Здравей, свят!"), u"Здравей, свят!"},
  };
  testkit::TempDir dir;
  // In a 1251 locale and in a UTF-8 one alike.
  for (const char* locale : {"windows-1251", "UTF-8"}) {
    // Set before the whole table runs, and the expected texts are the same in both rounds: the
    // locale must not change how a file is read.
    set_ansi_code_page(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      auto path = dir.write("in.txt", c.bytes);
      std::u16string text;
      // An assertion and not an expectation, since text still holds the result of the case before
      // if the read fails.
      ASSERT_EQ(ReadInputFile(path.string(), {}, text), ReadStatus::ok);
      EXPECT_EQ(text, c.expected);
    }
  }
}

TEST(TextInput, ForcedEncodingAndWebVtt) {
  testkit::TempDir dir;
  auto path = dir.write("in.txt", "\xEF\xBB\xBF" + utf8(u"Привет"));
  std::u16string text;
  // The first flag forces the encoding named after it; the last one marks WebVTT input. A forced
  // encoding wins over the mark, whose three bytes then stay in the text as characters, so the
  // expected value is built from the bytes with the mark.
  InputEncoding ansi{true, Encoding::ansi, false};
  ASSERT_EQ(ReadInputFile(path.string(), ansi, text), ReadStatus::ok);
  EXPECT_EQ(text, ansi_to_utf16("\xEF\xBB\xBF" + utf8(u"Привет")));  // bytes taken as 1251
  InputEncoding vtt{false, Encoding::ansi, true};
  // The three bytes CC E8 F0 are each a UTF-8 lead byte without its continuation, so each gives
  // one replacement mark.
  auto cyr = dir.write("v.vtt", cp1251(u"Мир"));
  ASSERT_EQ(ReadInputFile(cyr.string(), vtt, text), ReadStatus::ok);
  EXPECT_EQ(text, u"\uFFFD\uFFFD\uFFFD");  // read as UTF-8 whatever its bytes
}

TEST(TextInput, StandardInputUsesOnlyTheMark) {
  std::u16string text;
  // The same bytes are read three ways: with nothing to go by, after a mark, and with UTF-8
  // forced. The first expected text comes from ansi_to_utf16, as the bytes do not spell the word
  // in a single-byte page.
  ASSERT_EQ(decode_stdin_bytes(utf8(u"Мир"), {}, text), ReadStatus::ok);
  EXPECT_EQ(text, ansi_to_utf16(utf8(u"Мир")));  // no detector: ANSI
  ASSERT_EQ(decode_stdin_bytes("\xEF\xBB\xBF" + utf8(u"Мир"), {}, text), ReadStatus::ok);
  EXPECT_EQ(text, u"Мир");
  ASSERT_EQ(decode_stdin_bytes(utf8(u"Мир"), {true, Encoding::utf8, false}, text), ReadStatus::ok);
  EXPECT_EQ(text, u"Мир");
}

TEST(TextInput, BinaryAndUnreadableFiles) {
  testkit::TempDir dir;
  std::string binary;
  // As 37 and 256 have no common factor, i * 37 meets all 256 byte values before it repeats, zero
  // and the control bytes among them; 600 bytes are more than two rounds.
  for (int i = 0; i < 600; ++i) binary.push_back(static_cast<char>((i * 37) % 256));
  auto path = dir.write("data.bin", binary);
  std::u16string text;
  EXPECT_EQ(ReadInputFile(path.string(), {}, text), ReadStatus::not_text);
  EXPECT_EQ(ReadInputFile((dir.path() / "none.txt").string(), {}, text), ReadStatus::unreadable);
  EXPECT_EQ(ReadInputFile(dir.path().string(), {}, text), ReadStatus::unreadable);  // a folder
}

TEST(TextInput, Utf8Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // True needs at least one multi-byte sequence, so empty and plain ASCII input give false. C0 80
  // and E0 9F 80 are overlong, F4 90 80 80 is beyond U+10FFFF, and one bad byte at the end spoils
  // a good start. Surrogates do pass: ED A0 80 is U+D800.
  const Case cases[] = {
      {"", false},                 {"abc", false},             {"a\xC3\xA9", true},
      {"\xC0\x80", false},         {"\xE0\x9F\x80", false},    {"\xE0\xA0\x80", true},
      {"\xED\xA0\x80", true},      {"\xF0\x90\x80\x80", true}, {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false}, {"\xC3", false},            {"\xC3\xA9\xFF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

TEST(TextInput, StandardInputWithoutMarkFollowsTheLocale) {
  // A UTF-8 locale reads UTF-8 from a pipe; a 1251 locale reads 1251.
  std::u16string text;
  set_ansi_code_page("UTF-8");
  ASSERT_EQ(decode_stdin_bytes(utf8(u"Добър ден"), {}, text), ReadStatus::ok);
  EXPECT_EQ(text, u"Добър ден");
  set_ansi_code_page("windows-1251");
  ASSERT_EQ(decode_stdin_bytes(cp1251(u"Добър ден"), {}, text), ReadStatus::ok);
  EXPECT_EQ(text, u"Добър ден");
  // Bytes that are no UTF-8 in a UTF-8 locale are not lost to
  // replacement marks: the detector's code page, else 1251, reads them.
  set_ansi_code_page("UTF-8");
  ASSERT_EQ(decode_stdin_bytes(cp1251(u"Добър ден"), {}, text), ReadStatus::ok);
  EXPECT_EQ(text, u"Добър ден");
  ASSERT_EQ(decode_stdin_bytes(cp1251(kRussian), {}, text), ReadStatus::ok);
  EXPECT_EQ(text, without_extras(kRussian));
  // Forcing ANSI in a UTF-8 locale does not tie the reader to UTF-8: these bytes are no UTF-8, and
  // they are still read as KOI8-R.
  ASSERT_EQ(decode_stdin_bytes(koi8r(kRussian), {true, Encoding::ansi, false}, text), ReadStatus::ok);
  EXPECT_EQ(text, without_extras(kRussian));
  // A few words are too little for the detector: 1251.
  for (const std::u16string short_text : {u"В.", u"Юли", u"Успение."}) {
    ASSERT_EQ(decode_stdin_bytes(cp1251(short_text), {}, text), ReadStatus::ok);
    EXPECT_EQ(text, short_text);
  }
  // UTF-8 text with a stray 1251 word: the detector calls it UTF-8, and the
  // UTF-8 text stays whole (only the stray bytes are lost), as it does in a
  // file.
  const std::string mixed = utf8(kRussian) + "\r\n" + cp1251(u"Добър ден");
  ASSERT_EQ(decode_stdin_bytes(mixed, {}, text), ReadStatus::ok);
  // The length takes in the text and its CR LF, so the check stops just before the stray word and
  // leaves open what that word turns into.
  EXPECT_EQ(text.substr(0, kRussian.size() + 2), kRussian + u"\r\n");
  ASSERT_EQ(decode_stdin_bytes(mixed, {true, Encoding::ansi, false}, text), ReadStatus::ok);
  EXPECT_EQ(text.substr(0, kRussian.size() + 2), kRussian + u"\r\n");
  const testkit::TempDir dir;
  ASSERT_EQ(ReadInputFile(dir.write("mixed.txt", mixed).string(), {}, text), ReadStatus::ok);
  EXPECT_EQ(text.substr(0, kRussian.size() + 2), kRussian + u"\r\n");
}

TEST(LocaleCodePage, CharsetNames) {
  // Windows pages are renamed for the converter, while the ISO and KOI8 names pass unchanged. A
  // name that is not known falls back to UTF-8, and so does CP1259, which has the right form but
  // is no real page.
  const std::pair<const char*, const char*> cases[] = {
      {"UTF-8", "UTF-8"},          {"utf8", "UTF-8"},         {"CP1251", "windows-1251"},
      {"cp1252", "windows-1252"},  {"WINDOWS-1251", "windows-1251"},
      {"ANSI_X3.4-1968", "UTF-8"},  // the C locale: plain ASCII
      {"", "UTF-8"},               {"ISO-8859-5", "ISO-8859-5"}, {"KOI8-R", "KOI8-R"},
      {"no-such-set", "UTF-8"},    {"CP1259", "UTF-8"},
  };
  for (const auto& [codeset, converter] : cases) {
    SCOPED_TRACE(codeset);
    EXPECT_EQ(AnsiCodePageOfCharset(codeset), converter);
  }
}

TEST(LocaleCodePage, UnmarkedTextFilesInAUtf8Locale) {
  // Dictionaries, lists and the configuration file: UTF-8 as it is, and
  // 1251 bytes (no UTF-8) still read, not turned into replacement marks.
  set_ansi_code_page("UTF-8");
  // The newline ends the line and does not start another, so one line is expected and not an empty
  // second one.
  EXPECT_EQ(decode_text_lines(utf8(u"дом=хата\n")), std::vector<std::u16string>{u"дом=хата"});
  EXPECT_EQ(decode_text_lines("\xEB\xE5\xF1=\xE3\xE0\xE9\n"), std::vector<std::u16string>{u"лес=гай"});
  // The bytes are those of лес above; with the page named in the call they are read in it and give
  // other letters.
  EXPECT_EQ(ansi_text("\xEB\xE5\xF1", "KOI8-R"), u"КЕЯ");
  // A few words of Latin-1 stay in the code page the detector finds.
  const testkit::TempDir dir;
  std::u16string text;
  // The literal is cut in two after the last \xE9 because a hex escape takes in every hex digit
  // that follows, and the next letter is an e.
  ASSERT_EQ(ReadInputFile(dir.write("fr.txt", "Caf\xE9 cr\xE8me br\xFBl\xE9" "e is tasty.").string(), {}, text),
            ReadStatus::ok);
  EXPECT_EQ(text, u"Café crème brûlée is tasty.");
}

TEST(LocaleCodePage, TakenFromTheEnvironment) {
  {
    testing::ScopedEnv all("LC_ALL", "C.UTF-8");
    // Has to come after the variable is set, as the code page is taken from the environment in
    // this call. LC_ALL outranks the other locale variables, so the machine's own settings do not
    // matter here.
    use_locale_code_page();
    EXPECT_EQ(ansi_code_page(), "UTF-8");
    EXPECT_EQ(ansi_to_utf16(utf8(u"Мир")), u"Мир");
  }
  {
    // Not installed on most systems: the name still says 1251.
    testing::ScopedEnv all("LC_ALL", "bg_BG.CP1251");
    use_locale_code_page();
    EXPECT_EQ(ansi_code_page(), "windows-1251");
    EXPECT_EQ(ansi_to_utf16(cp1251(u"Мир")), u"Мир");
  }
  {
    testing::ScopedEnv all("LC_ALL", "C");
    use_locale_code_page();
    EXPECT_EQ(ansi_code_page(), "UTF-8");
  }
}

TEST(ErrorPrinter, OneEmptyLineBeforeTheFirstError) {
  std::ostringstream out;
  ErrorPrinter errors(out);
  EXPECT_EQ(errors.exit_code(), 0);
  errors.PrintError("One");
  errors.PrintError("Two");
  // The empty line belongs to the first error alone. The exit code is a flag and not a count: it
  // is still 1 after two errors.
  EXPECT_EQ(out.str(), "\n[Error] One\n[Error] Two\n");
  EXPECT_EQ(errors.exit_code(), 1);
}

TEST(InputChecks, MissingFilesAreEachReported) {
  testkit::TempDir dir;
  auto there = dir.write("there.txt", "x");
  std::ostringstream out;
  ErrorPrinter errors(out);
  // The result is true when a file is missing, not when all are there. The check goes on after the
  // first missing file, and the message shows only what follows the last slash, so a path that
  // ends in a slash is reported without a name. An empty list gives false.
  EXPECT_FALSE(CheckInputFiles({utf8_to_utf16(there.string())}, errors));
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(CheckInputFiles({u"/no/such/x.txt", utf8_to_utf16(there.string()), u"/no/such/y.txt", u"/no/such/"}, errors));
  EXPECT_EQ(out.str(),
            "\n[Error] Input file not found: x.txt\n[Error] Input file not found: y.txt\n[Error] Input file not found\n");
  std::ostringstream none;
  ErrorPrinter quiet(none);
  EXPECT_FALSE(CheckInputFiles({}, quiet));
}

TEST(InputChecks, CodePages) {
  EXPECT_FALSE(NeedsCodePageDecoding(1251));
  EXPECT_FALSE(NeedsCodePageDecoding(65001));
  EXPECT_TRUE(NeedsCodePageDecoding(866));
  EXPECT_TRUE(NeedsCodePageDecoding(28595));
  EXPECT_TRUE(NeedsCodePageDecoding(20866));
  // The length is given because the bytes hold a zero. The text ends at that zero: the 0x80 after
  // it, a capital А in this page, must not show up in the result.
  EXPECT_EQ(AnsiBytesToText(std::string("\x8F\xE0\xA8\xA2\xA5\xE2\0\x80", 8), 866), u"Привет");
  // Here the text was already read in the ANSI page; it is turned back into the bytes it came
  // from, and those are read as 866.
  EXPECT_EQ(RedecodeAnsiText(ansi_to_utf16("\x8F\xE0\xA8\xA2\xA5\xE2"), 866), u"Привет");
}

}  // namespace
}  // namespace wb::murcli
