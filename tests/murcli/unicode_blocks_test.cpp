/*
 * Checks the table of Unicode blocks and what is built on it: finding the block of a code, telling
 * special script characters and asking whether a block belongs to a script group. The lookup gives
 * a row number, and that number is what the name table and the group test take. Row 0 stands for
 * codes in no block.
 */
#include "murcli/unicode_blocks.h"

#include <gtest/gtest.h>

namespace wb::murcli {
namespace {

TEST(UnicodeBlocks, LookupByCode) {
  struct Case {
    uint32_t code;
    uint8_t block;
    const char* name;
  };
  // Codes in a gap between blocks and codes above 0x10FFFF both end in row 0. Surrogates are
  // looked up as plain codes and have blocks of their own.
  const Case cases[] = {
      {0x0041, 1, "Basic Latin"},        {0x0000, 1, "Basic Latin"},
      {0x0430, 9, "Cyrillic"},           {0x4E2D, 106, "CJK Unified Ideographs"},
      {0x0800, 0, "No-block"},           {0x1A20, 0, "No-block"},
      {0xA500, 0, "No-block"},           {0xD83D, 116, "High Surrogates"},
      {0xDB80, 117, "High Private Use Surrogates"}, {0xDC00, 118, "Low Surrogates"},
      {0xFF21, 129, "Halfwidth and Fullwidth Forms"}, {0x0600, 13, "Arabic"},
      {0x06FF, 13, "Arabic"},            {0x08A0, 18, "Arabic Extended-A"},
      {0x1CFF, 53, "Vedic Extensions"},  {0xD7AF, 115, "Hangul Syllables"},
      {0x10FFFF, 158, "Supplementary Private Use Area-B"}, {0x110000, 0, "No-block"},
      {0xFFFFFFFF, 0, "No-block"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GetUnicodeBlock(c.code), c.block);
    EXPECT_EQ(unicode_block(GetUnicodeBlock(c.code)).name, c.name);
  }
}

TEST(UnicodeBlocks, EveryRowFindsItselfAndGapsFindNothing) {
  // Starts at 1, as row 0 is no real block.
  for (int n = 1; n < kUnicodeBlockCount; ++n) {
    const auto& row = unicode_block(static_cast<uint8_t>(n));
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(GetUnicodeBlock(row.first), n);
    EXPECT_EQ(GetUnicodeBlock(row.last), n);
    // Relies on rows sorted by code. Only where the row before does not end right at this one is
    // there a gap, and then the code just below must find nothing.
    if (n > 1 && unicode_block(static_cast<uint8_t>(n - 1)).last + 1 < row.first) {
      EXPECT_EQ(GetUnicodeBlock(row.first - 1), 0);
    }
  }
}

TEST(UnicodeBlocks, SpecialScriptCharacters) {
  struct Case {
    char16_t c;
    bool special;
  };
  const Case cases[] = {
      {0xFF21, true},   // fullwidth A
      {0x4E2D, true},   {0x3042, true},  // hiragana
      {0xAC00, true},   {0x0627, true},  // Arabic alef
      {0x0915, true},   // Devanagari ka
      {0x0A95, true},   // Gujarati ka
      {0x1200, true},   // Ethiopic
      {0x03B1, false},  {0x05D0, false},  // Greek alpha, Hebrew alef: groups exist but are not special
      {0x0E01, false},  {0x0430, false}, {u'a', false}, {0x0800, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsSpecialScriptChar(c.c), c.special);
  }
}

TEST(UnicodeBlocks, GroupMembership) {
  EXPECT_TRUE(block_in_group(GetUnicodeBlock(0x3042), ScriptKind::ja));
  EXPECT_FALSE(block_in_group(GetUnicodeBlock(0x3042), ScriptKind::zh));
  // Membership goes by block and not by character: U+FB13 is an Armenian ligature, and its block
  // as a whole counts for this group.
  EXPECT_TRUE(block_in_group(GetUnicodeBlock(0xFB13), ScriptKind::hy));  // Alphabetic Presentation Forms
  EXPECT_TRUE(block_in_group(GetUnicodeBlock(0x1F00), ScriptKind::el));
  EXPECT_FALSE(block_in_group(0, ScriptKind::zh));
  EXPECT_FALSE(block_in_group(GetUnicodeBlock(u'a'), ScriptKind::alphabet));
}

}  // namespace
}  // namespace wb::murcli
