// Writers of a whole English entry of b_en_bg into panes, converted for
// display and coloured: as one line, laid out (a head line, every group
// and sense on its own line), and the driver for one word that also fills
// the dictionary window's panes and the short information text `balloon`.
//
// Every text is bounded by the work buffer of 32,768 units: an entry too
// long for it is cut at a sense boundary and ends in kSenseCutMarkW.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/word_pair.h"
#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

inline constexpr size_t kEntryWorkUnits = 32768;
inline constexpr int kNoRank = 600000;

namespace writer_colour {
inline constexpr COLORREF kOneLineHead = 0xFF00AA;
inline constexpr COLORREF kRank = 0x878787;
inline constexpr COLORREF kSplitHead = 0x0000FF;
inline constexpr COLORREF kBgPaneHead = 0x7C3816;
inline constexpr COLORREF kSuggestHeading = 0x0000FF;
inline constexpr COLORREF kSuggestList = 0xFF0000;
inline constexpr COLORREF kSimilar = 0x0000FF;
inline constexpr COLORREF kMaintainerList = 0x7C3816;
}  // namespace writer_colour

// The rank text of a word from wl_english: "rank:<rank>", "(rare, no rank)"
// or "-en".
std::string english_rank_text(const char* word);

// Inserts the entry as one coloured line at `start` (the pane's end) and
// a paragraph break after it; with key_source the headword is the entry's
// own key. A rank other than kNoRank is shown while PRINT_RANK_IN_ONELINE
// is on. The same line goes to hLiveRe when that pane exists. Returns the
// line (built even for a null pane).
std::u16string WriteOneColoredLine(Pane pane, const WordPair& entry, std::u16string_view headword,
                                   int rank, bool key_source, long start);

// Lays a one-line text out and appends it to the pane: the head line
// ("   <rank> <labels>") before the first group or sense, each group after
// an empty line, each sense (1 to 36) on its own line. Returns the text.
std::u16string WriteSplitColoredDefinition(Pane pane, std::u16string_view line,
                                           std::u16string_view rank_text,
                                           std::u16string_view labels, size_t headword_len,
                                           long start);

// The driver for one word. mode 1: the word itself; 2: its apostrophe-free
// form; 3: a headword its entry refers to. -1 when the dictionary window's
// own look-up stops after the one-line entry, else 1.
int WriteCompleteToken(Pane pane, const char* word, int mode);

}  // namespace wb
