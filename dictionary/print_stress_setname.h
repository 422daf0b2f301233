// The stress line of a Bulgarian word for the information panes: the entry
// of the first stress list that holds the word, with the list's label, the
// spoken spelling and two markers, appended in colour to a pane.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

// One row of the search order: the list, its label and the colour of the
// stressed part. A second list (may be -1) gives the label `label_also`
// when it also holds the word.
struct StressSetRow {
  int b_row;
  const char* label;
  COLORREF colour;
  int also_row = -1;
  const char* label_also = nullptr;
  bool maintainer_only = false;
};

// The search order of print_stress_setname.
extern const StressSetRow kStressSetRows[14];

inline constexpr size_t kStressLineMax = 127;  // characters of the stress line

// Appends "<word> [<corpus count>] <stressed> (<label>) (<spoken>)<markers>"
// and a line break to the pane when a stress list holds the word; 1 then.
// 0 when none does, or (after an "Oops!" box) when the entry has no value.
int8_t print_stress_setname(Pane pane, const char* word);

}  // namespace wb
