/*
 * Binds the default context services to the stress library and keeps the one shared set that
 * clause rules ask and tests replace. unknown_adj stays unset here, and an unset std::function
 * throws when called, so test it first.
 */
#include "pipeline/stress/clause_context.h"

#include "stress/context_stress.h"

namespace wb {

ContextListHooks default_context_hooks() {
  ContextListHooks h;
  h.stress_from_conc = [](const TextToken* token, std::string& form) {
    return get_stress_from_conc(token, form, nullptr, 1) != nullptr;
  };
  h.concat_no = [](int before, int after, const char* b2, const char* b1, const char* w,
                   const char* a1, const char* a2, std::string& value) {
    const WordPair* p = is_tsen_in_concat_NO(before, after, b2, b1, w, a1, a2);
    if (!p) return false;
    value = p->value ? p->value : "";
    return true;
  };
  return h;
}

ContextListHooks& clause_context_hooks() {
  static ContextListHooks h = default_context_hooks();
  return h;
}

}  // namespace wb
