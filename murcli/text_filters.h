// Line selection (-ln) and the text filters that remove bracketed passages,
// URLs and comments before anything else reads the text. The text of a line
// list is its lines joined, each followed by CR LF; writing it back splits it
// at CR LF, CR or LF. Positions are 1-based. Nothing here fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb::murcli {

using TextLineList = std::vector<std::u16string>;

struct TextFilterSwitches {
  bool IgnoreSquareBrackets = false;  // -isb
  bool IgnoreCurlyBrackets = false;   // -icb
  bool IgnoreAngleBrackets = false;   // -iab
  bool IgnoreRoundBrackets = false;   // -irb
  bool IgnoreUrls = false;            // -iu
  bool IgnoreComments = false;        // -ic
  bool any() const {
    return IgnoreSquareBrackets || IgnoreCurlyBrackets || IgnoreAngleBrackets || IgnoreRoundBrackets ||
           IgnoreUrls || IgnoreComments;
  }
};

// Keeps the lines that the items ("n" or "a-b", whole numbers above 0) name,
// in item order; a line appears as often as items select it.
void SelectLines(TextLineList& lines, const std::vector<std::u16string>& selection);

// Runs the enabled filters, then strips CR, LF and tab from both ends of the
// whole text (blanks stay).
void FilterTextLines(TextLineList& lines, const TextFilterSwitches& switches);
std::u16string FilterText(std::u16string text, const TextFilterSwitches& switches);

// Bracket kinds, indexed from 1: "[]", "{}", "<>", "()".
void RemoveBracketed(int pair_index, std::u16string& text);
void RemoveUrls(std::u16string_view scheme, std::u16string& text);
void RemoveBlockComments(std::u16string& text);
void RemoveLineComments(std::u16string& text);

// Position of the first ch at or after start; 0 when there is none.
long PosFrom(long start, std::u16string_view text, char16_t ch);
// Going back from p - 1 to the line start, an open comes before any close.
bool OpenBracketBeforeOnLine(char16_t open, char16_t close, std::u16string_view text, long p);

std::u16string join_lines(const TextLineList& lines);

}  // namespace wb::murcli
