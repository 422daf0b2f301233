// The word-list store.
#pragma once

namespace wb {

// Slots of the store in use (pairs and spare slots); the list reader's
// store-full test adds its own count to it.
extern long arl_nd;

}  // namespace wb
