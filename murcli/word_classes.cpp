/*
 * Classifies characters and decides what a full stop or similar mark in a text stands for, such as
 * a list number, an abbreviation or a date. The character tests answer plain ASCII directly in
 * most cases and ask ICU for the rest. The tests on a mark take a SentenceScan and the 1-based
 * place p of the mark, read characters through at(), and change nothing, so they can be called in
 * whatever order suits. The Roman numeral functions work on their own strings and serve the list
 * number test.
 */
#include "murcli/word_classes.h"

#include <unicode/uchar.h>

#include <array>

#include "murcli/icu_library.h"
#include "murcli/unicode_blocks.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

constexpr uint32_t mask(UCharCategory c) { return U_MASK(c); }
constexpr uint32_t kLetters = mask(U_UPPERCASE_LETTER) | mask(U_LOWERCASE_LETTER) |
                              mask(U_TITLECASE_LETTER) | mask(U_MODIFIER_LETTER) | mask(U_OTHER_LETTER);
constexpr uint32_t kMarks = mask(U_COMBINING_SPACING_MARK) | mask(U_NON_SPACING_MARK);

// Looks at a single UTF-16 unit, so half of a surrogate pair is neither a letter nor a mark.
uint32_t category_mask(char16_t c) { return U_MASK(icu().u_charType(c)); }

bool ascii_letter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool ascii_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Knows capitals only; 0 means the character isn't a Roman digit.
int roman_letter_value(char16_t c) {
  switch (c) {
    case u'I': return 1;
    case u'V': return 5;
    case u'X': return 10;
    case u'L': return 50;
    case u'C': return 100;
    case u'D': return 500;
    case u'M': return 1000;
    default: return 0;
  }
}

// The ASCII test keeps out letters such as the dotless i, U+0131, whose capital is a plain "I".
bool roman_any_case(char16_t c) { return roman_letter_value(upper_unit(c)) != 0 && c < 0x80; }

struct RomanRow {
  int value;
  std::u16string_view text;
};
// Must stay in falling order with the subtractive pairs in their places, since ToRoman takes the
// first row that fits.
constexpr std::array<RomanRow, 13> RomanTable{{{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"},
                                               {100, u"C"}, {90, u"XC"}, {50, u"L"}, {40, u"XL"},
                                               {10, u"X"}, {9, u"IX"}, {5, u"V"}, {4, u"IV"}, {1, u"I"}}};

// Entries that must end at the full stop under test.
constexpr std::array<std::u16string_view, kAbbreviationsEnding> kEnding{
    u"Abb.", u"allg.", u"Angl.", u"bes.", u"bzw.", u"d.h.", u"Dr.", u"dt.", u"e.g.", u"vs.", u"ehem.",
    u"eigtl.", u"etw.", u"evtl.", u"ff.", u"Fr.", u"ges.", u"ggf.", u"Ggs.", u"hl.", u"Hr.", u"i.e.",
    u"i.e.S.", u"i.w.S.", u"Jh.", u"jmd.", u"Kap.", u"kfm.", u"Mag.", u"Univ.", u"n.Chr.", u"o.Ä.",
    u"od.", u"Prof.", u"sog.", u"svw.", u"u.", u"St.", u"Mt.", u"u.a.", u"u. a.", u"u.Ä.", u"u.dgl.",
    u"u.U.", u"übertr.", u"usw.", u"U.S.", u"U. S.", u"v.a.", u"v. a.", u"vgl.", u"z.B.", u"z. B.",
    u"z.T.", u"d. h.", u"Mr.", u"Ms.", u"Mrs.", u"т.е.", u"т. е.", u"Р.Х.", u"Р. Х.", u"в т. ч.",
    u"в т.ч.", u"з.д.", u"з. д.", u"в.д.", u"в. д.", u"с.ш.", u"с. ш.", u"ю.ш.", u"ю. ш.", u"у.е.",
    u"у. е.", u"г.", u"кв.", u"авт.", u"адм.", u"арифм.", u"архит.", u"библ.", u"биогр.", u"биол.",
    u"бюдж.", u"вдхр.", u"внеш.", u"внутр.", u"воен.", u"вмц.", u"вмцц.", u"вмч.", u"вмчч.", u"возд.",
    u"воскр.", u"вост.", u"восх.", u"вступ.", u"гв.", u"геогр.", u"геол.", u"геом.", u"гражд.",
    u"диал.", u"дист.", u"дифф.", u"долл.", u"дубл.", u"ежедн.", u"ежемес.", u"еженед.", u"журн.",
    u"загл.", u"зав.", u"зам.", u"зап.", u"засл.", u"зен.", u"избр.", u"изд.", u"илл.", u"инж.",
    u"иностр.", u"инст.", u"инстр.", u"испр.", u"иссл.", u"истор.", u"кавк.", u"книжн.", u"колич.",
    u"комм.", u"конгр.", u"конф.", u"кооп.", u"корр.", u"коэфф.", u"магн.", u"матем.", u"матер.",
    u"межд.", u"междом.", u"междунар.", u"местоим.", u"миним.", u"мифол.", u"многокр.", u"моск.",
    u"мц.", u"мцц.", u"мч.", u"мчч.", u"наб.", u"назв.", u"наиб.", u"наим.", u"накл.", u"напр.",
    u"науч.", u"нац.", u"неизв.", u"неизм.", u"неодуш.", u"неопр.", u"неск.", u"нескл.", u"несов.",
    u"одуш.", u"офиц.", u"партиз.", u"петерб.", u"плоск.", u"пн.", u"подп.", u"полигр.", u"посв.",
    u"правосл.", u"пресв.", u"прмц.", u"прмцц.", u"прмч.", u"прмчч.", u"прп.", u"преп.", u"прпп.",
    u"псевд.", u"равноап.", u"равноапп.", u"револ.", u"религ.", u"св.", u"свв.", u"своб.", u"свт.",
    u"свтт.", u"свх.", u"свящ.", u"секр.", u"серж.", u"симм.", u"симф.", u"сист.", u"собств.",
    u"собр.", u"совм.", u"совр.", u"согл.", u"соед.", u"сокр.", u"соотв.", u"сотр.", u"соц.", u"соч.",
    u"сущ.", u"сщмч.", u"сщмчч.", u"теор.", u"т.", u"тт.", u"тыс.", u"удовл.", u"ул.", u"урожд.",
    u"устар.", u"утр.", u"ущ.", u"фаш.", u"фельдм.", u"церк.", u"чл.", u"ш.", u"шк.", u"шосс.",
    u"экон.", u"юж.", u"юридич.", u"языч."};

struct Placed {
  std::u16string_view text;
  long place;  // 1-based place of the full stop under test
};
// For stops inside an abbreviation. In "i.e.S." the stops at 2 and 4 are listed here, while the
// last one is found through kEnding.
constexpr std::array<Placed, kAbbreviationsPlaced> kPlaced{{
    {u"z.B.", 2}, {u"z. B.", 2}, {u"i.e.S.", 2}, {u"i.e.S.", 4}, {u"i.w.S.", 2}, {u"i.w.S.", 4},
    {u"n.Chr.", 2}, {u"n. Chr.", 2}, {u"o.Ä.", 2}, {u"o. Ä.", 2}, {u"u.a.", 2}, {u"u. a.", 2},
    {u"u.Ä.", 2}, {u"u. Ä.", 2}, {u"u.dgl.", 2}, {u"u. dgl.", 2}, {u"u.U.", 2}, {u"u. U.", 2},
    {u"v.a.", 2}, {u"v. a.", 2}, {u"v.Chr.", 2}, {u"v. Chr.", 2}, {u"d.h.", 2}, {u"d. h.", 2},
    {u"e.g.", 2}, {u"e. g.", 2}, {u"i.e.", 2}, {u"i. e.", 2}, {u"U.S.", 2}, {u"U. S.", 2},
    {u"в т.ч.", 4}, {u"в т. ч.", 4}, {u"т.е.", 2}, {u"т. е.", 2}, {u"Р. Х.", 2}, {u"с. г.", 2},
    {u"з. д.", 2}, {u"в. д.", 2}, {u"с. ш.", 2}, {u"ю. ш.", 2}, {u"у. е.", 2}}};

// The window is how many characters after the stop are searched. It is longer than the pattern,
// which leaves room for a little text before the month.
struct Month {
  std::u16string_view pattern;
  long window;
};
constexpr std::array<Month, 23> kMonths{{
    {u" januar ", 11}, {u" februar ", 11}, {u" märz ", 8}, {u" april ", 8}, {u" mai ", 8},
    {u" juni ", 8}, {u" juli ", 8}, {u" august ", 11}, {u" september ", 13}, {u" oktober ", 11},
    {u" november ", 13}, {u" dezember ", 13}, {u" jan. ", 8}, {u" febr. ", 8}, {u" feb. ", 8},
    {u" apr. ", 8}, {u" jun. ", 8}, {u" jul. ", 8}, {u" aug. ", 8}, {u" sept. ", 8}, {u" okt. ", 8},
    {u" nov. ", 8}, {u" dez. ", 8}}};

// T[i], 1-based; 0 outside the text.
char16_t at(const SentenceScan& s, long i) {
  // The 0 for places outside the text lets callers look one character past either end without a
  // bounds check of their own.
  return i >= 1 && i <= static_cast<long>(s.text.size()) ? s.text[static_cast<size_t>(i - 1)] : 0;
}

bool is_line_break(char16_t c) { return c == u'\r' || c == u'\n'; }

// The run before the mark must open a line: blanks, then CR, LF or the start.
bool opens_line(const SentenceScan& s, long i) {
  while (i >= 1 && at(s, i) == u' ') --i;
  return i < 1 || is_line_break(at(s, i));
}

// Whether the |a| characters from position from equal a, and the character
// before them (if any) is not a word letter.
bool abbreviation_at(const SentenceScan& s, long from, std::u16string_view a) {
  // Needed before substr: from may fall before the text, and an entry matched by an inner stop may
  // run past its end.
  if (from < 1 || from - 1 + static_cast<long>(a.size()) > static_cast<long>(s.text.size())) return false;
  if (s.text.substr(static_cast<size_t>(from - 1), a.size()) != a) return false;
  // Keeps the tail of a longer word from matching: "u." isn't found in "genau." because an "a"
  // stands before it.
  return from == 1 || !IsWordLetter(at(s, from - 1));
}

}  // namespace

bool IsWordLetter(char16_t c) {
  if (c < 0x80) return ascii_letter(c);
  // Combining marks and the zero width joiner, U+200D, count as letters so that they don't break a
  // word in two.
  return c == 0x200D || (category_mask(c) & (kLetters | kMarks)) != 0;
}

bool is_digit(char16_t c) {
  if (c < 0x100) return ascii_digit(c);
  return icu().u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

bool IsWordChar(char16_t c) { return IsWordLetter(c) || is_digit(c); }

// Narrower than IsWordChar: combining marks and the zero width joiner don't count.
bool is_letter_or_digit(char16_t c) {
  if (c < 0x80) return ascii_letter(c) || ascii_digit(c);
  return (category_mask(c) & (kLetters | mask(U_DECIMAL_DIGIT_NUMBER))) != 0;
}

bool is_upper_case(char16_t c) { return icu().u_charType(c) == U_UPPERCASE_LETTER; }

bool IsLowerWordLetter(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z';
  // Characters of the special scripts are left out even when ICU calls them lower case;
  // IsUpperWordLetter does the same for capitals.
  return icu().u_charType(c) == U_LOWERCASE_LETTER && !IsSpecialScriptChar(c);
}

bool IsUpperWordLetter(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z';
  return icu().u_charType(c) == U_UPPERCASE_LETTER && !IsSpecialScriptChar(c);
}

// Adds up values without checking the spelling: "XIV" is 10 + 4 = 14, but "IIX" also gives 1 + 9 =
// 10. IsRomanNumeral does the checking.
int RomanValue(std::u16string_view s) {
  int total = 0;
  for (size_t i = 0; i < s.size();) {
    int cur = roman_letter_value(s[i]);
    int next = i + 1 < s.size() ? roman_letter_value(s[i + 1]) : 0;
    // A smaller digit before a larger one is taken together with it as a pair, so both are stepped
    // over.
    if (next > cur) {
      total += next - cur;
      i += 2;
    } else {
      total += cur;
      i += 1;
    }
  }
  return total;
}

// Takes the largest row that fits until nothing is left: 1994 gives M, CM, XC, IV. Zero and
// negative numbers give an empty string.
std::u16string ToRoman(int n) {
  std::u16string out;
  for (const auto& row : RomanTable) {
    while (n >= row.value) {
      out += row.text;
      n -= row.value;
    }
    if (n <= 0) break;
  }
  return out;
}

std::pair<bool, int> IsRomanNumeral(std::u16string_view s) {
  if (s.empty()) return {false, 0};
  std::u16string group;
  int value = 0;
  // Converting the value back and comparing rejects wrong spellings: "IIX" has the value 10, which
  // is written "X".
  auto passes = [&] {
    value = RomanValue(group);
    return value != 0 && ToRoman(value) == group;
  };
  // Capitals build up a group, and a character that is neither letter nor digit ends it, so
  // "XIV-XV" is checked as two numerals. Any other letter or digit, small Roman letters included,
  // fails the whole string.
  for (char16_t c : s) {
    if (roman_letter_value(c) != 0) {
      group.push_back(c);
    } else if (!IsWordChar(c)) {
      if (group.empty() || group.size() >= 10) continue;
      if (!passes()) return {false, value};
      group.clear();
    } else {
      return {false, value};
    }
  }
  // The group is empty here when the string ends in a separator. The value is then that of the
  // last group: "XIV." gives 14.
  if (group.empty() || group.size() >= 10) return {true, value};
  bool ok = passes();
  return {ok, value};
}

// True when only digits stand between the start of the line, leading blanks aside, and the mark.
// In "\n12." p is 4, the digits at 3 and 2 are passed, and the line break at 1 settles it. The
// mark itself isn't looked at.
bool IsListNumber(const SentenceScan& s, long p) {
  if (p <= 1 || at(s, p - 1) == u' ') return false;
  long i = p - 1;
  if (!is_digit(at(s, i))) return false;
  while (i >= 1 && is_digit(at(s, i))) --i;
  return opens_line(s, i);
}

bool IsRomanListNumber(const SentenceScan& s, long p) {
  if (p <= 1 || at(s, p - 1) == u' ') return false;
  long i = p - 1;
  while (i >= 1 && roman_any_case(at(s, i))) --i;
  // An unmoved i means there is no Roman letter before the mark.
  if (i == p - 1 || !opens_line(s, i)) return false;
  // i is the 1-based place before the letters, which is also the 0-based index of the first one.
  // For "IV)" p is 3 and i ends at 0, giving two letters from index 0.
  std::u16string_view letters = s.text.substr(static_cast<size_t>(i), static_cast<size_t>(p - 1 - i));
  bool lower = false, upper = false;
  // Comparing with "a" is enough to tell the case, since roman_any_case lets only ASCII letters
  // through.
  for (char16_t c : letters) (c >= u'a' ? lower : upper) = true;
  if (lower && upper) return false;
  // IsRomanNumeral accepts capitals only, so "iv" is raised to "IV" first. Mixed case such as "Iv"
  // has already been refused.
  std::u16string up;
  for (char16_t c : letters) up.push_back(upper_unit(c));
  return IsRomanNumeral(up).first;
}

bool IsAbbreviation(const SentenceScan& s, long p) {
  if (at(s, p) != u'.') return false;
  for (auto a : kEnding) {
    long n = static_cast<long>(a.size());
    // Lines the entry up so that its last character falls on p: "usw." with p at 10 must begin at
    // 7. The comparison is case-sensitive.
    if (n <= p && abbreviation_at(s, p - n + 1, a)) return true;
  }
  for (const auto& a : kPlaced)
    if (a.place <= p && abbreviation_at(s, p - a.place + 1, a.text)) return true;
  return false;
}

bool IsInParentheses(const SentenceScan& s, long p) {
  // Marks within the first 70 characters never count as bracketed, so the scan below can't run off
  // the start of the text.
  if (p <= 70) return false;
  // Looks back at most 50 characters, and the nearest bracket decides: a closing one means the
  // mark is outside, an opening one counts only after a blank. Nothing after the mark is examined.
  for (long i = p - 1; i >= p - 50 && i >= 1; --i) {
    if (at(s, i) == u')') return false;
    if (at(s, i) == u'(') return at(s, i - 1) == u' ';
  }
  return false;
}

bool IsOrdinalDate(const SentenceScan& s, long p) {
  const long L = static_cast<long>(s.text.size());
  char16_t before = at(s, p - 1);
  // Needs an ASCII digit right before the stop and at least four characters after it.
  if (p < 2 || before < u'0' || before > u'9' || L < p + 4) return false;
  for (const auto& m : kMonths) {
    long n = std::min(m.window, L - p);
    // The 1-based p is also the 0-based index of the character after the stop. For "3. Mai 2020" p
    // is 2 and the window of eight is " mai 202", which contains " mai ".
    std::u16string window = lower_units(s.text.substr(static_cast<size_t>(p), static_cast<size_t>(n)));
    if (window.find(m.pattern) != std::u16string::npos) return true;
  }
  return false;
}

bool IsShortLineSentence(const SentenceScan& s, long p) {
  if (!s.line_mode || s.sentence_pause > 0) return false;
  char16_t mark = at(s, p);
  if (mark != u'.' && mark != u'!' && mark != u'?') return false;
  // Only a mark at most ten places past the start of the sentence can end a short one.
  if (p > s.start + 10) return false;
  int count = 0;
  // Counts letters and digits back to the previous mark, line break or sentence start. "Hi!" has
  // two and is short; "Yes!" has three and isn't.
  for (long i = p - 1; i >= s.start && i >= 1; --i) {
    char16_t c = at(s, i);
    if (c == u'\n' || c == u'\r' || c == u'.' || c == u'!' || c == u'?') break;
    if (is_letter_or_digit(c)) ++count;
  }
  return count < 3;
}

}  // namespace wb::murcli
