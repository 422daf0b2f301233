// Names the tools make from other names (a prefix and an input file's
// name, a copy beside an opened file) can pass the file system's limit on
// one name, which counts the bytes written: UTF-8. A name that fits is
// kept; a longer one loses its end (at a character boundary) and gets "~"
// and eight hex digits of a hash of the whole name before its extension,
// so that different long names stay apart and the file can be written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

inline constexpr size_t kNameBytesMax = 255;

std::string fitted_name(std::string_view utf8_name, size_t max_bytes = kNameBytesMax);
// The same for a 1251 name, measured as UTF-8; the result in 1251.
std::string fitted_name_1251(std::string_view name_1251, size_t max_bytes = kNameBytesMax);

}  // namespace wb
