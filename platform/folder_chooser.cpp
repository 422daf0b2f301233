/*
 * Keeps one process-wide pointer to the folder chooser in use; while it is null, callers get a
 * shared scripted chooser that hands out queued answers in order.
 */
#include "platform/folder_chooser.h"

namespace wb::platform {
namespace {
FolderChooser* g_chooser = nullptr;
}

std::optional<std::u16string> ScriptedFolderChooser::choose_folder(Window owner) {
  calls.push_back(owner);
  if (answers.empty()) return std::nullopt;
  // Taken out before pop_front destroys the front element.
  auto a = std::move(answers.front());
  answers.pop_front();
  return a;
}

ScriptedFolderChooser& default_folder_chooser() {
  static ScriptedFolderChooser chooser;
  return chooser;
}
FolderChooser& folder_chooser() { return g_chooser ? *g_chooser : default_folder_chooser(); }
void set_folder_chooser(FolderChooser* f) { g_chooser = f; }

}  // namespace wb::platform
