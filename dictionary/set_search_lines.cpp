/*
 * Supplies the searches of the translation and sentence sets with label colours, a word finder and
 * coloured output at the end of a pane. A search builds one WordFinder for its word and asks it
 * about many texts, appends a line for each hit with append_set_line, and uses the returned start
 * position to colour and embolden parts of that line.
 */
#include "dictionary/set_search_lines.h"

#include <algorithm>
#include <cstring>

#include "base/window_handles.h"
#include "dictionary/text/entry_text.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"
#include "base/pane_helpers.h"

namespace wb {

namespace p = platform;

COLORREF c_set_colour(int group, int sense) {
  // Compared with 0 and not with 1, because the remainder of a negative odd number is -1. COLORREF
  // holds blue in the high byte, so 0xFF3800 is a blue.
  const bool odd = sense % 2 != 0;
  if (group >= 0 && group <= 4) return odd ? 0xFF3800 : 0xFFAA00;
  switch (group) {
    case 5:
    case 6: return 0xFF00AB;
    case 7: return odd ? 0x00A800 : 0x00E000;
    case 13: return odd ? 0x0000FF : 0x6565FF;
    case 14: return odd ? 0x007FFF : 0x00AAFF;
    case 15: return odd ? 0x007CB0 : 0x008CC0;
    case 24: return 0x557FFF;
    default: return 0x277ABD;  // group 10 and every other group
  }
}

const char* translation_stress_label(int b_row) {
  struct Row {
    int row;
    const char* label;
  };
  static const Row kRows[] = {
      {list_tables::b_list_row("b_S_single"), "single"},
      {list_tables::b_list_row("b_S_risk"), "risk"},
      {list_tables::b_list_row("b_S_unsorted"), "unsorted"},
      {list_tables::b_list_row("b_S_alt"), "алтернат. форма"_cp.data()},
      {list_tables::b_list_row("b_S_broken"), "развалено"_cp.data()},
      {list_tables::b_list_row("b_S_dial"), "диалект"_cp.data()},
      {list_tables::b_list_row("b_S_not_found"), "неоткрито у-е"_cp.data()},
      {list_tables::b_list_row("b_S_sf"), "sf"},
      {list_tables::b_list_row("b_S_log"), "log"},
      {list_tables::b_list_row("b_S_log2"), "log2"},
      {list_tables::b_list_row("b_S_log3"), "log3"},
  };
  for (const Row& r : kRows)
    if (r.row == b_row) return r.label;
  return nullptr;
}

bool is_never_searched_set(int c_row) {
  // The row is used as an index unchecked, so it must be a valid row of c_glob.
  const int g = c_glob[size_t(c_row)].group;
  return (g >= 39 && g <= 41) || (g >= 66 && g <= 68);
}

// The folding table has to be complete before the needle goes through it, since needle and text
// are compared by the same table.
WordFinder::WordFinder(std::string_view needle, bool whole, bool stressed_vowels)
    : whole_(whole) {
  for (int b = 0; b < 256; ++b) {
    fold_[b] = uint8_t(cp1251::to_lower(char(b)));
    letter_[b] = ascii_latin_cyrillic.has(char(b));
  }
  if (stressed_vowels)
    for (const SubstituteCode& s : kSubstituteCodes)
      if (s.combining) {
        // Overrides the plain lower-case entry: the stored byte now folds to its unstressed vowel
        // and counts as a letter at word edges.
        fold_[s.stored] = uint8_t(cp1251::from_utf16(std::u16string(1, s.shown))[0]);
        letter_[s.stored] = true;
      }
  for (char c : needle) folded_ += char(fold_[uint8_t(c)]);
  if (folded_.empty()) return;
  // For a needle that starts with 's' these are 'S' and 's'. An empty needle leaves the count at
  // 0, and find then reports no hit.
  for (int b = 0; b < 256 && start_ct_ < 3; ++b)
    if (fold_[b] == uint8_t(folded_[0])) starts_[start_ct_++] = char(b);
}

size_t WordFinder::find(std::string_view text, size_t from) const {
  constexpr size_t npos = std::string_view::npos;
  const size_t n = folded_.size();
  // Also keeps the subtraction below from wrapping around when the text is shorter than the
  // needle.
  if (n == 0 || text.size() < n || start_ct_ == 0) return npos;
  const char* base = text.data();
  const size_t last = text.size() - n;  // the last start that fits
  const auto scan = [&](int k, size_t at) {
    const void* p = at <= last ? std::memchr(base + at, starts_[k], last - at + 1) : nullptr;
    return p ? size_t(static_cast<const char*>(p) - base) : npos;
  };
  // The next place of each byte that can open the word; memchr runs again
  // only for a byte whose place the walk has passed.
  size_t next[3];
  for (int k = 0; k < start_ct_; ++k) next[k] = scan(k, from);
  for (size_t at = from; at <= last; ++at) {
    size_t c = npos;
    for (int k = 0; k < start_ct_; ++k) {
      // A place still ahead of the walk is reused, which spares a new memchr call.
      if (next[k] != npos && next[k] < at) next[k] = scan(k, at);
      c = std::min(c, next[k]);
    }
    if (c == npos) return npos;
    // Jumps straight to the nearest possible start; the first byte is known to match there, so the
    // comparison begins at the second.
    at = c;
    size_t i = 1;
    while (i < n && fold_[uint8_t(base[at + i])] == uint8_t(folded_[i])) ++i;
    if (i < n) continue;
    // In a whole-word search "art" is turned down in "part" because of the 'p' before it, and the
    // walk goes on to the next start.
    if (whole_ && ((at > 0 && letter_[uint8_t(base[at - 1])]) ||
                   (at + n < text.size() && letter_[uint8_t(base[at + n])])))
      continue;
    return at;
  }
  return npos;
}

long append_set_line(Pane pane, std::string line, bool underscores_as_blanks) {
  if (underscores_as_blanks) std::replace(line.begin(), line.end(), '_', ' ');
  CHARRANGE start{};
  // The end position must be taken before the line is added, or it would no longer be the line's
  // start.
  SelectReEnd(pane, &start);
  WordbenchShowMessage(pane, line.c_str(), 1);
  return start.cpMin;
}

void colour_range(Pane pane, long from, long to, COLORREF colour) {
  // Bold is in the mask but not in the effects, which clears it; bold_range must therefore come
  // after colour_range on the same text.
  if (to > from) ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, colour, 0);
}

void bold_range(Pane pane, long from, long to) {
  if (to > from) ColorRangeOn(pane, from, to, p::CFM_BOLD, 0, p::CFE_BOLD);
}

void append_empty_line(Pane pane) { WordbenchShowMessage(pane, "", 1); }

void show_stage_text(const char* text) {
  if (hBig && p::window_host().is_window(hBig))
    p::set_status_text_a(hBig, kBigStatusLine, text);
}

}  // namespace wb
