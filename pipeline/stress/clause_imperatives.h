// The imperative groups of the clause stress pass: the verb after "бих
// могъл да", a form that the clause shows is not an imperative, and an
// imperative joined by "и" to a verb that can only be an imperative.
#pragma once

#include "pipeline/stress/clause_rules.h"

namespace wb {

// Adds the predicates and actions these groups name:
//   action bih_mogal               the verb after "бих могъл да"
//   action nonimperative           forbidden_imperative, or another finite
//                                  verb in the clause
//   imperative_only_before()       a verb of b_str_verb_imperative_only
//                                  from the clause start up to T-2
//   imperative_only_after()        "и" later in the clause and such a verb
void add_imperative_hooks(RuleHooks& hooks);

}  // namespace wb
