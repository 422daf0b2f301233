// The colour vocabulary of the panes and the click classes of the result
// list.
//
// Every finding is a COLORREF (0x00BBGGRR: 0x2A00FF is a red) applied to a
// character range. The result list decides from the colour of a clicked
// character alone what the click does, so a writer must use exactly the
// constant named for its finding: colours one step apart are different
// words (0x878787 is inert, 0x888888 active; 0x090909 inert, 0x080808
// active).
#pragma once

#include <cstdint>

namespace wb::colour {

using Colour = std::uint32_t;

// ------------------------------------------------------- result list
inline constexpr Colour kPlain = 0x000000;           // plain text, word count line
inline constexpr Colour kHeading = 0xFF00FF;         // section headings
inline constexpr Colour kReported = 0x2A00FF;        // the reported word or finding
inline constexpr Colour kSuggestion = 0x007F00;      // a suggestion or replacement (tail)
inline constexpr Colour kLineBreakMark = 0x7F7FFF;   // line-break mark of a finding
inline constexpr Colour kCount = 0xFF0000;           // count part of a list row
inline constexpr Colour kNeutral = 0x080808;         // row numbers; "no suggestions"
inline constexpr Colour kGreyTail = 0x878787;        // tails without action, rank texts
inline constexpr Colour kCapitalUnknown = 0xFF55FF;  // capitalised unknown word, separator form
inline constexpr Colour kLogEntry = 0x888888;        // log-list entries, separator bars
inline constexpr Colour kRisky = 0x271FCA;           // risky word
inline constexpr Colour kStressChar = 0x2AAAFF;      // stress character, one-syllable entry
inline constexpr Colour kPatternArrow = 0x090909;    // " -> " of pattern findings
inline constexpr Colour kLoggedTail = 0x868686;      // tail of a logged word (suggestions)
inline constexpr Colour kPreferStress = 0xFF0099;    // stress of a preferred-stress word
inline constexpr Colour kSuggestTail = 0x008100;     // tail of entries that take suggestions
inline constexpr Colour kLatinInCyrillic = 0x00FF00;  // Latin letters in a Cyrillic word
inline constexpr Colour kRareGuessed = 0xB34517;     // guessed vowel, corpus rank >= 4,992
inline constexpr Colour kCorpusMany = 0x319F71;      // 4 or more corpus forms
inline constexpr Colour kCorpusFew = 0xFF9800;       // 2 or 3 corpus forms
inline constexpr Colour kCorpusOne = 0xFF94FF;       // 1 corpus form
inline constexpr Colour kCorpusFrequent = 0xFF552A;  // corpus rank below 4,992
inline constexpr Colour kHyphenated = 0x323232;      // hyphenated or stuttered entry
inline constexpr Colour kDictionaryKey = 0x007EFF;   // an entry that is a key of b_bulgarian
inline constexpr Colour kKind4Line = 0x414141;       // numbered lines of kind 4
inline constexpr Colour kParagraphStats = 0x006F00;  // paragraph statistics
inline constexpr Colour kNeighbourhoodKey = 0x0000FF;  // key of the report-mode neighbourhood
inline constexpr Colour kLookupKey = 0x2900FF;       // key of the look-up display
inline constexpr Colour kSubtitleStats = 0xFF3800;   // subtitle statistics, book marks
inline constexpr Colour kGoodPattern = 0x008000;     // tails of good pattern findings
inline constexpr Colour kStyleRisk = 0x6665FF;       // risky findings of style
inline constexpr Colour kRiskTail = 0x6565FF;        // tails of risky findings
inline constexpr Colour kEnglishListed = 0xCC6600;   // correct English word, all-Latin listing
inline constexpr Colour kEnglishCapital = 0x00E800;  // capitalised English word of wl_english
inline constexpr Colour kHardSecond = 0x0055FF;      // second character of a "hard" word
inline constexpr Colour kVerdictEntry = 0xFF2AAA;    // an entry with that verdict colour
inline constexpr Colour kMaintainerLog3 = 0x648C0F;  // maintainer mode: b_S_log3 entry
inline constexpr Colour kNounBreakMark = 0x5C5C5C;   // line-break mark of a noun finding
inline constexpr Colour kTranscription = 0xFE5500;   // bracketed transcriptions
inline constexpr Colour kTreatedUnknown = 0xCDCDCD;  // verdict colour: treated as unknown

// ------------------------------------------------------- spelling verdicts
inline constexpr Colour kVerdictKnown = 0x080808;  // gl_col_nosug
inline constexpr Colour kVerdictRisky = 0xFA2A55;

// ------------------------------------------------------- source pane
inline constexpr Colour kNumber = 0x26536F;
inline constexpr Colour kNoRank = 0x0055FF;  // a word without rank text, comma marks
inline constexpr Colour kRareRankBelow4996 = 0x319F71;
inline constexpr Colour kRareRank4996 = 0x007F00;
inline constexpr Colour kRareRank4997 = 0xB34517;
inline constexpr Colour kRareRank4998 = 0xFF9800;
inline constexpr Colour kRareRank4999 = 0xFFE600;
inline constexpr Colour kLatinStressPass = 0x55FF00;
inline constexpr Colour kEnglishRankTail = 0x7C3816;
inline constexpr Colour kEnglishRankHead = 0xFF557F;
inline constexpr Colour kEnglishMisspelt = 0x2ABFDD;
inline constexpr Colour kDiacriticCapital = 0x00C000;
inline constexpr Colour kEnglishRisky = 0xFF0000;
inline constexpr Colour kMaybeImperative = 0xFF8CAD;
inline constexpr Colour kStressConcat = 0x499EAD;
inline constexpr Colour kStressConcatPreposition = 0x007FFF;
inline constexpr Colour kMissingEnglishFirst = 0x0000E1;
inline constexpr Colour kMissingEnglishFirst2 = 0x277ABD;

// ------------------------------------------------------- English word list
// Rank bands of the list's entries. Every band is an active colour, so the
// band of ranks 28,008 to 40,419 is 0xB24517: one unit from the inert
// kRareGuessed (0xB34517), on which a click would do nothing.
inline constexpr Colour kEnglishKnownShort = 0x005000;  // known entry, base colour
inline constexpr Colour kEnglishBand8000 = 0x007F00;
inline constexpr Colour kEnglishBand18005 = 0x319F71;
inline constexpr Colour kEnglishBand28008 = 0xB24517;
inline constexpr Colour kEnglishBand40420 = 0xFF9800;
inline constexpr Colour kEnglishBand57843 = 0xFFE600;
inline constexpr Colour kEnglishBand78724 = 0xFF0099;
inline constexpr Colour kEnglishBand97243 = 0x6699CC;
// Suggestions from the text: a frequent word whose close word is rare.
inline constexpr Colour kFrequentOfPair = 0x807F7F;

// ------------------------------------------------------- machine translation
inline constexpr Colour kMtEnglish = 0xFF5500;
inline constexpr Colour kMtMemory = 0xFF2AAA;
inline constexpr Colour kMtClause = 0x277ABD;
inline constexpr Colour kMtFilterWord = 0xFF55FF;
inline constexpr Colour kMtFilterTranslation = 0x2A00FF;

// ------------------------------------------------------- dictionary trace pane
inline constexpr Colour kTraceKnown = 0xFF00AA;
inline constexpr Colour kTraceVerdict = 0xFF2A55;

// ------------------------------------------------------- click classes

enum class ClickClass : std::uint8_t { inert, suggestion, active };

// The colours on which a click in the result list does nothing.
inline constexpr Colour kInertColours[] = {
    0x000000, 0xFF00FF, 0xFE5500, 0x2900FF, 0x0000FF, 0x6565FF, 0x007FFF, 0x00AAFF, 0x2A55FF,
    0x007CB0, 0x008CC0, 0x00BCFF, 0x9F9FF4, 0x7D7DD4, 0x787878, 0xB4B4B4, 0x006F00, 0x010101,
    0x090909, 0x008000, 0x00A800, 0x00E000, 0x557FFF, 0xFF00AB, 0x277ABD, 0x878787, 0xCDCDCD,
    0xFF3800, 0xFFAA00, 0xB34517, 0x00C000, 0x006800, 0xFF2A7F, 0xFF2AD4, 0xFE0000};
// The colours whose line is explained with spelling suggestions.
inline constexpr Colour kSuggestionColours[] = {0x008100, 0x868686, 0xC1C1C1};

// What a click on a character of this colour does; with ALLWAYS_SUGGEST on
// every colour that is not inert asks for suggestions. Only the 24 colour
// bits count.
ClickClass click_class(Colour c, bool allways_suggest);

}  // namespace wb::colour
