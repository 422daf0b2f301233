// Pane helpers the lower subsystems use: colouring a range without waking
// the pane's owner, replacing the whole text, the first word of an entry
// field, and the caret to the top. A null pane makes each do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rich_pane.h"
#include "base/shell_state.h"

namespace wb {

using platform::COLORREF;

// Gives [first, end) the format (mask: CFM_ bits; effects: CFE_ bits) with
// the pane's notifications off; hides the selection and leaves it on the range.
void ColorRangeOn(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour,
                  std::uint32_t effects);

// Replaces the whole text (UTF-16, any line ends); the undo history is
// dropped; notifications as the event mask says; the focus stays.
void WideToREdef(Pane pane, std::u16string_view text);

// The first word of the pane's first line: up to the first blank or line
// end, after blanks are squeezed. Empty for an empty or all-blank pane.
std::u16string GetREFirstToken(Pane pane);
// The same into a caller buffer of `capacity` units (terminator included);
// a longer word is cut.
void GetREFirstToken(Pane pane, char16_t* out, std::size_t capacity);

// Empty selection at 0, scrolled to the top; the focus stays.
void move_carret_to_the_start(Pane pane);

}  // namespace wb
