// The context-list services the clause stress pass and its rule hooks
// ask: by default the stress library's context stress; tests put their
// own in.
#pragma once

#include <functional>
#include <string>

#include "foundation/token_bounds.h"

namespace wb {

// The services (get_stress_from_conc, is_tsen_in_concat_NO by default);
// unset members answer "nothing".
struct ContextListHooks {
  // The chosen form from the concatenation lists for the token, or false.
  std::function<bool(const TextToken* token, std::string& form)> stress_from_conc;
  // The value of the concatenation exception entry for the context, or
  // false: (before, after, bare-2, bare-1, W, bare+1, bare+2).
  std::function<bool(int before, int after, const char* b2, const char* b1, const char* w,
                     const char* a1, const char* a2, std::string& value)>
      concat_no;
  // is_unknown_adj of the text pipeline: an unknown word with an adjective
  // ending.
  std::function<bool(const char* word)> unknown_adj;
};
ContextListHooks& clause_context_hooks();
ContextListHooks default_context_hooks();

}  // namespace wb
