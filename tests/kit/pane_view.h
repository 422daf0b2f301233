// A pane's text with its format runs, compared whole, and the helpers that
// colour a stretch of it, for tests of panes and their copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rich_pane.h"

namespace wb::testkit {

inline platform::CharFormat colour(platform::COLORREF c, bool bold = false) {
  platform::CharFormat f;
  f.mask = platform::CFM_COLOR | platform::CFM_BOLD;
  f.color = c;
  f.effects = bold ? std::uint32_t(platform::CFE_BOLD) : 0u;
  return f;
}

inline void paint(platform::RichPane& pane, long from, long to, const platform::CharFormat& f) {
  pane.set_selection({from, to});
  pane.set_char_format(platform::SCF_SELECTION, f);
}

struct PaneView {
  std::u16string text;
  std::vector<platform::FormatRun> runs;
  bool operator==(const PaneView&) const = default;
};
inline PaneView view(const platform::RichPane& pane) { return {pane.get_text(), pane.format_runs(0, -1)}; }

}  // namespace wb::testkit
