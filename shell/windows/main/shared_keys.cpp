#include "shell/windows/main/shared_keys.h"

#include <cstdint>

#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/accelerators.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"

namespace wb {

namespace p = platform;

namespace {

constexpr int kContextSaveAnsi = 8102;

// A command of the main window on its text pane, made the current pane.
void to_text_pane(int command) {
  if (hBig == 0) return;
  if (hBigReRight) hReFocus = hBigReRight;
  p::window_host().send(hBig, p::WM_COMMAND, std::uintptr_t(command), 0);
}

}  // namespace

bool shared_key_command(int id) {
  switch (id) {
    case kAccelRefresh:
      if (hBig == 0) return false;
      p::window_host().send(hBig, p::WM_COMMAND, kRunAgain, 0);
      return true;
    case kAccelFind:
    case kAccelReplace:
      // The pane the keys are typed in is the one to search, clicked or not.
      if (Pane focused = p::focused_pane()) hReFocus = focused;
      ContextMenu(kContextFindReplace);
      return true;
    case kAccelSave: to_text_pane(kContextSaveAnsi); return true;
    case kAccelOpen: to_text_pane(kItemOpen); return true;
    default: return false;
  }
}

}  // namespace wb
