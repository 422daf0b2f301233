// Showing a folder to the user in the desktop's file manager.
#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace wb::platform {

class FolderOpener {
 public:
  virtual ~FolderOpener() = default;
  // false when the folder could not be shown.
  virtual bool open_folder(Window owner, const std::u16string& folder) = 0;
};

// Records the folders and opens nothing; `fail` makes every call fail.
class RecordingFolderOpener : public FolderOpener {
 public:
  bool open_folder(Window, const std::u16string& folder) override {
    opened.push_back(folder);
    return !fail;
  }
  void clear() {
    opened.clear();
    fail = false;
  }
  std::vector<std::u16string> opened;
  bool fail = false;
};

FolderOpener& folder_opener();
void set_folder_opener(FolderOpener* o);  // nullptr restores the default
RecordingFolderOpener& default_folder_opener();

}  // namespace wb::platform
