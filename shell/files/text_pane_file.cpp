#include "shell/files/text_pane_file.h"

#include <optional>
#include <string>

#include "base/last_file.h"
#include "base/pane_handles.h"
#include "platform/rich_pane.h"

namespace wb {

namespace p = platform;

namespace {

// The text pane's text as a file held it last (none: no file holds any).
std::optional<std::u16string> g_held;

}  // namespace

void text_held_by_file(Pane pane) {
  if (!pane) return;
  p::set_modify(pane, false);
  if (pane == hBigReRight) g_held = p::get_text(pane);
}

void text_pane_loaded_from(std::u16string_view file) {
  gl_text_fileW = file;
  text_held_by_file(hBigReRight);
}

void text_pane_from_no_file() {
  gl_text_fileW.clear();
  g_held.reset();
}

bool text_pane_unsaved() {
  const Pane pane = hBigReRight;
  if (!pane || !pane->modified() || pane->text_length() == 0) return false;
  return !g_held || p::get_text(pane) != *g_held;
}

void reset_text_pane_file_state() { g_held.reset(); }

}  // namespace wb
