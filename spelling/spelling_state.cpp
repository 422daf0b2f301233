#include "spelling/spelling_state.h"

#include "spelling/bg_suggest_internal.h"
#include "spelling/user_lists.h"

namespace wb {

void reset_spelling_state() {
  reset_user_lists();
  bgs::reset_deep_index();
}

}  // namespace wb
