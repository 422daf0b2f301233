#include "shell/startup/clipboard_capture.h"

#include <string>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/shell_windows.h"

namespace wb {

namespace p = platform;

namespace {
// The main window's "Клипборд" and "On" boxes.
constexpr int kClipboardBox = 1247, kActiveBox = 1208;
}  // namespace

void on_clipboard_change() {
  p::Clipboard& cb = p::clipboard();
  if (!isCopyTranslate_gl || cb.holds_own_copy()) return;
  gl_isFromClipboard = 1;
  if (!gl_TRANSLATE_CLIPBOARD) return;
  if (!cb.open(0)) return;  // held by another program: not taken
  std::u16string text;
  if (cb.is_format_available(p::CF_TEXT) || cb.is_format_available(p::CF_OEMTEXT) ||
      cb.is_format_available(p::CF_UNICODETEXT)) {
    if (auto block = cb.get_data(p::CF_UNICODETEXT)) text = p::block_text_w(*block);
  }
  cb.close();
  if (text.empty()) return;
  // The taskbar button of the window the text goes to draws attention.
  Window target = gl_SPELLING_MODE && hBig != 0 ? hBig : hMain;
  if (target != 0) p::window_host().flash_window(target);
  if (!gl_SPELLING_MODE) {
    if (hAddReShort) p::set_text_ex(hAddReShort, text, p::ST_DEFAULT);
    return;
  }
  if (hBig == 0 || !hBigReRight) return;
  if (gl_AUTO_CLIPBOARD_DISABLE && !fg_run_first) {  // one capture only
    p::window_host().set_item_checked(hBig, kClipboardBox, false);
    gl_TRANSLATE_CLIPBOARD = 0;
  }
  fg_run_first = 0;
  p::window_host().to_foreground(hBig);
  p::window_host().set_item_checked(hBig, kActiveBox, true);
  gl_search_start = gl_word_start = 0;
  gl_log.clear();
  gl_log_ct = gl_log_ct2 = 0;
  gl_0A = gl_0D = gl_0D0A = gl_fg_utf8header = gl_fg_ansi = 0;
  fg_from_clipboard = 1;
  hBigReRight->set_event_mask(hBigReRight->event_mask() | p::ENM_CHANGE);
  // Undoable: Ctrl+Z brings back what the user had there.
  p::set_text_ex(hBigReRight, text, p::ST_KEEPUNDO);
}

}  // namespace wb
