// The rule tables of pipeline/stress/rules/ (UTF-8), compiled in, in the
// order the pass needs them.
#pragma once

#include <string_view>

namespace wb::clause_rules_data {

extern const std::string_view kText;

}  // namespace wb::clause_rules_data
