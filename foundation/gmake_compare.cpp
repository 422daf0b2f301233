// Comparators and searches over counting-set entries, and the raw dump.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/common.h"
#include "foundation/gmake.h"
#include "text/cp1251.h"

namespace wb {

namespace {
// Orders counting-set entries for C-style sort and search callbacks, looks texts up by binary
// search, and dumps the single set to a file. The comparators take untyped pointers, read text and
// count through one cast, and break ties in a fixed sequence. A lookup works only while the
// entries stand in the order its comparator uses, so sorting by count rules it out.
const TokenCounter& entry(const void* p) { return *static_cast<const TokenCounter*>(p); }
int bytes(const char* a, const char* b) { return std::strcmp(a, b); }
int sign(int v) { return (v > 0) - (v < 0); }
// Count descending.
int by_count(uint32_t a, uint32_t b) { return a > b ? -1 : a < b ? 1 : 0; }
// Returns 0 only for byte-identical texts, so spellings that differ just in case still get a fixed
// order.
int icase_then_bytes(const char* a, const char* b) {
  int c = cp1251::icmp(a, b);
  return c != 0 ? c : bytes(a, b);
}
}  // namespace

// The two arguments differ in kind: bsearch passes the bare text first and an array entry second,
// so this cannot serve as a sort comparator.
int cmp_in_g(const void* key, const void* e) { return bytes(static_cast<const char*>(key), entry(e).text); }

int cmpcase_in_g(const void* key, const void* e) {
  return cp1251::icmp(static_cast<const char*>(key), entry(e).text);
}

// Elements here are the buffered text pointers themselves, hence the extra dereference.
int cmp_tok_strcmp_nm(const void* a, const void* b) {
  return bytes(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

int cmp_g_strcmp_nm(const void* a, const void* b) { return bytes(entry(a).text, entry(b).text); }

int cmp_g_strcasecmp_nm(const void* a, const void* b) { return icase_then_bytes(entry(a).text, entry(b).text); }

int cmp_g_pointer_nm(const void* a, const void* b) {
  const char* x = entry(a).text;
  const char* y = entry(b).text;
  // std::less orders pointers even into unrelated blocks, where a plain < is not guaranteed to.
  return std::less<const char*>()(x, y) ? -1 : std::less<const char*>()(y, x) ? 1 : 0;
}

int cmp_g_ct(const void* a, const void* b) { return by_count(entry(a).count, entry(b).count); }

int cmp_g_strcmp_ct_nm(const void* a, const void* b) {
  int c = by_count(entry(a).count, entry(b).count);
  return c != 0 ? c : bytes(entry(a).text, entry(b).text);
}

int cmp_g_strcasecmp_ct_nm(const void* a, const void* b) {
  int c = by_count(entry(a).count, entry(b).count);
  return c != 0 ? c : icase_then_bytes(entry(a).text, entry(b).text);
}

// For example, "ab" 9, "Ab" 5, "ab" 5 is sorted order: the higher count leads, then bytes settle
// equal counts.
int cmp_g_strcasecmp_nm_ct2(const void* a, const void* b) {
  int c = cp1251::icmp(entry(a).text, entry(b).text);
  if (c == 0) c = by_count(entry(a).count, entry(b).count);
  return c != 0 ? sign(c) : bytes(entry(a).text, entry(b).text);
}

// Texts alphabetically, equal texts by count descending. Computed directly
// rather than by comparing formatted "text + other count" strings, which
// needed buffers sized by the token length and was no consistent order for
// texts with control bytes.
int cmp_g_strcasecmp_nm_ct(const void* a, const void* b) { return cmp_g_strcasecmp_nm_ct2(a, b); }

TokenCounter* find_in_g(TokenCounter* floor, TokenCounter* nd, const char* text) {
  if (!floor || !text || nd <= floor) return nullptr;
  return static_cast<TokenCounter*>(std::bsearch(text, floor, size_t(nd - floor), sizeof(TokenCounter), cmp_in_g));
}

// Needs case-insensitive order; when several spellings match, which one is returned is
// unspecified.
TokenCounter* find_case_in_g(TokenCounter* floor, TokenCounter* nd, const char* text) {
  if (!floor || !text || nd <= floor) return nullptr;
  return static_cast<TokenCounter*>(
      std::bsearch(text, floor, size_t(nd - floor), sizeof(TokenCounter), cmpcase_in_g));
}

void write_raw(const char16_t* name) {
  FILE* f = make_flw(u"raw", name ? name : u"");
  unsigned n = 0;
  // Entries go out in their current order, numbered from 1; a null floor writes none.
  for (TokenCounter* e = g_floor; e && e != g_nd; ++e) std::fprintf(f, "%u %s  %-uc\r\n", ++n, e->text, e->count);
  std::fflush(f);
  closefilew(f, name ? name : u"");
}

}  // namespace wb
