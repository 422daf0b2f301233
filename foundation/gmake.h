// Counting sets: the distinct texts of a token stream with their counts.
//
// Tokens are buffered by sections; a full section is sorted and merged into
// the set's entries; finishing merges once more (optionally without regard
// to case) and sorts the entries. Three families share one algorithm:
//   - the single set (gmake1, PutInG, FinishGmake, ...),
//   - family 3: sets 0..4 of which set 1 is used (gmake3(1), PutInG3, ...),
//   - G4: 100 slots whose numbers are fixed per user (gmake4(slot), ...).
// A finished set is read as the entries from g_floor up to g_nd (g_floor3[i]
// / g_nd3[i], g_floor4[slot] / g_nd4[slot]) or searched with cmp_in_g /
// cmpcase_in_g.
//
// Sizes come from the option table: MAX_UNIQUE_TOKENS, AVER_LEN,
// TOKENS_IN_SECTION, MAX_TOKEN_LENGTH (G4: MAX4[slot], AVER4[slot],
// TOKENS_IN_SECTION4, MAX_TOKEN_LENGTH4) and DIGITS_ONLY_TOKENS. Memory is
// sized when a set is created; later changes of the keys never make a set
// use more than it holds.
//
// A section that overflows the set is rolled back, the set compacted and the
// section merged again. An overflow that compaction cannot cure grows the
// set (at least twice its entries and pool; the entries' texts move, so
// pointers into a set are good only until the next add); from then on the
// set holds what its memory holds, whatever the keys say. Only when that
// memory cannot be had does the program end (box "Oops!", exit code 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace wb {

namespace gmake_detail {
struct SetRef;
}

struct TokenCounter {
  char* text;      // in the set's entry pool
  uint32_t count;  // occurrences
};

inline constexpr int kGmake3Sets = 5;
inline constexpr int kGmake4Slots = 100;

// ------------------------------------------------------------ single set
// Fill positions are byte offsets from the pool start; malg_limit is the
// offset beyond which a section overflows (it may be negative for tiny
// pools).
extern char** tok_floor;      // section buffer: pointers to buffered tokens
extern char** tok_nd;
extern char* maltok;          // token pool
extern size_t maltok_offset;
extern TokenCounter* g_floor; // entries
extern TokenCounter* g_nd;
extern char* malg;            // entry pool
extern size_t malg_offset;
extern int64_t malg_limit;
extern uint32_t tok_loop, tok_loop_save;
extern uint32_t bigarray_base;  // entries after the last compaction

// -------------------------------------------------------------- family 3
extern char** tok_floor3[kGmake3Sets];
extern char** tok_nd3[kGmake3Sets];
extern char* maltok3[kGmake3Sets];
extern size_t maltok_offset3[kGmake3Sets];
extern TokenCounter* g_floor3[kGmake3Sets];
extern TokenCounter* g_nd3[kGmake3Sets];
extern char* malg3[kGmake3Sets];
extern size_t malg_offset3[kGmake3Sets];
extern int64_t malg_limit3[kGmake3Sets];
extern uint32_t tok_loop3[kGmake3Sets], tok_loop_save3[kGmake3Sets];
extern uint32_t bigarray_base3[kGmake3Sets];

// -------------------------------------------------------------------- G4
extern char** tok_floor4[kGmake4Slots];
extern char** tok_nd4[kGmake4Slots];
extern char* maltok4[kGmake4Slots];
extern size_t maltok_offset4[kGmake4Slots];
extern TokenCounter* g_floor4[kGmake4Slots];
extern TokenCounter* g_nd4[kGmake4Slots];
extern char* malg4[kGmake4Slots];
extern size_t malg_offset4[kGmake4Slots];
extern int64_t malg_limit4[kGmake4Slots];
extern uint32_t tok_loop4[kGmake4Slots], tok_loop_save4[kGmake4Slots];
extern uint32_t bigarray_base4[kGmake4Slots];
// Capacity and average length per slot; set by init_gmake4_limits at
// start-up. A caller may lower or raise them before the slot is created.
extern int32_t MAX4[kGmake4Slots];
extern int32_t AVER4[kGmake4Slots];
extern uint8_t gl_fg_gmake4_created[kGmake4Slots];
// End of the entries at the last rollback or when the array was last full.
extern TokenCounter* g_nd_save4[kGmake4Slots];
extern uint32_t g_loop4[kGmake4Slots];  // maintainer log lines per slot

// Sets every MAX4 to MAX_UNIQUE_TOKENS4 and every AVER4 to AVER_LEN.
void init_gmake4_limits();

// ------------------------------------------------------------ operations
// Create: gmake1 / gmake3 on an existing set, like gmake4 on an existing
// slot, empty it. Adding to a set that was never created creates it.
void gmake1();
void ResetGmake();
void PutInG(const char* token);
// The longest token PutInG takes (MAX_TOKEN_LENGTH); those of PutInG3
// (MAX_TOKEN_LENGTH) and PutInG4 (MAX_TOKEN_LENGTH4). A longer token is
// left out of the set: its caller names it.
int64_t single_set_max_token();
int64_t set3_max_token(int i);
int64_t set4_max_token(int slot);
void tok_to_g();
void g_to_g();
void g_to_g_case();
void FinishGmake();
void FinishGmakeCase();
void FinishGmakeAlpha();
void FinishGmakeAlphaCase();
// Writes the single set to the file "raw" + name: "%u %s  %-uc\r\n" per entry.
void write_raw(const char16_t* name);

int gmake3(int i);
int ResetGmake3(int i);
void PutInG3(int i, const char* token);
void tok_to_g3(int i);
void g_to_g3(int i);
void g_to_g_case3(int i);
void FinishGmake3(int i);
void FinishGmakeCase3(int i);
void FinishGmakeAlpha3(int i);
void FinishGmakeAlphaCase3(int i);

int gmake4(int slot);
int ResetGmake4(int slot);  // creates a slot that does not exist yet
void PutInG4(int slot, const char* token);
void PutInG4_digits(int slot, const char* token);  // digits-only tokens too
// A token counted `count` times at once (callers that counted a text
// themselves): filtered as PutInG / PutInG3 / PutInG4 filter, stored as one
// entry that merges with equal ones when the set compacts or finishes.
void PutInG_n(const char* token, uint32_t count);
void PutInG3_n(int i, const char* token, uint32_t count);
void PutInG4_n(int slot, const char* token, uint32_t count);
// The same puts for a caller that puts many texts into one set and knows
// their lengths (texts that hold no NUL). The filters' settings are read
// when the object is made: make one per run of puts.
class CountedPuts {
 public:
  static CountedPuts single();       // as PutInG_n
  static CountedPuts set3(int i);    // as PutInG3_n
  static CountedPuts set4(int slot); // as PutInG4_n
  static CountedPuts set4_digits(int slot);  // as PutInG4_digits, counted
  CountedPuts(CountedPuts&&) noexcept;
  ~CountedPuts();
  void put(std::string_view token, uint32_t count) const;
  // True for a token put() leaves out (too long, or digits alone where the
  // settings drop those). Reads only what the object holds: safe on any
  // thread.
  bool refuses(std::string_view token) const;
  // Both refuse the same tokens.
  bool same_filter(const CountedPuts& o) const {
    return max_len_ == o.max_len_ && drop_digits_only_ == o.drop_digits_only_;
  }

 private:
  CountedPuts(const gmake_detail::SetRef& set, bool digits_test);
  std::unique_ptr<const gmake_detail::SetRef> set_;
  int64_t max_len_;
  bool drop_digits_only_;
};
// Appends an entry {copy of text, count} without buffering or merging. A
// full array or pool is compacted first; when that frees no room the set
// grows (the G4 overflow box only when it cannot). Returns the slot.
int PutInG4_ct(int slot, const char* text, uint32_t count);
void tok_to_g4(int slot);
void g_to_g4(int slot);
void g_to_g_case4(int slot);
void FinishGmake4(int slot);
void FinishGmakeCase4(int slot);
void FinishGmakeAlpha4(int slot);
void FinishGmakeAlphaCase4(int slot);

// Frees every set and clears all counters and flags (tests, shutdown).
void gmake_release_all();
// Frees the single set (the shutdown duty); a later PutInG re-creates it.
void gmake_release_single();

// --------------------------------------------------------- comparators
// qsort/bsearch style. Entry comparators take `const TokenCounter*`; the
// key of cmp_in_g / cmpcase_in_g is the text itself (`const char*`), of
// cmp_tok_strcmp_nm a `char* const*`. Case-insensitive means
// cp1251::icmp. Every sorting comparator is a strict weak order; where the
// named keys tie, byte order of the texts decides, so orders are total.
int cmp_in_g(const void* key, const void* entry);
int cmpcase_in_g(const void* key, const void* entry);
int cmp_tok_strcmp_nm(const void* a, const void* b);
int cmp_g_strcmp_nm(const void* a, const void* b);
int cmp_g_strcasecmp_nm(const void* a, const void* b);       // then byte order
int cmp_g_pointer_nm(const void* a, const void* b);
int cmp_g_ct(const void* a, const void* b);                  // count descending only
int cmp_g_strcmp_ct_nm(const void* a, const void* b);        // count desc, bytes
int cmp_g_strcasecmp_ct_nm(const void* a, const void* b);    // count desc, icase, bytes
int cmp_g_strcasecmp_nm_ct2(const void* a, const void* b);   // icase, count desc, bytes
int cmp_g_strcasecmp_nm_ct(const void* a, const void* b);    // the same order

// Binary search of a sorted range; null when absent. find_in_g needs byte
// order, find_case_in_g the FinishGmakeAlphaCase order.
TokenCounter* find_in_g(TokenCounter* floor, TokenCounter* nd, const char* text);
TokenCounter* find_case_in_g(TokenCounter* floor, TokenCounter* nd, const char* text);

// Test hook: allocations of more bytes than the limit fail (0 = no limit).
void set_gmake_alloc_limit(size_t bytes);

}  // namespace wb
