// What the corpus searches write into panes: text appended at the end and
// ranges tinted.
#pragma once

#include <cstdint>
#include <string>

#include "base/pane_helpers.h"
#include "foundation/pane_output.h"

namespace wb::corpus_panes {

inline void tint(Pane pane, long a, long b, platform::COLORREF c) {
  ColorRangeOn(pane, a, b, platform::CFM_COLOR, c, 0);
}

// Appends text and `breaks` line breaks; returns where the text starts.
inline long append(Pane pane, const std::string& text, std::uint8_t breaks) {
  const long at = GetReEndOffset(pane);
  WordbenchShowMessage(pane, text.c_str(), breaks);
  return at;
}

}  // namespace wb::corpus_panes
