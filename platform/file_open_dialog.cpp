/*
 * Plays back scripted answers to the file-open dialog and hands out the installed dialog, or the
 * scripted one when none is set.
 */
#include "platform/file_open_dialog.h"

namespace wb::platform {
namespace {
FileOpenDialog* g_dialog = nullptr;
}

std::optional<std::u16string> ScriptedFileOpenDialog::open_file(Window owner, const OpenFileRequest& request) {
  // Recorded before the script is looked at, so cancelled calls are kept too.
  calls.push_back({owner, request});
  if (answers.empty()) return std::nullopt;
  auto a = std::move(answers.front());
  answers.pop_front();
  return a;
}

ScriptedFileOpenDialog& default_file_open_dialog() {
  static ScriptedFileOpenDialog dialog;
  return dialog;
}
FileOpenDialog& file_open_dialog() { return g_dialog ? *g_dialog : default_file_open_dialog(); }
void set_file_open_dialog(FileOpenDialog* d) { g_dialog = d; }

}  // namespace wb::platform
