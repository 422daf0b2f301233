/*
 * Classifies single Windows-1251 bytes through lookup tables and answers questions about whole
 * texts. The constant tables are composed at compile time by make and join; the writable ascii_
 * tables start as copies of them, and kFixedRows ties each fixed table to its constant for
 * refilling. ascii_valid stands apart, because build_ascii_valid composes it from the charset
 * settings. For new settings to take effect, init_ascii_LETTERS_arrays has to run after they have
 * changed; until its first run ascii_valid equals ascii_word. The predicates at the end walk a
 * text byte by byte up to its terminating zero.
 */
#include "foundation/char_classes.h"

#include <cstring>

#include "foundation/settings.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// Both ends belong to the range, so {0x30, 0x39} covers all ten digits. They are ints, so values
// above 0x7F stay positive.
struct Range {
  int lo, hi;
};

// Being constexpr, the tables are complete before any code runs, so the initial values of the live
// tables do not depend on initialisation order.
constexpr CharClassTable make(std::initializer_list<Range> ranges, std::string_view bytes = {},
                              std::string_view without = {}) {
  CharClassTable t;
  for (Range r : ranges) t.add_range(r.lo, r.hi);
  t.add_bytes(bytes);
  // Removal comes last, so a byte in `without` stays out even when a range or `bytes` names it.
  // The Cyrillic rows rely on this to cut letters out of a whole block.
  t.remove_bytes(without);
  return t;
}

// A pure union: a byte present in one part cannot be taken out here. Pointers are used because an
// initializer_list cannot hold references.
constexpr CharClassTable join(std::initializer_list<const CharClassTable*> parts,
                              std::string_view bytes = {}) {
  CharClassTable t;
  for (const CharClassTable* p : parts) t.add(*p);
  t.add_bytes(bytes);
  return t;
}

// Ы Э ы э: Russian letters that Bulgarian lacks.
constexpr std::string_view kRussianOnly = "\xDB\xDD\xFB\xFD";

constexpr CharClassTable kLatin = make({{0x41, 0x5A}, {0x61, 0x7A}});
constexpr CharClassTable kLatinUpper = make({{0x41, 0x5A}});
constexpr CharClassTable kLatinLower = make({{0x61, 0x7A}});
constexpr CharClassTable kLatinVowel = make({}, "AEIOUYaeiouy");
constexpr CharClassTable kSxz = make({}, "SXZsxz");
constexpr CharClassTable kDigit = make({{0x30, 0x39}});
// The range holds the 64 letters from А to я; without the four Russian ones 60 remain. Ё and ё lie
// outside the range and are missing as well.
constexpr CharClassTable kCyrillic = make({{0xC0, 0xFF}}, {}, kRussianOnly);
constexpr CharClassTable kCyrillicUpper = make({{0xC0, 0xDF}}, {}, kRussianOnly);
constexpr CharClassTable kCyrillicLower = make({{0xE0, 0xFF}}, {}, kRussianOnly);
constexpr CharClassTable kCyrillicVowel = make({}, "АЕИОУЪЮЯаеиоуъюя"_cp);
// Adds vowels that kCyrillic itself lacks, so a byte can be in this table without being in
// ascii_cyrillic.
constexpr CharClassTable kCyrillicVowelStress = join({&kCyrillicVowel}, "ЫЭыэЁё"_cp);
constexpr CharClassTable kCyrillicVowel10 = join({&kCyrillicVowelStress}, "ЙЬйь"_cp);
// Й and Ь are in neither this table nor kCyrillicVowel, so a byte that is not a vowel there need
// not be a consonant here. kCyrillicVowel10 is the one that takes them in.
constexpr CharClassTable kCyrillicConson =
    make({}, "БВГДЖЗКЛМНПРСТФХЦЧШЩбвгджзклмнпрстфхцчшщ"_cp);
// Nothing is removed here, and the two extra bytes are Ё and ё, which Windows-1251 keeps outside
// the main block.
constexpr CharClassTable kCyrillicRus = make({{0xC0, 0xFF}}, "\xA8\xB8");
constexpr CharClassTable kCyrillicSlav =
    make({{0x8C, 0x90}, {0x9C, 0x9F}, {0xA1, 0xA3}, {0xB2, 0xB4}, {0xBC, 0xBF}},
         "\x80\x81\x83\x8A\x9A\xA5\xAA\xAF\xBA");
constexpr CharClassTable kUpper = join({&kLatinUpper, &kCyrillicUpper});
constexpr CharClassTable kLower = join({&kLatinLower, &kCyrillicLower});
constexpr CharClassTable kLatinCyrillic = join({&kLatin, &kCyrillic});
constexpr CharClassTable kLatinCyrillicRusDigit = join({&kDigit, &kLatin, &kCyrillicRus});
// Fixed members first, then the other Cyrillic alphabets.
constexpr CharClassTable kWord =
    join({&kDigit, &kLatin, &kCyrillicRus, &kCyrillicSlav}, "'-`\x91\x92");
constexpr CharClassTable kApos = make({}, "'`\x91\x92");
constexpr CharClassTable kAposHyp = make({}, "'-`\x91\x92");
// Holds 0x96 and 0x97 beside the plain hyphen, whereas kAposHyp and kWord accept the plain hyphen
// only.
constexpr CharClassTable kHyp = make({}, "-\x96\x97");
constexpr CharClassTable kPunct = make({}, "!,.:;?");
constexpr CharClassTable kPunctMain = make({}, "!.?");
constexpr CharClassTable kPunctNoComma = make({}, "!.:;?");
constexpr CharClassTable kLeftQuote = make({}, "\"\x84\xAB");
constexpr CharClassTable kRightQuote = make({}, "\"\x93\xBB");
constexpr CharClassTable kSpace = make({}, "\x20\xA0");
constexpr CharClassTable kNl = make({}, "\x0A\x0D");
constexpr CharClassTable kGrave = make({}, "\x9A\x9C\x9F\xA2\xAE");
constexpr CharClassTable kSfb = make({}, "ACDEFIMPT");
// Left out are the digits, the blank, 0x7F and the control bytes other than 0x06.
constexpr CharClassTable kListT = make({{0x06, 0x06}, {0x21, 0x2F}, {0x3A, 0x7E}, {0x80, 0xFF}});
// Defined by exclusion: every byte not listed is in, including 0. A loop over a text must
// therefore test for the terminator before it asks this table.
constexpr CharClassTable kFilename =
    make({{0x00, 0xFF}}, {}, "\x06\x09\x0A\x0C\x0D\"*/:<>?\\|\x7F");


}  // namespace

// Each live table starts with its full content, so the predicates already work before
// init_ascii_LETTERS_arrays has run.
CharClassTable ascii_latin = kLatin;
CharClassTable ascii_latin_upper = kLatinUpper;
CharClassTable ascii_latin_lower = kLatinLower;
CharClassTable ascii_latin_vowel = kLatinVowel;
CharClassTable ascii_sxz = kSxz;
CharClassTable ascii_digit = kDigit;
CharClassTable ascii_cyrillic = kCyrillic;
CharClassTable ascii_cyrillic_upper = kCyrillicUpper;
CharClassTable ascii_cyrillic_lower = kCyrillicLower;
CharClassTable ascii_cyrillic_vowel = kCyrillicVowel;
CharClassTable ascii_cyrillic_vowel_stress = kCyrillicVowelStress;
CharClassTable ascii_cyrillic_vowel10 = kCyrillicVowel10;
CharClassTable ascii_cyrillic_conson = kCyrillicConson;
CharClassTable ascii_cyrillic_rus = kCyrillicRus;
CharClassTable ascii_cyrillic_slav = kCyrillicSlav;
CharClassTable ascii_upper = kUpper;
CharClassTable ascii_lower = kLower;
CharClassTable ascii_latin_cyrillic = kLatinCyrillic;
CharClassTable ascii_latin_cyrillic_rus_digit = kLatinCyrillicRusDigit;
CharClassTable ascii_word = kWord;
CharClassTable ascii_valid = kWord;  // equal with the default settings
CharClassTable ascii_apos = kApos;
CharClassTable ascii_aposhyp = kAposHyp;
CharClassTable ascii_hyp = kHyp;
CharClassTable ascii_punct = kPunct;
CharClassTable ascii_punctmain = kPunctMain;
CharClassTable ascii_punctnocomma = kPunctNoComma;
CharClassTable ascii_left_quote = kLeftQuote;
CharClassTable ascii_right_quote = kRightQuote;
CharClassTable ascii_space = kSpace;
CharClassTable ascii_nl = kNl;
CharClassTable ascii_grave = kGrave;
CharClassTable ascii_sfb = kSfb;
CharClassTable ascii_list_t = kListT;
CharClassTable ascii_filename = kFilename;

namespace {

// The fixed tables with their content, in filling order.
struct FixedRow {
  CharClassTable* table;
  const CharClassTable* content;
};
// ascii_valid has no row, since its content depends on the settings. A new fixed table needs a row
// both here and in kCharClassTables: listed only there, it would be cleared by
// init_ascii_LETTERS_arrays and stay empty.
const FixedRow kFixedRows[] = {
    {&ascii_latin, &kLatin},
    {&ascii_latin_upper, &kLatinUpper},
    {&ascii_latin_lower, &kLatinLower},
    {&ascii_latin_vowel, &kLatinVowel},
    {&ascii_sxz, &kSxz},
    {&ascii_digit, &kDigit},
    {&ascii_cyrillic, &kCyrillic},
    {&ascii_cyrillic_upper, &kCyrillicUpper},
    {&ascii_cyrillic_lower, &kCyrillicLower},
    {&ascii_cyrillic_vowel, &kCyrillicVowel},
    {&ascii_cyrillic_vowel_stress, &kCyrillicVowelStress},
    {&ascii_cyrillic_vowel10, &kCyrillicVowel10},
    {&ascii_cyrillic_conson, &kCyrillicConson},
    {&ascii_cyrillic_rus, &kCyrillicRus},
    {&ascii_cyrillic_slav, &kCyrillicSlav},
    {&ascii_upper, &kUpper},
    {&ascii_lower, &kLower},
    {&ascii_latin_cyrillic, &kLatinCyrillic},
    {&ascii_latin_cyrillic_rus_digit, &kLatinCyrillicRusDigit},
    {&ascii_apos, &kApos},
    {&ascii_aposhyp, &kAposHyp},
    {&ascii_hyp, &kHyp},
    {&ascii_punct, &kPunct},
    {&ascii_punctmain, &kPunctMain},
    {&ascii_punctnocomma, &kPunctNoComma},
    {&ascii_left_quote, &kLeftQuote},
    {&ascii_right_quote, &kRightQuote},
    {&ascii_space, &kSpace},
    {&ascii_nl, &kNl},
    {&ascii_grave, &kGrave},
    {&ascii_sfb, &kSfb},
    {&ascii_list_t, &kListT},
    {&ascii_filename, &kFilename},
    {&ascii_word, &kWord},
};

}  // namespace

// Pairs each live table with its name and is also the list that init_ascii_LETTERS_arrays clears.
// Unlike kFixedRows it includes ascii_valid.
const CharClassEntry kCharClassTables[] = {
    {"ascii_latin", &ascii_latin},
    {"ascii_latin_upper", &ascii_latin_upper},
    {"ascii_latin_lower", &ascii_latin_lower},
    {"ascii_latin_vowel", &ascii_latin_vowel},
    {"ascii_sxz", &ascii_sxz},
    {"ascii_digit", &ascii_digit},
    {"ascii_cyrillic", &ascii_cyrillic},
    {"ascii_cyrillic_upper", &ascii_cyrillic_upper},
    {"ascii_cyrillic_lower", &ascii_cyrillic_lower},
    {"ascii_cyrillic_vowel", &ascii_cyrillic_vowel},
    {"ascii_cyrillic_vowel_stress", &ascii_cyrillic_vowel_stress},
    {"ascii_cyrillic_vowel10", &ascii_cyrillic_vowel10},
    {"ascii_cyrillic_conson", &ascii_cyrillic_conson},
    {"ascii_cyrillic_rus", &ascii_cyrillic_rus},
    {"ascii_cyrillic_slav", &ascii_cyrillic_slav},
    {"ascii_upper", &ascii_upper},
    {"ascii_lower", &ascii_lower},
    {"ascii_latin_cyrillic", &ascii_latin_cyrillic},
    {"ascii_latin_cyrillic_rus_digit", &ascii_latin_cyrillic_rus_digit},
    {"ascii_word", &ascii_word},
    {"ascii_valid", &ascii_valid},
    {"ascii_apos", &ascii_apos},
    {"ascii_aposhyp", &ascii_aposhyp},
    {"ascii_hyp", &ascii_hyp},
    {"ascii_punct", &ascii_punct},
    {"ascii_punctmain", &ascii_punctmain},
    {"ascii_punctnocomma", &ascii_punctnocomma},
    {"ascii_left_quote", &ascii_left_quote},
    {"ascii_right_quote", &ascii_right_quote},
    {"ascii_space", &ascii_space},
    {"ascii_nl", &ascii_nl},
    {"ascii_grave", &ascii_grave},
    {"ascii_sfb", &ascii_sfb},
    {"ascii_list_t", &ascii_list_t},
    {"ascii_filename", &ascii_filename},
};
const size_t kCharClassTableCount = sizeof(kCharClassTables) / sizeof(kCharClassTables[0]);

CharsetSettings charset_settings_from_options() {
  CharsetSettings s;
  s.eng = option_int(opt_row::CHARSET_ENG);
  s.utf8 = option_int(opt_row::CHARSET_UTF8);
  s.extra = option_int(opt_row::CHARSET_EXTRA);
  s.number = option_int(opt_row::CHARSET_NUMBER);
  s.ascii = option_text(opt_row::CHARSET_ASCII);
  return s;
}

// Builds the table from nothing: the settings add groups one by one, and the last two steps add
// bytes that no setting can switch off. It draws on the constant tables, so changes to the live
// ones do not show up here.
void build_ascii_valid(CharClassTable& out, const CharsetSettings& s) {
  out.clear();
  if (s.eng != 0) out.add(kLatin);
  if (s.number != 0) out.add(kDigit);
  // These are the values of UTF-8 continuation bytes. Bytes from 0xC0 up come in only through
  // `extra` or the number list.
  if (s.utf8 != 0) out.add_range(0x80, 0xBF);
  if (s.extra != 0) out.add(kCyrillicRus);
  // Every run of digits is one byte value; larger values are ignored.
  // Byte 0 is never a token character: it ends every text.
  if (s.ascii != nullptr) {
    // Anything that is not a digit separates the numbers: "65, 300;66" sets bytes 65 and 66 and
    // drops 300.
    for (const char* p = s.ascii; *p != 0;) {
      if (*p < '0' || *p > '9') {
        ++p;
        continue;
      }
      int value = 0;
      // Adding stops once the value has passed 255, so a long run cannot overflow, yet the loop
      // still consumes all its digits. "99999" stops growing at 999, is ignored, and is not split
      // into a second number.
      for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= 255) value = value * 10 + (*p - '0');
      if (value >= 1 && value <= 255) out[static_cast<unsigned char>(value)] = 1;
    }
  }
  // With eng, number, utf8 and extra at 0 and no number list, the table still holds these letters
  // and the marks below.
  out.add(kCyrillicSlav);
  out.add_bytes("'-`\x91\x92");
}

// Returns to the start-up state without reading any option, so ascii_valid gets its default
// content, not the configured one.
void reset_char_classes() {
  for (const FixedRow& row : kFixedRows) *row.table = *row.content;
  ascii_valid = kWord;
}

void init_ascii_LETTERS_arrays() {
  for (const CharClassEntry* e = kCharClassTables; e != kCharClassTables + kCharClassTableCount; ++e)
    e->table->clear();
  for (const FixedRow& row : kFixedRows) *row.table = *row.content;
  // Must come after the clearing loop, which empties ascii_valid too.
  build_ascii_valid(ascii_valid, charset_settings_from_options());
}

// ------------------------------------------------------------ predicates

namespace {

// 1 when the text is non-empty and every byte satisfies `in`.
template <class In>
int all_of(const char* s, In in) {
  // Without this test an empty text would pass, since it has no byte that fails.
  if (s == nullptr || *s == 0) return 0;
  for (; *s != 0; ++s)
    if (!in(static_cast<unsigned char>(*s))) return 0;
  return 1;
}

// Null and empty texts give 0, as no byte can be found in them.
int any_in(const char* s, const CharClassTable& t) {
  if (s == nullptr) return 0;
  for (; *s != 0; ++s)
    if (t.has(*s)) return 1;
  return 0;
}

// A plain range test that does not depend on the live ascii_digit table.
bool is_digit(unsigned char b) { return b >= '0' && b <= '9'; }

// Latin letters with the apostrophes and the hyphen; `extra` adds more.
int english_only(const char* s, std::string_view extra) {
  if (s == nullptr || *s == 0) return 0;
  // Marks alone are not English: "don't" gives 1, but "--" gives 0 because no Latin letter was
  // seen.
  bool latin = false;
  for (; *s != 0; ++s) {
    unsigned char b = static_cast<unsigned char>(*s);
    if (ascii_latin[b]) {
      latin = true;
      continue;
    }
    // The same five bytes as in kAposHyp, written out so that they do not depend on the live
    // table.
    if (b == 0x27 || b == 0x2D || b == 0x60 || b == 0x91 || b == 0x92) continue;
    if (extra.find(static_cast<char>(b)) != std::string_view::npos) continue;
    return 0;
  }
  return latin ? 1 : 0;
}

}  // namespace

int IsDigitsOnly(const char* s) { return s != nullptr && is_digits_only(s); }

int IsDigitsOnlyStrict(const char* s) {
  return all_of(s, [](unsigned char b) { return ascii_digit[b] != 0; });
}

// Checks the characters, not their order: "12:30" and "1,000.5" pass, and so do "-" and "..".
int IsNumber(const char* s) {
  return all_of(s, [](unsigned char b) {
    return is_digit(b) || b == '-' || b == 0x96 || b == '.' || b == ',' || b == ':';
  });
}

int HasDigit(const char* s) {
  if (s == nullptr) return 0;
  for (; *s != 0; ++s)
    if (is_digit(static_cast<unsigned char>(*s))) return 1;
  return 0;
}

// Null gives an empty text, so the result can be read without a test. "12ab" gives "ab", and a
// text of digits alone gives its terminator.
const char* FirstNonDigit(const char* s) {
  if (s == nullptr) return "";
  while (is_digit(static_cast<unsigned char>(*s))) ++s;
  return s;
}

// Null stays null here: the caller may write through the result, and a literal must not be written
// to.
char* FirstNonDigit(char* s) {
  if (s == nullptr) return nullptr;
  while (is_digit(static_cast<unsigned char>(*s))) ++s;
  return s;
}

int IsCyrrilicOnlyStrict(const char* s) {
  return all_of(s, [](unsigned char b) { return ascii_cyrillic[b] != 0; });
}

// The hyphen counts like a letter, so a text of hyphens alone gives 1.
int IsCyrrilicOnlyHyp(const char* s) {
  return all_of(s, [](unsigned char b) { return ascii_cyrillic[b] != 0 || b == '-'; });
}

// The two tests differ on Russian letters: "ы" alone gives 1 here and 0 in HasCyrrilicNoRus.
int HasCyrrilic(const char* s) { return any_in(s, ascii_cyrillic_rus); }
int HasCyrrilicNoRus(const char* s) { return any_in(s, ascii_cyrillic); }
int HasCyrrilicVowel(const char* s) { return any_in(s, ascii_cyrillic_vowel); }
int HasCyrrilicVowelStress(const char* s) { return any_in(s, ascii_cyrillic_vowel_stress); }
int HasCyrrilicConsonant(const char* s) { return any_in(s, ascii_cyrillic_conson); }
int HasSlav(const char* s) { return any_in(s, ascii_cyrillic_slav); }
int HasLatin(const char* s) { return any_in(s, ascii_latin); }
int HasLatinVowel(const char* s) { return any_in(s, ascii_latin_vowel); }
int HasLatinCyrillicRusDigit(const char* s) { return any_in(s, ascii_latin_cyrillic_rus_digit); }

// Finds a Latin and a Cyrillic letter side by side in either order. Mixed letters with something
// between them do not count, apart from the "no-" case.
int HasMidexcCyrrilicLatin(const char* s) {
  if (s == nullptr || s[0] == 0 || s[1] == 0) return 0;
  // In "no-" before a Cyrillic letter the hyphen separates the alphabets, so the loop below would
  // miss it. The comparisons stop at the first mismatch, so s[3] is read only when s[2] is a
  // hyphen and never lies behind the terminator.
  if (cp1251::to_lower(s[0]) == 'n' && cp1251::to_lower(s[1]) == 'o' && s[2] == '-' &&
      ascii_cyrillic.has(s[3]))
    return 1;
  // Each step compares one neighbouring pair and stops when s[1] is the terminator, so the last
  // pair is the last two characters.
  for (; s[1] != 0; ++s) {
    if ((ascii_cyrillic_rus.has(s[0]) && ascii_latin.has(s[1])) ||
        (ascii_latin.has(s[0]) && ascii_cyrillic_rus.has(s[1])))
      return 1;
  }
  return 0;
}

int HasEnglishCharsOnly(const char* s) { return english_only(s, {}); }
// "U.S." gives 1 here and 0 in HasEnglishCharsOnly; "..." gives 0 in both, as a Latin letter is
// still required.
int HasEnglishCharsOnlyFullstop(const char* s) { return english_only(s, "."); }
int HasEnglishCharsOnlyFullstopUnicode(const char* s) { return english_only(s, ".\x7F"); }

int HasNL(const char* s) {
  if (s == nullptr) return 0;
  for (; *s != 0; ++s)
    if (*s == '\r' || *s == '\n') return 1;
  return 0;
}

}  // namespace wb
