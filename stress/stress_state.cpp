/*
 * Puts shared stress state back in one call: the other modules' resets run first, then the stress
 * suggestion source is set to null.
 */
#include "stress/stress_state.h"

#include "stress/clitic_tables.h"
#include "stress/context_stress.h"
#include "stress/learned_endings.h"
#include "stress/phrase_stress.h"
#include "stress/stress_sets.h"
#include "stress/unknown_stress.h"

namespace wb {

void reset_stress_state() {
  reset_fixed_stress_tables();
  reset_fixed_without_stress_ne();
  reset_context_stress_state();
  reset_phrase_stress_state();
  reset_learned_endings();
  set_stress_suggestion_source(nullptr);
}

}  // namespace wb
