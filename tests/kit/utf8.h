// UTF-8 test text as Windows-1251 and back, for the fixtures and the tests
// that use them.
#pragma once

#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace wb::testkit {

// 1251 text shown as UTF-8, and UTF-8 test text as 1251.
inline std::string u8(std::string_view s) { return cp1251::to_utf8(s); }
inline std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

}  // namespace wb::testkit
