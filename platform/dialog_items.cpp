/*
 * Keeps a table of dialogs in memory: one map leads from dialog and control number to a handle, a
 * second from handle to pane. add fills both, the look-ups read them, and remove_dialog empties
 * both together. dialog_items hands out the installed table or, when there is none, one built on
 * first use.
 */
#include "platform/dialog_items.h"

namespace wb::platform {
namespace {
DialogItems* g_items = nullptr;
}

Window MemoryDialogItems::get_dlg_item(Window dialog, int control_id) {
  auto d = dialogs_.find(dialog);
  if (d == dialogs_.end()) {
    last_error_ = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  auto c = d->second.find(control_id);
  if (c == d->second.end()) {
    last_error_ = ERROR_CONTROL_ID_NOT_FOUND;
    return 0;
  }
  // Success resets the code, so last_error() tells of the latest get_dlg_item; pane_of and
  // dialog_of leave it alone.
  last_error_ = 0;
  return c->second;
}

Window MemoryDialogItems::dialog_of(const RichPane* pane) {
  if (!pane) return 0;
  for (auto& [dialog, controls] : dialogs_)
    for (auto& [id, h] : controls) {
      auto it = panes_.find(h);
      if (it != panes_.end() && it->second == pane) return dialog;
    }
  return 0;
}

RichPane* MemoryDialogItems::pane_of(Window control) {
  auto it = panes_.find(control);
  return it == panes_.end() ? nullptr : it->second;
}

Window MemoryDialogItems::add(Window dialog, int control_id, RichPane* pane) {
  Window h = next_handle_++;
  dialogs_[dialog][control_id] = h;
  if (pane) panes_[h] = pane;
  return h;
}

void MemoryDialogItems::remove_dialog(Window dialog) {
  auto d = dialogs_.find(dialog);
  if (d == dialogs_.end()) return;
  // The pane entries go first, because the dialog's control list is what tells which handles were
  // its own.
  for (auto& [id, h] : d->second) panes_.erase(h);
  dialogs_.erase(d);
}

void MemoryDialogItems::clear() {
  dialogs_.clear();
  panes_.clear();
  last_error_ = 0;
}

MemoryDialogItems& default_dialog_items() {
  static MemoryDialogItems items;
  return items;
}
DialogItems& dialog_items() { return g_items ? *g_items : default_dialog_items(); }
void set_dialog_items(DialogItems* d) { g_items = d; }

}  // namespace wb::platform
