#include "shell/windows/main/main_font.h"

#include <optional>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"

namespace wb {

namespace p = platform;

p::FontSpec hFontLeft, hFontRight, hFontBot, hFontInfoTop, hFontInfoBot;

namespace {

p::WindowHost& host() { return p::window_host(); }

// The program's font as start-up makes it.
p::FontSpec program_font() { return {u"Microsoft Sans Serif", gl_FONT_SIZE > 0 ? gl_FONT_SIZE : 8, 500}; }

p::FontSpec& shared_font() {
  if (hFont.face.empty()) hFont = program_font();
  return hFont;
}

// The font variable of a pane: the main and info windows' panes have their
// own, every other pane shares hFont.
p::FontSpec& font_of(Pane pane) {
  if (pane && pane == hBigReLeft) return hFontLeft;
  if (pane && pane == hBigReRight) return hFontRight;
  if (pane && pane == hBigReBot) return hFontBot;
  if (pane && pane == hInfoReTop) return hFontInfoTop;
  if (pane && pane == hInfoReBot) return hFontInfoBot;
  return shared_font();
}

// The control number of a pane in its dialog (0 when it has none): the
// dialogs number their controls from 1000 on.
int control_of(Window dialog, Pane pane) {
  for (int id = 1000; id < 2000; ++id)
    if (host().item_pane(dialog, id) == pane) return id;
  return 0;
}

bool give(Window w, int id, const p::FontSpec& f) { return w != 0 && host().set_item_font(w, id, f); }

// 9794 and 9795: the dialog starts from the target's font; a cancel
// changes nothing, a font that cannot be made says so and changes nothing.
void choose(Window w, bool current_only) {
  Pane pane = hReFocus;
  if (current_only && !pane) return;
  p::FontSpec& target = current_only ? font_of(pane) : shared_font();
  if (target.face.empty()) target = program_font();
  const std::optional<p::FontSpec> chosen = p::font_dialog().choose_font(w, target);
  if (!chosen) return;
  if (!p::font_spec_valid(*chosen)) {
    p::oops_box_w(hMain, u"Bad Font");
    return;
  }
  target = *chosen;
  if (current_only) {
    const Window dialog = p::dialog_items().dialog_of(pane);
    if (const int id = control_of(dialog, pane)) give(dialog, id, target);
    return;
  }
  for (int id : {kBigReLeft, kBigReRight, kBigReBot}) give(w, id, target);
  if (hInfo != 0 && host().is_window(hInfo))
    for (int id : {kInfoReTop, kInfoReBot}) give(hInfo, id, target);
}

}  // namespace

const p::FontSpec& shared_pane_font() { return shared_font(); }

bool main_font_command(Window w, int id) {
  switch (id) {
    case kItemFontAll: choose(w, false); return true;
    case kItemFontCurrent: choose(w, true); return true;
    case kItemFontBottom8:
      if (!give(w, kBigReBot, {u"Microsoft Sans Serif", 8, 500}))
        p::message_box(hMain, u"Bad Font", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
      return true;
    default: return false;
  }
}

void reset_main_font_state() { hFontLeft = hFontRight = hFontBot = hFontInfoTop = hFontInfoBot = {}; }

}  // namespace wb
