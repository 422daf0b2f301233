/*
 * Puts the platform layer's process-wide state back to its start in one call. For a service that
 * has an in-memory default object, two things are reset: which implementation is installed, and
 * what the default object itself holds. The remaining settings are plain values, set back to null,
 * an empty optional or an empty object.
 */
#include "platform/platform_state.h"

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialog_items.h"
#include "platform/event_pump.h"
#include "platform/fatal_error.h"
#include "platform/file_chooser.h"
#include "platform/file_replace.h"
#include "platform/folder_chooser.h"
#include "platform/folder_opener.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"
#include "platform/message_watch.h"
#include "platform/process.h"
#include "platform/status_label.h"
#include "platform/web_opener.h"
#include "platform/window_host.h"

namespace wb::platform {

void reset_platform_state() {
  // The installed services go back to the in-memory forms.
  set_message_box_host(nullptr);
  set_status_labels(nullptr);
  set_dialog_items(nullptr);
  set_event_pump(nullptr);
  set_folder_chooser(nullptr);
  set_folder_opener(nullptr);
  set_web_opener(nullptr);
  // This default is emptied field by field: the opened entries and the prepared answer are
  // separate, and either would otherwise carry over.
  default_web_opener().opened.clear();
  default_web_opener().answer = {};
  default_folder_opener().clear();
  set_font_dialog(nullptr);
  set_file_chooser(nullptr);
  default_message_box_host().clear();
  set_clipboard(nullptr);
  default_clipboard().reset();
  default_status_labels().clear();
  default_dialog_items().clear();
  default_event_pump().clear();
  default_folder_chooser().clear();
  default_font_dialog().clear();
  default_file_chooser().clear();
  set_clock(nullptr);
  set_window_host(nullptr);
  default_window_host().reset();
  set_save_fault(std::nullopt);
  forget_cleared_folders();
  set_text_keeper({});
  set_kept_text_wording({});
  set_message_watch({});
  // Also turns real priority changes off again; a nice value already applied to the process stays.
  reset_process_priority_requests();
}

}  // namespace wb::platform
