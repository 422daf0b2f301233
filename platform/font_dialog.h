// The font dialog: the user picks a face, size, weight and effects starting
// from a given font, or cancels. A colour chosen in the dialog is not part
// of the answer.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/window_host.h"

namespace wb::platform {

class FontDialog {
 public:
  virtual ~FontDialog() = default;
  // The chosen font (unchecked: font_spec_valid tells whether it can be
  // made); nothing when the user cancels.
  virtual std::optional<FontSpec> choose_font(Window owner, const FontSpec& initial) = 0;
};

// Answers from a script (cancel when the script is empty) and records each
// call's owner and starting font.
class ScriptedFontDialog : public FontDialog {
 public:
  std::optional<FontSpec> choose_font(Window owner, const FontSpec& initial) override;
  struct Call {
    Window owner = 0;
    FontSpec initial;
  };
  std::deque<std::optional<FontSpec>> answers;
  std::vector<Call> calls;
  void clear() {
    answers.clear();
    calls.clear();
  }
};

FontDialog& font_dialog();
void set_font_dialog(FontDialog* d);  // nullptr restores the default
ScriptedFontDialog& default_font_dialog();

}  // namespace wb::platform
