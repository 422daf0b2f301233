// Compiled-in tables of the stress of unknown words.
#pragma once

#include <string_view>
#include <vector>

namespace wb::unknown_tables {

// ";"-separated UTF-8 words.
std::string_view foreign_bases();
std::string_view foreign_always_bases();
// "prefix stressed" pairs separated by ";".
std::string_view prefix_text();

// Endings made of a base and every ending of a family; `not_always` names
// the bases whose derived endings take no half stress in every word.
struct Family {
  std::string_view endings;
  std::string_view bases;
  std::string_view not_always;
};
const std::vector<Family>& families();

}  // namespace wb::unknown_tables
