// Internal: the fixed tables behind calculate_suff_ct, init_bgtype_pos and
// init_ascii_POS_arrays.
#pragma once

#include <cstddef>
#include <functional>

#include "morphology/inflection_types.h"

namespace wb {

// Type ids written as "a-b, c, ..." (inclusive ranges).
struct PosRow {
  const char* ids;
  const char* text_utf8;
};
struct FlagRow {
  TypeFlagTable* table;
  const char* ids;
};
struct AddedTypeRow {
  const char* code;
  const char* twin;  // the fixed type whose rules it follows
};
extern const AddedTypeRow kAddedTypes[kAddedTypeCount];
extern const PosRow kPosRows[];
extern const size_t kPosRowCount;
extern const FlagRow kFlagRows[];
extern const size_t kFlagRowCount;

// Calls f for every id of a member text such as "160-190, 208-215, 233".
void for_each_id(const char* members, const std::function<void(int)>& f);

}  // namespace wb
