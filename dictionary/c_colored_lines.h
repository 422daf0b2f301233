// The lines of an English word in the translation sets, coloured by what is
// known of each Bulgarian translation: the set's group in the label, the
// statistics of the word's translations (b_statsbg) on the words of the
// translation that belong to them, its stress source and its Bulgarian rank
// in grey. And the test whether a range of the main text pane is glued to
// word characters on both sides.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

// One statistics slot of the word: a Bulgarian word of its b_statsbg value
// (slot 0: the first marked one, after "-" or "+"), its lemmas (at most 6)
// and its figures ("12/40": the first and the second number).
struct StatSlot {
  std::vector<std::string> lemmas;
  std::string figures;
  struct Match {
    bool on = false;
    size_t offset = 0, length = 0;
  } first_word, second_word, scan;
  bool matched() const { return first_word.on || second_word.on || scan.on; }
};

inline constexpr int kStatSlots = 20;
inline constexpr size_t kStatLemmas = 6;
inline constexpr std::array<COLORREF, 7> kStatSlotColours = {0x010101, 0x6565FF, 0x00AAFF, 0x7D7DD4,
                                                             0x00E000, 0x00A800, 0x008000};
COLORREF stat_slot_colour(int slot);

// The slots of an English word (slot 0 always, empty when the value has no
// marked word); `marked` receives the number of slots in use when slot 0
// was filled (0 when it was not).
std::vector<StatSlot> statistics_slots(const char* english, int* marked);

// The colour of each slot's matches (index = slot; slot 0 only when it has
// figures, otherwise 0): by the figures, as the statistics colours rule.
std::vector<COLORREF> statistics_colours(const std::vector<StatSlot>& slots, int group, int marked);

// The line colour of a set by its group and sense parity (group 66 is
// decided by its translation, see print_c_colored_lines).
COLORREF c_line_colour(int group, int sense);

// One line per set that holds the word as a key, appended at the end of the
// pane: "label: key value [figures] [stress, rank]". Nothing while the
// switch PRINT_C_SYNSETS is off. Lines are never cut.
void print_c_colored_lines(Pane pane, const char* english);

// 1 when [start, end) of the main text pane (hBigReRight; the pane argument
// is not read) has a word character or the text's edge on both sides, a
// dotted abbreviation b_bulgarian holds counting as glued on the left.
int is_surrounded_by_vaild(Pane pane, long start, long end, long text_length);

}  // namespace wb
