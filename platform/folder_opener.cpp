/*
 * Holds the folder opener in use behind a pointer that owns nothing; while it is null, the shared
 * recording opener answers.
 */
#include "platform/folder_opener.h"

namespace wb::platform {
namespace {
FolderOpener* g_opener = nullptr;
}

RecordingFolderOpener& default_folder_opener() {
  static RecordingFolderOpener opener;
  return opener;
}
FolderOpener& folder_opener() { return g_opener ? *g_opener : default_folder_opener(); }
void set_folder_opener(FolderOpener* o) { g_opener = o; }

}  // namespace wb::platform
