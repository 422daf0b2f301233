// Small text and type-code helpers shared by the spoken-spelling and
// stress-set code.
#pragma once

#include <initializer_list>
#include <string_view>

namespace wb::spoken {

// Comparisons without regard to case (cp1251 folding).
bool ends_ci(std::string_view word, std::string_view ending);
bool same_ci(std::string_view a, std::string_view b);
bool contains_ci(std::string_view text, std::string_view part);

// True when the type's code is the pattern, or the pattern is a bare code
// and the type is one of its aspect variants (az, az_, da, da_; 186az_no
// for 186). A pattern that carries its suffix names only itself.
bool code_matches(int type_id, std::string_view pattern);
bool code_in(int type_id, std::initializer_list<std::string_view> patterns);

}  // namespace wb::spoken
