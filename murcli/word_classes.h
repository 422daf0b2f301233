// Character classes shared by the text-shaping code of the console tool, the
// Roman-numeral arithmetic, and the tests by which the sentence-end search
// decides that a mark at position p is not the end of a sentence.
//
// Positions are 1-based indexes of UTF-16 code units, as in the sentence-end
// search; a neighbour outside 1..L is never read and makes its condition
// false.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace wb::murcli {

// Letters (Lu Ll Lt Lm Lo), combining marks (Mc Mn) and U+200D; below U+0080
// only A-Z and a-z.
bool IsWordLetter(char16_t c);
// IsWordLetter or a decimal digit (below U+0100 only 0-9).
bool IsWordChar(char16_t c);
// Lu Ll Lt Lm Lo Nd, no marks.
bool is_letter_or_digit(char16_t c);
// Decimal digit (Nd); below U+0100 only 0-9.
bool is_digit(char16_t c);
// IsWordLetter with category Ll (Lu), outside the special script groups.
bool IsLowerWordLetter(char16_t c);
bool IsUpperWordLetter(char16_t c);
// Unicode general category Lu.
bool is_upper_case(char16_t c);

// Value of a string of upper-case Roman letters (subtractive pairs read).
int RomanValue(std::u16string_view s);
// Canonical numeral; empty below 1.
std::u16string ToRoman(int n);
// Whether s reads as Roman numerals separated by non-word characters, and the
// value of the last group computed (0 if none).
std::pair<bool, int> IsRomanNumeral(std::u16string_view s);

// What the exception tests read of the current sentence-end search.
struct SentenceScan {
  std::u16string_view text;
  long start = 1;              // first position of the chunk
  bool line_mode = false;      // every line break ends a sentence
  long sentence_pause = 0;     // pause between sentences (-e); short line
                               // sentences only count when it is not above 0
};

// Each is true when the mark at p is not a sentence end.
bool IsListNumber(const SentenceScan& s, long p);
bool IsRomanListNumber(const SentenceScan& s, long p);
bool IsAbbreviation(const SentenceScan& s, long p);
bool IsInParentheses(const SentenceScan& s, long p);
bool IsOrdinalDate(const SentenceScan& s, long p);
bool IsShortLineSentence(const SentenceScan& s, long p);

// Sizes of the abbreviation list: entries that end at the full stop, and
// entries with the full stop at a given place.
inline constexpr int kAbbreviationsEnding = 236;
inline constexpr int kAbbreviationsPlaced = 41;

}  // namespace wb::murcli
