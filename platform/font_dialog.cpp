/*
 * Holds the font dialog in use, falling back to a shared scripted one while the pointer is null.
 */
#include "platform/font_dialog.h"

namespace wb::platform {
namespace {
FontDialog* g_dialog = nullptr;
}

std::optional<FontSpec> ScriptedFontDialog::choose_font(Window owner, const FontSpec& initial) {
  // Recorded before the script is looked at, so a call that ends as a cancel is logged too.
  calls.push_back({owner, initial});
  if (answers.empty()) return std::nullopt;
  auto a = std::move(answers.front());
  answers.pop_front();
  return a;
}

ScriptedFontDialog& default_font_dialog() {
  static ScriptedFontDialog dialog;
  return dialog;
}
FontDialog& font_dialog() { return g_dialog ? *g_dialog : default_font_dialog(); }
void set_font_dialog(FontDialog* d) { g_dialog = d; }

}  // namespace wb::platform
