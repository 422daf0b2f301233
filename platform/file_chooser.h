// The common dialogs for opening and saving a file: the user picks a path
// or cancels.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

// One entry of a dialog's type list: its caption and its patterns
// ("*.srt;*.sub").
struct FileFilter {
  std::u16string caption;
  std::u16string patterns;
  bool operator==(const FileFilter&) const = default;
};

struct FileDialogRequest {
  bool save = false;                // the save dialog (else the open dialog)
  std::u16string folder;            // initial folder; empty: the dialog's own choice
  std::u16string name;              // proposed file name (save)
  std::vector<FileFilter> filters;  // the first is selected
  std::u16string default_extension; // added to a name typed without one
  // Open: the file must exist. Save: an existing file is replaced only
  // after the user confirms it.
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen file's full path; nothing when the user cancels.
  virtual std::optional<std::u16string> choose_file(Window owner, const FileDialogRequest& r) = 0;
};

// Answers from a script (cancel when the script is empty) and records the
// requests.
class ScriptedFileChooser : public FileChooser {
 public:
  std::optional<std::u16string> choose_file(Window owner, const FileDialogRequest& r) override;
  std::deque<std::optional<std::u16string>> answers;
  std::vector<FileDialogRequest> requests;
  void clear() {
    answers.clear();
    requests.clear();
  }
};

FileChooser& file_chooser();
void set_file_chooser(FileChooser* f);  // nullptr restores the default
ScriptedFileChooser& default_file_chooser();

}  // namespace wb::platform
