// The titles of the program's message boxes, named once, and the "Oops!"
// error box that most faults show.
#pragma once

#include <string_view>

#include "platform/message_box.h"

namespace wb::platform {

inline constexpr std::string_view kOopsTitle = "Oops!";
inline constexpr std::u16string_view kOopsTitleW = u"Oops!";
inline constexpr std::u16string_view kWarningTitleW = u"Warning!";

// An "Oops!" box with the error icon and an OK button; returns its answer.
int oops_box(Window owner, std::string_view text);  // 1251 text
int oops_box_w(Window owner, std::u16string_view text);

}  // namespace wb::platform
