// The system clipboard as a helper program reads it: murcli does not load
// Qt at every start, so -c runs "clipboard-text" (the platform layer's Qt
// clipboard, installed next to the program), which writes the clipboard's
// text as UTF-8 and exits 0, or writes why there is none and exits 2.
#pragma once

#include <string>

#include "platform/clipboard.h"

namespace wb::murcli {

class ClipboardTool {
 public:
  explicit ClipboardTool(std::string program) : program_(std::move(program)) {}
  // The clipboard holding the helper's text, or null with the reason.
  platform::Clipboard* read(std::string& reason);

 private:
  std::string program_;
  platform::MemoryClipboard clipboard_;
};

// The helper beside the program file.
std::string ClipboardToolPath(const std::string& program_path);

}  // namespace wb::murcli
