// printf into a string of whatever length the text needs.
#pragma once

#include <cstdarg>
#include <string>

#include "foundation/common.h"

namespace wb {

// 1251 or ASCII formats, as printf.
std::string strf(const char* fmt, ...) WB_PRINTF(1, 2);
std::string vstrf(const char* fmt, va_list ap);
// The UTF-16 conventions of format_u16.
std::u16string format_w(const char16_t* fmt, ...);

}  // namespace wb
