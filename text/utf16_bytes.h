// UTF-16 text as file bytes, two per unit, without a byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace wb::cp1251 {

// An odd last byte is dropped.
std::u16string utf16_from_bytes(std::string_view bytes, bool big_endian);
std::string utf16le_bytes(std::u16string_view utf16);

}  // namespace wb::cp1251
