/*
 * Checks click_class(), which turns a text colour into the way a click on it is treated: inert,
 * active or suggestion. In the tables below the second argument only moves active colours to
 * suggestion; inert and suggestion colours answer the same with and without it. The first test
 * tries single values, some of them one step apart, and the second the named colours of the result
 * list.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "pipeline/run/colours.h"

namespace wb::colour {
namespace {

TEST(ColourVocabulary, ClickClassesAndOneStepNeighbours) {
  struct Case {
    Colour c;
    ClickClass plain, allways_suggest;
  };
  // Near values need not share a class: 0x6665FF is active while 0x6565FF is inert, so a colour
  // constant changed by one step can change how its text clicks.
  const Case cases[] = {
      {kHeading, ClickClass::inert, ClickClass::inert},
      {kPlain, ClickClass::inert, ClickClass::inert},
      {kGreyTail, ClickClass::inert, ClickClass::inert},
      {kReported, ClickClass::active, ClickClass::suggestion},
      {kLoggedTail, ClickClass::suggestion, ClickClass::suggestion},
      {kSuggestTail, ClickClass::suggestion, ClickClass::suggestion},
      {0xC1C1C1, ClickClass::suggestion, ClickClass::suggestion},
      // One step apart, different words.
      {0x888888, ClickClass::active, ClickClass::suggestion},
      {0x6665FF, ClickClass::active, ClickClass::suggestion},
      {0x6565FF, ClickClass::inert, ClickClass::inert},
      {0x080808, ClickClass::active, ClickClass::suggestion},
      {0x090909, ClickClass::inert, ClickClass::inert},
      {0x2900FF, ClickClass::inert, ClickClass::inert},
      {0x010101, ClickClass::inert, ClickClass::inert},
      {0x020202, ClickClass::active, ClickClass::suggestion},
      {0xFF000000 | kHeading, ClickClass::inert, ClickClass::inert},  // only 24 bits count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(click_class(c.c, false), c.plain);
    EXPECT_EQ(click_class(c.c, true), c.allways_suggest);
  }
  // The size alone would not show a value entered twice. The set drops duplicates, so 35 in both
  // lines means 35 different colours, and an added inert colour needs both numbers raised.
  EXPECT_EQ(std::size(kInertColours), 35u);
  EXPECT_EQ(std::set<Colour>(std::begin(kInertColours), std::end(kInertColours)).size(), 35u);
}

// Every named colour of the result list clicks as its palette row says.
TEST(ColourVocabulary, ResultListPaletteRows) {
  for (Colour c : {kPlain, kHeading, kGreyTail, kPatternArrow, kRareGuessed, kParagraphStats,
                   kNeighbourhoodKey, kLookupKey, kSubtitleStats, kGoodPattern, kRiskTail,
                   kTranscription, kTreatedUnknown})
    EXPECT_EQ(click_class(c, false), ClickClass::inert) << std::hex << c;
  for (Colour c : {kReported, kSuggestion, kLineBreakMark, kCount, kNeutral, kCapitalUnknown,
                   kLogEntry, kRisky, kStressChar, kPreferStress, kLatinInCyrillic, kCorpusMany,
                   kCorpusFew, kCorpusOne, kCorpusFrequent, kHyphenated, kDictionaryKey, kKind4Line,
                   kStyleRisk, kEnglishListed, kEnglishCapital, kHardSecond, kVerdictEntry,
                   kMaintainerLog3, kNounBreakMark})
    EXPECT_EQ(click_class(c, false), ClickClass::active) << std::hex << c;
}

}  // namespace
}  // namespace wb::colour
