/*
 * Carries an error that ends the program from the throw to its box, saving the user's text on the
 * way. end_on_event_error runs the keeper through keep_user_text_now, adds the outcome to the
 * error's text with kept_text_note and hands the result to fatal_exit. The keeper, the wording and
 * g_ending are shared by the whole process.
 */
#include "platform/fatal_error.h"

#include <utility>

#include "platform/box_title.h"
#include "text/cp1251.h"

namespace wb::platform {

namespace {
TextKeeper& keeper() {
  static TextKeeper k;
  return k;
}
KeptTextWording& wording() {
  static KeptTextWording w;
  return w;
}
bool g_ending = false;
}  // namespace

// The line for what() is built here, since what() returns a bare pointer that must stay valid as
// long as the error does.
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

void set_text_keeper(TextKeeper k) { keeper() = std::move(k); }

void set_kept_text_wording(KeptTextWording w) { wording() = std::move(w); }

KeptText keep_user_text_now() {
  KeptText kept;
  // Without a keeper both fields stay empty, which reads as nothing to keep; calling an empty
  // function would throw and be reported as a failed save.
  if (!keeper()) return kept;
  try {
    kept = keeper()();
  } catch (const std::exception& x) {
    kept.failure = cp1251::utf8_to_utf16(x.what());
  }
  return kept;
}

std::u16string kept_text_line(const KeptText& kept) {
  // A file name wins over a failure when both are set.
  if (!kept.file.empty()) return wording().saved + kept.file;
  if (!kept.failure.empty()) return wording().not_saved + kept.failure;
  return {};
}

std::u16string kept_text_note(std::u16string_view error_text, const KeptText& kept) {
  std::u16string text(error_text);
  const std::u16string line = kept_text_line(kept);
  if (!line.empty()) text += u"\r\n\r\n" + line;
  return text;
}

void end_on_event_error(const FatalError& e) {
  if (g_ending) {
    // Raised again under the box: no second box, no second save.
    set_message_box_host(&default_message_box_host());
    fatal_exit(e);
  }
  // Set before the save and the box, since either may let an event handler fail and come back
  // here. It is not reset, as fatal_exit does not return.
  g_ending = true;
  fatal_exit(e.owner(), kept_text_note(e.text(), keep_user_text_now()), e.caption(), e.exit_code());
}

void end_on_event_exception(const std::exception& e) {
  end_on_event_error(FatalError(0, cp1251::utf8_to_utf16(e.what()), kOopsTitleW, 1));
}

}  // namespace wb::platform
