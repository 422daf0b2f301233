// The predicates and actions the clause stress rules may name (the rule
// language's hooks: name_guard, noun_veto, context_veto, ...; actions
// comparative, ...), made once for the pass (clause_rule_hooks), and the
// small text helpers the pass and its hooks share.
#pragma once

#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "pipeline/stress/clause_rules.h"

namespace wb {

RuleHooks make_clause_hooks();

namespace clause_pass_detail {

// A 1251 literal as a string (a plain call: static strings built from
// literals are then not tried as constants).
inline std::string owned(std::string_view literal) { return std::string(literal); }

inline bool is_space(char c) { return ascii_space.has(c); }

// The word holds a stress mark.
inline bool has_mark(std::string_view w) {
  return w.find('`') != std::string_view::npos || w.find('\'') != std::string_view::npos;
}

}  // namespace clause_pass_detail
}  // namespace wb
