/*
 * Plays back scripted answers to file dialogs and hands out the installed chooser, or the scripted
 * one when none is set.
 */
#include "platform/file_chooser.h"

namespace wb::platform {
namespace {
FileChooser* g_chooser = nullptr;
}

std::optional<std::u16string> ScriptedFileChooser::choose_file(Window, const FileDialogRequest& r) {
  requests.push_back(r);
  // A queued empty answer and an empty queue both mean cancel; the request is recorded either way.
  if (answers.empty()) return std::nullopt;
  auto a = std::move(answers.front());
  answers.pop_front();
  return a;
}

ScriptedFileChooser& default_file_chooser() {
  static ScriptedFileChooser chooser;
  return chooser;
}
FileChooser& file_chooser() { return g_chooser ? *g_chooser : default_file_chooser(); }
void set_file_chooser(FileChooser* f) { g_chooser = f; }

}  // namespace wb::platform
