#include "foundation/list_store.h"

namespace wb {

long arl_nd = 0;

}  // namespace wb
