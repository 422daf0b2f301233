// The newest list stamp given (ListInfo::stamp, list_store_types.h).
#pragma once

#include <cstdint>

namespace wb {

// Moves at every write by the store's writers, every load and every reset,
// so a cache of many rows can tell in one compare that none of them was
// written through the store since.
uint64_t last_list_stamp();

}  // namespace wb
