// Saves of the user's text (the text pane through File > Save and the
// question before it is replaced, a pane's fixed copy and RTF copy, the
// correction log beside them): through the one save path
// (foundation/file_replace.h), the boxes of a failure in the interface's
// language (shell/files/file_refusals.h).
#pragma once

#include <filesystem>
#include <string_view>

namespace wb {

// Writes the whole file; false after a box that names the file and why:
// a FIFO, a socket or a device in its place (never written, never waited
// on), or a failed save (the old file kept).
bool save_user_text_or_say(const std::filesystem::path& file, std::string_view bytes);

}  // namespace wb
