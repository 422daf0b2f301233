// Whole-file saves that never leave a half-written file, through the one
// save path of platform/file_replace.h: the bytes go to a uniquely named
// temporary file in the same folder, flushed to disk, which then replaces
// the file by a rename. On failure the old file stays as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_replace.h"

namespace wb {

// Writes a whole file through a temporary file in its folder and a rename;
// on failure the old file stays and the reason is given.
using platform::save_file_replacing;

// The same; a failure is shown in a box ("Cannot save <file>, reason: ...
// The old file is kept.") and false returned.
bool save_file_or_say(const std::filesystem::path& file, std::string_view bytes);

}  // namespace wb
