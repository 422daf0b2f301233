// Errors that end the program. Library code raises them (raise_fatal); the
// error travels up to the start-up (or a program's main), which shows the
// box and ends the process through fatal_exit (platform/message_box.h), the
// one place that ends the program on an error.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/message_box.h"

namespace wb::platform {

class FatalError : public std::exception {
 public:
  FatalError(Window owner, std::u16string_view text, std::u16string_view caption, int exit_code);
  Window owner() const { return owner_; }
  const std::u16string& text() const { return text_; }
  const std::u16string& caption() const { return caption_; }
  int exit_code() const { return exit_code_; }
  // "caption: text" in UTF-8.
  const char* what() const noexcept override { return line_.c_str(); }

 private:
  Window owner_;
  std::u16string text_, caption_;
  int exit_code_;
  std::string line_;
};

// Throws the error (the box is shown by whoever ends the program).
[[noreturn]] void raise_fatal(Window owner, std::u16string_view text, std::u16string_view caption,
                              int exit_code);
// The same with Windows-1251 texts.
[[noreturn]] void raise_fatal_a(Window owner, std::string_view text, std::string_view caption,
                                int exit_code);

// Shows the error's box and ends the process with its exit code.
[[noreturn]] void fatal_exit(const FatalError& e);

// Runs body; a FatalError escaping it ends the process through fatal_exit.
// For the main functions of programs.
template <class Body>
auto run_or_exit(Body&& body) {
  try {
    return body();
  } catch (const FatalError& e) {
    fatal_exit(e);
  }
}

}  // namespace wb::platform
