#include "foundation/token_bounds.h"

#include <functional>

namespace wb {

TextToken* sen_floor = nullptr;
TextToken* sen_nd = nullptr;
TextToken* sen_floorS = nullptr;
TextToken* sen_ndS = nullptr;
TextToken* sen_floorR = nullptr;
TextToken* sen_ndR = nullptr;
TextToken* sen_floor2 = nullptr;
TextToken* sen_nd2 = nullptr;

namespace {

// Pointers of different arrays are compared through std::less, which is a
// total order over all pointers.
bool inside(const TextToken* t, const TextToken* first, const TextToken* end) {
  std::less<const TextToken*> lt;
  return first && !lt(t, first) && lt(t, end);
}

}  // namespace

TokenTableBounds owning_token_table(const TextToken* token) {
  if (!token) return {};
  if (inside(token, sen_floor, sen_nd)) return {TokenTableKind::dictionary, sen_floor, sen_nd};
  if (inside(token, sen_floorS, sen_ndS)) return {TokenTableKind::subtitle, sen_floorS, sen_ndS};
  if (inside(token, sen_floorR, sen_ndR)) return {TokenTableKind::main, sen_floorR, sen_ndR};
  return {};
}

}  // namespace wb
