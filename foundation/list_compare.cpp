/*
 * Ranks list records for sorting and binary search, by text through cp1251::icmp except for one
 * UTF-16 comparison and one by leading number. A null text ranks as an empty one throughout.
 * Records sorted with cmp_alpha can therefore be searched with cmp_g_void, as both apply the same
 * rule to the first text field. No state is kept between calls.
 */
#include "foundation/list_compare.h"

#include "text/cp1251.h"

namespace wb {

namespace {

const char* text_or_empty(const char* s) { return s ? s : ""; }

// The first field of a record that begins with a text pointer.
const char* first_text(const void* record) {
  return text_or_empty(*static_cast<const char* const*>(record));
}

long leading_number(const char* s) {
  if (!s) return 0;
  while (*s == ' ' || *s == '\t') ++s;
  bool neg = false;
  // Either sign is stepped over, but only '-' negates: "-5 x" gives -5, "+5" gives 5, "x5" gives
  // 0.
  if (*s == '-' || *s == '+') neg = *s++ == '-';
  long n = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    // Once n has twelve digits the rest are skipped, so longer numbers rank by their first twelve.
    if (n < 100000000000L) n = n * 10 + (*s - '0');
  }
  return neg ? -n : n;
}

}  // namespace

int cmp_g(const char* key, const WordPair& pair) {
  return cp1251::icmp(text_or_empty(key), text_or_empty(pair.key));
}
int cmp_g_void(const void* key, const void* record) {
  return cp1251::icmp(text_or_empty(static_cast<const char*>(key)), first_text(record));
}
int cmp_g_bg(const void* key, const void* record) { return cmp_g_void(key, record); }
int cmp_nt(const void* key, const void* record) { return cmp_g_void(key, record); }

int cmp_simple(const void* a, const void* b) {
  return cp1251::icmp(first_text(a), first_text(b));
}
int cmp_alpha_tn(const void* a, const void* b) {
  return cp1251::icmp(first_text(a), first_text(b));
}
int cmp_alpha(const void* a, const void* b) { return cmp_alpha_tn(a, b); }
int cmp_bsearch(const void* a, const void* b) { return cmp_alpha_tn(a, b); }

int cmp_alphaW(const void* a, const void* b) {
  const char16_t* x = *static_cast<const char16_t* const*>(a);
  const char16_t* y = *static_cast<const char16_t* const*>(b);
  if (!x) x = u"";
  if (!y) y = u"";
  while (*x && *x == *y) ++x, ++y;
  // The terminating zero takes part, so a prefix sorts first: "ab" against "abc" gives 0 - 99.
  return int(*x) - int(*y);
}

int cmp_alpha3(const SentencePair& a, const SentencePair& b) {
  return cp1251::icmp(text_or_empty(a.en), text_or_empty(b.en));
}
int cmp_alpha3_void(const void* a, const void* b) {
  return cmp_alpha3(*static_cast<const SentencePair*>(a), *static_cast<const SentencePair*>(b));
}
int cmp_3(const char* key, const SentencePair& pair) {
  return cp1251::icmp(text_or_empty(key), text_or_empty(pair.en));
}
int cmp_3_void(const void* key, const void* record) {
  return cmp_3(static_cast<const char*>(key), *static_cast<const SentencePair*>(record));
}

int cmp_num_comment(const WordPair& a, const WordPair& b) {
  long na = leading_number(a.value), nb = leading_number(b.value);
  // Compared, not subtracted, since a difference of longs may not fit an int; 12 against 5 gives
  // -1.
  if (na != nb) return na > nb ? -1 : 1;
  return cp1251::icmp(text_or_empty(a.key), text_or_empty(b.key));
}
int cmp_num_comment_void(const void* a, const void* b) {
  return cmp_num_comment(*static_cast<const WordPair*>(a), *static_cast<const WordPair*>(b));
}

}  // namespace wb
