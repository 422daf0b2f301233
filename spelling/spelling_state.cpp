#include "spelling/spelling_state.h"

#include "spelling/user_lists.h"

namespace wb {

void reset_spelling_state() { reset_user_lists(); }

}  // namespace wb
