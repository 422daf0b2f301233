#include "stress/stress_state.h"

#include "stress/stress_sets.h"

namespace wb {

void reset_stress_state() { reset_fixed_stress_tables(); }

}  // namespace wb
