// Colouring of an English entry after it was written into a pane: each
// routine gets the UTF-16 text exactly as written and the pane position at
// which it starts (text index i is position start + i), finds its targets
// and formats them through the pane's selection. None of them touches the
// event mask or hides the selection.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

namespace entry_colour {
inline constexpr COLORREF kTranscription = 0xFE5500;
inline constexpr COLORREF kNumber = 0xFF5500;
inline constexpr long kBigHeight = 200;   // twips
inline constexpr long kBigOffset = -100;  // twips
inline constexpr int kMaxColouredSense = 36;
}  // namespace entry_colour

// Transcription brackets blue (labels left alone); with first_line only
// those before the first line feed.
void ColorTranscription(Pane pane, std::u16string_view text, long start, uint8_t first_line);
// Group numerals "I." ... "IX." (and "X?.") bold blue; offsets[1..count]
// hold their positions, offsets[0] is not read.
void ColorRoman(Pane pane, const long* offsets, int count);
// Sense numbers 1 to 36 at line starts ("\n%d. ") blue; with first_line
// only one right at the first line feed.
void ColorNumeric(Pane pane, std::u16string_view text, long start, uint8_t first_line);
// The same for " %d. " inside a line; the selection ends empty at 0.
void ColorNumericOnOneLine(Pane pane, std::u16string_view text, long start, uint8_t first_line);
// Runs of Latin-script text bold, keeping group numerals, sense numbers and
// brackets out; with skip_first_line only after the first line feed. The
// selection ends empty at 0.
void ColorLatin(Pane pane, std::u16string_view text, long start, uint8_t skip_first_line);
// [start, end) bold, in the colour, 10 points high and lowered by 5.
void ColorRangeBig(Pane pane, long start, long end, COLORREF colour);

}  // namespace wb
