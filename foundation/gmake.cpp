// The three families of counting sets: their globals and entry points.
#include "foundation/gmake.h"

#include <cstdio>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake_internal.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"

namespace wb {

char** tok_floor = nullptr;
char** tok_nd = nullptr;
char* maltok = nullptr;
size_t maltok_offset = 0;
TokenCounter* g_floor = nullptr;
TokenCounter* g_nd = nullptr;
char* malg = nullptr;
size_t malg_offset = 0;
int64_t malg_limit = 0;
uint32_t tok_loop = 0, tok_loop_save = 0;
uint32_t bigarray_base = 0;

// Parallel arrays with the roles of the single set's globals: index i in each of them belongs to
// the same set.
char** tok_floor3[kGmake3Sets];
char** tok_nd3[kGmake3Sets];
char* maltok3[kGmake3Sets];
size_t maltok_offset3[kGmake3Sets];
TokenCounter* g_floor3[kGmake3Sets];
TokenCounter* g_nd3[kGmake3Sets];
char* malg3[kGmake3Sets];
size_t malg_offset3[kGmake3Sets];
int64_t malg_limit3[kGmake3Sets];
uint32_t tok_loop3[kGmake3Sets], tok_loop_save3[kGmake3Sets];
uint32_t bigarray_base3[kGmake3Sets];

char** tok_floor4[kGmake4Slots];
char** tok_nd4[kGmake4Slots];
char* maltok4[kGmake4Slots];
size_t maltok_offset4[kGmake4Slots];
TokenCounter* g_floor4[kGmake4Slots];
TokenCounter* g_nd4[kGmake4Slots];
char* malg4[kGmake4Slots];
size_t malg_offset4[kGmake4Slots];
int64_t malg_limit4[kGmake4Slots];
uint32_t tok_loop4[kGmake4Slots], tok_loop_save4[kGmake4Slots];
uint32_t bigarray_base4[kGmake4Slots];
// Zero until init_gmake4_limits has run, so that call has to come before the first slot is
// created.
int32_t MAX4[kGmake4Slots];
int32_t AVER4[kGmake4Slots];
uint8_t gl_fg_gmake4_created[kGmake4Slots];
TokenCounter* g_nd_save4[kGmake4Slots];
uint32_t g_loop4[kGmake4Slots];

namespace gmake_detail {
namespace {
// One Storage per set, paired by index with the globals above and handed on as the last member of
// its SetRef.
Storage single_mem;
Storage mem3[kGmake3Sets];
Storage mem4[kGmake4Slots];

// Must not return: set3 and set4 index their arrays right after the check. A long __FILE__ path
// cuts the text short at 159 characters instead of overrunning the buffer.
[[noreturn]] void no_such_set(const char* family, int i) {
  char text[160];
  std::snprintf(text, sizeof text, "%s:%d: counting set %d of %s does not exist\r\n", __FILE__, __LINE__, i,
                family);
  platform::raise_fatal_a(0, text, platform::kOopsTitle, -1);
}
}  // namespace

// The members are matched by position. Neighbours such as tok_floor and tok_nd have the same type,
// so swapping them would still compile; keep the order the same here, in set3 and in set4.
SetRef single_set() {
  return {Family::Single, 0,      tok_floor, tok_nd,   maltok,        maltok_offset, g_floor,
          g_nd,           malg,   malg_offset, malg_limit, tok_loop, tok_loop_save, bigarray_base,
          single_mem};
}

// The index is checked before any array is touched: 0 to 4 pass, while -1 or 5 ends in
// no_such_set.
SetRef set3(int i) {
  if (i < 0 || i >= kGmake3Sets) no_such_set("family 3", i);
  return {Family::Three, i,          tok_floor3[i],  tok_nd3[i],        maltok3[i],
          maltok_offset3[i], g_floor3[i], g_nd3[i],  malg3[i],          malg_offset3[i],
          malg_limit3[i], tok_loop3[i], tok_loop_save3[i], bigarray_base3[i], mem3[i]};
}

// The entry points that take a slot come through here, so this is their range check: 0 to 99 pass,
// 100 does not.
SetRef set4(int slot) {
  if (slot < 0 || slot >= kGmake4Slots) no_such_set("G4", slot);
  return {Family::Four,        slot,           tok_floor4[slot],     tok_nd4[slot],
          maltok4[slot],       maltok_offset4[slot], g_floor4[slot], g_nd4[slot],
          malg4[slot],         malg_offset4[slot],   malg_limit4[slot], tok_loop4[slot],
          tok_loop_save4[slot], bigarray_base4[slot], mem4[slot]};
}

}  // namespace gmake_detail

using namespace gmake_detail;

// Overwrites all slots, so a caller's own MAX4 or AVER4 has to be set after this call and before
// the slot is created.
void init_gmake4_limits() {
  for (int i = 0; i < kGmake4Slots; ++i) {
    MAX4[i] = option_int(opt_row::MAX_UNIQUE_TOKENS4);
    AVER4[i] = option_int(opt_row::AVER_LEN);
  }
}

void gmake1() { create(single_set()); }
void ResetGmake() { reset(single_set()); }
// The last argument turns on the digits-only test; PutInG4_digits is the put that passes false.
void PutInG(const char* token) { put(single_set(), token, true); }
// Only the length limit is wanted, so the filter is asked for without the digits-only test.
int64_t single_set_max_token() { return put_filter(single_set(), false).max_len; }
void PutInG_n(const char* token, uint32_t count) { put_counted(single_set(), token, count, true); }
void tok_to_g() { merge_section(single_set()); }
void g_to_g() { compact_exact(single_set()); }
void g_to_g_case() { compact(single_set(), true); }
// The finishing calls of all three families share one routine; the Finish value alone tells it how
// to merge and sort.
void FinishGmake() { finish(single_set(), Finish::Exact); }
void FinishGmakeCase() { finish(single_set(), Finish::Case); }
void FinishGmakeAlpha() { finish(single_set(), Finish::Alpha); }
void FinishGmakeAlphaCase() { finish(single_set(), Finish::AlphaCase); }

// Hands the index back, so the call can stand where the set's number is needed.
int gmake3(int i) {
  create(set3(i));
  return i;
}
int ResetGmake3(int i) {
  reset(set3(i));
  return i;
}
void PutInG3(int i, const char* token) { put(set3(i), token, true); }
int64_t set3_max_token(int i) { return put_filter(set3(i), false).max_len; }
void PutInG3_n(int i, const char* token, uint32_t count) { put_counted(set3(i), token, count, true); }
void tok_to_g3(int i) { merge_section(set3(i)); }
void g_to_g3(int i) { compact_exact(set3(i)); }
void g_to_g_case3(int i) { compact(set3(i), true); }
void FinishGmake3(int i) { finish(set3(i), Finish::Exact); }
void FinishGmakeCase3(int i) { finish(set3(i), Finish::Case); }
void FinishGmakeAlpha3(int i) { finish(set3(i), Finish::Alpha); }
void FinishGmakeAlphaCase3(int i) { finish(set3(i), Finish::AlphaCase); }

int gmake4(int slot) {
  create(set4(slot));
  return slot;
}
int ResetGmake4(int slot) {
  // Taken before the flag is read: set4 stops a slot out of range, which would otherwise index
  // gl_fg_gmake4_created past its end.
  SetRef s = set4(slot);
  if (!gl_fg_gmake4_created[slot])
    create(s);
  else
    reset(s);
  return slot;
}
void PutInG4(int slot, const char* token) { put(set4(slot), token, true); }
int64_t set4_max_token(int slot) { return put_filter(set4(slot), false).max_len; }
void PutInG4_n(int slot, const char* token, uint32_t count) { put_counted(set4(slot), token, count, true); }
// Passes false, so a token of digits alone is kept whatever DIGITS_ONLY_TOKENS says; the length
// limit is still in the filter.
void PutInG4_digits(int slot, const char* token) { put(set4(slot), token, false); }
void tok_to_g4(int slot) { merge_section(set4(slot)); }
void g_to_g4(int slot) { compact_exact(set4(slot)); }
void g_to_g_case4(int slot) { compact(set4(slot), true); }
void FinishGmake4(int slot) { finish(set4(slot), Finish::Exact); }
void FinishGmakeCase4(int slot) { finish(set4(slot), Finish::Case); }
void FinishGmakeAlpha4(int slot) { finish(set4(slot), Finish::Alpha); }
void FinishGmakeAlphaCase4(int slot) { finish(set4(slot), Finish::AlphaCase); }

// The filter is worked out once and kept as two plain members, so a long run of puts does not read
// the options again. A setting changed later does not reach an object already made. The SetRef
// sits on the heap because the header only declares that type.
CountedPuts::CountedPuts(const SetRef& set, bool digits_test) : set_(std::make_unique<const SetRef>(set)) {
  const PutFilter f = put_filter(set, digits_test);
  max_len_ = f.max_len;
  drop_digits_only_ = f.drop_digits_only;
}
// Defaulted here and not in the header: destroying the unique_ptr needs the complete SetRef, which
// is known only in this file.
CountedPuts::CountedPuts(CountedPuts&&) noexcept = default;
CountedPuts::~CountedPuts() = default;
CountedPuts CountedPuts::single() { return CountedPuts(single_set(), true); }
// The qualification is needed: inside the class a plain set3 would find this static member, not
// the function that builds the SetRef. The same goes for set4.
CountedPuts CountedPuts::set3(int i) { return CountedPuts(gmake_detail::set3(i), true); }
CountedPuts CountedPuts::set4(int slot) { return CountedPuts(gmake_detail::set4(slot), true); }
CountedPuts CountedPuts::set4_digits(int slot) { return CountedPuts(gmake_detail::set4(slot), false); }

// Rebuilds the filter from the stored members, so put works with the same two values that refuses
// tests.
void CountedPuts::put(std::string_view token, uint32_t count) const {
  put_counted(*set_, token, count, PutFilter{max_len_, drop_digits_only_});
}

// A token exactly as long as the limit is accepted: with max_len_ 30, 30 bytes pass the length
// test and 31 are refused. The size is cast to the signed type of max_len_ so that the comparison
// is signed.
bool CountedPuts::refuses(std::string_view token) const {
  return int64_t(token.size()) > max_len_ || (drop_digits_only_ && is_digits_only(token));
}

// Applies neither the length nor the digits-only filter here. Null text adds nothing, but the slot
// number is still checked and returned.
int PutInG4_ct(int slot, const char* text, uint32_t count) {
  SetRef s = set4(slot);
  if (text) append_direct(s, text, count);
  return slot;
}

// Visits each index of both families, whether or not a set was created there, so release has to
// cope with a set that holds nothing.
void gmake_release_all() {
  release(single_set());
  for (int i = 0; i < kGmake3Sets; ++i) release(set3(i));
  for (int i = 0; i < kGmake4Slots; ++i) release(set4(i));
}

// Leaves family 3 and the G4 slots as they are.
void gmake_release_single() { release(single_set()); }

}  // namespace wb
