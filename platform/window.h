// The window handle as every layer passes it around.
#pragma once

#include <cstdint>

namespace wb::platform {

// An opaque window handle; 0 is "no window".
using Window = std::uintptr_t;

}  // namespace wb::platform
