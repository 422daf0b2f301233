/*
 * Passes the text to the message box call for its encoding, with a fixed title and style.
 */
#include "platform/box_title.h"

namespace wb::platform {

int oops_box(Window owner, std::string_view text) {
  return message_box_a(owner, text, kOopsTitle, MB_OK | MB_ICONERROR);
}

int oops_box_w(Window owner, std::u16string_view text) {
  return message_box(owner, text, kOopsTitleW, MB_OK | MB_ICONERROR);
}

}  // namespace wb::platform
