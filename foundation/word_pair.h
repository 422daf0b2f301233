// The element of the word-list store and of the settings pair store.
#pragma once

#include "foundation/text_ref.h"

namespace wb {

// Key and value point into a loaded list text that lives until the process
// ends. A null value means "no value" (not an empty one). Both read and
// assign like `const char*`; each is held in 32 bits (text_ref.h).
struct WordPair {
  TextRef key;
  TextRef value;
};
static_assert(sizeof(WordPair) == 8, "the store holds millions of pairs");

}  // namespace wb
