// wbdev's whole-number option values: a bad one is refused before any
// work, with a message that names the option.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>

#include "devtools/run_checks.h"

namespace wb::wbdev {

template <class T>
bool option_number(const std::string& option, const std::string& text, uint64_t max, T& out) {
  uint64_t v = 0;
  std::string why;
  if (!parse_option_number(option, text, 0, max, v, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return false;
  }
  out = T(v);
  return true;
}

}  // namespace wb::wbdev
