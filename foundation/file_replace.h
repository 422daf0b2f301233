// Whole-file saves that never leave a half-written file: the bytes go to a
// temporary file in the same folder, which then replaces the file by a
// rename. On failure the old file stays as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

// Writes a whole file through a temporary file in its folder and a rename;
// on failure the old file stays and the reason is given.
bool save_file_replacing(const std::filesystem::path& file, std::string_view bytes,
                         std::string* why = nullptr);

// The same; a failure is shown in a box ("Cannot save <file>, reason: ...
// The old file is kept.") and false returned.
bool save_file_or_say(const std::filesystem::path& file, std::string_view bytes);

}  // namespace wb
