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

// A name an option takes (a folder, a file, a program): an empty one, or
// one that is an option's name ("--results --pane" would make a folder
// named "--pane" and lose the option), is refused, naming the option; a
// file whose name begins with "-" is given with its folder ("./--pane").
inline bool option_name_value(const std::string& option, const std::string& value) {
  if (!value.empty() && value[0] != '-') return true;
  std::cerr << "wbdev: " << option << " needs a name, "
            << (value.empty() ? std::string("not an empty one") : "not the option " + value)
            << (value.empty() ? "" : " (a name that begins with \"-\" is given as ./" + value + ")") << "\n";
  return false;
}

}  // namespace wb::wbdev
