// The file-open dialog: the user picks one file to read, or cancels.
//
// A filter pairs the text the user sees with its pattern; "*.*" matches
// every file, also one without a dot in its name. The chosen path comes back
// whole, however long (there is no path buffer to outgrow).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

struct FileFilter {
  std::u16string caption;  // "Text Files (*.txt)"
  std::u16string pattern;  // "*.txt"; several are joined with ';'
  bool operator==(const FileFilter&) const = default;
};

struct OpenFileRequest {
  std::vector<FileFilter> filters;  // the first is chosen at the start
  std::u16string folder;            // where the dialog starts
  std::u16string default_extension; // added to a typed name without one ("txt")
  bool must_exist = true;           // the file and its folder
  bool operator==(const OpenFileRequest&) const = default;
};

class FileOpenDialog {
 public:
  virtual ~FileOpenDialog() = default;
  // The chosen file's full path; nothing when the user cancels.
  virtual std::optional<std::u16string> open_file(Window owner, const OpenFileRequest& request) = 0;
};

// Answers from a script (cancel when the script is empty) and records each
// call's owner and request.
class ScriptedFileOpenDialog : public FileOpenDialog {
 public:
  std::optional<std::u16string> open_file(Window owner, const OpenFileRequest& request) override;
  struct Call {
    Window owner = 0;
    OpenFileRequest request;
  };
  std::deque<std::optional<std::u16string>> answers;
  std::vector<Call> calls;
  void clear() {
    answers.clear();
    calls.clear();
  }
};

FileOpenDialog& file_open_dialog();
void set_file_open_dialog(FileOpenDialog* d);  // nullptr restores the default
ScriptedFileOpenDialog& default_file_open_dialog();

}  // namespace wb::platform
