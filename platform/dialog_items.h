// Controls of the dialogs: a dialog and a control number give the control's
// handle (GetDlgItem); a control that is a rich-text pane also gives the pane.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/message_box.h"

namespace wb::platform {

class RichPane;

// System error codes a failed look-up leaves behind.
enum : int { ERROR_INVALID_WINDOW_HANDLE = 1400, ERROR_CONTROL_ID_NOT_FOUND = 1421 };

class DialogItems {
 public:
  virtual ~DialogItems() = default;
  // The control's handle, or 0 with last_error() telling why.
  virtual Window get_dlg_item(Window dialog, int control_id) = 0;
  virtual RichPane* pane_of(Window control) = 0;  // null when not a pane
  // The dialog that holds the pane (GetParent); 0 when none.
  virtual Window dialog_of(const RichPane* pane) = 0;
  virtual int last_error() const = 0;
};

class MemoryDialogItems : public DialogItems {
 public:
  Window get_dlg_item(Window dialog, int control_id) override;
  RichPane* pane_of(Window control) override;
  Window dialog_of(const RichPane* pane) override;
  int last_error() const override { return last_error_; }

  void add_dialog(Window dialog) { dialogs_[dialog]; }
  // Adds the control (and its dialog); returns the handle it was given.
  Window add(Window dialog, int control_id, RichPane* pane = nullptr);
  void remove_dialog(Window dialog);
  void clear();

 private:
  std::map<Window, std::map<int, Window>> dialogs_;
  std::map<Window, RichPane*> panes_;
  Window next_handle_ = 0x10000;
  int last_error_ = 0;
};

DialogItems& dialog_items();
void set_dialog_items(DialogItems* d);  // nullptr restores the default
MemoryDialogItems& default_dialog_items();

}  // namespace wb::platform
