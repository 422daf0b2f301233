/*
 * Maps a character code to a numbered Unicode block and tells which script groups that block
 * belongs to. GetUnicodeBlock finds the row in a sorted constant table by binary search, and
 * block_in_group looks the row number up in a truth table. That second table is built from block
 * names at its first use and only read afterwards. IsSpecialScriptChar joins the two steps for one
 * code unit. Row 0 stands for "no block" throughout and belongs to no group.
 */
#include "murcli/unicode_blocks.h"

#include <array>
#include <initializer_list>

namespace wb::murcli {
namespace {

// The position of a row is its block number, which callers receive, so an inserted row renumbers
// all rows after it. Row 0 has its first code above its last, so no code can lie inside it. The
// rows from 1 on must stay sorted and must not overlap, or the binary search would miss some of
// them.
constexpr std::array<TUnicodeBlockData, kUnicodeBlockCount> kBlocks{{
    {0xFFFFFFFF, 0x0000, "No-block"},
    {0x0000, 0x007F, "Basic Latin"},
    {0x0080, 0x00FF, "Latin-1 Supplement"},
    {0x0100, 0x017F, "Latin Extended-A"},
    {0x0180, 0x024F, "Latin Extended-B"},
    {0x0250, 0x02AF, "IPA Extensions"},
    {0x02B0, 0x02FF, "Spacing Modifier Letters"},
    {0x0300, 0x036F, "Combining Diacritical Marks"},
    {0x0370, 0x03FF, "Greek and Coptic"},
    {0x0400, 0x04FF, "Cyrillic"},
    {0x0500, 0x052F, "Cyrillic Supplement"},
    {0x0530, 0x058F, "Armenian"},
    {0x0590, 0x05FF, "Hebrew"},
    {0x0600, 0x06FF, "Arabic"},
    {0x0700, 0x074F, "Syriac"},
    {0x0750, 0x077F, "Arabic Supplement"},
    {0x0780, 0x07BF, "Thaana"},
    {0x07C0, 0x07FF, "NKo"},
    {0x08A0, 0x08FF, "Arabic Extended-A"},
    {0x0900, 0x097F, "Devanagari"},
    {0x0980, 0x09FF, "Bengali"},
    {0x0A00, 0x0A7F, "Gurmukhi"},
    {0x0A80, 0x0AFF, "Gujarati"},
    {0x0B00, 0x0B7F, "Oriya"},
    {0x0B80, 0x0BFF, "Tamil"},
    {0x0C00, 0x0C7F, "Telugu"},
    {0x0C80, 0x0CFF, "Kannada"},
    {0x0D00, 0x0D7F, "Malayalam"},
    {0x0D80, 0x0DFF, "Sinhala"},
    {0x0E00, 0x0E7F, "Thai"},
    {0x0E80, 0x0EFF, "Lao"},
    {0x0F00, 0x0FFF, "Tibetan"},
    {0x1000, 0x109F, "Myanmar"},
    {0x10A0, 0x10FF, "Georgian"},
    {0x1100, 0x11FF, "Hangul Jamo"},
    {0x1200, 0x137F, "Ethiopic"},
    {0x1380, 0x139F, "Ethiopic Supplement"},
    {0x13A0, 0x13FF, "Cherokee"},
    {0x1400, 0x167F, "Unified Canadian Aboriginal Syllabics"},
    {0x1680, 0x169F, "Ogham"},
    {0x16A0, 0x16FF, "Runic"},
    {0x1700, 0x171F, "Tagalog"},
    {0x1720, 0x173F, "Hanunoo"},
    {0x1740, 0x175F, "Buhid"},
    {0x1760, 0x177F, "Tagbanwa"},
    {0x1780, 0x17FF, "Khmer"},
    {0x1800, 0x18AF, "Mongolian"},
    {0x1900, 0x194F, "Limbu"},
    {0x1950, 0x197F, "Tai Le"},
    {0x1980, 0x19DF, "New Tai Lue"},
    {0x19E0, 0x19FF, "Khmer Symbols"},
    {0x1A00, 0x1A1F, "Buginese"},
    {0x1B00, 0x1B7F, "Balinese"},
    {0x1CD0, 0x1CFF, "Vedic Extensions"},
    {0x1D00, 0x1D7F, "Phonetic Extensions"},
    {0x1D80, 0x1DBF, "Phonetic Extensions Supplement"},
    {0x1DC0, 0x1DFF, "Combining Diacritical Marks Supplement"},
    {0x1E00, 0x1EFF, "Latin Extended Additional"},
    {0x1F00, 0x1FFF, "Greek Extended"},
    {0x2000, 0x206F, "General Punctuation"},
    {0x2070, 0x209F, "Superscripts and Subscripts"},
    {0x20A0, 0x20CF, "Currency Symbols"},
    {0x20D0, 0x20FF, "Combining Diacritical Marks for Symbols"},
    {0x2100, 0x214F, "Letterlike Symbols"},
    {0x2150, 0x218F, "Number Forms"},
    {0x2190, 0x21FF, "Arrows"},
    {0x2200, 0x22FF, "Mathematical Operators"},
    {0x2300, 0x23FF, "Miscellaneous Technical"},
    {0x2400, 0x243F, "Control Pictures"},
    {0x2440, 0x245F, "Optical Character Recognition"},
    {0x2460, 0x24FF, "Enclosed Alphanumerics"},
    {0x2500, 0x257F, "Box Drawing"},
    {0x2580, 0x259F, "Block Elements"},
    {0x25A0, 0x25FF, "Geometric Shapes"},
    {0x2600, 0x26FF, "Miscellaneous Symbols"},
    {0x2700, 0x27BF, "Dingbats"},
    {0x27C0, 0x27EF, "Miscellaneous Mathematical Symbols-A"},
    {0x27F0, 0x27FF, "Supplemental Arrows-A"},
    {0x2800, 0x28FF, "Braille Patterns"},
    {0x2900, 0x297F, "Supplemental Arrows-B"},
    {0x2980, 0x29FF, "Miscellaneous Mathematical Symbols-B"},
    {0x2A00, 0x2AFF, "Supplemental Mathematical Operators"},
    {0x2B00, 0x2BFF, "Miscellaneous Symbols and Arrows"},
    {0x2C00, 0x2C5F, "Glagolitic"},
    {0x2C60, 0x2C7F, "Latin Extended-C"},
    {0x2C80, 0x2CFF, "Coptic"},
    {0x2D00, 0x2D2F, "Georgian Supplement"},
    {0x2D30, 0x2D7F, "Tifinagh"},
    {0x2D80, 0x2DDF, "Ethiopic Extended"},
    {0x2E00, 0x2E7F, "Supplemental Punctuation"},
    {0x2E80, 0x2EFF, "CJK Radicals Supplement"},
    {0x2F00, 0x2FDF, "Kangxi Radicals"},
    {0x2FF0, 0x2FFF, "Ideographic Description Characters"},
    {0x3000, 0x303F, "CJK Symbols and Punctuation"},
    {0x3040, 0x309F, "Hiragana"},
    {0x30A0, 0x30FF, "Katakana"},
    {0x3100, 0x312F, "Bopomofo"},
    {0x3130, 0x318F, "Hangul Compatibility Jamo"},
    {0x3190, 0x319F, "Kanbun"},
    {0x31A0, 0x31BF, "Bopomofo Extended"},
    {0x31C0, 0x31EF, "CJK Strokes"},
    {0x31F0, 0x31FF, "Katakana Phonetic Extensions"},
    {0x3200, 0x32FF, "Enclosed CJK Letters and Months"},
    {0x3300, 0x33FF, "CJK Compatibility"},
    {0x3400, 0x4DBF, "CJK Unified Ideographs Extension A"},
    {0x4DC0, 0x4DFF, "Yijing Hexagram Symbols"},
    {0x4E00, 0x9FFF, "CJK Unified Ideographs"},
    {0xA000, 0xA48F, "Yi Syllables"},
    {0xA490, 0xA4CF, "Yi Radicals"},
    {0xA700, 0xA71F, "Modifier Tone Letters"},
    {0xA720, 0xA7FF, "Latin Extended-D"},
    {0xA800, 0xA82F, "Syloti Nagri"},
    {0xA840, 0xA87F, "Phags-pa"},
    {0xA8E0, 0xA8FF, "Devanagari Extended"},
    {0xA960, 0xA97F, "Hangul Jamo Extended-A"},
    {0xAC00, 0xD7AF, "Hangul Syllables"},
    {0xD800, 0xDB7F, "High Surrogates"},
    {0xDB80, 0xDBFF, "High Private Use Surrogates"},
    {0xDC00, 0xDFFF, "Low Surrogates"},
    {0xE000, 0xF8FF, "Private Use Area"},
    {0xF900, 0xFAFF, "CJK Compatibility Ideographs"},
    {0xFB00, 0xFB4F, "Alphabetic Presentation Forms"},
    {0xFB50, 0xFDFF, "Arabic Presentation Forms-A"},
    {0xFE00, 0xFE0F, "Variation Selectors"},
    {0xFE10, 0xFE1F, "Vertical Forms"},
    {0xFE20, 0xFE2F, "Combining Half Marks"},
    {0xFE30, 0xFE4F, "CJK Compatibility Forms"},
    {0xFE50, 0xFE6F, "Small Form Variants"},
    {0xFE70, 0xFEFF, "Arabic Presentation Forms-B"},
    {0xFF00, 0xFFEF, "Halfwidth and Fullwidth Forms"},
    {0xFFF0, 0xFFFF, "Specials"},
    {0x10000, 0x1007F, "Linear B Syllabary"},
    {0x10080, 0x100FF, "Linear B Ideograms"},
    {0x10100, 0x1013F, "Aegean Numbers"},
    {0x10140, 0x1018F, "Ancient Greek Numbers"},
    {0x10300, 0x1032F, "Old Italic"},
    {0x10330, 0x1034F, "Gothic"},
    {0x10380, 0x1039F, "Ugaritic"},
    {0x103A0, 0x103DF, "Old Persian"},
    {0x10400, 0x1044F, "Deseret"},
    {0x10450, 0x1047F, "Shavian"},
    {0x10480, 0x104AF, "Osmanya"},
    {0x10800, 0x1083F, "Cypriot Syllabary"},
    {0x10900, 0x1091F, "Phoenician"},
    {0x10A00, 0x10A5F, "Kharoshthi"},
    {0x12000, 0x123FF, "Cuneiform"},
    {0x12400, 0x1247F, "Cuneiform Numbers and Punctuation"},
    {0x1D000, 0x1D0FF, "Byzantine Musical Symbols"},
    {0x1D100, 0x1D1FF, "Musical Symbols"},
    {0x1D200, 0x1D24F, "Ancient Greek Musical Notation"},
    {0x1D300, 0x1D35F, "Tai Xuan Jing Symbols"},
    {0x1D360, 0x1D37F, "Counting Rod Numerals"},
    {0x1D400, 0x1D7FF, "Mathematical Alphanumeric Symbols"},
    {0x20000, 0x2A6DF, "CJK Unified Ideographs Extension B"},
    {0x2F800, 0x2FA1F, "CJK Compatibility Ideographs Supplement"},
    {0xE0000, 0xE007F, "Tags"},
    {0xE0100, 0xE01EF, "Variation Selectors Supplement"},
    {0xF0000, 0xFFFFF, "Supplementary Private Use Area-A"},
    {0x100000, 0x10FFFF, "Supplementary Private Use Area-B"},
}};

// Pins one row in the middle and the last one, so a row added or lost before them stops the build.
// Too few rows would leave zero-filled ones at the end, and the second test fails on those.
static_assert(kBlocks[106].first == 0x4E00 && kBlocks[158].last == 0x10FFFF);

// Compile-time check of what the binary search needs; gaps between rows are allowed. It starts at
// row 2 because row 1 begins at code 0, which is not above the 0 that row 0 has as its last code,
// so comparing those two would fail.
constexpr bool ascending() {
  for (size_t i = 2; i < kBlocks.size(); ++i)
    if (kBlocks[i].first <= kBlocks[i - 1].last || kBlocks[i].last < kBlocks[i].first) return false;
  return true;
}
static_assert(ascending(), "block rows must be ascending and disjoint");

// Exact, case-sensitive match. An unknown name gives 0, the same as "No-block", so a misspelt name
// in a group list raises no error and merely leaves that block out of the group. The row count of
// 159 fits the returned byte.
uint8_t block_named(std::string_view name) {
  for (size_t i = 1; i < kBlocks.size(); ++i)
    if (kBlocks[i].name == name) return static_cast<uint8_t>(i);
  return 0;
}

// Membership table with a row for each script kind and a column for each block. It starts all
// false, so a kind that is given no names, such as alphabet, has no members.
struct Groups {
  // groups[kind][block]
  std::array<std::array<bool, kUnicodeBlockCount>, kScriptKindCount> member{};

  // Only sets entries and never clears them, so a block can belong to several kinds, and the order
  // of the calls does not matter.
  void add(ScriptKind kind, std::initializer_list<std::string_view> names) {
    for (auto name : names) member[static_cast<size_t>(kind)][block_named(name)] = true;
  }

  // The groups are given by block name rather than by number, so they stay right when rows of the
  // block table move.
  Groups() {
    using K = ScriptKind;
    add(K::am, {"Ethiopic", "Ethiopic Supplement"});
    add(K::ar, {"Arabic", "Arabic Supplement", "Arabic Extended-A", "Arabic Presentation Forms-A",
                "Arabic Presentation Forms-B"});
    // Alphabetic Presentation Forms holds the Armenian ligatures U+FB13 to U+FB17. Membership goes
    // by whole block, so the Latin and Hebrew forms in it count as hy too.
    add(K::hy, {"Armenian", "Alphabetic Presentation Forms"});
    // The ideograph blocks stand under both zh and ja, so a character such as U+4E00 is a member
    // of both and cannot tell the two apart by itself.
    add(K::zh, {"Kangxi Radicals", "CJK Symbols and Punctuation", "CJK Strokes",
                "Enclosed CJK Letters and Months", "CJK Compatibility",
                "CJK Unified Ideographs Extension A", "CJK Unified Ideographs",
                "CJK Compatibility Ideographs", "CJK Unified Ideographs Extension B",
                "CJK Compatibility Ideographs Supplement"});
    // Kana, Kanbun and the halfwidth and fullwidth forms are listed for ja and not for zh.
    // Fullwidth Latin letters lie in that last block, so they count as ja as well.
    add(K::ja, {"CJK Radicals Supplement", "Kangxi Radicals", "CJK Symbols and Punctuation",
                "Hiragana", "Katakana", "Kanbun", "CJK Strokes", "Katakana Phonetic Extensions",
                "Enclosed CJK Letters and Months", "CJK Compatibility",
                "CJK Unified Ideographs Extension A", "CJK Unified Ideographs",
                "CJK Compatibility Ideographs", "CJK Compatibility Forms",
                "Halfwidth and Fullwidth Forms", "CJK Unified Ideographs Extension B",
                "CJK Compatibility Ideographs Supplement"});
    // Hangul only: an ideograph in Korean text is not a member of ko.
    add(K::ko, {"Hangul Jamo", "Hangul Compatibility Jamo", "Hangul Jamo Extended-A",
                "Hangul Syllables"});
    add(K::el, {"Greek and Coptic", "Greek Extended"});
    add(K::he, {"Hebrew"});
    add(K::hi, {"Devanagari", "Vedic Extensions", "Devanagari Extended"});
    add(K::gu, {"Gujarati"});
    add(K::ka, {"Georgian", "Georgian Supplement"});
    add(K::kn, {"Kannada"});
    add(K::lo, {"Lao"});
    add(K::th, {"Thai"});
    // A name that was not found has marked column 0. Clearing it keeps codes outside every row
    // from passing as members of a script.
    for (auto& g : member) g[0] = false;
  }
};

// Built at the first call, which C++ makes safe between threads, and constant from then on. Being
// local, it also does not depend on the order in which static objects of other files are set up.
const Groups& groups() {
  static const Groups g;
  return g;
}

}  // namespace

const TUnicodeBlockData& unicode_block(uint8_t n) {
  // A byte can hold up to 255; numbers from 159 on give the "No-block" row instead of reading past
  // the table. The reference stays valid for the whole run.
  return kBlocks[n < kBlocks.size() ? n : 0];
}

// Binary search over rows 1 to 158, at most eight steps. For U+0410 the middles are 79, 39, 19 and
// 9, and row 9 (0x0400 to 0x04FF) holds it. Row 0 is left out of the search, as it would break the
// ascending order.
uint8_t GetUnicodeBlock(uint32_t code) {
  int low = 1, high = kUnicodeBlockCount - 1;
  while (high >= low) {
    int middle = (low + high) / 2;
    if (kBlocks[middle].first <= code && code <= kBlocks[middle].last) return static_cast<uint8_t>(middle);
    if (code < kBlocks[middle].first)
      high = middle - 1;
    else
      low = middle + 1;
  }
  // The code fell between two rows or past the last: U+0800 lies after NKo (to 0x07FF) and before
  // Arabic Extended-A (from 0x08A0).
  return 0;
}

bool block_in_group(uint8_t block, ScriptKind kind) {
  // The range test guards the array access below, since block numbers come from the caller. The
  // kind is not tested, so it must be one of the named enum values.
  if (kind == ScriptKind::alphabet || block >= kUnicodeBlockCount) return false;
  return groups().member[static_cast<size_t>(kind)][block];
}

bool IsSpecialScriptChar(char16_t c) {
  // Looked up once for all seven groups. A surrogate half falls into a surrogate block, which is
  // in no group, so a character outside the BMP gives false even when its own block is listed for
  // zh or ja.
  const uint8_t b = GetUnicodeBlock(c);
  using K = ScriptKind;
  // Stops at the first group that matches: U+3042 (Hiragana) fails am, ar, zh, gu and hi and
  // matches ja. Letters found only in the other groups, such as Greek or Thai, give false.
  for (K k : {K::am, K::ar, K::zh, K::gu, K::hi, K::ja, K::ko})
    if (block_in_group(b, k)) return true;
  return false;
}

}  // namespace wb::murcli
