// Fuzz input lines as murcli reads its files: UTF-8 lines in UTF-16.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "murcli/unicode_text.h"

namespace wb::fuzz {

inline std::vector<std::u16string> utf16_lines(std::string_view bytes) {
  std::vector<std::u16string> out;
  for (std::string_view line : split_lines(bytes)) out.push_back(murcli::utf8_to_utf16(line));
  return out;
}

}  // namespace wb::fuzz
