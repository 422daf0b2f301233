// One directive of the UTF-16 printf (vformat_u16): its flags, width,
// precision and length, read on its own so the parse can be checked apart
// from the output.
#pragma once

#include <cstdarg>
#include <string>

namespace wb::format_detail {

enum class Len { none, hh, h, l, ll, j, z, t, L };

struct Directive {
  std::string flags;  // as written: "-+ #0"
  int width = -1;     // -1: none
  int precision = -1;
  bool left = false;
  Len len = Len::none;
};

// The arguments in a form steps can share (va_list itself may not be
// handed on and used again).
struct Args {
  va_list ap;
};

// Reads flags, width, precision and length from p (just past the '%'),
// taking '*' values from args; p is left on the conversion character.
Directive read_directive(const char16_t*& p, Args& args);

}  // namespace wb::format_detail
