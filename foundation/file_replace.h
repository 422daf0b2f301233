// Writing a whole file safely: the bytes go into a temporary file in the
// same folder, which then replaces the file by a rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

// On failure the old file stays and `why` (when given) gets the reason.
bool save_file_replacing(const std::filesystem::path& file, std::string_view bytes,
                         std::string* why = nullptr);

}  // namespace wb
