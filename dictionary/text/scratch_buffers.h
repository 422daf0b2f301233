// The large shared scratch buffers of the dictionary and report printers:
// bF (Windows-1251 text) and bW (UTF-16 text). Like glMsg they have no
// owner: any operation may overwrite them; read them right after the call
// that filled them.
#pragma once

#include <cstddef>

namespace wb {

inline constexpr size_t kBFSize = 3000000;  // bytes
inline constexpr size_t kBWSize = 3000000;  // UTF-16 units (6,000,000 bytes)

extern char bF[kBFSize];
extern char16_t bW[kBWSize];

}  // namespace wb
