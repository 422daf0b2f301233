// The element of the word-list store and of the settings pair store.
#pragma once

namespace wb {

// Key and value point into a loaded list text that lives until the process
// ends. A null value means "no value" (not an empty one).
struct WordPair {
  const char* key = nullptr;
  const char* value = nullptr;
};

}  // namespace wb
