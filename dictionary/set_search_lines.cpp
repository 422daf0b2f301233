#include "dictionary/set_search_lines.h"

#include <algorithm>
#include <cstring>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"
#include "base/pane_helpers.h"

namespace wb {

namespace p = platform;

COLORREF c_set_colour(int group, int sense) {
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

bool is_never_searched_set(int c_row) {
  const int g = c_glob[size_t(c_row)].group;
  return (g >= 39 && g <= 41) || (g >= 66 && g <= 68);
}

WordFinder::WordFinder(std::string_view needle, bool whole) : lower_(needle), whole_(whole) {
  cp1251::lower_in_place(lower_);
  if (!lower_.empty()) {
    first_lower_ = lower_[0];
    first_upper_ = cp1251::to_upper(lower_[0]);
  }
}

size_t WordFinder::find(std::string_view text, size_t from) const {
  const size_t n = lower_.size();
  if (n == 0 || text.size() < n) return std::string_view::npos;
  const char* base = text.data();
  const size_t last = text.size() - n;  // last start that fits
  for (size_t at = from; at <= last; ++at) {
    // Jump to the next byte that can open the word, in either case.
    const void* a = std::memchr(base + at, first_lower_, last - at + 1);
    const void* b = first_upper_ != first_lower_ ? std::memchr(base + at, first_upper_, last - at + 1)
                                                 : nullptr;
    if (!a && !b) return std::string_view::npos;
    const char* c = static_cast<const char*>(!a ? b : !b ? a : std::min(a, b));
    at = size_t(c - base);
    size_t i = 1;
    while (i < n && cp1251::to_lower(base[at + i]) == lower_[i]) ++i;
    if (i < n) continue;
    if (whole_ && ((at > 0 && ascii_latin_cyrillic.has(base[at - 1])) ||
                   (at + n < text.size() && ascii_latin_cyrillic.has(base[at + n]))))
      continue;
    return at;
  }
  return std::string_view::npos;
}

long append_set_line(Pane pane, std::string line, bool underscores_as_blanks) {
  if (underscores_as_blanks) std::replace(line.begin(), line.end(), '_', ' ');
  CHARRANGE start{};
  SelectReEnd(pane, &start);
  WordbenchShowMessage(pane, line.c_str(), 1);
  return start.cpMin;
}

void colour_range(Pane pane, long from, long to, COLORREF colour) {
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
