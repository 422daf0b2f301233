// The word-list store: the pair stores arl / arl3 with their descriptor
// tables (list_store_types.h), the row tables (list_tables.h), the loading
// at start-up (list_store_load.h) and the sentence-pair reader.
#pragma once

#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/sentence_pairs.h"

namespace wb {

// Slots of the store in use (pairs and spare slots); the list reader's
// store-full test adds its own count to it.
extern long arl_nd;

}  // namespace wb
