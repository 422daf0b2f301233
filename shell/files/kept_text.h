// Keeps the user's text when the program must end on an error after
// start-up: the main window's text pane is saved as UTF-8 (with byte-order
// mark, CR LF line ends, so that opening it again loads it as it was)
// beside the file the text came from (gl_text_fileW) as "<name>_saved.txt",
// or, with no such file or when its folder takes no file, in the start
// folder as "wordbench_saved.txt". An existing file is never replaced: the name gets
// "_2", "_3", ... before ".txt" instead. Saved through the one save path
// (platform/file_replace.h).
#pragma once

#include <filesystem>
#include <string>

#include "platform/fatal_error.h"

namespace wb {

// Where the text went (nothing when the pane is missing or empty).
platform::KeptText keep_user_text();

// The first free name for `stem` + ".txt" in folder (stem_2.txt, ... when
// taken); empty when a hundred are taken.
std::filesystem::path free_file_name(const std::filesystem::path& folder, const std::string& stem);

}  // namespace wb
