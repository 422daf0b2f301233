#pragma once
// Sorts keys by their 64-bit `head`, stably: eleven bits at a time from the
// last; a digit every key shares takes no pass.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace wb {

template <class Key>
void radix_sort_by_head(std::vector<Key>& keys) {
  constexpr int kBits = 11, kPasses = (64 + kBits - 1) / kBits;
  constexpr size_t kDigits = size_t(1) << kBits;
  if (keys.size() < 2) return;
  auto digit = [](uint64_t head, int pass) { return size_t(head >> (kBits * pass)) & (kDigits - 1); };
  std::vector<std::array<uint32_t, kDigits>> counts(kPasses);
  for (const Key& k : keys)
    for (int pass = 0; pass < kPasses; ++pass) ++counts[size_t(pass)][digit(k.head, pass)];
  std::vector<Key> spare(keys.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::array<uint32_t, kDigits>& at = counts[size_t(pass)];
    if (at[digit(keys[0].head, pass)] == keys.size()) continue;
    uint32_t sum = 0;
    for (uint32_t& c : at) sum += std::exchange(c, sum);
    for (const Key& k : keys) spare[at[digit(k.head, pass)]++] = k;
    keys.swap(spare);
  }
}

}  // namespace wb
