// The shell's folder browser: the user picks a folder or cancels.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // The chosen folder's full path; nothing when the user cancels.
  virtual std::optional<std::u16string> choose_folder(Window owner) = 0;
};

// Answers from a script (cancel when the script is empty) and records owners.
class ScriptedFolderChooser : public FolderChooser {
 public:
  std::optional<std::u16string> choose_folder(Window owner) override;
  std::deque<std::optional<std::u16string>> answers;
  std::vector<Window> calls;
  void clear() {
    answers.clear();
    calls.clear();
  }
};

FolderChooser& folder_chooser();
void set_folder_chooser(FolderChooser* f);  // nullptr restores the default
ScriptedFolderChooser& default_folder_chooser();

}  // namespace wb::platform
