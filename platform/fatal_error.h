// Errors that end the program. Library code raises them (raise_fatal); the
// error travels up to the start-up (or a program's main), which shows the
// box and ends the process through fatal_exit (platform/message_box.h), the
// one place that ends the program on an error. Once the windows run, the
// guard of each event handler (guard_event) takes the error instead: it
// keeps the user's text, then shows the box and ends the same way.
#pragma once

#include <exception>
#include <functional>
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

// ------------------------------------------------------ after start-up
// Errors raised while the event loop runs (from a dialog procedure, a pane
// notice, a timer or the socket handler) must not cross the loop: the
// handler's guard ends the program there, after the user's text is kept.

// Where the keeper put the user's text: the file, or (empty file) why it
// could not; both empty when there was nothing to keep.
struct KeptText {
  std::u16string file;
  std::u16string failure;
};
// Saves the user's text; installed by the program once its windows exist.
using TextKeeper = std::function<KeptText()>;
void set_text_keeper(TextKeeper keeper);  // empty: none

// Keeps the user's text now through the keeper (nothing is kept when none is
// installed); an exception from the keeper becomes the failure. Also for a
// command that is about to replace the text.
KeptText keep_user_text_now();
// The two lines' wording in the interface's language (English by default).
struct KeptTextWording {
  std::u16string saved = u"Your text is saved in ";
  std::u16string not_saved = u"Your text could not be saved: ";
};
void set_kept_text_wording(KeptTextWording wording);
// "<saved><file>", or "<not_saved><why>"; empty when there was nothing to
// keep.
std::u16string kept_text_line(const KeptText& kept);
// The box text of an error that ends the program after start-up: the
// error's text, then where the user's text was kept (or why it was not).
std::u16string kept_text_note(std::u16string_view error_text, const KeptText& kept);

// Keeps the user's text through the keeper, shows the error's box naming
// where, and ends the process with the error's exit code (fatal_exit). An
// error raised again while this runs (the box lets events through) ends the
// process at once with its own exit code.
[[noreturn]] void end_on_event_error(const FatalError& e);
// Any other exception: the box "Oops!" with its text, exit code 1.
[[noreturn]] void end_on_event_exception(const std::exception& e);

// Runs an event handler of the event loop; an error leaving it ends the
// program through end_on_event_error.
template <class Body>
auto guard_event(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const FatalError& e) {
    end_on_event_error(e);
  } catch (const std::exception& e) {
    end_on_event_exception(e);
  }
}

}  // namespace wb::platform
