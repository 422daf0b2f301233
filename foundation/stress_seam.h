// The stress service used by the translation lines and the user lists: the
// stressed form of a Bulgarian word with the name of the list that gave it
// (stress_plus_setname). The stress library lies above foundation and
// installs it at start-up (install_stress_sets_services); before that every
// word is "not known".
#pragma once

#include <cstddef>
#include <functional>

namespace wb {

inline constexpr size_t kStressSetnameSize = 128;  // the output of the hook

// (1251 word, output of kStressSetnameSize bytes) -> length written. An
// empty output (result 0) means that no stress list knows the word.
using StressPlusSetnameFn = std::function<int(const char* word, char* out)>;

// The installed service; empty means "not known" for every word.
extern StressPlusSetnameFn stress_plus_setname_hook;

// Puts back the default (no service).
void reset_stress_plus_setname_hook();

// Calls the hook: the output is emptied first, an empty or null word gives 0
// without a call, and the result is the length of the terminated output
// (never past kStressSetnameSize - 1 bytes, whatever the hook returned).
int call_stress_plus_setname(const char* word, char* out);

}  // namespace wb
