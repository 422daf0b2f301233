#include "platform/fatal_error.h"

#include "text/cp1251.h"

namespace wb::platform {

FatalError::FatalError(Window owner, std::u16string_view text, std::u16string_view caption,
                       int exit_code)
    : owner_(owner),
      text_(text),
      caption_(caption),
      exit_code_(exit_code),
      line_(cp1251::utf16_to_utf8(caption) + ": " + cp1251::utf16_to_utf8(text)) {}

void raise_fatal(Window owner, std::u16string_view text, std::u16string_view caption,
                 int exit_code) {
  throw FatalError(owner, text, caption, exit_code);
}

void raise_fatal_a(Window owner, std::string_view text, std::string_view caption, int exit_code) {
  raise_fatal(owner, cp1251::to_utf16(text), cp1251::to_utf16(caption), exit_code);
}

void fatal_exit(const FatalError& e) {
  fatal_exit(e.owner(), e.text(), e.caption(), e.exit_code());
}

}  // namespace wb::platform
