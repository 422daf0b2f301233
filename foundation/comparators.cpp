/*
 * Orders word pairs by key, then value, through cp1251::icmp; the other pair forms forward to
 * cmp_alpha2, whose last subtraction gives -1, 0 or 1 when a value is missing.
 */
#include "foundation/comparators.h"

#include "text/cp1251.h"

namespace wb {

int cmp_key(const char* a, const char* b) { return cp1251::icmp(a, b); }

int cmp_alpha2(const WordPair& a, const WordPair& b) {
  if (int c = cp1251::icmp(a.key, b.key)) return c;
  if (a.value && b.value) return cp1251::icmp(a.value, b.value);
  return (a.value != nullptr) - (b.value != nullptr);
}

int cmp_alpha2_void(const void* a, const void* b) {
  return cmp_alpha2(*static_cast<const WordPair*>(a), *static_cast<const WordPair*>(b));
}

}  // namespace wb
