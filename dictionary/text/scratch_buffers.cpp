/*
 * Defines the shared scratch arrays, which start filled with zeros.
 */
#include "dictionary/text/scratch_buffers.h"

namespace wb {

char bF[kBFSize];
char16_t bW[kBWSize];

}  // namespace wb
