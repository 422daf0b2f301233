// The one counting algorithm behind the three families of gmake.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/gmake.h"
#include "platform/large_memory.h"

namespace wb::gmake_detail {

enum class Family { Single, Three, Four };

// Memory of one set (large tables: platform/large_memory.h); the family's
// globals point into it.
struct Storage {
  platform::LargeArray<char*> tok;
  size_t tok_cap = 0;  // pointers
  platform::LargeArray<char> maltok;
  size_t maltok_size = 0;
  platform::LargeArray<TokenCounter> g;
  size_t g_cap = 0;  // entries
  platform::LargeArray<char> malg;
  size_t malg_size = 0;
  // Grown past its settings: the set then holds what its memory holds.
  bool grown = false;
  bool created() const { return tok.get() != nullptr; }
};

// One set seen through its family's globals.
struct SetRef {
  Family family;
  int index;
  char**& tok_floor;
  char**& tok_nd;
  char*& maltok;
  size_t& maltok_offset;
  TokenCounter*& g_floor;
  TokenCounter*& g_nd;
  char*& malg;
  size_t& malg_offset;
  int64_t& malg_limit;
  uint32_t& tok_loop;
  uint32_t& tok_loop_save;
  uint32_t& bigarray_base;
  Storage& mem;
};

SetRef single_set();
SetRef set3(int i);   // ends the program for a number out of range
SetRef set4(int slot);

enum class Finish { Exact, Case, Alpha, AlphaCase };

void create(const SetRef& s);
void reset(const SetRef& s);
void release(const SetRef& s);
void put(const SetRef& s, const char* token, bool digits_test);
// What put and put_counted refuse, as the settings say when it is made.
struct PutFilter {
  int64_t max_len;
  bool drop_digits_only;
};
PutFilter put_filter(const SetRef& s, bool digits_test);
// put `count` times at once: filtered as put filters, appended as one entry.
// The view form is for texts that hold no NUL.
void put_counted(const SetRef& s, const char* token, uint32_t count, bool digits_test);
void put_counted(const SetRef& s, std::string_view token, uint32_t count, const PutFilter& f);
void merge_section(const SetRef& s);
void compact(const SetRef& s, bool ignore_case);
// The byte-exact compaction of the family; G4 writes its maintainer log
// line first.
void compact_exact(const SetRef& s);
// Appends {copy of text, count}; compacts a full set first and grows it
// when that frees no room.
void append_direct(const SetRef& s, const char* text, uint32_t count);
void append_direct(const SetRef& s, std::string_view text, uint32_t count);
void finish(const SetRef& s, Finish how);

// The orders the sets sort their entries in (gmake_sort.cpp): by the
// texts' bytes (cmp_g_strcmp_nm), without regard to case then by bytes
// (cmp_g_strcasecmp_nm), without regard to case then by count then by
// bytes (cmp_g_strcasecmp_nm_ct2), by count then bytes
// (cmp_g_strcmp_ct_nm), by count then without regard to case then bytes
// (cmp_g_strcasecmp_ct_nm), and by count with equal counts left in the
// order they had.
enum class EntryOrder { Bytes, Case, CaseCount, CountBytes, CountCase, CountStable };
void sort_entries(TokenCounter* first, TokenCounter* last, EntryOrder order);
// The entries' places (from `first`) in the order of their texts in the pool.
std::vector<uint32_t> pool_order(const TokenCounter* first, const TokenCounter* last);

}  // namespace wb::gmake_detail
