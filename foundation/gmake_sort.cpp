// The orders of counting-set entries, sorted by their first eight bytes
// (raw or folded) as numbers and only the entries that share those by the
// comparator: the same order as sorting by the comparator alone, whose
// keys are total, in a few linear passes instead of n log n text
// comparisons.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/gmake_internal.h"
#include "foundation/radix_sort.h"
#include "text/cp1251.h"

namespace wb::gmake_detail {

namespace {

struct Key {
  uint64_t head;
  uint32_t entry;
};

// The text's first eight bytes, folded or not, as a number that orders as
// they do (the bytes after the text's end are zero, below every byte).
uint64_t head_of(const char* t, bool fold) {
  uint64_t head = 0;
  for (int i = 0; i < 8 && t[i] != 0; ++i) {
    const uint8_t b = fold ? uint8_t(cp1251::to_lower(t[i])) : uint8_t(t[i]);
    head |= uint64_t(b) << (56 - 8 * i);
  }
  return head;
}

// The entries in the order of `keys`.
void place(TokenCounter* first, const std::vector<Key>& keys) {
  std::vector<TokenCounter> sorted(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) sorted[i] = first[keys[i].entry];
  std::copy(sorted.begin(), sorted.end(), first);
}

// Sorted by `less`, whose first key is the text's bytes (folded when
// `fold`): by the heads, then each run of equal heads by `less`.
template <class Less>
void sort_by_text(TokenCounter* first, TokenCounter* last, bool fold, Less less) {
  const size_t n = size_t(last - first);
  if (n < 2) return;
  std::vector<Key> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {head_of(first[i].text, fold), uint32_t(i)};
  radix_sort_by_head(keys);
  for (size_t i = 0, j; i < n; i = j) {
    for (j = i + 1; j < n && keys[j].head == keys[i].head;) ++j;
    if (j - i > 1)
      std::sort(keys.begin() + long(i), keys.begin() + long(j),
                [&](const Key& a, const Key& b) { return less(first[a.entry], first[b.entry]); });
  }
  place(first, keys);
}

// Stable, by count, highest first.
void stable_by_count(TokenCounter* first, TokenCounter* last) {
  const size_t n = size_t(last - first);
  if (n < 2) return;
  std::vector<Key> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {uint64_t(UINT32_MAX - first[i].count), uint32_t(i)};
  radix_sort_by_head(keys);
  place(first, keys);
}

bool bytes_less(const TokenCounter& a, const TokenCounter& b) { return std::strcmp(a.text, b.text) < 0; }
bool case_less(const TokenCounter& a, const TokenCounter& b) {
  const int c = cp1251::icmp(a.text, b.text);
  return c != 0 ? c < 0 : std::strcmp(a.text, b.text) < 0;
}
bool case_count_less(const TokenCounter& a, const TokenCounter& b) {
  const int c = cp1251::icmp(a.text, b.text);
  if (c != 0) return c < 0;
  if (a.count != b.count) return a.count > b.count;
  return std::strcmp(a.text, b.text) < 0;
}

}  // namespace

void sort_entries(TokenCounter* first, TokenCounter* last, EntryOrder order) {
  // Fewer than this: the comparator alone is as quick.
  constexpr ptrdiff_t kFew = 64;
  if (last - first < 2) return;
  if (last - first < kFew || uint64_t(last - first) > UINT32_MAX) {
    switch (order) {
      case EntryOrder::Bytes: std::sort(first, last, bytes_less); return;
      case EntryOrder::Case: std::sort(first, last, case_less); return;
      case EntryOrder::CaseCount: std::sort(first, last, case_count_less); return;
      case EntryOrder::CountBytes:
        std::sort(first, last, [](const TokenCounter& a, const TokenCounter& b) {
          return a.count != b.count ? a.count > b.count : bytes_less(a, b);
        });
        return;
      case EntryOrder::CountCase:
        std::sort(first, last, [](const TokenCounter& a, const TokenCounter& b) {
          return a.count != b.count ? a.count > b.count : case_less(a, b);
        });
        return;
      case EntryOrder::CountStable:
        std::stable_sort(first, last,
                         [](const TokenCounter& a, const TokenCounter& b) { return a.count > b.count; });
        return;
    }
  }
  switch (order) {
    case EntryOrder::Bytes: sort_by_text(first, last, false, bytes_less); return;
    case EntryOrder::Case: sort_by_text(first, last, true, case_less); return;
    case EntryOrder::CaseCount: sort_by_text(first, last, true, case_count_less); return;
    case EntryOrder::CountBytes:
      // Count first, the text's order among equal counts.
      sort_by_text(first, last, false, bytes_less);
      stable_by_count(first, last);
      return;
    case EntryOrder::CountCase:
      sort_by_text(first, last, true, case_less);
      stable_by_count(first, last);
      return;
    case EntryOrder::CountStable:
      stable_by_count(first, last);
      return;
  }
}

std::vector<uint32_t> pool_order(const TokenCounter* first, const TokenCounter* last) {
  const size_t n = size_t(last - first);
  std::vector<uint32_t> order(n);
  if (n == 0) return order;
  const char* base = first->text;
  for (const TokenCounter* e = first; e != last; ++e)
    if (std::less<const char*>()(e->text, base)) base = e->text;
  std::vector<Key> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {uint64_t(first[i].text - base), uint32_t(i)};
  radix_sort_by_head(keys);
  for (size_t i = 0; i < n; ++i) order[i] = keys[i].entry;
  return order;
}

}  // namespace wb::gmake_detail
